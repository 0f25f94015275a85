"""The photo garden: four more backdrops (the first is the home's garden), their round scene
buttons, the bar they sit on, the viewfinder marks, the photo's frame and the live-camera button.

Backdrops are room-sized (1363 x 768); the puppy stands near the bottom middle, so each scene keeps
its ground there open and puts its landmarks to the sides.
"""
import math
import random

from art import home, scenery, ui
from lib import draw
from lib.draw import PALETTE, Svg, fmt, shade, star_points

W, H = home.W, home.H
BUTTON = 120
GROUND = 520


def _sun(s, cx, cy, r, rays=True):
    if rays:
        for i in range(12):
            a = math.radians(i * 30)
            s.line(cx + (r + 14) * math.cos(a), cy + (r + 14) * math.sin(a),
                   cx + (r + 40) * math.cos(a), cy + (r + 40) * math.sin(a), "#f5c242", width=8)
    s.circle(cx, cy, r, PALETTE["sun"], stroke="#f5c242", width=6)


def _tree(s, x, y, size, leaf):
    s.rect(x - size * 0.12, y - size * 0.9, size * 0.24, size * 0.9, PALETTE["wood_dark"], r=size * 0.06)
    for dx, dy, r in ((-0.35, -1.0, 0.42), (0.35, -1.05, 0.44), (0, -1.45, 0.5), (0, -0.95, 0.38)):
        s.circle(x + dx * size, y + dy * size, r * size, leaf, stroke=shade(leaf, 0.7))


def flower_garden():
    """Stroking: a flower garden with a pond, a bench and butterflies."""
    s = Svg(W, H)
    scenery.sky(s, W, H, "#8ad3f2", "#f1faff")
    for cx, cy, cw in ((300, 110, 210), (900, 90, 240)):
        draw.cloud(s, cx, cy, cw)
    scenery.hills(s, W, H, 420, "#bfe59a", 71, amp=60)
    s.rect(0, GROUND, W, H - GROUND, PALETTE["grass"], stroke=None)
    # a hedge of roses along the back
    for x in range(-20, W + 60, 90):
        s.circle(x, GROUND - 10, 62, PALETTE["leaf"], stroke=shade(PALETTE["leaf"], 0.7))
    rng = random.Random(72)
    for _ in range(34):
        draw.flower(s, rng.uniform(10, W - 10), rng.uniform(GROUND - 60, GROUND + 10), rng.uniform(8, 12),
                    rng.choice([PALETTE["red"], PALETTE["pink"], PALETTE["white"]]))
    # the pond on the left, a bench on the right
    s.ellipse(230, 650, 190, 58, "#6fc3ea", stroke="#4d9cc4", width=6)
    s.ellipse(190, 640, 70, 14, PALETTE["white"], stroke=None, opacity=0.5)
    for x in (120, 320):
        s.ellipse(x, 660, 26, 10, PALETTE["green"], width=3)
    s.rect(1030, 560, 240, 22, PALETTE["wood"], r=6)
    s.rect(1030, 600, 240, 20, PALETTE["wood"], r=6)
    for x in (1050, 1230):
        s.rect(x, 600, 18, 70, PALETTE["wood_dark"], r=4)
    s.rect(1030, 520, 240, 22, PALETTE["wood"], r=6)
    scenery.meadow_flowers(s, W, 620, 760, 73, n=50)
    for cx, cy, colour in ((420, 300, PALETTE["purple"]), (980, 260, PALETTE["orange"])):
        s.ellipse(cx - 14, cy, 16, 22, colour, rotate=-25, width=3)
        s.ellipse(cx + 14, cy, 16, 22, colour, rotate=25, width=3)
        s.rect(cx - 3, cy - 14, 6, 28, PALETTE["ink"], r=3, stroke=None)
    return s


