"""The rescue of Buck: the autumn park he lies hurt in, the ambulance that backs up to him with
its stretcher, the falling leaves, his first-aid tools (glove, salve, bandage, breathing mask)
and the push prompt.

Geometry shared with the scene layout lives here, in layout points (origin at the bottom left
of the 1363 x 768 layout, y up), so that the pictures, skeletons and layout agree.
"""
import copy
import random

from art import puppy
from art import characters
from art.characters import _svg
from art.scenery import SCENE_W, SCENE_H, sky, hills
from lib import draw, spine
from lib.draw import PALETTE, Svg, fmt, shade
from lib.spine import BEZIER_OUT, BEZIER_IN, BEZIER_EASE

# The ambulance's origin stands this far above the ground its wheels roll on; the scene puts
# that origin 300 points above the bottom of the screen.
CAR_Y = 300
GROUND_BELOW = 150
GROUND_Y = CAR_Y - GROUND_BELOW          # layout y of the path the wheels roll on
CAR_REST_X = 923.5                       # the car's origin once it has backed in (1024 x 768)

# The stretcher slides out of the van's back to here (from the car's origin).
BED_OUT_X = -190
BED_IN_X = 200
MATTRESS_Y = -40                         # the mattress top, from the stretcher's origin
# Buck's layer settles 120 left of and 80 above the stretcher's "dog" bone, with his feet on
# the mattress: the bone sits 120 right of the bed's middle and half the layer's height (less
# 80) above the mattress.
DOG_W, DOG_H = 260, 240
DOG_BONE = (120, MATTRESS_Y + DOG_H / 2 - 80)
DOG_AT = (330, 240)                      # where Buck lies hurt (the middle of his layer)

BUCK_SIZE = 0.55                         # Buck in the park, about 230 points tall
WOUND_BASE = (-90, 40)                   # on his body, left side (puppy base units)
WOUND_IN_LAYER = (DOG_W / 2 + WOUND_BASE[0] * BUCK_SIZE,
                  (puppy.BODY_Y + WOUND_BASE[1]) * BUCK_SIZE)
FACEMASK_BASE = (0, 58)                  # over the nose and mouth
BANDAGE_SIZE = (66, 48)

# Buck's head once he lies on the stretcher: where the mask must go.
ON_BED = (CAR_REST_X + BED_OUT_X, CAR_Y + MATTRESS_Y + DOG_H / 2)
HEAD_AT = (ON_BED[0], CAR_Y + MATTRESS_Y + 172)
HEAD_SIZE = (190, 160)

COAT = puppy.BY_NAME["Buck"].coat
GLOVE = "#7fc8f0"
BANDAGE = "#ffe0b8"
LEAF_COLOURS = ["#f28b30", "#e8563a", "#f6c23e", "#d9702b", "#c94a3a", "#f2a93b", "#e9c046"]


def svg_y(layout_y):
    return SCENE_H - layout_y


# Park ----------------------------------------------------------------------------------------
def _autumn_tree(s, x, base, h, crown, seed):
    rng = random.Random(seed)
    s.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(fmt(v) for v in (
        x - 16, base, x - 9, base - h, x + 9, base - h, x + 16, base)), PALETTE["wood"],
        stroke=PALETTE["wood_dark"], width=5)
    s.line(x, base - h * 0.55, x + 38, base - h * 0.85, PALETTE["wood_dark"], width=8)
    for _ in range(6):
        dx, dy = rng.uniform(-crown * 0.6, crown * 0.6), rng.uniform(-crown * 0.45, crown * 0.3)
        colour = rng.choice(LEAF_COLOURS[:5])
        s.circle(x + dx, base - h - crown * 0.2 + dy, crown * rng.uniform(0.45, 0.6), colour,
                 width=5)
    for _ in range(5):
        dx, dy = rng.uniform(-crown * 0.7, crown * 0.7), rng.uniform(-crown * 0.5, crown * 0.3)
        s.circle(x + dx, base - h - crown * 0.2 + dy, rng.uniform(6, 10), shade("#f6c23e", 1.2),
                 stroke=None, opacity=0.8)


def _bench(s, x, y):
    wood, dark = "#d08a4e", "#8f5a2e"
    for dx in (10, 150):
        s.rect(x + dx, y - 6, 14, 50, "#5c6670", r=4, width=3)
    for i in range(3):
        s.rect(x, y - 60 + i * 18, 174, 13, wood, r=5, stroke=dark, width=3)
    s.rect(x - 6, y - 8, 186, 16, wood, r=6, stroke=dark, width=4)


