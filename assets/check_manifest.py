#!/usr/bin/env python3
"""Checks a built resource tree against assets/manifest.txt.

    python3 assets/check_manifest.py <res dir> [manifest]

Every listed file must exist and be well formed: PNG signature, header size and image data
that inflates; JSON that parses (skeletons: slots on known bones, attachments on their atlas
regions; layouts: every picture and skeleton they name exists); atlases whose page exists with
the size they state; property lists that parse and whose pictures exist; sounds that are not
empty and carry their format's signature. Prints one line per problem; exit status 1 if any.
"""
import json
import os
import plistlib
import struct
import sys

sys.dont_write_bytecode = True   # keep the source tree free of caches
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def read_manifest(path):
    with open(path) as f:
        return [l.strip() for l in f if l.strip() and not l.lstrip().startswith("#")]


def png_size(data):
    """(width, height) of PNG bytes, or raise ValueError."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    w, h = struct.unpack(">II", data[16:24])
    if w == 0 or h == 0:
        raise ValueError("empty PNG (%dx%d)" % (w, h))
    return w, h


def check_png(data):
    w, h = png_size(data)
    pos, idat = 8, b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if len(chunk) != length:
            raise ValueError("truncated PNG chunk %s" % kind.decode("latin1"))
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + chunk) != crc:
            raise ValueError("bad CRC in chunk %s" % kind.decode("latin1"))
        if kind == b"IDAT":
            idat += chunk
        if kind == b"IEND":
            break
        pos += 12 + length
    else:
        raise ValueError("PNG without IEND")
    zlib.decompress(idat)
    return w, h


def parse_atlas(text):
    """(page file, page size or None, {region: (x, y, w, h)})."""
    page, size, regions, current = None, None, {}, None
    for raw in text.split("\n"):
        line = raw.rstrip("\r")
        if not line.strip():
            continue
        if page is None:
            page = line.strip()
            continue
        if ":" in line:
            key, _, value = line.strip().partition(":")
            nums = [v.strip() for v in value.split(",")]
            if current is None and key == "size":
                size = tuple(int(v) for v in nums)
            elif current is not None and key in ("xy", "size"):
                regions[current][key] = tuple(int(v) for v in nums)
            continue
        current = line.strip()
        regions[current] = {}
    return page, size, {k: v.get("xy", (0, 0)) + v.get("size", (0, 0))
                        for k, v in regions.items()}


class Checker:
    def __init__(self, res):
        self.res = res
        self.problems = []

    def fail(self, path, text):
        self.problems.append("%s: %s" % (path, text))

    def exists(self, rel):
        return os.path.isfile(os.path.join(self.res, rel))

    def check(self, rel):
        path = os.path.join(self.res, rel)
        if not os.path.isfile(path):
            self.fail(rel, "missing")
            return
        with open(path, "rb") as f:
            data = f.read()
        ext = os.path.splitext(rel)[1].lower()
        try:
            {".png": self.png, ".json": self.json, ".atlas": self.atlas, ".plist": self.plist,
             ".mp3": self.mp3, ".wav": self.wav, ".ogg": self.ogg, ".ttf": self.ttf}[ext](rel, data)
        except KeyError:
            self.fail(rel, "unknown file type")
        except (ValueError, zlib.error, struct.error, plistlib.InvalidFileException) as e:
            self.fail(rel, str(e))

    def png(self, rel, data):
        check_png(data)

    def mp3(self, rel, data):
        if len(data) < 256:
            raise ValueError("sound too short (%d bytes)" % len(data))
        if not (data[:3] == b"ID3" or (data[0] == 0xFF and data[1] & 0xE0 == 0xE0)):
            raise ValueError("not an MP3")

    def wav(self, rel, data):
        if data[:4] != b"RIFF" or data[8:12] != b"WAVE" or len(data) < 256:
            raise ValueError("not a WAV sound")

    def ogg(self, rel, data):
        if data[:4] != b"OggS" or len(data) < 256:
            raise ValueError("not an Ogg sound")

    def ttf(self, rel, data):
        if data[:4] not in (b"\x00\x01\x00\x00", b"true") or len(data) < 1024:
            raise ValueError("not a TrueType font")

    def json(self, rel, data):
        doc = json.loads(data.decode("utf-8"))
        if isinstance(doc, dict) and "bones" in doc:
            self.skeleton(rel, doc)
        elif isinstance(doc, dict) and "widgetTree" in doc:
            self.layout(rel, doc)

    def skeleton(self, rel, doc):
        bones = {b["name"] for b in doc["bones"]}
        atlas_rel = rel[:-5] + ".atlas"
        regions = {}
        if self.exists(atlas_rel):
            with open(os.path.join(self.res, atlas_rel)) as f:
                regions = parse_atlas(f.read())[2]
        skin = doc.get("skins", [{}])[0].get("attachments", {})
        for slot in doc["slots"]:
            if slot["bone"] not in bones:
                self.fail(rel, "slot %s on unknown bone %s" % (slot["name"], slot["bone"]))
            att = slot.get("attachment")
            if att and att not in skin.get(slot["name"], {}):
                self.fail(rel, "slot %s names missing attachment %s" % (slot["name"], att))
        for slot, atts in skin.items():
            for name, a in atts.items():
                region = a.get("path", name)
                if a.get("type", "region") == "region" and region not in regions:
                    self.fail(rel, "attachment %s/%s has no atlas region" % (slot, name))

    def layout(self, rel, doc):
        def walk(node):
            o = node.get("options", {})
            for key in ("fileNameData", "normalData", "pressedData", "disabledData"):
                p = (o.get(key) or {}).get("path")
                if p and not self.exists(p):
                    self.fail(rel, "node %s names missing picture %s" % (o.get("name"), p))
            if node.get("classname") == "ZQSpineView":
                prop = json.loads(o.get("customProperty", "{}"))
                for key in ("JsonFile", "AtlasFile"):
                    if not self.exists(prop.get(key, "")):
                        self.fail(rel, "node %s names missing %s" % (o.get("name"), key))
            for c in node.get("children", []):
                walk(c)
        walk(doc["widgetTree"])

    def atlas(self, rel, data):
        page, size, regions = parse_atlas(data.decode("utf-8"))
        if not page:
            raise ValueError("atlas names no page")
        page_rel = os.path.join(os.path.dirname(rel), page)
        if not self.exists(page_rel):
            raise ValueError("atlas page %s missing" % page_rel)
        with open(os.path.join(self.res, page_rel), "rb") as f:
            w, h = png_size(f.read(32))
        if size and size != (w, h):
            raise ValueError("atlas says page is %s, picture is %dx%d" % (size, w, h))
        for name, (x, y, rw, rh) in regions.items():
            if x + rw > w or y + rh > h:
                raise ValueError("region %s lies outside the page" % name)

    def plist(self, rel, data):
        doc = plistlib.loads(data)
        folder = os.path.dirname(rel)
        if "textureFileName" in doc:
            if not self.exists(os.path.join(folder, doc["textureFileName"])):
                self.fail(rel, "particle picture %s missing" % doc["textureFileName"])
            return

        def walk(d):
            if isinstance(d, dict):
                f = d.get("filename")
                if isinstance(f, str) and f and not self.exists(f):
                    self.fail(rel, "names missing picture %s" % f)
                for v in d.values():
                    walk(v)
        walk(doc)


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    res = sys.argv[1]
    manifest = sys.argv[2] if len(sys.argv) == 3 else os.path.join(HERE, "manifest.txt")
    checker = Checker(res)
    paths = read_manifest(manifest)
    for rel in paths:
        checker.check(rel)
    # each file once: two recipes' blocks naming one file are easy to merge in twice
    for rel in sorted({p for p in paths if paths.count(p) > 1}):
        checker.problems.append("%s: listed more than once" % rel)
    for p in checker.problems:
        print(p)
    if checker.problems:
        print("%d problem(s) in %d files" % (len(checker.problems), len(paths)))
        return 1
    print("manifest: %d files present and well formed" % len(paths))
    return 0


if __name__ == "__main__":
    sys.exit(main())
