"""The rescue of Vodod: a sunny park with a big tree, Vodod who leaps into it and climbs back down
a ladder, the ladder, and the clouds that drift across the sky.

Geometry is shared with the layout (assets/recipes/rescue_vodod.py): layout space has its origin
at the bottom left, y up, 1363 x 768 like every scene picture.
"""
import copy
import random

from art import puppy
from art.characters import _svg
from art.scenery import SCENE_W, SCENE_H, sky, hills, meadow_flowers
from lib import draw, spine
from lib.draw import PALETTE, Svg, fmt, shade
from lib.spine import BEZIER_IN, BEZIER_OUT

# Where things stand, in layout space.
GROUND_Y = 110              # the grass line the trunk, the ladder and Vodod stand on
TREE_X = 430                # the trunk's foot
BRANCH_Y = 470              # the top of the branch Vodod is stuck on
VODOD_X = 640               # where he sits on the branch, and climbs down
VODOD_BOX = (200, 220)      # his placeholder, centred on him as he sits on the branch
VODOD_Y = BRANCH_Y + VODOD_BOX[1] / 2
RUN_IN = 170                # how far right of the ladder he stands before his leap
LADDER_W, LADDER_H = 170, 440
LADDER_HANG = 44            # the ladder's skeleton hangs this far below its layer's top
LADDER_Y = GROUND_Y + LADDER_H / 2 - 10
CLIMB = BRANCH_Y - GROUND_Y

BARK = "#9a6337"
BARK_DARK = "#6e4423"
LEAF = PALETTE["leaf"]
LEAF_LIGHT = "#7cc45a"
APPLE = PALETTE["red"]


# The park ---------------------------------------------------------------------------------
def _bush(s, x, y, w, seed):
    rng = random.Random(seed)
    for i in range(4):
        cx = x - w / 2 + w * (i + 0.5) / 4
        s.circle(cx, y - rng.uniform(10, 30), w / 4 + rng.uniform(4, 14), shade(LEAF_LIGHT, 0.92), width=4)
    for _ in range(3):
        draw.flower(s, x + rng.uniform(-w / 3, w / 3), y - rng.uniform(20, 40), 6, PALETTE["pink"])


def _far_tree(s, x, y, r, colour):
    s.rect(x - 7, y - r * 0.4, 14, r * 0.9, PALETTE["wood"], r=5, width=3)
    s.circle(x, y - r * 0.9, r * 0.75, colour, stroke=shade(colour, 0.8), width=4)


def _fence(s, y, w):
    for x in range(-10, w + 20, 46):
        s.path("M%s,%s l0,-58 l14,-14 l14,14 l0,58 Z" % (fmt(x), fmt(y)), "#fff8ec", stroke="#d8c4a0",
               width=4)
    for rail_y in (y - 44, y - 18):
        s.rect(-10, rail_y, w + 20, 10, "#fff8ec", stroke="#d8c4a0", width=3)


