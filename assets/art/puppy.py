"""The six puppies: one rig, six coats.

Every puppy sits facing the child: a big head on a pear-shaped body, two front legs, two
haunches, a tail peeking out behind. Breeds differ by coat colour, ears, tail, markings and
overall size (the scenes show them at different scales, so a puppy shown small is drawn big).

Skeleton space is y up with the feet at (0, 0). All geometry below is in "base units" (a puppy
about 420 tall); Breed.size scales everything, pictures included, so that every puppy reads at
the same size in the pet selection scene.
"""
import math

from lib import spine
from lib.draw import PALETTE, Svg, fmt, shade
from lib.spine import BEZIER_EASE, BEZIER_OUT, BEZIER_IN


class Breed:
    def __init__(self, name, number, coat, mark, belly, ears, tail, markings, size,
                 ear_colour=None, nose="#3b2a24", extras=()):
        self.name = name
        self.number = number
        self.coat = coat
        self.mark = mark
        self.belly = belly
        self.ears = ears
        self.tail = tail
        self.markings = markings
        self.size = size
        self.ear_colour = ear_colour or coat
        self.nose = nose
        self.extras = set(extras)


# Sizes make each puppy about 150 points tall at its pet-selection scale.
BREEDS = [
    Breed("Vodod", 1, coat="#f3b94f", mark="#d98f2b", belly="#fff0cf", ears="floppy",
          tail="long", markings=("muzzle",), size=1.08, ear_colour="#d98f2b"),
    Breed("Kuby", 2, coat="#fbfbf8", mark="#3a3a44", belly="#ffffff", ears="flap",
          tail="thin", markings=("spots", "eyepatch"), size=1.19, ear_colour="#3a3a44",
          nose="#2c2c34"),
    Breed("Buck", 3, coat="#9a5d3a", mark="#e2a466", belly="#f4d2a8", ears="bat",
          tail="stub", markings=("brows", "muzzle", "chest"), size=0.89),
    Breed("Cara", 4, coat="#f7b8c4", mark="#e98ea4", belly="#ffe3ea", ears="curly",
          tail="pompom", markings=("topknot", "muzzle"), size=1.27, ear_colour="#ee9cb2",
          nose="#7a3b4c", extras=("bow",)),
    Breed("Yomi", 5, coat="#8f9db0", mark="#ffffff", belly="#ffffff", ears="pointy",
          tail="fluffy", markings=("mask", "chest"), size=1.11, nose="#2f3540"),
    Breed("Rorer", 6, coat="#ef7b3a", mark="#fff4e6", belly="#fff4e6", ears="rounded",
          tail="curl", markings=("cheeks", "chest", "socks"), size=0.94),
]

BY_NAME = {b.name: b for b in BREEDS}

# Rig geometry (base units, skeleton space, y up) ----------------------------------------------
BODY_Y = 115            # body bone above the feet
HEAD_Y = 95             # head bone (neck pivot) above the body bone
HEAD_CENTRE = 95        # head picture centre above the head bone
EYE_DX, EYE_Y = 50, 105     # eyes relative to the head bone
MOUTH_Y = 40
EAR_DX, EAR_Y = 98, 165
HAT_Y = 200
SHOULDER_DX, SHOULDER_Y = 38, 30       # front legs, relative to the body bone
HAUNCH_DX, HAUNCH_Y = 64, -67
TAIL_X, TAIL_Y = 58, -70
NECK_Y = 82

HEAD_W, HEAD_H = 290, 280
HEAD_CY = 150          # head ellipse centre in the head picture (y down)
BODY_W, BODY_H = 210, 205
LEG_W, LEG_H = 62, 156
HAUNCH_W, HAUNCH_H = 104, 110

# Where the model layout keeps its dirt spots and the clinic its wounds (bone, parent, x, y).
DIRT_BONES = [
    ("head01", "head", -70, 130), ("head02", "head", 62, 150), ("head03", "head", 0, 175),
    ("head04", "head", 80, 80),
    ("body01", "body", 0, -15), ("body02", "body", -60, 30), ("body03", "body", 58, 20),
    ("body04", "body", -20, -60),
]
CLINIC_BONES = [
    ("Tumor01", "body", 50, 10), ("ill01", "head", 0, 160),
    ("cut01", "body", -45, 10), ("cut02", "body", 40, -35), ("cut03", "legFL", 0, -110),
    ("cut04", "head", -75, 100),
    ("wood01", "legFL", 0, -112), ("wood02", "legFR", 0, -112), ("wood03", "legBL", -22, -6),
    ("wood04", "legBR", 22, -6),
    ("bug01", "head", -55, 175), ("bug02", "head", 60, 170), ("bug03", "body", -40, 45),
    ("bug04", "body", 45, 40), ("bug05", "body", 0, -40), ("bug06", "head", 95, 120),
]


def scaled(w, h, f, build):
    """An Svg of (w, h) base units rendered at size f: the drawing code stays in base units."""
    svg = Svg(math.ceil(w * f), math.ceil(h * f))
    svg.add('<g transform="scale(%s)">' % fmt(f))
    build(svg)
    svg.add("</g>")
    return svg


def mirrored(w, build):
    def inner(svg):
        svg.add('<g transform="translate(%s,0) scale(-1,1)">' % fmt(w))
        build(svg)
        svg.add("</g>")
    return inner


