"""The book room's gallery: the wall shelf and cushions the treated puppies sit on, the nurse's
speech box and the bubble that sends a puppy to its rescue or to the clinic again."""
import math

from lib import draw
from lib.draw import PALETTE, Svg, fmt, shade

# A cushion per puppy, in the puppies' order (Vodod, Kuby, Buck, Cara, Yomi, Rorer).
CUSHIONS = ["#a98be8", "#4fa8e8", "#ff9f43", "#ff9fc0", "#56c26b", "#f2635f"]
SHELF_W, SHELF_H = 600, 70
CUSHION_W, CUSHION_H = 200, 74
BOX_W, BOX_H = 270, 170
BUBBLE_W, BUBBLE_H = 300, 190
BUTTON = 110


def shelf():
    """A long wall shelf on two brackets, with a row of paw prints along its front."""
    s = Svg(SHELF_W, SHELF_H)
    wood = PALETTE["wood"]
    for x in (70, SHELF_W - 110):
        s.path("M%d,24 L%d,24 L%d,66 Z" % (x, x + 40, x + 40), shade(wood, 0.8), width=4)
    s.rect(4, 8, SHELF_W - 8, 26, wood, r=8, width=4)
    s.rect(12, 12, SHELF_W - 24, 7, PALETTE["white"], r=3, stroke=None, opacity=0.3)
    for i in range(9):
        draw.paw(s, 60 + i * 60, 25, 6, shade(wood, 0.72), stroke=None)
    return s


def cushion(colour):
    """A plump round cushion seen from the front, a paw stitched on top for the puppy's place."""
    s = Svg(CUSHION_W, CUSHION_H)
    w, h = CUSHION_W, CUSHION_H
    s.ellipse(w / 2, h * 0.62, w / 2 - 5, h * 0.32, shade(colour, 0.75))
    s.ellipse(w / 2, h * 0.45, w / 2 - 5, h * 0.38, colour)
    s.ellipse(w / 2, h * 0.38, w * 0.34, h * 0.2, shade(colour, 1.25), stroke=None)
    draw.paw(s, w / 2, h * 0.4, 11, shade(colour, 0.85), stroke=None)
    for dx in (-0.36, 0.36):   # tassels at the corners
        s.circle(w / 2 + dx * w, h * 0.66, 7, PALETTE["sun"], width=3)
    return s


def _life_ring(s, cx, cy, r):
    s.circle(cx, cy, r, PALETTE["white"], stroke=PALETTE["grey_dark"], width=4)
    for k in range(4):
        a = math.radians(45 + k * 90)
        x1, y1 = cx + r * math.cos(a - 0.38), cy + r * math.sin(a - 0.38)
        x2, y2 = cx + r * math.cos(a + 0.38), cy + r * math.sin(a + 0.38)
        ri = r * 0.52
        x3, y3 = cx + ri * math.cos(a + 0.38), cy + ri * math.sin(a + 0.38)
        x4, y4 = cx + ri * math.cos(a - 0.38), cy + ri * math.sin(a - 0.38)
        s.path("M%s,%s A%s,%s 0 0 1 %s,%s L%s,%s A%s,%s 0 0 0 %s,%s Z" % tuple(fmt(v) for v in (
            x1, y1, r, r, x2, y2, x3, y3, ri, ri, x4, y4)), PALETTE["red"], stroke=None)
    s.circle(cx, cy, r, None, stroke=PALETTE["grey_dark"], width=4)
    s.circle(cx, cy, r * 0.52, "#dff4fc", stroke=PALETTE["grey_dark"], width=4)


def _cross(s, cx, cy, size, fill):
    a, b = size / 2, size / 6
    s.path("M%s,%s h%s v%s h%s v%s h%s v%s h%s v%s h%s v%s h%s Z" % tuple(fmt(v) for v in (
        cx - b, cy - a, 2 * b, a - b, a - b, 2 * b, -(a - b), a - b, -2 * b, -(a - b), -(a - b),
        -2 * b, a - b)), fill, stroke=shade(fill, 0.7), width=3)


