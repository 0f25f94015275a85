"""The rescue of Vodod: the park layout, its tree, Vodod and ladder skeletons and its pictures."""
import os

from build import Target
from art import rescue_vodod as art
from art.scenery import SCENE_W, SCENE_H
from lib import draw, layout
from lib.layout import image, panel

NONE = "base/none.png"
FOLDER = "game/skeleton/piantou/vodod"
PARK = "game/rescue/vodod/park.png"

PICTURES = {PARK: art.park_background}
for _n in art.CLOUDS:
    PICTURES["game/titlesgame/common/clound%02d.png" % _n] = (lambda n: lambda: art.cloud_picture(n))(_n)


def _at(x, y):
    """Layout space (origin bottom left) as an offset from the layout's centre."""
    return {"x": x - SCENE_W / 2, "y": y - SCENE_H / 2}


def _place(name, x, y, size, z=1, **kw):
    """An invisible placeholder whose size the scene reads."""
    return image(name, NONE, size=size, z=z, **_at(x, y), **kw)


# The ladder reaches the tree once its left edge meets "ladder_1", which leaves it standing
# under Vodod; it waits off the right edge of every screen shape until it is called.
TARGET_W = 40
TARGET_X = art.VODOD_X - (art.LADDER_W + TARGET_W) / 2 + 10
LADDER_START_X = SCENE_W + 160
TREE_Z = 5


def save_vodod():
    kids = [
        image("bg", PARK, z=0),
        _place("clound_1", -120, 560, (4, 4), z=2),
        _place("clound_3", -120, 720, (4, 4), z=2),
        _place("clound_4", SCENE_W + 220, 640, (4, 4), z=2),
        _place("tree", art.TREE_X, art.GROUND_Y, (4, 4), z=TREE_Z),
        _place("vodod", art.VODOD_X, art.VODOD_Y, art.VODOD_BOX, z=TREE_Z + 7),
        _place("ladder", LADDER_START_X, art.LADDER_Y, (art.LADDER_W, art.LADDER_H), z=TREE_Z + 13),
        _place("ladder_1", TARGET_X, art.LADDER_Y - 1, (TARGET_W, art.LADDER_H)),
        image("arrowtip", "game/common/arrowtip.png", z=40, visible=False, **_at(art.VODOD_X + 190, 250)),
        _place("doctor_start", SCENE_W / 2 - SCENE_W, SCENE_H / 2, (4, 4)),
        _place("doctor_end", SCENE_W / 2 + 230, SCENE_H / 2, (4, 4)),
    ]
    return layout.document(panel("save_Vodod", SCENE_W, SCENE_H, children=kids))


SKELETONS = {"treeup": art.build_tree_top, "treedown": art.build_tree_bottom, "tizi": art.build_ladder,
             "piantouVodod": art.build_vodod}


def _skeleton(make):
    def build(out):
        make().write(os.path.join(out, FOLDER))
    return build


def targets():
    here = os.path.dirname(__file__)
    sources = [os.path.join(here, "..", "art", m) for m in ("rescue_vodod.py", "scenery.py")]
    out = [Target([p], draw.picture_writer(p, m), sources, libs=["draw"]) for p, m in sorted(PICTURES.items())]
    out.append(Target(["game/json/save_Vodod.json"], layout.layout_writer("game/json/save_Vodod.json", save_vodod),
                      sources, libs=["layout"]))
    puppy_art = [os.path.join(here, "..", "art", m) for m in ("puppy.py", "characters.py")]
    out += [Target(["%s/%s.%s" % (FOLDER, name, e) for e in ("json", "atlas", "png")], _skeleton(make),
                   sources + puppy_art, libs=["draw", "spine"]) for name, make in sorted(SKELETONS.items())]
    return out
