"""The house: the rooms' backdrops, the bathroom's tools, foam and bubbles, the fireplace."""
import math
import random

from lib import draw
from lib.draw import PALETTE, Svg, fmt, shade

W, H = 1363, 768
FLOOR_Y = 560          # where the walls meet the floor, from the top


def _wall(s, colour, stripe=None):
    s.rect(0, 0, W, FLOOR_Y, colour, stroke=None)
    if stripe:
        for x in range(0, W, 90):
            s.rect(x, 0, 45, FLOOR_Y, stripe, stroke=None, opacity=0.35)
    s.rect(0, FLOOR_Y - 14, W, 18, shade(colour, 0.8), stroke=None)


def _floor(s, colour, boards=True):
    s.rect(0, FLOOR_Y, W, H - FLOOR_Y, colour, stroke=None)
    if boards:
        for y in range(FLOOR_Y + 40, H, 52):
            s.line(0, y, W, y, shade(colour, 0.82), width=3)
        for i, y in enumerate(range(FLOOR_Y, H, 52)):
            for x in range(120 + (i % 2) * 160, W, 320):
                s.line(x, y, x, y + 52, shade(colour, 0.82), width=3)


def _window(s, x, y, w, h, sky_top="#8fd6f5"):
    s.rect(x - 12, y - 12, w + 24, h + 24, PALETTE["white"], r=14, stroke="#d8b57a", width=6)
    s.rect(x, y, w, h, s.linear_gradient([(0, sky_top), (1, "#e8f7fd")]), r=6, stroke=None)
    draw.cloud(s, x + w * 0.35, y + h * 0.35, w * 0.45)
    s.line(x + w / 2, y, x + w / 2, y + h, "#d8b57a", width=7)
    s.line(x, y + h / 2, x + w, y + h / 2, "#d8b57a", width=7)
    s.rect(x - 26, y + h + 8, w + 52, 18, PALETTE["white"], r=8, stroke="#d8b57a", width=5)


def _rug(s, cx, cy, rx, ry, colour):
    s.ellipse(cx, cy, rx, ry, colour, stroke=shade(colour, 0.7), width=6)
    s.ellipse(cx, cy, rx * 0.78, ry * 0.7, shade(colour, 1.25), stroke=None)


def _plant(s, x, y, scale=1.0):
    for a in (-40, -15, 10, 35):
        r = math.radians(a - 90)
        s.ellipse(x + 60 * scale * math.cos(r), y - 40 * scale + 50 * scale * math.sin(r), 22 * scale,
                  50 * scale, PALETTE["leaf"], rotate=a)
    s.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (fmt(x - 40 * scale), fmt(y - 30 * scale), fmt(x + 40 * scale),
                                            fmt(y - 30 * scale), fmt(x + 30 * scale), fmt(y + 40 * scale),
                                            fmt(x - 30 * scale), fmt(y + 40 * scale)), PALETTE["orange"])


def _frame_picture(s, x, y, w, h, paint):
    s.rect(x, y, w, h, PALETTE["wood"], r=8)
    s.rect(x + 12, y + 12, w - 24, h - 24, PALETTE["cream"], r=4, stroke=None)
    paint(s, x + 12, y + 12, w - 24, h - 24)


def _paw_painting(s, x, y, w, h):
    draw.paw(s, x + w / 2, y + h / 2, min(w, h) * 0.28, PALETTE["pink"], stroke=None)


def _sun_painting(s, x, y, w, h):
    s.rect(x, y + h * 0.6, w, h * 0.4, PALETTE["grass"], stroke=None)
    s.circle(x + w * 0.7, y + h * 0.35, min(w, h) * 0.18, PALETTE["sun"], stroke=None)


