"""Spine 3.8 skeleton JSON and text atlas writing, with the region pictures packed into one page.

A Skeleton collects bones, slots and region attachments (each attachment brings its own SVG
drawing); animations are built from keyframes. write() produces NAME.json, NAME.atlas and
NAME.png side by side. Output is deterministic: fixed key order, rounded numbers.
"""
import json
import os

from . import draw

BEZIER_EASE = (0.25, 0.0, 0.75, 1.0)     # gentle ease in and out
BEZIER_OUT = (0.2, 0.6, 0.4, 1.0)        # quick start, soft landing
BEZIER_IN = (0.6, 0.0, 0.8, 0.4)
STEPPED = "stepped"


def _num(v):
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def _curve(entry, curve):
    if curve is None:
        return
    if curve == STEPPED:
        entry["curve"] = STEPPED
        return
    c1, c2, c3, c4 = curve
    entry["curve"] = _num(c1)
    if c2:
        entry["c2"] = _num(c2)
    if c3 != 1:
        entry["c3"] = _num(c3)
    if c4 != 1:
        entry["c4"] = _num(c4)


class Animation:
    """Timelines of one animation. Keys are (time, value..., curve) with curve optional."""

    def __init__(self):
        self.bones = {}
        self.slots = {}
        self.events = []

    def _bone(self, bone, kind):
        return self.bones.setdefault(bone, {}).setdefault(kind, [])

    def rotate(self, bone, keys, curve=BEZIER_EASE):
        tl = self._bone(bone, "rotate")
        for k in keys:
            t, angle = k[0], k[1]
            e = {"time": _num(t)} if t else {}
            if angle:
                e["angle"] = _num(angle)
            _curve(e, k[2] if len(k) > 2 else curve)
            tl.append(e)
        return self

    def _xy(self, bone, kind, keys, curve, default):
        tl = self._bone(bone, kind)
        for k in keys:
            t, x, y = k[0], k[1], k[2]
            e = {"time": _num(t)} if t else {}
            if x != default:
                e["x"] = _num(x)
            if y != default:
                e["y"] = _num(y)
            _curve(e, k[3] if len(k) > 3 else curve)
            tl.append(e)
        return self

    def translate(self, bone, keys, curve=BEZIER_EASE):
        return self._xy(bone, "translate", keys, curve, 0)

    def scale(self, bone, keys, curve=BEZIER_EASE):
        return self._xy(bone, "scale", keys, curve, 1)

    def attachment(self, slot, keys):
        """keys: (time, attachment name or None)."""
        tl = self.slots.setdefault(slot, {}).setdefault("attachment", [])
        for t, name in keys:
            e = {"time": _num(t)} if t else {}
            e["name"] = name
            tl.append(e)
        return self

    def color(self, slot, keys, curve=None):
        """keys: (time, 'rrggbbaa')."""
        tl = self.slots.setdefault(slot, {}).setdefault("color", [])
        for k in keys:
            e = {"time": _num(k[0])} if k[0] else {}
            e["color"] = k[1]
            _curve(e, k[2] if len(k) > 2 else curve)
            tl.append(e)
        return self

    def to_json(self):
        out = {}
        if self.slots:
            out["slots"] = self.slots
        if self.bones:
            out["bones"] = self.bones
        return out

    def duration(self):
        end = 0.0
        for tls in list(self.bones.values()) + list(self.slots.values()):
            for tl in tls.values():
                for e in tl:
                    end = max(end, e.get("time", 0))
        return end


class Region:
    """A picture in the atlas: an SVG drawing of an exact pixel size."""

    def __init__(self, name, svg):
        self.name = name
        self.svg = svg
        self.width = svg.width
        self.height = svg.height
        self.x = self.y = 0


