"""Layouts and pictures of the loading scene, the title scene and the pet selection scene."""
import os

from build import Target
from art import scenery
from lib import draw, layout
from lib.layout import image, panel, button, frame, animation

W, H = scenery.SCENE_W, scenery.SCENE_H
NONE = "base/none.png"

PICTURES = {
    "game/middle/bg.png": scenery.middle_background,
    "game/middle/logo.png": scenery.title_picture,
    "game/welcome/bg01.png": scenery.welcome_background,
    "game/welcome/house.png": scenery.house_picture,
    "game/welcome/light.png": scenery.light_picture,
    "game/welcome/cloud.png": scenery.cloud_picture,
    "game/welcome/bg03.png": scenery.front_grass,
    "game/welcome/title.png": scenery.title_picture,
    "game/welcome/play.png": scenery.play_picture,
    "game/welcome/play_selected.png": lambda: scenery.play_picture(pressed=True),
    "game/welcome/parents.png": scenery.parents_picture,
    "game/choose/bg.png": scenery.choose_background,
    "game/choose/back.png": scenery.back_picture,
    "game/choose/flowers.png": scenery.flowers_picture,
    "game/choose/fence.png": scenery.fence_picture,
    "game/choose/lock.png": scenery.lock_picture,
    "game/background/choose_role/Background01.png": lambda: scenery.card(True),
    "game/background/choose_role/Background03.png": lambda: scenery.card(False),
}



def middle():
    root = panel("middle", W, H, children=[
        image("bg", "game/middle/bg.png", z=0),
        image("logo", "game/middle/logo.png", x=0, y=150, z=10),
        image("car", NONE, x=-430, y=-250, z=5),
    ])
    return layout.document(root)


# Where each puppy's feet stand in the title scene, and the offsets the scene adds to its
# placeholder (so placeholder = feet - offset).
WELCOME_FEET = {"vodod": ((-400, -330), (20, -80)), "kuby": ((-170, -330), (80, -190)),
                "buck": ((150, -330), (60, -140)), "yomi": ((390, -330), (30, -160)),
                "doctor": ((-10, -150), (20, -100))}


# The title keeps clear of the parents button in the top-right corner even on a 5:4 screen,
# which shows all but 64 points of the layout's width.
TITLE_X, TITLE_SCALE = -24, 0.76


def welcome():
    kids = [
        image("bg01", "game/welcome/bg01.png", z=0),
        image("light", "game/welcome/light.png", x=40, y=60, z=1),
        image("cloud", "game/welcome/cloud.png", x=-300, y=250, z=2),
        image("house", "game/welcome/house.png", x=40, y=40, z=3),
        image("bg03", "game/welcome/bg03.png", x=0, y=-319, z=9),
        image("title", "game/welcome/title.png", x=TITLE_X, y=285, z=30, scale=TITLE_SCALE),
        button("play", "game/welcome/play.png", "game/welcome/play_selected.png", x=0, y=-250,
               z=40),
        image("parents", "game/welcome/parents.png", x=560, y=330, z=40),
    ]
    z = {"doctor": 8, "vodod": 12, "yomi": 12, "kuby": 14, "buck": 14}
    for key, ((fx, fy), (ox, oy)) in sorted(WELCOME_FEET.items()):
        kids.append(image(key, NONE, x=fx - ox, y=fy - oy, z=z[key]))
    root = panel("welcome", W, H, children=kids)
    start = animation("StartAni", [
        ("house", 1, [frame(0, 40, 40, scale=0.2, opacity=0),
                      frame(4, 40, 40, scale=1.08, tween=2),
                      frame(6, 40, 40, scale=1.0, tween=3)]),
        ("bg03", 2, [frame(0, 0, -384 - 65), frame(5, 0, -319, tween=26)]),
        ("title", 3, [frame(0, TITLE_X, 285 + 260, scale=TITLE_SCALE),
                      frame(3, TITLE_X, 285 + 260, scale=TITLE_SCALE),
                      frame(10, TITLE_X, 285, scale=TITLE_SCALE, tween=26)]),
    ])
    return layout.document(root, [start])


CARD_X0, CARD_STEP, CARD_Y = -415, 166, -30
FEET_Y = -130
MODEL_HALF_HEIGHT = 80        # every puppy's model box is ~160 points at its selection scale


def choose():
    kids = [image("background", "game/choose/bg.png", z=0),
            image("back", "game/choose/back.png", x=-620, y=320, z=50)]
    for n in range(1, 7):
        x = CARD_X0 + (n - 1) * CARD_STEP
        kids += [
            image("background%d" % n, "game/background/choose_role/Background01.png", x=x,
                  y=CARD_Y, z=5),
            image("dog%d" % n, NONE, x=x + 30, y=FEET_Y + MODEL_HALF_HEIGHT, z=10),
            image("flower%d" % n, "game/choose/flowers.png", x=x, y=FEET_Y + 10, z=11),
        ]
        fence = image("fence%d" % n, "game/choose/fence.png", x=x, y=CARD_Y - 40, z=12,
                      visible=False,
                      children=[image("lock%d" % n, "game/choose/lock.png", y=10)])
        kids.append(fence)
    root = panel("choose", W, H, children=kids)
    return layout.document(root)


LAYOUTS = {"game/json/middle.json": middle, "game/json/welcome.json": welcome,
           "game/json/choose.json": choose}



def targets():
    art = [os.path.join(os.path.dirname(__file__), "..", "art", "scenery.py"),
           os.path.join(os.path.dirname(__file__), "..", "art", "ui.py")]
    out = [Target([p], draw.picture_writer(p, m), art) for p, m in sorted(PICTURES.items())]
    out += [Target([p], layout.layout_writer(p, m)) for p, m in sorted(LAYOUTS.items())]
    return out