# Pictures ------------------------------------------------------------------------------------
def draw_head(svg, b):
    cx, cy = HEAD_W / 2, HEAD_CY
    coat, mark = b.coat, b.mark
    line = shade(coat, 0.6) if coat != "#fbfbf8" else "#8b8f99"
    if "topknot" in b.markings:
        for dx, dy, r in ((-38, -96, 30), (0, -110, 34), (38, -96, 30), (-18, -80, 28),
                          (20, -80, 28)):
            svg.circle(cx + dx, cy + dy, r, shade(coat, 0.95), stroke=line)
    svg.ellipse(cx, cy, 130, 104, coat, stroke=line, width=6)
    if "mask" in b.markings:
        svg.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(
            fmt(v) for v in (cx - 126, cy + 10, cx - 110, cy - 35, cx - 45, cy - 30, cx, cy - 62,
                             cx + 45, cy - 30, cx + 110, cy - 35, cx + 126, cy + 10,
                             cx + 80, cy + 115, cx - 80, cy + 115, cx - 126, cy + 10)),
            mark, stroke=None)
        svg.ellipse(cx, cy, 130, 104, "none", stroke=line, width=6)
    if "cheeks" in b.markings:
        for s in (-1, 1):
            svg.ellipse(cx + s * 72, cy + 45, 52, 40, mark, stroke=None)
        svg.ellipse(cx, cy, 130, 104, "none", stroke=line, width=6)
    if "eyepatch" in b.markings:
        svg.ellipse(cx + EYE_DX + 4, cy - 14, 46, 42, mark, stroke=None, rotate=-12)
    if "spots" in b.markings:
        for dx, dy, r in ((-88, -40, 11), (-70, 40, 8), (96, 30, 9), (-30, -80, 9)):
            svg.circle(cx + dx, cy + dy, r, mark, stroke=None)
    if "brows" in b.markings:
        for s in (-1, 1):
            svg.ellipse(cx + s * (EYE_DX + 4), cy - 50, 17, 11, mark, stroke=None)
    # muzzle, cheeks, nose
    muzzle = b.belly if "muzzle" in b.markings or "mask" in b.markings or \
        "cheeks" in b.markings else shade(coat, 1.35)
    svg.ellipse(cx, cy + 50, 62, 42, muzzle, stroke=shade(muzzle, 0.78), width=4)
    for s in (-1, 1):
        svg.ellipse(cx + s * 92, cy + 38, 20, 12, PALETTE["pink"], stroke=None, opacity=0.55)
    # eye whites: the pupils are separate slots so they can follow the finger
    for s in (-1, 1):
        svg.circle(cx + s * EYE_DX, cy - (EYE_Y - HEAD_CENTRE), 28, PALETTE["white"],
                   stroke=PALETTE["ink"], width=4)
    svg.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(v) for v in (
        cx - 20, cy + 26, cx, cy + 17, cx + 20, cy + 26, cx + 2, cy + 46, cx - 20, cy + 26)),
        b.nose, stroke=shade(b.nose, 0.7), width=3)
    svg.ellipse(cx - 7, cy + 26, 6, 3.5, PALETTE["white"], stroke=None, opacity=0.8)
    svg.line(cx, cy + 43, cx, cy + 50, PALETTE["ink"], width=4)
    if "bow" in b.extras:
        bx, by = cx + 78, cy - 78
        svg.polygon([(bx, by), (bx - 34, by - 22), (bx - 34, by + 22)], PALETTE["red"])
        svg.polygon([(bx, by), (bx + 34, by - 22), (bx + 34, by + 22)], PALETTE["red"])
        svg.circle(bx, by, 10, shade(PALETTE["red"], 1.2))


def draw_body(svg, b):
    w, h = BODY_W, BODY_H
    cx = w / 2
    line = shade(b.coat, 0.6) if b.coat != "#fbfbf8" else "#8b8f99"
    d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(
        fmt(v) for v in (cx - 52, 12, cx - 95, 60, cx - 104, 170, cx - 70, h - 8,
                         cx - 30, h + 2, cx + 30, h + 2, cx + 70, h - 8,
                         cx + 104, 170, cx + 95, 60, cx + 52, 12)))
    svg.path(d + " L%s,%s Z" % (fmt(cx - 52), 12), b.coat, stroke=line, width=6)
    belly = b.belly if b.belly != b.coat else shade(b.coat, 1.25)
    svg.ellipse(cx, 128, 50, 66, belly, stroke=None)
    if "chest" in b.markings:
        svg.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(v) for v in (
            cx - 34, 20, cx, 95, cx + 34, 20, cx, 40, cx - 34, 20)), b.mark, stroke=None)
    if "spots" in b.markings:
        for dx, dy, r in ((-62, 80, 13), (58, 110, 11), (-40, 150, 9), (70, 60, 9),
                          (20, 175, 8)):
            svg.circle(cx + dx, dy, r, b.mark, stroke=None)


def draw_leg(svg, b, outer_left):
    w, h = LEG_W, LEG_H
    cx = w / 2
    line = shade(b.coat, 0.6) if b.coat != "#fbfbf8" else "#8b8f99"
    svg.path("M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % tuple(
        fmt(v) for v in (cx - 24, 26, cx - 24, 2, cx + 24, 2, cx + 24, 26, cx + 21, h - 26,
                         cx, h - 18, cx - 21, h - 26, cx - 24, 40, cx - 24, 30, cx - 24, 26)),
        b.coat, stroke=line, width=5)
    paw = b.mark if "socks" in b.markings else b.coat
    svg.ellipse(cx, h - 23, 27, 17, paw, stroke=line, width=5)  # its outline clear of the edge
    for dx in (-9, 9):
        svg.line(cx + dx, h - 15, cx + dx, h - 8, line, width=3)
    if "spots" in b.markings:
        svg.circle(cx + (-6 if outer_left else 6), 62, 8, b.mark, stroke=None)


def draw_haunch(svg, b, left):
    w, h = HAUNCH_W, HAUNCH_H
    line = shade(b.coat, 0.6) if b.coat != "#fbfbf8" else "#8b8f99"
    tx = 46 if left else w - 46
    svg.ellipse(tx, 50, 42, 46, b.coat, stroke=line, width=5)
    fx = w / 2 + (8 if left else -8)
    paw = b.mark if "socks" in b.markings else b.coat
    svg.ellipse(fx, h - 22, 38, 18, paw, stroke=line, width=5)
    for dx in (-12, 0, 12):
        svg.line(fx + dx, h - 14, fx + dx, h - 7, line, width=3)
    if "spots" in b.markings and left:
        svg.circle(tx - 10, 38, 10, b.mark, stroke=None)


