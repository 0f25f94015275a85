"""Backdrops and props of the title, loading and pet selection scenes."""
import math
import random

from lib import draw
from lib.draw import PALETTE, Svg, fmt, shade

SCENE_W, SCENE_H = 1363, 768      # wide enough for 16:9 screens; 1024 x 768 is always seen


def sky(s, w, h, top="#7fcdf2", bottom="#dff4fc"):
    s.rect(0, 0, w, h, s.linear_gradient([(0, top), (1, bottom)]), stroke=None)


def hills(s, w, h, y, colour, seed, amp=40, width=4):
    rng = random.Random(seed)
    pts = ["M0,%s" % fmt(h)]
    x = 0
    pts.append("L0,%s" % fmt(y))
    while x < w:
        nx = x + rng.uniform(220, 380)
        pts.append("Q%s,%s %s,%s" % (fmt((x + nx) / 2), fmt(y - rng.uniform(amp * 0.5, amp * 1.6)),
                                     fmt(nx), fmt(y + rng.uniform(-10, 10))))
        x = nx
    pts.append("L%s,%s Z" % (fmt(w + 10), fmt(h)))
    s.path(" ".join(pts), colour, stroke=shade(colour, 0.8), width=width)


def meadow_flowers(s, w, y0, y1, seed, n=40):
    rng = random.Random(seed)
    colours = [PALETTE["pink"], PALETTE["white"], PALETTE["yellow"], PALETTE["purple"]]
    for _ in range(n):
        x, y = rng.uniform(10, w - 10), rng.uniform(y0, y1)
        draw.flower(s, x, y, rng.uniform(5, 9), rng.choice(colours))


def title_picture():
    text = "Quibbet Zevuz"
    s = Svg(760, 190)
    colours = ["#ff9f43", "#f2635f", "#56c26b", "#4fa8e8", "#a98be8", "#ffc83d"]
    x = 44
    for i, ch in enumerate(text):
        if ch == " ":
            x += 34
            continue
        c = colours[i % len(colours)]
        y = 120 + (8 if i % 2 else -6)
        rot = -6 if i % 2 else 5
        advance = 40 if ch in "il" else (50 if ch in "t" else 58)
        # narrow letters sit in the middle of their own advance, so the gaps either side match
        cx = x + 24 - (58 - advance) / 2
        s.add('<g transform="rotate(%d %s %s)">' % (rot, fmt(cx), fmt(y - 30)))
        s.text(cx, y + 6, ch, 104, shade(c, 0.55), anchor="middle")
        s.text(cx, y, ch, 104, c, stroke="#ffffff", width=8, anchor="middle")
        s.add("</g>")
        x += advance
    draw.paw(s, 718, 52, 22, PALETTE["orange"])
    return s


def welcome_background():
    w, h = SCENE_W, SCENE_H
    s = Svg(w, h)
    sky(s, w, h)
    s.circle(1160, 120, 70, PALETTE["sun"], stroke="#f5c242", width=6)
    hills(s, w, h, 470, "#a8dc86", 3, amp=70)
    hills(s, w, h, 560, "#8fd16a", 5, amp=40)
    s.rect(0, 640, w, 128, PALETTE["grass"], stroke=None)
    # a path leading to the house
    s.path("M620,768 C640,700 660,640 672,560 L712,560 C724,640 760,700 800,768 Z",
           "#f3d9a4", stroke="#d8b57a", width=4)
    for x in range(30, w, 120):
        s.ellipse(x, 700 + (x % 3) * 14, 40, 10, "#7fc25d", stroke=None, opacity=0.7)
    return s


def house_picture():
    s = Svg(560, 420)
    s.rect(70, 170, 420, 240, "#fff1dc", r=14, stroke="#d8b57a", width=7)
    s.polygon([(40, 190), (280, 30), (520, 190)], PALETTE["red"], stroke="#b8433f")
    s.rect(380, 60, 50, 90, "#c98c55", stroke="#9a6337", width=5)
    s.rect(225, 260, 110, 150, "#6fb6e8", r=50, stroke="#3f86ba", width=6)
    s.circle(312, 340, 7, PALETTE["yellow"], stroke="#c99a2c", width=3)
    for x in (105, 375):
        s.rect(x, 220, 80, 80, "#bfe6f7", r=10, stroke="#d8b57a", width=6)
        s.line(x + 40, 222, x + 40, 298, "#d8b57a", width=5)
        s.line(x + 2, 260, x + 78, 260, "#d8b57a", width=5)
    s.circle(280, 130, 38, PALETTE["white"], stroke="#d8b57a", width=5)
    draw.paw(s, 280, 132, 22, PALETTE["orange"], stroke=None)
    for x in (90, 470):
        draw.flower(s, x, 395, 12, PALETTE["pink"])
    return s


def light_picture():
    s = Svg(700, 700)
    fill = s.radial_gradient([(0, "#fff8c8", 0.95), (0.55, "#fff3a0", 0.45),
                              (1, "#fff3a0", 0)])
    s.circle(350, 350, 350, fill, stroke=None)
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 10)
        s.polygon([(350, 350), (350 + 340 * math.cos(a), 350 + 340 * math.sin(a)),
                   (350 + 340 * math.cos(b), 350 + 340 * math.sin(b))], "#fffbe0",
                  stroke=None, opacity=0.35)
    return s


def cloud_picture():
    s = Svg(320, 150)
    draw.cloud(s, 155, 80, 270)  # its bumps reach past w / 2; this keeps them in the picture
    return s


