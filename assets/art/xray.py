"""The X-ray: the machine with its round window, the joystick, the close button, the puppy's
bones as the window shows them, the cracks, the gauze and its wraps, and the bone puzzle."""
from art import puppy
from lib.draw import PALETTE, Svg, fmt, shade

WINDOW_R = 100                   # the round window (stencil), the hole in the machine
MACHINE_W, MACHINE_H = 340, 1120
WINDOW_CY = MACHINE_H / 2 + 440  # the window sits 440 below the machine's middle
STEEL = "#c9d3dc"
STEEL_DARK = "#8d9aa6"
BODY = "#f4f7fa"
MINT = "#7fd3c0"
BONE = "#eef6ff"
BONE_GLOW = "#7fb8ff"
CRACK = "#ff5b4f"


# The machine -------------------------------------------------------------------------------------
def machine():
    """A long arm from the ceiling and the X-ray head, with a round hole for the window at its
    bottom; the hole stays clear so the bones show through it."""
    s = Svg(MACHINE_W, MACHINE_H)
    cx, cy = MACHINE_W / 2, WINDOW_CY
    mask = s.uid("hole")
    s.defs.append('<mask id="%s"><rect width="%d" height="%d" fill="white"/>'
                  '<circle cx="%s" cy="%s" r="%s" fill="black"/></mask>'
                  % (mask, MACHINE_W, MACHINE_H, fmt(cx), fmt(cy), fmt(WINDOW_R)))
    s.add('<g mask="url(#%s)">' % mask)
    # the arm: a steel column with joints
    s.rect(cx - 26, 0, 52, 790, STEEL, stroke=STEEL_DARK, width=6)
    s.rect(cx - 12, 0, 10, 790, "#e3e9ee", stroke=None)
    for y in (160, 420, 680):
        s.rect(cx - 40, y, 80, 40, STEEL_DARK, r=12, stroke=shade(STEEL_DARK, 0.7), width=4)
    # the head: a rounded box with a mint band, a lamp and a bone badge
    top = 760
    s.rect(22, top, MACHINE_W - 44, 200, BODY, r=46, stroke=STEEL_DARK, width=7)
    s.rect(22, top + 58, MACHINE_W - 44, 34, MINT, stroke=None)
    s.rect(22, top, MACHINE_W - 44, 200, "none", r=46, stroke=STEEL_DARK, width=7)
    s.circle(62, top + 36, 13, PALETTE["yellow"], stroke=shade(PALETTE["orange"], 0.8), width=4)
    s.circle(58, top + 32, 4, PALETTE["white"], stroke=None)
    _badge(s, MACHINE_W - 66, top + 36)
    # the ring around the window
    s.circle(cx, cy, WINDOW_R + 22, "#5d6f82", stroke="#3c4a58", width=7)
    s.circle(cx, cy, WINDOW_R + 8, "#2c3a48", stroke=None)
    for a in range(0, 360, 45):
        s.add('<circle cx="%s" cy="%s" r="5" fill="#9fb0c0" transform="rotate(%d %s %s)"/>'
              % (fmt(cx), fmt(cy - WINDOW_R - 15), a, fmt(cx), fmt(cy)))
    s.add("</g>")
    # a glint on the glass
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (fmt(cx - 62), fmt(cy - 52), WINDOW_R - 18, WINDOW_R - 18,
                                         fmt(cx - 8), fmt(cy - 80)),
           "none", stroke=PALETTE["white"], width=9, opacity=0.35)
    return s


def _badge(s, x, y):
    s.circle(x, y, 22, PALETTE["navy"], stroke=shade(PALETTE["navy"], 0.7), width=4)
    _bone_shape(s, x, y, 26, 7, PALETTE["white"], None, 0)


def _bone_shape(s, cx, cy, length, r, fill, stroke, width, rotate=0):
    """A cartoon bone: a shaft with two round knobs at each end."""
    half = length / 2
    s.add('<g transform="rotate(%s %s %s)">' % (fmt(rotate), fmt(cx), fmt(cy)))
    for ex in (cx - half, cx + half):
        for dy in (-r * 0.8, r * 0.8):
            s.circle(ex, cy + dy, r, fill, stroke=stroke, width=width)
    s.rect(cx - half, cy - r * 0.7, length, r * 1.4, fill, stroke=None)
    s.add("</g>")


def window(size=2 * WINDOW_R):
    """The window's shape: the clipping stencil and its invisible twin."""
    s = Svg(size, size)
    s.circle(size / 2, size / 2, size / 2, PALETTE["white"], stroke=None)
    return s


