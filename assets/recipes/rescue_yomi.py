"""The rescue of Yomi: the park layout, the card of plasters, Yomi's rig and the pictures."""
import os

from build import Target
from art import rescue_yomi as art
from art.scenery import SCENE_W, SCENE_H
from lib import draw, layout
from lib.layout import image, panel

NONE = "base/none.png"
YOMI = "game/skeleton/piantou/Yomi"
FOLDER = "game/rescue/yomi/"
# The nine plasters of the clinic's glove treatment; the shine is its Band_aid_10.png.
PLASTER = "game/treat/shoutao/Band_aid/Band_aid_%d.png"

PICTURES = {
    FOLDER + "park.png": art.park_background,
    FOLDER + "baddog_0.png": lambda: art.bad_dog(0),
    FOLDER + "baddog_1.png": lambda: art.bad_dog(1),
    FOLDER + "baddog_scared.png": lambda: art.bad_dog(0, scared=True),
    FOLDER + "cloud.png": art.storm_cloud,
    FOLDER + "mico.png": art.microphone,
    FOLDER + "card.png": art.plaster_card,
    "game/treat/shoutao/scratch.png": art.scratch,
}
for _n in (1, 2, 3):
    PICTURES["game/titlesgame/yomi/shengying_%d.png" % _n] = (lambda n=_n: art.sound_wave(n))

# Layout offsets from the centre, y up. Yomi's feet stand on the path; the bad dogs come in from
# both sides, the microphone drops from above her, the cloud sails in at the top right.
FEET_Y = -300
BAD_DOG_Y = FEET_Y + art.DOG_H / 2 - 15
OFF_STAGE_X = 900
ABOVE_Y = 560


def save_yomi():
    kids = [
        image("bg", FOLDER + "park.png", z=0),
        image("bg_shadow_s", FOLDER + "cloud.png", x=420, y=ABOVE_Y, z=5),
        image("bg_shadow_e", NONE, x=300, y=250, z=1),
        image("dog", NONE, x=-40, y=FEET_Y, z=10),
        image("baddog_0_s", FOLDER + "baddog_0.png", x=-OFF_STAGE_X, y=BAD_DOG_Y, z=20),
        image("baddog_0_e", NONE, x=-330, y=BAD_DOG_Y, z=1),
        image("baddog_c", FOLDER + "baddog_scared.png", x=-OFF_STAGE_X, y=BAD_DOG_Y, z=20, visible=False),
        image("baddog_1_s", FOLDER + "baddog_1.png", x=OFF_STAGE_X, y=BAD_DOG_Y, z=20),
        image("baddog_1_e", NONE, x=280, y=BAD_DOG_Y, z=1),
        image("mico_s", FOLDER + "mico.png", x=-40, y=ABOVE_Y, z=30),
        image("mico_e", NONE, x=-40, y=190, z=1),
        image("doctor_s", NONE, x=-SCENE_W, y=0, z=1),
        image("doctor_e", NONE, x=0, y=0, z=1),
    ]
    return layout.document(panel("save_Yomi", SCENE_W, SCENE_H, children=kids))


TAPE_SPACING = 64


def save_yomi_tape():
    top = (art.TAPE_COUNT - 1) * TAPE_SPACING / 2
    kids = [image("card", FOLDER + "card.png", z=0)]
    kids += [image(str(i), PLASTER % (i + 1), y=top - i * TAPE_SPACING, z=100) for i in range(art.TAPE_COUNT)]
    return layout.document(panel("save_Yomi_Tape", art.CARD_W, art.CARD_H, children=kids))


LAYOUTS = {"game/json/save_Yomi.json": save_yomi, "game/json/save_Yomi_Tape.json": save_yomi_tape}


def _write_yomi(out):
    art.build_yomi().write(os.path.join(out, YOMI))


def targets():
    here = os.path.dirname(__file__)
    sources = [os.path.join(here, "..", "art", name) for name in ("rescue_yomi.py", "puppy.py", "scenery.py")]
    out = [Target([p], draw.picture_writer(p, m), sources, libs=["draw"]) for p, m in sorted(PICTURES.items())]
    out += [Target([p], layout.layout_writer(p, m), sources, libs=["layout"]) for p, m in sorted(LAYOUTS.items())]
    out.append(Target(["%s/Yomi.%s" % (YOMI, e) for e in ("json", "atlas", "png")], _write_yomi, sources,
                      libs=["draw", "spine"]))
    return out