def draw_ear(svg, b):
    """Left ear (the one on the picture's left); the right one is its mirror."""
    c = b.ear_colour
    line = shade(c, 0.6) if c not in ("#fbfbf8", "#3a3a44") else "#2a2a30"
    inner = PALETTE["rose"] if b.ears in ("pointy", "rounded", "bat") else shade(c, 1.15)
    if b.ears == "floppy":
        svg.path("M60,8 C20,10 6,60 10,110 C12,150 40,162 58,150 C76,138 78,90 74,50 "
                 "C72,26 70,10 60,8 Z", c, stroke=line, width=5)
        svg.path("M56,30 C36,40 28,80 32,118 C34,136 48,140 56,128", "none",
                 stroke=shade(c, 0.85), width=4)
    elif b.ears == "flap":
        svg.path("M70,10 C40,6 8,20 8,52 C8,80 30,96 50,88 C64,82 76,50 78,28 Z", c,
                 stroke=line, width=5)
    elif b.ears == "pointy":
        svg.path("M14,112 C12,70 22,30 40,6 C58,30 78,70 80,112 Z", c, stroke=line, width=5)
        svg.path("M28,104 C28,74 34,44 42,26 C52,46 62,74 64,104 Z", inner, stroke=None)
    elif b.ears == "rounded":
        svg.path("M8,84 C6,52 20,18 38,8 C48,4 54,8 60,16 C74,36 80,62 78,84 Z", c,
                 stroke=line, width=5)
        svg.path("M22,80 C22,56 30,32 40,24 C50,30 62,56 62,80 Z", inner, stroke=None)
    elif b.ears == "bat":
        svg.path("M40,126 C20,110 6,70 10,30 C12,10 26,4 40,12 C70,30 96,70 100,112 Z", c,
                 stroke=line, width=5)
        svg.path("M46,114 C32,100 24,70 26,40 C28,26 36,24 44,30 C66,46 82,76 86,104 Z",
                 inner, stroke=None)
    elif b.ears == "curly":
        for x, y, r in ((42, 28, 24), (30, 58, 24), (52, 62, 24), (34, 90, 24), (56, 96, 22),
                        (40, 120, 22)):
            svg.circle(x, y, r, c, stroke=line, width=4)


EAR_BOX = {"floppy": (84, 166), "flap": (86, 100), "pointy": (92, 118), "rounded": (86, 90),
           "bat": (106, 132),
           "curly": (88, 154)}
# Offset of the ear picture's centre from the ear bone (left ear), and whether it hangs in
# front of the head (floppy kinds) or stands behind it.
EAR_PLACE = {"floppy": (-16, -62, True), "flap": (-14, -30, True), "pointy": (4, 40, False),
             "rounded": (2, 28, False), "bat": (-22, 36, False),
             "curly": (-8, -52, True)}


def draw_tail(svg, b):
    c = b.coat if b.tail not in ("long",) else b.mark
    line = shade(c, 0.6) if c != "#fbfbf8" else "#8b8f99"
    if b.tail == "long":
        svg.path("M12,118 C30,90 40,60 50,30 C54,18 66,14 70,24 C74,36 62,70 46,100 "
                 "C38,114 22,126 12,118 Z", c, stroke=line, width=5)
    elif b.tail == "thin":
        svg.path("M12,118 C36,92 52,54 58,20 C60,12 70,12 70,22 C68,60 46,104 22,126 Z",
                 c, stroke=line, width=5)
        svg.circle(62, 24, 8, b.mark, stroke=None)
    elif b.tail == "stub":
        svg.ellipse(28, 96, 22, 28, c, stroke=line, width=5, rotate=30)
    elif b.tail == "pompom":
        svg.path("M12,118 C22,100 30,84 36,70", "none", stroke=line, width=10)
        svg.path("M12,118 C22,100 30,84 36,70", "none", stroke=c, width=5)
        for x, y, r in ((44, 52, 20), (32, 40, 16), (56, 38, 16), (44, 30, 16)):
            svg.circle(x, y, r, c, stroke=line, width=4)
    elif b.tail == "fluffy":
        svg.path("M10,120 C14,80 30,40 52,16 C62,6 76,14 70,30 C62,56 50,96 30,126 Z",
                 c, stroke=line, width=5)
        svg.path("M58,22 C64,16 72,20 70,30 C66,42 62,50 58,56 C56,44 54,32 58,22 Z",
                 PALETTE["white"], stroke=None)
    elif b.tail == "curl":
        # Drawn 10 left of the other tails so the outer curve and its outline stay in the picture.
        curl = "M2,120 C10,80 30,40 52,40 C70,40 70,70 52,74 C40,76 36,64 44,58"
        svg.path(curl, "none", stroke=line, width=24)
        svg.path(curl, "none", stroke=c, width=14)
        svg.circle(46, 60, 7, b.mark, stroke=None)


def draw_pupil(svg):
    svg.ellipse(22, 24, 18, 20, "#2b1d18", stroke=None)
    svg.circle(28, 16, 6.5, PALETTE["white"], stroke=None)
    svg.circle(16, 31, 3.5, PALETTE["white"], stroke=None, opacity=0.85)


EYELID_R = 32     # covers the eye white (radius 28 and its outline) when the eye shuts


def _lash(lid):
    """Dark lashes, light ones on dark fur."""
    r, g, b = (int(lid[i:i + 2], 16) for i in (1, 3, 5))
    return "#2b1d18" if 0.3 * r + 0.59 * g + 0.11 * b > 90 else "#f3efe8"


