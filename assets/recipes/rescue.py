"""The rescues' shared nurse layout and the rescue of Cara: its street layout, skeletons and
pictures."""
import os

from build import Target
from art import rescue
from art.scenery import SCENE_W, SCENE_H
from lib import draw, layout
from lib.layout import image, panel, frame, animation

NONE = "base/none.png"
CARA = "game/skeleton/piantou/Cara"

PICTURES = {
    "game/rescue/cara/street.png": rescue.street_background,
    "game/rescue/cara/drain.png": rescue.drain_picture,
    "game/rescue/cara/water_front.png": rescue.water_front,
    "game/rescue/doctor/bubble.png": rescue.bubble,
    "game/titlesgame/cara/yaokongqi.png": rescue.joystick_base,
    "game/titlesgame/cara/anniu.png": rescue.joystick_knob,
    "game/titlesgame/cara/button.png": rescue.claw_button,
    "game/titlesgame/cara/button_1.png": lambda: rescue.claw_button(pressed=True),
    "game/bathroom/droplet.png": rescue.droplet,
}
for _n in rescue.SPEECH:
    PICTURES["game/rescue/doctor/text%02d.png" % _n] = (lambda n: lambda: rescue.speech_text(n))(_n)


def _to_layout(svg_x, svg_y):
    """A point of the street picture as an offset from the layout's centre (y up)."""
    return svg_x - SCENE_W / 2, SCENE_H / 2 - svg_y


# Where things stand in the street, as layout offsets. Cara's skeleton origin lies rescue.LIFT
# below her feet; she walks on the pavement and sinks into the sewer water.
FEET_Y = SCENE_H / 2 - 450
DOG_Y = FEET_Y - rescue.LIFT
TRAP = _to_layout(rescue.DRAIN_X, 455)
IN_WATER_Y = DOG_Y - 400


def save_cara():
    kids = [
        image("bg", "game/rescue/cara/street.png", z=0),
        image("trap", "game/rescue/cara/drain.png", x=TRAP[0], y=TRAP[1], z=5),
        image("dog", NONE, x=-450, y=DOG_Y, z=10),
        image("trap_lower", NONE, x=TRAP[0], y=IN_WATER_Y, z=1),
        image("bg_3", "game/rescue/cara/water_front.png", y=-SCENE_H / 2 - 5, z=30),
        image("doctor_s", NONE, x=-SCENE_W, y=0, z=1),
        image("doctor_e", NONE, x=0, y=0, z=1),
    ]
    return layout.document(panel("save_Cara", SCENE_W, SCENE_H, children=kids))


BUBBLE_AT = (40, 170)


def doctor():
    texts = [image("SaveText%02d" % n, "game/rescue/doctor/text%02d.png" % n, y=6, visible=False)
             for n in sorted(rescue.SPEECH)]
    kids = [
        image("doctor", NONE, x=-300, y=-SCENE_H / 2 - 60, z=10),
        image("bubble", "game/rescue/doctor/bubble.png", x=BUBBLE_AT[0], y=BUBBLE_AT[1], z=20, scale=0,
              children=texts + [image("font", NONE, y=6)]),
    ]
    movein = animation("movein", [("bubble", 1, [frame(0, *BUBBLE_AT, scale=0), frame(3, *BUBBLE_AT, scale=1.1),
                                                 frame(5, *BUBBLE_AT, scale=1)])])
    moveout = animation("moveout", [("bubble", 1, [frame(0, *BUBBLE_AT, scale=1), frame(2, *BUBBLE_AT, scale=0)])])
    return layout.document(panel("doctor", SCENE_W, SCENE_H, children=kids), [movein, moveout])


LAYOUTS = {"game/json/save_Cara.json": save_cara, "game/json/doctor.json": doctor}
SKELETONS = {"Cara": rescue.build_cara, "water": rescue.build_water, "jiazi": rescue.build_claw}


def _skeleton(make):
    def build(out):
        make().write(os.path.join(out, CARA))
    return build


def targets():
    here = os.path.dirname(__file__)
    art = [os.path.join(here, "..", "art", "rescue.py")]
    # the speech pictures draw each puppy and the tool of its rescue
    speech_art = art + [os.path.join(here, "..", "art", n + ".py") for n in
                        ("puppy", "rescue_vodod", "rescue_kuby", "rescue_buck", "rescue_yomi", "rescue_rorer")]
    out = [Target([p], draw.picture_writer(p, m), speech_art if "/doctor/text" in p else art, libs=["draw"])
           for p, m in sorted(PICTURES.items())]
    out += [Target([p], layout.layout_writer(p, m), art, libs=["layout"]) for p, m in sorted(LAYOUTS.items())]
    puppy_art = [os.path.join(here, "..", "art", "puppy.py")]
    out += [Target(["%s/%s.%s" % (CARA, name, e) for e in ("json", "atlas", "png")], _skeleton(make),
                   art + puppy_art, libs=["draw", "spine"]) for name, make in sorted(SKELETONS.items())]
    return out
