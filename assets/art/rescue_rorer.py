"""The rescue of Rorer: the back garden with his kennel, the fires, the extinguisher and its
nozzle, the sponge, the soot stains, the clouds, the particle pictures and Rorer's own rig.

Rorer's rescue rig is the puppy rig drawn bigger and lifted so that the middle of the puppy
sits at the skeleton's origin (the scene centres a 795 x 790 box on it). The frightened copy
of him plays "aniFeardog", which hides the puppy and shows only the signs of fright (sweat
drops and shivers) over the real Rorer cowering beneath.
"""
import copy
import random

from art import puppy
from art.scenery import SCENE_W, SCENE_H, sky, hills, meadow_flowers
from lib import draw
from lib.draw import PALETTE, Svg, fmt, shade
from lib.spine import BEZIER_OUT, BEZIER_IN

LAWN_TOP = 470               # the lawn's far edge in the garden picture (y down)
KENNEL_W, KENNEL_H = 380, 420     # the kennel fills the top 340; Rorer's feet come below it
SOOT = "#4a4452"

# Garden --------------------------------------------------------------------------------------
def _fence(s, w, top, bottom):
    s.rect(-10, top + 30, w + 20, 16, "#f7e3c3", stroke="#c9a77a", width=4)
    s.rect(-10, bottom - 40, w + 20, 16, "#f7e3c3", stroke="#c9a77a", width=4)
    for x in range(0, w + 40, 48):
        s.path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
            fmt(x), fmt(bottom), fmt(x), fmt(top + 14), fmt(x + 17), fmt(top), fmt(x + 34), fmt(top + 14),
            fmt(x + 34), fmt(bottom)), "#fff4e2", stroke="#c9a77a", width=4)


def _tree(s, x, y, r, seed):
    rng = random.Random(seed)
    s.path("M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        fmt(x - 22), fmt(y), fmt(x - 14), fmt(y - 80), fmt(x - 18), fmt(y - 160), fmt(x - 8), fmt(y - 200),
        fmt(x + 8), fmt(y - 200), fmt(x + 18), fmt(y - 160), fmt(x + 14), fmt(y - 80), fmt(x + 22), fmt(y)),
        PALETTE["wood"], width=5)
    for dx, dy, k in ((0, -250, 1), (-r * 0.6, -200, 0.75), (r * 0.6, -205, 0.75), (0, -180, 0.8)):
        s.circle(x + dx, y + dy + rng.uniform(-6, 6), r * k, PALETTE["green"], width=5)
    for _ in range(6):
        s.circle(x + rng.uniform(-r, r), y - 210 + rng.uniform(-r * 0.6, r * 0.5), 9, PALETTE["red"], width=3)


def garden_background():
    w, h = SCENE_W, SCENE_H
    s = Svg(w, h)
    sky(s, w, LAWN_TOP + 20)
    s.circle(250, 110, 58, PALETTE["sun"], stroke="#f5c242", width=6)
    hills(s, w, h, 400, "#b6e49a", 21, amp=45)
    _fence(s, w, 360, LAWN_TOP + 10)
    s.rect(-10, LAWN_TOP, w + 20, h - LAWN_TOP + 10, PALETTE["grass"], stroke=shade(PALETTE["grass"], 0.8),
           width=5)
    rng = random.Random(5)
    for _ in range(60):
        x, y = rng.uniform(0, w), rng.uniform(LAWN_TOP + 20, h)
        s.path("M%s,%s l6,-16 l6,16" % (fmt(x), fmt(y)), None, stroke=shade(PALETTE["grass"], 0.82), width=3)
    _tree(s, 130, LAWN_TOP + 30, 90, 3)
    # a path of stepping stones across the lawn, and a water bowl for Rorer
    for i, (x, y) in enumerate(((600, 720), (680, 668), (760, 630), (840, 600))):
        s.ellipse(x, y, 46 - i * 4, 18 - i, "#e6ddd0", stroke="#b9ad9c", width=4)
    s.ellipse(1150, 690, 58, 20, PALETTE["blue"], width=5)
    s.ellipse(1150, 682, 44, 10, "#9ad7f2", stroke=None)
    meadow_flowers(s, w, LAWN_TOP + 40, h - 20, 8, n=26)
    return s


