"""Buttons and small interface pictures: round candy buttons with a white symbol."""
from lib.draw import PALETTE, Svg, fmt, shade, paw, star_points


def round_button(size, colour, symbol, pressed=False):
    """A glossy round button; pressed pictures are darker and sit a little lower."""
    s = Svg(size, size)
    k = size / 100.0
    base = shade(colour, 0.8) if pressed else colour
    dy = 3 * k if pressed else 0
    s.circle(50 * k, 53 * k, 44 * k, shade(colour, 0.55), stroke=None)
    s.circle(50 * k, 49 * k + dy, 44 * k, base, stroke=shade(colour, 0.55), width=4 * k)
    s.ellipse(50 * k, 30 * k + dy, 28 * k, 12 * k, PALETTE["white"], stroke=None,
              opacity=0.35)
    s.add('<g transform="translate(0,%s) scale(%s)">' % (fmt(dy), fmt(k)))
    SYMBOLS[symbol](s)
    s.add("</g>")
    return s


def _white(s, d, width=0):
    s.path(d, PALETTE["white"], stroke=shade(PALETTE["white"], 0.8) if width else None,
           width=width)


def _info(s):
    s.circle(50, 30, 7, PALETTE["white"], stroke=None)
    s.rect(43, 42, 14, 34, PALETTE["white"], r=5, stroke=None)


def _note(s):
    s.ellipse(38, 68, 12, 9, PALETTE["white"], stroke=None, rotate=-20)
    s.ellipse(66, 62, 12, 9, PALETTE["white"], stroke=None, rotate=-20)
    s.rect(45, 26, 6, 42, PALETTE["white"], stroke=None)
    s.rect(73, 20, 6, 42, PALETTE["white"], stroke=None)
    s.polygon([(45, 26), (79, 18), (79, 30), (45, 38)], PALETTE["white"], stroke=None)


def _note_off(s):
    _note(s)
    s.line(24, 24, 78, 78, "#e0413f", width=9)


def _menu(s):
    for y in (32, 48, 64):
        s.rect(28, y, 44, 9, PALETTE["white"], r=4, stroke=None)


def _close(s):
    s.line(32, 32, 68, 68, PALETTE["white"], width=12)
    s.line(68, 32, 32, 68, PALETTE["white"], width=12)


def _home(s):
    s.polygon([(50, 20), (80, 48), (72, 48), (72, 78), (28, 78), (28, 48), (20, 48)],
              PALETTE["white"], stroke=None)
    s.rect(43, 58, 14, 20, shade(PALETTE["orange"], 0.9), stroke=None)


def _camera(s):
    s.rect(20, 34, 60, 40, PALETTE["white"], r=8, stroke=None)
    s.rect(36, 26, 24, 12, PALETTE["white"], r=3, stroke=None)
    s.circle(50, 54, 13, shade(PALETTE["blue"], 0.9), stroke=None)
    s.circle(50, 54, 6, PALETTE["white"], stroke=None)


def _star(s):
    s.polygon(star_points(50, 52, 30, 13), PALETTE["white"], stroke=None)


def _more(s):
    for x, y in ((34, 34), (66, 34), (34, 66), (66, 66)):
        s.rect(x - 11, y - 11, 22, 22, PALETTE["white"], r=6, stroke=None)


def _arrow_right(s):
    s.polygon([(30, 38), (52, 38), (52, 24), (78, 50), (52, 76), (52, 62), (30, 62)],
              PALETTE["white"], stroke=None)


def _arrow_left(s):
    s.polygon([(70, 38), (48, 38), (48, 24), (22, 50), (48, 76), (48, 62), (70, 62)],
              PALETTE["white"], stroke=None)


def _play(s):
    s.path("M40,28 L74,50 L40,72 Z", PALETTE["white"], stroke=PALETTE["white"], width=8)


def _mail(s):
    s.rect(22, 32, 56, 38, PALETTE["white"], r=5, stroke=None)
    s.path("M24,34 L50,54 L76,34", "none", stroke=shade(PALETTE["purple"], 0.8), width=5)


def _photos(s):
    s.rect(22, 28, 56, 46, PALETTE["white"], r=6, stroke=None)
    s.polygon([(28, 68), (44, 46), (56, 60), (64, 52), (72, 68)], PALETTE["green"],
              stroke=None)
    s.circle(64, 40, 6, PALETTE["sun"], stroke=None)


def _share(s):
    s.circle(34, 50, 10, PALETTE["white"], stroke=None)
    s.circle(66, 30, 10, PALETTE["white"], stroke=None)
    s.circle(66, 70, 10, PALETTE["white"], stroke=None)
    s.line(34, 50, 66, 30, PALETTE["white"], width=6)
    s.line(34, 50, 66, 70, PALETTE["white"], width=6)


def _heart(s):
    s.path("M50,76 C20,56 18,30 36,26 C44,24 50,32 50,36 C50,32 56,24 64,26 C82,30 80,56 "
           "50,76 Z", PALETTE["white"], stroke=None)


