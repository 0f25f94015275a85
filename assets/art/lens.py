"""The magnifying lens's treatments: the pressed lens, the grooming clipper, the fur tufts, the eye
dropper and the red eye, the squeezing hand, the close-ups of the mouth with the toothbrush,
stain, tartar and bubbles, the salve tube and its blobs, and the particles' pictures."""
import math

from art import clinic
from lib.draw import PALETTE, Svg, fmt, shade

STEEL = clinic.STEEL
STEEL_DARK = clinic.STEEL_DARK
MINT = clinic.MINT
GUM = "#f38fa0"
MOUTH_DARK = "#7b2e35"
TONGUE = "#ff7f90"
TOOTH = "#ffffff"
STAIN = "#c9c04a"
TARTAR = "#b58a4a"
SALVE = "#e8fff6"

POPUP_W, POPUP_H = 700, 520
ORAL_W, ORAL_H = 600, 420
TEETH_Y = 160             # SVG y of the upper teeth row's middle in the close-ups
TEETH_X = (120, 480)      # its ends


def lens_pressed():
    """The tray lens while held: the same lens in a warm glow."""
    s = Svg(130, 130)
    s.circle(56, 54, 56, s.radial_gradient([(0, PALETTE["sun"], 1), (0.75, PALETTE["sun"], 0.85),
                                            (1, PALETTE["sun"], 0)]), stroke=None)
    s.add(clinic.lens_icon().body())
    return s


# The clipper and the tufts ---------------------------------------------------------------------
CLIPPER_W, CLIPPER_H = 230, 150


def clipper(opening):
    """Round-tipped grooming scissors, blades to the left, open by `opening` degrees each."""
    s = Svg(CLIPPER_W, CLIPPER_H)
    pivot = (120, 75)

    def blade(angle, loop_dy):
        def build(g):
            g.path("M%s,%s L14,%s Q4,%s 16,%s Z" % (pivot[0] + 6, pivot[1] - 9, pivot[1] - 4, pivot[1],
                                                    pivot[1] + 5), STEEL, stroke=STEEL_DARK, width=5)
            g.path("M%s,%s L24,%s" % (pivot[0] - 4, pivot[1] - 5, pivot[1] - 2), "none",
                   stroke=PALETTE["white"], width=3, opacity=0.8)
            g.path("M%s,%s Q%s,%s %s,%s" % (pivot[0], pivot[1], pivot[0] + 30, pivot[1] + loop_dy * 0.4,
                                            pivot[0] + 52, pivot[1] + loop_dy), "none",
                   stroke=PALETTE["orange"], width=14)
            g.ellipse(pivot[0] + 78, pivot[1] + loop_dy, 28, 20, "none",
                      stroke=shade(PALETTE["orange"], 0.8), width=15)
            g.ellipse(pivot[0] + 78, pivot[1] + loop_dy, 28, 20, "none", stroke=PALETTE["orange"],
                      width=10)
        s.group("rotate(%s %s %s)" % (fmt(angle), pivot[0], pivot[1]), build)

    blade(-opening, -30)
    blade(opening, 30)
    s.circle(pivot[0], pivot[1], 9, PALETTE["yellow"], stroke=shade(PALETTE["orange"], 0.7), width=4)
    return s


def tuft(breed):
    """A tuft of overgrown fur in the puppy's coat, its tips a shade of its markings."""
    s = Svg(80, 90)
    coat, tip = breed.coat, breed.mark
    spikes = [(8, 64), (14, 22), (28, 48), (36, 6), (46, 44), (58, 14), (66, 50), (76, 30), (72, 72)]
    d = "M14,84 " + " ".join("L%s,%s" % p for p in spikes) + " L66,84 Q40,92 14,84 Z"
    s.path(d, coat, stroke=shade(coat, 0.62), width=5)
    for x1, y1, x2, y2 in ((28, 78, 34, 30), (40, 80, 46, 20), (54, 78, 58, 34)):
        s.path("M%s,%s Q%s,%s %s,%s" % (x1, y1, x1 - 6, (y1 + y2) / 2, x2, y2), "none",
               stroke=shade(tip, 0.85), width=4)
    return s


# The dropper and the red eye -------------------------------------------------------------------
DROPPER_W, DROPPER_H = 180, 250
DROPPER_TIP = 200          # SVG y of the tip as drawn, before the drawing is shrunk about it
DROPPER_SHRINK = 0.62      # small enough to stay on screen over a zoomed eye
TIP_Y = DROPPER_H - 130    # where the tip lands: (90, 130) from the bottom, where the tears start


def dropper():
    out = Svg(DROPPER_W, DROPPER_H)
    cx = DROPPER_W / 2
    out.group("translate(%s,%s) scale(%s) translate(%s,%s)" % (fmt(cx), TIP_Y, DROPPER_SHRINK, fmt(-cx), -DROPPER_TIP),
              _dropper_drawing)
    return out


