"""The glove treatments: their pictures, particles and the per-puppy layouts that put shards,
splinters, the sore, the cut and the parasites on the puppy's bones."""
import os

from build import Target
from art import clinic, glove, puppy
from lib import draw, layout, plist
from lib.layout import image, panel
from recipes.puppies import BOX_W, BOX_H

NONE = "base/none.png"
SHOUTAO = "game/treat/shoutao/"
ART = [os.path.join(os.path.dirname(__file__), "..", "art", name) for name in ("glove.py", "clinic.py")]
PUPPY_ART = [os.path.join(os.path.dirname(__file__), "..", "art", "puppy.py"),
             os.path.join(os.path.dirname(__file__), "puppies.py")]

PARASITES = [SHOUTAO + "parasite_1.png", SHOUTAO + "parasite_2.png"]
PICTURES = {
    "game/common/glove_1.png": lambda: glove.pressed_glove(clinic.glove_icon()),
    SHOUTAO + "glass.png": glove.glass,
    SHOUTAO + "glass_in.png": glove.glass_in_coat,
    SHOUTAO + "nail.png": glove.nail,
    SHOUTAO + "wood_in.png": glove.splinter_in_coat,
    SHOUTAO + "sore.png": glove.sore,
    SHOUTAO + "sanitizer.png": glove.sanitizer,
    SHOUTAO + "cut.png": glove.cut,
    SHOUTAO + "stitch_guide.png": glove.stitch_guide,
    SHOUTAO + "stitch.png": glove.stitch,
    SHOUTAO + "mass_1.png": glove.bite,
    SHOUTAO + "tweezers.png": glove.tweezers,
    SHOUTAO + "tweezers-01.png": lambda: glove.tweezers(glove.carried_glass),
    SHOUTAO + "tweezers-02.png": lambda: glove.tweezers(glove.carried_splinter),
    SHOUTAO + "tweezers-03.png": lambda: glove.tweezers(glove.carried_parasite(glove.PARASITE_COLOURS[0])),
    SHOUTAO + "tweezers-04.png": lambda: glove.tweezers(glove.carried_parasite(glove.PARASITE_COLOURS[1])),
    SHOUTAO + "cotton.png": lambda: glove.cotton(False),
    SHOUTAO + "cotton_01.png": lambda: glove.cotton(True),
    SHOUTAO + "gauze_01.png": glove.gauze,
    SHOUTAO + "needle.png": glove.needle,
    SHOUTAO + "Band_aid/Band_aid_10.png": glove.plaster_shine,
    SHOUTAO + "sparkle.png": glove.sparkle,
    SHOUTAO + "Band_aid/card.png": glove.plaster_card,
}
for _i, _path in enumerate(PARASITES):
    PICTURES[_path] = (lambda c=glove.PARASITE_COLOURS[_i]: glove.parasite(c))
for _n in range(1, 10):
    PICTURES[SHOUTAO + "Band_aid/Band_aid_%d.png" % _n] = (lambda n=_n: glove.plaster(n))

# Setup-pose bone positions (base units, feet at 0): each bone's offset from its parent.
_BONES = {"root": (None, 0, 0), "body": ("root", 0, puppy.BODY_Y),
          "head": ("body", 0, puppy.HEAD_Y),
          "legFL": ("body", -puppy.SHOULDER_DX, puppy.SHOULDER_Y),
          "legFR": ("body", puppy.SHOULDER_DX, puppy.SHOULDER_Y),
          "legBL": ("body", -puppy.HAUNCH_DX, puppy.HAUNCH_Y),
          "legBR": ("body", puppy.HAUNCH_DX, puppy.HAUNCH_Y)}
_BONES.update({name: (parent, x, y) for name, parent, x, y in puppy.CLINIC_BONES})


def bone_at(name):
    parent, x, y = _BONES[name]
    if parent is None:
        return x, y
    px, py = bone_at(parent)
    return px + x, py + y


def _box(breed, kids):
    f = breed.size
    root = panel("disease", round(BOX_W * f), round(BOX_H * f),
                 children=[image("model", NONE, size=(round(BOX_W * f), round(BOX_H * f)))] + kids)
    return layout.document(root)


def _spot(breed, x, y):
    """A skeleton-space point (base units) as an offset from the model box's middle."""
    f = breed.size
    return round(x * f, 1), round((y - BOX_H / 2) * f, 1)


def _on_bone(breed, key, picture, bone, z, **kw):
    x, y = _spot(breed, *bone_at(bone))
    return image(key, picture, x=x, y=y, z=z, **kw)


def pieces(breed, picture, stem, scale):
    return _box(breed, [_on_bone(breed, "disease_%d" % i, picture, "%s0%d" % (stem, i), 5 + i,
                                 scale=scale) for i in range(1, 5)])


