"""The veterinary clinic: the room with its examination table, the tool tray and the tools, the
heart monitor, the pills, the thermometer, the ice bag."""
import math

from lib import draw, spine
from lib.draw import PALETTE, Svg, fmt, shade

SCENE_W, SCENE_H = 1364, 768      # the picture behind the 1024 x 768 layout, split in four
TABLE_TOP = 668                   # SVG y where the table top's back edge runs
WALL = "#d8f0ea"
WALL_LINE = "#bfe2d8"
STEEL = "#c9d3dc"
STEEL_DARK = "#8d9aa6"
CROSS = PALETTE["red"]
MINT = "#7fd3c0"


def _cross(s, cx, cy, size, fill=CROSS, stroke=PALETTE["white"]):
    a, b = size / 2, size / 6
    s.path("M%s,%s h%s v%s h%s v%s h%s v%s h%s v%s h%s v%s h%s Z" % tuple(fmt(v) for v in (
        cx - b, cy - a, 2 * b, a - b, a - b, 2 * b, -(a - b), a - b, -2 * b, -(a - b), -(a - b),
        -2 * b, a - b)), fill, stroke=stroke, width=max(3, size / 14))


# The room ----------------------------------------------------------------------------------------
def room():
    w, h = SCENE_W, SCENE_H
    s = Svg(w, h)
    s.rect(0, 0, w, h, WALL, stroke=None)
    for x in range(0, w, 62):                      # soft wallpaper stripes
        s.rect(x, 0, 26, 540, "#e3f6f1", stroke=None)
    s.rect(0, 520, w, 24, "#a9dccd", stroke=None)   # dado rail
    s.rect(0, 544, w, 140, "#bfe7db", stroke=None)
    for x in range(0, w, 90):
        s.line(x, 548, x, 680, WALL_LINE, width=3)
    # window with a sunny sky
    wx, wy, ww, wh = 300, 90, 250, 210
    s.rect(wx - 14, wy - 14, ww + 28, wh + 28, PALETTE["white"], r=18, stroke="#9fc9bd", width=6)
    s.rect(wx, wy, ww, wh, s.linear_gradient([(0, "#7fcdf2"), (1, "#dff4fc")]), r=8,
           stroke=None)
    draw.cloud(s, wx + 90, wy + 70, 120)
    s.circle(wx + 205, wy + 55, 28, PALETTE["sun"], stroke="#f5c242", width=4)
    s.path("M%s,%s Q%s,%s %s,%s L%s,%s Z" % (wx, wy + wh, wx + 80, wy + 150, wx + 170, wy + wh - 20,
                                             wx + ww, wy + wh), PALETTE["grass"], stroke=None)
    s.line(wx + ww / 2, wy, wx + ww / 2, wy + wh, PALETTE["white"], width=10)
    s.line(wx, wy + wh / 2, wx + ww, wy + wh / 2, PALETTE["white"], width=10)
    s.rect(wx - 24, wy + wh + 10, ww + 48, 18, PALETTE["white"], r=8, stroke="#9fc9bd", width=4)
    draw.flower(s, wx + 40, wy + wh - 2, 10, PALETTE["pink"])
    # the clinic sign: a big cross with a paw
    s.circle(700, 120, 74, PALETTE["white"], stroke="#9fc9bd", width=7)
    _cross(s, 700, 120, 96)
    draw.paw(s, 700, 124, 18, PALETTE["white"], stroke=None)
    # the eye chart of bones and paws
    cx, cy = 880, 200
    s.rect(cx - 80, cy - 130, 160, 250, PALETTE["white"], r=12, stroke="#9fc9bd", width=6)
    for i, (n, size) in enumerate(((1, 30), (2, 22), (3, 16), (4, 11))):
        for k in range(n):
            x = cx + (k - (n - 1) / 2) * size * 2.1
            draw.paw(s, x, cy - 90 + i * 56, size * 0.75, [PALETTE["blue"], PALETTE["orange"],
                                                            PALETTE["green"], PALETTE["purple"]][i],
                     stroke=None)
    s.rect(cx - 10, cy - 150, 20, 22, "#c98c55", r=4, stroke="#9a6337", width=3)
    # a cabinet with bottles at the far left
    s.rect(-10, 300, 150, 260, "#fffaf2", r=14, stroke="#d8c9ae", width=6)
    for y, colours in ((330, ("#f2635f", "#56c26b", "#4fa8e8")), (420, ("#ffd95a", "#a98be8", "#ff9fc0"))):
        s.line(0, y + 70, 140, y + 70, "#d8c9ae", width=5)
        for i, c in enumerate(colours):
            x = 20 + i * 40
            s.rect(x, y + 18, 28, 52, c, r=8)
            s.rect(x + 6, y + 8, 16, 12, shade(c, 0.8), r=3)
    # a scale and a plant on the right
    s.rect(1180, 470, 130, 80, "#fffaf2", r=16, stroke="#d8c9ae", width=6)
    s.circle(1245, 500, 24, PALETTE["white"], stroke=STEEL_DARK, width=4)
    s.line(1245, 500, 1258, 486, PALETTE["red"], width=4)
    s.rect(1120, 610, 70, 70, "#e98a5a", r=10)
    for a in (-40, -15, 10, 35):
        r = math.radians(a - 90)
        s.ellipse(1155 + 38 * math.cos(r), 590 + 50 * math.sin(r), 16, 40, PALETTE["leaf"],
                  rotate=a)
    # the floor
    s.rect(0, 684, w, 84, "#f4e3c8", stroke=None)
    _table(s)
    return s


