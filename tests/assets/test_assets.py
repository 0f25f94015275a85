#!/usr/bin/env python3
"""Content checks of the built resource tree: the names the game looks up inside the files,
puppy animations that loop cleanly and hold together, a manifest checker that notices broken
files, and a build that gives the same bytes twice.

    python3 tests/assets/test_assets.py <res dir>
"""
import json
import os
import plistlib
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
sys.path.insert(0, os.path.abspath(ASSETS))

import check_manifest  # noqa: E402
from lib.pose import Pose  # noqa: E402

RES = None
PUPPIES = ["Vodod", "Kuby", "Buck", "Cara", "Yomi", "Rorer"]
PUPPY_ANIMATIONS = ["aniIdle", "aniSit", "aniStand", "aniHappy", "aniStroke", "aniEat",
                    "aniWind", "aniWindcycle", "aniWipe", "aniWipecycle", "aniRefuse", "aniHot",
                    "aniCool", "aniIll", "aniGetdown", "aniRun", "aniJump"]
LOOPED = ["aniIdle", "aniSit", "aniStroke", "aniWindcycle", "aniWipecycle", "aniGetdown"]
# (bone whose origin must stay on the picture of this slot): the joints of the puppy
JOINTS = [("head", "body"), ("legFL", "body"), ("legFR", "body"), ("legBL", "body"),
          ("legBR", "body"), ("tail", "body"), ("earL", "head"), ("earR", "head"),
          ("eyez", "head"), ("eyey", "head"), ("mouth", "head")]


def load_json(rel):
    with open(os.path.join(RES, rel)) as f:
        return json.load(f)


def layout_nodes(doc):
    out = {}

    def walk(node):
        out[node["options"].get("name")] = node["classname"]
        for c in node.get("children", []):
            walk(c)
    walk(doc["widgetTree"])
    return out


def inside_quad(point, quad, margin):
    """Is the point inside the attachment rectangle (matrix m, size w x h) plus a margin?"""
    _, _, m, w, h, _ = quad
    a, b, c, d, tx, ty = m
    det = a * d - b * c
    px, py = point[0] - tx, point[1] - ty
    u = (d * px - b * py) / det
    v = (-c * px + a * py) / det
    return abs(u) <= w / 2 + margin and abs(v) <= h / 2 + margin


class PuppySkeletons(unittest.TestCase):
    def test_names_the_game_looks_up_are_present(self):
        for name in PUPPIES:
            with self.subTest(puppy=name):
                doc = load_json("game/skeleton/dog/%s.json" % name)
                bones = {b["name"] for b in doc["bones"]}
                wanted = {"root", "eyez", "eyey"} | {"head%02d" % i for i in range(1, 5)} | \
                    {"body%02d" % i for i in range(1, 5)}
                self.assertLessEqual(wanted, bones)
                slots = {s["name"]: s for s in doc["slots"]}
                skin = doc["skins"][0]["attachments"]
                for slot in ("head", "body", "hat", "glass", "neck"):
                    self.assertIn(slot, slots)
                    att = slots[slot].get("attachment")
                    self.assertIn(att, skin[slot], "%s needs a setup picture" % slot)
                    self.assertNotIn("type", skin[slot][att])   # region attachment
                missing = set(PUPPY_ANIMATIONS) - set(doc["animations"])
                self.assertFalse(missing)

    def test_root_bone_never_moves(self):
        # the game adds the root's position to every bone position it reads
        for name in PUPPIES:
            doc = load_json("game/skeleton/dog/%s.json" % name)
            for anim, a in doc["animations"].items():
                self.assertNotIn("root", a.get("bones", {}), "%s/%s" % (name, anim))

    def test_looping_animations_end_where_they_begin(self):
        for name in PUPPIES:
            pose = Pose(load_json("game/skeleton/dog/%s.json" % name))
            for anim in LOOPED:
                with self.subTest(puppy=name, animation=anim):
                    pose.apply(anim, 0)
                    start = pose.bone_world_points()
                    pose.apply(anim, pose.duration(anim))
                    end = pose.bone_world_points()
                    for bone, (x, y) in start.items():
                        self.assertAlmostEqual(x, end[bone][0], delta=0.5, msg=bone)
                        self.assertAlmostEqual(y, end[bone][1], delta=0.5, msg=bone)

    def test_parts_stay_joined_in_every_frame(self):
        for name in PUPPIES:
            pose = Pose(load_json("game/skeleton/dog/%s.json" % name))
            for anim in PUPPY_ANIMATIONS:
                dur = pose.duration(anim)
                for i in range(25):
                    pose.apply(anim, dur * i / 24)
                    points = pose.bone_world_points()
                    quads = {q[0]: q for q in pose.quads()}
                    for bone, slot in JOINTS:
                        self.assertTrue(inside_quad(points[bone], quads[slot], 6),
                                        "%s %s t=%.2f: %s leaves %s"
                                        % (name, anim, dur * i / 24, bone, slot))

    def test_feet_stay_near_the_ground_while_sitting(self):
        for name in PUPPIES:
            pose = Pose(load_json("game/skeleton/dog/%s.json" % name))
            for anim in ("aniIdle", "aniSit", "aniStroke"):
                for i in range(13):
                    pose.apply(anim, pose.duration(anim) * i / 12)
                    y = pose.bone_world_points()["legBL"][1]
                    self.assertLess(abs(y - 48 * self.size(name)), 8, "%s %s" % (name, anim))

    @staticmethod
    def size(name):
        from art.puppy import BY_NAME
        return BY_NAME[name].size