def joystick_base(size=200):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c - 6, "#dfe8ef", stroke=STEEL_DARK, width=8)
    s.circle(c, c, c - 30, "#c6d3dd", stroke=None)
    for a in (0, 90, 180, 270):
        s.add('<polygon points="%s,%s %s,%s %s,%s" fill="%s" transform="rotate(%d %s %s)"/>'
              % (fmt(c), fmt(14), fmt(c - 16), fmt(36), fmt(c + 16), fmt(36), PALETTE["navy"], a,
                 fmt(c), fmt(c)))
    return s


def joystick_knob(size=96):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c + 3, c - 6, shade(PALETTE["red"], 0.7), stroke=None)
    s.circle(c, c, c - 8, PALETTE["red"], stroke=shade(PALETTE["red"], 0.62), width=5)
    s.ellipse(c - 12, c - 14, 13, 8, PALETTE["white"], stroke=None, opacity=0.7, rotate=-30)
    return s


def close_button(size=96):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c - 5, PALETTE["red"], stroke=shade(PALETTE["red"], 0.62), width=6)
    k = size * 0.17
    for a, b in (((c - k, c - k), (c + k, c + k)), ((c + k, c - k), (c - k, c + k))):
        s.line(a[0], a[1], b[0], b[1], PALETTE["white"], width=11)
    return s


# The puppy's bones ------------------------------------------------------------------------------
BOX_W, BOX_H = 340, 450  # the puppy's model box, base units (feet on its bottom edge)

# Broken-bone spots (skeleton space, base units): the front left leg where the bandage bone sits,
# the hind right thigh, the front right leg.
HURT_SPOTS = [(-puppy.SHOULDER_DX, puppy.BODY_Y + puppy.SHOULDER_Y - 95),
              (puppy.HAUNCH_DX, puppy.BODY_Y + puppy.HAUNCH_Y),
              (puppy.SHOULDER_DX, puppy.BODY_Y + puppy.SHOULDER_Y - 95)]
HURT_ROTATION = [0, -35, 0]  # a crack runs across its bone


def _p(x, y):
    """Skeleton space (y up, feet at 0, middle at x 0) to the picture's SVG space."""
    return BOX_W / 2 + x, BOX_H - y


def _bone(s, a, b, width, knob):
    (x1, y1), (x2, y2) = _p(*a), _p(*b)
    s.line(x1, y1, x2, y2, BONE_GLOW, width=width + 8, opacity=0.45)
    s.line(x1, y1, x2, y2, BONE, width=width)
    for x, y in ((x1, y1), (x2, y2)):
        s.circle(x, y, knob + 3, BONE_GLOW, stroke=None, opacity=0.45)
        s.circle(x, y, knob, BONE, stroke=None)


def _toes(s, x, y, spread):
    for dx in (-spread, -spread / 3, spread / 3, spread):
        _bone(s, (x + dx * 0.8, y + 10), (x + dx, y), 6, 4)


