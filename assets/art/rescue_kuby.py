"""The rescue of Kuby: the street where the truck drops the box, the box, the hints, the lock
(its plate, dial, key and screwdriver) and the two skeletons: the truck with the box, and Kuby
in his cage.

Skeleton spaces share one origin: the truck's, which the scene puts above and right of the box.
The box rests at BOX_AT of it, the cage skeleton's origin sits at CAGE_ORIGIN, and the ground is
GROUND below it.
"""
import copy
import math

from art import puppy, rescue, ui
from art.characters import _svg
from art.scenery import SCENE_W, SCENE_H, sky
from lib import draw, spine
from lib.draw import PALETTE, Svg, fmt, shade
from lib.spine import BEZIER_IN, BEZIER_OUT

BOX_AT = (-360, -260)          # the box's resting centre, from the truck's origin
CAGE_ORIGIN = (-270, -257)     # the cage skeleton's origin, from the truck's origin
GROUND = -390                  # the road under the truck and the box
BOX_W, BOX_H = 260, 250
CAGE_W, CAGE_H = 236, 224

CARDBOARD = "#d9a266"
TAPE = "#f3d9a4"
STEEL = "#a7b3bf"
BRASS = "#f4c24d"
TRUCK = PALETTE["blue"]

# The road in the street picture (y down); the truck's wheels touch it at 574.
ROAD_TOP = 470
ROAD_BOTTOM = 690


# Street ------------------------------------------------------------------------------------
def street_background():
    w, h = SCENE_W, SCENE_H
    s = Svg(w, h)
    sky(s, w, rescue.PAVEMENT_TOP + 10)
    s.circle(160, 100, 54, PALETTE["sun"], stroke="#f5c242", width=6)
    draw.cloud(s, 520, 90, 160)
    draw.cloud(s, 1060, 120, 130)
    houses = [(-30, 200, 240, "#d8f0c4", PALETTE["green"]), (200, 180, 290, "#ffd7a8", PALETTE["red"]),
              (420, 210, 210, "#bfe3f7", PALETTE["navy"]), (900, 190, 270, "#f6d0e0", PALETTE["purple"]),
              (1120, 230, 230, "#ffe9a8", PALETTE["orange"])]
    for i, (x, hw, hh, wall, roof) in enumerate(houses):
        rescue._house(s, x, hw, hh, wall, roof, 10 + i)
    rescue._tree(s, 700, 3)
    rescue._tree(s, 830, 4)
    rescue._lamp(s, 640)
    # the pavement in front of the houses, its kerb, then the road and the grass verge
    s.rect(-10, rescue.PAVEMENT_TOP, w + 20, ROAD_TOP - rescue.PAVEMENT_TOP, "#e9dcc4", stroke="#bba98a", width=5)
    s.rect(-10, ROAD_TOP - 12, w + 20, 14, "#c9c3bb", stroke="#9c958c", width=4)
    s.rect(-10, ROAD_TOP, w + 20, ROAD_BOTTOM - ROAD_TOP, "#8a8f9c", stroke="#6c717d", width=5)
    s.rect(-10, ROAD_TOP, w + 20, 18, "#7b808d", stroke=None)
    for x in range(-20, w, 150):
        s.rect(x, ROAD_BOTTOM - 36, 80, 10, PALETTE["white"], r=4, stroke=None, opacity=0.9)
    s.rect(-10, ROAD_BOTTOM, w + 20, h - ROAD_BOTTOM + 10, PALETTE["grass"], stroke=PALETTE["grass_dark"], width=5)
    for x in range(30, w, 110):
        draw.flower(s, x, ROAD_BOTTOM + 40 + (x % 3) * 8, 9, PALETTE["pink"] if x % 220 else PALETTE["yellow"])
    return s


