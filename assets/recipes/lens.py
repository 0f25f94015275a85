"""The magnifying lens's treatments: the per-puppy layouts of the tufts and the red eyes, the
mouth layouts and their close-up pop-ups, every picture they show and their particles."""
import os

from build import Target
from art import lens, puppy
from lib import draw, layout, plist
from lib.layout import animation, frame, image, panel
from recipes.puppies import BOX_W, BOX_H

NONE = "base/none.png"
T = "game/treat/fangdajing/"
ART = [os.path.join(os.path.dirname(__file__), "..", "art", "lens.py"),
       os.path.join(os.path.dirname(__file__), "..", "art", "clinic.py")]
PUPPY_ART = [os.path.join(os.path.dirname(__file__), "..", "art", "puppy.py"),
             os.path.join(os.path.dirname(__file__), "puppies.py")]

CLIPPER = T + "clipper.png"     # closed: clipper_02.png
DROPPER = T + "dropper.png"
BRUSH = T + "toothbrush.png"

PICTURES = {
    "game/common/lens_1.png": lens.lens_pressed,
    CLIPPER: lambda: lens.clipper(16),
    T + "clipper_02.png": lambda: lens.clipper(1),
    DROPPER: lens.dropper,
    T + "eye/eye1_1.png": lens.red_eye,
    T + "gloves/001.png": lambda: lens.hand(False),
    T + "gloves/002.png": lambda: lens.hand(True),
    T + "popup.png": lens.popup_card,
    T + "tooth_bad.png": lens.stain,
    T + "dreg.png": lens.tartar,
    BRUSH: lens.toothbrush,
    T + "bubble_mouth.png": lens.bubble,
    T + "sore.png": lens.sore,
    T + "battle/001.png": lambda: lens.salve_tube(False),
    T + "battle/002.png": lambda: lens.salve_tube(True),
    "particles/germ.png": lens.germ,
    "particles/spark.png": lens.spark,
    "particles/tear.png": lens.tear,
}
for _n in range(1, 9):
    PICTURES[T + "Ointment/Ointment%02d.png" % _n] = (lambda n=_n: lens.salve_blob(n))
for _b in puppy.BREEDS:
    PICTURES[T + "tufts/%s.png" % _b.name] = (lambda b=_b: lens.tuft(b))
    PICTURES[T + "Oral/%s/Oral_01.png" % _b.name] = (lambda b=_b: lens.mouth_clean(b))
    PICTURES[T + "Oral/%s/Oral_02.png" % _b.name] = (lambda b=_b: lens.mouth_sore(b))

# The magnifier's middle sits this far from the lens the child holds.
MAGNIFIER = (-5, 68)


def _head(breed):
    """Offsets from the model box's middle (base units x size) of the head's middle and the eyes."""
    f = breed.size
    base = -BOX_H * f / 2
    head = puppy.BODY_Y + puppy.HEAD_Y
    return f, base, (0, base + (head + puppy.HEAD_CENTRE) * f), base + (head + puppy.EYE_Y) * f


def _root(breed, kids):
    f = breed.size
    return panel("disease", round(BOX_W * f), round(BOX_H * f),
                 children=[image("model", NONE, size=(round(BOX_W * f), round(BOX_H * f)))] + kids)


# Tufts round the head, cut in this order; the scene zooms on the third.
TUFTS = [(-100, 20, -25), (-56, 92, -12), (0, 58, 0), (56, 92, 12), (100, 20, 25), (0, 118, 0)]
CLIPPER_FROM_TUFT = (112, -4)     # the blades' tips reach the tuft