# The kennel and its soot -----------------------------------------------------------------------
def kennel():
    s = Svg(KENNEL_W, KENNEL_H)
    wall, roof = "#e8b070", PALETTE["red"]
    s.rect(40, 120, 300, 210, wall, r=10, width=6)
    for y in range(150, 320, 36):
        s.line(46, y, 334, y, shade(wall, 0.82), width=3)
    s.polygon([(14, 140), (190, 14), (366, 140)], roof, width=6)
    s.polygon([(40, 136), (190, 40), (340, 136)], shade(roof, 1.15), stroke=None)
    s.path("M120,330 L120,230 C120,170 260,170 260,230 L260,330 Z", "#4b3628", stroke=shade(wall, 0.6), width=6)
    s.rect(150, 96, 80, 40, "#fff4e2", r=12, stroke=shade(wall, 0.6), width=4)
    draw.paw(s, 190, 116, 12, PALETTE["orange"], stroke=None)
    s.ellipse(190, 334, 170, 8, shade(PALETTE["grass"], 0.7), stroke=None, opacity=0.5)
    return s



def kennel_soot():
    """Smudges left by the smoke, laid over the kennel."""
    s = Svg(KENNEL_W, KENNEL_H)
    rng = random.Random(9)
    for x, y, r in ((70, 300, 40), (310, 290, 46), (250, 110, 34), (110, 150, 30), (330, 200, 26),
                    (60, 210, 24), (190, 60, 22)):
        for _ in range(4):
            s.ellipse(x + rng.uniform(-14, 14), y + rng.uniform(-10, 10), r * rng.uniform(0.5, 0.9),
                      r * rng.uniform(0.35, 0.6), SOOT, stroke=None, opacity=0.35)
    return s


# Fire, extinguisher, sponge, stains ------------------------------------------------------------
FIRE_W, FIRE_H = 220, 340     # the fire's box; its flames rise from the middle


def fire_box():
    """The size of a fire (the flames themselves are the fire skeleton's)."""
    s = Svg(FIRE_W, FIRE_H)
    s.path("M110,12 C150,70 190,100 180,150 C174,176 150,170 110,170 C70,170 46,176 40,150 C30,100 70,70 110,12 Z",
           PALETTE["orange"], width=5)
    return s


EXT_W, EXT_H = 190, 330
NOZZLE_AT = (36, 32)          # the nozzle's centre in the extinguisher picture, from bottom left
NOZZLE_W, NOZZLE_H = 48, 56


def extinguisher(pressed=False):
    s = Svg(EXT_W, EXT_H)
    red = PALETTE["red"]
    # the hose from the valve down the side to the nozzle
    s.path("M120,70 C30,60 16,140 30,200 C40,250 36,280 36,%s" % fmt(EXT_H - NOZZLE_AT[1] - 20), None,
           stroke="#33333d", width=16)
    s.rect(70, 90, 100, 230, red, r=34, width=6)
    s.rect(84, 110, 18, 180, shade(red, 1.3), r=9, stroke=None, opacity=0.8)
    s.rect(82, 170, 76, 64, PALETTE["white"], r=10, stroke=shade(red, 0.6), width=4)
    s.polygon([(120, 180), (104, 222), (136, 222)], PALETTE["orange"], stroke=None)
    s.path("M120,188 C128,200 128,214 120,218 C112,214 112,200 120,188 Z", PALETTE["yellow"], stroke=None)
    s.rect(100, 60, 40, 34, "#8d99a6", r=6, width=5)
    lever = 18 if pressed else 0
    s.path("M128,58 L178,%s L174,%s L124,70 Z" % (fmt(36 + lever), fmt(52 + lever)), "#8d99a6", width=5)
    s.path("M106,62 L72,40 L78,30 L114,54 Z", "#8d99a6", width=5)
    s.circle(120, 52, 9, "#5f6470", width=4)
    return s


def nozzle():
    s = Svg(NOZZLE_W, NOZZLE_H)
    s.path("M12,4 L36,4 L42,50 L6,50 Z", "#33333d", stroke="#1c1c22", width=4)
    s.rect(4, 42, 40, 10, "#5f6470", r=4, stroke="#1c1c22", width=3)
    return s


def sponge():
    s = Svg(210, 150)
    s.rect(10, 50, 190, 90, "#ffd84a", r=22, stroke="#d9a92a", width=6)
    s.rect(10, 14, 190, 44, PALETTE["green"], r=18, stroke=shade(PALETTE["green"], 0.7), width=6)
    rng = random.Random(4)
    for _ in range(16):
        s.ellipse(rng.uniform(30, 180), rng.uniform(70, 125), rng.uniform(4, 9), rng.uniform(3, 7),
                  "#f0b93a", stroke=None)
    s.ellipse(60, 30, 26, 7, shade(PALETTE["green"], 1.4), stroke=None, opacity=0.8)
    return s