def front_grass():
    w = SCENE_W
    s = Svg(w, 130)
    rng = random.Random(11)
    s.path("M0,130 L0,70 " + " ".join(
        "Q%s,%s %s,%s" % (fmt(x + 30), fmt(40 + rng.uniform(-15, 15)), fmt(x + 60),
                          fmt(70 + rng.uniform(-8, 8))) for x in range(0, w, 60)) +
        " L%s,130 Z" % fmt(w), PALETTE["grass_dark"], stroke=shade(PALETTE["grass_dark"], 0.8),
        width=4)
    meadow_flowers(s, w, 80, 120, 12, n=30)
    return s


def play_picture(pressed=False):
    s = Svg(220, 220)
    base = "#56c26b" if not pressed else shade("#56c26b", 0.85)
    s.circle(110, 118, 96, shade("#56c26b", 0.55), stroke=None)
    s.circle(110, 108, 96, base, stroke="#ffffff", width=10)
    s.ellipse(110, 60, 60, 24, PALETTE["white"], stroke=None, opacity=0.35)
    s.path("M86,60 L160,108 L86,156 Z", PALETTE["white"], stroke=PALETTE["white"], width=14)
    return s


def parents_picture():
    s = Svg(190, 70)
    s.rect(4, 4, 182, 60, PALETTE["purple"], r=28, stroke=shade(PALETTE["purple"], 0.6), width=4)
    s.path("M30,34 L30,26 C30,16 50,16 50,26 L50,34", "none", stroke=PALETTE["white"], width=6)
    s.rect(24, 32, 32, 24, PALETTE["white"], r=5, stroke=None)
    s.text(118, 44, "Parents", 26, PALETTE["white"])
    return s


def middle_background():
    w, h = SCENE_W, SCENE_H
    s = Svg(w, h)
    sky(s, w, h, "#8fd6f5", "#e8f7fd")
    for cx, cy, cw in ((200, 140, 220), (760, 90, 180), (1140, 170, 240)):
        draw.cloud(s, cx, cy, cw)
    hills(s, w, h, 480, "#b5e08f", 21, amp=80)
    hills(s, w, h, 560, "#98d470", 22, amp=50)
    s.rect(0, 600, w, 168, "#8b96a0", stroke=None)
    s.rect(0, 596, w, 12, "#cfd6dc", stroke=None)
    for x in range(20, w, 140):
        s.rect(x, 676, 70, 10, PALETTE["white"], r=4, stroke=None)
    return s


def choose_background():
    w, h = SCENE_W, SCENE_H
    s = Svg(w, h)
    sky(s, w, h, "#9fdcf5", "#f2fbff")
    hills(s, w, h, 600, "#a8dc86", 31, amp=60)
    s.rect(0, 660, w, 108, PALETTE["grass"], stroke=None)
    for x in range(0, w, 70):
        s.rect(x + 8, 610, 24, 80, "#fff1dc", r=8, stroke="#d8b57a", width=4)
    s.rect(0, 630, w, 14, "#fff1dc", stroke="#d8b57a", width=4)
    meadow_flowers(s, w, 700, 760, 32, n=50)
    s.text(w / 2, 92, "Choose a puppy!", 54, PALETTE["orange"], stroke="#ffffff", width=8)
    return s


CARD_W, CARD_H = 158, 262


def card(cured):
    s = Svg(CARD_W, CARD_H)
    if cured:
        top, bottom, edge = "#fff6c9", "#bfe8a0", "#7fbf5a"
    else:
        top, bottom, edge = "#e3f1fb", "#bcd9ef", "#7aa9cf"
    s.rect(4, 4, CARD_W - 8, CARD_H - 8, s.linear_gradient([(0, top), (1, bottom)]), r=22,
           stroke=edge, width=6)
    s.ellipse(CARD_W / 2, CARD_H - 60, 58, 14, shade(bottom, 0.85), stroke=None)
    if cured:
        s.circle(CARD_W - 34, 40, 16, PALETTE["sun"], stroke="#f5c242", width=4)
    else:
        # a little plaster: this puppy still needs help
        s.rect(CARD_W - 58, 26, 40, 16, "#ffd9a8", r=7, stroke="#d9a45e", width=3, rotate=-30)
    return s


def flowers_picture():
    s = Svg(130, 60)  # narrower than the card's inside, so no flower spills over its edge
    rng = random.Random(41)
    for i in range(7):
        x = 14 + i * 17
        y = 30 + rng.uniform(-8, 10)
        s.line(x, y, x, 58, PALETTE["leaf"], width=3)
        draw.flower(s, x, y, 7, [PALETTE["pink"], PALETTE["yellow"], PALETTE["purple"],
                                 PALETTE["white"]][i % 4])
    return s


def fence_picture():
    s = Svg(150, 140)
    for x in range(8, 150, 34):
        s.path("M%s,130 L%s,20 L%s,4 L%s,20 L%s,130 Z" % (fmt(x), fmt(x), fmt(x + 12),
                                                          fmt(x + 24), fmt(x + 24)),
               "#c98c55", stroke="#9a6337", width=4)
    for y in (40, 100):
        s.rect(2, y, 146, 14, "#b97c47", r=4, stroke="#9a6337", width=4)
    return s


def lock_picture():
    s = Svg(60, 70)
    s.path("M16,32 L16,22 C16,6 44,6 44,22 L44,32", "none", stroke="#9aa5ad", width=7)
    s.rect(8, 30, 44, 36, PALETTE["yellow"], r=8, stroke="#c99a2c", width=4)
    s.circle(30, 46, 5, "#8a6a2c", stroke=None)
    return s


def back_picture():
    from art import ui
    return ui.round_button(96, PALETTE["orange"], "left")