def bones(svg, b):
    """The puppy as the X-ray sees it (base units): a faint body and bright bones."""
    s = svg
    flesh = "#8fc1ff"
    hx, hy = _p(0, puppy.BODY_Y + puppy.HEAD_Y + puppy.HEAD_CENTRE)
    bx, by = _p(0, puppy.BODY_Y)
    for side in (-1, 1):
        lx, ly = _p(side * puppy.SHOULDER_DX, 80)
        s.rect(lx - 24, ly - 78, 48, 156, flesh, r=24, stroke=None, opacity=0.2)
        tx, ty = _p(side * puppy.HAUNCH_DX, puppy.BODY_Y + puppy.HAUNCH_Y)
        s.ellipse(tx, ty, 50, 50, flesh, stroke=None, opacity=0.2)
    s.ellipse(bx, by, 100, 100, flesh, stroke=None, opacity=0.2)
    s.ellipse(hx, hy + 10, 140, 128, flesh, stroke=None, opacity=0.2)

    # spine and tail
    for i in range(10):
        x, y = _p(0, 205 - i * 17)
        s.rect(x - 12, y - 6, 24, 12, BONE, r=5, stroke=BONE_GLOW, width=3)
    for i in range(6):
        x, y = _p(puppy.TAIL_X - 6 + i * 8, puppy.BODY_Y + puppy.TAIL_Y + 10 + i * 14)
        s.rect(x - 7, y - 5, 14, 10, BONE, r=4, stroke=BONE_GLOW, width=2, rotate=-40)
    # ribs
    for i, y in enumerate((178, 158, 138, 118)):
        reach = 62 - i * 4
        for side in (-1, 1):
            x0, y0 = _p(0, y)
            x1, y1 = _p(side * reach, y - 14)
            x2, y2 = _p(side * (reach - 8), y - 42)
            d = "M%s,%s Q%s,%s %s,%s" % (fmt(x0), fmt(y0), fmt(x1), fmt(y1), fmt(x2), fmt(y2))
            s.path(d, "none", stroke=BONE_GLOW, width=14, opacity=0.45)
            s.path(d, "none", stroke=BONE, width=8)
    # hips
    for side in (-1, 1):
        x, y = _p(side * 26, 52)
        s.ellipse(x, y, 30, 18, BONE, stroke=BONE_GLOW, width=4, rotate=side * 20)
    # legs: shoulder to paw, and the thighs of the haunches
    for side in (-1, 1):
        x = side * puppy.SHOULDER_DX
        _bone(s, (x, 152), (x, 28), 15, 11)
        _toes(s, x, 8, 14)
        hx0 = side * (puppy.HAUNCH_DX - 30)
        _bone(s, (hx0, 70), (side * (puppy.HAUNCH_DX + 16), 34), 15, 11)
        _toes(s, side * (puppy.HAUNCH_DX - 4), 8, 18)
    # skull: the cranium, the snout, dark eye holes and nose
    cx, cy = _p(0, puppy.BODY_Y + puppy.HEAD_Y + 110)
    s.ellipse(cx, cy, 112, 96, BONE, stroke=BONE_GLOW, width=8)
    sx, sy = _p(0, puppy.BODY_Y + puppy.HEAD_Y + 48)
    s.ellipse(sx, sy, 64, 40, BONE, stroke=BONE_GLOW, width=6)
    for side in (-1, 1):
        ex, ey = _p(side * puppy.EYE_DX, puppy.BODY_Y + puppy.HEAD_Y + puppy.EYE_Y)
        s.circle(ex, ey, 27, "#10213a", stroke=BONE_GLOW, width=4)
    nx, ny = _p(0, puppy.BODY_Y + puppy.HEAD_Y + 62)
    s.path("M%s,%s L%s,%s L%s,%s Z" % (fmt(nx - 12), fmt(ny - 6), fmt(nx + 12), fmt(ny - 6),
                                      fmt(nx), fmt(ny + 10)), "#10213a", stroke=None)
    for i in range(-3, 4):
        tx, ty = _p(i * 12, puppy.BODY_Y + puppy.HEAD_Y + 22)
        s.rect(tx - 4, ty - 6, 8, 12, BONE, r=3, stroke=BONE_GLOW, width=2)


def skeleton_picture(b):
    return puppy.scaled(BOX_W, BOX_H, b.size, lambda s: bones(s, b))


def crack():
    """A red break across a bone, with a warning glow."""
    s = Svg(90, 70)
    glow = s.radial_gradient([(0, CRACK, 0.65), (0.6, CRACK, 0.25), (1, CRACK, 0)])
    s.ellipse(45, 35, 44, 34, glow, stroke=None)
    d = "M10,38 L24,28 L34,42 L46,26 L56,42 L66,28 L80,36"
    s.path(d, "none", stroke="#7a1a14", width=10)
    s.path(d, "none", stroke=CRACK, width=6)
    return s


def spot():
    """Where the zoom aims: a soft red dot that pulses over the break."""
    s = Svg(36, 36)
    glow = s.radial_gradient([(0, "#ff7a6f", 1), (0.55, CRACK, 0.8), (1, CRACK, 0)])
    s.circle(18, 18, 17, glow, stroke=None)
    return s


# The gauze -------------------------------------------------------------------------------------
GAUZE = "#ffffff"
GAUZE_LINE = "#d5dde4"


def gauze_roll():
    """A roll of gauze with its loose end hanging to the right."""
    s = Svg(170, 130)
    s.path("M70,70 C100,74 130,70 160,86 L156,118 C128,104 100,108 70,104 Z", GAUZE,
           stroke=GAUZE_LINE, width=4)
    for x in (92, 114, 136):
        s.line(x, 74, x - 2, 108, GAUZE_LINE, width=2)
    s.rect(12, 24, 80, 86, GAUZE, r=14, stroke="#b9c6d1", width=5)
    for y in (44, 64, 84):
        s.line(16, y, 88, y, GAUZE_LINE, width=2)
    s.ellipse(20, 67, 14, 43, "#f1f5f8", stroke="#b9c6d1", width=5)
    s.ellipse(20, 67, 6, 16, "#c9d3dc", stroke="#9aa8b4", width=3)
    return s


