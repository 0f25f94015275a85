"""The rescue of Yomi: the park where two bad dogs corner her, the dogs (fierce and frightened),
the storm cloud that comes with them, the microphone and its sound waves, the scratches, the
card of plasters and Yomi's own rig with the three scratch bones.

The bad dogs are drawn facing right (the one on the left); the right one is mirrored.
"""
import copy
import random

from art import puppy
from art.scenery import SCENE_W, SCENE_H, sky, hills, meadow_flowers
from lib import draw
from lib.draw import PALETTE, Svg, fmt, shade
from lib.spine import BEZIER_OUT, BEZIER_IN

GROUND_Y = 560              # where the lawn begins in the park picture (y down)
PATH = "#f1ddb3"
SCRATCH_RED = "#d9463f"


# The park ----------------------------------------------------------------------------------
def _fence(s, w, top, bottom):
    s.rect(-10, top + 24, w + 20, 14, PALETTE["white"], r=5, stroke="#c9b8a0", width=4)
    s.rect(-10, bottom - 40, w + 20, 14, PALETTE["white"], r=5, stroke="#c9b8a0", width=4)
    for x in range(10, w, 46):
        s.path("M%s,%s l14,-18 l14,18 L%s,%s L%s,%s Z" % (fmt(x), fmt(top + 18), fmt(x + 28), fmt(bottom),
                                                          fmt(x), fmt(bottom)),
               PALETTE["white"], stroke="#c9b8a0", width=4)


def _tree(s, x, y, r, seed):
    rng = random.Random(seed)
    s.rect(x - 14, y - r * 0.6, 28, r * 1.5, PALETTE["wood"], r=8, width=5)
    for dx, dy, k in ((0, -r * 1.1, 1.0), (-r * 0.6, -r * 0.6, 0.7), (r * 0.6, -r * 0.6, 0.7)):
        s.circle(x + dx, y + dy + rng.uniform(-6, 6), r * k, PALETTE["leaf"], width=5)
    for _ in range(5):
        s.circle(x + rng.uniform(-r * 0.8, r * 0.8), y - r * rng.uniform(0.4, 1.5), 7, PALETTE["red"],
                 width=3)


def _bush(s, x, y, r):
    for dx, k in ((-r * 0.8, 0.7), (r * 0.8, 0.7), (0, 1.0)):
        s.circle(x + dx, y - r * k * 0.6, r * k, PALETTE["green"], width=5)


def park_background():
    w, h = SCENE_W, SCENE_H
    s = Svg(w, h)
    sky(s, w, GROUND_Y + 10)
    s.circle(1150, 110, 58, PALETTE["sun"], stroke="#f5c242", width=6)
    draw.cloud(s, 300, 110, 180)
    draw.cloud(s, 760, 70, 130)
    hills(s, w, h, GROUND_Y - 150, "#b5e38f", 3, amp=50)
    hills(s, w, h, GROUND_Y - 90, "#9ed877", 5, amp=40)
    _tree(s, 120, GROUND_Y - 120, 90, 1)
    _tree(s, 1240, GROUND_Y - 130, 100, 2)
    _fence(s, w, GROUND_Y - 150, GROUND_Y - 10)
    _bush(s, 420, GROUND_Y - 4, 46)
    _bush(s, 980, GROUND_Y - 4, 52)
    s.rect(-10, GROUND_Y - 10, w + 20, h - GROUND_Y + 20, PALETTE["grass"], stroke=shade(PALETTE["grass"], 0.8),
           width=5)
    # a winding sand path across the lawn
    s.path("M-10,%s C300,%s 500,%s 700,%s S1100,%s 1380,%s L1380,%s C1100,%s 900,%s 700,%s S300,%s -10,%s Z"
           % (fmt(GROUND_Y + 90), fmt(GROUND_Y + 60), fmt(GROUND_Y + 130), fmt(GROUND_Y + 110),
              fmt(GROUND_Y + 70), fmt(GROUND_Y + 100), fmt(GROUND_Y + 170), fmt(GROUND_Y + 140),
              fmt(GROUND_Y + 200), fmt(GROUND_Y + 180), fmt(GROUND_Y + 130), fmt(GROUND_Y + 160)),
           PATH, stroke=shade(PATH, 0.8), width=5)
    meadow_flowers(s, w, GROUND_Y + 12, GROUND_Y + 50, 4, n=26)
    meadow_flowers(s, w, GROUND_Y + 190, h - 10, 6, n=30)
    return s


# The bad dogs --------------------------------------------------------------------------------
DOG_W, DOG_H = 380, 300
BAD_DOGS = [("#6b6f7a", "#3c3f47", "#e8e2d8"), ("#8a5a3c", "#5a3826", "#f0d8b8")]  # coat, mark, muzzle