# The box and the hints --------------------------------------------------------------------------
def box(s=None, x=0, y=0):
    """A taped cardboard box with air holes; drawn into s at (x, y) or as its own picture."""
    own = s is None
    s = s or Svg(BOX_W, BOX_H)
    w, h = BOX_W - 12, BOX_H - 12
    x0, y0 = x + 6, y + 6
    s.rect(x0, y0 + 40, w, h - 40, CARDBOARD, r=10, stroke=shade(CARDBOARD, 0.6), width=6)
    s.polygon([(x0, y0 + 40), (x0 + 24, y0 + 4), (x0 + w - 24, y0 + 4), (x0 + w, y0 + 40)],
              shade(CARDBOARD, 1.15), stroke=shade(CARDBOARD, 0.6), width=6)
    s.rect(x0 + w / 2 - 22, y0 + 4, 44, h - 4, TAPE, stroke=shade(TAPE, 0.75), width=3)
    for hx, hy in ((40, 110), (40, 160), (w - 40, 110), (w - 40, 160)):
        s.circle(x0 + hx, y0 + hy, 9, shade(CARDBOARD, 0.45), stroke=None)
    s.rect(x0 + 10, y0 + h - 30, w - 20, 8, shade(CARDBOARD, 0.85), r=4, stroke=None)
    draw.paw(s, x0 + 70, y0 + 205, 14, shade(CARDBOARD, 0.7), stroke=None)
    draw.paw(s, x0 + w - 70, y0 + 205, 14, shade(CARDBOARD, 0.7), stroke=None)
    return s if own else None


def arrow_up():
    s = Svg(110, 140)
    s.polygon([(55, 6), (104, 62), (74, 62), (74, 132), (36, 132), (36, 62), (6, 62)], PALETTE["yellow"],
              stroke=PALETTE["orange"], width=6)
    s.polygon([(55, 24), (80, 52), (55, 52)], PALETTE["white"], stroke=None, opacity=0.7)
    return s


def finger():
    """A hand pointing up at the box with its index finger, thumb out to the side."""
    return ui.pointing_hand()


def cage_area():
    """The cage's touch area: nothing to see, only its size counts."""
    return Svg(CAGE_W, CAGE_H)


# The lock ----------------------------------------------------------------------------------
LOCK_W, LOCK_H = 640, 560
DIAL_AT = (0, -60)             # the dial's centre from the lock's centre (y up)
SCREW_AT = (180, -170)         # the screw the screwdriver sits in


def lock_body():
    s = Svg(LOCK_W, LOCK_H)
    cx = LOCK_W / 2
    # the shackle, then the body of the padlock
    s.path("M%s,210 L%s,120 C%s,20 %s,20 %s,120 L%s,210" % (
        fmt(cx - 150), fmt(cx - 150), fmt(cx - 150), fmt(cx + 150), fmt(cx + 150), fmt(cx + 150)),
        None, stroke=shade(STEEL, 0.55), width=54)
    s.path("M%s,210 L%s,120 C%s,32 %s,32 %s,120 L%s,210" % (
        fmt(cx - 150), fmt(cx - 150), fmt(cx - 150), fmt(cx + 150), fmt(cx + 150), fmt(cx + 150)),
        None, stroke=STEEL, width=36)
    s.rect(30, 170, LOCK_W - 60, LOCK_H - 190, PALETTE["red"], r=48, stroke=shade(PALETTE["red"], 0.6), width=8)
    s.rect(52, 190, LOCK_W - 104, 40, shade(PALETTE["red"], 1.3), r=20, stroke=None, opacity=0.7)
    for x, y in ((70, 210), (LOCK_W - 70, 210), (70, LOCK_H - 50), (LOCK_W - 70, LOCK_H - 50)):
        s.circle(x, y, 12, STEEL, stroke=shade(STEEL, 0.55), width=4)
    # a turning arrow round the dial: the key turns
    dx, dy = cx + DIAL_AT[0], LOCK_H / 2 - DIAL_AT[1]
    r = 168
    ends = [(dx + r * math.cos(math.radians(a)), dy + r * math.sin(math.radians(a))) for a in (135, 45)]
    s.path("M%s,%s A%s,%s 0 1 1 %s,%s" % (fmt(ends[0][0]), fmt(ends[0][1]), r, r, fmt(ends[1][0]), fmt(ends[1][1])),
           None, stroke=PALETTE["yellow"], width=14, opacity=0.9, extra='stroke-dasharray="30 22"')
    ex, ey = ends[1]
    tip = (ex - 34, ey + 34)          # along the circle, clockwise
    s.polygon([tip, (ex + 22, ey - 22 + 22), (ex - 22 + 22, ey - 22)], PALETTE["yellow"],
              stroke=shade(PALETTE["yellow"], 0.6), width=4)
    # the screw the screwdriver is in
    sx, sy = cx + SCREW_AT[0], LOCK_H / 2 - SCREW_AT[1]
    s.circle(sx, sy, 20, STEEL, stroke=shade(STEEL, 0.5), width=5)
    s.line(sx - 12, sy, sx + 12, sy, shade(STEEL, 0.4), width=5)
    return s