def _fallen_leaves(s, y0, y1, seed, n):
    rng = random.Random(seed)
    for _ in range(n):
        x, y = rng.uniform(0, SCENE_W), rng.uniform(y0, y1)
        s.ellipse(x, y, rng.uniform(7, 12), rng.uniform(4, 6), rng.choice(LEAF_COLOURS),
                  stroke=None, rotate=rng.uniform(-40, 40))


def park_background():
    w, h = SCENE_W, SCENE_H
    s = Svg(w, h)
    horizon = 430
    sky(s, w, horizon + 40, top="#8fd2f2", bottom="#fbeed6")
    s.circle(1120, 120, 54, PALETTE["sun"], stroke="#f5c242", width=6)
    draw.cloud(s, 300, 110, 180)
    draw.cloud(s, 760, 70, 130)
    hills(s, w, h, horizon - 20, "#b7d98a", 5, amp=50)
    hills(s, w, h, horizon + 20, "#9ccc6c", 8, amp=30)
    for i, (x, th, crown) in enumerate(((120, 150, 90), (330, 120, 70), (1010, 160, 95),
                                        (1250, 130, 80), (640, 110, 60))):
        _autumn_tree(s, x, horizon + 40, th, crown, i)
    s.rect(-10, horizon + 30, w + 20, h - horizon, PALETTE["grass"], stroke=None)
    # the park path the ambulance drives along, with its kerb
    top, bottom = svg_y(GROUND_Y + 70), svg_y(GROUND_Y - 50)
    s.path("M-10,%s C400,%s 900,%s %s,%s L%s,%s C900,%s 400,%s -10,%s Z" % tuple(fmt(v) for v in (
        top, top - 6, top + 6, w + 10, top, w + 10, bottom, bottom + 8, bottom - 8, bottom)),
        "#ecd3a4", stroke="#c9a873", width=6)
    for x in range(40, w, 120):
        s.ellipse(x, (top + bottom) / 2 + (x % 3) * 8 - 8, 16, 5, "#dcbd88", stroke=None)
    _bench(s, 520, svg_y(GROUND_Y + 90))
    _fallen_leaves(s, horizon + 50, top - 8, 3, 46)
    _fallen_leaves(s, bottom + 10, h, 4, 60)
    for x, y in ((80, 720), (260, 745), (1180, 735), (1320, 700), (900, 750)):
        draw.flower(s, x, y, 8, PALETTE["white"])
    return s


def dog_area():
    """The invisible sprite that takes the touches on Buck: it sizes his layer."""
    s = Svg(DOG_W, DOG_H)
    s.rect(0, 0, DOG_W, DOG_H, "#ffffff", stroke=None, opacity=0)
    return s


# First aid -----------------------------------------------------------------------------------
def wound():
    s = Svg(56, 44)
    s.ellipse(28, 22, 24, 17, "#f08a8a", stroke="#c94a4a", width=3)
    for dx in (-10, 0, 10):
        s.line(28 + dx - 5, 14, 28 + dx + 5, 30, "#b3263a", width=4)
    return s


def glove():
    s = Svg(150, 180)
    line = shade(GLOVE, 0.6)
    s.path("M40,172 L36,96 C30,80 18,70 12,58 C6,48 16,38 26,46 L44,66 L42,26 C42,14 58,14 58,26 "
           "L60,60 L64,14 C64,2 82,2 82,14 L82,60 L88,20 C88,8 106,8 106,20 L104,66 L112,34 "
           "C114,22 130,24 128,38 L120,100 L116,172 Z", GLOVE, stroke=line, width=6)
    s.rect(34, 146, 88, 30, shade(GLOVE, 1.3), r=10, stroke=line, width=5)
    s.ellipse(64, 104, 12, 22, shade(GLOVE, 1.45), stroke=None, opacity=0.8, rotate=-10)
    return s


def salve():
    s = Svg(44, 40)
    s.path("M8,28 C2,18 12,8 20,12 C24,2 38,6 36,16 C44,20 40,34 30,32 C24,40 12,38 8,28 Z",
           "#fffaf0", stroke="#e6d8bd", width=3, opacity=0.95)
    s.ellipse(18, 18, 5, 3, PALETTE["white"], stroke=None)
    return s


