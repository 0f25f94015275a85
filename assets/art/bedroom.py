"""The bedroom's wardrobe: four hats, four pairs of glasses, four necklaces, their bar icons and the
bar they sit in.

A dress picture is drawn at the size of the puppy's slot it is shown in (hat 180 x 120, glasses
210 x 80, necklace 150 x 60), so it is not stretched on the puppy. An icon shows the same drawing
on a round tile.
"""
import math

from lib.draw import PALETTE, Svg, fmt, shade, star_points

SIZES = {"hat": (180, 120), "glass": (210, 80), "neck": (150, 60)}
ICON = 110
TILES = {"hat": "#cdeefc", "glass": "#ffe0ec", "neck": "#e4f6d5"}


def _pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


# Hats (180 x 120: the brim rests on the bottom edge) -------------------------------------------
def party_hat(s):
    cone = [(90, 8), (140, 104), (40, 104)]
    s.polygon(cone, PALETTE["purple"])
    for i, t in enumerate((0.35, 0.62)):
        y = 8 + 96 * t
        half = 50 * t
        s.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (fmt(90 - half), fmt(y), fmt(90 + half), fmt(y),
                                                fmt(90 + half + 7), fmt(y + 13), fmt(90 - half - 7), fmt(y + 13)),
               PALETTE["yellow"], stroke=None)
    for x, y in ((78, 60), (104, 84), (70, 92)):
        s.circle(x, y, 5, PALETTE["pink"], stroke=None)
    s.polygon(cone, "none", stroke=shade(PALETTE["purple"], 0.6), width=5)
    s.rect(32, 100, 116, 14, PALETTE["pink"], r=7)
    s.circle(90, 12, 11, PALETTE["sun"])


def crown(s):
    outline = [(28, 106), (22, 30), (56, 62), (90, 16), (124, 62), (158, 30), (152, 106)]
    s.polygon(outline, s.linear_gradient([(0, "#ffe98a"), (1, "#f3b534")]), stroke="#b07a12")
    s.rect(26, 86, 128, 22, "#f7c440", r=6, stroke="#b07a12")
    for x, colour in ((50, PALETTE["red"]), (90, PALETTE["blue"]), (130, PALETTE["green"])):
        s.circle(x, 97, 7, colour, width=3)
    for x, y in ((22, 30), (90, 16), (158, 30)):
        s.circle(x, y, 8, PALETTE["white"], stroke="#b07a12", width=3)
    s.path("M40,76 L44,44", "none", stroke=PALETTE["white"], width=4, opacity=0.6)


def sun_hat(s):
    s.ellipse(90, 98, 86, 18, "#f5d48c", stroke="#b88f3c")
    s.path("M44,96 C44,40 58,26 90,26 C122,26 136,40 136,96 Z", "#f7dc9a", stroke="#b88f3c")
    for y in (48, 66, 84):
        s.path("M%d,%d Q90,%d %d,%d" % (50, y, y + 6, 130, y), "none", stroke="#dcb668", width=3)
    s.path("M45,80 Q90,92 135,80 L136,94 Q90,106 44,94 Z", PALETTE["red"])
    for i, (cx, cy) in enumerate(((120, 78), (132, 70))):
        for k in range(5):
            a = math.radians(k * 72 - 90)
            s.circle(cx + 8 * math.cos(a), cy + 8 * math.sin(a), 6, PALETTE["white"] if i else PALETTE["pink"],
                     width=2.5)
        s.circle(cx, cy, 5, PALETTE["sun"], width=2)


def beanie(s):
    s.path("M30,100 C26,44 56,22 90,22 C124,22 154,44 150,100 Z", PALETTE["green"])
    for x in range(46, 140, 18):
        s.path("M%d,34 Q%d,66 %d,98" % (x + 8, x - 2, x + 4), "none", stroke=shade(PALETTE["green"], 0.8),
               width=3)
    s.rect(24, 86, 132, 26, PALETTE["white"], r=12, stroke=PALETTE["grey_dark"])
    for x in range(36, 150, 14):
        s.line(x, 92, x, 106, PALETTE["grey"], width=3)
    s.circle(90, 20, 16, PALETTE["white"], stroke=PALETTE["grey_dark"])
    s.circle(85, 15, 5, PALETTE["white"], stroke=None, opacity=0.9)