class Skeleton:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self._bone_index = {}
        self.slots = []
        self.attachments = {}    # slot -> {name: placement}
        self.regions = {}        # region name -> Region
        self.animations = {}

    def bone(self, name, parent=None, x=0, y=0, rotation=0, scale_x=1, scale_y=1, length=0):
        b = {"name": name}
        if parent:
            if parent not in self._bone_index:
                raise ValueError("bone %s: unknown parent %s" % (name, parent))
            b["parent"] = parent
        if length:
            b["length"] = _num(length)
        if rotation:
            b["rotation"] = _num(rotation)
        if x:
            b["x"] = _num(x)
        if y:
            b["y"] = _num(y)
        if scale_x != 1:
            b["scaleX"] = _num(scale_x)
        if scale_y != 1:
            b["scaleY"] = _num(scale_y)
        self._bone_index[name] = b
        self.bones.append(b)
        return b

    def has_bone(self, name):
        return name in self._bone_index

    def slot(self, name, bone, attachment=None, color=None):
        if bone not in self._bone_index:
            raise ValueError("slot %s: unknown bone %s" % (name, bone))
        s = {"name": name, "bone": bone}
        if color:
            s["color"] = color
        if attachment:
            s["attachment"] = attachment
        self.slots.append(s)
        return s

    def region(self, slot, name, svg, x=0, y=0, rotation=0, width=None, height=None):
        """A region attachment on a slot, centred at (x, y) of the slot's bone (y up)."""
        if name not in self.regions:
            self.regions[name] = Region(name, svg)
        reg = self.regions[name]
        placement = {"x": _num(x), "y": _num(y)}
        if rotation:
            placement["rotation"] = _num(rotation)
        placement["width"] = _num(width if width is not None else reg.width)
        placement["height"] = _num(height if height is not None else reg.height)
        self.attachments.setdefault(slot, {})[name] = placement
        return placement

    def animation(self, name):
        a = Animation()
        self.animations[name] = a
        return a

    # Output ---------------------------------------------------------------------------------
    def bounds(self):
        """Rough setup-pose box from bone positions and attachment sizes (for the header)."""
        world = {}
        for b in self.bones:
            px, py = world.get(b.get("parent"), (0, 0))
            world[b["name"]] = (px + b.get("x", 0), py + b.get("y", 0))
        xs, ys = [], []
        for s in self.slots:
            att = self.attachments.get(s["name"], {}).get(s.get("attachment"))
            if not att:
                continue
            bx, by = world[s["bone"]]
            cx, cy = bx + att["x"], by + att["y"]
            xs += [cx - att["width"] / 2, cx + att["width"] / 2]
            ys += [cy - att["height"] / 2, cy + att["height"] / 2]
        if not xs:
            return 0, 0, 0, 0
        return min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)

    def to_json(self):
        x, y, w, h = self.bounds()
        skins_att = {}
        for s in self.slots:
            if s["name"] in self.attachments:
                skins_att[s["name"]] = self.attachments[s["name"]]
        doc = {
            "skeleton": {"hash": self.name, "spine": "3.8.99", "x": _num(x), "y": _num(y),
                         "width": _num(w), "height": _num(h), "images": "", "audio": ""},
            "bones": self.bones,
            "slots": self.slots,
            "skins": [{"name": "default", "attachments": skins_att}],
            "animations": {n: a.to_json() for n, a in sorted(self.animations.items())},
        }
        return doc

    def check(self):
        """Catch authoring slips before they reach the game."""
        for s in self.slots:
            if s.get("attachment") and s["attachment"] not in self.attachments.get(s["name"], {}):
                raise ValueError("%s: slot %s names missing attachment" % (self.name, s["name"]))
        for an, a in self.animations.items():
            for bone in a.bones:
                if bone not in self._bone_index:
                    raise ValueError("%s/%s: unknown bone %s" % (self.name, an, bone))
            slots = {s["name"] for s in self.slots}
            for slot, tls in a.slots.items():
                if slot not in slots:
                    raise ValueError("%s/%s: unknown slot %s" % (self.name, an, slot))
                for e in tls.get("attachment", []):
                    if e["name"] and e["name"] not in self.attachments.get(slot, {}):
                        raise ValueError("%s/%s: slot %s has no attachment %s"
                                         % (self.name, an, slot, e["name"]))

    def write(self, folder, page_name=None):
        """Write NAME.json, NAME.atlas and the page picture into folder; returns the paths."""
        self.check()
        os.makedirs(folder, exist_ok=True)
        page_name = page_name or self.name + ".png"
        regions = [self.regions[k] for k in sorted(self.regions)]
        pw, ph = pack(regions)
        draw.rasterise(page_svg(regions, pw, ph), os.path.join(folder, page_name), pw, ph)
        with open(os.path.join(folder, self.name + ".atlas"), "w", newline="\n") as f:
            f.write(atlas_text(page_name, pw, ph, regions))
        with open(os.path.join(folder, self.name + ".json"), "w", newline="\n") as f:
            json.dump(self.to_json(), f, indent=1, sort_keys=False)
            f.write("\n")
        return [os.path.join(folder, n) for n in (self.name + ".json", self.name + ".atlas",
                                                  page_name)]