def _table(s):
    """The examination table: a soft padded top with a paper sheet, filling the bottom."""
    w = SCENE_W
    left, right = 330, 1034
    top = TABLE_TOP
    s.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (left, top, right, top, right + 60, 768 - 30,
                                             left - 60, 768 - 30), "#8fd3f0",
           stroke=shade("#8fd3f0", 0.62), width=6)
    s.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (left + 120, top + 4, right - 120, top + 4,
                                             right - 90, 768 - 34, left + 90, 768 - 34),
           "#ffffff", stroke="#d7e4ea", width=4, opacity=0.92)
    s.rect(left - 70, 768 - 34, right - left + 140, 40, STEEL, r=10, stroke=STEEL_DARK, width=5)
    for x in (left - 20, right + 20):
        s.circle(x, 768 - 14, 7, STEEL_DARK, stroke=None)
    s.ellipse((left + right) / 2 - 90, 768 - 50, 170, 18, "#000000", stroke=None, opacity=0.12)
    del w


def tiles():
    """The room in four quarters: bg00 top left, bg01 top right, bg10 bottom left, bg11 bottom
    right."""
    whole = room()
    out = {}
    half_w, half_h = SCENE_W // 2, SCENE_H // 2
    for row in range(2):
        for col in range(2):
            t = Svg(half_w, half_h)
            t.add('<g transform="translate(%d,%d)">%s</g>' % (-col * half_w, -row * half_h, whole.body()))
            out["bg%d%d" % (row, col)] = t
    return out


def cover(size=303):
    """The magnifier's round mask: opaque inside the lens, clear outside."""
    s = Svg(size, size)
    s.circle(size / 2, size / 2, size / 2 - 2, PALETTE["white"], stroke=None)
    return s


# The tray and the tools ------------------------------------------------------------------------
TRAY_W, TRAY_H = 176, 600


def tray():
    s = Svg(TRAY_W, TRAY_H)
    s.rect(8, 8, TRAY_W - 16, TRAY_H - 16, "#eef3f7", r=30, stroke=STEEL_DARK, width=7)
    s.rect(22, 22, TRAY_W - 44, TRAY_H - 44, "#dfe8ef", r=22, stroke="#b7c4cf", width=4)
    for i in range(4):
        cy = 80 + i * 146
        s.circle(TRAY_W / 2, cy, 62, PALETTE["white"], stroke="#c6d3dd", width=4)
        # a soft paw: a slot without a tool this visit reads as part of the tray, not as missing
        draw.paw(s, TRAY_W / 2, cy + 4, 30, "#e8eff4", stroke=None)
    s.ellipse(TRAY_W / 2, 24, 40, 8, PALETTE["white"], stroke=None, opacity=0.6)
    return s


