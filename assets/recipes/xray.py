"""The X-ray: machine, window, joystick and close button; per puppy the bones the window shows
(with the breaks of each variant) and the bandage after each wrap; the gauze; the three bone
puzzles; the sparkles of a mended bone."""
import os

from build import Target
from art import puppy, xray
from lib import draw, layout, plist
from lib.layout import image, panel

ART = [os.path.join(os.path.dirname(__file__), "..", "art", f) for f in ("xray.py", "puppy.py")]
NONE = "base/none.png"
DIR = "game/treat/x-ray/"
# Kuby never gets the X-ray.
BREEDS = [b for b in puppy.BREEDS if b.name != "Kuby"]
# The slot each variant's bandage goes on, and the box it fills (base units): the front leg's
# "bd02" for variant 0, the thigh's "bd" for variant 1.
# The thigh's box reaches under the front leg: the bandage keeps to its outer part.
BANDAGE_BOX = [(60, 70, 0.06, 0.94), (90, 70, 0.47, 0.97)]
PIECE_SHAPES = [(2, 0, 1), (1, 2, 0), (0, 2, 1)]   # the shapes of bone_00, bone_11, bone_22
SLOT_SHAPES = [(1, 2, 0), (0, 1, 2), (2, 0, 1)]    # the shapes of bone_0, bone_1, bone_2

PICTURES = {
    DIR + "xray-01.png": xray.machine,
    DIR + "xray-02.png": xray.joystick_base,
    DIR + "xray-03.png": xray.joystick_knob,
    DIR + "xray-04.png": xray.window,
    DIR + "xray-05.png": xray.close_button,
    DIR + "Gauze.png": xray.gauze_roll,
    DIR + "crack.png": xray.crack,
    DIR + "spot.png": xray.spot,
    DIR + "bone_card.png": xray.bone_card,
}
for _k in range(3):
    PICTURES[DIR + "bone_piece_%d.png" % _k] = (lambda k=_k: xray.bone_piece(k))
    PICTURES[DIR + "bone_slot_%d.png" % _k] = (lambda k=_k: xray.bone_slot(k))
for _b in BREEDS:
    PICTURES[DIR + "bones_%s.png" % _b.name] = (lambda b=_b: xray.skeleton_picture(b))
    for _v, (_w, _h, _left, _right) in enumerate(BANDAGE_BOX):
        for _stage in (1, 2, 3):
            # Twice the drawn size: the zoomed scene shows the bandage large.
            PICTURES[DIR + "%s_01/%s%d_%d.png" % (_b.name, _b.name, _v + 1, _stage)] = (
                lambda b=_b, w=_w, h=_h, l=_left, r=_right, st=_stage:
                xray.wraps(st, w * b.size * 2, h * b.size * 2, l, r))


def disease(breed, variants):
    """The bones inside the window: the whole skeleton, each variant's break (hidden) and the
    spot the zoom aims at (hidden), over the puppy's placeholder that the game takes away."""
    f = breed.size
    w, h = round(xray.BOX_W * f), round(xray.BOX_H * f)
    kids = [image("model", NONE, size=(w, h)), image("xray", DIR + "bones_%s.png" % breed.name, z=0)]
    for v in range(variants):
        sx, sy = xray.HURT_SPOTS[v]
        x, y = round(sx * f, 1), round(-h / 2 + sy * f, 1)
        kids.append(image("bone_hurt_%d" % v, DIR + "crack.png", x=x, y=y, z=5, visible=False,
                          rotation=xray.HURT_ROTATION[v], scale=round(f * 0.8, 2)))
        kids.append(image("bone_hurt_pos_%d" % v, DIR + "spot.png", x=x, y=y, z=6, visible=False))
    return layout.document(panel("xray_" + breed.name, w, h, children=kids))


def bone_puzzle(n):
    """The light box: the bone's outline in three slots on the film, the pieces below, each
    piece and its slot sharing a tag."""
    kids = [image("card", DIR + "bone_card.png", z=0)]
    for i, shape in enumerate(SLOT_SHAPES[n]):
        kids.append(image("bone_%d" % i, DIR + "bone_slot_%d.png" % shape,
                          x=(shape - 1) * xray.PIECE_W, y=64, z=1, tag=shape + 1))
    for i, shape in enumerate(PIECE_SHAPES[n]):
        kids.append(image("bone_%d%d" % (i, i), DIR + "bone_piece_%d.png" % shape,
                          x=(i - 1) * 200, y=-85, z=5, tag=shape + 1))
    return layout.document(panel("bones", xray.CARD_W, xray.CARD_H, children=kids))


LAYOUTS = {"game/json/bone_%d.json" % n: (lambda n=n: bone_puzzle(n)) for n in range(3)}
for _b in BREEDS:
    LAYOUTS["game/json/P012_%s.json" % _b.name] = (lambda b=_b: disease(b, 2))
    LAYOUTS["game/json/P013_%s.json" % _b.name] = (lambda b=_b: disease(b, 3))


def _sparkles(out):
    plist.write(os.path.join(out, "particles/ZhiHao.plist"),
                plist.particles("confetti.png", maxParticles=90, duration=0.5,
                                particleLifespan=1.4, particleLifespanVariance=0.4,
                                angle=90.0, angleVariance=180.0, speed=320.0, speedVariance=120.0,
                                gravityy=-160.0, sourcePositionVariancex=60.0,
                                sourcePositionVariancey=60.0,
                                startParticleSize=34.0, finishParticleSize=12.0,
                                startColorRed=1.0, startColorGreen=0.92, startColorBlue=0.55,
                                startColorVarianceGreen=0.08, startColorVarianceBlue=0.45,
                                finishColorAlpha=0.0))


def targets():
    out = [Target([p], draw.picture_writer(p, m), ART) for p, m in sorted(PICTURES.items())]
    out += [Target([p], layout.layout_writer(p, m), ART) for p, m in sorted(LAYOUTS.items())]
    out.append(Target(["particles/ZhiHao.plist"], _sparkles))
    return out