# Rooms ------------------------------------------------------------------------------------------
def bathroom():
    s = Svg(W, H)
    s.rect(0, 0, W, FLOOR_Y, "#dff1f8", stroke=None)
    for y in range(0, FLOOR_Y, 70):
        for x in range((y // 70 % 2) * 35, W, 70):
            s.rect(x + 3, y + 3, 64, 64, "#c7e6f3", r=8, stroke=None)
    s.rect(0, 330, W, 16, PALETTE["blue"], stroke=None, opacity=0.6)
    s.rect(0, FLOOR_Y, W, H - FLOOR_Y, "#b9dce9", stroke=None)
    for x in range(0, W, 96):
        for y in range(FLOOR_Y, H, 48):
            s.rect(x + 2 + (y // 48 % 2) * 48, y + 2, 92, 44, "#a6cfdf", r=6, stroke=None)
    _window(s, 980, 90, 220, 170)
    # mirror and basin on the left
    s.ellipse(200, 200, 90, 110, "#e8f7fd", stroke="#9fb3c0", width=8)
    s.path("M150,150 L190,120", "none", stroke=PALETTE["white"], width=10)
    s.rect(110, 330, 180, 40, PALETTE["white"], r=18, stroke="#9fb3c0", width=6)
    s.rect(175, 370, 50, 190, PALETTE["white"], r=10, stroke="#9fb3c0", width=6)
    s.rect(188, 300, 24, 36, PALETTE["grey"], r=8)
    # the tub the puppy stands in front of
    s.path("M330,450 L1030,450 C1020,600 940,650 680,650 C420,650 340,600 330,450 Z", PALETTE["white"],
           stroke="#9fb3c0", width=8)
    s.rect(310, 430, 740, 36, PALETTE["white"], r=18, stroke="#9fb3c0", width=8)
    for x in (420, 940):
        s.rect(x - 16, 640, 32, 40, PALETTE["yellow"], r=10)
    s.path("M1000,430 L1000,330 C1000,300 1060,300 1060,330", "none", stroke=PALETTE["grey_dark"], width=12)
    for i in range(14):
        rng = random.Random(i)
        s.circle(360 + i * 48, 440 - rng.uniform(0, 40), rng.uniform(14, 26), PALETTE["white"],
                 stroke="#cfe6f0", width=3, opacity=0.95)
    s.ellipse(1210, 700, 110, 34, PALETTE["pink"], stroke=shade(PALETTE["pink"], 0.7), width=5)
    _duck(s, 880, 420)
    # a towel rail by the window
    s.rect(1090, 330, 160, 14, PALETTE["grey_dark"], r=7, stroke=None)
    return s


def _duck(s, x, y):
    s.ellipse(x, y, 46, 32, PALETTE["yellow"], stroke="#d9a43a")
    s.circle(x + 28, y - 34, 24, PALETTE["yellow"], stroke="#d9a43a")
    s.path("M%s,%s L%s,%s L%s,%s Z" % (fmt(x + 48), fmt(y - 38), fmt(x + 70), fmt(y - 30), fmt(x + 48),
                                       fmt(y - 24)), PALETTE["orange"])
    s.circle(x + 34, y - 40, 4, PALETTE["ink"], stroke=None)


def dining():
    s = Svg(W, H)
    _wall(s, "#fff1d6", "#ffe2b0")
    _floor(s, "#e2b07a")
    _window(s, 140, 100, 230, 180)
    # cupboard with plates
    s.rect(930, 120, 330, 440, PALETTE["wood"], r=14)
    for y in (150, 270):
        s.rect(955, y, 280, 100, "#fff8ea", r=8, stroke=PALETTE["wood_dark"], width=4)
        for i in range(4):
            s.circle(995 + i * 66, y + 50, 28, PALETTE["white"], stroke=PALETTE["blue"], width=5)
    s.rect(955, 400, 130, 140, shade(PALETTE["wood"], 0.9), r=8)
    s.rect(1105, 400, 130, 140, shade(PALETTE["wood"], 0.9), r=8)
    s.circle(1070, 470, 8, PALETTE["yellow"])
    s.circle(1120, 470, 8, PALETTE["yellow"])
    # table with a checked cloth
    s.rect(420, 420, 420, 30, PALETTE["wood_dark"], r=10)
    s.path("M410,380 L850,380 L870,470 L390,470 Z", PALETTE["red"], stroke=shade(PALETTE["red"], 0.7), width=5)
    for x in range(420, 850, 40):
        s.rect(x, 384, 20, 84, PALETTE["white"], stroke=None, opacity=0.45)
    for x in (440, 810):
        s.rect(x, 470, 26, 150, PALETTE["wood_dark"], r=8)
    s.ellipse(630, 372, 60, 16, PALETTE["white"], stroke=PALETTE["grey"], width=4)
    s.circle(600, 350, 22, PALETTE["red"], stroke=shade(PALETTE["red"], 0.7), width=4)
    s.circle(650, 346, 20, PALETTE["green"], stroke=shade(PALETTE["green"], 0.7), width=4)
    _frame_picture(s, 520, 110, 200, 150, _sun_painting)
    _rug(s, 640, 690, 330, 50, PALETTE["sun"])
    return s


def living_room():
    s = Svg(W, H)
    _wall(s, "#e4f3da", "#cfe9bf")
    _floor(s, "#d9a36d")
    _window(s, 1000, 100, 220, 180)
    # fireplace (its flames are a skeleton of their own)
    s.rect(120, 200, 340, 360, "#d97b5a", r=12, stroke="#a5553b", width=6)
    for y in range(215, 545, 40):
        for x in range(130 + (y // 40 % 2) * 30, 450, 60):
            s.rect(x, y, 52, 32, "#e8906f", r=4, stroke=None)
    s.rect(100, 180, 380, 36, PALETTE["wood"], r=10)
    s.path("M190,560 L190,380 C190,300 390,300 390,380 L390,560 Z", "#3f2a22", stroke="#2a1b15", width=6)
    for x in (230, 290, 350):
        s.rect(x - 26, 530, 52, 22, PALETTE["wood_dark"], r=10)
    s.ellipse(220, 150, 30, 30, PALETTE["sun"], stroke="#d9a43a")
    _frame_picture(s, 600, 120, 240, 170, _paw_painting)
    # sofa
    s.rect(620, 390, 380, 150, PALETTE["purple"], r=40)
    s.rect(600, 450, 60, 120, shade(PALETTE["purple"], 0.9), r=26)
    s.rect(960, 450, 60, 120, shade(PALETTE["purple"], 0.9), r=26)
    s.rect(650, 460, 320, 80, shade(PALETTE["purple"], 1.2), r=22)
    _rug(s, 700, 690, 360, 56, PALETTE["blue"])
    _plant(s, 1240, 520, 1.2)
    return s


def bedroom():
    s = Svg(W, H)
    _wall(s, "#fde4ee", "#fbd0e0")
    _floor(s, "#c99065")
    _window(s, 560, 90, 240, 180, "#6d8fd6")
    for i in range(6):
        rng = random.Random(i + 50)
        s.polygon(draw.star_points(590 + rng.uniform(0, 180), 120 + rng.uniform(0, 60), 9, 4), PALETTE["sun"],
                  stroke=None)
    # bed: all of it inside the part a 4:3 screen shows (x 170 and beyond)
    s.rect(196, 330, 56, 260, PALETTE["wood"], r=20)
    s.rect(230, 420, 330, 130, PALETTE["white"], r=20, stroke=PALETTE["grey"], width=5)
    s.rect(330, 410, 230, 150, PALETTE["blue"], r=26)
    s.ellipse(285, 425, 50, 32, PALETTE["white"], stroke=PALETTE["grey"], width=4)
    for x in range(360, 545, 55):
        s.circle(x, 480, 10, PALETTE["white"], stroke=None, opacity=0.6)
    # wardrobe
    s.rect(930, 110, 300, 450, PALETTE["wood"], r=14)
    s.line(1080, 120, 1080, 550, PALETTE["wood_dark"], width=6)
    for x in (1060, 1100):
        s.circle(x, 330, 9, PALETTE["yellow"])
    s.ellipse(1010, 100, 40, 20, PALETTE["pink"])
    _rug(s, 720, 690, 300, 52, PALETTE["purple"])
    # a little lamp
    s.rect(840, 420, 50, 140, PALETTE["cream"], r=8, stroke=PALETTE["wood_dark"])
    s.path("M820,420 L910,420 L885,350 L845,350 Z", PALETTE["yellow"])
    return s


def outdoor():
    from art import scenery
    s = Svg(W, H)
    scenery.sky(s, W, H, "#7fcdf2", "#e8f7fd")
    s.circle(1180, 110, 64, PALETTE["sun"], stroke="#f5c242", width=6)
    for cx, cy, cw in ((220, 120, 230), (700, 80, 190)):
        draw.cloud(s, cx, cy, cw)
    scenery.hills(s, W, H, 430, "#b5e08f", 61, amp=70)
    scenery.hills(s, W, H, 500, "#98d470", 62, amp=40)
    s.rect(0, 540, W, H - 540, PALETTE["grass"], stroke=None)
    # a tree and the fence of the garden
    s.rect(150, 240, 50, 320, PALETTE["wood_dark"], r=14)
    for dx, dy, r in ((-60, -20, 90), (60, -30, 95), (0, -110, 100), (-20, 40, 80), (50, 50, 70)):
        s.circle(175 + dx, 240 + dy, r, PALETTE["leaf"], stroke=shade(PALETTE["leaf"], 0.7))
    for x in range(320, W, 64):
        s.rect(x, 470, 26, 110, PALETTE["white"], r=8, stroke="#d8b57a", width=4)
    s.rect(300, 500, W - 300, 14, PALETTE["white"], stroke="#d8b57a", width=4)
    scenery.meadow_flowers(s, W, 600, 760, 63, n=60)
    # the doghouse
    s.rect(1020, 420, 220, 170, PALETTE["red"], r=8)
    s.polygon([(990, 430), (1130, 330), (1270, 430)], PALETTE["wood"])
    s.path("M1090,590 L1090,510 C1090,470 1170,470 1170,510 L1170,590 Z", "#4a3428", stroke=None)
    return s


def study():
    s = Svg(W, H)
    _wall(s, "#efe6ff", "#e0d2ff")
    _floor(s, "#c48a5e")
    colours = [PALETTE["red"], PALETTE["blue"], PALETTE["green"], PALETTE["orange"], PALETTE["purple"],
               PALETTE["yellow"]]
    for shelf_x in (90, 1000):
        s.rect(shelf_x, 100, 280, 460, PALETTE["wood"], r=12)
        for row in range(4):
            y = 120 + row * 110
            s.rect(shelf_x + 16, y, 248, 90, "#fbf3e4", r=6, stroke=PALETTE["wood_dark"], width=4)
            rng = random.Random(row + shelf_x)
            x = shelf_x + 26
            while x < shelf_x + 240:
                bw = rng.uniform(18, 30)
                s.rect(x, y + 90 - rng.uniform(60, 80), bw, 80, rng.choice(colours), r=3, width=3)
                x += bw + 4
    _frame_picture(s, 470, 110, 180, 140, _paw_painting)
    _frame_picture(s, 700, 110, 180, 140, _sun_painting)
    _rug(s, 680, 690, 360, 56, PALETTE["green"])
    return s


# Bathroom tools: an "_01" look while in use --------------------------------------------------
def shampoo(in_use=False):
    s = Svg(120, 190)
    body = PALETTE["pink"] if not in_use else shade(PALETTE["pink"], 1.15)
    s.rect(50, 6, 20, 30, PALETTE["white"], r=6, stroke=PALETTE["grey_dark"], width=4)
    s.rect(30, 30, 60, 30, PALETTE["white"], r=8, stroke=PALETTE["grey_dark"], width=4)
    s.rect(14, 54, 92, 128, body, r=30)
    s.ellipse(60, 118, 30, 26, PALETTE["white"], stroke=None, opacity=0.9)
    for dx, dy, r in ((-8, -4, 9), (8, 6, 7), (0, 14, 5)):
        s.circle(60 + dx, 118 + dy, r, PALETTE["sky"], stroke=None)
    s.rect(26, 64, 12, 90, PALETTE["white"], r=6, stroke=None, opacity=0.4)
    return s


def spray(in_use=False):
    s = Svg(200, 170)
    metal = PALETTE["grey"] if not in_use else shade(PALETTE["grey"], 1.15)
    # the hose handle down to the right, the head up to the left, holes facing down-left
    s.path("M150,160 L110,80", "none", stroke=PALETTE["blue"], width=26)
    s.path("M150,160 L110,80", "none", stroke=shade(PALETTE["blue"], 1.3), width=10)
    s.ellipse(70, 60, 58, 40, metal, rotate=-30)
    s.ellipse(58, 74, 40, 22, shade(metal, 0.85), rotate=-30)
    for i in range(6):
        a = math.radians(-30)
        x = 40 + i * 10 * math.cos(a)
        y = 84 + i * 10 * math.sin(a)
        s.circle(x, y, 3.5, PALETTE["navy"], stroke=None)
    if in_use:
        for i in range(5):
            s.line(30 + i * 8, 96 + i * 2, 8 + i * 8, 150 + i * 3, PALETTE["sky"], width=5)
    return s


def towel(in_use=False):
    """A soft striped towel folded over a little rail: a cloth, never a basket."""
    s = Svg(180, 130)
    colour = PALETTE["orange"] if not in_use else shade(PALETTE["orange"], 1.15)
    if not in_use:
        s.rect(6, 8, 168, 12, PALETTE["grey"], r=6, stroke=shade(PALETTE["grey"], 0.7), width=3)
    # the back half hangs a little lower than the front, both with softly wavy hems
    s.path("M22,14 L158,14 L160,112 C140,120 124,108 106,116 C88,124 70,110 52,118 C40,122 28,116 20,112 Z",
           shade(colour, 0.85))
    s.path("M30,14 L150,14 L151,96 C134,104 118,92 100,100 C82,108 66,94 48,102 C40,106 34,102 29,98 Z",
           colour)
    for y in (70, 82):
        s.path("M30,%d C70,%d 110,%d 151,%d" % (y, y + 4, y - 4, y), "none", stroke=PALETTE["white"], width=5)
    s.path("M32,16 C36,40 34,70 36,94", "none", stroke=shade(colour, 1.2), width=4)
    if in_use:
        s.ellipse(90, 50, 40, 16, PALETTE["white"], stroke=None, opacity=0.35)
    return s


def hair_dryer(in_use=False):
    s = Svg(200, 220)
    colour = PALETTE["purple"] if not in_use else shade(PALETTE["purple"], 1.15)
    # nozzle up to the left (where the warm air leaves), handle down
    s.rect(120, 120, 46, 92, shade(colour, 0.9), r=18)
    s.circle(130, 110, 62, colour)
    s.rect(6, 150, 80, 50, colour, r=12, rotate=0)
    s.rect(0, 150, 24, 50, shade(colour, 0.7), r=6)
    s.circle(130, 110, 30, shade(colour, 1.3), stroke=None)
    for a in range(0, 360, 60):
        r = math.radians(a)
        s.line(130, 110, 130 + 26 * math.cos(r), 110 + 26 * math.sin(r), shade(colour, 0.7), width=4)
    if in_use:
        for i in range(3):
            s.path("M%d,%d q-10,-8 -20,0" % (0 - i * 4, 160 + i * 14), "none", stroke=PALETTE["orange"], width=4)
    return s


def water_drop():
    s = Svg(34, 46)
    s.path("M17,3 C24,16 31,24 31,31 C31,39 25,44 17,44 C9,44 3,39 3,31 C3,24 10,16 17,3 Z", "#7fd0f7",
           stroke="#3f9fd6", width=3)
    s.ellipse(12, 30, 4, 7, PALETTE["white"], stroke=None, opacity=0.8)
    return s


def foam_bubble():
    s = Svg(48, 48)
    s.circle(24, 24, 21, PALETTE["white"], stroke="#c4e4f2", width=3, opacity=0.95)
    s.circle(17, 17, 6, PALETTE["white"], stroke=None)
    s.circle(31, 30, 3, "#e3f4fb", stroke=None)
    return s


BUBBLE_TINTS = ["#bfe9ff", "#ffd6ea", "#e0d4ff", "#d6ffe0", "#fff3c4", "#ffe0cc", "#cfe8ff", "#f0d6ff"]


def floating_bubble(number):
    size = 50 + (number * 7) % 30
    s = Svg(size, size)
    r = size / 2 - 3
    tint = BUBBLE_TINTS[(number - 1) % len(BUBBLE_TINTS)]
    fill = s.radial_gradient([(0, "#ffffff", 0.1), (0.75, tint, 0.35), (1, tint, 0.85)])
    s.circle(size / 2, size / 2, r, fill, stroke=shade(tint, 0.8), width=2.5)
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (fmt(size * 0.28), fmt(size * 0.42), fmt(r * 0.6), fmt(r * 0.6),
                                          fmt(size * 0.45), fmt(size * 0.24)), "none", stroke=PALETTE["white"],
           width=4)
    return s


def particle_dot(colour):
    s = Svg(32, 32)
    fill = s.radial_gradient([(0, "#ffffff", 1), (0.45, colour, 0.9), (1, colour, 0)])
    s.circle(16, 16, 16, fill, stroke=None)
    return s