def snowy_hill():
    """Cool: a snowy hillside with pines, a snowman and falling snow."""
    s = Svg(W, H)
    scenery.sky(s, W, H, "#9ec7ef", "#eef5ff")
    scenery.hills(s, W, H, 400, "#e9f1fb", 81, amp=80)
    s.rect(0, GROUND, W, H - GROUND, "#f7fbff", stroke=None)
    s.path("M0,%d Q%d,%d %d,%d L%d,%d L0,%d Z" % (GROUND + 20, W / 2, GROUND - 30, W, GROUND + 20, W, H, H),
           "#ffffff", stroke="#c9d9ec", width=4)
    for x, y, size in ((110, 560, 170), (400, 520, 130), (1120, 540, 160), (1270, 580, 190)):
        for k in range(3):
            w, top = size * (0.55 - k * 0.13), y - size * (0.35 + k * 0.28)
            s.polygon([(x, top - size * 0.3), (x + w, top + size * 0.12), (x - w, top + size * 0.12)],
                      "#3f8f5c", stroke="#2c6a42", width=4)
            s.path("M%s,%s Q%s,%s %s,%s" % (fmt(x - w * 0.6), fmt(top + size * 0.02), fmt(x), fmt(top - size * 0.06),
                                           fmt(x + w * 0.6), fmt(top + size * 0.02)), "none",
                   stroke=PALETTE["white"], width=8)
        s.rect(x - 12, y - 10, 24, 30, PALETTE["wood_dark"], r=4)
    # the snowman, with a scarf and a carrot nose
    sx = 920
    s.circle(sx, 640, 70, PALETTE["white"], stroke="#c9d9ec")
    s.circle(sx, 545, 48, PALETTE["white"], stroke="#c9d9ec")
    s.rect(sx - 46, 578, 92, 16, PALETTE["red"], r=8)
    s.polygon([(sx, 540), (sx + 40, 548), (sx, 554)], PALETTE["orange"], width=3)
    for dx in (-16, 16):
        s.circle(sx + dx, 528, 6, PALETTE["ink"], stroke=None)
    s.rect(sx - 34, 478, 68, 18, PALETTE["navy"], r=4)
    s.rect(sx - 24, 440, 48, 44, PALETTE["navy"], r=6)
    rng = random.Random(82)
    for _ in range(90):
        s.circle(rng.uniform(0, W), rng.uniform(0, H - 120), rng.uniform(3, 7), PALETTE["white"], stroke=None,
                 opacity=0.9)
    return s


def sunny_beach():
    """Hot: a blazing beach with the sea, a sunshade and a sandcastle."""
    s = Svg(W, H)
    scenery.sky(s, W, H, "#5fc1f0", "#fff2c9")
    _sun(s, 1180, 120, 70)
    draw.cloud(s, 400, 110, 200)
    s.rect(0, 380, W, 150, s.linear_gradient([(0, "#3ba6dc"), (1, "#7fd3ee")]), stroke=None)
    for y in (420, 470):
        for x in range(20, W, 160):
            s.path("M%d,%d q20,-12 40,0 q20,12 40,0" % (x, y), "none", stroke=PALETTE["white"], width=4, opacity=0.7)
    s.path("M0,520 Q340,480 680,515 T%d,505 L%d,%d L0,%d Z" % (W, W, H, H), "#f8dc9a", stroke="#dcb468", width=5)
    rng = random.Random(91)
    for _ in range(40):
        s.circle(rng.uniform(0, W), rng.uniform(560, 760), 2.5, "#d6ad62", stroke=None)
    # the sunshade on the right, a sandcastle and a bucket on the left
    s.line(1120, 380, 1150, 690, PALETTE["white"], width=10)
    for i, colour in enumerate((PALETTE["red"], PALETTE["white"], PALETTE["red"], PALETTE["white"])):
        a0, a1 = math.radians(200 + i * 35), math.radians(200 + (i + 1) * 35)
        s.path("M1115,380 L%s,%s A170,110 0 0 1 %s,%s Z" % (fmt(1115 + 170 * math.cos(a0)), fmt(380 + 110 * math.sin(a0)),
                                                            fmt(1115 + 170 * math.cos(a1)), fmt(380 + 110 * math.sin(a1))),
               colour, stroke="#c9463f", width=4)
    s.rect(1040, 650, 200, 50, PALETTE["blue"], r=10)
    s.rect(120, 590, 170, 90, "#e9c57f", stroke="#c69a4e")
    for x in (110, 250):
        s.rect(x, 540, 50, 140, "#e9c57f", stroke="#c69a4e")
        for k in range(3):
            s.rect(x + k * 18, 528, 12, 16, "#e9c57f", stroke="#c69a4e", width=3)
    s.path("M190,680 L190,620 Q205,600 220,620 L220,680 Z", "#b9874a", stroke=None)
    s.polygon([(275, 500), (275, 540), (305, 520)], PALETTE["red"], width=3)
    s.rect(340, 640, 60, 56, PALETTE["yellow"], r=8)
    s.path("M340,650 Q370,600 400,650", "none", stroke=PALETTE["grey_dark"], width=4)
    return s