def _lock(s):
    s.path("M36,46 L36,36 C36,22 64,22 64,36 L64,46", "none", stroke=PALETTE["white"],
           width=8)
    s.rect(28, 44, 44, 34, PALETTE["white"], r=6, stroke=None)


def _paw(s):
    paw(s, 50, 54, 20, PALETTE["white"], stroke=None)


SYMBOLS = {"info": _info, "note": _note, "note_off": _note_off, "menu": _menu,
           "close": _close, "home": _home, "camera": _camera, "star": _star, "more": _more,
           "right": _arrow_right, "left": _arrow_left, "play": _play, "mail": _mail,
           "photos": _photos, "share": _share, "heart": _heart, "lock": _lock, "paw": _paw}


def pill_button(width, height, colour, text, symbol=None, pressed=False):
    s = Svg(width, height)
    base = shade(colour, 0.8) if pressed else colour
    r = height / 2 - 4
    s.rect(4, 8, width - 8, height - 12, shade(colour, 0.55), r=r, stroke=None)
    s.rect(4, 4, width - 8, height - 12, base, r=r, stroke=shade(colour, 0.55), width=4)
    s.rect(20, 10, width - 40, (height - 12) * 0.3, PALETTE["white"], r=(height - 12) * 0.15,
           stroke=None, opacity=0.3)
    x = width / 2
    if symbol:
        k = (height - 16) / 100.0
        s.add('<g transform="translate(%s,%s) scale(%s)">' % (fmt(14), fmt(2), fmt(k)))
        SYMBOLS[symbol](s)
        s.add("</g>")
        x = width / 2 + height * 0.3
    s.text(x, height * 0.62, text, height * 0.36, PALETTE["white"], stroke=shade(colour, 0.5),
           width=3)
    return s


def pointing_hand():
    """A hand pointing up with its index finger, thumb out to the side: where to touch."""
    s = Svg(120, 160)
    skin, line = "#ffd9b8", "#c98d63"
    s.rect(30, 8, 28, 84, skin, r=14, stroke=line, width=5)
    s.path("M30,70 L30,64 L58,64 C64,58 74,58 78,66 C84,60 96,62 98,72 L98,118 C98,140 82,152 60,152 "
           "C38,152 24,140 24,118 L24,84 Z", skin, stroke=line, width=5)
    s.path("M26,96 C14,92 4,100 8,110 C12,118 24,122 28,124", skin, stroke=line, width=5)
    for x in (66, 84):
        s.line(x, 70, x, 92, line, width=3)
    s.path("M60,74 C64,84 64,92 60,98", None, stroke=line, width=3)
    s.ellipse(44, 20, 7, 5, PALETTE["white"], stroke=None, opacity=0.8)
    return s


GATE_W, GATE_H = 480, 300
GATE_SPOTS = ((150, 150), (330, 150))  # where the two fingers go, from the top left
GATE_SPOT_R = 74


def parents_gate():
    """The grown-ups' check: two spots, a hand on each, asking for two fingers held still."""
    s = Svg(GATE_W, GATE_H)
    s.rect(6, 6, GATE_W - 12, GATE_H - 12, "#fff6e4", r=36, stroke="#e0a857", width=8)
    for cx, cy in GATE_SPOTS:
        s.circle(cx, cy, GATE_SPOT_R, "#ffe7b8", stroke="#e0a857", width=5)
        # the hand's fingertip (44, 8 of its picture) rests on the spot's centre
        s.add(f'<g transform="translate({fmt(cx - 44 * 0.8)},{fmt(cy - 8 * 0.8)}) scale(0.8)">')
        s.add(pointing_hand().body())
        s.add("</g>")
    return s


def splash():
    """The first picture: the six puppies peeking over a meadow under the sky, and no words."""
    from art import puppy, scenery  # the puppies' own drawings, as on the title
    w, h = 1363, 768  # wide screens see the sides; 1024 x 768 is always seen
    s = Svg(w, h)
    scenery.sky(s, w, h)
    s.circle(w / 2, 250, 120, PALETTE["sun"], stroke=None, opacity=0.9)
    scenery.hills(s, w, h, 470, "#9bd77a", 3, amp=50)
    scenery.hills(s, w, h, 560, "#7cc763", 5, amp=30)
    size = 180
    for i, breed in enumerate(puppy.BREEDS):
        x = w / 2 + (i - 2.5) * 158 - size / 2
        y = 420 + (30 if i in (0, 5) else 0) - (15 if i in (2, 3) else 0)
        s.add(f'<g transform="translate({fmt(x)},{fmt(y)})">')
        puppy.draw_portrait(s, breed, size)
        s.add("</g>")
    scenery.meadow_flowers(s, w, 640, 750, 7, n=60)
    for i in range(9):
        paw(s, 90 + i * 148, 735, 14, shade("#7cc763", 0.85), stroke=None)
    return s