def check_mark(size=70):
    s = Svg(size, size)
    k = size / 70
    s.circle(35 * k, 35 * k, 31 * k, PALETTE["green"], stroke=shade(PALETTE["green"], 0.62), width=5 * k)
    s.path("M%s,%s L%s,%s L%s,%s" % tuple(fmt(v * k) for v in (19, 36, 31, 48, 52, 23)), "none",
           stroke=PALETTE["white"], width=9 * k)
    return s


def electrode_icon():
    s = Svg(130, 130)
    s.path("M30,98 C10,70 30,40 58,52 C70,20 120,30 104,66 C96,86 70,104 64,112 Z",
           "#ffb3c4", stroke=shade("#ff8fa9", 0.7), width=4, opacity=0.6)
    s.path("M40,100 C70,110 96,96 108,110", "none", stroke=PALETTE["grey_dark"], width=6)
    s.circle(40, 78, 28, "#e8eef3", stroke=STEEL_DARK, width=5)
    s.circle(40, 78, 14, PALETTE["red"], stroke=shade(PALETTE["red"], 0.62), width=4)
    s.path("M52,40 L66,40 L74,22 L84,60 L92,34 L100,46 L118,46", "none", stroke=PALETTE["green"], width=7)
    return s


def thermometer_icon():
    """Lying with its bulb up and right: turned as the child holds it, the bulb leads."""
    s = Svg(130, 130)
    s.add('<g transform="rotate(220 65 65)">')
    s.rect(52, 6, 26, 96, PALETTE["white"], r=13, stroke=STEEL_DARK, width=5)
    s.rect(60, 40, 10, 64, PALETTE["red"], r=5, stroke=None)
    for y in range(22, 92, 12):
        s.line(72, y, 78, y, STEEL_DARK, width=3)
    s.circle(65, 108, 17, PALETTE["red"], stroke=shade(PALETTE["red"], 0.62), width=5)
    s.add("</g>")
    return s


def glove_icon():
    s = Svg(130, 130)
    c = "#8fd3f0"
    s.path("M34,120 L34,64 C34,52 46,52 46,62 L46,28 C46,16 60,16 60,28 L60,20 C60,8 74,8 74,20 "
           "L74,26 C74,14 88,14 88,26 L88,40 C88,30 102,30 102,42 L102,86 C102,108 90,120 70,120 Z",
           c, stroke=shade(c, 0.62), width=5)
    s.rect(30, 110, 76, 16, shade(c, 0.85), r=6, stroke=shade(c, 0.62), width=4)
    return s


def lens_icon():
    s = Svg(130, 130)
    s.line(80, 80, 118, 118, PALETTE["wood_dark"], width=18)
    s.line(80, 80, 116, 116, PALETTE["wood"], width=12)
    s.circle(54, 54, 40, "#dff4fc", stroke=STEEL_DARK, width=9)
    s.ellipse(42, 40, 14, 8, PALETTE["white"], stroke=None, rotate=-35)
    return s


def xray_icon():
    s = Svg(130, 130)
    s.rect(12, 14, 106, 102, "#35508f", r=14, stroke="#22365f", width=5)
    for y in (44, 64, 84):
        s.ellipse(65, y, 30, 7, "#dfe8ff", stroke=None, opacity=0.9)
    s.rect(60, 30, 10, 70, "#dfe8ff", r=5, stroke=None)
    s.circle(65, 28, 12, "#dfe8ff", stroke=None)
    return s


def arrow_tip():
    """A fat arrow pointing up (the game turns it towards the spot)."""
    s = Svg(90, 110)
    s.path("M45,4 L86,50 L62,50 L62,104 L28,104 L28,50 L4,50 Z", PALETTE["yellow"],
           stroke=shade(PALETTE["orange"], 0.8), width=6)
    s.path("M45,18 L70,44 L54,44 L54,96", "none", stroke=PALETTE["white"], width=5, opacity=0.6)
    return s