def _dropper_drawing(s):
    cx, tip = DROPPER_W / 2, DROPPER_TIP
    s.path("M%s,86 L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s L%s,86 Z"
           % (cx - 30, cx - 30, tip - 28, cx - 14, tip - 8, cx, tip, cx + 14, tip - 8, cx + 30, tip - 28,
              cx + 30), "#e8f7ff", stroke="#7fb6d8", width=5, opacity=0.95)
    s.path("M%s,120 L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s L%s,120 Z"
           % (cx - 22, cx - 22, tip - 30, cx - 10, tip - 14, cx, tip - 8, cx + 10, tip - 14, cx + 22, tip - 30,
              cx + 22), PALETTE["sky"], stroke=None)
    s.rect(cx - 17, 96, 7, 64, PALETTE["white"], r=3.5, stroke=None, opacity=0.8)
    for y in (110, 134, 158):
        s.line(cx + 12, y, cx + 26, y, "#7fb6d8", width=3)
    s.rect(cx - 42, 68, 84, 24, shade(PALETTE["red"], 0.9), r=10)
    s.path("M%s,72 Q%s,8 %s,4 Q%s,8 %s,72 Z" % (cx - 36, cx - 40, cx, cx + 40, cx + 36), PALETTE["red"])
    s.ellipse(cx - 13, 34, 8, 16, PALETTE["white"], stroke=None, opacity=0.55, rotate=10)
    s.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (cx, tip + 6, cx - 9, tip + 22, cx, tip + 28, cx + 9,
                                                    tip + 22, cx, tip + 6),
           PALETTE["sky"], stroke="#7fb6d8", width=3)


def red_eye():
    """A sore red ring round the eye with little veins; clear in the middle so the eye shows."""
    s = Svg(150, 150)
    c = 75
    s.circle(c, c, 62, "none", stroke="#ff7b7b", width=26, opacity=0.75)
    s.circle(c, c, 72, "none", stroke="#ffb3b3", width=6, opacity=0.6)
    for a in range(10, 360, 40):
        r = math.radians(a)
        bend = math.radians(a + 14)
        s.path("M%s,%s Q%s,%s %s,%s" % (fmt(c + 72 * math.cos(r)), fmt(c + 72 * math.sin(r)),
                                         fmt(c + 62 * math.cos(bend)), fmt(c + 62 * math.sin(bend)),
                                         fmt(c + 50 * math.cos(r + 0.1)), fmt(c + 50 * math.sin(r + 0.1))),
               "none", stroke="#e0413f", width=4)
    return s


# The hand that shows the squeeze ---------------------------------------------------------------
def hand(closed):
    """A white-gloved hand, index finger and thumb apart (open) or pinched together (closed)."""
    s = Svg(150, 150)
    glove, line = PALETTE["white"], "#8fa3b6"

    def finger(x1, y1, x2, y2):
        s.line(x1, y1, x2, y2, line, width=28)
        s.line(x1, y1, x2, y2, glove, width=20)

    index_tip = (20, 66) if closed else (16, 34)
    thumb_tip = (26, 76) if closed else (26, 104)
    s.rect(116, 48, 30, 70, "#c4e7fb", r=10, stroke="#7fb6d8", width=5)        # cuff
    finger(84, 62, *index_tip)
    finger(90, 98, *thumb_tip)
    s.rect(62, 44, 62, 76, glove, r=28, stroke=line, width=5)                # palm
    for y in (70, 88, 106):                                                   # curled fingers
        s.circle(66, y, 11, glove, stroke=line, width=4)
    for y in (66, 84, 102):
        s.line(104, y, 118, y, line, width=4)
    if not closed:
        for dx, dy in ((-8, -12), (-12, 0), (-8, 12)):
            s.line(22 + dx * 0.4, 70 + dy * 0.4, 22 + dx * 1.4, 70 + dy * 1.4, PALETTE["orange"], width=4)
    return s


# The close-ups of the mouth --------------------------------------------------------------------
def popup_card():
    s = Svg(POPUP_W, POPUP_H)
    s.rect(10, 14, POPUP_W - 20, POPUP_H - 20, "#000000", r=46, stroke=None, opacity=0.12)
    s.rect(6, 6, POPUP_W - 16, POPUP_H - 16, MINT, r=44, stroke=shade(MINT, 0.7), width=7)
    s.rect(26, 26, POPUP_W - 56, POPUP_H - 56, "#fdfcf6", r=32, stroke=shade(MINT, 0.85), width=4)
    for x, y in ((60, 60), (POPUP_W - 64, 60), (60, POPUP_H - 64), (POPUP_W - 64, POPUP_H - 64)):
        s.circle(x, y, 9, shade(MINT, 1.4), stroke=None)
    return s