def park_track():
    """Running about: a park with a winding path, tall trees and a kite in the sky."""
    s = Svg(W, H)
    scenery.sky(s, W, H, "#7fcdf2", "#e8f7fd")
    for cx, cy, cw in ((180, 140, 180), (760, 100, 220), (1200, 170, 160)):
        draw.cloud(s, cx, cy, cw)
    scenery.hills(s, W, H, 440, "#a9dc84", 101, amp=70)
    s.rect(0, GROUND, W, H - GROUND, PALETTE["grass"], stroke=None)
    s.path("M-20,%d C300,600 500,520 700,560 S1100,700 %d,600 L%d,680 C1100,780 700,640 500,620 S200,740 -20,720 Z"
           % (640, W + 20, W + 20), "#f1d9a6", stroke="#d2b071", width=5)
    for x, y, size, leaf in ((120, 520, 150, PALETTE["leaf"]), (330, 500, 110, "#5fb24e"),
                             (1060, 510, 120, "#5fb24e"), (1260, 530, 160, PALETTE["leaf"])):
        _tree(s, x, y, size, leaf)
    # the kite and its string
    s.polygon([(880, 150), (940, 210), (880, 290), (820, 210)], PALETTE["pink"], width=4)
    s.line(880, 150, 880, 290, shade(PALETTE["pink"], 0.7), width=3)
    s.line(820, 210, 940, 210, shade(PALETTE["pink"], 0.7), width=3)
    s.path("M880,290 Q860,340 900,380 T880,470", "none", stroke=PALETTE["grey_dark"], width=3)
    for k, colour in enumerate((PALETTE["yellow"], PALETTE["blue"], PALETTE["yellow"])):
        s.polygon([(872 + k * 6, 310 + k * 40), (892 + k * 6, 300 + k * 40), (884 + k * 6, 322 + k * 40)], colour,
                  width=2)
    # a ball and little flags along the path
    s.circle(560, 600, 26, PALETTE["red"])
    s.path("M536,596 Q560,612 584,596", "none", stroke=PALETTE["white"], width=5)
    for x in (250, 480, 900, 1150):
        s.line(x, 560, x, 490, PALETTE["wood_dark"], width=6)
        s.polygon([(x, 490), (x + 40, 505), (x, 520)], PALETTE["orange"], width=3)
    scenery.meadow_flowers(s, W, 640, 760, 102, n=40)
    return s


BACKDROPS = {2: flower_garden, 3: snowy_hill, 4: sunny_beach, 5: park_track}


def scene_button(n):
    """A round window onto backdrop n: a tiny version of its scene inside a white ring."""
    s = Svg(BUTTON, BUTTON)
    c, r = BUTTON / 2, BUTTON / 2 - 8
    s.circle(c, c + 3, r + 4, shade(PALETTE["ink"], 1.0), stroke=None, opacity=0.25)
    scene = (home.outdoor if n == 1 else BACKDROPS[n])()
    clip = s.uid("clip")
    s.defs.append('<clipPath id="%s"><circle cx="%s" cy="%s" r="%s"/></clipPath>' % (clip, fmt(c), fmt(c), fmt(r)))
    # a square from the middle of the backdrop, as tall as the backdrop, fills the window
    k = 2 * r / H
    s.add('<g clip-path="url(#%s)"><g transform="translate(%s,%s) scale(%s) translate(%s,0)">%s</g></g>'
          % (clip, fmt(c - r), fmt(c - r), fmt(k), fmt(-(W - H) / 2), scene.body()))
    s.circle(c, c, r, "none", stroke=PALETTE["white"], width=8)
    s.circle(c, c, r + 4, "none", stroke=PALETTE["grey_dark"], width=2)
    return s


