"""The dining room: the eight foods, their stages and pieces, the bite masks, plate and bar.

Foods stand on transparent surroundings: the game counts what is left of a bitten food by the
alpha of its picture, and a bite mask erases where the mask is opaque.
"""
import math

from lib.draw import PALETTE, Svg, fmt, shade

ROOM_W = 1363
BAR_H = 150


# Bitten foods -----------------------------------------------------------------------------------
def bone_biscuit():
    s = Svg(170, 100)
    colour = "#e9b872"
    d = ("M40,30 C30,6 4,10 8,32 C-2,42 4,68 24,66 C28,94 62,92 54,68 L116,68 "
         "C108,92 142,94 146,66 C166,68 172,42 162,32 C166,10 140,6 130,30 Z")
    s.path(d, colour, width=5)
    s.path("M48,40 L122,40", "none", stroke=shade(colour, 1.35), width=10)
    for x, y in ((60, 54), (84, 50), (108, 56), (30, 40), (140, 44)):
        s.circle(x, y, 3.5, shade(colour, 0.7), stroke=None)
    return s


def strawberry():
    s = Svg(130, 140)
    berry = PALETTE["red"]
    s.path("M65,132 C30,122 8,84 10,56 C12,34 36,28 65,36 C94,28 118,34 120,56 C122,84 100,122 65,132 Z",
           berry, width=5)
    s.path("M26,60 C30,48 44,44 54,48", "none", stroke=shade(berry, 1.45), width=7)
    for x, y in ((40, 70), (64, 62), (88, 70), (50, 92), (78, 92), (64, 114), (30, 86), (100, 86)):
        s.ellipse(x, y, 3, 4.5, PALETTE["yellow"], stroke=None)
    for a in (-60, -25, 10, 45):
        r = math.radians(a - 90)
        s.ellipse(65 + 22 * math.cos(r), 30 + 14 * math.sin(r), 9, 20, PALETTE["green"], rotate=a, width=3)
    s.path("M65,28 C66,18 70,10 76,6", "none", stroke="#5f8f3a", width=6)
    return s


CUPCAKE_W, CUPCAKE_H = 140, 160


def cupcake_top():
    """The frosting and cherry: the part that is eaten (the case below stays)."""
    s = Svg(CUPCAKE_W, CUPCAKE_H)
    cream = PALETTE["rose"]
    s.path("M12,92 C4,70 24,58 36,60 C34,38 60,30 70,42 C80,30 106,38 104,60 C116,58 136,70 128,92 Z",
           cream, stroke=shade(PALETTE["pink"], 0.8), width=5)
    s.path("M30,74 C46,66 60,80 72,72 C86,64 98,78 112,72", "none", stroke=PALETTE["white"], width=6,
           opacity=0.8)
    for x, y, c in ((40, 82, PALETTE["blue"]), (62, 60, PALETTE["sun"]), (92, 84, PALETTE["green"]),
                    (104, 70, PALETTE["purple"]), (52, 88, PALETTE["orange"])):
        s.rect(x - 6, y - 2, 12, 5, c, r=2.5, stroke=None, rotate=(x * 7) % 60 - 30)
    s.path("M72,30 C74,18 80,10 88,6", "none", stroke="#5f8f3a", width=4)
    s.circle(70, 34, 13, PALETTE["red"])
    s.circle(65, 29, 4, PALETTE["white"], stroke=None, opacity=0.8)
    return s


def cupcake_case():
    s = Svg(CUPCAKE_W, CUPCAKE_H)
    colour = PALETTE["sky"]
    s.path("M14,90 L126,90 L110,154 L30,154 Z", colour, width=5)
    for x in range(30, 120, 16):
        s.line(x, 94, x + (70 - x) * 0.14, 150, shade(colour, 0.8), width=4)
    return s


