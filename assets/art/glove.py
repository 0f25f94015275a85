"""The glove treatments' pictures: what hurts the puppy (glass shards, wood splinters, a sore, a cut,
parasites and their bite) and the tools that mend it (tweezers, cotton, gauze, needle, plasters).

What sits on a puppy gets a pale ring and a red scratch so that it reads on every coat, from
Kuby's white to Buck's brown.
"""
from lib.draw import PALETTE, Svg, fmt, shade

STEEL = "#c9d3dc"
STEEL_DARK = "#7d8893"
GLASS = "#bfeaf7"
WOOD = PALETTE["wood"]
BLOOD = "#d9463f"
SORE = "#f2635f"
IODINE = "#a8441c"
THREAD = PALETTE["navy"]
RING = "#ffffff"


def _rotated(s, cx, cy, angle, build):
    s.group("rotate(%s %s %s)" % (fmt(angle), fmt(cx), fmt(cy)), build)


# Hurts ------------------------------------------------------------------------------------------
def _shard(s, cx, cy, k=1.0):
    pts = [(-14, -26), (10, -20), (16, 8), (2, 26), (-12, 12)]
    poly = [(cx + x * k, cy + y * k) for x, y in pts]
    s.polygon(poly, GLASS, stroke="#3f8fb0", width=4 * k)
    s.polygon([(cx - 8 * k, cy - 18 * k), (cx + 2 * k, cy - 14 * k), (cx - 4 * k, cy + 6 * k)],
              PALETTE["white"], stroke=None, opacity=0.8)
    s.line(cx + 6 * k, cy - 8 * k, cx + 9 * k, cy + 6 * k, PALETTE["white"], width=3 * k, opacity=0.7)


def glass():
    """A shard as it lies in the kidney tray."""
    s = Svg(56, 64)
    _rotated(s, 28, 32, 18, lambda s: _shard(s, 28, 32))
    return s


def _scratch(s, cx, cy, rx, ry):
    """The sore skin around something stuck in it: a pale ring with a red rim."""
    s.ellipse(cx, cy, rx + 5, ry + 5, RING, stroke=None, opacity=0.9)
    s.ellipse(cx, cy, rx, ry, "#ffb3b0", stroke=BLOOD, width=3)
    for dx in (-0.45, 0.1, 0.5):
        s.line(cx + dx * rx - 5, cy + ry * 0.55, cx + dx * rx + 3, cy + ry * 0.75, BLOOD, width=2.5)


def glass_in_coat():
    s = Svg(80, 84)
    _scratch(s, 40, 48, 30, 26)
    _rotated(s, 40, 36, 18, lambda s: _shard(s, 40, 36, 0.95))
    return s


def _splinter(s, x1, y1, x2, y2, width):
    s.line(x1, y1, x2, y2, shade(WOOD, 0.55), width=width + 6)
    s.line(x1, y1, x2, y2, WOOD, width=width)
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    s.line(x1 + (mx - x1) * 0.3, y1 + (my - y1) * 0.3, mx, my, shade(WOOD, 1.35), width=2.5)


def nail():
    """A splinter as it lies in the kidney tray."""
    s = Svg(76, 34)
    _splinter(s, 10, 24, 66, 10, 10)
    s.polygon([(64, 6), (74, 8), (66, 15)], shade(WOOD, 0.8), stroke=shade(WOOD, 0.55), width=3)
    return s


def splinter_in_coat():
    s = Svg(80, 80)
    _scratch(s, 40, 52, 26, 20)
    _splinter(s, 30, 54, 62, 14, 9)
    s.circle(30, 54, 6, shade(WOOD, 0.55), stroke=None)
    return s


def sore():
    s = Svg(84, 76)
    s.ellipse(42, 38, 40, 36, RING, stroke=None, opacity=0.9)
    s.ellipse(42, 38, 34, 30, "#ff8f8a", stroke="#b8322d", width=4)
    s.ellipse(42, 40, 20, 17, "#d93a34", stroke=None)
    s.ellipse(45, 43, 9, 7, "#ffd46b", stroke=None, opacity=0.9)
    s.ellipse(32, 28, 8, 5, PALETTE["white"], stroke=None, opacity=0.6, rotate=-25)
    return s