def _plaster(s, w, h, tilt):
    def draw_it(g):
        g.rect(4, h * 0.2, w - 8, h * 0.6, BANDAGE, r=h * 0.3, stroke=shade(BANDAGE, 0.7), width=4)
        g.rect(w * 0.36, h * 0.22, w * 0.28, h * 0.56, PALETTE["white"], r=6,
               stroke=shade(BANDAGE, 0.75), width=3)
        for i in range(3):
            for j in range(2):
                g.circle(w * 0.14 + i * w * 0.05, h * 0.4 + j * h * 0.2, 2, shade(BANDAGE, 0.75),
                         stroke=None)
                g.circle(w * 0.76 + i * w * 0.05, h * 0.4 + j * h * 0.2, 2, shade(BANDAGE, 0.75),
                         stroke=None)
    s.group("rotate(%s %s %s)" % (fmt(tilt), fmt(w / 2), fmt(h / 2)), draw_it)


def band(used=False):
    """The plaster: in the tray it carries a little red cross; stuck on, it sits aslant."""
    w, h = (132, 96) if used else (170, 110)
    s = Svg(w, h)
    _plaster(s, w, h, -14 if used else 0)
    if not used:
        s.rect(w / 2 - 5, h / 2 - 16, 10, 32, PALETTE["red"], stroke=None)
        s.rect(w / 2 - 16, h / 2 - 5, 32, 10, PALETTE["red"], stroke=None)
    return s


def _mask(s, cx, cy, w, h):
    line = "#6b9fb8"
    s.path("M%s,%s L%s,%s" % (fmt(cx - w * 0.5 - 14), fmt(cy - h * 0.1), fmt(cx + w * 0.5 + 14),
                              fmt(cy - h * 0.1)), None, stroke="#3f6f8c", width=6)
    s.ellipse(cx, cy, w / 2, h / 2, "#d9f3ff", stroke=line, width=5, opacity=0.92)
    s.ellipse(cx, cy + h * 0.05, w * 0.3, h * 0.28, "#f4fbff", stroke="#9cc6da", width=3)
    s.ellipse(cx - w * 0.2, cy - h * 0.18, w * 0.1, h * 0.08, PALETTE["white"], stroke=None)


def respirator(used=False):
    if used:
        s = Svg(96, 60)
        _mask(s, 48, 30, 54, 44)
        return s
    s = Svg(190, 170)
    s.path("M70,110 C60,140 110,150 130,130 C150,112 140,84 150,70", None, stroke="#56c26b",
           width=12)
    s.path("M70,110 C60,140 110,150 130,130 C150,112 140,84 150,70", None, stroke="#8fe09e",
           width=5)
    s.rect(132, 22, 50, 56, "#56c26b", r=18, stroke=shade("#56c26b", 0.6), width=5)
    s.rect(144, 12, 26, 14, "#3f9e52", r=5, width=3)
    _mask(s, 66, 78, 104, 82)
    return s


# The push prompt -------------------------------------------------------------------------------
def arrow():
    s = Svg(240, 130)
    s.polygon([(10, 42), (140, 42), (140, 8), (230, 65), (140, 122), (140, 88), (10, 88)],
              PALETTE["yellow"], stroke="#d99a1e", width=7)
    s.polygon([(24, 52), (150, 52), (150, 30), (200, 62)], shade(PALETTE["yellow"], 1.4), stroke=None,
              opacity=0.8)
    return s


def finger():
    """A pointing hand: the index finger points up-left at what to touch."""
    skin, line = characters.SKIN, shade(characters.SKIN, 0.62)
    s = Svg(130, 160)
    s.path("M30,20 C30,6 52,6 52,20 L54,70 C58,60 76,60 78,72 C84,64 100,66 100,80 C106,74 122,78 "
           "120,94 L116,124 C112,146 96,154 74,154 L58,154 C40,154 30,140 26,124 L14,92 "
           "C10,80 24,72 32,84 Z", skin, stroke=line, width=6)
    s.path("M40,142 L104,142 L100,158 L44,158 Z", PALETTE["blue"], stroke=shade(PALETTE["blue"], 0.6),
           width=4)
    s.ellipse(40, 22, 6, 8, PALETTE["white"], stroke=None, opacity=0.6)
    return s