def sausage():
    s = Svg(180, 100)
    bun = "#f0b764"
    s.path("M10,52 C10,28 30,20 90,20 C150,20 170,28 170,52 C170,84 150,92 90,92 C30,92 10,84 10,52 Z", bun)
    s.path("M18,44 C18,30 36,28 90,28 C144,28 162,30 162,44", "none", stroke=shade(bun, 1.3), width=6)
    s.rect(14, 40, 152, 34, "#d9634a", r=17)
    s.path("M30,50 C40,44 50,58 60,50 C70,44 80,58 90,50 C100,44 110,58 120,50 C130,44 140,58 150,50",
           "none", stroke=PALETTE["yellow"], width=5)
    s.rect(24, 44, 130, 6, PALETTE["white"], r=3, stroke=None, opacity=0.35)
    return s


def cheese():
    s = Svg(150, 120)
    colour = "#ffd34d"
    s.polygon([(8, 104), (8, 58), (136, 18), (142, 104)], colour, width=5)
    s.polygon([(8, 58), (136, 18), (142, 40), (14, 72)], shade(colour, 1.3), stroke=None)
    for x, y, r in ((40, 84, 10), (76, 72, 7), (108, 88, 11), (120, 56, 6), (60, 98, 5)):
        s.circle(x, y, r, shade(colour, 0.82), stroke=shade(colour, 0.7), width=2.5)
    return s


# Drinks: the full picture and three stages, the last one empty -------------------------------------
def _bowl_body(s, w, h):
    bowl = PALETTE["blue"]
    s.path("M6,%s L%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s 6,%s Z" % (
        fmt(h * 0.3), fmt(w - 6), fmt(h * 0.3), fmt(w - 8), fmt(h * 0.85), fmt(w * 0.7), fmt(h - 6),
        fmt(w / 2), fmt(h - 6), fmt(w * 0.3), fmt(h - 6), fmt(8), fmt(h * 0.85), fmt(h * 0.3)), bowl)
    s.path("M24,%s C50,%s %s,%s %s,%s" % (fmt(h * 0.62), fmt(h * 0.8), fmt(w - 50), fmt(h * 0.8),
                                         fmt(w - 24), fmt(h * 0.62)), "none", stroke=shade(bowl, 1.4), width=6)
    draw_paw = [(w / 2 - 14, h * 0.66, 7), (w / 2, h * 0.6, 5), (w / 2 + 14, h * 0.66, 7)]
    for x, y, r in draw_paw:
        s.circle(x, y, r, PALETTE["white"], stroke=None, opacity=0.85)


def milk_bowl(stage=0):
    w, h = 180, 110
    s = Svg(w, h)
    _bowl_body(s, w, h)
    s.ellipse(w / 2, h * 0.3, w / 2 - 6, 16, shade(PALETTE["blue"], 0.75), width=4)
    if stage < 3:
        level = [1, 0.78, 0.56][stage]
        s.ellipse(w / 2, h * 0.3 + (1 - level) * 10, (w / 2 - 12) * level, 12 * level, PALETTE["white"],
                  stroke="#dfe8ef", width=3)
        s.ellipse(w / 2 - 20 * level, h * 0.28 + (1 - level) * 10, 16 * level, 4 * level, "#f4f8fb",
                  stroke=None)
    return s


def juice_glass(stage=0):
    w, h = 90, 160
    s = Svg(w, h)
    juice = PALETTE["orange"]
    top, bottom = 18, h - 8
    if stage < 3:
        level = [1, 0.66, 0.36][stage]
        surface = bottom - (bottom - top - 14) * level
        s.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (fmt(14 + (surface - top) * 0.05), fmt(surface),
                                                fmt(w - 14 - (surface - top) * 0.05), fmt(surface),
                                                fmt(w - 18), fmt(bottom - 4), fmt(18), fmt(bottom - 4)),
               juice, stroke=None)
        s.ellipse(w / 2, surface, w / 2 - 15 - (surface - top) * 0.05, 5, shade(juice, 1.3), stroke=None)
    if stage == 0:
        s.path("M58,6 L50,40", "none", stroke=PALETTE["red"], width=7)
        s.path("M58,6 L70,2", "none", stroke=PALETTE["red"], width=7)
        s.circle(24, 24, 12, PALETTE["sun"], stroke=shade(PALETTE["sun"], 0.75), width=3)
    s.path("M10,%d L%d,%d L%d,%d L14,%d Z" % (top, w - 10, top, w - 16, bottom, bottom), PALETTE["white"],
           stroke="#9cc7dd", width=5, opacity=0.35)
    s.path("M10,%d L%d,%d L%d,%d L14,%d Z" % (top, w - 10, top, w - 16, bottom, bottom), "none",
           stroke="#8bbad3", width=5)
    s.rect(20, 34, 7, h - 60, PALETTE["white"], r=3.5, stroke=None, opacity=0.7)
    return s