def tufts(breed):
    f, _, (hx, hy), _ = _head(breed)
    kids = [panel("check", round(260 * f), round(230 * f), x=round(hx - 130 * f, 1), y=round(hy - 100 * f, 1),
                  anchor=(0, 0), z=1),
            image("lens_P006", NONE, x=round(hx, 1), y=round(hy + 10 * f, 1), z=1)]
    spots = []
    for i, (dx, dy, turn) in enumerate(TUFTS, start=1):
        x, y = round(hx + dx * f, 1), round(hy + dy * f, 1)
        spots.append((x, y))
        kids.append(image("disease%03d" % i, T + "tufts/%s.png" % breed.name, x=x, y=y, z=20,
                          rotation=turn, scale=round(0.55 * f, 2)))
    cx, cy = spots[0][0] + CLIPPER_FROM_TUFT[0], spots[0][1] + CLIPPER_FROM_TUFT[1]
    kids.append(image("tool", CLIPPER, x=cx, y=cy, z=40, visible=False))
    move = animation("move", [("tool", 1, [frame(0, cx + 360, cy - 60, opacity=0, rotation=-30),
                                           frame(5, cx, cy, opacity=255, tween=1)])])
    return layout.document(_root(breed, kids), animations=[move])


DROPPER_ABOVE_EYE = 25            # the dropper's tip (5 above its middle) hangs over the eye


def red_eyes(breed):
    f, _, (hx, _), eye_y = _head(breed)
    eyes = [(hx - puppy.EYE_DX * f, eye_y), (hx + puppy.EYE_DX * f, eye_y)]
    kids = [image("disease%03d" % i, T + "eye/eye1_1.png", x=round(x, 1), y=round(y, 1), z=20)
            for i, (x, y) in enumerate(eyes, start=1)]
    x, y = eyes[0]
    kids.append(image("lens_P007", NONE, x=round(x - MAGNIFIER[0], 1), y=round(y - MAGNIFIER[1], 1), z=1))
    dx, dy = round(x, 1), round(y + DROPPER_ABOVE_EYE, 1)
    kids.append(image("drops", DROPPER, x=dx, y=dy, z=40, visible=False))
    movein = animation("movein", [("drops", 1, [frame(0, dx, dy + 420, opacity=0),
                                                 frame(6, dx, dy, opacity=255, tween=1)])])
    return layout.document(_root(breed, kids), animations=[movein])


def mouth_disease(number, disease_key):
    """One layout for every puppy: its box is the base size, and the find zone is wide enough to
    take the mouth of the smallest and of the largest puppy."""
    kids = [image("model", NONE, size=(BOX_W, BOX_H)),
            panel("check", 170, 200, x=-70, y=-60, anchor=(0, 0), z=1),
            image("lens_%s" % number, NONE, x=15, y=40, z=1),
            image(disease_key, NONE, z=20)]
    return layout.document(panel("disease", BOX_W, BOX_H, children=kids))


# Close-ups: offsets from the pop-up's middle. The close-up picture sits 10 up, so its upper teeth
# row runs at this height.
ORAL_Y = 10
TEETH = ORAL_Y + lens.ORAL_H / 2 - lens.TEETH_Y
BRUSH_GRIP = (-30, 160)          # the brush's head from the finger holding it
TARTAR_X = (-135, -45, 45, 135)


def _card(kids):
    return panel("popup", lens.POPUP_W, lens.POPUP_H,
                 children=[image("card", T + "popup.png", z=0),
                           ] + kids)


def brushing_popup():
    head_anchor = (0.5, round(1 - lens.BRUSH_HEAD_Y / lens.BRUSH_H, 3))
    bx, by = 250, -120
    kids = [image("tooth_good", NONE, y=ORAL_Y, z=5),
            panel("layer", 400, 110, x=-200, y=round(TEETH - 55), anchor=(0, 0), z=6),
            image("tooth_bad", T + "tooth_bad.png", y=round(TEETH), z=10)]
    kids += [image("dreg%03d" % i, T + "dreg.png", x=x, y=round(TEETH - 22), z=12, rotation=(i * 37) % 40 - 20)
             for i, x in enumerate(TARTAR_X, start=1)]
    kids += [image("tool", BRUSH, x=bx, y=by, z=30, anchor=head_anchor),
             image("brush_rub", NONE, x=-BRUSH_GRIP[0], y=round(TEETH - BRUSH_GRIP[1]), z=1)]
    wiggle = animation("move", [("tool", 1, [frame(0, bx, by), frame(2, bx - 10, by + 16, rotation=-14, tween=1),
                                             frame(4, bx + 6, by, rotation=10, tween=1),
                                             frame(6, bx, by, tween=1)])])
    return layout.document(_card(kids), animations=[wiggle])


