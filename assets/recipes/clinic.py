"""The clinic: its room and tool tray, the tools' pictures, the per-puppy spots of the heart and
temperature checks, the heart monitor, the pill boxes and the finale's confetti."""
import os

from build import Target
from art import clinic, puppy
from lib import draw, layout, plist
from lib.layout import image, panel
from recipes.puppies import BOX_W, BOX_H

NONE = "base/none.png"
ART = [os.path.join(os.path.dirname(__file__), "..", "art", "clinic.py")]
PUPPY_ART = [os.path.join(os.path.dirname(__file__), "..", "art", "puppy.py"),
             os.path.join(os.path.dirname(__file__), "puppies.py")]

PICTURES = {
    "game/clinic/cover.png": clinic.cover,
    "game/clinic/tray.png": clinic.tray,
    "game/clinic/check.png": clinic.check_mark,
    "game/common/glove.png": clinic.glove_icon,
    "game/common/lens.png": clinic.lens_icon,
    "game/common/electrocicon.png": clinic.electrode_icon,
    "game/common/thermometer_2.png": clinic.thermometer_icon,
    "game/common/xrayicon.png": clinic.xray_icon,
    "game/common/arrowtip.png": clinic.arrow_tip,
    "game/common/tray.png": clinic.kidney_tray,
    "game/treat/xindiantu/electroc.png": clinic.electrode,
    "game/treat/xindiantu/pillbox.png": clinic.pill_box,
    "game/treat/xindiantu/pill1.png": lambda: clinic.pill(clinic.PILL_COLOURS[0]),
    "game/treat/xindiantu/pill2.png": lambda: clinic.pill(clinic.PILL_COLOURS[1]),
    "game/treat/xindiantu/pill3.png": lambda: clinic.pill(clinic.PILL_COLOURS[2]),
    "game/treat/wenduji/thermometer_01.png": clinic.thermometer_body,
    "game/treat/wenduji/thermometer_02.png": clinic.thermometer_mercury,
    "game/treat/wenduji/Ice_bag.png": clinic.ice_bag,
    "game/treat/wenduji/hongyun.png": clinic.redness,
    "game/treat/wenduji/box_on.png": clinic.box_open,
    "game/treat/wenduji/box_off.png": clinic.box_closed,
    "game/treat/wenduji/pill.png": clinic.round_pill,
    "particles/confetti.png": clinic.confetti,
}
TILES = ["game/clinic/bg%s.png" % k for k in ("00", "01", "10", "11")]

PUPPY_X = -90                      # the puppy stands left of the middle, clear of the tray
TILE_W, TILE_H = clinic.SCENE_W // 2, clinic.SCENE_H // 2
SLOT_Y = [220, 74, -72, -218]      # tray slots, from the tray's middle


def scene():
    # A panel stands on its bottom left corner; its children are measured from there.
    tiles = [image("bg%d%d" % (row, col), TILES[row * 2 + col],
                   x=(col + 0.5) * TILE_W, y=(1.5 - row) * TILE_H)
             for row in range(2) for col in range(2)]
    root = panel("scene", 1024, 768, children=[
        panel("bg", clinic.SCENE_W, clinic.SCENE_H, x=-clinic.SCENE_W / 2, y=-clinic.SCENE_H / 2,
              anchor=(0, 0), z=0, children=tiles),
        image("model", NONE, x=PUPPY_X, y=0, z=10),
        image("cover", "game/clinic/cover.png", z=1, visible=False),
    ])
    return layout.document(root)


def tool():
    kids = []
    for i, y in enumerate(SLOT_Y, start=1):
        kids.append(image("tool%03d" % i, NONE, x=0, y=y, z=5))
        kids.append(image("tool%03d_ok" % i, "game/clinic/check.png", x=48, y=y - 44, z=10,
                          visible=False))
    root = panel("tools", 1024, 768, children=[
        image("tool", "game/clinic/tray.png", z=5, children=kids)])
    return layout.document(root)


