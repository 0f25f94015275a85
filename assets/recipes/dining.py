"""The dining room: its layout, the foods with their stages and pieces, bite masks and crumbs."""
import os

from build import Target
from art import dining
from lib import draw, layout, plist
from lib.layout import image, panel

ROOM_W, ROOM_H = 1363, 768
NONE = "base/none.png"

PICTURES = {
    "game/dining/food1.png": dining.bone_biscuit,
    "game/dining/food2.png": dining.strawberry,
    "game/dining/food3.png": dining.cupcake_top,
    "game/dining/food3_02.png": dining.cupcake_case,
    "game/dining/food4.png": dining.milk_bowl,
    "game/dining/food5.png": dining.sausage,
    "game/dining/food6.png": dining.cheese,
    "game/dining/food7.png": dining.cookie_dish,
    "game/dining/food7_01.png": lambda: dining.cookie(1),
    "game/dining/food7_02.png": lambda: dining.cookie(2),
    "game/dining/food8.png": dining.juice_glass,
    "game/dining/plate.png": dining.plate,
    "game/dining/bar.png": dining.food_bar,
}
for _stage in (1, 2, 3):
    PICTURES["game/dining/food4_%02d.png" % _stage] = (lambda n: lambda: dining.milk_bowl(n))(_stage)
    PICTURES["game/dining/food8_%02d.png" % _stage] = (lambda n: lambda: dining.juice_glass(n))(_stage)
for _kind in (1, 2, 3):
    PICTURES["game/dining/bite%d.png" % _kind] = (lambda n: lambda: dining.bite_mask(n))(_kind)


def _offset(x, y):
    """Room points (from the bottom left) as an offset from the room's centre."""
    return dict(x=x - ROOM_W / 2, y=y - ROOM_H / 2)


# Where things stand, in room points: the puppy left of the plate on the table.
MODEL = (545, 330)
PLATE = (660, 300, 200, 90)   # left, bottom, width, height: foods rest on its centre


def dining_layout():
    px, py, pw, ph = PLATE
    plate = panel("plate", pw, ph, anchor=(0, 0), z=5, **_offset(px, py),
                  children=[image("platePicture", "game/dining/plate.png", x=pw / 2, y=26)])
    bar = image("scrollBg", "game/dining/bar.png", z=20, **_offset(ROOM_W / 2, dining.BAR_H / 2),
                children=[panel("scrollLayer", 10, 10, anchor=(0, 0), x=-ROOM_W / 2, y=-dining.BAR_H / 2, z=5)])
    kids = [image("model", NONE, z=1, visible=False, **_offset(*MODEL)), plate, bar]
    return layout.document(panel("LookDining", ROOM_W, ROOM_H, children=kids))


def _crumbs(out):
    folder = os.path.join(out, "game/dining")
    draw.save_png(dining.crumb(), os.path.join(folder, "crumb.png"))
    plist.write(os.path.join(folder, "food3.plist"), plist.particles(
        "crumb.png", maxParticles=30, duration=0.4, angle=270, angleVariance=60, speed=120, speedVariance=50,
        gravityy=-400, particleLifespan=0.7, startParticleSize=14, finishParticleSize=8,
        startColorRed=0.95, startColorGreen=0.8, startColorBlue=0.55, finishColorAlpha=0.2))


def targets():
    art = [os.path.join(os.path.dirname(__file__), "..", "art", "dining.py")]
    out = [Target([p], draw.picture_writer(p, m), art) for p, m in sorted(PICTURES.items())]
    out.append(Target(["game/json/LookDining.json"], layout.layout_writer("game/json/LookDining.json", dining_layout)))
    out.append(Target(["game/dining/food3.plist", "game/dining/crumb.png"], _crumbs, art))
    return out
