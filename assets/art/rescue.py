"""The rescue of Cara: the street over the sewer, the drain, the crane claw, the water, the
controls and the drops, and the nurse's speech bubble (the towel is the bathroom's).

The street is drawn as a cut-away: houses and the pavement above, the sewer tunnel with its
water below, joined by the open drain Cara falls through.
"""
import copy
import random

from art import puppy
from art.characters import _svg
from art.scenery import SCENE_W, SCENE_H, sky
from lib import draw, spine
from lib.draw import PALETTE, Svg, fmt, shade
from lib.spine import BEZIER_OUT, BEZIER_IN

# Heights in the picture (y down) of the street's layers.
PAVEMENT_TOP = 430          # where the houses stand
PAVEMENT_FRONT = 500        # the kerb's top edge
KERB_BOTTOM = 516
TUNNEL_TOP = 560
WATER_TOP = 732
DRAIN_X = SCENE_W / 2 + 40  # the drain, centred on the layout's "trap"

BRICK = "#8d7f9e"
TUNNEL = "#4b4a6b"
WATER = "#5cc6c9"
STEEL = "#8d99a6"
CRANE_YELLOW = "#ffc83d"


# Street ------------------------------------------------------------------------------------
def _house(s, x, w, h, wall, roof, seed):
    rng = random.Random(seed)
    base = PAVEMENT_TOP
    top = base - h
    s.rect(x, top, w, h + 6, wall, r=6, width=5)
    s.polygon([(x - 14, top + 4), (x + w / 2, top - 60), (x + w + 14, top + 4)], roof, width=5)
    cols = max(1, int((w - 30) // 60))
    gap = (w - cols * 40) / (cols + 1)
    for row in range(int((h - 90) // 80)):
        for c in range(cols):
            wx, wy = x + gap + c * (40 + gap), top + 24 + row * 80
            s.rect(wx, wy, 40, 46, PALETTE["sky_light"], r=6, stroke=shade(wall, 0.6), width=4)
            s.line(wx + 20, wy + 2, wx + 20, wy + 44, shade(wall, 0.6), width=3)
            if rng.random() < 0.5:
                s.rect(wx - 4, wy + 44, 48, 8, PALETTE["pink"], r=3, stroke=None)
    dx = x + w / 2 - 22
    s.rect(dx, base - 76, 44, 76, shade(roof, 0.9), r=18, width=4)
    s.circle(dx + 34, base - 38, 4, PALETTE["sun"], stroke=None)


def _tree(s, x, seed):
    rng = random.Random(seed)
    s.rect(x - 9, PAVEMENT_TOP - 90, 18, 96, PALETTE["wood"], r=6, width=4)
    for dx, dy, r in ((0, -150, 52), (-36, -118, 40), (36, -118, 40)):
        s.circle(x + dx, PAVEMENT_TOP + dy + rng.uniform(-4, 4), r, PALETTE["green"], width=5)


def _lamp(s, x):
    s.rect(x - 5, PAVEMENT_TOP - 200, 10, 206, PALETTE["navy"], r=4, width=3)
    s.path("M%s,%s q0,-26 30,-26" % (fmt(x), fmt(PAVEMENT_TOP - 196)), None,
           stroke=PALETTE["navy"], width=9)
    s.ellipse(x + 34, PAVEMENT_TOP - 214, 18, 10, PALETTE["yellow"], width=4)


def _crane_boom(s, w):
    """The crane's girder along the top edge, which the claw's cable hangs from."""
    top, bottom = -6, 30
    s.rect(-10, top, w + 20, bottom - top, CRANE_YELLOW, stroke=shade(CRANE_YELLOW, 0.6), width=5)
    for x in range(0, w + 40, 40):
        s.line(x, top + 4, x + 20, bottom - 4, shade(CRANE_YELLOW, 0.6), width=4)
        s.line(x + 20, bottom - 4, x + 40, top + 4, shade(CRANE_YELLOW, 0.6), width=4)


def street_background():
    w, h = SCENE_W, SCENE_H
    s = Svg(w, h)
    sky(s, w, PAVEMENT_TOP + 10)
    s.circle(1180, 110, 56, PALETTE["sun"], stroke="#f5c242", width=6)
    draw.cloud(s, 260, 100, 170)
    draw.cloud(s, 820, 80, 130)
    houses = [(-20, 190, 250, "#ffd7a8", PALETTE["red"]), (190, 170, 300, "#bfe3f7", PALETTE["blue"]),
              (380, 210, 220, "#ffe9a8", PALETTE["orange"]), (880, 200, 280, "#d8f0c4", PALETTE["green"]),
              (1100, 180, 230, "#f6d0e0", PALETTE["purple"]), (1290, 160, 260, "#ffd7a8", PALETTE["red"])]
    for i, (x, hw, hh, wall, roof) in enumerate(houses):
        _house(s, x, hw, hh, wall, roof, i)
    _tree(s, 660, 1)
    _tree(s, 800, 2)
    _lamp(s, 330)
    _lamp(s, 1060)
    # the pavement, tiled, and its kerb
    s.rect(-10, PAVEMENT_TOP, w + 20, PAVEMENT_FRONT - PAVEMENT_TOP, "#e9dcc4", stroke="#bba98a", width=5)
    for x in range(-40, w + 40, 90):
        s.line(x, PAVEMENT_TOP + 4, x - 30, PAVEMENT_FRONT - 4, "#cdbd9e", width=3)
    _crane_boom(s, w)
    s.line(0, (PAVEMENT_TOP + PAVEMENT_FRONT) / 2, w, (PAVEMENT_TOP + PAVEMENT_FRONT) / 2, "#d8c8aa",
           width=3)
    s.rect(-10, PAVEMENT_FRONT, w + 20, KERB_BOTTOM - PAVEMENT_FRONT, "#c9c3bb", stroke="#9c958c", width=4)
    # the ground under the street, and the sewer tunnel in it
    s.rect(-10, KERB_BOTTOM, w + 20, h - KERB_BOTTOM + 10, "#b98a5e", stroke=None)
    rng = random.Random(7)
    for _ in range(40):
        s.ellipse(rng.uniform(0, w), rng.uniform(KERB_BOTTOM + 8, TUNNEL_TOP - 6), rng.uniform(4, 9),
                  rng.uniform(3, 6), "#a27650", stroke=None)
    s.rect(-10, TUNNEL_TOP, w + 20, h - TUNNEL_TOP + 10, TUNNEL, stroke=shade(TUNNEL, 0.7), width=6)
    for row, y in enumerate(range(TUNNEL_TOP + 8, WATER_TOP + 20, 30)):
        off = 0 if row % 2 else 40
        for x in range(-80 + off, w + 80, 80):
            s.rect(x + 3, y, 74, 24, shade(BRICK, 0.78 + 0.06 * ((x // 80 + row) % 3)), r=4, stroke=None)
    # pipes on the sewer wall
    for px in (120, 1180):
        s.rect(px - 36, TUNNEL_TOP + 10, 72, 110, STEEL, r=8, width=5)
        s.ellipse(px, TUNNEL_TOP + 120, 30, 12, shade(STEEL, 0.5), width=4)
    # the shaft the drain opens into
    s.rect(DRAIN_X - 62, PAVEMENT_FRONT - 30, 124, TUNNEL_TOP - PAVEMENT_FRONT + 40, "#3a3955",
           stroke=shade(TUNNEL, 0.6), width=5)
    for y in range(PAVEMENT_FRONT + 4, TUNNEL_TOP, 22):
        s.line(DRAIN_X - 40, y, DRAIN_X + 40, y, "#6e6c8c", width=4)
    # the water at the bottom of the sewer
    water_path(s, w, h, WATER_TOP, 9, WATER, 1.0)
    for x in range(40, w, 150):
        s.ellipse(x, WATER_TOP + 34, 40, 5, shade(WATER, 1.35), stroke=None, opacity=0.8)
    return s


def water_path(s, w, h, top, amp, colour, opacity, seed=0):
    d = ["M-10,%s" % fmt(h + 10), "L-10,%s" % fmt(top)]
    x = -10
    i = seed
    while x < w + 10:
        nx = x + 70
        d.append("Q%s,%s %s,%s" % (fmt(x + 35), fmt(top + (amp if i % 2 else -amp)), fmt(nx), fmt(top)))
        x, i = nx, i + 1
    d.append("L%s,%s Z" % (fmt(w + 10), fmt(h + 10)))
    s.path(" ".join(d), colour, stroke=shade(colour, 0.7), width=5, opacity=opacity)


def drain_picture():
    """The open drain in the pavement, its grate lifted and leaning beside it."""
    s = Svg(300, 110)
    s.ellipse(150, 66, 80, 28, "#5f6470", width=6)
    s.ellipse(150, 70, 66, 20, "#23222f", stroke=None)
    # the lifted grate
    s.group("rotate(-24 262 60)", lambda g: (
        g.ellipse(262, 60, 30, 40, STEEL, width=5),
        [g.line(262 + dx, 26, 262 + dx, 94, shade(STEEL, 0.55), width=5) for dx in (-12, 0, 12)],
        g.line(234, 60, 290, 60, shade(STEEL, 0.55), width=5)))
    # a warning cone
    s.polygon([(20, 96), (38, 20), (56, 96)], PALETTE["orange"], width=4)
    s.rect(27, 50, 22, 10, PALETTE["white"], stroke=None)
    s.rect(10, 92, 56, 12, PALETTE["orange"], r=4, width=4)
    return s


def water_front():
    """The near edge of the sewer water, in front of Cara and the claw."""
    w, h = SCENE_W, 120
    s = Svg(w, h)
    water_path(s, w, h, 22, 10, shade(WATER, 1.1), 0.85, seed=1)
    for x in range(60, w, 170):
        s.path("M%s,30 q18,-12 36,0" % fmt(x), None, stroke=PALETTE["white"], width=5)
    return s


# Controls ----------------------------------------------------------------------------------
def joystick_base():
    s = Svg(200, 200)
    s.circle(100, 100, 94, PALETTE["navy"], width=6)
    s.circle(100, 100, 74, shade(PALETTE["navy"], 1.25), stroke=None)
    for sx in (-1, 1):
        s.polygon([(100 + sx * 86, 100), (100 + sx * 62, 80), (100 + sx * 62, 120)], PALETTE["yellow"],
                  width=4)
    return s


def joystick_knob():
    s = Svg(96, 96)
    s.circle(48, 48, 42, PALETTE["red"], width=5)
    s.ellipse(36, 34, 14, 9, shade(PALETTE["red"], 1.5), stroke=None, opacity=0.9)
    return s


def claw_button(pressed=False):
    s = Svg(150, 150)
    s.circle(75, 80, 68, CRANE_YELLOW, width=6)
    dome = shade(PALETTE["red"], 0.8) if pressed else PALETTE["red"]
    r = 44 if pressed else 50
    s.circle(75, 78 if not pressed else 82, r, dome, width=5)
    arrow_y = 58 if not pressed else 64
    s.polygon([(75, arrow_y + 44), (52, arrow_y + 16), (66, arrow_y + 16), (66, arrow_y - 4),
               (84, arrow_y - 4), (84, arrow_y + 16), (98, arrow_y + 16)], PALETTE["white"],
              stroke=shade(dome, 0.6), width=3)
    if not pressed:
        s.ellipse(58, 52, 14, 8, shade(PALETTE["red"], 1.5), stroke=None, opacity=0.8)
    return s


# Drops -----------------------------------------------------------------------------
def droplet():
    s = Svg(64, 84)
    s.path("M32,6 C44,30 58,44 58,58 C58,72 46,80 32,80 C18,80 6,72 6,58 C6,44 20,30 32,6 Z",
           "#7fd0f5", stroke="#3f9fd0", width=5)
    s.ellipse(22, 56, 7, 11, PALETTE["white"], stroke=None, opacity=0.85, rotate=20)
    return s


# The nurse's speech ----------------------------------------------------------------------------
SPEECH = {
    1: "Vodod is stuck up in the tree! Let's bring the ladder!",
    2: "Kuby is locked in a cage! Let's get him out!",
    3: "Oh no, Buck is hurt! Let's call the ambulance!",
    4: "Cara fell into the drain! Use the crane to lift her out!",
    5: "Poor Yomi was scratched by the big dogs. Let's help her!",
    6: "Fire! Rorer is scared. Let's put out the fire!",
}
BUBBLE_W, BUBBLE_H = 460, 230


def bubble():
    s = Svg(BUBBLE_W, BUBBLE_H)
    s.path("M40,14 L420,14 Q448,14 448,42 L448,170 Q448,198 420,198 L120,198 L58,226 L76,198 "
           "L40,198 Q12,198 12,170 L12,42 Q12,14 40,14 Z", PALETTE["white"], stroke="#9fb3c0", width=6)
    return s


def _speech_tool(number):
    """What the child will use, drawn as in the rescue, so the speech reads without words."""
    from art import rescue_buck, rescue_kuby, rescue_rorer, rescue_vodod, rescue_yomi
    if number == 1:
        ladder = Svg(rescue_vodod.LADDER_W, rescue_vodod.LADDER_FEET + rescue_vodod.LADDER_TOP)
        rescue_vodod._ladder(ladder)
        return ladder
    return {2: rescue_kuby.key, 3: rescue_buck.band, 4: claw_button, 5: rescue_yomi.microphone,
            6: rescue_rorer.extinguisher}[number]()


def _nest(s, picture, x, y, box, prefix):
    """Draws a picture of its own inside s, fitted into a box x box square centred there."""
    k = box / max(picture.width, picture.height)
    dx, dy = x + (box - picture.width * k) / 2, y + (box - picture.height * k) / 2
    body = picture.body().replace('id="', 'id="%s' % prefix).replace("url(#", "url(#%s" % prefix)
    s.add('<g transform="translate(%s,%s) scale(%s)">%s</g>' % (fmt(dx), fmt(dy), fmt(k), body))


def speech_text(number):
    """The nurse's speech: the puppy, an arrow and the tool that helps it, then the words."""
    s = Svg(400, 160)
    breed = puppy.BREEDS[number - 1]  # speech n is for puppy n
    s.add('<g transform="translate(40,2)">')
    puppy.draw_portrait(s, breed, 100)
    s.add("</g>")
    s.path("M160,52 L220,52 L220,36 L252,62 L220,88 L220,72 L160,72 Z", PALETTE["orange"], stroke="#c7762a", width=4)
    _nest(s, _speech_tool(number), 262, 4, 100, "tool")
    words = SPEECH[number].split()
    lines, line = [], ""
    for word in words:
        if len(line) + len(word) + 1 > 30 and line:
            lines.append(line)
            line = word
        else:
            line = (line + " " + word).strip()
    lines.append(line)
    for i, text in enumerate(lines[:2]):
        s.text(200, 128 + i * 24, text, 20, PALETTE["ink"])
    return s


# Skeletons ---------------------------------------------------------------------------------
RESCUE_SIZE = 0.55          # Cara in the street, a little over 230 points tall
LIFT = 100                  # her feet stand this far above the skeleton's origin
DROP_SPOTS = [  # (bone parent, x, y) in the puppy's base units, spread over head, body and legs
    ("head", -70, 40), ("head", 60, 60), ("head", -20, 120), ("head", 40, 150), ("head", -90, 130),
    ("head", 90, 110), ("head", 0, 190), ("body", -60, 30), ("body", 50, 50), ("body", -20, 90),
    ("body", 70, 110), ("body", -80, 100), ("body", 10, 10), ("legFL", 0, -50), ("legFR", 0, -50),
    ("legBL", 0, -20), ("legBR", 0, -20), ("earL", 0, -30), ("earR", 0, -30), ("body", 30, 140),
    ("head", -50, 180), ("tail", 10, 40),
]


def drop_bone(n):
    return "water%02d" % n if n < 10 else "water0%d" % n


def build_cara():
    breed = copy.copy(puppy.BY_NAME["Cara"])
    breed.size = RESCUE_SIZE
    sk = puppy.build_skeleton(breed)
    sk.animations = {}
    sk.bones[0]["y"] = LIFT
    f = RESCUE_SIZE
    for n, (parent, x, y) in enumerate(DROP_SPOTS, start=1):
        sk.bone(drop_bone(n), parent, x * f, y * f)
    _cara_animations(sk, f)
    return sk


def _cara_animations(sk, f):
    S = lambda v: v * f
    # aniWalk: a cheerful hopping trot, legs swinging, head bobbing. Loops every 0.6 s.
    a = sk.animation("aniWalk")
    a.translate("body", [(0, 0, 0), (0.15, 0, S(40), BEZIER_OUT), (0.3, 0, 0, BEZIER_IN),
                         (0.45, 0, S(40), BEZIER_OUT), (0.6, 0, 0, BEZIER_IN)])
    a.rotate("body", [(0, 0), (0.15, 5), (0.3, 0), (0.45, -5), (0.6, 0)])
    a.rotate("legFL", [(0, 0), (0.15, -22), (0.45, 22), (0.6, 0)])
    a.rotate("legFR", [(0, 0), (0.15, 22), (0.45, -22), (0.6, 0)])
    a.rotate("legBL", [(0, 0), (0.15, 14), (0.45, -14), (0.6, 0)])
    a.rotate("legBR", [(0, 0), (0.15, -14), (0.45, 14), (0.6, 0)])
    a.rotate("head", [(0, 0), (0.3, 4), (0.6, 0)])
    puppy._wag(a, "tail", 0.3, 18, end=0.6)
    # aniDown: a start of fright as the ground gives way, ending scared in the water. Once.
    a = sk.animation("aniDown")
    a.translate("body", [(0, 0, 0), (0.15, 0, S(30), BEZIER_OUT), (0.5, 0, S(-20), BEZIER_IN),
                         (0.6, 0, S(-10))])
    a.rotate("legFL", [(0, 0), (0.15, -50), (0.6, -40)])
    a.rotate("legFR", [(0, 0), (0.15, 50), (0.6, 40)])
    a.rotate("earL", [(0, 0), (0.15, -30), (0.6, -12)])
    a.rotate("earR", [(0, 0), (0.15, 30), (0.6, 12)])
    a.rotate("head", [(0, 0), (0.2, -6), (0.6, 4)])
    puppy._eyes(a, [(0, "eye"), (0.3, "eye_closed"), (0.45, "eye")])
    a.attachment("mouth", [(0, "mouth_open"), (0.45, "mouth_sad")])
    # aniHelp1: hanging from the claw, paws paddling, whimpering. Loops every 1 s.
    a = sk.animation("aniHelp1")
    a.rotate("body", [(0, -4), (0.5, 4), (1.0, -4)])
    for bone, sign in (("legFL", -1), ("legFR", 1), ("legBL", 1), ("legBR", -1)):
        a.rotate(bone, [(0, 0), (0.25, 24 * sign), (0.5, 0), (0.75, -24 * sign), (1.0, 0)])
    a.rotate("tail", [(0, -30), (0.5, -20), (1.0, -30)])
    a.rotate("earL", [(0, 10), (0.5, -6), (1.0, 10)])
    a.rotate("earR", [(0, -10), (0.5, 6), (1.0, -10)])
    puppy._eyes(a, [(0, "eye_closed"), (0.6, "eye"), (0.9, "eye_closed")])
    a.attachment("mouth", [(0, "mouth_open"), (0.5, "mouth_sad")])
    # aniHelp2: set down on the pavement, a little bounce and a wag. Once, 0.8 s.
    a = sk.animation("aniHelp2")
    a.scale("body", [(0, 1, 1), (0.15, 1.08, 0.9), (0.35, 0.97, 1.04), (0.6, 1, 1)])
    a.rotate("legFL", [(0, 0), (0.2, 0)])
    a.rotate("legFR", [(0, 0), (0.2, 0)])
    puppy._wag(a, "tail", 0.2, 20, end=0.8)
    puppy._eyes(a, [(0, "eye_closed"), (0.3, "eye_happy"), (0.8, "eye")])
    a.attachment("mouth", [(0, "mouth_sad"), (0.3, "mouth"), (0.8, "mouth")])
    # happy: dry and safe, hopping for joy. Loops every 1.2 s.
    a = sk.animation("happy")
    a.translate("body", [(0, 0, 0), (0.12, 0, S(-8)), (0.35, 0, S(60), BEZIER_OUT),
                         (0.6, 0, 0, BEZIER_IN), (1.2, 0, 0)])
    a.scale("body", [(0, 1, 1), (0.12, 1.06, 0.92), (0.35, 0.96, 1.06), (0.6, 1.06, 0.93),
                     (0.75, 1, 1), (1.2, 1, 1)])
    a.rotate("earL", [(0, 0), (0.35, -26), (0.6, 16), (0.9, 0), (1.2, 0)])
    a.rotate("earR", [(0, 0), (0.35, 26), (0.6, -16), (0.9, 0), (1.2, 0)])
    a.rotate("legFL", [(0, 0), (0.35, -28), (0.6, 0), (1.2, 0)])
    a.rotate("legFR", [(0, 0), (0.35, 28), (0.6, 0), (1.2, 0)])
    puppy._wag(a, "tail", 0.2, 26, end=1.2)
    puppy._eyes(a, [(0, "eye_happy"), (1.2, "eye_happy")])
    a.attachment("mouth", [(0, "mouth_tongue"), (1.2, "mouth_tongue")])


def _ripple(s):
    s.ellipse(100, 20, 94, 14, None, stroke=PALETTE["white"], width=6)


def _splash(s):
    s.path("M10,90 C20,50 30,30 40,60 C46,20 56,4 66,40 C74,10 86,16 90,56 C100,36 110,50 110,90 Z",
           shade(WATER, 1.35), stroke=shade(WATER, 0.7), width=5)


def _drop(s):
    s.path("M14,3 C20,12 25,18 25,26 C25,31.5 20,35 14,35 C8,35 3,31.5 3,26 C3,18 8,12 14,3 Z",
           shade(WATER, 1.3), stroke=shade(WATER, 0.7), width=3)


WATER_DEPTH = 275           # the splash happens this far below the drain


def build_water():
    sk = spine.Skeleton("water")
    sk.bone("root")
    sk.bone("surface", "root", 0, -WATER_DEPTH)
    sk.bone("ripple", "surface", 0, 0)
    sk.bone("splashL", "surface", -70, 30)
    sk.bone("splashR", "surface", 70, 30)
    for i, x in enumerate((-50, 0, 50)):
        sk.bone("drop%d" % i, "surface", x, 40)
    sk.slot("ripple", "ripple", "ripple")
    sk.slot("splashL", "splashL", "splash")
    sk.slot("splashR", "splashR", "splash")
    for i in range(3):
        sk.slot("drop%d" % i, "drop%d" % i, "drop")
    sk.region("ripple", "ripple", _svg(200, 40, _ripple))
    for slot in ("splashL", "splashR"):
        sk.region(slot, "splash", _svg(120, 96, _splash))
    for i in range(3):
        sk.region("drop%d" % i, "drop", _svg(28, 38, _drop))
    a = sk.animation("aniWater")
    a.scale("ripple", [(0, 0.4, 0.4), (0.8, 1.4, 1.4, BEZIER_OUT), (1.2, 1.6, 1.6)])
    a.color("ripple", [(0, "ffffffff"), (0.8, "ffffff88"), (1.2, "ffffff00")])
    for slot, sign in (("splashL", -1), ("splashR", 1)):
        a.scale(slot, [(0, 0.2, 0.2), (0.3, 1, 1.1, BEZIER_OUT), (0.8, 0.6, 0.2, BEZIER_IN), (1.2, 0.2, 0.2)])
        a.rotate(slot, [(0, 0), (0.3, -14 * sign), (1.2, -20 * sign)])
        a.color(slot, [(0, "ffffffff"), (0.8, "ffffffcc"), (1.2, "ffffff00")])
    for i, dx in enumerate((-40, 0, 40)):
        bone = "drop%d" % i
        a.translate(bone, [(0, 0, 0), (0.45, dx, 110 - abs(dx), BEZIER_OUT), (0.9, dx * 1.8, 0, BEZIER_IN),
                           (1.2, dx * 1.8, 0)])
        a.color(bone, [(0, "ffffff00"), (0.1, "ffffffff"), (0.85, "ffffffff"), (0.95, "ffffff00")])
    return sk


# The claw: a crane's grab hanging from its cable. Its origin is the cable's end at the top.
CABLE_TOP = 900
OPEN = 40                   # degrees each jaw swings out when open
SHUT = 20                   # ... and when closed round a puppy's head
BLOCK_Y = -70
JAW_Y = -112


def _cable(s):
    s.rect(5, 0, 10, CABLE_TOP, "#4a4f57", r=4, stroke=None)
    for y in range(0, CABLE_TOP, 16):
        s.line(6, y, 14, y + 8, "#6b727c", width=2)


def _block(s):
    s.rect(10, 10, 120, 70, CRANE_YELLOW, r=14, width=6)
    s.rect(10, 34, 120, 14, "#3f3f46", stroke=None)
    for x in range(14, 126, 20):
        s.polygon([(x, 34), (x + 10, 34), (x + 4, 48), (x - 6, 48)], CRANE_YELLOW, stroke=None)
    s.circle(40, 62, 7, shade(STEEL, 0.6), width=3)
    s.circle(100, 62, 7, shade(STEEL, 0.6), width=3)
    s.rect(56, 0, 28, 16, STEEL, r=4, width=4)


def _jaw(s):
    # a curved tine hanging from its hinge at the top (left jaw: curls to the right)
    s.path("M20,8 C4,40 4,84 24,118 C34,132 50,138 62,128 C46,118 36,98 36,72 C36,48 44,26 48,12 Z",
           STEEL, stroke=shade(STEEL, 0.5), width=6)
    s.circle(30, 14, 10, shade(STEEL, 1.3), stroke=shade(STEEL, 0.5), width=4)


def build_claw():
    sk = spine.Skeleton("jiazi")
    sk.bone("root")
    sk.bone("hook", "root", 0, 0)
    sk.bone("block", "hook", 0, BLOCK_Y)
    sk.bone("jawL", "block", -34, JAW_Y - BLOCK_Y + 30)
    sk.bone("jawR", "block", 34, JAW_Y - BLOCK_Y + 30)
    sk.slot("cable", "hook", "cable")
    sk.slot("jawL", "jawL", "jaw_l")
    sk.slot("jawR", "jawR", "jaw_r")
    sk.slot("block", "block", "block")
    sk.region("cable", "cable", _svg(20, CABLE_TOP, _cable), 0, CABLE_TOP / 2 - 40)
    sk.region("block", "block", _svg(140, 84, _block), 0, 0)
    sk.region("jawL", "jaw_l", _svg(70, 140, _jaw), 4, -60)
    sk.region("jawR", "jaw_r", _svg(70, 140, puppy.mirrored(70, _jaw)), -4, -60)
    # aniHelp3: open and ready, swaying a little on its cable. Loops every 2 s.
    a = sk.animation("aniHelp3")
    a.rotate("hook", [(0, 0), (0.5, 3), (1.5, -3), (2.0, 0)])
    a.rotate("jawL", [(0, -OPEN), (1.0, -OPEN - 4), (2.0, -OPEN)])
    a.rotate("jawR", [(0, OPEN), (1.0, OPEN + 4), (2.0, OPEN)])
    # aniHelp5: the jaws close round the puppy's head and stay there. Once, 0.3 s.
    a = sk.animation("aniHelp5")
    a.rotate("jawL", [(0, -OPEN), (0.25, -SHUT + 3, BEZIER_IN), (0.3, -SHUT)])
    a.rotate("jawR", [(0, OPEN), (0.25, SHUT - 3, BEZIER_IN), (0.3, SHUT)])
    a.rotate("hook", [(0, 0), (0.3, 0)])
    # aniHelp4: the jaws open wide again. Once, 0.4 s.
    a = sk.animation("aniHelp4")
    a.rotate("jawL", [(0, -SHUT), (0.4, -OPEN, BEZIER_OUT)])
    a.rotate("jawR", [(0, SHUT), (0.4, OPEN, BEZIER_OUT)])
    a.rotate("hook", [(0, 0), (0.4, 0)])
    return sk