def wraps(stage, w, h, left=0.06, right=0.94):
    """The bandage after `stage` wraps (1-3), drawn in the slot's box of w x h between the
    fractions left and right of its width (a thigh shows only its outer side past the leg)."""
    s = Svg(w, h)
    band_h = h * 0.3
    tops = [h * 0.36, h * 0.1, h * 0.6][:stage]
    for i, top in enumerate(tops):
        tilt = (-1) ** i * h * 0.06
        d = "M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(fmt(v) for v in (
            w * left, top + tilt, w * right, top - tilt, w * right, top - tilt + band_h, w * left,
            top + tilt + band_h))
        s.path(d, GAUZE, stroke="#b9c6d1", width=max(2, w * 0.04))
        for k in (0.3, 0.55, 0.8):
            x = w * (left + (right - left) * k)
            s.line(x, top + 3, x, top + band_h - 3, GAUZE_LINE, width=max(1.5, w * 0.02))
    if stage == 3:
        tape = (right - left) * 0.3
        s.rect(w * ((left + right) / 2 - tape / 2), h * 0.4, w * tape, h * 0.22, PALETTE["pink"], r=h * 0.05,
               stroke=shade(PALETTE["pink"], 0.7), width=max(2, w * 0.03))
    return s


# The bone puzzle ---------------------------------------------------------------------------------
PIECE_W, PIECE_H = 150, 92   # each third of the bone
CARD_W, CARD_H = 660, 330


def _bone_outline(shape):
    """Path of one third of a long bone with jagged breaks, in a PIECE_W x PIECE_H box: 0 the
    left knob, 1 the shaft, 2 the right knob (the left one mirrored)."""
    w, h = PIECE_W, PIECE_H
    top, bottom = h * 0.32, h * 0.68
    right = "L%s,%s L%s,%s L%s,%s L%s,%s" % tuple(fmt(v) for v in (
        w - 4, top, w - 16, h * 0.45, w - 2, h * 0.56, w - 12, bottom))
    if shape == 1:
        left = "L%s,%s L%s,%s L%s,%s L%s,%s" % tuple(fmt(v) for v in (
            12, bottom, 2, h * 0.56, 16, h * 0.45, 4, top))
        return "M4,%s %s %s Z" % (fmt(top), right, left)
    knob = ("C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s" % tuple(fmt(v) for v in (
        44, h + 6, 2, h + 6, 8, h * 0.6, -2, h * 0.5, -2, h * 0.5, 8, h * 0.4, 2, -6, 44, -6,
        52, top)))
    d = "M52,%s %s L52,%s %s Z" % (fmt(top), right, fmt(bottom), knob)
    if shape == 2:
        return d, 'transform="translate(%d,0) scale(-1,1)"' % w
    return d


def _outline_path(s, shape, fill, stroke, width, opacity=None, extra=""):
    d = _bone_outline(shape)
    if isinstance(d, tuple):
        d, flip = d
        extra = (extra + " " + flip).strip()
    s.path(d, fill, stroke=stroke, width=width, opacity=opacity, extra=extra)


def bone_piece(shape):
    s = Svg(PIECE_W, PIECE_H)
    _outline_path(s, shape, "#fff8e8", "#c9a878", 5)
    x0, x1 = (30, PIECE_W - 20) if shape != 2 else (20, PIECE_W - 30)
    s.line(x0, PIECE_H * 0.42, x1, PIECE_H * 0.42, PALETTE["white"], width=5, opacity=0.8)
    return s


def bone_slot(shape):
    s = Svg(PIECE_W, PIECE_H)
    _outline_path(s, shape, "#ffffff", None, 0, opacity=0.25)
    _outline_path(s, shape, "none", "#ffffff", 4, extra='stroke-dasharray="10 8"')
    return s


def bone_card():
    """The light box the puzzle lies on: a film on top for the bone, a tray below for the
    pieces."""
    s = Svg(CARD_W, CARD_H)
    s.rect(6, 6, CARD_W - 12, CARD_H - 12, BODY, r=34, stroke=STEEL_DARK, width=8)
    s.rect(30, 26, CARD_W - 60, 150, "#35508f", r=20, stroke="#22365f", width=5)
    s.rect(44, 36, CARD_W - 88, 20, "#4a67a8", r=10, stroke=None, opacity=0.7)
    s.rect(30, 194, CARD_W - 60, 112, "#dfe8ef", r=20, stroke="#b7c4cf", width=4)
    return s
