#!/usr/bin/env python3
"""Contact sheets of the built puppies: the six in their setup pose (also at the pet-selection
scale), and per puppy a few frames of every animation, posed by our own evaluator and drawn by
rsvg-convert from the atlas page.

    python3 assets/preview.py <res dir> <output dir>
"""
import base64
import json
import os
import sys

sys.dont_write_bytecode = True   # keep the source tree free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from lib import draw, spine  # noqa: E402
from lib.pose import Pose  # noqa: E402
from art.puppy import BREEDS, ANIMATIONS, LOOPING  # noqa: E402

CHOOSE_SCALE = {"Vodod": 0.33, "Kuby": 0.3, "Buck": 0.4, "Cara": 0.28, "Yomi": 0.32,
                "Rorer": 0.38}


class Sheet:
    def __init__(self, width, height, background="#f4f1ea"):
        self.svg = draw.Svg(width, height)
        self.svg.rect(0, 0, width, height, background, stroke=None)
        self.pages = {}

    def page(self, png_path, size):
        if png_path not in self.pages:
            pid = "page%d" % len(self.pages)
            with open(png_path, "rb") as f:
                data = base64.b64encode(f.read()).decode("ascii")
            self.svg.defs.append('<image id="%s" width="%d" height="%d" '
                                 'xlink:href="data:image/png;base64,%s"/>'
                                 % (pid, size[0], size[1], data))
            self.pages[png_path] = pid
        return self.pages[png_path]

    def skeleton(self, skel, ox, oy, k):
        """Draw a posed skeleton with its feet (root) at canvas (ox, oy), scale k."""
        pid = self.page(skel.page_path, skel.page_size)
        for slot, region, m, w, h, alpha in skel.pose.quads():
            if alpha <= 0 or region not in skel.regions:
                continue
            rx, ry, rw, rh = skel.regions[region]
            a, b, c, d, tx, ty = m
            # picture (px, py, y down) -> local centred y up -> world -> canvas (y down)
            A, B = k * a, -k * c
            C, D = -k * b, k * d
            E = k * (a * (-w / 2) + b * (h / 2) + tx) + ox
            F = -k * (c * (-w / 2) + d * (h / 2) + ty) + oy
            matrix = " ".join("%.5f" % v for v in (A, B, C, D, E, F))
            opacity = (' opacity="%s"' % draw.fmt(alpha)) if alpha < 1 else ""
            self.svg.add('<g transform="matrix(%s)"%s>' % (matrix, opacity))
            self.svg.add('<svg width="%s" height="%s" viewBox="%d %d %d %d" '
                         'preserveAspectRatio="none"><use xlink:href="#%s"/></svg></g>'
                         % (draw.fmt(w), draw.fmt(h), rx, ry, rw, rh, pid))

    def label(self, x, y, text, size=14):
        self.svg.text(x, y, text, size, "#4a3428", weight="normal")

    def save(self, path):
        draw.save_png(self.svg, path)