# Skeletons -------------------------------------------------------------------------------------
def build_buck():
    """Buck hurt: the puppy rig, small, sitting with a drooping head and a lifted sore paw."""
    breed = copy.copy(puppy.BY_NAME["Buck"])
    breed.size = BUCK_SIZE
    sk = puppy.build_skeleton(breed)
    sk.animations = {}
    f = BUCK_SIZE
    sk.bone("facemask", "head", FACEMASK_BASE[0] * f, FACEMASK_BASE[1] * f)
    sk.bone("wound", "body", WOUND_BASE[0] * f, WOUND_BASE[1] * f)
    # the bandage goes here, over the wound: an invisible picture fixes its place and size
    sk.slot("sb", "wound", "sb")
    sk.region("sb", "sb", _svg(4, 4, puppy.blank), width=BANDAGE_SIZE[0], height=BANDAGE_SIZE[1])
    # aniIdle: hurt and tired; slow breaths, head hanging, sore paw lifted, eyes drooping.
    a = sk.animation("aniIdle")
    a.scale("body", [(0, 1, 1), (1.2, 1.01, 1.03), (2.4, 1, 1)])
    a.rotate("head", [(0, -6), (1.2, -2), (2.4, -6)])
    a.translate("head", [(0, 0, -6 * f), (1.2, 0, -2 * f), (2.4, 0, -6 * f)])
    a.rotate("earL", [(0, 22), (1.2, 16), (2.4, 22)])
    a.rotate("earR", [(0, -22), (1.2, -16), (2.4, -22)])
    a.rotate("legFL", [(0, -18), (0.6, -24), (1.2, -18), (2.4, -18)])
    a.rotate("tail", [(0, -20), (2.4, -20)])
    puppy._eyes(a, [(0, "eye_closed"), (0.7, "eye"), (1.9, "eye_closed")])
    a.attachment("mouth", [(0, "mouth_sad"), (2.4, "mouth_sad")])
    return sk


# The ambulance, in its own space (origin where the game places it, y up): the tall box at the
# back (left) hides Buck once the stretcher has slid him in; the cab is at the front (right).
BOX_LEFT, BOX_RIGHT, BOX_TOP = 10, 300, 230
CAB_RIGHT, CAB_TOP = 424, 80
WHEEL_R = 40
CHASSIS_Y = -GROUND_BELOW + WHEEL_R
VAN_W, VAN_H = CAB_RIGHT - BOX_LEFT + 12, BOX_TOP - CHASSIS_Y + 12


def _van_body(s):
    """Drawn in picture space (y down); the picture's left edge is the box's back edge."""
    line = "#7d8893"
    px = lambda x: x - BOX_LEFT + 6
    py = lambda y: BOX_TOP - y + 6
    s.path("M%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s L%s,%s Z" % tuple(
        fmt(v) for v in (px(BOX_LEFT), py(BOX_TOP), px(BOX_RIGHT), py(BOX_TOP), px(BOX_RIGHT), py(CAB_TOP),
                         px(BOX_RIGHT + 60), py(CAB_TOP), px(BOX_RIGHT + 84), py(CAB_TOP - 10),
                         px(CAB_RIGHT - 6), py(CAB_TOP - 70), px(CAB_RIGHT), py(CHASSIS_Y + 20),
                         px(CAB_RIGHT), py(CHASSIS_Y), px(CAB_RIGHT - 14), py(CHASSIS_Y),
                         px(BOX_LEFT), py(CHASSIS_Y), px(BOX_LEFT), py(BOX_TOP))),
        characters.VAN, stroke=line, width=6)
    s.path("M%s,%s L%s,%s C%s,%s %s,%s %s,%s L%s,%s Z" % tuple(fmt(v) for v in (
        px(BOX_RIGHT + 10), py(CAB_TOP - 12), px(BOX_RIGHT + 56), py(CAB_TOP - 12), px(BOX_RIGHT + 80),
        py(CAB_TOP - 20), px(CAB_RIGHT - 14), py(CAB_TOP - 60), px(CAB_RIGHT - 16), py(CAB_TOP - 70),
        px(BOX_RIGHT + 10), py(CAB_TOP - 70))), "#bfe6f7", stroke=line, width=4)
    s.rect(px(BOX_LEFT), py(CHASSIS_Y + 70), CAB_RIGHT - BOX_LEFT, 24, characters.STRIPE, stroke=None)
    cx, cy = px((BOX_LEFT + BOX_RIGHT) / 2 + 20), py(BOX_TOP - 90)
    s.rect(cx - 50, cy - 50, 100, 100, PALETTE["white"], r=16, stroke=line, width=4)
    s.rect(cx - 14, cy - 38, 28, 76, characters.STRIPE, stroke=None)
    s.rect(cx - 38, cy - 14, 76, 28, characters.STRIPE, stroke=None)
    s.rect(px(CAB_RIGHT) - 26, py(CHASSIS_Y + 52), 22, 16, PALETTE["yellow"], r=5, stroke=line, width=3)
    s.rect(px(BOX_LEFT), py(CHASSIS_Y + 6), CAB_RIGHT - BOX_LEFT, 10, "#c9d1d8", stroke=None)


