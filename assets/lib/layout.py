"""Scene layouts in the UI editor's JSON form: a tree of named nodes plus key-frame animations.

Positions are offsets from the parent's anchor point (what the loader expects); anchors default
to the centre. Node constructors return the node dict so children can be appended.
"""
import json
import os


def _options(name, x, y, z, anchor, scale, rotation, visible, tag, size, extra):
    o = {"name": name, "x": x, "y": y, "ZOrder": z,
         "anchorPointX": anchor[0], "anchorPointY": anchor[1]}
    sx, sy = (scale, scale) if not isinstance(scale, tuple) else scale
    if sx != 1 or sy != 1:
        o["scaleX"], o["scaleY"] = sx, sy
    if rotation:
        o["rotation"] = rotation
    if not visible:
        o["visible"] = False
    if tag:
        o["tag"] = tag
    if size:
        o["ignoreSize"] = False
        o["width"], o["height"] = size
    o.update(extra)
    return o


def node(classname, name, x=0, y=0, z=0, anchor=(0.5, 0.5), scale=1, rotation=0, visible=True,
         tag=0, size=None, children=None, **extra):
    return {"classname": classname,
            "options": _options(name, x, y, z, anchor, scale, rotation, visible, tag, size, extra),
            "children": list(children or [])}


def panel(name, width, height, clip=False, **kw):
    n = node("Panel", name, size=(width, height), **kw)
    if clip:
        n["options"]["clipAble"] = True
    return n


def image(name, path, **kw):
    return node("ImageView", name, fileNameData={"path": path}, **kw)


def button(name, normal, pressed=None, disabled=None, **kw):
    extra = {"normalData": {"path": normal}}
    if pressed:
        extra["pressedData"] = {"path": pressed}
    if disabled:
        extra["disabledData"] = {"path": disabled}
    kw.update(extra)
    return node("Button", name, **kw)


def label(name, text, font_size=20, colour=(255, 255, 255), **kw):
    kw.update({"text": text, "fontSize": font_size, "fontName": "Arial",
               "colorR": colour[0], "colorG": colour[1], "colorB": colour[2]})
    return node("Label", name, **kw)


def skeleton_view(name, json_file, atlas_file, animation=None, loop=True, skin=None, **kw):
    prop = {"JsonFile": json_file, "AtlasFile": atlas_file}
    if skin:
        prop["Skin"] = skin
    if animation:
        prop["Animation"] = animation
        prop["AniLoop"] = loop
    kw["customProperty"] = json.dumps(prop, separators=(",", ":"))
    return node("ZQSpineView", name, **kw)


def frame(frame_id, x, y, scale=1, rotation=0, opacity=255, tween=0, bezier=None):
    """One key frame; x, y measured from the parent's anchor point like node positions."""
    sx, sy = (scale, scale) if not isinstance(scale, tuple) else scale
    f = {"frameid": frame_id, "positionx": x, "positiony": y, "scalex": sx, "scaley": sy,
         "rotation": rotation, "opacity": opacity, "tweenType": -1 if bezier else tween}
    if bezier:
        f["tweenParameter"] = [0, 0] + list(bezier) + [1, 1]
    return f


def animation(name, tracks, loop=False, unit_time=0.1):
    """tracks: list of (node name, action tag, [frames])."""
    return {"name": name, "loop": loop, "unittime": unit_time,
            "actionnodelist": [{"name": n, "ActionTag": tag, "actionframelist": frames}
                               for n, tag, frames in tracks]}


def document(root, animations=(), textures=(), textures_png=()):
    doc = {"widgetTree": root, "animation": {"actionlist": list(animations)}}
    if textures:
        doc["textures"] = list(textures)
        doc["texturesPng"] = list(textures_png)
    return doc


def write(path, doc):
    with open(path, "w", newline="\n") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def names(tree):
    """Every node name of a layout tree, in file order (for checks)."""
    out = [tree["options"].get("name")]
    for c in tree.get("children", []):
        out += names(c)
    return out


def layout_writer(path, make):
    """A target's build function: writes the layout make() returns to <out>/path."""
    def build(out):
        write(os.path.join(out, path), make())
    return build