def lock_plate():
    """The brass dial round the keyhole; it turns as the lock opens."""
    s = Svg(300, 300)
    s.circle(150, 150, 140, BRASS, stroke=shade(BRASS, 0.55), width=8)
    s.circle(150, 150, 112, shade(BRASS, 1.2), stroke=shade(BRASS, 0.7), width=4)
    for i in range(12):
        a = math.radians(i * 30)
        r0, r1 = (92, 108) if i % 3 else (84, 108)
        s.line(150 + r0 * math.cos(a), 150 + r0 * math.sin(a), 150 + r1 * math.cos(a),
               150 + r1 * math.sin(a), shade(BRASS, 0.5), width=5)
    s.circle(150, 150, 30, "#3a3340", stroke=shade(BRASS, 0.5), width=5)
    return s


def key():
    """A silver key seen end-on in its keyhole: its bow points down at rotation 0."""
    s = Svg(280, 280)
    c = 140
    silver, dark = "#e4ebf2", "#5d6b7a"
    s.rect(c - 18, c - 8, 36, 64, silver, r=8, stroke=dark, width=6)
    s.circle(c, c, 36, silver, stroke=dark, width=6)
    for dx, dy in ((-36, 88), (36, 88), (0, 116)):      # a clover-leaf bow
        s.circle(c + dx, c + dy, 30, silver, stroke=dark, width=6)
    s.circle(c, c + 96, 32, silver, stroke=None)
    s.circle(c, c + 96, 16, PALETTE["red"], stroke=dark, width=5)
    s.ellipse(c - 44, c + 80, 10, 6, PALETTE["white"], stroke=None, opacity=0.9, rotate=-40)
    s.circle(c, c, 12, dark, stroke=None)
    return s


def screwdriver():
    """Tip at the left, handle to the right."""
    s = Svg(240, 70)
    s.polygon([(6, 30), (20, 24), (20, 46), (6, 40)], STEEL, stroke=shade(STEEL, 0.5), width=3)
    s.rect(18, 28, 110, 14, STEEL, r=5, stroke=shade(STEEL, 0.5), width=4)
    s.rect(120, 10, 112, 50, PALETTE["orange"], r=22, stroke=shade(PALETTE["orange"], 0.6), width=5)
    for x in (146, 170, 194):
        s.line(x, 20, x, 50, shade(PALETTE["orange"], 0.7), width=5)
    s.ellipse(160, 20, 30, 5, PALETTE["white"], stroke=None, opacity=0.6)
    return s


# The truck with the box ----------------------------------------------------------------------
TRUCK_SIZE = 0.8              # the truck is drawn in units of this size
PARKED_X = -20                # the truck stops with its bed just right of the box's place
WHEEL_R = 44
WHEEL_D = 2 * WHEEL_R + 8
BED_TOP = GROUND + (WHEEL_R + 104) * TRUCK_SIZE
ON_BED = (PARKED_X - 150 * TRUCK_SIZE - BOX_AT[0], BED_TOP + BOX_H / 2 - BOX_AT[1])   # the box on the bed, from its rest
AWAY_LEFT, AWAY_RIGHT = -1700, 1300


def _truck(s):
    w, h = 600, 300
    body, dark = TRUCK, shade(TRUCK, 0.6)
    # the bed (left) and the cab (right); the picture's bottom is the wheels' centre line
    s.rect(10, 150, 380, 80, body, r=12, stroke=dark, width=6)
    s.rect(10, 136, 380, 24, shade(body, 1.25), r=8, stroke=dark, width=5)
    s.path("M390,230 L390,60 Q390,30 420,30 L520,30 Q548,30 562,60 L590,150 L590,230 Z", body,
           stroke=dark, width=6)
    s.path("M414,66 L414,130 L560,130 L536,66 Q530,54 518,54 L426,54 Q414,54 414,66 Z",
           PALETTE["sky_light"], stroke=dark, width=5)
    s.rect(560, 170, 34, 24, PALETTE["yellow"], r=8, stroke=shade(PALETTE["yellow"], 0.6), width=4)
    s.rect(0, 224, w, 30, "#4c5566", r=12, stroke=None)
    draw.paw(s, 470, 190, 18, PALETTE["white"], stroke=None)
    return s