def draw_eye_happy(svg, lid):
    c = EYELID_R + 2
    svg.circle(c, c, EYELID_R, lid, stroke=None)
    svg.path("M%s,%s Q%s,%s %s,%s" % (fmt(c - 19), fmt(c + 8), fmt(c), fmt(c - 18),
                                       fmt(c + 19), fmt(c + 8)), "none", stroke=_lash(lid),
             width=8)


def draw_eye_closed(svg, lid):
    c = EYELID_R + 2
    svg.circle(c, c, EYELID_R, lid, stroke=None)
    svg.path("M%s,%s Q%s,%s %s,%s" % (fmt(c - 19), fmt(c - 4), fmt(c), fmt(c + 14),
                                       fmt(c + 19), fmt(c - 4)), "none", stroke=_lash(lid),
             width=7)


def eyelid_colour(b, slot):
    """The fur around each eye, so a shut eye hides its white."""
    if "mask" in b.markings:
        return b.mark
    if slot == "eyey" and "eyepatch" in b.markings:
        return b.mark
    return b.coat


def draw_mouth(svg, kind):
    ink = PALETTE["ink"]
    if kind == "smile":
        svg.path("M10,14 Q25,34 40,14 Q55,34 70,14", "none", stroke=ink, width=5)
    elif kind == "open":
        svg.path("M12,10 Q40,6 68,10 Q62,52 40,54 Q18,52 12,10 Z", "#7b2e35", stroke=ink,
                 width=5)
        svg.ellipse(40, 42, 16, 11, "#ff8a9a", stroke=None)
    elif kind == "tongue":
        svg.path("M10,14 Q25,30 40,14 Q55,30 70,14", "none", stroke=ink, width=5)
        svg.path("M28,20 L52,20 L52,42 Q40,58 28,42 Z", "#ff7f90", stroke="#d9566a", width=4)
        svg.line(40, 24, 40, 40, "#d9566a", width=3)
    elif kind == "sad":
        svg.path("M18,34 Q40,14 62,34", "none", stroke=ink, width=5)


def draw_redeye(svg):
    svg.circle(30, 30, 27, "#ff9a9a", stroke=None)
    for a in (20, 100, 200, 290):
        r = math.radians(a)
        svg.path("M%s,%s L%s,%s" % (fmt(30 + 26 * math.cos(r)), fmt(30 + 26 * math.sin(r)),
                                    fmt(30 + 12 * math.cos(r + 0.3)),
                                    fmt(30 + 12 * math.sin(r + 0.3))),
                 "none", stroke="#e0413f", width=3)


def blank(svg):
    pass


# Rig -------------------------------------------------------------------------------------------
def build_skeleton(b):
    f = b.size
    sk = spine.Skeleton(b.name)
    S = lambda v: v * f

    def region(slot, name, w, h, painter, x=0, y=0, draw_w=None, draw_h=None):
        svg = scaled(w, h, f, painter)
        sk.region(slot, name, svg, S(x), S(y),
                  width=S(draw_w) if draw_w else None, height=S(draw_h) if draw_h else None)

    sk.bone("root")
    sk.bone("body", "root", 0, S(BODY_Y))
    sk.bone("head", "body", 0, S(HEAD_Y), length=S(HEAD_CENTRE))
    sk.bone("eyez", "head", S(-EYE_DX), S(EYE_Y))
    sk.bone("eyey", "head", S(EYE_DX), S(EYE_Y))
    sk.bone("mouth", "head", 0, S(MOUTH_Y))
    sk.bone("earL", "head", S(-EAR_DX), S(EAR_Y))
    sk.bone("earR", "head", S(EAR_DX), S(EAR_Y))
    sk.bone("hat", "head", 0, S(HAT_Y))
    sk.bone("glass", "head", 0, S(EYE_Y))
    sk.bone("neck", "body", 0, S(NECK_Y))
    sk.bone("legFL", "body", S(-SHOULDER_DX), S(SHOULDER_Y), rotation=0)
    sk.bone("legFR", "body", S(SHOULDER_DX), S(SHOULDER_Y))
    sk.bone("legBL", "body", S(-HAUNCH_DX), S(HAUNCH_Y))
    sk.bone("legBR", "body", S(HAUNCH_DX), S(HAUNCH_Y))
    sk.bone("tail", "body", S(TAIL_X), S(TAIL_Y))
    sk.bone("Bandage01", "legFL", 0, S(-95))
    sk.bone("Bandage02", "legBR", 0, S(0))
    for name, parent, x, y in DIRT_BONES + CLINIC_BONES:
        sk.bone(name, parent, S(x), S(y))

    ew, eh = EAR_BOX[b.ears]
    ex, ey, ears_front = EAR_PLACE[b.ears]

    def ear_slots():
        sk.slot("earL", "earL", "ear_l")
        sk.slot("earR", "earR", "ear_r")

    # slots in drawing order
    sk.slot("tail", "tail", "tail")
    sk.slot("body", "body", "body")
    sk.slot("legBL", "legBL", "haunch_l")
    sk.slot("legBR", "legBR", "haunch_r")
    sk.slot("legFL", "legFL", "leg_l")
    sk.slot("legFR", "legFR", "leg_r")
    sk.slot("neck", "neck", "neck")
    if not ears_front:
        ear_slots()
    sk.slot("head", "head", "head")
    if ears_front:
        ear_slots()
    sk.slot("eyez", "eyez", "eye")
    sk.slot("eyey", "eyey", "eye")
    sk.slot("yanhongz", "eyez", "yanhong", color="ffffff00")
    sk.slot("yanhongy", "eyey", "yanhong", color="ffffff00")
    sk.slot("mouth", "mouth", "mouth")
    sk.slot("bd", "Bandage02", "bd")
    sk.slot("bd02", "Bandage01", "bd02")
    sk.slot("glass", "glass", "glass")
    sk.slot("hat", "hat", "hat")

    region("tail", "tail", 80, 132, lambda s: draw_tail(s, b), x=28, y=50)
    region("legBL", "haunch_l", HAUNCH_W, HAUNCH_H, lambda s: draw_haunch(s, b, True))
    region("legBR", "haunch_r", HAUNCH_W, HAUNCH_H, lambda s: draw_haunch(s, b, False))
    region("body", "body", BODY_W, BODY_H, lambda s: draw_body(s, b), y=4)
    region("legFL", "leg_l", LEG_W, LEG_H, lambda s: draw_leg(s, b, True), y=-LEG_H / 2 + 14)
    region("legFR", "leg_r", LEG_W, LEG_H, mirrored(LEG_W, lambda s: draw_leg(s, b, True)),
           y=-LEG_H / 2 + 14)
    region("head", "head", HEAD_W, HEAD_H, lambda s: draw_head(s, b),
           y=HEAD_CENTRE + (HEAD_CY - HEAD_H / 2))
    region("earL", "ear_l", ew, eh, lambda s: draw_ear(s, b), x=ex, y=ey)
    region("earR", "ear_r", ew, eh, mirrored(ew, lambda s: draw_ear(s, b)), x=-ex, y=ey)
    for slot in ("eyez", "eyey"):
        region(slot, "eye", 44, 46, draw_pupil, x=0, y=0)
        lid = eyelid_colour(b, slot)
        side = slot[-1]
        d = 2 * EYELID_R + 4
        region(slot, "eye_happy_" + side, d, d, lambda s, lid=lid: draw_eye_happy(s, lid))
        region(slot, "eye_closed_" + side, d, d, lambda s, lid=lid: draw_eye_closed(s, lid))
    for slot in ("yanhongz", "yanhongy"):
        region(slot, "yanhong", 60, 60, draw_redeye)
    mouth_y = -3
    region("mouth", "mouth", 80, 46, lambda s: draw_mouth(s, "smile"), y=mouth_y)
    region("mouth", "mouth_open", 80, 60, lambda s: draw_mouth(s, "open"), y=mouth_y - 6)
    region("mouth", "mouth_tongue", 80, 62, lambda s: draw_mouth(s, "tongue"), y=mouth_y - 8)
    region("mouth", "mouth_sad", 80, 46, lambda s: draw_mouth(s, "sad"), y=mouth_y)
    # Clothes and bandages are put on at run time in place of these invisible pictures, which
    # fix where they sit and how big they are drawn.
    region("neck", "neck", 4, 4, blank, y=-6, draw_w=150, draw_h=60)
    region("glass", "glass", 4, 4, blank, draw_w=210, draw_h=80)
    region("hat", "hat", 4, 4, blank, y=40, draw_w=180, draw_h=120)
    region("bd", "bd", 4, 4, blank, draw_w=90, draw_h=70)
    region("bd02", "bd02", 4, 4, blank, draw_w=60, draw_h=70)

    add_animations(sk, f)
    return sk


