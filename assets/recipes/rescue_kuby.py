"""The rescue of Kuby: the street layout with the box and its hints, the lock layout, the truck
and cage skeletons, their pictures and the screwdriver's rattle."""
import os

from build import Target
from art import rescue_kuby as art
from art.scenery import SCENE_W, SCENE_H
from lib import draw, layout
from lib.layout import image, panel
from recipes import sounds

KUBY = "game/skeleton/piantou/Kuby"
PICTURES = {
    "game/rescue/kuby/street.png": art.street_background,
    "game/rescue/kuby/box.png": art.box,
    "game/rescue/kuby/cage_area.png": art.cage_area,
    "game/rescue/kuby/arrow_up.png": art.arrow_up,
    "game/rescue/kuby/finger.png": art.finger,
    "game/rescue/kuby/lock.png": art.lock_body,
    "game/rescue/kuby/lock_plate.png": art.lock_plate,
    "game/rescue/kuby/key.png": art.key,
    "game/rescue/kuby/screwdriver.png": art.screwdriver,
}
RATTLE = "sfx_save2_09"


def save_kuby():
    # The scene places the box, the cage and the hints by the truck; only their looks are here.
    # The cage's touch area is centred on the box, which lies left of the cage skeleton's origin.
    shift = (art.BOX_AT[0] - art.CAGE_ORIGIN[0]) / art.CAGE_W
    kids = [
        image("bg", "game/rescue/kuby/street.png", z=0),
        image("box", "game/rescue/kuby/box.png", z=40),
        image("cage", "game/rescue/kuby/cage_area.png", z=45, anchor=(0.5 - shift, 0.5)),
        image("direction", "game/rescue/kuby/arrow_up.png", z=60),
        image("finger", "game/rescue/kuby/finger.png", z=61),
    ]
    return layout.document(panel("save_Kuby", SCENE_W, SCENE_H, children=kids))


def save_kuby_lock():
    dial = art.DIAL_AT
    kids = [
        image("lockBg", "game/rescue/kuby/lock.png", z=0),
        image("lockBg2", "game/rescue/kuby/lock_plate.png", x=dial[0], y=dial[1], z=2),
        image("key", "game/rescue/kuby/key.png", x=dial[0], y=dial[1], z=3),
        image("screwdriver", "game/rescue/kuby/screwdriver.png", x=art.SCREW_AT[0], y=art.SCREW_AT[1], z=4,
              anchor=(0.04, 0.5), rotation=30),
    ]
    return layout.document(panel("save_Kuby_lock", art.LOCK_W, art.LOCK_H, children=kids))


LAYOUTS = {"game/json/save_Kuby.json": save_kuby, "game/json/save_Kuby_lock.json": save_kuby_lock}
SKELETONS = {"Kubypt": art.build_truck, "kuby": art.build_cage}


def _skeleton(make):
    def build(out):
        make().write(os.path.join(out, KUBY))
    return build


def targets():
    here = os.path.dirname(__file__)
    arts = [os.path.join(here, "..", "art", m + ".py") for m in ("rescue_kuby", "rescue", "puppy")]
    out = [Target([p], draw.picture_writer(p, m), arts, libs=["draw"]) for p, m in sorted(PICTURES.items())]
    out += [Target([p], layout.layout_writer(p, m), arts, libs=["layout"]) for p, m in sorted(LAYOUTS.items())]
    out += [Target(["%s/%s.%s" % (KUBY, name, e) for e in ("json", "atlas", "png")], _skeleton(make),
                   arts, libs=["draw", "spine"]) for name, make in sorted(SKELETONS.items())]
    # A metal rattle, looping while the screwdriver shakes.
    out.append(Target([sounds.sound_path(RATTLE)], sounds._effect(RATTLE, sounds.ticks(4, 0.05, 3200)),
                      [os.path.join(here, "sounds.py")], libs=["sound"]))
    return out