def _wheel(s):
    c = WHEEL_D / 2
    s.circle(c, c, WHEEL_R, "#3b3f48", stroke="#24272d", width=6)
    s.circle(c, c, WHEEL_R * 0.5, STEEL, stroke=shade(STEEL, 0.5), width=4)
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        s.circle(c + dx * WHEEL_R * 0.3, c + dy * WHEEL_R * 0.3, 4, shade(STEEL, 0.5), stroke=None)


def _shadow(s):
    s.ellipse(s.width / 2, s.height / 2, s.width / 2 - 4, s.height / 2 - 4, "#000000", stroke=None, opacity=0.22)


def build_truck():
    sk = spine.Skeleton("Kubypt")
    sk.bone("root")
    t = TRUCK_SIZE
    sk.bone("car", "root", PARKED_X, GROUND + WHEEL_R * t)
    sk.bone("body", "car", 0, 0)
    sk.bone("wheelB", "car", -170 * t, 0)
    sk.bone("wheelF", "car", 200 * t, 0)
    sk.bone("boxShadow", "root", BOX_AT[0], GROUND)
    sk.bone("box", "root", BOX_AT[0], BOX_AT[1])
    sk.slot("boxShadow", "boxShadow", "shadow")
    sk.slot("body", "body", "truck")
    sk.slot("wheelB", "wheelB", "wheel")
    sk.slot("wheelF", "wheelF", "wheel")
    sk.slot("box", "box", "box")
    sk.region("boxShadow", "shadow", _svg(BOX_W + 20, 40, _shadow))
    # the truck picture's wheel line (90 below its middle) at the bone
    sk.region("body", "truck", puppy.scaled(600, 300, t, _truck), 0, 90 * t)
    for slot in ("wheelB", "wheelF"):
        sk.region(slot, "wheel", puppy.scaled(WHEEL_D, WHEEL_D, t, _wheel))
    sk.region("box", "box", box())
    _truck_animations(sk)
    return sk


def _truck_animations(sk):
    ride = lambda x: (x + ON_BED[0], ON_BED[1])
    # aniCaridle: waiting out of sight on the left, the engine humming.
    a = sk.animation("aniCaridle")
    a.translate("car", [(0, AWAY_LEFT, 0), (0.4, AWAY_LEFT, 0)])
    a.translate("body", [(0, 0, 0), (0.2, 0, 3), (0.4, 0, 0)])
    a.translate("box", [(0, *ride(AWAY_LEFT)), (0.2, ride(AWAY_LEFT)[0], ON_BED[1] + 3), (0.4, *ride(AWAY_LEFT))])
    a.color("boxShadow", [(0, "ffffff00")])
    # aniCar: drives in, the box hops off the back and lands (at 1 s), the truck drives away.
    a = sk.animation("aniCar")
    a.translate("car", [(0, AWAY_LEFT, 0, BEZIER_OUT), (0.7, 0, 0), (1.3, 0, 0, BEZIER_IN), (2.3, AWAY_RIGHT, 0),
                        (2.6, AWAY_RIGHT, 0)])
    for wheel in ("wheelB", "wheelF"):
        a.rotate(wheel, [(0.1 * i, -90 * i, None) for i in range(8)] +
                 [(1.3 + 0.14 * i, -90 * (7 + i), None) for i in range(8)])
    a.translate("body", [(0.7, 0, 0), (0.8, 0, -8), (0.95, 0, 2), (1.1, 0, 0), (1.3, 0, 0)])
    a.rotate("body", [(0.7, 0), (0.8, -3), (0.95, 1), (1.1, 0)])
    a.translate("box", [(0, *ride(AWAY_LEFT), BEZIER_OUT), (0.7, *ON_BED), (0.75, *ON_BED, BEZIER_OUT),
                        (0.86, ON_BED[0] * 0.45, ON_BED[1] + 70, BEZIER_IN), (1.0, 0, 0), (2.6, 0, 0)])
    a.rotate("box", [(0.75, 0), (0.88, 14), (1.0, 0), (1.12, -3), (1.25, 0)])
    a.scale("box", [(0, 1, 1), (1.0, 1, 1), (1.06, 1.1, 0.88), (1.2, 0.97, 1.04), (1.32, 1, 1)])
    a.color("boxShadow", [(0, "ffffff00"), (0.8, "ffffff00"), (1.0, "ffffffff")])
    # aniBoxidle: the truck has gone; the box shakes and hops as Kuby knocks inside.
    a = sk.animation("aniBoxidle")
    a.translate("car", [(0, AWAY_RIGHT, 0), (1.2, AWAY_RIGHT, 0)])
    a.translate("box", [(0, 0, 0), (0.12, 0, 14, BEZIER_OUT), (0.24, 0, 0, BEZIER_IN), (0.36, 0, 10, BEZIER_OUT),
                        (0.48, 0, 0, BEZIER_IN), (1.2, 0, 0)])
    a.rotate("box", [(0, 0), (0.12, 4), (0.24, -3), (0.36, 3), (0.48, 0), (1.2, 0)])
    a.scale("box", [(0, 1, 1), (0.24, 1.05, 0.95), (0.3, 1, 1), (0.48, 1.05, 0.95), (0.56, 1, 1), (1.2, 1, 1)])