class Skel:
    def __init__(self, res, json_rel):
        path = os.path.join(res, json_rel)
        with open(path) as f:
            self.doc = json.load(f)
        with open(path[:-5] + ".atlas") as f:
            page, self.regions = spine.read_atlas(f.read())
        self.page_path = os.path.join(os.path.dirname(path), page)
        with open(self.page_path, "rb") as f:
            head = f.read(24)
        self.page_size = (int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big"))
        self.pose = Pose(self.doc)


def frame_times(duration, n, loop):
    if duration <= 0:
        return [0.0]
    if loop:
        return [duration * i / n for i in range(n)]
    return [duration * i / (n - 1) for i in range(n)]


def overview(res, out):
    cell_w, cell_h = 300, 470
    sheet = Sheet(cell_w * 6, cell_h + 200)
    for i, b in enumerate(BREEDS):
        sk = Skel(res, "game/skeleton/dog/%s.json" % b.name)
        sk.pose.reset()
        k = 0.6 / b.size
        sheet.skeleton(sk, i * cell_w + cell_w / 2, cell_h - 40, k)
        sheet.label(i * cell_w + cell_w / 2, cell_h - 10, b.name, 22)
        small = CHOOSE_SCALE[b.name]
        sheet.skeleton(sk, i * cell_w + cell_w / 2, cell_h + 170, small)
    sheet.label(60, cell_h + 190, "at pet-selection scale", 14)
    sheet.save(os.path.join(out, "puppies.png"))


def animation_sheet(res, out, json_rel, name, animations, loops, scale=0.32, columns=6,
                    cell=(180, 190)):
    sk = Skel(res, json_rel)
    cw, ch = cell
    sheet = Sheet(120 + cw * columns, ch * len(animations))
    for row, anim in enumerate(animations):
        sheet.label(60, row * ch + ch / 2, anim, 14)
        if anim not in sk.doc["animations"]:
            sheet.label(200, row * ch + ch / 2, "MISSING", 18)
            continue
        dur = sk.pose.duration(anim)
        for col, t in enumerate(frame_times(dur, columns, anim in loops)):
            sk.pose.apply(anim, t)
            sheet.skeleton(sk, 120 + col * cw + cw / 2, row * ch + ch - 22, scale)
            sheet.label(120 + col * cw + cw / 2, row * ch + ch - 4, "%.2fs" % t, 11)
    sheet.save(os.path.join(out, name + ".png"))


def _png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def layout_sheet(res, out, layout_rel, name, skeletons=(), animation_end=None):
    """Draw a layout at scale 1 (its pictures, at the last key frame of one animation when
    asked) with skeletons standing in for placeholders:
    skeletons = (placeholder key, skeleton json, scale, offset from the placeholder, animation).
    The red box is the part every screen shows (1024 points wide)."""
    with open(os.path.join(res, layout_rel)) as f:
        doc = json.load(f)
    root = doc["widgetTree"]
    rw, rh = root["options"]["width"], root["options"]["height"]
    sheet = Sheet(int(rw), int(rh), background="#000000")
    end = {}
    for a in doc["animation"]["actionlist"]:
        if a["name"] == animation_end:
            for nd in a["actionnodelist"]:
                end[nd["name"]] = nd["actionframelist"][-1]
    placed = {}
    draws = []

    def walk(node, ox, oy, pw, ph, pax, pay):
        """(ox, oy): bottom left of the parent's content in scene space."""
        o = node["options"]
        x, y = o.get("x", 0), o.get("y", 0)
        if o.get("name") in end:
            x, y = end[o["name"]]["positionx"], end[o["name"]]["positiony"]
        x, y = ox + pw * pax + x, oy + ph * pay + y
        ax, ay = o.get("anchorPointX", 0.5), o.get("anchorPointY", 0.5)
        path = (o.get("fileNameData") or o.get("normalData") or {}).get("path")
        w, h = o.get("width", 0), o.get("height", 0)
        if path:
            w, h = _png_size(os.path.join(res, path))
            if o.get("visible", True):
                draws.append((o.get("ZOrder", 0), len(draws), "pic",
                              (path, x - w * ax, y - h * ay, w, h)))
        placed[o.get("name")] = (x, y, o.get("ZOrder", 0))
        for c in node.get("children", []):
            walk(c, x - w * ax, y - h * ay, w, h, ax, ay)

    for c in root.get("children", []):
        walk(c, 0, 0, rw, rh, 0.5, 0.5)
    for key, json_rel, scale, (dx, dy), anim in skeletons:
        x, y, z = placed[key]
        draws.append((z, 10000 + len(draws), "skel", (json_rel, scale, x + dx, y + dy, anim)))
    for z, _, kind, it in sorted(draws, key=lambda d: (d[0], d[1])):
        if kind == "pic":
            path, x, y, w, h = it
            with open(os.path.join(res, path), "rb") as f:
                data = base64.b64encode(f.read()).decode("ascii")
            sheet.svg.add('<image x="%s" y="%s" width="%d" height="%d" '
                          'xlink:href="data:image/png;base64,%s"/>'
                          % (draw.fmt(x), draw.fmt(rh - (y + h)), w, h, data))
        else:
            json_rel, scale, x, y, anim = it
            sk = Skel(res, json_rel)
            if anim:
                sk.pose.apply(anim, 0.4)
            sheet.skeleton(sk, x, rh - y, scale)
    sheet.svg.rect((rw - 1024) / 2, 0, 1024, rh, "none", stroke="#ff0000", width=2)
    sheet.save(os.path.join(out, name + ".png"))


def scenes(res, out):
    dog = "game/skeleton/dog/%s.json"
    layout_sheet(res, out, "game/json/welcome.json", "scene_welcome", [
        ("kuby", dog % "Kuby", 0.8, (80, -190), "aniStroke"),
        ("yomi", dog % "Yomi", 0.7, (30, -160), "aniStroke"),
        ("vodod", dog % "Vodod", 0.7, (20, -80), "aniStroke"),
        ("buck", dog % "Buck", 1.0, (60, -140), "aniStroke"),
        ("doctor", "game/skeleton/hushi/hushi.json", 0.4, (20, -100), "aniIdle2")],
        animation_end="StartAni")
    models = []
    for b in BREEDS:
        with open(os.path.join(res, "game/json/model_%s.json" % b.name)) as f:
            box_h = json.load(f)["widgetTree"]["options"]["height"]
        sc = CHOOSE_SCALE[b.name]
        models.append(("dog%d" % b.number, dog % b.name, sc, (-30, -box_h / 2 * sc), "aniIdle"))
    layout_sheet(res, out, "game/json/choose.json", "scene_choose", models)
    layout_sheet(res, out, "game/json/middle.json", "scene_middle", [
        ("car", "game/skeleton/hushiche/hushiche.json", 1.0, (0, 0), "aniIdle")])


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    res, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    overview(res, out)
    for b in BREEDS:
        animation_sheet(res, out, "game/skeleton/dog/%s.json" % b.name, b.name, ANIMATIONS,
                        LOOPING, scale=0.32 / b.size)
    animation_sheet(res, out, "game/skeleton/hushi/hushi.json", "hushi",
                    ["aniIdle", "aniIdle2"], {"aniIdle2"}, scale=0.3, cell=(180, 260))
    animation_sheet(res, out, "game/skeleton/hushiche/hushiche.json", "hushiche",
                    ["aniIdle"], {"aniIdle"}, scale=0.35, cell=(220, 200))
    scenes(res, out)
    print("contact sheets in", out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