def _spots(breed):
    """Where the checks aim on this puppy, in its model box (offsets from the box's middle)."""
    f = breed.size
    base = -BOX_H * f / 2
    head = puppy.BODY_Y + puppy.HEAD_Y
    return {
        "mouth": (0, base + (head + puppy.MOUTH_Y) * f),
        "heart": (22 * f, base + (puppy.BODY_Y + 30) * f),
        "head": (0, base + (head + puppy.HEAD_CENTRE) * f),
        "head_front": (0, base + (head + 160) * f),
    }


# Where a finger holds a tool so that its working end lands on the spot: the electrode's pad
# hangs 30 points up and left of the finger, the pill from the box 50 points.
AIMS = {"heart_pad": ("heart", (30, -30)), "mouth_pill": ("mouth", (50, -50))}


def disease(breed, keys):
    f = breed.size
    spots = _spots(breed)
    kids = [image("model", NONE, size=(round(BOX_W * f), round(BOX_H * f)))]
    for key in keys:
        if key in AIMS:
            spot, (dx, dy) = AIMS[key]
            x, y = spots[spot][0] + dx, spots[spot][1] + dy
        else:
            x, y = spots[key]
        kids.append(image(key, NONE, x=round(x, 1), y=round(y, 1), z=5))
    root = panel("disease", round(BOX_W * f), round(BOX_H * f), children=kids)
    return layout.document(root)


def heart_pills():
    pills = [image("pill%d" % i, "game/treat/xindiantu/pill%d.png" % i, x=120 + (i - 2) * 80, y=65)
             for i in range(1, 4)]
    root = panel("pillbox", 300, 220, children=[
        image("box", "game/treat/xindiantu/pillbox.png", z=0),
        panel("Image_1", 240, 130, x=-120, y=-80, anchor=(0, 0), z=5, children=pills)])
    return layout.document(root)


def cold_pills():
    root = panel("pillbox", 220, 200, children=[
        image("off", "game/treat/wenduji/box_off.png", z=1),
        image("on", "game/treat/wenduji/box_on.png", z=1, visible=False),
        image("pill", "game/treat/wenduji/pill.png", y=30, z=5, visible=False)])
    return layout.document(root)


LAYOUTS = {
    "game/json/scene.json": scene,
    "game/json/tool.json": tool,
    "game/json/electrocardiogram_0.json": heart_pills,
    "game/json/electrocardiogram_0_0.json": cold_pills,
}
for _b in puppy.BREEDS:
    LAYOUTS["game/json/P010_%s.json" % _b.name] = (lambda b=_b: disease(b, ["heart", "mouth", "heart_pad"]))
    LAYOUTS["game/json/P011_%s.json" % _b.name] = (
        lambda b=_b: disease(b, ["mouth", "head", "head_front", "mouth_pill"]))


def _tiles(out):
    for path, (key, svg) in zip(TILES, sorted(clinic.tiles().items())):
        draw.save_png(svg, os.path.join(out, path))


def _monitor(out):
    clinic.build_monitor().write(os.path.join(out, "game/skeleton/scan"))


def _finale(out):
    plist.write(os.path.join(out, "particles/donebig.plist"),
                plist.particles("confetti.png", maxParticles=160, duration=0.6,
                                particleLifespan=2.6, particleLifespanVariance=0.6,
                                angle=90.0, angleVariance=35.0, speed=620.0, speedVariance=160.0,
                                gravityy=-420.0, sourcePositionVariancex=420.0,
                                sourcePositionVariancey=10.0,
                                startParticleSize=26.0, finishParticleSize=18.0,
                                startColorRed=0.85, startColorGreen=0.75, startColorBlue=0.75,
                                startColorVarianceRed=0.15, startColorVarianceGreen=0.25,
                                startColorVarianceBlue=0.25, finishColorAlpha=0.2))


def targets():
    out = [Target([p], draw.picture_writer(p, m), ART) for p, m in sorted(PICTURES.items())]
    out.append(Target(TILES, _tiles, ART))
    out += [Target([p], layout.layout_writer(p, m), ART + PUPPY_ART) for p, m in sorted(LAYOUTS.items())]
    out.append(Target(["game/skeleton/scan/scan.%s" % e for e in ("json", "atlas", "png")], _monitor,
                      ART))
    out.append(Target(["particles/donebig.plist"], _finale))
    return out
