"""The book room: the gallery layout (a place per puppy, the nurse, her speech box), the bubble
that sends a puppy off again, and their pictures. The room's backdrop comes with the house."""
import os

from build import Target
from art import bookroom, home
from lib import draw, layout
from lib.layout import image, panel

W, H = home.W, home.H
NONE = "base/none.png"
ART = [os.path.join(os.path.dirname(__file__), "..", "art", "bookroom.py")]

# Each puppy's place in room points (its centre) and its scale there; the top row sits on the
# wall shelf, the bottom row on the rug.
PLACES = [
    ("Vodod", 520, 150, 0.33), ("Kuby", 520, 400, 0.30), ("Buck", 685, 150, 0.40),
    ("Cara", 685, 400, 0.28), ("Yomi", 850, 400, 0.32), ("Rorer", 850, 150, 0.38),
]
PLACE_SIZE = (380, 520)          # the tap area before the place's scale, about one puppy
TOP_CUSHION_Y, FLOOR_CUSHION_Y = 315, 48
SHELF = (685, 258)
DOCTOR = (1035, 220)             # the nurse's tap area; she stands 150 below it
DOCTOR_SIZE = (240, 460)
BOX_HOME, BOX_OUT = (845, 900), (845, 615)   # the speech box waits above the room

PICTURES = {
    "game/bookroom/shelf.png": bookroom.shelf,
    "game/bookroom/nurse_box.png": bookroom.nurse_box,
    "game/bookroom/bubble.png": bookroom.bubble,
    "game/bookroom/save.png": bookroom.save_button,
    "game/bookroom/cure.png": bookroom.cure_button,
}
for (_name, *_place), _colour in zip(PLACES, bookroom.CUSHIONS):
    PICTURES["game/bookroom/cushion_%s.png" % _name] = (lambda c: lambda: bookroom.cushion(c))(_colour)


def _at(x, y):
    """Room points to an offset from the room's centre, as the layout measures them."""
    return {"x": x - W / 2, "y": y - H / 2}


def gallery_layout():
    kids = [image("background", NONE, z=0),
            image("shelf", "game/bookroom/shelf.png", z=1, **_at(*SHELF))]
    for name, x, y, scale in PLACES:
        cushion_y = TOP_CUSHION_Y if y > SHELF[1] else FLOOR_CUSHION_Y
        kids.append(image("cushion_" + name, "game/bookroom/cushion_%s.png" % name, z=2, **_at(x, cushion_y)))
    for name, x, y, scale in PLACES:
        kids.append(panel(name, *PLACE_SIZE, scale=scale, z=3, **_at(x, y)))
    kids += [panel("doctor", *DOCTOR_SIZE, z=4, **_at(*DOCTOR)),
             image("box_s", "game/bookroom/nurse_box.png", z=1001, **_at(*BOX_HOME)),
             image("box_e", NONE, z=1001, visible=False, **_at(*BOX_OUT))]
    return layout.document(panel("bookRoom", W, H, children=kids))


def bubble_layout():
    kids = [image("bubble", "game/bookroom/bubble.png", y=40, z=0),
            image("save", "game/bookroom/save.png", x=-62, y=62, z=1),
            image("cure", "game/bookroom/cure.png", x=62, y=62, z=1)]
    return layout.document(panel("BubbleBox", bookroom.BUBBLE_W, 260, children=kids))


LAYOUTS = {
    "game/json/bookRoom.json": gallery_layout,
    "game/json/BubbleBox.json": bubble_layout,
}


def targets():
    out = [Target([p], draw.picture_writer(p, m), ART) for p, m in sorted(PICTURES.items())]
    out += [Target([p], layout.layout_writer(p, m)) for p, m in sorted(LAYOUTS.items())]
    return out