# Kuby in the cage ------------------------------------------------------------------------------
KUBY_SIZE = 0.4               # sitting about 170 tall inside the cage
CAGE_CENTRE = (BOX_AT[0] - CAGE_ORIGIN[0], BOX_AT[1] - CAGE_ORIGIN[1])     # the box's, in the cage's space
CAGE_FLOOR = GROUND - CAGE_ORIGIN[1]
HOP_TO = 210                  # where Kuby lands beside the cage, from its centre


def _cage_back(s):
    w, h = CAGE_W, CAGE_H
    s.rect(6, 6, w - 12, h - 12, "#fff4e0", r=14, stroke=shade(STEEL, 0.6), width=5, opacity=0.75)
    s.ellipse(w / 2, h - 30, w / 2 - 24, 16, PALETTE["rose"], stroke=shade(PALETTE["rose"], 0.7), width=4)
    for x in range(30, w - 10, 36):
        s.line(x, 14, x, h - 14, shade(STEEL, 0.85), width=4, opacity=0.6)


def _cage_frame(s):
    w, h = CAGE_W, CAGE_H
    s.rect(4, 4, w - 8, 26, STEEL, r=12, stroke=shade(STEEL, 0.55), width=5)
    s.rect(4, h - 22, w - 8, 18, STEEL, r=8, stroke=shade(STEEL, 0.55), width=5)
    s.rect(4, 20, 18, h - 36, STEEL, r=6, stroke=shade(STEEL, 0.55), width=4)
    s.rect(w - 22, 20, 18, h - 36, STEEL, r=6, stroke=shade(STEEL, 0.55), width=4)
    s.path("M%s,6 Q%s,-20 %s,6" % (fmt(w / 2 - 30), fmt(w / 2), fmt(w / 2 + 30)), None,
           stroke=shade(STEEL, 0.55), width=8)


def _cage_door(s):
    w, h = CAGE_W - 40, CAGE_H - 44
    for i in range(7):
        x = 10 + i * (w - 20) / 6
        s.rect(x - 4, 4, 8, h - 8, "#d8dee5", r=4, stroke=shade(STEEL, 0.5), width=3)
    s.rect(2, h / 2 - 8, w - 4, 16, "#d8dee5", r=6, stroke=shade(STEEL, 0.5), width=3)


def _padlock(s):
    s.path("M16,34 L16,22 C16,4 44,4 44,22 L44,34", None, stroke=shade(STEEL, 0.55), width=9)
    s.rect(6, 30, 48, 40, PALETTE["red"], r=10, stroke=shade(PALETTE["red"], 0.6), width=5)
    s.circle(30, 48, 6, "#3a3340", stroke=None)
    s.rect(27, 50, 6, 12, "#3a3340", stroke=None)