def _muzzle(s, breed):
    fur = breed.mark if "muzzle" in breed.markings or "mask" in breed.markings else breed.coat
    s.ellipse(ORAL_W / 2, ORAL_H / 2 + 10, 280, 190, fur, stroke=shade(fur, 0.62), width=6)
    for x, y in ((130, 110), (470, 110), (150, 300), (450, 300)):
        for k in range(3):
            s.circle(x + (k - 1) * 18, y + (k % 2) * 10, 4, shade(fur, 0.75), stroke=None)
    return fur


def _nose(s, breed, y):
    s.ellipse(ORAL_W / 2, y, 52, 30, breed.nose, width=5)
    s.ellipse(ORAL_W / 2 - 16, y - 10, 14, 7, PALETTE["white"], stroke=None, opacity=0.6)


def _teeth_row(s, y, count, w, h):
    x0, x1 = TEETH_X
    step = (x1 - x0) / count
    for i in range(count):
        x = x0 + i * step + step / 2
        s.rect(x - w / 2, y - h / 2, w, h, TOOTH, r=min(w, h) / 2.6, stroke="#c9d6de", width=4)


def mouth_clean(breed):
    """The open mouth, seen close: clean upper teeth across the top, small teeth below."""
    s = Svg(ORAL_W, ORAL_H)
    _muzzle(s, breed)
    s.path("M90,120 Q300,96 510,120 Q500,330 300,360 Q100,330 90,120 Z", MOUTH_DARK,
           stroke=PALETTE["ink"], width=6)
    s.ellipse(300, 300, 140, 62, TONGUE, stroke=shade(TONGUE, 0.75), width=5)
    s.line(300, 262, 300, 330, shade(TONGUE, 0.75), width=4)
    s.path("M96,124 Q300,100 504,124 L504,132 Q300,112 96,132 Z", GUM, stroke=None)
    _teeth_row(s, TEETH_Y, 6, 52, 70)
    for x in (160, 440):
        s.path("M%s,340 L%s,300 L%s,340 Z" % (x - 18, x, x + 18), TOOTH, stroke="#c9d6de", width=4)
    _nose(s, breed, 70)
    return s


def mouth_sore(breed):
    """The lower lip folded down to show its pink inside, where the sores are."""
    s = Svg(ORAL_W, ORAL_H)
    fur = _muzzle(s, breed)
    s.path("M80,130 Q300,96 520,130 Q520,280 300,290 Q80,280 80,130 Z", GUM,
           stroke=shade(GUM, 0.7), width=6)
    s.path("M120,150 Q300,124 480,150 Q470,250 300,258 Q130,250 120,150 Z", "#ffb3bf",
           stroke=None)
    _teeth_row(s, 300, 6, 46, 40)
    s.path("M80,270 Q300,340 520,270 Q500,380 300,392 Q100,380 80,270 Z", fur,
           stroke=shade(fur, 0.62), width=6)
    _nose(s, breed, 62)
    return s


def stain():
    """A yellow film over the upper teeth row."""
    s = Svg(380, 80)
    for i in range(6):
        x = 33 + i * 62.8       # the end blobs round, clear of the picture's edges
        s.ellipse(x, 40 + (i % 2) * 4, 29, 29, STAIN, stroke=None, opacity=0.85)
        s.ellipse(x + 8, 30, 10, 8, "#e9e18a", stroke=None, opacity=0.8)
    return s


def tartar():
    s = Svg(52, 42)
    for cx, cy, rx, ry in ((22, 24, 18, 14), (36, 18, 12, 10), (34, 30, 10, 8)):
        s.ellipse(cx, cy, rx, ry, TARTAR, stroke=shade(TARTAR, 0.7), width=3)
    s.ellipse(18, 18, 6, 4, "#e0c08a", stroke=None)
    return s


BRUSH_W, BRUSH_H = 110, 330
BRUSH_HEAD_Y = 56          # SVG y of the bristles' middle, the brush's anchor


def toothbrush():
    s = Svg(BRUSH_W, BRUSH_H)
    cx = BRUSH_W / 2
    s.rect(cx - 16, 80, 32, BRUSH_H - 90, PALETTE["blue"], r=16)
    s.rect(cx - 9, 150, 18, 120, shade(PALETTE["blue"], 1.4), r=9, stroke=None)
    s.rect(cx - 26, 20, 52, 74, PALETTE["blue"], r=14)
    for i in range(4):
        for j in range(3):
            s.rect(cx - 22 + j * 16, 12 + i * 15, 12, 16, PALETTE["white"], r=4, stroke="#b8d3e6",
                   width=2)
    return s


