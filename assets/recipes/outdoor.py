"""The photo garden: its layout (the scene buttons on their bar, the photo camera, the puppy's
spot), the backdrops 2-5, the viewfinder, the photo frame and the live-camera button."""
import os

from build import Target
from art import home, outdoor
from lib import draw, layout
from lib.layout import image, panel

W, H = home.W, home.H
NONE = "base/none.png"
FOLDER = "game/background/background/"
OWN = "game/outdoor/"
BAR_W, BAR_H = 740, 140
BAR_Y = 80 - H / 2          # the bar's middle, from the room's centre
CAMERA = (260 - W / 2, 250 - H / 2)  # from the left of the visible part (the code adds its edge)

PICTURES = {FOLDER + "background%d.png" % n: make for n, make in outdoor.BACKDROPS.items()}
PICTURES.update({
    FOLDER + "zuoshang.png": lambda: outdoor.viewfinder_corner(False, False),
    FOLDER + "zuoxia.png": lambda: outdoor.viewfinder_corner(False, True),
    FOLDER + "youshang.png": lambda: outdoor.viewfinder_corner(True, False),
    FOLDER + "youxia.png": lambda: outdoor.viewfinder_corner(True, True),
    FOLDER + "zhongjian.png": outdoor.viewfinder_centre,
    FOLDER + "picture.png": outdoor.photo_frame,
    FOLDER + "cameraqie.png": outdoor.live_camera,
    OWN + "camera.png": outdoor.photo_camera,
    OWN + "bar.png": lambda: outdoor.button_bar(BAR_W, BAR_H),
    OWN + "selected.png": outdoor.selected_mark,
})
for _n in range(1, 6):
    PICTURES[OWN + "scene%d.png" % _n] = (lambda n: lambda: outdoor.scene_button(n))(_n)


def outroom_layout():
    # Each scene button's first child marks the scene now shown (the first at the start).
    buttons = [image("button%d" % n, OWN + "scene%d.png" % n, x=(n - 3) * 136, y=3, z=2,
                     children=[image("selected%d" % n, OWN + "selected.png", x=0, y=0, z=1, visible=n == 1)])
               for n in range(1, 6)]
    bar = image("scrollBgLayer", OWN + "bar.png", y=BAR_Y, z=20, children=buttons)
    kids = [image("bg", NONE, z=0),
            image("model", NONE, y=-40, z=1),
            image("carmera", OWN + "camera.png", x=CAMERA[0], y=CAMERA[1], z=30),
            bar]
    return layout.document(panel("outroom", W, H, children=kids))


def targets():
    art = [os.path.join(os.path.dirname(__file__), "..", "art", f) for f in ("outdoor.py", "home.py", "ui.py")]
    out = [Target([p], draw.picture_writer(p, m), art) for p, m in sorted(PICTURES.items())]
    out.append(Target(["game/json/outroom.json"], layout.layout_writer("game/json/outroom.json", outroom_layout), art))
    return out