def _heart(s, cx, cy, r, fill):
    s.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(fmt(v) for v in (
        cx, cy + r, cx - r * 1.6, cy - r * 0.2, cx - r * 0.6, cy - r * 1.3, cx, cy - r * 0.45,
        cx + r * 0.6, cy - r * 1.3, cx + r * 1.6, cy - r * 0.2, cx, cy + r)), fill, width=3)


def _round(s, size, colour):
    c = size / 2
    s.circle(c, c + 3, c - 6, shade(colour, 0.55), stroke=None)
    s.circle(c, c, c - 6, colour, stroke=shade(colour, 0.55), width=5)
    s.ellipse(c, c * 0.55, c * 0.55, c * 0.22, PALETTE["white"], stroke=None, opacity=0.35)


def save_button():
    """To the rescue again: a life ring on a sea-blue button."""
    s = Svg(BUTTON, BUTTON)
    _round(s, BUTTON, PALETTE["blue"])
    _life_ring(s, BUTTON / 2, BUTTON / 2 + 2, BUTTON * 0.3)
    return s


def cure_button():
    """To the clinic again: a red cross and a little heart on a mint button."""
    s = Svg(BUTTON, BUTTON)
    _round(s, BUTTON, "#7fd3c0")
    s.circle(BUTTON / 2, BUTTON / 2 + 2, BUTTON * 0.3, PALETTE["white"], stroke=shade("#7fd3c0", 0.6), width=4)
    _cross(s, BUTTON / 2, BUTTON / 2 + 2, BUTTON * 0.4, PALETTE["red"])
    _heart(s, BUTTON * 0.74, BUTTON * 0.3, 9, PALETTE["pink"])
    return s


def _speech(s, x, y, w, h, tail):
    """A rounded white speech shape; `tail` is the three points of its pointer."""
    line = "#8fb8cc"
    s.rect(x + 4, y + 7, w, h, PALETTE["shadow"], r=34, stroke=None, opacity=0.12)
    s.polygon(tail, PALETTE["white"], stroke=line, width=5)
    s.rect(x, y, w, h, PALETTE["white"], r=34, stroke=line, width=5)
    # covers the pointer's root so the outline runs around the whole shape
    (ax, ay), (bx, by), _tip = tail
    s.line(ax + 4 if ax < bx else ax - 4, ay - 1, bx - 4 if ax < bx else bx + 4, by - 1, PALETTE["white"], width=7)


def bubble():
    """The bubble above a tapped puppy; its pointer leans down to the puppy at the lower right."""
    s = Svg(BUBBLE_W, BUBBLE_H)
    body = BUBBLE_H - 34
    _speech(s, 6, 6, BUBBLE_W - 14, body - 6, [(200, body - 2), (242, body - 2), (262, BUBBLE_H - 4)])
    for x, y, r in ((40, 30, 6), (262, 36, 5), (150, 22, 4)):
        s.circle(x, y, r, PALETTE["sun"], stroke=None, opacity=0.8)
    return s


def nurse_box():
    """The nurse's hint: tap a puppy, then the life ring or the cross. Points right, to her."""
    s = Svg(BOX_W, BOX_H)
    body_w = BOX_W - 30
    _speech(s, 6, 6, body_w, BOX_H - 14, [(body_w + 2, 92), (body_w + 2, 126), (BOX_W - 4, 138)])
    draw.paw(s, 50, 78, 20, PALETTE["pink"])
    s.path("M84,80 L108,80 L108,70 L124,84 L108,98 L108,88 L84,88 Z", PALETTE["sun"],
           stroke=shade(PALETTE["sun"], 0.7), width=3)
    _life_ring(s, 158, 84, 26)
    s.circle(214, 84, 25, PALETTE["white"], stroke="#8fb8cc", width=4)
    _cross(s, 214, 84, 34, PALETTE["red"])
    return s