def bubble():
    s = Svg(90, 90)
    for cx, cy, r in ((40, 48, 30), (66, 30, 18), (68, 66, 14), (22, 22, 12)):
        s.circle(cx, cy, r, "#eef9ff", stroke="#9fd3ee", width=3, opacity=0.85)
        s.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.18, PALETTE["white"], stroke=None,
                  rotate=-30)
    return s


def sore():
    s = Svg(48, 40)
    s.ellipse(24, 20, 20, 16, "#ff6b6b", stroke="#d94848", width=3, opacity=0.95)
    s.ellipse(24, 20, 11, 8, "#e23d45", stroke=None)
    s.ellipse(18, 14, 5, 3, "#ffb0b0", stroke=None)
    return s


# The salve -------------------------------------------------------------------------------------
TUBE_SIZE = 200


def salve_tube(squeezed):
    """A tube of salve lying on its side, cap to the right; squeezed, salve shows at the nozzle."""
    s = Svg(TUBE_SIZE, TUBE_SIZE)
    y, h = 100, 64 if not squeezed else 46
    body = MINT
    s.path("M20,%s L30,%s L146,%s L146,%s L30,%s L20,%s Z" % (y - 34, y - h / 2, y - 22, y + 22, y + h / 2, y + 34),
           body, stroke=shade(body, 0.62), width=5)
    s.rect(14, y - 36, 12, 72, shade(body, 0.8), r=4)
    for k in range(3):
        s.line(4, y - 24 + k * 24, 14, y - 24 + k * 24, shade(body, 0.6), width=3)
    s.rect(60, y - 16, 60, 32, PALETTE["white"], r=8, stroke=None, opacity=0.9)
    s.path("M80,%s h20 M90,%s v20" % (y, y - 10), "none", stroke=PALETTE["red"], width=6)
    s.rect(146, y - 14, 16, 28, STEEL, r=4, stroke=STEEL_DARK, width=4)
    if squeezed:
        s.path("M162,%s Q190,%s 192,%s Q186,%s 162,%s Z" % (y - 10, y - 18, y, y + 16, y + 8),
               SALVE, stroke="#9fd8c4", width=4)
    else:
        s.rect(162, y - 18, 26, 36, PALETTE["orange"], r=8)
    return s


def salve_blob(n):
    """A dollop of salve, its outline wobbling differently in each picture."""
    s = Svg(100, 90)
    pts = []
    for i in range(14):
        a = 2 * math.pi * i / 14
        r = 34 + 6 * math.sin(a * 3 + n * 1.3) + 3 * math.cos(a * 5 + n)
        pts.append((50 + r * math.cos(a) * 1.05, 48 + r * math.sin(a) * 0.9))  # outline inside
    d = "M%s,%s " % (fmt(pts[0][0]), fmt(pts[0][1]))
    for i in range(1, len(pts) + 1):
        p0, p1 = pts[i - 1], pts[i % len(pts)]
        d += "Q%s,%s %s,%s " % (fmt(p0[0]), fmt(p0[1]), fmt((p0[0] + p1[0]) / 2), fmt((p0[1] + p1[1]) / 2))
    s.path(d + "Z", SALVE, stroke="#9fd8c4", width=4)
    s.path("M34,%s Q46,%s 60,%s" % (40 + n % 3, 30 + n % 4, 36), "none", stroke=PALETTE["white"], width=6)
    s.circle(66 - n % 3 * 4, 58, 5, PALETTE["white"], stroke=None, opacity=0.8)
    return s


# Particle pictures -----------------------------------------------------------------------------
def germ():
    s = Svg(40, 40)
    for a in range(0, 360, 45):
        r = math.radians(a)
        s.line(20 + 12 * math.cos(r), 20 + 12 * math.sin(r), 20 + 16.5 * math.cos(r), 20 + 16.5 * math.sin(r),
               "#5fae4a", width=4)
    s.circle(20, 20, 12, "#8fd16a", stroke="#5fae4a", width=3)
    s.circle(16, 18, 2.5, PALETTE["ink"], stroke=None)
    s.circle(24, 18, 2.5, PALETTE["ink"], stroke=None)
    return s


def spark():
    s = Svg(32, 32)
    s.circle(16, 16, 15, s.radial_gradient([(0, "#ffffff", 1), (0.4, "#ff7b7b", 0.9), (1, "#ff4d4d", 0)]),
             stroke=None)
    return s


def tear():
    s = Svg(24, 32)
    s.path("M12,2 Q22,18 20,24 Q16,31 12,31 Q8,31 4,24 Q2,18 12,2 Z", "#8fd3f0", stroke="#4fa8e8",
           width=2)
    s.ellipse(9, 20, 2.5, 4, PALETTE["white"], stroke=None, opacity=0.8)
    return s