# Heart check -----------------------------------------------------------------------------------
ELECTRODE_W, ELECTRODE_H = 120, 560


def electrode():
    """A suction pad at the top right with its lead running down past the bottom edge (the game
    mirrors it, so the pad sits where the finger holds it)."""
    s = Svg(ELECTRODE_W, ELECTRODE_H)
    px, py = ELECTRODE_W - 50, 50
    s.path("M%s,%s C%s,%s %s,%s %s,%s" % (px, py + 30, px + 10, 200, px - 40, 330, px - 20,
                                          ELECTRODE_H), "none", stroke="#5b6b78", width=14)
    s.path("M%s,%s C%s,%s %s,%s %s,%s" % (px, py + 30, px + 10, 200, px - 40, 330, px - 20,
                                          ELECTRODE_H), "none", stroke="#8fa0ae", width=7)
    s.circle(px, py, 40, "#e8eef3", stroke=STEEL_DARK, width=6)
    s.circle(px, py, 24, PALETTE["red"], stroke=shade(PALETTE["red"], 0.62), width=5)
    s.ellipse(px - 8, py - 10, 9, 5, PALETTE["white"], stroke=None, opacity=0.7)
    return s


MONITOR_W, MONITOR_H = 290, 230


def _monitor_frame(s):
    s.rect(6, 6, MONITOR_W - 12, MONITOR_H - 12, "#f4f7fa", r=26, stroke=STEEL_DARK, width=8)
    s.rect(26, 26, MONITOR_W - 52, MONITOR_H - 82, "#1f3b4d", r=14, stroke="#14262f", width=5)
    for x in range(46, MONITOR_W - 40, 30):
        s.line(x, 30, x, MONITOR_H - 60, "#2b5166", width=2)
    for y in range(46, MONITOR_H - 60, 30):
        s.line(30, y, MONITOR_W - 30, y, "#2b5166", width=2)
    for i, c in enumerate((PALETTE["green"], PALETTE["yellow"], PALETTE["red"])):
        s.circle(50 + i * 34, MONITOR_H - 30, 10, c)
    s.rect(MONITOR_W - 120, MONITOR_H - 40, 90, 18, STEEL, r=8, stroke=STEEL_DARK, width=3)


def _monitor_arm(s):
    s.rect(18, 0, 24, 600, STEEL, stroke=STEEL_DARK, width=5)
    s.rect(4, 586, 52, 30, STEEL_DARK, r=10, stroke=shade(STEEL_DARK, 0.7), width=4)


def _trace(s, points, colour, head):
    d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    s.path(d, "none", stroke=colour, width=6)
    hx, hy = points[head]
    glow = s.radial_gradient([(0, "#ffffff", 1), (0.5, colour, 0.9), (1, colour, 0)])
    s.circle(hx, hy, 14, glow, stroke=None)


def _ecg_points(width, height, beats, wild):
    pts = []
    base = height * 0.62
    step = width / (beats * 10)
    for b in range(beats):
        x0 = b * step * 10
        shape = [0, 0, -0.08, 0, 0.15, -0.95 if not wild else -0.55 - 0.35 * (b % 2), 0.35, 0, -0.12, 0]
        if wild and b % 2:
            shape[3], shape[7] = -0.4, 0.25
        for i, k in enumerate(shape):
            pts.append((x0 + i * step, base + k * height * 0.55))
    pts.append((width, base))
    return pts


def trace(frame, wild):
    """One frame of the monitor's line: the bright head travels along it."""
    w, h = MONITOR_W - 60, MONITOR_H - 90
    s = Svg(w, h)
    pts = _ecg_points(w, h, 3, wild)
    colour = "#ff6b5f" if wild else "#6ff07f"
    head = min(len(pts) - 1, int(frame / 6 * (len(pts) - 1)))
    _trace(s, pts, colour, head)
    return s