def park_background():
    w, h = SCENE_W, SCENE_H
    ground = h - GROUND_Y
    s = Svg(w, h)
    sky(s, w, h)
    s.circle(1150, 110, 62, PALETTE["sun"], stroke="#f5c242", width=6)
    for i in range(10):
        s.add('<g transform="rotate(%d 1150 110)">' % (i * 36))
        s.rect(1142, 20, 16, 30, PALETTE["sun"], r=8, stroke=None, opacity=0.8)
        s.add("</g>")
    hills(s, w, h, 470, "#b5e08f", 21, amp=80)
    for x, r in ((120, 46), (900, 40), (1010, 52), (1260, 44)):
        _far_tree(s, x, 470, r, "#86c96a")
    hills(s, w, h, 540, "#9ad776", 23, amp=40)
    _fence(s, ground - 52, w)
    s.rect(0, ground - 60, w, h - ground + 60, PALETTE["grass"], stroke=None)
    s.path("M0,%s " % fmt(ground - 60) + " ".join(
        "Q%s,%s %s,%s" % (fmt(x + 40), fmt(ground - 72), fmt(x + 80), fmt(ground - 60))
        for x in range(0, w, 80)), None, stroke=shade(PALETTE["grass"], 0.85), width=4)
    # a sandy path winding to the front
    s.path("M980,%s C1000,%s 1120,%s 1090,%s L1260,%s C1260,%s 1120,%s 1090,%s Z"
           % (fmt(ground - 60), fmt(ground), fmt(ground + 40), fmt(h), fmt(h), fmt(ground + 30),
              fmt(ground - 10), fmt(ground - 60)), "#f3d9a4", stroke="#d8b57a", width=4)
    _bush(s, 70, ground - 40, 150, 3)
    _bush(s, 1300, ground - 36, 140, 4)
    # the soft shadow under the tree
    s.ellipse(TREE_X + 60, ground + 6, 260, 26, shade(PALETTE["grass"], 0.8), stroke=None, opacity=0.7)
    meadow_flowers(s, w, ground + 20, h - 10, 9, n=45)
    rng = random.Random(5)
    for _ in range(50):
        x, y = rng.uniform(0, w), rng.uniform(ground - 40, h)
        s.path("M%s,%s q3,-12 6,0" % (fmt(x), fmt(y)), None, stroke=PALETTE["grass_dark"], width=3)
    return s


# Clouds -----------------------------------------------------------------------------------
CLOUDS = {1: (320, 150), 2: (260, 126), 3: (220, 104)}


def cloud_picture(n):
    w, h = CLOUDS[n]
    s = Svg(w, h)
    cw = w * 0.84
    s.ellipse(w / 2, h * 0.72, cw * 0.42, h * 0.12, "#d6ecf7", stroke=None, opacity=0.8)
    draw.cloud(s, w / 2 - 4, h * 0.55, cw)
    s.ellipse(w * 0.36, h * 0.42, cw * 0.12, h * 0.08, PALETTE["white"], stroke=None, opacity=0.9)
    return s


# The tree ---------------------------------------------------------------------------------
# Tree space: origin at the trunk's foot, y up; pictures are placed by their centres.
TRUNK_W, TRUNK_H = 150, 420
BRANCH_AT = (20, BRANCH_Y - GROUND_Y + 10)     # where the branch leaves the trunk, its top at BRANCH_Y
BRANCH_LEN = 300
CROWN_Y = 470
CROWN_W, CROWN_H = 470, 420


def _trunk(s):
    w, h = TRUNK_W, TRUNK_H
    s.path("M6,%s C34,%s 44,%s 48,%s L50,0 L100,0 L102,%s C106,%s 116,%s 144,%s Z"
           % (fmt(h), fmt(h - 10), fmt(h - 40), fmt(h - 80), fmt(h - 80), fmt(h - 40), fmt(h - 10), fmt(h)),
           BARK, stroke=BARK_DARK, width=6)
    for y, dx in ((90, -6), (170, 8), (250, -4), (330, 6)):
        s.path("M%s,%s q8,-14 16,0" % (fmt(64 + dx), fmt(y)), None, stroke=BARK_DARK, width=4)
    s.ellipse(86, 210, 13, 18, BARK_DARK, stroke=shade(BARK_DARK, 0.8), width=4)


def _branch(s):
    w, h = BRANCH_LEN + 60, 90
    s.path("M0,60 C60,52 160,40 %s,34 C%s,30 %s,44 %s,54 C%s,64 160,74 0,86 Z"
           % (fmt(w - 40), fmt(w - 10), fmt(w - 6), fmt(w - 28), fmt(w - 60)), BARK, stroke=BARK_DARK, width=6)
    s.path("M200,44 q30,-30 60,-34", None, stroke=BARK_DARK, width=8)
    for x in (90, 190):
        s.path("M%s,62 q10,-6 20,0" % fmt(x), None, stroke=BARK_DARK, width=3)