def soot_stain():
    s = Svg(100, 80)
    s.path("M20,40 C10,20 34,8 50,16 C66,4 92,16 86,36 C98,50 82,72 62,66 C48,78 22,72 24,58 C8,56 8,44 20,40 Z",
           SOOT, stroke=shade(SOOT, 0.8), width=3, opacity=0.9)
    for x, y, r in ((36, 34, 7), (62, 48, 6), (52, 28, 4)):
        s.circle(x, y, r, shade(SOOT, 0.75), stroke=None)
    return s


def foam():
    s = Svg(48, 48)
    s.circle(24, 24, 20, "#f2fbff", stroke="#bfe3f7", width=4)
    s.ellipse(17, 17, 6, 4, PALETTE["white"], stroke=None)
    return s


def soap_bubble():
    s = Svg(48, 48)
    s.circle(24, 24, 19, "#dff4fc", stroke="#8fc9ea", width=3, opacity=0.7)
    s.ellipse(16, 16, 6, 4, PALETTE["white"], stroke=None, opacity=0.95)
    return s


# Rorer's rescue rig --------------------------------------------------------------------------
RESCUE_SIZE = 1.1
HALF_HEIGHT = 215             # base units from his feet to his middle
STAIN_SPOTS = [  # (bone, parent, x, y) in base units: cheeks, forehead, chest, belly, paws
    ("gua01", "head", -105, 40), ("gua02", "head", 40, 150), ("gua03", "body", -40, 40),
    ("gua04", "body", 30, -20), ("gua05", "legFL", 0, -95), ("gua06", "legBR", -10, -20),
]
PUPPY_SLOTS = ["tail", "body", "legBL", "legBR", "legFL", "legFR", "neck", "earL", "earR", "head",
               "eyez", "eyey", "mouth"]


def _sweat(s):
    s.path("M14,3 C20,12 25,18 25,26 C25,31.5 20,35 14,35 C8,35 3,31.5 3,26 C3,18 8,12 14,3 Z",
           "#bfe9ff", stroke="#5aa9d6", width=3)
    s.ellipse(10, 25, 3, 5, PALETTE["white"], stroke=None)


def _shiver(s):
    for i, x in enumerate((8, 26, 44)):
        s.path("M%s,56 C%s,44 %s,30 %s,8" % (fmt(x), fmt(x + 6), fmt(x - 6), fmt(x + 2)), None,
               stroke=PALETTE["ink"], width=5)


def build_rorer():
    breed = copy.copy(puppy.BY_NAME["Rorer"])
    breed.size = RESCUE_SIZE
    f = RESCUE_SIZE
    sk = puppy.build_skeleton(breed)
    sk.animations = {}
    sk.bones[0]["y"] = -HALF_HEIGHT * f
    for name, parent, x, y in STAIN_SPOTS:
        sk.bone(name, parent, x * f, y * f)
    # the signs of fright, invisible until the frightened copy shows them
    sk.bone("sweatL", "head", -165 * f, 170 * f)
    sk.bone("sweatR", "head", 165 * f, 140 * f)
    sk.bone("shiverL", "body", -170 * f, 10 * f)
    sk.bone("shiverR", "body", 170 * f, 10 * f)
    for slot, attachment in (("sweatL", "sweat"), ("sweatR", "sweat"), ("shiverL", "shiver"),
                             ("shiverR", "shiver")):
        sk.slot(slot, slot, attachment, color="ffffff00")
        sk.region(slot, attachment, puppy.scaled(28, 38, 2.2, _sweat) if attachment == "sweat"
                  else puppy.scaled(54, 64, 1.8, _shiver))
    _rorer_animations(sk, f)
    return sk


