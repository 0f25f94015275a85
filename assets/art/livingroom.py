"""The living room's toys: the nine toy pictures, their bar icons, the wind-up hint and the parts
of the five toys that move as skeletons (radio, guitar, music box, toy car, jack-in-the-box)."""
import math

from lib.draw import PALETTE, Svg, shade

ICON = 120  # bar icons are square badges


# Toy drawings, each into a w x h box at (0, 0) --------------------------------------------------
def ball(s, w, h):
    r = min(w, h) / 2 - 4
    cx, cy = w / 2, h / 2
    s.circle(cx, cy, r, PALETTE["red"], stroke=shade(PALETTE["red"], 0.7), width=5)
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s L%s,%s Z" % (cx - r, cy, r, r, cx + r, cy, cx, cy), PALETTE["sun"], stroke=None)
    s.circle(cx, cy, r * 0.32, PALETTE["white"], stroke=shade(PALETTE["blue"], 0.8), width=4)
    s.circle(cx, cy, r, "none", stroke=shade(PALETTE["red"], 0.7), width=5)
    s.ellipse(cx - r * 0.4, cy - r * 0.5, r * 0.22, r * 0.13, PALETTE["white"], stroke=None, opacity=0.7, rotate=-30)


def radio(s, w, h):
    s.rect(w * 0.2, 4, 6, h * 0.3, PALETTE["grey_dark"], r=3, rotate=-20)
    s.rect(6, h * 0.25, w - 12, h * 0.7, PALETTE["orange"], r=22, stroke=shade(PALETTE["orange"], 0.7), width=5)
    s.circle(w * 0.33, h * 0.6, min(w, h) * 0.2, PALETTE["navy"], stroke=shade(PALETTE["navy"], 0.7), width=4)
    s.circle(w * 0.33, h * 0.6, min(w, h) * 0.08, PALETTE["grey"], stroke=None)
    s.rect(w * 0.6, h * 0.4, w * 0.28, h * 0.16, PALETTE["sky_light"], r=6, stroke=PALETTE["ink"], width=3)
    for i in range(2):
        s.circle(w * (0.66 + 0.16 * i), h * 0.75, min(w, h) * 0.06, PALETTE["sun"])


def toycar(s, w, h, wheels=True):
    s.path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
        10, h * 0.72, 10, h * 0.45, w * 0.22, h * 0.4, w * 0.32, h * 0.12, w * 0.7, h * 0.12, w * 0.8, h * 0.4,
        w - 10, h * 0.48), PALETTE["blue"], stroke=shade(PALETTE["blue"], 0.7), width=5)
    s.rect(10, h * 0.45, w - 20, h * 0.3, PALETTE["blue"], r=14, stroke=shade(PALETTE["blue"], 0.7), width=5)
    s.rect(w * 0.36, h * 0.18, w * 0.14, h * 0.22, PALETTE["sky_light"], r=6, stroke=PALETTE["navy"], width=3)
    s.rect(w * 0.54, h * 0.18, w * 0.14, h * 0.22, PALETTE["sky_light"], r=6, stroke=PALETTE["navy"], width=3)
    s.circle(w - 20, h * 0.55, 8, PALETTE["sun"], stroke=None)
    if not wheels:
        return
    for x in (0.26, 0.74):
        s.circle(w * x, h * 0.78, h * 0.17, PALETTE["ink"], stroke=None)
        s.circle(w * x, h * 0.78, h * 0.07, PALETTE["grey"], stroke=None)


def frisbee(s, w, h):
    s.ellipse(w / 2, h / 2, w / 2 - 5, h / 2 - 5, PALETTE["green"], stroke=shade(PALETTE["green"], 0.65), width=5)
    s.ellipse(w / 2, h / 2 - 4, w * 0.32, h * 0.28, shade(PALETTE["green"], 1.2), stroke=None)
    s.ellipse(w / 2, h / 2 - 4, w * 0.18, h * 0.14, PALETTE["yellow"], stroke=None)


def club(s, w, h):
    # a chew bone
    for x in (0.18, 0.82):
        for y in (0.3, 0.7):
            s.circle(w * x, h * y, h * 0.24, PALETTE["cream"], stroke=shade(PALETTE["cream"], 0.7), width=5)
    s.rect(w * 0.18, h * 0.32, w * 0.64, h * 0.36, PALETTE["cream"], r=10, stroke=None)
    s.line(w * 0.2, h * 0.32, w * 0.8, h * 0.32, shade(PALETTE["cream"], 0.7), width=5)
    s.line(w * 0.2, h * 0.68, w * 0.8, h * 0.68, shade(PALETTE["cream"], 0.7), width=5)


