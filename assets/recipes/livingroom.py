"""The living room's toys: pictures and bar icons, the wind-up hint, the paper plane's path and the
skeletons of the radio, guitar, music box, toy car and jack-in-the-box."""
import os

from build import Target
from art import livingroom as art
from lib import draw, plist, spine

FOLDER = "game/livingroom/"

PICTURES = {FOLDER + "Rotation.png": art.rotation_hint}
for _name in art.TOYS:
    PICTURES[FOLDER + _name + ".png"] = (lambda n: lambda: art.toy(n))(_name)
    PICTURES[FOLDER + _name + "icon.png"] = (lambda n: lambda: art.icon(n))(_name)

# The plane's loop through the room (room points), starting and ending at its home (721, 391).
FLIGHT = [((721, 391), (600, 330), (840, 450)),
          ((1060, 560), (1000, 470), (1100, 650)),
          ((820, 680), (980, 720), (660, 640)),
          ((420, 600), (540, 660), (300, 540)),
          ((380, 420), (300, 470), (460, 370))]


def flight_plist():
    fmt = lambda p: "{%d,%d}" % p
    return {"points": ["|".join(fmt(p) for p in entry) for entry in FLIGHT],
            "curves": [",".join(str(i) for i in list(range(len(FLIGHT))) + [0])]}


def _regions(sk, parts):
    for name, parent, x, y, drawing, w, h in parts:
        sk.bone(name, parent, x, y)
        sk.slot(name, name, name)
        sk.region(name, name, art.part(drawing, w, h))


def radio_skeleton():
    sk = spine.Skeleton("audio")
    sk.bone("root")
    _regions(sk, [("body", "root", 0, 0, art.radio_body, 190, 160),
                  ("note1", "root", -40, 70, art.note, 50, 60), ("note2", "root", 50, 80, art.note, 50, 60)])
    a = sk.animation("aniIdle")
    a.scale("body", [(t / 2, 1.06 if i % 2 else 1, 0.94 if i % 2 else 1) for i, t in enumerate(range(9))])
    for i, bone in enumerate(("note1", "note2")):
        a.translate(bone, [(0, 0, -60), (0.4 * i + 0.5, 0, 0), (2.2 + 0.4 * i, 20 - 40 * i, 60), (4, 0, 100)])
        a.scale(bone, [(0, 0, 0), (0.4 * i + 0.5, 1, 1), (3.5, 1, 1), (4, 0, 0)])
    return sk


def guitar_skeleton():
    sk = spine.Skeleton("jita")
    sk.bone("root")
    _regions(sk, [("body", "root", 0, 0, art.guitar, 120, 230), ("note", "root", 60, 60, art.note, 50, 60)])
    a = sk.animation("animation")
    a.rotate("body", [(0, 0), (0.5, 6), (1, -6), (1.5, 6), (2, -6), (2.5, 6), (3, 0)])
    a.translate("note", [(0, 0, -40), (1.5, 30, 40), (3, 10, 110)])
    a.scale("note", [(0, 0, 0), (0.4, 1, 1), (2.6, 1, 1), (3, 0, 0)])
    return sk


def music_box_skeleton():
    sk = spine.Skeleton("musicbox")
    sk.bone("root")
    # drawn larger: the room shows the box at 0.6
    _regions(sk, [("body", "root", 0, 0, art.musicbox, 280, 250), ("key", "root", 170, 0, art.wind_key, 80, 70),
                  ("dancer", "root", 0, 150, art.dancer, 80, 120), ("note", "root", -90, 170, art.note, 70, 80)])
    wind = sk.animation("aniIdle")
    wind.rotate("key", [(0, 0), (0.25, -90), (0.5, -180), (0.75, -270), (1, -360)], None)
    play = sk.animation("aniIdle2")
    play.rotate("dancer", [(t * 0.5, (-1) ** t * 8) for t in range(9)])
    play.scale("dancer", [(t * 0.5, -1 if t % 2 else 1, 1) for t in range(9)])
    play.translate("note", [(0, 0, 0), (1, -20, 40), (2, 10, 80), (3, -10, 120), (4, 0, 0)])
    play.scale("note", [(0, 0.3, 0.3), (0.5, 1, 1), (3.5, 1, 1), (4, 0.3, 0.3)])
    return sk


def toy_car_skeleton():
    sk = spine.Skeleton("toycar")
    sk.bone("root")
    _regions(sk, [("body", "root", 0, 0, art.car_body, 200, 120), ("key", "root", 0, 80, art.wind_key, 60, 52),
                  ("wheel1", "root", -48, -34, art.car_wheel, 42, 42), ("wheel2", "root", 48, -34, art.car_wheel, 42, 42)])
    wind = sk.animation("aniIdle")
    wind.rotate("key", [(0, 0), (0.25, -90), (0.5, -180), (0.75, -270), (1, -360)], None)
    wind.translate("body", [(0, 0, 0), (0.5, 0, 3), (1, 0, 0)])
    drive = sk.animation("aniIdle2")
    for wheel in ("wheel1", "wheel2"):
        drive.rotate(wheel, [(0, 0), (0.1, 120), (0.2, 240), (0.3, 360)], None)
    drive.translate("body", [(0, 0, 0), (0.15, 0, 4), (0.3, 0, 0)])
    return sk


def jack_in_the_box_skeleton():
    sk = spine.Skeleton("xiaochoubox")
    sk.bone("root")
    # drawn larger: the room shows the box at 0.5
    _regions(sk, [("spring", "root", 0, 40, art.spring, 120, 160), ("clown", "spring", 0, 0, art.clown, 200, 220),
                  ("body", "root", 0, 0, art.box_body, 320, 300), ("lid", "root", -160, 160, art.box_lid, 340, 50)])
    sk.slots.sort(key=lambda s: ["spring", "clown", "body", "lid"].index(s["name"]))
    sk.attachments["lid"]["lid"]["x"] = 160
    a = sk.animation("aniIdle")
    a.rotate("lid", [(0, 0), (0.15, 110), (1.6, 110), (1.9, 0)])
    a.translate("spring", [(0, 0, 0), (0.15, 0, 0), (0.4, 0, 230), (0.6, 0, 190), (0.8, 0, 220), (1.5, 0, 220),
                           (1.8, 0, 0)])
    a.rotate("clown", [(0.4, 0), (0.6, 12), (0.8, -12), (1.0, 8), (1.2, -8), (1.4, 0)])
    return sk


SKELETONS = {"audio": radio_skeleton, "jita": guitar_skeleton, "musicbox": music_box_skeleton,
             "toycar": toy_car_skeleton, "xiaochoubox": jack_in_the_box_skeleton}


def _skeleton(make, folder):
    def build(out):
        make().write(os.path.join(out, folder))
    return build


def _flight(out):
    plist.write(os.path.join(out, FOLDER + "fly.plist"), flight_plist())


def targets():
    here = os.path.dirname(__file__)
    deps = [os.path.join(here, "..", "art", "livingroom.py")]
    out = [Target([p], draw.picture_writer(p, m), deps) for p, m in sorted(PICTURES.items())]
    out.append(Target([FOLDER + "fly.plist"], _flight))
    for name, make in sorted(SKELETONS.items()):
        folder = "game/skeleton/%s" % name
        out.append(Target(["%s/%s.%s" % (folder, name, e) for e in ("json", "atlas", "png")],
                          _skeleton(make, folder), deps))
    return out