# Glasses (210 x 80: centred on the eyes) ------------------------------------------------------
def _bridge(s, colour, y=38):
    s.path("M92,%d Q105,%d 118,%d" % (y, y - 10, y), "none", stroke=colour, width=6)


def _arms(s, colour, y=34):
    s.line(8, y - 4, 30, y, colour, width=6)
    s.line(180, y, 202, y - 4, colour, width=6)


def round_glasses(s):
    frame = PALETTE["blue"]
    _arms(s, shade(frame, 0.7))
    for cx in (60, 150):
        s.circle(cx, 42, 32, "#e8f7ff", stroke=shade(frame, 0.7), width=9)
        s.path("M%d,28 Q%d,22 %d,26" % (cx - 16, cx - 6, cx + 4), "none", stroke=PALETTE["white"], width=5)
    _bridge(s, shade(frame, 0.7))


def _heart(cx, cy, r):
    return ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z"
            % (fmt(cx), fmt(cy + r), fmt(cx - r * 1.6), fmt(cy), fmt(cx - r * 0.9), fmt(cy - r * 1.3), fmt(cx),
               fmt(cy - r * 0.45), fmt(cx + r * 0.9), fmt(cy - r * 1.3), fmt(cx + r * 1.6), fmt(cy), fmt(cx),
               fmt(cy + r)))


def heart_glasses(s):
    frame = "#e0457b"
    _arms(s, frame, 30)
    for cx in (58, 152):
        s.path(_heart(cx, 40, 32), "#ff8fb4", stroke=frame, width=7)
        s.ellipse(cx - 14, 28, 8, 5, PALETTE["white"], stroke=None, opacity=0.8, rotate=-30)
    _bridge(s, frame, 32)


def star_glasses(s):
    frame = "#f0a81c"
    _arms(s, frame, 34)
    for cx in (58, 152):
        s.polygon(star_points(cx, 42, 40, 19), PALETTE["sun"], stroke=frame, width=6)
        s.circle(cx, 42, 14, "#fff6c8", stroke=None)
    _bridge(s, frame, 36)


def shades(s):
    frame = "#2e3440"
    s.path("M14,22 L196,22 L196,30 L14,30 Z", frame, stroke=None)
    _arms(s, frame, 28)
    for x in (22, 112):
        s.path("M%d,24 L%d,24 C%d,62 %d,70 %d,70 C%d,70 %d,62 %d,24 Z"
               % (x, x + 76, x + 76, x + 62, x + 38, x + 14, x, x), "#3c4a63", stroke=frame, width=5)
        s.path("M%d,32 L%d,48" % (x + 16, x + 28), "none", stroke=PALETTE["white"], width=6, opacity=0.7)
        s.path("M%d,32 L%d,40" % (x + 34, x + 40), "none", stroke=PALETTE["white"], width=4, opacity=0.5)


# Necklaces (150 x 60: around the neck, the pendant at the bottom) -----------------------------
def _band(s, colour, width=14):
    s.path("M10,14 Q75,46 140,14", "none", stroke=shade(colour, 0.6), width=width + 6)
    s.path("M10,14 Q75,46 140,14", "none", stroke=colour, width=width)


def collar_bell(s):
    _band(s, PALETTE["red"])
    for t in (0.2, 0.4, 0.6, 0.8):
        x = 10 + 130 * t
        y = 14 + 2 * 16 * t * (1 - t) * 2
        s.circle(x, y, 3, PALETTE["yellow"], stroke=None)
    s.circle(75, 42, 14, s.linear_gradient([(0, "#ffe98a"), (1, "#e8a82a")]), stroke="#a8740f", width=4)
    s.line(63, 42, 87, 42, "#a8740f", width=3)
    s.circle(75, 49, 3, "#7a520a", stroke=None)
    s.circle(70, 36, 3, PALETTE["white"], stroke=None, opacity=0.8)