def shockbox(s, w, h):
    s.rect(6, h * 0.2, w - 12, h * 0.76, PALETTE["purple"], r=12, stroke=shade(PALETTE["purple"], 0.7), width=5)
    s.rect(0, h * 0.12, w, h * 0.14, PALETTE["pink"], r=8, stroke=shade(PALETTE["pink"], 0.7), width=4)
    s.polygon([(w * 0.5 + math.cos(a) * w * 0.2 * (1 if i % 2 else 0.45), h * 0.6 + math.sin(a) * w * 0.2 *
                (1 if i % 2 else 0.45)) for i, a in enumerate(math.pi * k / 5 for k in range(10))],
              PALETTE["sun"], stroke=shade(PALETTE["sun"], 0.7), width=3)
    s.rect(w - 10, h * 0.5, 16, 8, PALETTE["grey_dark"], r=3)


def guitar(s, w, h):
    s.rect(w * 0.44, 4, w * 0.12, h * 0.55, PALETTE["wood_dark"], r=5)
    for y in (0.12, 0.24, 0.36):
        s.line(w * 0.44, h * y, w * 0.56, h * y, PALETTE["yellow"], width=3)
    s.ellipse(w / 2, h * 0.62, w * 0.36, h * 0.18, PALETTE["red"], stroke=shade(PALETTE["red"], 0.7), width=5)
    s.ellipse(w / 2, h * 0.8, w * 0.46, h * 0.17, PALETTE["red"], stroke=shade(PALETTE["red"], 0.7), width=5)
    s.ellipse(w / 2, h * 0.62, w * 0.3, h * 0.14, PALETTE["red"], stroke=None)
    s.circle(w / 2, h * 0.68, w * 0.11, PALETTE["ink"], stroke=None)
    s.rect(w * 0.34, h * 0.84, w * 0.32, h * 0.05, PALETTE["wood_dark"], r=3)
    for dx in (-0.03, 0, 0.03):
        s.line(w * (0.5 + dx), 8, w * (0.5 + dx), h * 0.86, PALETTE["white"], width=1.5)


def musicbox(s, w, h):
    s.rect(6, h * 0.35, w - 12, h * 0.6, PALETTE["pink"], r=14, stroke=shade(PALETTE["pink"], 0.7), width=5)
    s.path("M6,%s Q%s,%s %s,%s Z" % (h * 0.38, w / 2, h * 0.05, w - 6, h * 0.38), PALETTE["rose"],
           stroke=shade(PALETTE["pink"], 0.7), width=5)
    s.rect(w * 0.1, h * 0.55, w * 0.8, h * 0.08, PALETTE["sun"], r=4, stroke=None)
    s.rect(w - 8, h * 0.6, 8, 10, PALETTE["grey_dark"], r=2, stroke=None)
    _note(s, w * 0.45, h * 0.8, h * 0.12, PALETTE["white"])


def paperplane(s, w, h):
    # it faces left: the room mirrors it when it flies to the right
    s.group("translate(%s 0) scale(-1 1)" % w, lambda g: _plane_facing_right(g, w, h))


def _plane_facing_right(s, w, h):
    s.polygon([(4, h * 0.55), (w - 4, h * 0.2), (w * 0.42, h * 0.95)], PALETTE["white"], stroke=PALETTE["blue"],
              width=4)
    s.polygon([(4, h * 0.55), (w - 4, h * 0.2), (w * 0.35, h * 0.62)], PALETTE["sky_light"], stroke=PALETTE["blue"],
              width=4)
    s.line(w * 0.35, h * 0.62, w * 0.42, h * 0.95, PALETTE["blue"], width=3)


def _note(s, x, y, size, fill):
    s.ellipse(x, y, size * 0.55, size * 0.4, fill, stroke=PALETTE["ink"], width=3, rotate=-20)
    s.line(x + size * 0.5, y - size * 0.1, x + size * 0.5, y - size * 1.4, PALETTE["ink"], width=4)
    s.path("M%s,%s Q%s,%s %s,%s" % (x + size * 0.5, y - size * 1.4, x + size * 1.2, y - size * 1.1,
                                      x + size * 1.0, y - size * 0.6), "none", stroke=PALETTE["ink"], width=4)


# name -> (drawing, width, height of the toy picture)
TOYS = {
    "ball": (ball, 120, 120),
    "audio": (radio, 190, 160),
    "toycar": (toycar, 200, 120),
    "frisbee": (frisbee, 150, 100),
    "club": (club, 170, 80),
    "shockbox": (shockbox, 170, 180),
    "guitar": (guitar, 120, 230),
    "musicbox": (musicbox, 170, 150),
    "paperplane": (paperplane, 150, 100),
}


def toy(name):
    draw, w, h = TOYS[name]
    s = Svg(w, h)
    draw(s, w, h)
    return s