def build_cage():
    breed = copy.copy(puppy.BY_NAME["Kuby"])
    breed.size = KUBY_SIZE
    sk = puppy.build_skeleton(breed)
    sk.name = "kuby"
    sk.animations = {}
    cx, cy = CAGE_CENTRE[0], CAGE_FLOOR + CAGE_H / 2 + 4
    door_w = CAGE_W - 40
    sk.bone("cage", "root", cx, cy)
    sk.bone("door", "cage", -door_w / 2, 0)
    sk.bone("padlock", "door", door_w - 8, -6)
    sk.bones[1]["x"] = cx                           # Kuby sits on the cage's floor
    sk.bones[1]["y"] = CAGE_FLOOR + 20 + sk.bones[1].get("y", 0)
    sk.slots.insert(0, {"name": "cageBack", "bone": "cage", "attachment": "cage_back"})
    sk.slot("door", "door", "cage_door")
    sk.slot("cageFrame", "cage", "cage_frame")
    sk.slot("padlock", "padlock", "padlock")
    sk.region("cageBack", "cage_back", _svg(CAGE_W, CAGE_H, _cage_back))
    sk.region("cageFrame", "cage_frame", _svg(CAGE_W, CAGE_H, _cage_frame))
    sk.region("door", "cage_door", _svg(door_w, CAGE_H - 44, _cage_door), door_w / 2, 0)
    sk.region("padlock", "padlock", _svg(60, 74, _padlock))
    _cage_animations(sk)
    return sk


def _cage_animations(sk):
    f = KUBY_SIZE
    S = lambda v: v * f
    # aniLongzi: Kuby sad behind the bars, ears down, a shiver and a blink. Loops every 1.6 s.
    a = sk.animation("aniLongzi")
    a.rotate("earL", [(0, -18), (0.8, -24), (1.6, -18)])
    a.rotate("earR", [(0, 18), (0.8, 24), (1.6, 18)])
    a.rotate("head", [(0, -4), (0.8, 4), (1.6, -4)])
    a.translate("body", [(0, 0, 0), (0.1, S(4), 0), (0.2, S(-4), 0), (0.3, 0, 0), (1.6, 0, 0)])
    a.rotate("tail", [(0, -20), (0.8, -28), (1.6, -20)])
    a.rotate("padlock", [(0, 0), (0.1, 6), (0.2, -6), (0.3, 0), (1.6, 0)])
    puppy._eyes(a, [(0, "eye"), (1.1, "eye_closed"), (1.25, "eye")])
    a.attachment("mouth", [(0, "mouth_sad")])
    # aniOpen: the padlock drops, the door swings open, Kuby hops out and wags for joy. Once.
    a = sk.animation("aniOpen")
    a.translate("padlock", [(0, 0, 0), (0.1, 0, 12, BEZIER_OUT), (0.5, 0, -140, BEZIER_IN), (0.6, 0, -140)])
    a.rotate("padlock", [(0, 0), (0.5, 80)])
    a.color("padlock", [(0, "ffffffff"), (0.45, "ffffffff"), (0.6, "ffffff00")])
    a.scale("door", [(0, 1, 1), (0.4, 1, 1, BEZIER_OUT), (0.8, 0.12, 1)])
    a.translate("body", [(0, 0, 0), (0.9, 0, 0, BEZIER_OUT), (1.15, HOP_TO / 2, 110, BEZIER_IN),
                         (1.4, HOP_TO, 0), (2.6, HOP_TO, 0)])
    a.scale("body", [(0, 1, 1), (1.4, 1, 1), (1.48, 1.1, 0.9), (1.6, 1, 1), (1.9, 1.04, 0.96), (2.1, 1, 1),
                     (2.6, 1, 1)])
    a.rotate("earL", [(0, -18), (0.9, -18), (1.15, 20), (1.5, -10), (1.9, 8), (2.6, 0)])
    a.rotate("earR", [(0, 18), (0.9, 18), (1.15, -20), (1.5, 10), (1.9, -8), (2.6, 0)])
    puppy._wag(a, "tail", 0.24, 26, start=1.4, end=2.6)
    puppy._eyes(a, [(0, "eye"), (0.9, "eye_happy"), (2.6, "eye_happy")])
    a.attachment("mouth", [(0, "mouth_sad"), (0.6, "mouth_open"), (1.4, "mouth_tongue")])