def pearls(s):
    for i in range(11):
        t = i / 10
        x = 10 + 130 * t
        y = 12 + 128 * t * (1 - t)
        s.circle(x, y, 8, "#fff7fb", stroke="#d9a6bd", width=3)
        s.circle(x - 3, y - 3, 2.5, PALETTE["white"], stroke=None)
    s.path(_heart(75, 48, 10), PALETTE["pink"], stroke="#d05c8a", width=3)


def bow_tie(s):
    blue = PALETTE["blue"]
    s.path("M75,30 L26,8 C16,20 16,42 26,54 Z", blue, stroke=shade(blue, 0.6))
    s.path("M75,30 L124,8 C134,20 134,42 124,54 Z", blue, stroke=shade(blue, 0.6))
    for x, y in ((36, 22), (36, 42), (50, 31), (114, 22), (114, 42), (100, 31)):
        s.circle(x, y, 4, PALETTE["white"], stroke=None)
    s.rect(64, 18, 22, 26, shade(blue, 0.8), r=7, stroke=shade(blue, 0.55))


def flower_lei(s):
    colours = [PALETTE["pink"], PALETTE["yellow"], PALETTE["orange"], "#ff7fa8", PALETTE["purple"]]
    for i in range(9):
        t = i / 8
        cx = 12 + 126 * t
        cy = 12 + 112 * t * (1 - t)
        petal = colours[i % len(colours)]
        for k in range(5):
            a = math.radians(k * 72 - 90 + i * 20)
            s.circle(cx + 6 * math.cos(a), cy + 6 * math.sin(a), 6, petal, width=2)
        s.circle(cx, cy, 4, PALETTE["white"], width=1.5)
    for x in (44, 106):
        s.ellipse(x, 44, 9, 4, PALETTE["leaf"], stroke=None, rotate=-30 if x < 75 else 30)


# Kind and number of each dress, in bar order ---------------------------------------------------
DRESSES = [
    ("hat", "hat1", party_hat), ("glass", "glass1", round_glasses), ("neck", "neck1", collar_bell),
    ("hat", "hat2", crown), ("glass", "glass2", heart_glasses), ("neck", "neck2", pearls),
    ("hat", "hat3", sun_hat), ("glass", "glass3", star_glasses), ("neck", "neck3", bow_tie),
    ("hat", "hat4", beanie), ("glass", "glass4", shades), ("neck", "neck4", flower_lei),
]


def dress(kind, paint):
    w, h = SIZES[kind]
    s = Svg(w, h)
    paint(s)
    return s


def icon(kind, paint):
    s = Svg(ICON, ICON)
    tile = TILES[kind]
    s.circle(ICON / 2, ICON / 2 + 3, ICON / 2 - 6, shade(tile, 0.8), stroke=None)
    s.circle(ICON / 2, ICON / 2, ICON / 2 - 6, tile, stroke=shade(tile, 0.7), width=4)
    s.ellipse(ICON / 2 - 18, ICON / 2 - 24, 16, 9, PALETTE["white"], stroke=None, opacity=0.55, rotate=-25)
    w, h = SIZES[kind]
    k = 90 / max(w, h)
    s.group("translate(%s %s) scale(%s)" % (fmt(ICON / 2 - w * k / 2), fmt(ICON / 2 - h * k / 2), fmt(k)), paint)
    return s


def scroll_bg(width, height):
    """The wardrobe shelf along the bottom of the room: a wooden rail over a quilted panel."""
    s = Svg(width, height)
    s.rect(0, 10, width, height - 10, s.linear_gradient([(0, "#fff4e4"), (1, "#f4d9bd")]), stroke=None)
    for x in range(0, width, 60):
        s.line(x, 30, x + 30, height, "#f0cfae", width=2, opacity=0.6)
        s.line(x + 30, 30, x, height, "#f0cfae", width=2, opacity=0.6)
    s.rect(0, 0, width, 26, s.linear_gradient([(0, PALETTE["wood"]), (1, PALETTE["wood_dark"])]), stroke=None)
    s.line(0, 26, width, 26, shade(PALETTE["wood_dark"], 0.8), width=4)
    for x in range(40, width, 120):
        s.circle(x, 13, 5, PALETTE["yellow"], stroke=shade(PALETTE["yellow"], 0.6), width=2)
    s.rect(0, height - 12, width, 12, shade("#f4d9bd", 0.85), stroke=None)
    return s