def monitor_heart(colour):
    s = Svg(56, 50)
    s.path("M28,46 C8,32 2,20 6,12 C12,2 24,4 28,14 C32,4 44,2 50,12 C54,20 48,32 28,46 Z", colour)
    return s


def build_monitor():
    """The heart monitor hanging on an arm from the ceiling: aniIdle1 a calm green beat,
    aniIdle2 a fast, uneven red one."""
    sk = spine.Skeleton("scan")
    sk.bone("root")
    # The root is at the screen's right edge: the monitor hangs to the left of the puppy's head.
    sk.bone("screen", "root", -MONITOR_W / 2, MONITOR_H / 2 - 40)
    sk.bone("heart", "screen", MONITOR_W / 2 - 60, MONITOR_H / 2 - 52)
    sk.slot("arm", "screen", "arm")
    sk.slot("frame", "screen", "frame")
    sk.slot("trace", "screen", "trace_calm_0")
    sk.slot("heart", "heart", "heart_calm")
    arm = Svg(60, 620)
    _monitor_arm(arm)
    sk.region("arm", "arm", arm, 0, MONITOR_H / 2 + 300)
    frame = Svg(MONITOR_W, MONITOR_H)
    _monitor_frame(frame)
    sk.region("frame", "frame", frame)
    frames = 6
    for kind, wild in (("calm", False), ("wild", True)):
        for i in range(frames):
            sk.region("trace", "trace_%s_%d" % (kind, i), trace(i, wild), 0, 20)
    sk.region("heart", "heart_calm", monitor_heart("#6ff07f"))
    sk.region("heart", "heart_wild", monitor_heart("#ff6b5f"))
    for name, kind, period in (("aniIdle1", "calm", 1.0), ("aniIdle2", "wild", 0.6)):
        a = sk.animation(name)
        a.attachment("trace", [(period * i / frames, "trace_%s_%d" % (kind, i)) for i in range(frames)] +
                     [(period, "trace_%s_0" % kind)])
        a.attachment("heart", [(0, "heart_" + kind)])
        a.scale("heart", [(0, 1, 1), (period * 0.15, 1.35, 1.35), (period * 0.4, 1, 1), (period, 1, 1)])
    return sk


# Pills -------------------------------------------------------------------------------------------
PILL_COLOURS = [("#ff9fc0", "#ffffff"), ("#ffd95a", "#ffffff"), ("#8fd3f0", "#ffffff")]


def pill(colours=PILL_COLOURS[0]):
    s = Svg(84, 44)
    left, right = colours
    s.add('<clipPath id="pl"><rect x="4" y="4" width="76" height="36" rx="18"/></clipPath>')
    s.rect(4, 4, 76, 36, right, r=18, stroke=None)
    s.add('<rect x="4" y="4" width="38" height="36" fill="%s" clip-path="url(#pl)"/>' % left)
    s.rect(4, 4, 76, 36, "none", r=18, stroke=shade(left, 0.62), width=4)
    s.ellipse(26, 14, 12, 4, PALETTE["white"], stroke=None, opacity=0.7)
    return s


def round_pill():
    s = Svg(56, 56)
    s.circle(28, 28, 24, PALETTE["white"], stroke="#b9c3cc", width=4)
    s.line(12, 28, 44, 28, "#d7dee4", width=4)
    s.ellipse(20, 18, 7, 4, "#ffffff", stroke=None)
    return s


def pill_box():
    """An open blister box on its stand: the heart check's pills lie on it."""
    s = Svg(300, 220)
    s.rect(10, 40, 280, 170, "#fff6e4", r=26, stroke="#e0a857", width=7)
    s.rect(30, 60, 240, 130, "#ffeccc", r=18, stroke="#efc58a", width=4)
    s.rect(90, 6, 120, 44, PALETTE["orange"], r=18, stroke="#c7762a", width=6)
    _cross(s, 150, 28, 28, fill=PALETTE["white"], stroke=None)
    return s


def box_closed():
    s = Svg(220, 200)
    s.rect(14, 60, 192, 130, "#ffffff", r=20, stroke="#9fb3c0", width=6)
    s.rect(6, 30, 208, 50, "#8fd3f0", r=18, stroke=shade("#8fd3f0", 0.62), width=6)
    _cross(s, 110, 126, 52)
    return s