def _tip_leaves(s):
    for cx, cy, r in ((40, 50, 34), (78, 36, 30), (70, 74, 28)):
        s.circle(cx, cy, r, LEAF_LIGHT, stroke=shade(LEAF, 0.8), width=5)
    s.ellipse(48, 36, 10, 6, PALETTE["white"], stroke=None, opacity=0.35)


CROWN_BLOBS = [(235, 120, 130), (120, 200, 110), (350, 200, 112), (190, 300, 108), (300, 305, 104),
               (90, 310, 70), (390, 300, 72), (235, 215, 120)]


def _crown(s):
    for cx, cy, r in CROWN_BLOBS:
        s.circle(cx, cy, r, LEAF, stroke=shade(LEAF, 0.75), width=6)
    for cx, cy, r in CROWN_BLOBS[:5]:
        s.ellipse(cx - r * 0.3, cy - r * 0.35, r * 0.4, r * 0.3, LEAF_LIGHT, stroke=None, opacity=0.6)
    for cx, cy in ((150, 150), (330, 140), (230, 260), (110, 280), (360, 270), (270, 90)):
        s.circle(cx, cy, 15, APPLE, stroke=shade(APPLE, 0.7), width=4)
        s.ellipse(cx - 5, cy - 5, 5, 3, PALETTE["white"], stroke=None, opacity=0.8)
        s.path("M%s,%s q4,-10 10,-12" % (fmt(cx), fmt(cy - 14)), None, stroke=BARK_DARK, width=3)


def _leaf(s):
    s.path("M4,20 C10,4 30,2 40,10 C32,26 14,30 4,20 Z", LEAF_LIGHT, stroke=shade(LEAF, 0.75), width=3)
    s.path("M6,19 L34,11", None, stroke=shade(LEAF, 0.75), width=2)


def _shake(a, bone, start, amp, step=0.12, n=5):
    """A swing that starts at `start` and dies away, ending where it began."""
    keys = [(0, 0), (start, 0)]
    for i in range(n):
        keys.append((start + step * (i + 1), amp * (1 - i / n) * (-1 if i % 2 else 1)))
    keys.append((start + step * (n + 1), 0))
    a.rotate(bone, keys)


LANDING = 1.65              # when Vodod lands on the branch, into his aniJump


def build_tree_bottom():
    sk = spine.Skeleton("treedown")
    sk.bone("root")
    sk.bone("trunk", "root")
    sk.bone("branch", "trunk", BRANCH_AT[0], BRANCH_AT[1])
    sk.bone("tip", "branch", BRANCH_LEN, 12)
    sk.slot("branch", "branch", "branch")
    sk.slot("trunk", "trunk", "trunk")
    sk.slot("tip", "tip", "tip")
    sk.region("trunk", "trunk", _svg(TRUNK_W, TRUNK_H, _trunk), 0, TRUNK_H / 2)
    sk.region("branch", "branch", _svg(BRANCH_LEN + 60, 90, _branch), (BRANCH_LEN + 60) / 2 - 10, -14)
    sk.region("tip", "tip", _svg(110, 110, _tip_leaves), 10, 0)
    # aniTree2: the branch gives a little as Vodod lands on it and springs back. Once.
    a = sk.animation("aniTree2")
    _shake(a, "branch", LANDING, -3.5)
    _shake(a, "tip", LANDING + 0.05, 8)
    a.rotate("trunk", [(0, 0), (LANDING, 0), (LANDING + 0.3, 0.8), (LANDING + 0.8, 0)])
    return sk


FALLING = [(-120, 60, 26), (60, 20, -30), (150, 80, 40)]   # leaves shaken out: start x, y, spin