def icon(name):
    """The toy, fitted into a round badge for the bar."""
    draw, w, h = TOYS[name]
    s = Svg(ICON, ICON)
    s.circle(ICON / 2, ICON / 2, ICON / 2 - 4, PALETTE["cream"], stroke=PALETTE["wood"], width=5)
    k = (ICON - 34) / max(w, h)
    s.group("translate(%s %s) scale(%s)" % ((ICON - w * k) / 2, (ICON - h * k) / 2, k), lambda g: draw(g, w, h))
    return s


def rotation_hint():
    """A round arrow: draw a circle here."""
    size = 160
    s = Svg(size, size)
    c, r = size / 2, size / 2 - 20
    s.path("M%s,%s A%s,%s 0 1 1 %s,%s" % (c + r, c, r, r, c, c - r), "none", stroke=PALETTE["white"], width=18,
           opacity=0.9)
    s.path("M%s,%s A%s,%s 0 1 1 %s,%s" % (c + r, c, r, r, c, c - r), "none", stroke=PALETTE["orange"], width=10)
    s.polygon([(c - 6, c - r - 20), (c - 6, c - r + 20), (c - 32, c - r)], PALETTE["orange"],
              stroke=PALETTE["white"], width=4)
    return s


# Skeleton parts (drawn in y-down pictures; the recipe places them) ------------------------------
def part(draw, w, h):
    s = Svg(w, h)
    draw(s, w, h)
    return s


def radio_body(s, w, h):
    radio(s, w, h)


def note(s, w, h):
    _note(s, w * 0.3, h * 0.8, h * 0.45, PALETTE["sun"])


def car_wheel(s, w, h):
    s.circle(w / 2, h / 2, w / 2 - 3, PALETTE["ink"], stroke=None)
    s.circle(w / 2, h / 2, w * 0.2, PALETTE["grey"], stroke=None)
    s.rect(w / 2 - 3, 4, 6, h * 0.3, PALETTE["grey"], stroke=None)


def car_body(s, w, h):
    toycar(s, w, h, wheels=False)  # the wheels turn as bones of their own


def wind_key(s, w, h):
    s.rect(w * 0.42, h * 0.5, w * 0.16, h * 0.5, PALETTE["grey_dark"], r=3, stroke=None)
    s.ellipse(w * 0.28, h * 0.3, w * 0.24, h * 0.26, PALETTE["sun"], stroke=shade(PALETTE["sun"], 0.7), width=4)
    s.ellipse(w * 0.72, h * 0.3, w * 0.24, h * 0.26, PALETTE["sun"], stroke=shade(PALETTE["sun"], 0.7), width=4)


def dancer(s, w, h):
    s.circle(w / 2, h * 0.2, w * 0.16, PALETTE["cream"], stroke=PALETTE["wood_dark"], width=3)
    s.polygon([(w / 2, h * 0.35), (w * 0.1, h * 0.8), (w * 0.9, h * 0.8)], PALETTE["pink"],
              stroke=shade(PALETTE["pink"], 0.7), width=3)
    s.rect(w * 0.45, h * 0.8, w * 0.1, h * 0.2, PALETTE["cream"], stroke=None)


def box_body(s, w, h):
    s.rect(6, 6, w - 12, h - 12, PALETTE["purple"], r=16, stroke=shade(PALETTE["purple"], 0.7), width=6)
    s.polygon([(w * 0.5 + math.cos(a) * w * 0.22 * (1 if i % 2 else 0.45), h * 0.5 + math.sin(a) * w * 0.22 *
                (1 if i % 2 else 0.45)) for i, a in enumerate(math.pi * k / 5 for k in range(10))],
              PALETTE["sun"], stroke=shade(PALETTE["sun"], 0.7), width=4)


def box_lid(s, w, h):
    s.rect(4, 4, w - 8, h - 8, PALETTE["pink"], r=10, stroke=shade(PALETTE["pink"], 0.7), width=6)


def spring(s, w, h):
    for i in range(6):
        y = h - 10 - i * (h - 20) / 5
        s.ellipse(w / 2, y, w / 2 - 6, 9, "none", stroke=PALETTE["grey_dark"], width=6)


def clown(s, w, h):
    c = w / 2
    s.polygon([(c, 6), (c - w * 0.28, h * 0.38), (c + w * 0.28, h * 0.38)], PALETTE["blue"],
              stroke=shade(PALETTE["blue"], 0.7), width=5)
    s.circle(c, 8, 10, PALETTE["sun"], stroke=None)
    s.circle(c, h * 0.62, w * 0.36, PALETTE["cream"], stroke=PALETTE["wood_dark"], width=5)
    for dx in (-0.14, 0.14):
        s.circle(c + w * dx, h * 0.56, 8, PALETTE["ink"], stroke=None)
    s.circle(c, h * 0.66, 14, PALETTE["red"], stroke=None)
    s.path("M%s,%s Q%s,%s %s,%s" % (c - w * 0.18, h * 0.76, c, h * 0.9, c + w * 0.18, h * 0.76), "none",
           stroke=PALETTE["red"], width=6)