def _door(s):
    line = "#7d8893"
    h = BOX_TOP - CHASSIS_Y - 10
    s.rect(4, 4, 54, h, "#f4f6f8", r=8, stroke=line, width=5)
    s.rect(14, 20, 34, 60, "#bfe6f7", r=6, stroke=line, width=3)
    s.rect(4, h - 66, 54, 24, characters.STRIPE, stroke=None)
    s.rect(40, h / 2, 12, 6, line, r=3, stroke=None)


def _door_inside(s):
    h = BOX_TOP - CHASSIS_Y - 10
    s.rect(4, 4, 54, h, "#c9d1d8", r=8, stroke="#7d8893", width=5)
    s.rect(12, 14, 38, h - 20, "#dfe5ea", r=6, stroke=None)


def build_car():
    """The ambulance, facing right: it backs in from the right and its back door swings open."""
    sk = spine.Skeleton("car")
    sk.bone("root")
    sk.bone("chassis", "root", 0, CHASSIS_Y)
    sk.bone("van", "chassis", 0, 0)
    sk.bone("siren", "van", BOX_LEFT + 60, BOX_TOP - CHASSIS_Y + 16)
    sk.bone("wheelB", "chassis", 90, 0)
    sk.bone("wheelF", "chassis", 350, 0)
    sk.bone("door", "van", BOX_LEFT, (BOX_TOP - CHASSIS_Y) / 2)    # the hinge, at the back edge
    door_h = BOX_TOP - CHASSIS_Y - 2
    sk.slot("shadow", "chassis", "shadow")
    sk.slot("van", "van", "van")
    sk.slot("siren", "siren", "siren_on")
    sk.slot("wheelB", "wheelB", "wheel")
    sk.slot("wheelF", "wheelF", "wheel")
    sk.slot("door", "door", "door")
    sk.region("shadow", "shadow", _svg(440, 30, lambda s: s.ellipse(220, 15, 215, 12, "#000000",
                                                                     stroke=None, opacity=0.18)),
              (BOX_LEFT + CAB_RIGHT) / 2, -WHEEL_R)
    sk.region("van", "van", _svg(VAN_W, VAN_H, _van_body), BOX_LEFT - 6 + VAN_W / 2,
              BOX_TOP - CHASSIS_Y + 6 - VAN_H / 2)
    sk.region("siren", "siren_on", _svg(60, 44, lambda s: characters._siren(s, True)))
    sk.region("siren", "siren_off", _svg(60, 44, lambda s: characters._siren(s, False)))
    for slot in ("wheelB", "wheelF"):
        sk.region(slot, "wheel", _svg(80, 80, characters._wheel))
    sk.region("door", "door", _svg(62, door_h, _door), 31, 0)
    sk.region("door", "door_open", _svg(62, door_h, _door_inside), 31, 0)

    def drive(name, turn):
        a = sk.animation(name)
        for w in ("wheelB", "wheelF"):
            a.rotate(w, [(0, 0, None), (0.2, turn / 3, None), (0.4, turn * 2 / 3, None),
                         (0.6, turn, None)])
        a.translate("van", [(0, 0, 0), (0.15, 0, 4), (0.3, 0, 0), (0.45, 0, 3), (0.6, 0, 0)])
        a.attachment("siren", [(0, "siren_on"), (0.3, "siren_off")])

    drive("anicarin", 360)      # backing in: the wheels turn backwards
    drive("aniCarout", -360)
    # The back door swings out to the left (seen from the side it flips over its hinge).
    a = sk.animation("aniCaropen")
    a.scale("door", [(0, 1, 1), (0.25, 0.05, 1, BEZIER_IN), (0.6, -1, 1, BEZIER_OUT)])
    a.attachment("door", [(0, "door"), (0.25, "door_open")])
    # Closing waits until the stretcher is in, so that Buck is hidden before the van moves off.
    a = sk.animation("aniCarclose")
    a.scale("door", [(0, -1, 1), (0.35, 0.05, 1, BEZIER_IN), (0.6, 1, 1, BEZIER_OUT)])
    a.attachment("door", [(0, "door_open"), (0.35, "door")])
    return sk