def build_tree_top():
    sk = spine.Skeleton("treeup")
    sk.bone("root")
    sk.bone("crown", "root", 0, CROWN_Y - 180)
    for i, (x, y, _) in enumerate(FALLING):
        sk.bone("leaf%d" % i, "root", x, CROWN_Y - 220 + y)
    sk.slot("crown", "crown", "crown")
    for i in range(len(FALLING)):
        sk.slot("leaf%d" % i, "leaf%d" % i, "leaf", color="ffffff00")
    sk.region("crown", "crown", _svg(CROWN_W, CROWN_H, _crown), 0, 180)
    for i in range(len(FALLING)):
        sk.region("leaf%d" % i, "leaf", _svg(44, 34, _leaf))
    # aniTree2: the crown shakes as Vodod crashes into it, and three leaves flutter down. Once.
    a = sk.animation("aniTree2")
    _shake(a, "crown", LANDING - 0.05, 3, step=0.1, n=6)
    a.scale("crown", [(0, 1, 1), (LANDING - 0.05, 1, 1), (LANDING + 0.1, 1.04, 0.97), (LANDING + 0.35, 0.99, 1.02),
                      (LANDING + 0.6, 1, 1)])
    for i, (x, y, spin) in enumerate(FALLING):
        bone, t0 = "leaf%d" % i, LANDING + 0.1 * i
        a.translate(bone, [(0, 0, 0), (t0, 0, 0), (t0 + 0.45, 30, -90), (t0 + 0.9, -20, -200), (t0 + 1.0, -20, -200)])
        a.rotate(bone, [(0, 0), (t0, 0), (t0 + 0.45, spin), (t0 + 0.9, -spin), (t0 + 1.0, -spin)])
        a.color(bone, [(0, "ffffff00"), (t0, "ffffff00"), (t0 + 0.1, "ffffffff"), (t0 + 0.75, "ffffffff"),
                       (t0 + 0.95, "ffffff00")])
    return sk


# The ladder -------------------------------------------------------------------------------
# Ladder space: origin at its hanging point near the top, the feet LADDER_H - LADDER_HANG below.
LADDER_FEET = LADDER_H - LADDER_HANG
LADDER_TOP = 30             # the rails stick out this far above the hanging point
RUNGS = 7


def _ladder(s):
    w, h = LADDER_W, LADDER_FEET + LADDER_TOP
    wood, dark = "#e9a860", "#a8682f"
    for i in range(RUNGS):
        y = 40 + i * (h - 70) / (RUNGS - 1)
        s.rect(26, y - 8, w - 52, 16, shade(wood, 0.95), r=6, stroke=dark, width=4)
    for x in (14, w - 34):
        s.rect(x, 4, 20, h - 8, wood, r=9, stroke=dark, width=5)
        s.rect(x + 4, 10, 5, h - 24, shade(wood, 1.2), r=2, stroke=None, opacity=0.8)
    for x in (8, w - 40):
        s.rect(x, h - 18, 32, 14, "#6b6f7a", r=5, stroke="#44474f", width=3)


def build_ladder():
    sk = spine.Skeleton("tizi")
    sk.bone("root")
    sk.bone("feet", "root", 0, -LADDER_FEET)
    sk.bone("ladder", "feet")
    sk.slot("ladder", "ladder", "ladder")
    h = LADDER_FEET + LADDER_TOP
    sk.region("ladder", "ladder", _svg(LADDER_W, h, _ladder), 0, h / 2)
    # aniIdle1: the ladder tips against the branch, knocks and rocks back. Once, 0.7 s.
    a = sk.animation("aniIdle1")
    a.rotate("ladder", [(0, 0), (0.15, 3.5), (0.3, -1.5), (0.45, 1.8), (0.6, -0.6), (0.7, 0)])
    # aniIdle2: it beds its feet into the grass and stands firm. Once, 0.5 s.
    a = sk.animation("aniIdle2")
    a.scale("ladder", [(0, 1, 1), (0.15, 1.02, 0.97), (0.32, 0.99, 1.015), (0.5, 1, 1)])
    a.translate("ladder", [(0, 0, 0), (0.15, 0, -4), (0.5, 0, 0)])
    return sk