def selected_mark():
    """The ring and star that mark the scene now shown; it sits over its button."""
    s = Svg(BUTTON, BUTTON)
    c = BUTTON / 2
    s.circle(c, c, BUTTON / 2 - 6, "none", stroke=PALETTE["sun"], width=10)
    s.polygon(star_points(BUTTON - 22, 22, 18, 8), PALETTE["sun"], stroke="#e0a92a", width=3)
    return s


def button_bar(width, height):
    """The soft rounded tray the scene buttons rest on."""
    s = Svg(width, height)
    s.rect(6, 10, width - 12, height - 14, PALETTE["ink"], r=height / 2 - 6, stroke=None, opacity=0.2)
    s.rect(6, 4, width - 12, height - 14, s.linear_gradient([(0, "#fff7e6"), (1, "#f3dcb0")]), r=height / 2 - 6,
           stroke="#c99c5e", width=5)
    for x in (40, width - 40):
        draw.paw(s, x, height / 2, 12, "#e5c187", stroke=None)
    return s


def viewfinder_corner(right, bottom):
    """One corner bracket of the viewfinder, its bend at the picture's matching corner."""
    size, arm = 96, 16
    s = Svg(size, size)
    x0 = size - 6 if right else 6
    y0 = size - 6 if bottom else 6
    dx = -1 if right else 1
    dy = -1 if bottom else 1
    d = "M%s,%s L%s,%s L%s,%s" % (fmt(x0), fmt(y0 + dy * (size - 20)), fmt(x0), fmt(y0), fmt(x0 + dx * (size - 20)),
                                 fmt(y0))
    s.path(d, "none", stroke=shade(PALETTE["ink"], 1.0), width=arm + 6, opacity=0.25)
    s.path(d, "none", stroke=PALETTE["white"], width=arm)
    return s


def viewfinder_centre():
    s = Svg(90, 90)
    for stroke, width, opacity in ((PALETTE["ink"], 10, 0.25), (PALETTE["white"], 6, None)):
        s.circle(45, 45, 26, "none", stroke=stroke, width=width, opacity=opacity)
        for x1, y1, x2, y2 in ((45, 4, 45, 24), (45, 66, 45, 86), (4, 45, 24, 45), (66, 45, 86, 45)):
            s.line(x1, y1, x2, y2, stroke, width=width, opacity=opacity)
    return s


def photo_frame():
    """A wooden photo frame with a clear middle; it is stretched over the whole screen."""
    w, h, border = 1024, 768, 34
    s = Svg(w, h)
    wood = s.linear_gradient([(0, "#d9a46b"), (1, "#a86d3b")])
    s.path("M0,0 H%d V%d H0 Z M%d,%d V%d H%d V%d Z" % (w, h, border, border, h - border, w - border, border),
           wood, stroke="#7e4f27", width=6, extra='fill-rule="evenodd"')
    s.rect(border - 4, border - 4, w - 2 * border + 8, h - 2 * border + 8, "none", r=6, stroke=PALETTE["cream"],
           width=8)
    for x, y in ((border / 2, border / 2), (w - border / 2, border / 2), (border / 2, h - border / 2),
                 (w - border / 2, h - border / 2)):
        s.circle(x, y, 9, PALETTE["sun"], stroke="#b07a12", width=3)
    return s


def _swap_arrows(s):
    for start, end, tip in (((26, 24), (74, 24), (80, 24)), ((74, 84), (26, 84), (20, 84))):
        s.path("M%d,%d Q50,%d %d,%d" % (start[0], start[1], start[1] - 10 if start[1] < 50 else start[1] + 10,
                                        end[0], end[1]), "none", stroke=PALETTE["white"], width=6)
        side = 1 if tip[0] > 50 else -1
        s.polygon([(tip[0], tip[1]), (tip[0] - side * 12, tip[1] - 8), (tip[0] - side * 12, tip[1] + 8)],
                  PALETTE["white"], stroke=None)


def live_camera():
    """The live camera: a camera with the swap arrows of a device's camera switch."""
    s = ui.round_button(110, PALETTE["purple"], "camera")
    s.add('<g transform="scale(1.1)">')
    _swap_arrows(s)
    s.add("</g>")
    return s


def photo_camera():
    return ui.round_button(120, PALETTE["orange"], "camera")
