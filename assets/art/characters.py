"""The nurse who guides the child, and the little ambulance of the loading scene."""
import math

from lib import spine
from lib.draw import PALETTE, Svg, fmt, shade

SKIN = "#ffd9bf"
HAIR = "#7a4a2e"
UNIFORM = "#8fd3f0"
CROSS = "#f2635f"


def _svg(w, h, build):
    s = Svg(w, h)
    build(s)
    return s


# Nurse ------------------------------------------------------------------------------------------
def _nurse_body(s):
    w = 240
    s.path("M70,20 C40,30 22,120 18,250 L222,250 C218,120 200,30 170,20 Z", UNIFORM,
           stroke=shade(UNIFORM, 0.6), width=6)
    s.path("M96,18 L120,70 L144,18 Z", PALETTE["white"], stroke=shade(UNIFORM, 0.6), width=4)
    s.rect(104, 120, 32, 32, PALETTE["white"], r=6, stroke=shade(UNIFORM, 0.6), width=3)
    s.rect(116, 124, 8, 24, CROSS, stroke=None)
    s.rect(108, 132, 24, 8, CROSS, stroke=None)
    s.rect(18, 236, w - 36, 16, shade(UNIFORM, 0.85), r=6, stroke=shade(UNIFORM, 0.6), width=4)


def _nurse_legs(s):
    for x in (74, 136):
        s.rect(x, 0, 30, 100, SKIN, r=12, stroke=shade(SKIN, 0.7), width=4)
        s.ellipse(x + 15, 104, 26, 14, "#e46f8a", stroke=shade("#e46f8a", 0.7), width=4)


def _nurse_arm(s):
    s.rect(10, 0, 40, 150, UNIFORM, r=18, stroke=shade(UNIFORM, 0.6), width=5)
    s.circle(30, 160, 22, SKIN, stroke=shade(SKIN, 0.7), width=4)


NURSE_HEAD_W = 340     # wide enough for the hair buns either side


def _nurse_head(s):
    cx, cy = NURSE_HEAD_W / 2, 150
    s.ellipse(cx, cy + 6, 112, 118, HAIR, stroke=shade(HAIR, 0.7), width=6)
    s.circle(cx - 112, cy + 30, 34, HAIR, stroke=shade(HAIR, 0.7), width=5)
    s.circle(cx + 112, cy + 30, 34, HAIR, stroke=shade(HAIR, 0.7), width=5)
    s.ellipse(cx, cy + 24, 92, 96, SKIN, stroke=shade(SKIN, 0.7), width=5)
    s.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(fmt(v) for v in (
        cx - 96, cy, cx - 80, cy - 80, cx + 80, cy - 80, cx + 96, cy,
        cx + 40, cy - 30, cx - 40, cy - 30, cx - 96, cy)), HAIR, stroke=shade(HAIR, 0.7),
        width=5)
    # cap
    s.path("M%s,%s L%s,%s C%s,%s %s,%s %s,%s L%s,%s Z" % tuple(fmt(v) for v in (
        cx - 70, cy - 62, cx - 56, cy - 128, cx - 20, cy - 144, cx + 20, cy - 144,
        cx + 56, cy - 128, cx + 70, cy - 62)), PALETTE["white"], stroke="#9fb3c0", width=5)
    s.rect(cx - 7, cy - 126, 14, 40, CROSS, stroke=None)
    s.rect(cx - 20, cy - 113, 40, 14, CROSS, stroke=None)
    for sx in (-1, 1):
        s.ellipse(cx + sx * 56, cy + 56, 16, 10, PALETTE["pink"], stroke=None, opacity=0.6)
        s.path("M%s,%s Q%s,%s %s,%s" % (fmt(cx + sx * 34 - 14), fmt(cy + 4),
                                        fmt(cx + sx * 34), fmt(cy - 6),
                                        fmt(cx + sx * 34 + 14), fmt(cy + 4)),
               "none", stroke=shade(HAIR, 0.8), width=4)
    s.path("M%s,%s Q%s,%s %s,%s" % (fmt(cx - 4), fmt(cy + 48), fmt(cx + 2), fmt(cy + 56),
                                    fmt(cx + 8), fmt(cy + 48)),
           "none", stroke=shade(SKIN, 0.6), width=4)


