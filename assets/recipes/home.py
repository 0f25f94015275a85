"""The house: room backdrops, the home's container layouts, the bathroom and the fireplace."""
import os

from build import Target
from art import home
from lib import draw, layout, plist, spine
from lib.draw import PALETTE, Svg
from lib.layout import image, panel

W, H = home.W, home.H
NONE = "base/none.png"

PICTURES = {
    "game/background/bathroom.png": home.bathroom,
    "game/background/dining/bg01.png": home.dining,
    "game/background/bedroom.png": home.bedroom,
    "game/background/background/background1.png": home.outdoor,
    "game/background/study.png": home.study,
    "game/livingroom/bg.png": home.living_room,
    "game/bathroom/bubble.png": home.foam_bubble,
    "game/bathroom/water.png": home.water_drop,
}
for _tool, _make in (("shampoo", home.shampoo), ("spray", home.spray), ("towel", home.towel),
                     ("hair", home.hair_dryer)):
    PICTURES["game/bathroom/%s.png" % _tool] = _make
    PICTURES["game/bathroom/%s_01.png" % _tool] = (lambda m: lambda: m(True))(_make)
for _n in range(1, 9):
    PICTURES["game/bathroom/bubble/%03d.png" % _n] = (lambda n: lambda: home.floating_bubble(n))(_n)

# Where the puppy's drops sit on its fur, from the room's centre (the puppy stands on "model").
MODEL_SPOT = (0, -150)
DROPS = [(-70, 60), (10, 90), (75, 40), (-40, -10), (45, -30), (-85, -70), (0, -60),
         (80, -100), (-40, 120), (40, 140)]


def container(name):
    return layout.document(panel(name, W, H))


def bathroom_layout():
    kids = [image("bg", NONE, z=0),
            image("model", NONE, x=MODEL_SPOT[0], y=MODEL_SPOT[1], z=1),
            image("shampoo", "game/bathroom/shampoo.png", x=-440, y=40, z=20),
            image("spray", "game/bathroom/spray.png", x=-420, y=-150, z=20),
            image("towel", "game/bathroom/towel.png", x=440, y=40, z=20),
            image("hair", "game/bathroom/hair.png", x=430, y=-190, z=20),
            image("bladder", NONE, x=-250, y=-230, z=5)]
    mx, my = MODEL_SPOT
    for i, (dx, dy) in enumerate(DROPS, 1):
        kids.append(image("water%03d" % i, "game/bathroom/water.png", x=mx + dx, y=my + dy,
                          z=30, visible=False))
    return layout.document(panel("bathroom", W, H, children=kids))


def living_room_layout():
    kids = [image("background", "game/livingroom/bg.png", z=0),
            image("fire", NONE, x=290 - W / 2, y=H / 2 - 470, z=2),
            image("model", NONE, x=-20, y=-60, z=3, visible=False)]
    return layout.document(panel("livingRoom", W, H, children=kids))


LAYOUTS = {
    "game/json/lookSceneBg.json": lambda: container("lookSceneBg"),
    "game/json/lookSceneTool.json": lambda: container("lookSceneTool"),
    "game/json/bathroom.json": bathroom_layout,
    "game/json/livingRoom.json": living_room_layout,
}


# Skeletons ---------------------------------------------------------------------------------------
def _flame(w, h, outer, inner):
    s = Svg(w, h)
    # The tip sits 4 below the top so its outline's point stays in the picture.
    s.path("M%d,%d C%d,%d %d,%d %d,4 C%d,%d %d,%d %d,%d Z" % (
        w / 2, h - 4, -w * 0.2, h * 0.7, w * 0.3, h * 0.35, w / 2, w * 0.7, h * 0.35, w * 1.2, h * 0.7,
        w / 2, h - 4), outer, stroke=draw.shade(outer, 0.75), width=4)
    s.ellipse(w / 2, h * 0.7, w * 0.22, h * 0.24, inner, stroke=None)
    return s


def fire_skeleton():
    sk = spine.Skeleton("fire")
    sk.bone("root")
    flames = [("back", -40, 0, 90, 130, PALETTE["red"]), ("middle", 0, 0, 110, 170, PALETTE["orange"]),
              ("front", 42, 0, 80, 120, PALETTE["sun"])]
    for name, x, y, w, h, colour in flames:
        sk.bone(name, "root", x, y)
        sk.slot(name, name, name)
        sk.region(name, name, _flame(w, h, colour, PALETTE["yellow"]), 0, h / 2)
    a = sk.animation("aniFire")
    for i, (name, *_rest) in enumerate(flames):
        k = 0.08 * i
        a.scale(name, [(0, 1, 1), (0.2 + k, 0.9, 1.12), (0.45, 1.08, 0.92), (0.7 - k, 0.95, 1.08), (0.9, 1, 1)])
        a.rotate(name, [(0, 0), (0.3, 4 - 3 * i), (0.6, -4 + 3 * i), (0.9, 0)])
    return sk