SORES = [(-28, 30), (6, 50), (40, 26)]      # on the inside of the lip
BLOB_GRIP = (-30, 30)                        # the salve from the finger rubbing it


def salve_popup():
    tool_at, drug_at = (230, -150), (230, -20)
    kids = [image("tooth", NONE, y=ORAL_Y, z=5)]
    kids += [image("disease_sore%d" % i, T + "sore.png", x=x, y=y, z=10) for i, (x, y) in enumerate(SORES, 1)]
    mx = sum(x for x, _ in SORES) / len(SORES)
    my = sum(y for _, y in SORES) / len(SORES)
    kids += [image("tool", T + "battle/001.png", x=420, y=-170, z=30),
             image("to_tool", NONE, x=tool_at[0], y=tool_at[1], z=1),
             image("to_drug", NONE, x=drug_at[0], y=drug_at[1], z=1),
             image("salve_rub", NONE, x=round(mx - BLOB_GRIP[0]), y=round(my - BLOB_GRIP[1]), z=1)]
    return layout.document(_card(kids))


LAYOUTS = {
    "game/json/P008.json": lambda: mouth_disease("P008", "disease_001"),
    "game/json/P009.json": lambda: mouth_disease("P009", "disease001"),
    "game/json/P008_POP.json": brushing_popup,
    "game/json/P009_POP.json": salve_popup,
}
for _b in puppy.BREEDS:
    LAYOUTS["game/json/P006_%s.json" % _b.name] = (lambda b=_b: tufts(b))
    LAYOUTS["game/json/P007_%s.json" % _b.name] = (lambda b=_b: red_eyes(b))

PARTICLES = {
    # germs swarming in the mouth, for as long as they live
    "particles/green.plist": plist.particles("germ.png", duration=-1.0, maxParticles=14,
                                             particleLifespan=1.6, speed=26.0, speedVariance=10.0,
                                             gravityy=0.0, sourcePositionVariancex=30.0,
                                             sourcePositionVariancey=16.0, startParticleSize=30.0,
                                             finishParticleSize=22.0, finishColorAlpha=0.6),
    # a sore's red glow
    "particles/red.plist": plist.particles("spark.png", duration=-1.0, maxParticles=16,
                                           particleLifespan=1.2, speed=18.0, speedVariance=8.0,
                                           gravityy=0.0, sourcePositionVariancex=26.0,
                                           sourcePositionVariancey=12.0, startParticleSize=30.0,
                                           finishParticleSize=12.0),
    # drops out of the dropper; the dropper turns the emitter upside down, so they fall
    "particles/tear.plist": plist.particles("tear.png", duration=-1.0, maxParticles=20,
                                            particleLifespan=0.35, particleLifespanVariance=0.05,
                                            angle=90.0, angleVariance=6.0, speed=60.0,
                                            speedVariance=20.0, gravityy=420.0,
                                            sourcePositionVariancex=3.0, sourcePositionVariancey=2.0,
                                            startParticleSize=22.0, startParticleSizeVariance=4.0,
                                            finishParticleSize=16.0, rotationStart=180.0,
                                            rotationStartVariance=0.0, rotationEnd=180.0,
                                            rotationEndVariance=0.0, finishColorAlpha=0.7),
}


def _particles(path, data):
    def build(out):
        plist.write(os.path.join(out, path), data)
    return build


def targets():
    here = [os.path.abspath(__file__)]
    out = [Target([p], draw.picture_writer(p, m), ART) for p, m in sorted(PICTURES.items())]
    out += [Target([p], layout.layout_writer(p, m), ART + PUPPY_ART + here) for p, m in sorted(LAYOUTS.items())]
    out += [Target([p], _particles(p, d), here) for p, d in sorted(PARTICLES.items())]
    return out
