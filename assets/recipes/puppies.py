"""The six puppy skeletons and their model layouts (placeholders, clothes spots, mouth, dirt)."""
import os

from build import Target
from art import puppy
from lib import draw, layout
from lib.draw import shade

DIRT_PICTURES = ["game/model/dirt01.png", "game/model/dirt02.png", "game/model/dirt03.png",
                 "game/model/dirt04.png"]

# Model box (base units): the tap target; the skeleton's feet sit on its bottom edge.
BOX_W, BOX_H = 340, 450


def skeleton_outputs(name):
    return ["game/skeleton/dog/%s.%s" % (name, ext) for ext in ("json", "atlas", "png")]


def build_skeleton(breed):
    def build(out):
        puppy.build_skeleton(breed).write(os.path.join(out, "game/skeleton/dog"))
    return build


def _setup_world(breed):
    """World positions of a few bones in the setup pose (skeleton space, feet at 0)."""
    f = breed.size
    head_y = puppy.BODY_Y + puppy.HEAD_Y
    return {
        "hat": (0, (head_y + puppy.HAT_Y + 40) * f),
        "glass": (0, (head_y + puppy.EYE_Y) * f),
        "neck": (0, (puppy.BODY_Y + puppy.NECK_Y - 6) * f),
        "mouth": (0, (head_y + puppy.MOUTH_Y) * f),
    }


def model_layout(breed):
    f = breed.size
    w, h = BOX_W * f, BOX_H * f
    base = -h / 2                      # layout y of the feet (children sit on the centre)
    pts = _setup_world(breed)
    kids = [layout.image("model", "base/none.png", size=(round(w), round(h)), z=10)]
    for key in ("hat", "glass", "neck"):
        x, y = pts[key]
        kids.append(layout.image(key, "base/none.png", x=round(x, 1), y=round(base + y, 1),
                                 z=20))
    mx, my = pts["mouth"]
    mw, mh = 100 * f, 70 * f
    kids.append(layout.panel("rect_mouth", round(mw), round(mh), x=round(mx - mw / 2, 1),
                             y=round(base + my - mh / 2, 1), anchor=(0, 0), z=30))

    for i in range(1, 5):
        for part in ("head", "body"):
            kids.append(layout.image("dirt%s%03d" % (part, i), DIRT_PICTURES[(i - 1) % 4],
                                     z=40, visible=False, scale=round(0.8 * f, 2)))
    root = layout.panel("model_" + breed.name, round(w), round(h), children=kids)
    return layout.document(root)


def build_model_layout(breed):
    def build(out):
        layout.write(os.path.join(out, "game/json/model_%s.json" % breed.name),
                     model_layout(breed))
    return build


def draw_dirt(i):
    def build(out):
        svg = draw.Svg(90, 80)
        mud = ["#8a6a48", "#7a5c3e", "#96744f", "#6f5238"][i]
        blobs = [[(45, 42, 30, 24), (22, 30, 12, 10), (70, 52, 12, 9), (60, 20, 8, 7)],
                 [(42, 40, 26, 28), (68, 30, 14, 11), (24, 58, 10, 9)],
                 [(46, 44, 34, 20), (18, 26, 9, 8), (76, 24, 10, 8), (50, 70, 8, 6)],
                 [(44, 38, 24, 22), (64, 58, 16, 12), (20, 22, 10, 10)]][i]
        for cx, cy, rx, ry in blobs:
            svg.ellipse(cx, cy, rx, ry, mud, stroke=shade(mud, 0.75), width=3)
        svg.ellipse(blobs[0][0] - 8, blobs[0][1] - 8, blobs[0][2] * 0.3, blobs[0][3] * 0.25,
                    shade(mud, 1.3), stroke=None, opacity=0.7)
        draw.save_png(svg, os.path.join(out, DIRT_PICTURES[i]))
    return build


def targets():
    art = [os.path.join(os.path.dirname(__file__), "..", "art", "puppy.py")]
    out = []
    for b in puppy.BREEDS:
        out.append(Target(skeleton_outputs(b.name), build_skeleton(b), art))
        out.append(Target(["game/json/model_%s.json" % b.name], build_model_layout(b), art))
    for i in range(4):
        out.append(Target([DIRT_PICTURES[i]], draw_dirt(i)))
    return out