class OtherSkeletons(unittest.TestCase):
    def test_animations_the_scenes_play(self):
        for rel, anims in (("game/skeleton/hushi/hushi.json", ("aniIdle", "aniIdle2")),
                           ("game/skeleton/hushiche/hushiche.json", ("aniIdle",))):
            with self.subTest(skeleton=rel):
                self.assertLessEqual(set(anims), set(load_json(rel)["animations"]))


class Layouts(unittest.TestCase):
    CASES = [
        ("game/json/middle.json", {"logo": "ImageView", "car": "ImageView"}),
        ("game/json/welcome.json", {"play": "Button", "parents": "ImageView",
                                    "cloud": "ImageView", "bg03": "ImageView",
                                    "title": "ImageView", "light": "ImageView",
                                    "kuby": "ImageView", "yomi": "ImageView",
                                    "vodod": "ImageView", "buck": "ImageView",
                                    "doctor": "ImageView"}),
        ("game/json/choose.json", dict([("back", "ImageView"), ("background", "ImageView")] +
                                       [("%s%d" % (k, n), "ImageView") for n in range(1, 7)
                                        for k in ("background", "dog", "fence", "flower")])),
    ] + [("game/json/model_%s.json" % p, dict(
        [("model", "ImageView"), ("hat", "ImageView"), ("glass", "ImageView"),
         ("neck", "ImageView"), ("rect_mouth", "Panel")] +
        [("dirt%s%03d" % (k, i), "ImageView") for i in range(1, 5) for k in ("head", "body")]))
        for p in PUPPIES]

    def test_nodes_have_the_names_and_kinds_the_code_expects(self):
        for rel, wanted in self.CASES:
            with self.subTest(layout=rel):
                nodes = layout_nodes(load_json(rel))
                for key, kind in wanted.items():
                    self.assertEqual(nodes.get(key), kind, key)

    def test_title_scene_has_its_intro_animation(self):
        names = [a["name"] for a in load_json("game/json/welcome.json")["animation"]["actionlist"]]
        self.assertIn("StartAni", names)

    def test_info_dialog_buttons_are_tagged_in_order(self):
        with open(os.path.join(RES, "infoDialog/dialog.plist"), "rb") as f:
            subs = plistlib.load(f)["subSprite"]
        order = sorted(subs, key=lambda k: int(subs[k]["index"]))
        self.assertEqual(order, ["btnClose", "btnLikeUs", "btnContactUs", "btnRateForUs"])


class ManifestChecker(unittest.TestCase):
    """The checker must notice each kind of broken file."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def put(self, rel, data):
        path = os.path.join(self.dir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def problems(self, rel):
        c = check_manifest.Checker(self.dir)
        c.check(rel)
        return c.problems

    def test_broken_files_are_reported(self):
        with open(os.path.join(RES, "base/frameleft.png"), "rb") as f:
            png = f.read()
        cases = [
            ("missing.png", None),
            ("truncated.png", png[:len(png) // 2]),
            ("text.png", b"not a picture at all"),
            ("bad.json", b"{\"widgetTree\": "),
            ("layout.json", json.dumps({"widgetTree": {"classname": "ImageView", "options": {
                "fileNameData": {"path": "nowhere.png"}}}}).encode()),
            ("page.atlas", b"\nnowhere.png\nsize: 4,4\nformat: RGBA8888\n"),
            ("empty.mp3", b""),
            ("fake.wav", b"RIFX" + b"\0" * 300),
            ("dialog.plist", plistlib.dumps({"filename": "nowhere.png"})),
        ]
        for rel, data in cases:
            with self.subTest(file=rel):
                if data is not None:
                    self.put(rel, data)
                self.assertTrue(self.problems(rel))

    def test_good_files_pass(self):
        shutil.copytree(os.path.join(RES, "game/skeleton/hushiche"),
                        os.path.join(self.dir, "game/skeleton/hushiche"))
        for rel in ("game/skeleton/hushiche/hushiche.json", "game/skeleton/hushiche/hushiche.atlas",
                    "game/skeleton/hushiche/hushiche.png"):
            self.assertEqual(self.problems(rel), [], rel)


class DeterministicBuild(unittest.TestCase):
    def test_same_bytes_every_time(self):
        import build
        wanted = {"game/skeleton/dog/Kuby.png", "game/json/welcome.json", "sound/sfx_dog_1.mp3",
                  "sound/P001_7.mp3", "infoDialog/dialog.plist"}
        targets = [t for t in build.collect() if wanted & set(t.outputs)]
        outs = [tempfile.mkdtemp(), tempfile.mkdtemp()]
        try:
            for out in outs:
                for t in targets:
                    self.assertIsNone(build.run(t, out))
            for rel in sorted(wanted):
                with open(os.path.join(outs[0], rel), "rb") as a, \
                        open(os.path.join(outs[1], rel), "rb") as b:
                    self.assertEqual(a.read(), b.read(), rel)
        finally:
            for out in outs:
                shutil.rmtree(out)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    RES = sys.argv.pop(1)
    unittest.main()