def box_open():
    s = Svg(220, 200)
    s.rect(14, 60, 192, 130, "#ffffff", r=20, stroke="#9fb3c0", width=6)
    s.rect(30, 70, 160, 30, "#e6eef3", r=10, stroke=None)
    s.path("M12,64 L24,6 L210,6 L206,60 Z", "#8fd3f0", stroke=shade("#8fd3f0", 0.62), width=6)
    _cross(s, 110, 136, 44)
    return s


# Temperature check -------------------------------------------------------------------------------
THERMO_W, THERMO_H = 64, 300


def _thermo_outline(s):
    s.rect(14, 6, 36, THERMO_H - 50, PALETTE["white"], r=18, stroke=STEEL_DARK, width=5)
    s.circle(32, THERMO_H - 34, 28, PALETTE["white"], stroke=STEEL_DARK, width=5)


def thermometer_body():
    """The big thermometer: its bulb, at the bottom, goes into the mouth."""
    s = Svg(THERMO_W, THERMO_H)
    _thermo_outline(s)
    for i, y in enumerate(range(30, THERMO_H - 70, 22)):
        s.line(36 if i % 2 else 30, y, 48, y, STEEL_DARK, width=3)
    s.circle(32, THERMO_H - 34, 18, PALETTE["red"], stroke=None)
    return s


def thermometer_mercury():
    """The mercury column on its own, drawn from the bulb along the stem."""
    s = Svg(THERMO_W, THERMO_H)
    s.rect(26, 16, 12, THERMO_H - 40, PALETTE["red"], r=6, stroke=None)
    s.circle(32, THERMO_H - 34, 18, PALETTE["red"], stroke=None)
    return s


def ice_bag():
    s = Svg(200, 150)
    c = "#8fd3f0"
    s.path("M20,80 C10,30 60,12 100,16 C150,12 196,34 182,84 C176,124 136,140 100,138 "
           "C60,140 26,124 20,80 Z", c, stroke=shade(c, 0.62), width=6)
    for x, y, r in ((70, 60, 16), (110, 52, 14), (140, 80, 15), (88, 96, 13), (56, 96, 10)):
        s.rect(x - r, y - r, 2 * r, 2 * r, "#f4fbff", r=5, stroke="#bfe2f0", width=3, rotate=x % 30)
    s.rect(84, 4, 32, 22, PALETTE["red"], r=8, stroke=shade(PALETTE["red"], 0.62), width=4)
    s.ellipse(60, 40, 20, 8, PALETTE["white"], stroke=None, opacity=0.6, rotate=-20)
    return s


def kidney_tray():
    s = Svg(280, 110)
    s.path("M16,40 C20,14 90,10 140,26 C190,10 262,14 264,40 C268,86 200,104 140,90 "
           "C80,104 12,86 16,40 Z", STEEL, stroke=STEEL_DARK, width=6)
    s.path("M36,44 C44,28 100,26 140,40 C180,26 236,28 244,44 C240,74 190,86 140,74 "
           "C90,86 40,74 36,44 Z", "#e8eef3", stroke=None)
    return s


def redness():
    """A feverish flush with little heat waves."""
    s = Svg(220, 110)
    glow = s.radial_gradient([(0, "#ff5b5b", 0.75), (0.6, "#ff7a7a", 0.4), (1, "#ff9a9a", 0)])
    s.ellipse(110, 62, 104, 44, glow, stroke=None)
    for x in (66, 110, 154):
        s.path("M%s,40 C%s,30 %s,22 %s,12 C%s,4 %s,-2 %s,-6" % (x, x - 8, x + 8, x, x - 8, x + 8, x),
               "none", stroke="#ff6b5f", width=5, opacity=0.8)
    return s


def confetti():
    s = Svg(24, 24)
    s.polygon(draw.star_points(12, 12, 11, 5), PALETTE["white"], stroke=None)
    return s