def _rorer_animations(sk, f):
    S = lambda v: v * f
    # aniPao: Rorer plays in front of his kennel, bouncing and chasing his tail. Once, 2.4 s.
    a = sk.animation("aniPao")
    a.translate("body", [(0, 0, 0), (0.3, 0, S(50), BEZIER_OUT), (0.6, 0, 0, BEZIER_IN), (0.9, 0, S(50), BEZIER_OUT),
                         (1.2, 0, 0, BEZIER_IN), (1.5, 0, S(36), BEZIER_OUT), (1.8, 0, 0, BEZIER_IN), (2.4, 0, 0)])
    a.rotate("body", [(0, 0), (0.3, 8), (0.9, -8), (1.5, 6), (2.0, 0)])
    a.rotate("head", [(0, 0), (0.4, 8), (1.0, -8), (1.6, 5), (2.4, 0)])
    for bone, sign in (("legFL", -1), ("legFR", 1)):
        a.rotate(bone, [(0, 0), (0.3, 26 * sign), (0.6, 0), (0.9, 26 * sign), (1.2, 0), (1.5, 18 * sign),
                        (1.8, 0)])
    a.rotate("earL", [(0, 0), (0.3, -24), (0.6, 12), (0.9, -24), (1.2, 12), (1.8, 0)])
    a.rotate("earR", [(0, 0), (0.3, 24), (0.6, -12), (0.9, 24), (1.2, -12), (1.8, 0)])
    puppy._wag(a, "tail", 0.25, 26, end=2.4)
    puppy._eyes(a, [(0, "eye_happy"), (2.0, "eye")])
    a.attachment("mouth", [(0, "mouth_tongue"), (2.0, "mouth")])
    # aniFear: cowering low, ears flat, trembling. Loops every 0.4 s.
    a = sk.animation("aniFear")
    a.translate("body", [(0, S(-3), S(-18)), (0.1, S(3), S(-20)), (0.2, S(-3), S(-18)), (0.3, S(3), S(-20)),
                         (0.4, S(-3), S(-18))])
    a.scale("body", [(0, 1.04, 0.92), (0.4, 1.04, 0.92)])
    a.translate("head", [(0, 0, S(-14)), (0.4, 0, S(-14))])
    a.rotate("earL", [(0, 28), (0.2, 32), (0.4, 28)])
    a.rotate("earR", [(0, -28), (0.2, -32), (0.4, -28)])
    a.rotate("tail", [(0, -40), (0.4, -40)])
    a.rotate("legFL", [(0, 10), (0.4, 10)])
    a.rotate("legFR", [(0, -10), (0.4, -10)])
    puppy._eyes(a, [(0, "eye_closed"), (0.4, "eye_closed")])
    a.attachment("mouth", [(0, "mouth_sad"), (0.4, "mouth_sad")])
    # aniFeardog: only the signs of fright show; the puppy itself is the real Rorer below. 0.8 s.
    a = sk.animation("aniFeardog")
    for slot in PUPPY_SLOTS:
        a.color(slot, [(0, "ffffff00")])
    a.translate("body", [(0, 0, S(-18)), (0.8, 0, S(-18))])
    for slot, bone, dx in (("sweatL", "sweatL", -30), ("sweatR", "sweatR", 30)):
        a.color(slot, [(0, "ffffff00"), (0.1, "ffffffff"), (0.6, "ffffffff"), (0.8, "ffffff00")])
        a.translate(bone, [(0, 0, 0), (0.4, S(dx), S(20), BEZIER_OUT), (0.8, S(dx * 2), S(-10), BEZIER_IN)])
    for slot in ("shiverL", "shiverR"):
        a.color(slot, [(0, "ffffffff"), (0.2, "ffffff66"), (0.4, "ffffffff"), (0.6, "ffffff66"), (0.8, "ffffffff")])
        a.translate(slot, [(0, 0, 0), (0.2, S(5), 0), (0.4, 0, 0), (0.6, S(-5), 0), (0.8, 0, 0)])
    # aniHappyidle: safe again, bobbing and wagging with his tongue out. Loops every 1.2 s.
    a = sk.animation("aniHappyidle")
    a.translate("body", [(0, 0, 0), (0.3, 0, S(14), BEZIER_OUT), (0.6, 0, 0, BEZIER_IN), (1.2, 0, 0)])
    a.scale("body", [(0, 1, 1), (0.6, 1.03, 0.97), (0.75, 1, 1), (1.2, 1, 1)])
    a.rotate("head", [(0, 0), (0.4, 6), (0.9, -6), (1.2, 0)])
    a.rotate("earL", [(0, 0), (0.3, -14), (0.6, 6), (1.2, 0)])
    a.rotate("earR", [(0, 0), (0.3, 14), (0.6, -6), (1.2, 0)])
    puppy._wag(a, "tail", 0.3, 24, end=1.2)
    puppy._eyes(a, [(0, "eye_happy"), (1.2, "eye_happy")])
    a.attachment("mouth", [(0, "mouth_tongue"), (1.2, "mouth_tongue")])