def _nurse_eye(s):
    s.ellipse(14, 16, 11, 14, "#3a2a24", stroke=None)
    s.circle(18, 11, 4, PALETTE["white"], stroke=None)


def _nurse_blink(s):
    s.path("M3,16 Q14,24 25,16", "none", stroke="#3a2a24", width=5)


def _nurse_mouth(s, open_):
    if open_:
        s.path("M6,6 Q24,2 42,6 Q38,34 24,34 Q10,34 6,6 Z", "#b8434e", stroke="#7a2a30",
               width=4)
        s.ellipse(24, 26, 10, 6, "#ff9aa8", stroke=None)
    else:
        s.path("M6,10 Q24,30 42,10", "none", stroke="#7a2a30", width=5)


def build_nurse():
    sk = spine.Skeleton("hushi")
    sk.bone("root")
    sk.bone("hip", "root", 0, 110)
    sk.bone("body", "hip", 0, 0)
    sk.bone("head", "body", 0, 240)
    sk.bone("eyeL", "head", -36, 120)
    sk.bone("eyeR", "head", 36, 120)
    sk.bone("mouth", "head", 0, 62)
    sk.bone("armL", "body", -98, 210, rotation=-12)
    sk.bone("armR", "body", 98, 210, rotation=12)
    sk.bone("legs", "root", 0, 0)

    sk.slot("legs", "legs", "nurse_legs")
    sk.slot("armL", "armL", "nurse_arm_l")
    sk.slot("body", "body", "nurse_body")
    sk.slot("head", "head", "nurse_head")
    sk.slot("eyeL", "eyeL", "nurse_eye")
    sk.slot("eyeR", "eyeR", "nurse_eye")
    sk.slot("mouth", "mouth", "nurse_mouth")
    sk.slot("armR", "armR", "nurse_arm_r")

    sk.region("legs", "nurse_legs", _svg(240, 122, _nurse_legs), 0, 56)
    sk.region("body", "nurse_body", _svg(240, 256, _nurse_body), 0, 120)
    sk.region("armL", "nurse_arm_l", _svg(60, 186, _nurse_arm), 0, -84)
    sk.region("armR", "nurse_arm_r", _svg(60, 186, _nurse_arm), 0, -84)
    sk.region("head", "nurse_head", _svg(NURSE_HEAD_W, 300, _nurse_head), 0, 120)
    for slot in ("eyeL", "eyeR"):
        sk.region(slot, "nurse_eye", _svg(28, 32, _nurse_eye))
        sk.region(slot, "nurse_blink", _svg(28, 32, _nurse_blink))
    sk.region("mouth", "nurse_mouth", _svg(48, 40, lambda s: _nurse_mouth(s, False)))
    sk.region("mouth", "nurse_talk", _svg(48, 40, lambda s: _nurse_mouth(s, True)))

    # aniIdle: she speaks: mouth moving, a friendly wave. Once, 3 s.
    a = sk.animation("aniIdle")
    talk = []
    t = 0.0
    while t < 2.7:
        talk += [(round(t, 2), "nurse_talk"), (round(t + 0.14, 2), "nurse_mouth")]
        t += 0.28
    a.attachment("mouth", talk)
    a.rotate("armR", [(0, 0), (0.4, 130), (0.7, 110), (1.0, 135), (1.3, 110), (1.6, 130),
                      (2.2, 60), (3.0, 0)])
    a.rotate("head", [(0, 0), (0.5, 5), (1.2, -4), (2.0, 4), (3.0, 0)])
    a.translate("hip", [(0, 0, 0), (0.5, 0, 6), (1.0, 0, 0), (1.5, 0, 6), (2.0, 0, 0),
                        (3.0, 0, 0)])
    for slot in ("eyeL", "eyeR"):
        a.attachment(slot, [(0, "nurse_eye"), (1.8, "nurse_blink"), (1.92, "nurse_eye")])

    # aniIdle2: standing by, breathing, a blink. Loops every 2.4 s.
    a = sk.animation("aniIdle2")
    a.scale("body", [(0, 1, 1), (1.2, 1.01, 1.02), (2.4, 1, 1)])
    a.rotate("head", [(0, 0), (1.2, -3), (2.4, 0)])
    a.rotate("armL", [(0, 0), (1.2, -3), (2.4, 0)])
    a.rotate("armR", [(0, 0), (1.2, 3), (2.4, 0)])
    for slot in ("eyeL", "eyeR"):
        a.attachment(slot, [(0, "nurse_eye"), (1.6, "nurse_blink"), (1.72, "nurse_eye")])
    a.attachment("mouth", [(0, "nurse_mouth")])
    return sk