def _bad_dog(s, coat, mark, muzzle, scared):
    dark = shade(coat, 0.6)
    # tail: up and stiff, or tucked under when frightened
    if scared:
        s.path("M78,196 C40,214 46,250 92,238", None, stroke=dark, width=16)
    else:
        s.path("M80,170 C50,130 40,96 58,70", None, stroke=dark, width=18)
    # back legs, body, front legs
    for x in (96, 130):
        s.rect(x, 190, 34, 90, shade(coat, 0.85), r=14, stroke=dark, width=5)
    s.ellipse(150, 180, 92, 64, coat, stroke=dark, width=6)
    s.ellipse(168, 206, 54, 30, shade(muzzle, 0.95), stroke=None, opacity=0.8)
    for x in (176, 212):
        s.rect(x, 196, 34, 86, coat, r=14, stroke=dark, width=5)
        s.ellipse(x + 17, 282, 24, 12, shade(coat, 0.8), stroke=dark, width=4)
    # spiked collar
    s.rect(196, 118, 38, 70, PALETTE["red"], r=10, stroke=shade(PALETTE["red"], 0.6), width=4, rotate=-20)
    for k in range(3):
        y = 130 + k * 20
        s.polygon([(232 + k * 4, y), (248 + k * 4, y + 6), (232 + k * 4, y + 12)], PALETTE["grey"], width=3)
    # head
    hx, hy = 262, 110 if not scared else 122
    ear = "M%s,%s l-40,-10 l14,46 Z" % (fmt(hx - 30), fmt(hy - 40)) if not scared else \
          "M%s,%s l-52,26 l40,22 Z" % (fmt(hx - 34), fmt(hy - 30))
    s.path(ear, mark, stroke=dark, width=5)
    s.ellipse(hx, hy, 66, 60, coat, stroke=dark, width=6)
    s.ellipse(hx + 42, hy + 24, 42, 32, muzzle, stroke=dark, width=5)
    s.ellipse(hx + 74, hy + 12, 14, 11, PALETTE["ink"], stroke=None)
    if scared:
        # wide eyes, tiny pupils, a wobbly mouth and a drop of sweat
        s.circle(hx + 10, hy - 14, 16, PALETTE["white"], stroke=dark, width=4)
        s.circle(hx + 14, hy - 14, 4, PALETTE["ink"], stroke=None)
        s.path("M%s,%s q6,-8 12,0 q6,8 12,0 q6,-8 12,0" % (fmt(hx + 26), fmt(hy + 40)), None,
               stroke=PALETTE["ink"], width=4)
        s.path("M%s,%s q10,16 0,24 q-10,-8 0,-24 Z" % (fmt(hx - 40), fmt(hy - 70)), "#9fdcf5",
               stroke="#4fa8e8", width=3)
        s.path("M%s,%s q-14,-10 -28,-2" % (fmt(hx - 6), fmt(hy - 38)), None, stroke=dark, width=5)
    else:
        # a frown, narrow eyes and a snarl with two teeth
        s.ellipse(hx + 12, hy - 10, 12, 8, PALETTE["white"], stroke=dark, width=4)
        s.circle(hx + 16, hy - 9, 5, PALETTE["ink"], stroke=None)
        s.path("M%s,%s l34,14" % (fmt(hx - 10), fmt(hy - 34)), None, stroke=dark, width=9)
        s.path("M%s,%s q26,-12 52,0" % (fmt(hx + 20), fmt(hy + 44)), PALETTE["red"], stroke=PALETTE["ink"],
               width=4)
        for tx in (hx + 30, hx + 56):
            s.polygon([(tx - 6, hy + 39), (tx + 6, hy + 39), (tx, hy + 52)], PALETTE["white"],
                      stroke=PALETTE["ink"], width=2)


def bad_dog(n, scared=False):
    coat, mark, muzzle = BAD_DOGS[n]
    s = Svg(DOG_W, DOG_H)
    s.ellipse(170, 286, 130, 12, PALETTE["shadow"], stroke=None, opacity=0.18)
    paint = lambda svg: _bad_dog(svg, coat, mark, muzzle, scared)
    (puppy.mirrored(DOG_W, paint) if n == 1 else paint)(s)
    return s


def storm_cloud():
    """The gloom the bad dogs bring: a grey cloud that sails in over the park."""
    s = Svg(560, 300)
    draw.cloud(s, 280, 175, 480, fill="#8c8fa3")
    for x in (170, 390):
        s.path("M%s,232 q8,14 0,22 q-8,-8 0,-22 Z" % fmt(x), "#9fdcf5", stroke="#4fa8e8", width=3)
    s.path("M270,222 l-24,36 l22,-4 l-16,36 l44,-50 l-22,4 l18,-22 Z", PALETTE["sun"], width=4)
    return s


# The microphone and its sound -----------------------------------------------------------------
MIC_W, MIC_H = 150, 230
WAVE_W, WAVE_H = 520, 340