def sanitizer():
    """The iodine the cotton rubs on: it darkens as the child rubs."""
    s = Svg(110, 96)
    d = ("M20,46 C12,24 34,8 56,12 C78,4 102,22 96,46 C106,66 86,90 60,86 C36,94 10,74 20,46 Z")
    s.path(d, "none", stroke=RING, width=9)
    s.path(d, IODINE, stroke=shade(IODINE, 0.6), width=3)
    s.ellipse(40, 32, 12, 7, shade(IODINE, 1.4), stroke=None, opacity=0.6, rotate=-20)
    return s


def cut():
    """A cut across the skin, to be closed with three stitches."""
    s = Svg(130, 44)
    d = "M8,22 C30,6 100,6 122,22 C100,38 30,38 8,22 Z"
    s.path("M2,22 C28,0 102,0 128,22 C102,44 28,44 2,22 Z", RING, stroke=None, opacity=0.9)
    s.path(d, "#ff9d98", stroke="#b8322d", width=4)
    s.path("M18,22 C44,14 86,14 112,22 C86,28 44,28 18,22 Z", "#c92f2a", stroke=None)
    return s


def stitch_guide():
    """Where a stitch goes: dashes from a dot to an arrow head."""
    s = Svg(26, 84)
    for y in range(18, 66, 14):
        s.line(13, y, 13, y + 7, THREAD, width=9)
        s.line(13, y, 13, y + 7, PALETTE["white"], width=4)
    s.circle(13, 74, 7, PALETTE["white"], stroke=THREAD, width=3)
    s.polygon([(13, 2), (24, 16), (2, 16)], PALETTE["white"], stroke=THREAD, width=3)
    return s


def stitch():
    """A finished stitch: a blue thread pulled tight with a knot at each end."""
    s = Svg(26, 84)
    s.line(13, 10, 13, 74, PALETTE["white"], width=10)
    s.line(13, 10, 13, 74, THREAD, width=6)
    for y in (10, 74):
        s.circle(13, y, 6, THREAD, stroke=PALETTE["white"], width=2.5)
    return s


def _parasite(s, cx, cy, body, k=1.0, legs=8):
    edge = shade(body, 0.55)
    for i in range(legs):
        side = -1 if i % 2 == 0 else 1
        row = i // 2
        y = cy - 10 * k + row * 9 * k
        s.line(cx + side * 18 * k, y, cx + side * 34 * k, y + (row - 1.5) * 7 * k, RING, width=7 * k)
        s.line(cx + side * 18 * k, y, cx + side * 34 * k, y + (row - 1.5) * 7 * k, edge, width=4 * k)
    s.circle(cx, cy - 26 * k, 12 * k, RING, stroke=None)
    s.ellipse(cx, cy + 4 * k, 27 * k, 31 * k, RING, stroke=None)
    s.circle(cx, cy - 26 * k, 9 * k, edge, stroke=None)
    s.ellipse(cx, cy + 4 * k, 23 * k, 27 * k, body, stroke=edge, width=4 * k)
    s.ellipse(cx - 8 * k, cy - 6 * k, 8 * k, 5 * k, PALETTE["white"], stroke=None, opacity=0.6,
              rotate=-30)
    for dx in (-5, 5):
        s.circle(cx + dx * k, cy - 29 * k, 3 * k, PALETTE["white"], stroke=None)
        s.circle(cx + dx * k, cy - 29 * k, 1.5 * k, PALETTE["ink"], stroke=None)


PARASITE_COLOURS = ("#8a6bc9", "#5fae4a")


def parasite(colour):
    """A tick, drawn at twice its size: the game shows it at half scale."""
    s = Svg(120, 120)
    _parasite(s, 60, 64, colour, 1.3)
    return s


def bite():
    """The bite the two parasites leave: a sore, uneven red patch with two small marks set
    aslant, so it reads as a sting and not as a nose."""
    s = Svg(90, 70)
    s.path("M14,36 C10,20 26,8 42,12 C54,4 76,10 78,26 C88,36 80,58 62,58 C52,66 30,64 22,54 "
           "C12,52 8,44 14,36 Z", RING, stroke=None, opacity=0.85)
    s.path("M20,36 C18,24 30,16 42,19 C52,12 70,17 71,29 C78,37 72,52 58,51 C50,57 33,56 27,48 "
           "C19,46 16,41 20,36 Z", "#ff9d98", stroke="#d0564f", width=3)
    for cx, cy, r in ((32, 27, 4.5), (58, 44, 3.5)):
        s.circle(cx, cy, r + 4, "#ffc4c0", stroke=None)
        s.circle(cx, cy, r, "#c92f2a", stroke=None)
    return s


