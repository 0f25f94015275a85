"""The bedroom: its layout (the puppy's spot and the wardrobe bar), the bar and the twelve dress
pictures with their icons."""
import os

from build import Target
from art import bedroom, home
from lib import draw, layout
from lib.layout import image, panel

W, H = home.W, home.H
NONE = "base/none.png"
FOLDER = "game/bedroom/"
SCROLL_BG = FOLDER + "scroll_bg.png"
BAR_HEIGHT = 200
# The tag of an item is its kind of dress.
KIND_TAGS = {"neck": 1, "glass": 2, "hat": 3}

PICTURES = {SCROLL_BG: lambda: bedroom.scroll_bg(W, BAR_HEIGHT)}
for _kind, _name, _paint in bedroom.DRESSES:
    PICTURES[FOLDER + _name + ".png"] = (lambda k, p: lambda: bedroom.dress(k, p))(_kind, _paint)
    PICTURES[FOLDER + "icon_" + _name + ".png"] = (lambda k, p: lambda: bedroom.icon(k, p))(_kind, _paint)


def bedroom_layout():
    # Items sit a little below the bar's middle, clear of its rail.
    items = [image("%03d" % i, FOLDER + "icon_%s.png" % name, y=-10, z=6, tag=KIND_TAGS[kind])
             for i, (kind, name, _paint) in enumerate(bedroom.DRESSES, 1)]
    bar = image("scrollBg", SCROLL_BG, y=BAR_HEIGHT / 2 - H / 2, z=20,
                children=[image("layer", NONE, z=5)] + items)
    kids = [image("bg", NONE, z=0),
            image("model", NONE, y=6, z=1),  # the puppy stands on the floor above the bar
            bar]
    return layout.document(panel("bedroom", W, H, children=kids))


def targets():
    art = [os.path.join(os.path.dirname(__file__), "..", "art", "bedroom.py")]
    out = [Target([p], draw.picture_writer(p, m), art) for p, m in sorted(PICTURES.items())]
    out.append(Target(["game/json/bedroom.json"], layout.layout_writer("game/json/bedroom.json", bedroom_layout), art))
    return out