def _gel_drop(w, h):
    s = Svg(w, h)
    s.path("M%d,4 C%d,%d %d,%d %d,%d C%d,%d %d,%d %d,4 Z" % (w / 2, w * 0.9, h * 0.5, w * 0.9, h - 4, w / 2, h - 4,
                                                           w * 0.1, h - 4, w * 0.1, h * 0.5, w / 2),
           PALETTE["pink"], stroke=draw.shade(PALETTE["pink"], 0.7), width=3)
    s.ellipse(w * 0.4, h * 0.6, w * 0.12, h * 0.14, PALETTE["white"], stroke=None, opacity=0.8)
    return s


def gel_skeleton():
    sk = spine.Skeleton("gel")
    sk.bone("root")
    for i in range(3):
        name = "drop%d" % i
        sk.bone(name, "root", 0, 0)
        sk.slot(name, name, name)
        sk.region(name, name, _gel_drop(26, 34))
    a = sk.animation("aniIdle")
    for i in range(3):
        start = 0.2 * i
        a.translate("drop%d" % i, [(0, 0, 0), (start, 0, 0), (start + 0.6, 0, -70), (0.6 + 0.4, 0, -70)], None)
        a.scale("drop%d" % i, [(0, 0.4, 0.4), (start, 0.4, 0.4), (start + 0.2, 1, 1.1), (start + 0.6, 0.7, 0.9),
                               (1.0, 0.4, 0.4)], None)
    return sk


def _skeleton(make, folder):
    def build(out):
        make().write(os.path.join(out, folder))
    return build


# Particles ---------------------------------------------------------------------------------------
PARTICLES = {
    # warm air: soft orange puffs blown to the left
    "particles/dryer.plist": ("dryer.png", "#ffb86b", dict(
        maxParticles=40, duration=-1, angle=160, angleVariance=12, speed=260, speedVariance=40,
        gravityy=0, particleLifespan=0.6, startParticleSize=26, finishParticleSize=60)),
    # shower water falling down to the left
    "particles/shower2.plist": ("shower.png", "#6fc8f5", dict(
        maxParticles=90, duration=-1, angle=235, angleVariance=10, speed=320, speedVariance=50,
        gravityy=-500, particleLifespan=0.7, startParticleSize=18, finishParticleSize=10,
        finishColorAlpha=0.6)),
    # a bubble bursting into sparkles
    "particles/balloon.plist": ("balloon.png", "#bfe9ff", dict(
        maxParticles=30, duration=0.2, angle=90, angleVariance=180, speed=200, speedVariance=60,
        gravityy=-80, particleLifespan=0.5, startParticleSize=22, finishParticleSize=4)),
}


def _particles(path, texture, colour, overrides):
    def build(out):
        folder = os.path.dirname(os.path.join(out, path))
        draw.save_png(home.particle_dot(colour), os.path.join(folder, texture))
        plist.write(os.path.join(out, path), plist.particles(texture, **overrides))
    return build




def targets():
    art = [os.path.join(os.path.dirname(__file__), "..", "art", "home.py"),
           os.path.join(os.path.dirname(__file__), "..", "art", "scenery.py")]
    out = [Target([p], draw.picture_writer(p, m), art) for p, m in sorted(PICTURES.items())]
    out += [Target([p], layout.layout_writer(p, m)) for p, m in sorted(LAYOUTS.items())]
    out += [
        Target(["game/skeleton/piantou/Rorer/fire.%s" % e for e in ("json", "atlas", "png")],
               _skeleton(fire_skeleton, "game/skeleton/piantou/Rorer"), art),
        Target(["game/skeleton/bathroom/gel.%s" % e for e in ("json", "atlas", "png")],
               _skeleton(gel_skeleton, "game/skeleton/bathroom"), art),
    ]
    out += [Target([p, os.path.join(os.path.dirname(p), tex)], _particles(p, tex, c, o), art)
            for p, (tex, c, o) in sorted(PARTICLES.items())]
    return out