def microphone():
    s = Svg(MIC_W, MIC_H)
    grille = s.radial_gradient([(0, "#ffffff", 1), (0.6, PALETTE["grey"], 1), (1, PALETTE["grey_dark"], 1)])
    s.rect(53, 118, 44, 100, PALETTE["navy"], r=18, width=5)
    s.rect(45, 112, 60, 22, PALETTE["red"], r=8, width=4)
    s.circle(75, 66, 58, grille, stroke=shade(PALETTE["grey_dark"], 0.8), width=6)
    for y in (40, 66, 92):
        s.line(30, y, 120, y, PALETTE["grey_dark"], width=3, opacity=0.6)
    for x in (52, 75, 98):
        s.line(x, 14, x, 118, PALETTE["grey_dark"], width=3, opacity=0.6)
    s.ellipse(56, 40, 14, 9, PALETTE["white"], stroke=None, opacity=0.8)
    s.circle(75, 176, 7, PALETTE["sun"], width=3)
    return s


def sound_wave(rings):
    """Sound rings either side of the microphone; frame n shows n rings."""
    s = Svg(WAVE_W, WAVE_H)
    colours = [PALETTE["yellow"], PALETTE["orange"], PALETTE["pink"]]
    cx, cy = WAVE_W / 2, WAVE_H / 2 - 40
    for i in range(rings):
        r = 110 + i * 44
        for sign in (-1, 1):
            x0 = cx + sign * r * 0.55
            s.path("M%s,%s Q%s,%s %s,%s" % (fmt(x0), fmt(cy - r * 0.6), fmt(cx + sign * r * 0.95), fmt(cy),
                                          fmt(x0), fmt(cy + r * 0.6)),
                   None, stroke=colours[i], width=14 - i * 2)
    return s


# Scratches and plasters -------------------------------------------------------------------------
SCRATCH_W, SCRATCH_H = 120, 48
CARD_W, CARD_H = 200, 640
TAPE_COUNT = 9


def scratch():
    s = Svg(SCRATCH_W, SCRATCH_H)
    s.ellipse(60, 24, 54, 18, "#ffb3b0", stroke=None, opacity=0.9)
    for k in range(3):
        x = 26 + k * 26
        s.path("M%s,10 L%s,38" % (fmt(x), fmt(x + 16)), None, stroke=SCRATCH_RED, width=7)
        s.path("M%s,12 L%s,34" % (fmt(x + 2), fmt(x + 14)), None, stroke="#ff8a84", width=2.5)
    return s


def plaster_card():
    s = Svg(CARD_W, CARD_H)
    s.rect(6, 6, CARD_W - 12, CARD_H - 12, "#fff8ea", r=30, stroke="#7fd3c0", width=6)
    s.rect(22, 22, CARD_W - 44, CARD_H - 44, "none", r=20, stroke="#d8f0ea", width=3)
    return s


# Yomi's rig ---------------------------------------------------------------------------------------
RESCUE_SIZE = 0.5           # Yomi in the park, about 210 points tall: small beside the bad dogs
SCRATCH_SCALE = 0.25        # the scratch pictures are drawn this small on her
# (bone, parent, x, y) in the puppy's base units: a cheek, the brow, a front leg.
CUTS = [("cut01", "head", -70, 80), ("cut02", "head", 80, 150), ("cut03", "legFR", 0, -70)]


def build_yomi():
    breed = copy.copy(puppy.BY_NAME["Yomi"])
    breed.size = RESCUE_SIZE
    sk = puppy.build_skeleton(breed)
    sk.animations = {name: sk.animations[name] for name in ("aniIdle", "aniHappy")}
    f = RESCUE_SIZE
    # The rig already has the clinic's cut bones: they move to where the bad dogs scratched her.
    bones = {b["name"]: b for b in sk.bones}
    for name, parent, x, y in CUTS:
        bones[name].update(parent=parent, x=x * f, y=y * f, scaleX=SCRATCH_SCALE, scaleY=SCRATCH_SCALE)
    _cower(sk, f)
    return sk


def _cower(sk, f):
    """aniIdle2: crouched low, ears back, trembling and whimpering. Loops every 0.8 s."""
    S = lambda v: v * f
    a = sk.animation("aniIdle2")
    low = S(-18)
    a.translate("body", [(0, 0, low), (0.1, S(2), low), (0.2, 0, low), (0.3, S(-2), low), (0.4, 0, low),
                         (0.6, 0, low + S(3), BEZIER_OUT), (0.8, 0, low, BEZIER_IN)])
    a.scale("body", [(0, 1.04, 0.94), (0.8, 1.04, 0.94)])
    a.rotate("head", [(0, -8), (0.4, -5), (0.8, -8)])
    a.rotate("earL", [(0, 28), (0.8, 28)])
    a.rotate("earR", [(0, -28), (0.8, -28)])
    a.rotate("tail", [(0, -40), (0.4, -36), (0.8, -40)])
    a.translate("legFL", [(0, 0, S(10)), (0.8, 0, S(10))])
    a.translate("legFR", [(0, 0, S(10)), (0.8, 0, S(10))])
    puppy._eyes(a, [(0, "eye_closed"), (0.5, "eye"), (0.7, "eye_closed")])
    a.attachment("mouth", [(0, "mouth_sad"), (0.8, "mouth_sad")])