def sore(breed):
    kids = [_on_bone(breed, "disease_1", SHOUTAO + "sore.png", "Tumor01", 5),
            _on_bone(breed, "sanitizer_1", SHOUTAO + "sanitizer.png", "Tumor01", 6, opacity=0),
            _on_bone(breed, "gauze_1", SHOUTAO + "gauze_01.png", "Tumor01", 7, visible=False)]
    return _box(breed, kids)


# The cut runs across the chest; three guides cross it, the middle one sewn downwards.
CUT_AT = (0, 178)
GUIDE_DX = 34
GUIDE_HALF = 42        # half the guide picture's height
NEEDLE_BELOW = 85      # where the needle waits under a guide (layout points, zoom halves them)
NEEDLE_ABOVE = 40


def stitches(breed):
    cx, cy = _spot(breed, *CUT_AT)
    kids = [image("disease_1", SHOUTAO + "cut.png", x=cx, y=cy, z=5),
            image("sanitizer_1", SHOUTAO + "sanitizer.png", x=cx, y=cy, z=6, opacity=0,
                  scale=(1.2, 0.8))]
    for i, dx in enumerate((-GUIDE_DX, 0, GUIDE_DX), start=1):
        down = i == 2
        turn = 180 if down else 0
        kids.append(image("line_%d" % i, SHOUTAO + "stitch_guide.png", x=cx + dx, y=cy, z=8,
                          rotation=turn, visible=False))
        kids.append(image("line_%d" % (i + 3), SHOUTAO + "stitch.png", x=cx + dx, y=cy, z=7,
                          visible=False))
        wait = cy + (GUIDE_HALF + NEEDLE_ABOVE if down else -NEEDLE_BELOW)
        kids.append(image("line_pos_%d" % i, NONE, x=cx + dx, y=wait, z=1, rotation=turn))
    return _box(breed, kids)


BAND_WIDTH = 150


def parasites(breed):
    kids = [_on_bone(breed, "disease_%d" % i, PARASITES[(i - 1) % 2], "bug0%d" % i, 8,
                     scale=0.5) for i in range(1, 7)]
    x, y = _spot(breed, *bone_at("bug03"))
    kids.append(image("sanitizer_1", SHOUTAO + "sanitizer.png", x=x, y=y, z=6, opacity=0))
    kids.append(panel("bandLayer", BAND_WIDTH, 400, z=120))
    return _box(breed, kids)


TREATMENTS = {
    "P001": lambda b: pieces(b, SHOUTAO + "glass_in.png", "cut", 0.8),
    "P002": lambda b: pieces(b, SHOUTAO + "wood_in.png", "wood", 0.9),
    "P003": sore,
    "P004": stitches,
    "P005": parasites,
}
# Yomi never draws the glove.
GLOVE_PUPPIES = [b for b in puppy.BREEDS if b.name != "Yomi"]


def layout_path(treatment, breed):
    return "game/json/%s_%s.json" % (treatment, breed.name)


def _particles(out):
    # While the glove feels the coat: a soft trail of glints.
    plist.write(os.path.join(out, SHOUTAO + "shoutao_particle.plist"),
                plist.particles("sparkle.png", maxParticles=30, duration=-1.0,
                                particleLifespan=0.6, particleLifespanVariance=0.2,
                                speed=50.0, speedVariance=20.0, angleVariance=180.0,
                                sourcePositionVariancex=30.0, sourcePositionVariancey=30.0,
                                startParticleSize=20.0, finishParticleSize=6.0,
                                startColorRed=1.0, startColorGreen=1.0, startColorBlue=0.8,
                                finishColorAlpha=0.0))
    # The disease found: a burst of stars.
    plist.write(os.path.join(out, SHOUTAO + "tip_particle.plist"),
                plist.particles("sparkle.png", maxParticles=40, duration=0.4,
                                particleLifespan=0.8, particleLifespanVariance=0.2,
                                speed=160.0, speedVariance=60.0, angleVariance=180.0,
                                startParticleSize=28.0, finishParticleSize=8.0,
                                startColorRed=1.0, startColorGreen=0.9, startColorBlue=0.4,
                                finishColorAlpha=0.0))


def targets():
    out = [Target([p], draw.picture_writer(p, m), ART) for p, m in sorted(PICTURES.items())]
    for name, make in sorted(TREATMENTS.items()):
        for b in GLOVE_PUPPIES:
            path = layout_path(name, b)
            out.append(Target([path], layout.layout_writer(path, lambda b=b, make=make: make(b)), ART + PUPPY_ART))
    out.append(Target([SHOUTAO + "shoutao_particle.plist", SHOUTAO + "tip_particle.plist"], _particles))
    return out
