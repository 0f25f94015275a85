"""The rescue of Rorer: the garden layout, Rorer's rescue rig, the pictures and the spray and
sponge particles (the fire skeleton is the living room's fireplace, the nurse the rescues')."""
import os

from build import Target
from art import rescue_rorer as art
from art.scenery import SCENE_W, SCENE_H
from lib import draw, layout, plist
from lib.layout import image, panel

NONE = "base/none.png"
ROOT = "game/titlesgame/rorer/"
RORER = "game/skeleton/piantou/Rorer"

PICTURES = {
    ROOT + "garden.png": art.garden_background,
    ROOT + "xiangzi.png": art.kennel,
    ROOT + "xiangzi_soot.png": art.kennel_soot,
    ROOT + "fire.png": art.fire_box,
    ROOT + "extinguisher.png": art.extinguisher,
    ROOT + "extinguisher_1.png": lambda: art.extinguisher(pressed=True),
    ROOT + "pengtou.png": art.nozzle,
    ROOT + "spongia.png": art.sponge,
    ROOT + "wuzi.png": art.soot_stain,
    ROOT + "foam.png": art.foam,
    ROOT + "bubble.png": art.soap_bubble,
}

# Layout offsets from the garden's centre (y up). The layout is 1363 wide; its own space starts
# HALF_W left of the centre, which is where the sponge and the clouds count from.
HALF_W = SCENE_W / 2
KENNEL = (250, -60)
FIRES = [(40, -190, 0.8), (470, -190, 0.8), (150, 60, 0.6), (350, 60, 0.6), (-120, -250, 0.7)]
EXT_W, EXT_H = art.EXT_W, art.EXT_H
NOZZLE = (art.NOZZLE_AT[0] - EXT_W / 2, art.NOZZLE_AT[1] - EXT_H / 2)
# Clouds start just left of the screen and go once they are past its right edge.
CLOUD_START_X = -100 - HALF_W
CLOUD_END_X = 1400 - HALF_W


def save_rorer():
    kids = [
        image("bg", ROOT + "garden.png", z=0),
        image("clound_1", NONE, x=CLOUD_START_X, y=230, z=2),
        image("clound_3", NONE, x=CLOUD_START_X, y=330, z=2),
        image("clound_4", NONE, x=CLOUD_END_X, y=230, z=2),
        image("xiangzi", ROOT + "xiangzi.png", x=KENNEL[0], y=KENNEL[1], z=10),
        image("xiangzi_1", ROOT + "xiangzi_soot.png", x=KENNEL[0], y=KENNEL[1], z=10, visible=False),
        image("rorer", NONE, x=0, y=0, z=20),
    ]
    kids += [image("fire_%d" % n, NONE, x=x, y=y, z=15, scale=k) for n, (x, y, k) in enumerate(FIRES, start=1)]
    kids += [
        image("doctor_start", NONE, x=-SCENE_W, y=0, z=1),
        image("doctor_end", NONE, x=0, y=0, z=1),
        image("extinguisher", ROOT + "extinguisher.png", x=700, y=-120, z=30,
              children=[image("pengtou", ROOT + "pengtou.png", x=NOZZLE[0], y=NOZZLE[1], z=1)]),
        # Its position counts on the scene layer, where it goes at once: just off the right edge.
        # Slid in, it rests clear of every stain on the zoomed Rorer.
        image("spongia", ROOT + "spongia.png", x=1024 + 130 - HALF_W, y=-84, z=40,
              children=[image("spongia_particle", NONE, x=0, y=-62, z=1)]),
    ]
    return layout.document(panel("save_Rorer", SCENE_W, SCENE_H, children=kids))


def _particles(out):
    # Foam from the nozzle, straight down.
    plist.write(os.path.join(out, ROOT + "pengse.plist"),
                plist.particles("foam.png", maxParticles=90, duration=-1.0,
                                particleLifespan=0.55, particleLifespanVariance=0.15,
                                angle=270.0, angleVariance=12.0, speed=300.0, speedVariance=60.0,
                                gravityy=-200.0, sourcePositionVariancex=4.0, sourcePositionVariancey=2.0,
                                startParticleSize=18.0, startParticleSizeVariance=6.0,
                                finishParticleSize=46.0, FinishParticleSizeVariance=10.0,
                                startColorRed=1.0, startColorGreen=1.0, startColorBlue=1.0,
                                finishColorAlpha=0.2))
    # Soap bubbles squeezed out from under the sponge.
    plist.write(os.path.join(out, ROOT + "spongia.plist"),
                plist.particles("bubble.png", maxParticles=40, duration=-1.0,
                                particleLifespan=0.9, particleLifespanVariance=0.3,
                                angle=270.0, angleVariance=80.0, speed=110.0, speedVariance=30.0,
                                gravityy=60.0, sourcePositionVariancex=80.0, sourcePositionVariancey=6.0,
                                startParticleSize=30.0, startParticleSizeVariance=12.0,
                                finishParticleSize=46.0, finishColorAlpha=0.0))


def _skeleton(out):
    art.build_rorer().write(os.path.join(out, RORER))


def targets():
    here = os.path.dirname(__file__)
    sources = [os.path.join(here, "..", "art", "rescue_rorer.py")]
    puppy_art = [os.path.join(here, "..", "art", "puppy.py")]
    out = [Target([p], draw.picture_writer(p, m), sources, libs=["draw"]) for p, m in sorted(PICTURES.items())]
    out.append(Target(["game/json/save_Rorer.json"], layout.layout_writer("game/json/save_Rorer.json", save_rorer),
                      sources, libs=["layout"]))
    out.append(Target([ROOT + "pengse.plist", ROOT + "spongia.plist"], _particles, sources, libs=["plist"]))
    out.append(Target(["%s/Rorer.%s" % (RORER, e) for e in ("json", "atlas", "png")], _skeleton,
                      sources + puppy_art, libs=["draw", "spine"]))
    return out