# Animations -----------------------------------------------------------------------------------
def _wag(a, bone, period, amp, start=0.0, end=None, base=0.0, bias=4):
    """Tail wag keys from start to end, ending where it began (so loops join)."""
    end = end if end is not None else period
    keys = [(start, base)]
    t = start
    sign = 1
    while t + period / 2 <= end - 1e-6:
        t += period / 2
        keys.append((t, base + sign * amp + bias))
        sign = -sign
    if keys[-1][0] < end:
        keys.append((end, base))
    else:
        keys[-1] = (end, base)
    a.rotate(bone, keys)


def _eyes(a, keys):
    """Eye pictures per slot: "eye", "eye_happy", "eye_closed" (lids match each eye's fur)."""
    for slot in ("eyez", "eyey"):
        a.attachment(slot, [(t, n if n == "eye" else n + "_" + slot[-1]) for t, n in keys])


def add_animations(sk, f):
    S = lambda v: v * f
    E = BEZIER_EASE

    # aniIdle: alert and wagging, looking about, one blink. Loops every 2 s.
    a = sk.animation("aniIdle")
    a.scale("body", [(0, 1, 1), (1.0, 1.01, 1.035), (2.0, 1, 1)])
    a.rotate("head", [(0, 0), (0.6, 5), (1.3, -4), (2.0, 0)])
    _wag(a, "tail", 0.5, 16)
    a.rotate("earL", [(0, 0), (1.1, 0), (1.2, -8), (1.35, 0), (2.0, 0)])
    a.rotate("earR", [(0, 0), (1.1, 0), (1.2, 8), (1.35, 0), (2.0, 0)])
    _eyes(a, [(0, "eye"), (1.5, "eye_closed"), (1.62, "eye")])

    # aniSit: calm sitting, slow breath and sway. Loops every 3 s.
    a = sk.animation("aniSit")
    a.scale("body", [(0, 1, 1), (1.5, 1.0, 1.025), (3.0, 1, 1)])
    a.rotate("head", [(0, 0), (1.5, -3), (3.0, 0)])
    a.translate("head", [(0, 0, 0), (1.5, 0, S(-2)), (3.0, 0, 0)])
    _wag(a, "tail", 1.5, 10, bias=0)
    _eyes(a, [(0, "eye"), (2.2, "eye_closed"), (2.34, "eye")])

    # aniStand: rises on its hind legs, paws up, a quick wag, back down. Once, 1.4 s.
    a = sk.animation("aniStand")
    up = S(34)
    a.translate("body", [(0, 0, 0), (0.3, 0, up, BEZIER_OUT), (1.05, 0, up), (1.4, 0, 0)])
    a.scale("body", [(0, 1, 1), (0.3, 0.97, 1.06), (1.05, 0.97, 1.06), (1.4, 1, 1)])
    for bone in ("legBL", "legBR"):
        a.translate(bone, [(0, 0, 0), (0.3, 0, -up, BEZIER_OUT), (1.05, 0, -up), (1.4, 0, 0)])
    a.rotate("legFL", [(0, 0), (0.3, -28), (0.55, -40), (0.8, -28), (1.05, -36), (1.4, 0)])
    a.rotate("legFR", [(0, 0), (0.3, 28), (0.55, 40), (0.8, 28), (1.05, 36), (1.4, 0)])
    a.rotate("head", [(0, 0), (0.3, 6), (0.7, -6), (1.05, 4), (1.4, 0)])
    _wag(a, "tail", 0.3, 22, end=1.4)
    a.attachment("mouth", [(0, "mouth"), (0.3, "mouth_open"), (1.1, "mouth")])

    # aniHappy: two joyful hops, ears flying, happy eyes. Once, 1.6 s.
    a = sk.animation("aniHappy")
    hop = S(70)
    a.translate("body", [(0, 0, 0), (0.15, 0, S(-10)), (0.38, 0, hop, BEZIER_OUT),
                         (0.6, 0, 0, BEZIER_IN), (0.72, 0, S(-8)),
                         (0.95, 0, hop * 0.85, BEZIER_OUT),
                         (1.18, 0, 0, BEZIER_IN), (1.32, 0, S(-6)), (1.6, 0, 0)])
    a.scale("body", [(0, 1, 1), (0.15, 1.06, 0.92), (0.38, 0.96, 1.06), (0.6, 1.06, 0.93),
                     (0.72, 1.05, 0.94), (0.95, 0.97, 1.05), (1.18, 1.06, 0.93), (1.32, 1.02, 0.98),
                     (1.6, 1, 1)])
    a.rotate("earL", [(0, 0), (0.38, -30), (0.6, 18), (0.95, -28), (1.18, 16), (1.6, 0)])
    a.rotate("earR", [(0, 0), (0.38, 30), (0.6, -18), (0.95, 28), (1.18, -16), (1.6, 0)])
    a.rotate("legFL", [(0, 0), (0.38, -30), (0.6, 0), (0.95, -26), (1.18, 0), (1.6, 0)])
    a.rotate("legFR", [(0, 0), (0.38, 30), (0.6, 0), (0.95, 26), (1.18, 0), (1.6, 0)])
    a.rotate("head", [(0, 0), (0.38, 6), (0.95, -6), (1.6, 0)])
    _wag(a, "tail", 0.2, 26, end=1.6)
    _eyes(a, [(0, "eye_happy"), (1.45, "eye")])
    a.attachment("mouth", [(0, "mouth_open"), (1.45, "mouth")])

    # aniStroke: leans into the hand, eyes shut with pleasure. Loops every 1.6 s.
    a = sk.animation("aniStroke")
    a.rotate("head", [(0, 0), (0.4, 9), (1.2, -7), (1.6, 0)])
    a.translate("head", [(0, 0, 0), (0.4, S(3), S(-4)), (1.2, S(-3), S(-4)), (1.6, 0, 0)])
    a.rotate("body", [(0, 0), (0.4, 2.5), (1.2, -2.5), (1.6, 0)])
    a.rotate("earL", [(0, 0), (0.4, 10), (1.2, 4), (1.6, 0)])
    a.rotate("earR", [(0, 0), (0.4, -4), (1.2, -10), (1.6, 0)])
    _wag(a, "tail", 0.4, 20)
    _eyes(a, [(0, "eye_happy")])
    a.attachment("mouth", [(0, "mouth")])

    # aniEat: head dips to the food and chomps. Once, 1.3 s.
    a = sk.animation("aniEat")
    a.translate("head", [(0, 0, 0), (0.2, 0, S(-14)), (1.0, 0, S(-14)), (1.3, 0, 0)])
    a.rotate("head", [(0, 0), (0.2, -3), (0.5, 3), (0.8, -3), (1.3, 0)])
    a.attachment("mouth", [(0, "mouth_open"), (0.2, "mouth"), (0.35, "mouth_open"),
                           (0.5, "mouth"), (0.65, "mouth_open"), (0.8, "mouth"),
                           (0.95, "mouth_open"), (1.1, "mouth")])
    _eyes(a, [(0, "eye"), (0.2, "eye_happy"), (1.15, "eye")])
    _wag(a, "tail", 0.35, 16, end=1.3)

    # aniWind: the dryer blows the ears back; aniWindcycle keeps them fluttering.
    blown_l, blown_r = -36, 36
    a = sk.animation("aniWind")
    a.rotate("earL", [(0, 0), (0.35, blown_l, BEZIER_OUT), (0.6, blown_l + 8), (1.0, blown_l)])
    a.rotate("earR", [(0, 0), (0.35, blown_r, BEZIER_OUT), (0.6, blown_r - 8), (1.0, blown_r)])
    a.rotate("head", [(0, 0), (0.35, 5), (1.0, 4)])
    _eyes(a, [(0, "eye"), (0.2, "eye_closed")])
    a.attachment("mouth", [(0, "mouth")])
    a = sk.animation("aniWindcycle")
    a.rotate("earL", [(0, blown_l), (0.12, blown_l + 9), (0.25, blown_l - 3), (0.38, blown_l + 7),
                      (0.5, blown_l)])
    a.rotate("earR", [(0, blown_r), (0.12, blown_r - 7), (0.25, blown_r + 3), (0.38, blown_r - 9),
                      (0.5, blown_r)])
    a.rotate("head", [(0, 4), (0.25, 5), (0.5, 4)])
    _eyes(a, [(0, "eye_closed")])
    a.attachment("mouth", [(0, "mouth")])

    # aniWipe: a shake like a wet dog; aniWipecycle: rocking happily under the towel.
    a = sk.animation("aniWipe")
    keys = [(0, 0)]
    for i, ang in enumerate((7, -7, 6, -6, 4, -4)):
        keys.append((0.12 * (i + 1), ang))
    keys.append((1.0, 0))
    a.rotate("body", keys)
    a.rotate("head", [(t, -v * 1.6) for t, v in keys])
    a.rotate("earL", [(t, v * 3) for t, v in keys])
    a.rotate("earR", [(t, v * 3) for t, v in keys])
    _eyes(a, [(0, "eye_closed")])
    a.attachment("mouth", [(0, "mouth")])
    a = sk.animation("aniWipecycle")
    a.rotate("body", [(0, 0), (0.5, 3), (1.5, -3), (2.0, 0)])
    a.rotate("head", [(0, 0), (0.5, -5), (1.5, 5), (2.0, 0)])
    a.rotate("earL", [(0, 0), (0.5, 6), (1.5, -4), (2.0, 0)])
    a.rotate("earR", [(0, 0), (0.5, 4), (1.5, -6), (2.0, 0)])
    _eyes(a, [(0, "eye_happy")])
    a.attachment("mouth", [(0, "mouth")])

    # aniRefuse: shakes its head, no thank you. Once, 1.2 s.
    a = sk.animation("aniRefuse")
    a.rotate("head", [(0, 0), (0.15, 12), (0.35, -12), (0.55, 11), (0.75, -10), (1.0, 4),
                      (1.2, 0)])
    a.rotate("earL", [(0, 0), (0.15, -10), (0.35, 12), (0.55, -10), (0.75, 10), (1.2, 0)])
    a.rotate("earR", [(0, 0), (0.15, -12), (0.35, 10), (0.55, -10), (0.75, 10), (1.2, 0)])
    _eyes(a, [(0, "eye_closed"), (1.0, "eye")])
    a.attachment("mouth", [(0, "mouth_sad"), (1.05, "mouth")])

    # aniHot: a fever: droops and pants with its tongue out. Once, 2 s.
    a = sk.animation("aniHot")
    a.translate("head", [(0, 0, 0), (0.4, 0, S(-10)), (1.6, 0, S(-10)), (2.0, 0, 0)])
    a.rotate("head", [(0, 0), (0.4, 6), (1.6, 6), (2.0, 0)])
    a.scale("body", [(0, 1, 1), (0.3, 1.02, 0.98), (0.5, 1, 1.02), (0.7, 1.02, 0.98),
                     (0.9, 1, 1.02), (1.1, 1.02, 0.98), (1.3, 1, 1.02), (1.5, 1.02, 0.98),
                     (2.0, 1, 1)])
    a.rotate("earL", [(0, 0), (0.4, 14), (1.6, 14), (2.0, 0)])
    a.rotate("earR", [(0, 0), (0.4, -14), (1.6, -14), (2.0, 0)])
    _eyes(a, [(0, "eye"), (0.3, "eye_closed"), (1.7, "eye")])
    a.attachment("mouth", [(0, "mouth"), (0.3, "mouth_tongue"), (1.7, "mouth")])

    # aniCool: a cold: shivers with its ears down. Once, 1.8 s.
    a = sk.animation("aniCool")
    keys = [(0, 0, 0)]
    t = 0.0
    sign = 1
    while t < 1.5:
        t = round(t + 0.075, 3)
        keys.append((t, S(3.5) * sign, 0, None))
        sign = -sign
    keys.append((1.8, 0, 0))
    a.translate("body", keys)
    a.rotate("earL", [(0, 0), (0.3, 16), (1.5, 16), (1.8, 0)])
    a.rotate("earR", [(0, 0), (0.3, -16), (1.5, -16), (1.8, 0)])
    a.rotate("legFL", [(0, 0), (0.3, 6), (1.5, 6), (1.8, 0)])
    a.rotate("legFR", [(0, 0), (0.3, -6), (1.5, -6), (1.8, 0)])
    _eyes(a, [(0, "eye_closed"), (1.6, "eye")])
    a.attachment("mouth", [(0, "mouth_sad"), (1.6, "mouth")])

    # aniIll: sad and tired, head hangs low. Once, 2 s.
    a = sk.animation("aniIll")
    a.translate("head", [(0, 0, 0), (0.6, 0, S(-16)), (1.6, 0, S(-16)), (2.0, 0, 0)])
    a.rotate("head", [(0, 0), (0.6, -8), (1.6, -8), (2.0, 0)])
    a.rotate("earL", [(0, 0), (0.6, 18), (1.6, 18), (2.0, 0)])
    a.rotate("earR", [(0, 0), (0.6, -18), (1.6, -18), (2.0, 0)])
    a.rotate("tail", [(0, 0), (0.6, 35), (1.6, 35), (2.0, 0)])
    _eyes(a, [(0, "eye"), (0.4, "eye_closed"), (1.8, "eye")])
    a.attachment("mouth", [(0, "mouth_sad"), (1.8, "mouth")])

    # aniGetdown: lying down, paws in front, breathing slowly. Loops every 2.4 s.
    a = sk.animation("aniGetdown")
    low = S(-30)
    a.translate("body", [(0, 0, low), (1.2, 0, low + S(2)), (2.4, 0, low)])
    a.scale("body", [(0, 1.06, 0.92), (1.2, 1.07, 0.94), (2.4, 1.06, 0.92)])
    for bone, sx in (("legBL", -1), ("legBR", 1)):
        a.translate(bone, [(0, S(16) * sx, S(28)), (2.4, S(16) * sx, S(28))])
        a.scale(bone, [(0, 1, 0.85), (2.4, 1, 0.85)])
    for bone, rot in (("legFL", -8), ("legFR", 8)):
        a.rotate(bone, [(0, rot), (2.4, rot)])
        a.scale(bone, [(0, 1, 0.86), (2.4, 1, 0.86)])
    a.translate("head", [(0, 0, S(-8)), (1.2, 0, S(-6)), (2.4, 0, S(-8))])
    a.rotate("head", [(0, 4), (1.2, 2), (2.4, 4)])
    a.rotate("tail", [(0, -40), (1.2, -34), (2.4, -40)])
    _eyes(a, [(0, "eye"), (1.6, "eye_closed"), (1.75, "eye")])
    a.attachment("mouth", [(0, "mouth")])

    # aniRun: paws paddling, body bobbing, ears streaming. Once, 0.8 s (two strides).
    a = sk.animation("aniRun")
    a.translate("body", [(0, 0, 0), (0.1, 0, S(18)), (0.2, 0, 0), (0.3, 0, S(18)), (0.4, 0, 0),
                         (0.5, 0, S(18)), (0.6, 0, 0), (0.7, 0, S(18)), (0.8, 0, 0)])
    a.rotate("legFL", [(0, 0), (0.1, -34), (0.3, 30), (0.5, -34), (0.7, 30), (0.8, 0)])
    a.rotate("legFR", [(0, 0), (0.1, -30), (0.3, 34), (0.5, -30), (0.7, 34), (0.8, 0)])
    a.translate("legBL", [(0, 0, 0), (0.1, 0, S(12)), (0.3, 0, S(-4)), (0.5, 0, S(12)),
                          (0.7, 0, S(-4)), (0.8, 0, 0)])
    a.translate("legBR", [(0, 0, 0), (0.1, 0, S(-4)), (0.3, 0, S(12)), (0.5, 0, S(-4)),
                          (0.7, 0, S(12)), (0.8, 0, 0)])
    a.rotate("earL", [(0, 0), (0.2, -24), (0.4, -10), (0.6, -24), (0.8, 0)])
    a.rotate("earR", [(0, 0), (0.2, 24), (0.4, 10), (0.6, 24), (0.8, 0)])
    a.rotate("tail", [(0, 0), (0.2, -30), (0.6, -30), (0.8, 0)])
    a.attachment("mouth", [(0, "mouth_open"), (0.75, "mouth")])

    # aniJump: crouch, leap, land. Once, 1.1 s.
    a = sk.animation("aniJump")
    high = S(120)
    a.translate("body", [(0, 0, 0), (0.22, 0, S(-16)), (0.55, 0, high, BEZIER_OUT),
                         (0.85, 0, 0, BEZIER_IN), (0.95, 0, S(-10)), (1.1, 0, 0)])
    a.scale("body", [(0, 1, 1), (0.22, 1.08, 0.9), (0.4, 0.94, 1.08), (0.55, 1, 1),
                     (0.85, 1.08, 0.9), (1.1, 1, 1)])
    a.rotate("legFL", [(0, 0), (0.22, 0), (0.55, -36), (0.85, 0), (1.1, 0)])
    a.rotate("legFR", [(0, 0), (0.22, 0), (0.55, 36), (0.85, 0), (1.1, 0)])
    a.rotate("earL", [(0, 0), (0.4, 22), (0.7, -26), (0.95, 10), (1.1, 0)])
    a.rotate("earR", [(0, 0), (0.4, -22), (0.7, 26), (0.95, -10), (1.1, 0)])
    a.rotate("tail", [(0, 0), (0.55, 30), (1.1, 0)])
    _eyes(a, [(0, "eye"), (0.3, "eye_happy"), (1.0, "eye")])
    a.attachment("mouth", [(0, "mouth"), (0.3, "mouth_open"), (1.0, "mouth")])