# Vodod ------------------------------------------------------------------------------------
RESCUE_SIZE = 0.42          # about 190 points tall, small enough to sit on the branch
ON_BRANCH = (-RUN_IN, CLIMB)
UNDER_LADDER = (-RUN_IN, 0)


def build_vodod():
    breed = copy.copy(puppy.BY_NAME["Vodod"])
    breed.size = RESCUE_SIZE
    sk = puppy.build_skeleton(breed)
    sk.name = "piantouVodod"
    sk.animations = {}
    # The setup pose stands on the grass right of the tree; the skeleton's origin is the middle
    # of the "vodod" box on the branch.
    sk.bones[0]["x"] = RUN_IN
    sk.bones[0]["y"] = GROUND_Y - VODOD_Y
    _vodod_animations(sk, RESCUE_SIZE)
    return sk


def _at(a, spot, end):
    a.translate("root", [(0, spot[0], spot[1]), (end, spot[0], spot[1])])


def _vodod_animations(sk, f):
    S = lambda v: v * f
    bx, by = ON_BRANCH
    # aniJump: looks up at the tree, crouches and leaps onto the branch. Once, 2 s.
    a = sk.animation("aniJump")
    a.translate("root", [(0, 0, 0), (1.05, 0, 0), (1.35, bx * 0.55, by + S(260), BEZIER_OUT),
                         (LANDING, bx, by, BEZIER_IN), (2.0, bx, by)])
    a.scale("body", [(0, 1, 1), (0.75, 1, 1), (1.0, 1.1, 0.84), (1.1, 0.94, 1.08), (LANDING, 1, 1),
                     (LANDING + 0.1, 1.1, 0.86), (2.0, 1, 1)])
    a.rotate("head", [(0, 0), (0.4, 8), (0.7, 8), (1.0, 0), (2.0, 0)])
    for bone, sign in (("legFL", -1), ("legFR", 1)):
        a.rotate(bone, [(0, 0), (1.05, 0), (1.2, 40 * sign), (1.55, 20 * sign), (LANDING, 0), (2.0, 0)])
    for bone, sign in (("legBL", 1), ("legBR", -1)):
        a.rotate(bone, [(0, 0), (1.05, 0), (1.2, 25 * sign), (LANDING, 0), (2.0, 0)])
    puppy._wag(a, "tail", 0.3, 22, end=1.0)
    puppy._eyes(a, [(0, "eye"), (0.9, "eye_closed"), (1.05, "eye"), (LANDING, "eye_closed"), (1.8, "eye")])
    a.attachment("mouth", [(0, "mouth_tongue"), (1.05, "mouth_open"), (LANDING + 0.1, "mouth_sad")])
    # aniFear1: clings to the branch, trembling, eyes shut. Loops every 0.6 s.
    a = sk.animation("aniFear1")
    _at(a, ON_BRANCH, 0.6)
    a.rotate("body", [(0, -2), (0.15, 2), (0.3, -2), (0.45, 2), (0.6, -2)])
    a.scale("body", [(0, 1, 0.94), (0.3, 1.02, 0.92), (0.6, 1, 0.94)])
    a.rotate("earL", [(0, 14), (0.3, 10), (0.6, 14)])
    a.rotate("earR", [(0, -14), (0.3, -10), (0.6, -14)])
    a.rotate("tail", [(0, -40), (0.6, -40)])
    puppy._eyes(a, [(0, "eye_closed"), (0.6, "eye_closed")])
    a.attachment("mouth", [(0, "mouth_sad"), (0.6, "mouth_sad")])
    # aniFear2: peeps down at the ground and whimpers, one paw lifted. Loops every 1.6 s.
    a = sk.animation("aniFear2")
    _at(a, ON_BRANCH, 1.6)
    a.rotate("head", [(0, -6), (0.8, 6), (1.6, -6)])
    a.rotate("legFL", [(0, -18), (0.4, -30), (0.8, -18), (1.2, -30), (1.6, -18)])
    a.rotate("body", [(0, 0), (0.1, 1.5), (0.2, -1.5), (0.3, 0), (1.6, 0)])
    a.rotate("earL", [(0, 10), (1.6, 10)])
    a.rotate("earR", [(0, -10), (1.6, -10)])
    puppy._eyes(a, [(0, "eye"), (1.3, "eye_closed"), (1.45, "eye")])
    a.attachment("mouth", [(0, "mouth_sad"), (0.5, "mouth_open"), (0.9, "mouth_sad")])
    # aniDown1: climbs down the ladder rung by rung and hops onto the grass. Once, 2.6 s.
    a = sk.animation("aniDown1")
    steps = 5
    keys = [(0, bx, by)]
    for i in range(steps):
        t = 0.2 + i * 0.4
        y = by - CLIMB * (i + 1) / (steps + 0.6)
        keys += [(t + 0.2, bx, y, BEZIER_IN), (t + 0.4, bx, y)]
    keys += [(2.3, bx, S(40), BEZIER_OUT), (2.45, bx, 0, BEZIER_IN), (2.6, bx, 0)]
    a.translate("root", keys)
    for bone, sign, reach in (("legFL", -1, 0), ("legFR", 1, 1)):   # the paws reach down in turn
        a.rotate(bone, [(0, 0)] + [(0.4 + i * 0.4, 30 * sign if i % 2 == reach else 0) for i in range(steps)]
                 + [(2.6, 0)])
    a.scale("body", [(0, 1, 1), (2.45, 1, 1), (2.52, 1.1, 0.88), (2.6, 1, 1)])
    puppy._eyes(a, [(0, "eye"), (2.45, "eye_happy")])
    a.attachment("mouth", [(0, "mouth"), (2.45, "mouth_tongue")])
    # aniHappyidle: safe on the grass, wagging with his tongue out. Loops every 1 s.
    a = sk.animation("aniHappyidle")
    a.translate("root", [(0, bx, 0), (0.25, bx, S(24), BEZIER_OUT), (0.5, bx, 0, BEZIER_IN), (1.0, bx, 0)])
    a.scale("body", [(0, 1, 1), (0.5, 1, 1), (0.58, 1.06, 0.93), (0.7, 1, 1), (1.0, 1, 1)])
    a.rotate("earL", [(0, 0), (0.25, -16), (0.5, 6), (1.0, 0)])
    a.rotate("earR", [(0, 0), (0.25, 16), (0.5, -6), (1.0, 0)])
    puppy._wag(a, "tail", 0.25, 28, end=1.0)
    puppy._eyes(a, [(0, "eye_happy"), (1.0, "eye_happy")])
    a.attachment("mouth", [(0, "mouth_tongue"), (1.0, "mouth_tongue")])
    # aniDown2: hops for joy and waves goodbye with a front paw. Loops every 1.2 s.
    a = sk.animation("aniDown2")
    a.translate("root", [(0, bx, 0), (0.3, bx, S(90), BEZIER_OUT), (0.6, bx, 0, BEZIER_IN), (1.2, bx, 0)])
    a.scale("body", [(0, 1, 1), (0.6, 1, 1), (0.7, 1.08, 0.9), (0.85, 1, 1), (1.2, 1, 1)])
    a.rotate("legFR", [(0, 140), (0.3, 170), (0.6, 140), (0.9, 170), (1.2, 140)])
    a.rotate("head", [(0, -4), (0.6, 4), (1.2, -4)])
    puppy._wag(a, "tail", 0.2, 30, end=1.2)
    puppy._eyes(a, [(0, "eye_happy"), (1.2, "eye_happy")])
    a.attachment("mouth", [(0, "mouth_tongue"), (1.2, "mouth_tongue")])