# Ambulance ----------------------------------------------------------------------------------------
VAN = "#ffffff"
STRIPE = "#f2635f"


def _van_body(s):
    line = "#7d8893"
    s.path("M20,40 L260,40 C300,40 320,60 340,100 L380,110 C396,114 404,126 404,140 "
           "L404,188 C404,196 398,200 390,200 L22,200 C14,200 8,194 8,186 L8,52 "
           "C8,44 14,40 20,40 Z", VAN, stroke=line, width=6)
    s.path("M270,52 C296,54 312,70 326,104 L270,104 Z", "#bfe6f7", stroke=line, width=4)
    s.rect(190, 56, 64, 48, "#bfe6f7", r=8, stroke=line, width=4)
    s.rect(8, 138, 396, 22, STRIPE, stroke=None)
    s.rect(70, 62, 60, 60, PALETTE["white"], r=10, stroke=line, width=3)
    s.rect(92, 68, 16, 48, STRIPE, stroke=None)
    s.rect(76, 84, 48, 16, STRIPE, stroke=None)
    s.rect(372, 150, 30, 18, PALETTE["yellow"], r=6, stroke=line, width=3)


def _wheel(s):
    s.circle(40, 40, 36, "#3b3f47", stroke="#22252a", width=5)
    s.circle(40, 40, 16, "#cfd6dc", stroke="#22252a", width=4)
    for k in range(4):
        a = math.radians(k * 90)
        s.line(40 + 16 * math.cos(a), 40 + 16 * math.sin(a), 40 + 32 * math.cos(a),
               40 + 32 * math.sin(a), "#6b717a", width=5)


def _siren(s, on):
    s.rect(6, 14, 48, 26, "#ff5d5d" if on else "#c94a4a", r=10, stroke="#8a2f2f", width=4)
    if on:
        s.ellipse(30, 24, 26, 16, "#ffe27a", stroke=None, opacity=0.6)


def build_car():
    sk = spine.Skeleton("hushiche")
    sk.bone("root")
    sk.bone("body", "root", 0, 40)
    sk.bone("siren", "body", -40, 136)
    sk.bone("wheelB", "root", -120, 40)
    sk.bone("wheelF", "root", 120, 40)
    sk.slot("body", "body", "van")
    sk.slot("siren", "siren", "siren_on")
    sk.slot("wheelB", "wheelB", "wheel")
    sk.slot("wheelF", "wheelF", "wheel")
    sk.region("body", "van", _svg(412, 208, _van_body), 6, 56)
    sk.region("siren", "siren_on", _svg(60, 44, lambda s: _siren(s, True)))
    sk.region("siren", "siren_off", _svg(60, 44, lambda s: _siren(s, False)))
    for slot in ("wheelB", "wheelF"):
        sk.region(slot, "wheel", _svg(80, 80, _wheel))

    # aniIdle: driving: wheels turn, the van bounces, the siren flashes. Loops every 0.6 s.
    a = sk.animation("aniIdle")
    for w in ("wheelB", "wheelF"):
        a.rotate(w, [(0, 0, None), (0.2, -120, None), (0.4, -240, None), (0.6, -360, None)])
    a.translate("body", [(0, 0, 0), (0.15, 0, 4), (0.3, 0, 0), (0.45, 0, 3), (0.6, 0, 0)])
    a.rotate("body", [(0, 0), (0.3, 1), (0.6, 0)])
    a.attachment("siren", [(0, "siren_on"), (0.3, "siren_off")])
    return sk