# The stack: a little dish and two kinds of cookies -------------------------------------------------
def cookie_dish():
    """A little bowl the cookies are piled on."""
    s = Svg(140, 80)
    bowl = PALETTE["yellow"]
    s.path("M6,26 L134,26 C132,58 108,76 70,76 C32,76 8,58 6,26 Z", bowl, width=5)
    s.ellipse(70, 26, 64, 12, shade(bowl, 0.8), width=4)
    s.path("M22,44 C40,58 100,58 118,44", "none", stroke=PALETTE["white"], width=6, opacity=0.7)
    for x in (40, 70, 100):
        s.circle(x, 58, 5, PALETTE["orange"], stroke=None)
    return s


def cookie(kind):
    s = Svg(60, 50)
    if kind == 1:   # chocolate chip
        dough = "#d9a35f"
        s.ellipse(30, 25, 26, 21, dough, width=4)
        for x, y in ((20, 18), (36, 14), (42, 28), (26, 32), (32, 22)):
            s.circle(x, y, 3.5, "#6b3f22", stroke=None)
    else:           # pink iced
        s.ellipse(30, 27, 26, 20, "#e0a96a", width=4)
        s.ellipse(30, 23, 21, 14, PALETTE["pink"], stroke=shade(PALETTE["pink"], 0.8), width=3)
        for x, y, c in ((22, 20, PALETTE["white"]), (34, 18, PALETTE["sun"]), (38, 26, PALETTE["white"])):
            s.rect(x - 3, y - 1.5, 6, 3, c, r=1.5, stroke=None)
    return s


# Bite masks: opaque stamps with a nibbled edge -----------------------------------------------------
def bite_mask(kind):
    size = 80
    s = Svg(size, size)
    c = size / 2
    teeth = [9, 11, 13][kind - 1]
    points = []
    for i in range(teeth * 2):
        a = 2 * math.pi * i / (teeth * 2)
        r = (c - 2) if i % 2 == 0 else (c - 7 - kind)
        points.append((c + r * math.cos(a), c + r * 0.9 * math.sin(a)))
    s.polygon(points, PALETTE["white"], stroke=None)
    return s


def crumb():
    s = Svg(20, 20)
    fill = s.radial_gradient([(0, "#f6d7a0", 1), (0.6, "#d9a35f", 1), (1, "#d9a35f", 0)])
    s.circle(10, 10, 10, fill, stroke=None)
    return s


# Plate and bar -----------------------------------------------------------------------------------
def plate():
    s = Svg(240, 60)
    s.ellipse(120, 34, 114, 22, PALETTE["white"], stroke=PALETTE["grey_dark"], width=4)
    s.ellipse(120, 30, 84, 13, "#f1f5f8", stroke=PALETTE["grey"], width=3)
    s.path("M40,30 C60,42 180,42 200,30", "none", stroke=PALETTE["blue"], width=3, opacity=0.6)
    return s


def food_bar():
    """A wooden shelf along the bottom of the room, with a cloth runner."""
    s = Svg(ROOM_W, BAR_H)
    wood = PALETTE["wood"]
    s.rect(0, 14, ROOM_W, BAR_H - 14, wood, stroke=None)
    s.rect(0, 8, ROOM_W, 16, shade(wood, 1.25), r=6, stroke=shade(wood, 0.75), width=4)
    for x in range(0, ROOM_W, 170):
        s.line(x + 85, 30, x + 85, BAR_H, shade(wood, 0.85), width=3)
    s.rect(0, 40, ROOM_W, 74, "#fff3dc", stroke=None, opacity=0.55)
    for x in range(0, ROOM_W, 30):
        s.rect(x, 40, 15, 74, PALETTE["red"], stroke=None, opacity=0.12)
    return s