ANIMATIONS = ["aniIdle", "aniSit", "aniStand", "aniHappy", "aniStroke", "aniEat", "aniWind",
              "aniWindcycle", "aniWipe", "aniWipecycle", "aniRefuse", "aniHot", "aniCool",
              "aniIll", "aniGetdown", "aniRun", "aniJump"]
LOOPING = {"aniIdle", "aniSit", "aniStroke", "aniWindcycle", "aniWipecycle", "aniGetdown"}


# Small portrait (the application icon) --------------------------------------------------------
def draw_portrait(svg, b, size):
    """Head and ears of a puppy filling a size x size square."""
    k = size / 330.0
    ew, eh = EAR_BOX[b.ears]
    ex, ey, front = EAR_PLACE[b.ears]

    def ears(s):
        for side in (-1, 1):
            cx = 165 + side * EAR_DX + side * -ex
            cy = 190 - (EAR_Y - HEAD_CENTRE) - ey + 20
            if side < 0:
                s.add('<g transform="translate(%s,%s)">' % (fmt(cx - ew / 2), fmt(cy - eh / 2)))
                draw_ear(s, b)
            else:
                s.add('<g transform="translate(%s,%s) scale(-1,1)">'
                      % (fmt(cx + ew / 2), fmt(cy - eh / 2)))
                draw_ear(s, b)
            s.add("</g>")

    svg.add('<g transform="scale(%s)">' % fmt(k))
    if not front:
        ears(svg)
    svg.add('<g transform="translate(%s,%s)">' % (fmt(165 - HEAD_W / 2), fmt(40)))
    draw_head(svg, b)
    cx, cy = HEAD_W / 2, HEAD_H / 2 + 8
    for s in (-1, 1):
        svg.add('<g transform="translate(%s,%s)">' % (fmt(cx + s * EYE_DX - 22), fmt(cy - 30)))
        draw_pupil(svg)
        svg.add("</g>")
    svg.add('<g transform="translate(%s,%s)">' % (fmt(cx - 40), fmt(cy + 40)))
    draw_mouth(svg, "smile")
    svg.add("</g></g>")
    if front:
        ears(svg)
    svg.add("</g>")