def _mattress(s):
    s.rect(6, 10, 300, 34, "#f3f7fa", r=14, stroke="#9fb3c0", width=5)
    s.rect(6, 10, 60, 34, "#d6eefb", r=14, stroke="#9fb3c0", width=4)
    s.rect(236, 14, 64, 26, "#ffffff", r=12, stroke="#c7d3db", width=3)


def _frame(s):
    grey = "#8d99a6"
    s.rect(4, 4, 304, 14, grey, r=6, stroke=shade(grey, 0.6), width=4)
    for x in (44, 268):
        s.rect(x - 6, 14, 12, 70, grey, r=4, stroke=shade(grey, 0.6), width=3)
    s.line(50, 60, 262, 30, shade(grey, 0.8), width=6)
    s.line(50, 30, 262, 60, shade(grey, 0.8), width=6)
    for x in (44, 268):
        s.circle(x, 92, 16, "#3b3f47", stroke="#22252a", width=4)
        s.circle(x, 92, 6, "#cfd6dc", stroke=None)


def build_bed():
    """The stretcher, hidden inside the van until it slides out of the back door."""
    sk = spine.Skeleton("bed")
    sk.bone("root")
    sk.bone("slide", "root", BED_IN_X, 0)
    sk.bone("dog", "slide", DOG_BONE[0], DOG_BONE[1])
    sk.slot("frame", "slide", "frame", color="ffffff00")
    sk.slot("mattress", "slide", "mattress", color="ffffff00")
    bottom = -GROUND_BELOW
    sk.region("frame", "frame", _svg(312, 112, _frame), 0, bottom + 56)
    sk.region("mattress", "mattress", _svg(312, 50, _mattress), 0, MATTRESS_Y - 20)
    travel = BED_OUT_X - BED_IN_X
    a = sk.animation("aniBedin")
    a.translate("slide", [(0, 0, 0), (1.2, travel, 0, BEZIER_OUT)])
    for slot in ("frame", "mattress"):
        a.color(slot, [(0, "ffffffff"), (1.2, "ffffffff")])
    # Slow enough that the van drives off only once Buck is inside (his layer hides 3 s after
    # the push, the van leaves when this and the door's closing are over).
    a = sk.animation("aniBedout")
    a.translate("slide", [(0, travel, 0), (2.2, 0, 0, BEZIER_EASE)])
    for slot in ("frame", "mattress"):
        a.color(slot, [(0, "ffffffff"), (2.2, "ffffffff")])
    return sk


def _leaf(colour):
    def paint(s):
        s.path("M30,4 L38,20 L54,16 L46,32 L58,42 L40,46 L36,60 L30,52 L24,60 L20,46 L2,42 "
               "L14,32 L6,16 L22,20 Z", colour, stroke=shade(colour, 0.65), width=3)
        s.line(30, 14, 30, 64, shade(colour, 0.6), width=3)
    return paint


LEAVES = [  # start (x, y) from the skeleton's origin, fall (dx, dy), spin, start time; they land on
    # the path, clear of Buck
    (-60, 120, -118, -564, 300, 0.0), (60, 160, 42, -654, -260, 0.3), (-160, 90, -98, -594, 200, 0.6),
    (120, 60, 142, -524, -320, 0.2), (-20, 200, -18, -734, 360, 0.9), (180, 140, 202, -654, -200, 1.1),
    (-220, 180, 92, -734, 280, 1.4),
]


def build_leaves():
    """Autumn leaves drifting down from the trees and settling on the grass."""
    sk = spine.Skeleton("luoye")
    sk.bone("root")
    a = sk.animation("aniIdle")
    for i, (x, y, dx, dy, spin, start) in enumerate(LEAVES):
        bone, slot = "leaf%d" % i, "leaf%d" % i
        sk.bone(bone, "root", x, y)
        sk.slot(slot, bone, "leaf%d" % (i % 4), color="ffffff00")
        sk.region(slot, "leaf%d" % (i % 4), _svg(62, 68, _leaf(LEAF_COLOURS[i % 4])), 0, 0)
        end = start + 3.2
        a.color(slot, [(start, "ffffff00", spine.STEPPED), (start + 0.01, "ffffffff"), (end, "ffffffff")])
        sway = 70 if i % 2 else -70
        a.translate(bone, [(start, 0, 0), (start + 0.8, dx * 0.25 + sway, dy * 0.25),
                           (start + 1.6, dx * 0.5 - sway, dy * 0.5), (start + 2.4, dx * 0.75 + sway, dy * 0.78),
                           (end, dx, dy, BEZIER_OUT)])
        a.rotate(bone, [(start, 0), (end, spin, BEZIER_OUT)])
    return sk