# Tools -------------------------------------------------------------------------------------------
def _tweezers(s):
    # Two steel arms from a rounded hinge at the bottom right to their tips at the top left.
    s.path("M102,142 L16,20 L24,14 L112,132 Z", STEEL, stroke=STEEL_DARK, width=4)
    s.path("M112,132 L30,10 L38,4 L120,124 Z", shade(STEEL, 1.1), stroke=STEEL_DARK, width=4)
    s.circle(112, 134, 12, STEEL, stroke=STEEL_DARK, width=4)
    for t in (0.45, 0.55, 0.65):
        x, y = 102 + (16 - 102) * t, 142 + (20 - 142) * t
        s.line(x - 2, y - 6, x + 8, y - 13, STEEL_DARK, width=2.5)


TWEEZERS_W, TWEEZERS_H = 130, 150


def tweezers(carrying=None):
    """Tweezers, their tips at the top left; `carrying` draws what they hold there."""
    s = Svg(TWEEZERS_W, TWEEZERS_H)
    _tweezers(s)
    if carrying:
        carrying(s)
    return s


def carried_glass(s):
    _rotated(s, 20, 18, 18, lambda s: _shard(s, 20, 18, 0.6))


def carried_splinter(s):
    _splinter(s, 6, 26, 36, 8, 7)


def carried_parasite(colour):
    return lambda s: _parasite(s, 22, 18, colour, 0.5)


def cotton(soaked):
    """A cotton ball; the held one is soaked in iodine at its tip (top left)."""
    s = Svg(100, 90)
    for cx, cy, r in ((38, 38, 26), (62, 34, 24), (70, 58, 24), (44, 62, 26), (54, 48, 26)):
        s.circle(cx, cy, r, PALETTE["white"], stroke="#c9d3dc", width=4)
    s.circle(54, 48, 20, PALETTE["white"], stroke=None)
    tint = IODINE if soaked else "#e6a35e"
    s.path("M14,40 C14,22 28,12 42,14 C34,24 28,34 30,50 C22,52 14,48 14,40 Z", tint,
           stroke=shade(tint, 0.75), width=3, opacity=0.95)
    s.ellipse(64, 30, 10, 6, "#eef4f8", stroke=None, rotate=-20)
    return s


def gauze():
    """A gauze pad with two strips of tape."""
    s = Svg(100, 100)
    s.rect(14, 14, 72, 72, "#fbfbf8", r=8, stroke="#b9c3cc", width=4)
    for i in range(1, 6):
        v = 14 + i * 12
        s.line(v, 18, v, 82, "#dfe5ea", width=2)
        s.line(18, v, 82, v, "#dfe5ea", width=2)
    for angle in (-45, 45):
        s.rect(2, 42, 96, 16, "#f6e1bb", r=4, stroke="#d2b27c", width=3, rotate=angle,
               opacity=0.92)
    return s


def needle():
    """A silver needle pointing up, its eye at the bottom with the blue thread."""
    s = Svg(40, 130)
    s.path("M20,4 L25,26 L24,100 C24,110 16,110 16,100 L15,26 Z", STEEL, stroke=STEEL_DARK,
           width=3)
    s.ellipse(20, 96, 2.5, 6, PALETTE["white"], stroke=STEEL_DARK, width=2)
    s.path("M20,96 C34,104 36,116 22,122 C10,126 8,118 14,112", "none", stroke=THREAD, width=4)
    s.line(18, 14, 18, 70, PALETTE["white"], width=2, opacity=0.8)
    return s


# Plasters: (pad, strip, print) per list position.
PLASTERS = [
    ("#fff3dc", "#f2c38f", "dots"), ("#ffffff", "#ff9fc0", "hearts"),
    ("#ffffff", "#4fa8e8", "stars"), ("#fffbe9", "#56c26b", "dots"),
    ("#ffffff", "#ffd95a", "smiles"), ("#ffffff", "#a98be8", "stripes"),
    ("#fff3dc", "#ff9f43", "paws"), ("#ffffff", "#f2635f", "cross"),
    ("#ffffff", "#7fd3c0", "waves"),
]
PLASTER_W, PLASTER_H = 132, 48


