"""The rescue of Buck: the park layout, the ambulance, stretcher, Buck and falling-leaf
skeletons, the first-aid pictures and the push prompt."""
import os

from build import Target
from art import rescue_buck as art
from art.scenery import SCENE_W, SCENE_H
from lib import draw, layout
from lib.layout import image, panel, frame, animation

NONE = "base/none.png"
BUCK = "game/skeleton/piantou/Buck"
LEAVES = "game/skeleton/piantou/piantou-luoye"

PICTURES = {
    "game/rescue/buck/park.png": art.park_background,
    "game/rescue/buck/dog_area.png": art.dog_area,
    "game/rescue/buck/wound.png": art.wound,
    "game/rescue/buck/glove.png": art.glove,
    "game/rescue/buck/band.png": art.band,
    "game/rescue/buck/band_1.png": lambda: art.band(used=True),
    "game/rescue/buck/respirator.png": art.respirator,
    "game/rescue/buck/respirator_1.png": lambda: art.respirator(used=True),
    "game/titlesgame/buck/001.png": art.salve,
    "game/livingroom/arrow.png": art.arrow,
    "game/titlesgame/kuby/shouzhi.png": art.finger,
}


def _offset(x, y):
    """A layout point as an offset from the layout's middle, which the file's positions are."""
    return x - SCENE_W / 2, y - SCENE_H / 2


# The tools wait beyond the left edge and slide in beside Buck once he is on the stretcher
# (inside the zoomed view).
TOOL_OUT = _offset(-260, 400)
TOOL_IN = _offset(490, 330)
TOOLS = [("glove", "glovein", "game/rescue/buck/glove.png"),
         ("band", "bandin", "game/rescue/buck/band.png"),
         ("respirator", "respin", "game/rescue/buck/respirator.png")]


def save_buck():
    kids = [
        image("bg", "game/rescue/buck/park.png", z=0),
        image("dog", "game/rescue/buck/dog_area.png", x=_offset(*art.DOG_AT)[0],
              y=_offset(*art.DOG_AT)[1], z=50),
        image("wound", "game/rescue/buck/wound.png", x=_offset(*art.WOUND_IN_LAYER)[0],
              y=_offset(*art.WOUND_IN_LAYER)[1], z=1),
        image("doctor_start", NONE, x=-SCENE_W, y=0, z=1),
        image("doctor_end", NONE, x=200, y=0, z=1),
        panel("headLayer", art.HEAD_SIZE[0], art.HEAD_SIZE[1], x=_offset(*art.HEAD_AT)[0],
              y=_offset(*art.HEAD_AT)[1], z=1),
    ]
    kids += [image(name, picture, x=TOOL_OUT[0], y=TOOL_OUT[1], z=300) for name, _, picture in TOOLS]
    slides = [animation(timeline, [(name, 1, [frame(0, *TOOL_OUT), frame(5, *TOOL_IN, bezier=(0.2, 0.8, 0.4, 1))])])
              for name, timeline, _ in TOOLS]
    return layout.document(panel("save_Buck", SCENE_W, SCENE_H, children=kids), slides)


SKELETONS = [(BUCK, "Buck", art.build_buck), (BUCK, "car", art.build_car), (BUCK, "bed", art.build_bed),
             (LEAVES, "luoye", art.build_leaves)]


def _skeleton(folder, make):
    def build(out):
        make().write(os.path.join(out, folder))
    return build


def targets():
    here = os.path.dirname(__file__)
    art_files = [os.path.join(here, "..", "art", n) for n in ("rescue_buck.py", "puppy.py", "characters.py")]
    out = [Target([p], draw.picture_writer(p, m), art_files, libs=["draw"]) for p, m in sorted(PICTURES.items())]
    out.append(Target(["game/json/save_Buck.json"], layout.layout_writer("game/json/save_Buck.json", save_buck),
                      art_files, libs=["layout"]))
    out += [Target(["%s/%s.%s" % (folder, name, e) for e in ("json", "atlas", "png")], _skeleton(folder, make),
                   art_files, libs=["draw", "spine"]) for folder, name, make in SKELETONS]
    return out