PADDING = 2


def pack(regions, page_width=None):
    """Shelf packing, tallest first. Sets region.x/y; returns the page size: a power-of-two width
    and only the height the shelves use, as a page that never repeats may have any size (a page
    rounded up to a power of two was up to half empty, and resident all the same)."""
    order = sorted(regions, key=lambda r: (-r.height, -r.width, r.name))
    widest = max(r.width for r in regions) + 2 * PADDING
    area = sum((r.width + 2 * PADDING) * (r.height + 2 * PADDING) for r in regions)
    pw = page_width or 256
    while pw < widest or pw * pw < area:
        pw *= 2
    x = y = shelf = 0
    for r in order:
        w, h = r.width + 2 * PADDING, r.height + 2 * PADDING
        if x + w > pw:
            x, y, shelf = 0, y + shelf, 0
        r.x, r.y = x + PADDING, y + PADDING
        x += w
        shelf = max(shelf, h)
    used = y + shelf
    return pw, -(-used // 4) * 4


def page_svg(regions, pw, ph):
    parts = []
    for r in regions:
        parts.append('<svg x="%d" y="%d" width="%d" height="%d" viewBox="0 0 %d %d" '
                     'overflow="hidden">%s</svg>'
                     % (r.x, r.y, r.width, r.height, r.width, r.height, r.svg.body()))
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>' % (pw, ph, pw, ph,
                                                                     "".join(parts)))


def atlas_text(page_name, pw, ph, regions):
    lines = ["", page_name, "size: %d,%d" % (pw, ph), "format: RGBA8888",
             "filter: Linear,Linear", "repeat: none"]
    for r in regions:
        lines += [r.name, "  rotate: false", "  xy: %d, %d" % (r.x, r.y),
                  "  size: %d, %d" % (r.width, r.height), "  orig: %d, %d" % (r.width, r.height),
                  "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def read_atlas(text):
    """Parse a text atlas: (page name, {region: (x, y, w, h)}). Used by checks and previews."""
    lines = [l.rstrip("\r") for l in text.split("\n")]
    page = None
    regions = {}
    current = None
    for line in lines:
        if not line.strip():
            if page is not None and current is None:
                pass
            continue
        if page is None:
            page = line.strip()
            continue
        if ":" in line and (line.startswith(" ") or current is None):
            key, _, value = line.strip().partition(":")
            if current is not None and key in ("xy", "size"):
                a, b = (int(v) for v in value.split(","))
                regions[current][0 if key == "xy" else 1] = (a, b)
            continue
        current = line.strip()
        regions[current] = [None, None]
    return page, {k: (v[0][0], v[0][1], v[1][0], v[1][1]) for k, v in regions.items()
                  if v[0] and v[1]}