def _print(s, kind, x, y, colour):
    if kind == "hearts":
        s.path("M%s,%s c-5,-6 -12,0 0,8 c12,-8 5,-14 0,-8 Z" % (fmt(x), fmt(y - 3)), colour, stroke=None)
    elif kind == "stars":
        from lib.draw import star_points
        s.polygon(star_points(x, y, 6, 2.6), colour, stroke=None)
    elif kind == "smiles":
        s.circle(x, y, 5.5, colour, stroke=None)
        s.path("M%s,%s q3,3 6,0" % (fmt(x - 3), fmt(y + 1)), "none", stroke=PALETTE["ink"], width=1.2)
    elif kind == "stripes":
        s.line(x - 4, y + 6, x + 4, y - 6, colour, width=3)
    elif kind == "paws":
        from lib.draw import paw
        paw(s, x, y, 5, colour, stroke=None)
    elif kind == "cross":
        s.rect(x - 1.8, y - 5.5, 3.6, 11, colour, stroke=None)
        s.rect(x - 5.5, y - 1.8, 11, 3.6, colour, stroke=None)
    elif kind == "waves":
        s.path("M%s,%s q3,-4 6,0 q3,4 6,0" % (fmt(x - 6), fmt(y)), "none", stroke=colour, width=2.2)
    else:
        s.circle(x, y, 2.6, colour, stroke=None)


def plaster(n):
    pad, strip, kind = PLASTERS[n - 1]
    s = Svg(PLASTER_W, PLASTER_H)
    s.rect(3, 3, PLASTER_W - 6, PLASTER_H - 6, strip, r=(PLASTER_H - 6) / 2,
           stroke=shade(strip, 0.7), width=3.5)
    for x in (16, 26, 106, 116):
        for y in (16, 32):
            s.circle(x, y, 1.8, shade(strip, 0.75), stroke=None)
    s.rect(44, 9, 44, PLASTER_H - 18, pad, r=6, stroke=shade(strip, 0.8), width=2.5)
    for x, y in ((56, 19), (76, 19), (66, 30), (56, 38), (76, 38)):
        if y < PLASTER_H - 10:
            _print(s, kind, x, y, shade(strip, 0.85))
    s.rect(12, 8, PLASTER_W - 24, 5, PALETTE["white"], r=2.5, stroke=None, opacity=0.45)
    return s


def plaster_shine():
    """The gleam that runs over a plaster once it is stuck on."""
    s = Svg(PLASTER_W, PLASTER_H)
    fill = s.linear_gradient([(0, "#ffffff"), (1, "#fff6c8")], 0, 0, 1, 0)
    s.rect(3, 3, PLASTER_W - 6, PLASTER_H - 6, fill, r=(PLASTER_H - 6) / 2, stroke=None,
           opacity=0.55)
    from lib.draw import star_points
    for cx, cy, r in ((24, 14, 8), (104, 30, 10), (66, 10, 6)):
        s.polygon(star_points(cx, cy, r, r * 0.4, n=4), PALETTE["white"], stroke=None)
    return s


def plaster_card():
    """The card the plasters are offered on."""
    s = Svg(160, 440)
    s.rect(6, 6, 148, 428, "#fff8ea", r=26, stroke="#7fd3c0", width=6)
    s.rect(20, 20, 120, 400, "none", r=18, stroke="#d8f0ea", width=3)
    return s


def sparkle():
    s = Svg(32, 32)
    fill = s.radial_gradient([(0, "#ffffff", 1), (0.45, "#e8fbff", 0.9), (1, "#9fdcf5", 0)])
    s.circle(16, 16, 16, fill, stroke=None)
    return s


def pressed_glove(icon):
    """The glove as the child holds it: the tray's picture in a soft glow."""
    s = Svg(icon.width, icon.height)
    glow = s.radial_gradient([(0, "#fff6b0", 0.95), (0.7, "#ffe27a", 0.5), (1, "#ffe27a", 0)])
    s.circle(icon.width / 2, icon.height / 2, icon.width / 2, glow, stroke=None)
    k = 0.92
    s.add('<g transform="translate(%s,%s) scale(%s)">'
          % (fmt(icon.width * (1 - k) / 2), fmt(icon.height * (1 - k) / 2), fmt(k)))
    s.add(icon.body())
    s.add("</g>")
    return s
