"""Interface pictures shared by every scene: placeholders, buttons, the info dialog, the photo
frame and flash, the transition shape, the application icon and a sample particle effect."""
import os

from build import Target
from art import puppy, ui
from lib import draw, plist
from lib.draw import PALETTE, Svg, shade

# picture -> (colour, symbol); each also gets a pressed "_selected" picture
TOOLBAR = {
    "button/uiButton014.png": ("#4fa8e8", "info"),
    "button/uiButton015.png": ("#56c26b", "note"),
    "button/uiButton016.png": ("#9aa5ad", "note_off"),
    "button/music_def_on.png": ("#56c26b", "note"),
    "button/music_def_off.png": ("#9aa5ad", "note_off"),
    "button/music_on.png": ("#56c26b", "note"),
    "button/music_off.png": ("#9aa5ad", "note_off"),
    "button/menu.png": ("#ff9f43", "menu"),
    "button/menu_opened.png": ("#ff9f43", "close"),
    "button/home.png": ("#ff9f43", "home"),
    "button/camera.png": ("#4fa8e8", "camera"),
    "button/rate.png": ("#ffc83d", "star"),
    "button/moregame.png": ("#a98be8", "more"),
    "button/next.png": ("#56c26b", "right"),
    "button/left.png": ("#ff9f43", "left"),
    "button/right.png": ("#ff9f43", "right"),
    "button/snapshot/close.png": ("#f2635f", "close"),
    "button/snapshot/facebook.png": ("#4a6fc8", "share"),
    "button/snapshot/email.png": ("#a98be8", "mail"),
    "button/snapshot/photos.png": ("#56c26b", "photos"),
}
SIZE = {"button/snapshot/close.png": 84, "button/left.png": 110, "button/right.png": 110}


def selected_name(path):
    return path[:-4] + "_selected.png"


def _button(path, colour, symbol):
    def build(out):
        size = SIZE.get(path, 96)
        draw.save_png(ui.round_button(size, colour, symbol), os.path.join(out, path))
        draw.save_png(ui.round_button(size, colour, symbol, pressed=True),
                      os.path.join(out, selected_name(path)))
    return build


def _none(out):
    draw.save_png(Svg(4, 4), os.path.join(out, "base/none.png"))


def _frame_left(out):
    s = Svg(36, 36)
    s.path("M6,32 L6,10 C6,8 8,6 10,6 L32,6", "none", stroke=PALETTE["orange"], width=7)
    draw.save_png(s, os.path.join(out, "base/frameleft.png"))


def _transition_shape(out):
    # a paw print: the new scene grows out of it, the old one shrinks into it
    s = Svg(256, 256)
    draw.paw(s, 128, 140, 96, PALETTE["white"], stroke=None)
    draw.save_png(s, os.path.join(out, "game/background/tu.png"))


def _snapshot_bg(out):
    w, h = 1024, 768
    s = Svg(w, h)
    s.rect(8, 8, w - 16, h - 16, "#ffe7b8", r=48, stroke="#e0a857", width=10)
    s.rect(30, 30, w - 60, h - 60, "#fff3d6", r=36, stroke=None)
    for i in range(14):
        x = 60 + (i * 137) % (w - 120)
        y = 40 if i % 2 == 0 else h - 46
        draw.paw(s, x, y, 12, shade("#ffe7b8", 0.88), stroke=None)
    px, py = w * 0.11, h * 0.09
    s.rect(px - 14, py - 14, w - 2 * px + 28, h * 0.775 + 28, PALETTE["white"], r=14,
           stroke="#e0a857", width=5)
    for cx, cy in ((60, 110), (w - 60, 300), (70, h - 200), (w - 70, h - 120)):
        s.polygon(draw.star_points(cx, cy, 22, 10), PALETTE["sun"], stroke=None)
    draw.save_png(s, os.path.join(out, "snapshotBg.png"))


def _snapshot_flash(out):
    s = Svg(256, 256)
    fill = s.radial_gradient([(0, "#ffffff", 1), (0.7, "#ffffff", 1), (1, "#ffffff", 0)])
    s.rect(0, 0, 256, 256, fill, stroke=None)
    draw.save_png(s, os.path.join(out, "snapshotEffect.png"))


def _app_icon(out):
    s = Svg(128, 128)
    s.rect(4, 4, 120, 120, PALETTE["sky"], r=28, stroke="#5fb5dc", width=5)
    s.add('<g transform="translate(6,10)">')
    puppy.draw_portrait(s, puppy.BY_NAME["Vodod"], 116)
    s.add("</g>")
    draw.save_png(s, os.path.join(out, "appIcon.png"))


DIALOG_BUTTONS = [("btnClose", "infoDialog/btnClose.png"),
                  ("btnLikeUs", "infoDialog/btnLikeUs.png"),
                  ("btnContactUs", "infoDialog/btnContactUs.png"),
                  ("btnRateForUs", "infoDialog/btnRateForUs.png")]
DIALOG_W, DIALOG_H = 460, 360


def _dialog(out):
    s = Svg(DIALOG_W, DIALOG_H)
    s.rect(6, 14, DIALOG_W - 12, DIALOG_H - 20, "#fff6e4", r=36, stroke="#e0a857", width=8)
    # the band's outline stays inside the picture
    s.rect(60, 4, DIALOG_W - 120, 60, PALETTE["orange"], r=28, stroke="#c7762a", width=6)
    s.text(DIALOG_W / 2, 45, "Quibbet Zevuz", 30, PALETTE["white"], stroke="#c7762a", width=4)
    for i in range(5):
        draw.paw(s, 50 + i * 90, DIALOG_H - 28, 10, "#f6e1bb", stroke=None)
    draw.save_png(s, os.path.join(out, "infoDialog/bg.png"))
    draw.save_png(ui.round_button(76, PALETTE["red"], "close"),
                  os.path.join(out, "infoDialog/btnClose.png"))
    for (key, path), (colour, text, symbol) in zip(DIALOG_BUTTONS[1:], (
            ("#4a6fc8", "Like us", "heart"), ("#a98be8", "Contact us", "mail"),
            ("#56c26b", "Rate us", "star"))):
        draw.save_png(ui.pill_button(300, 78, colour, text, symbol), os.path.join(out, path))
    # sub-sprite positions are in the dialog picture's own space (origin bottom left)
    subs = [("btnClose", plist.node_attrs(filename="infoDialog/btnClose.png",
                                          position=(DIALOG_W - 34, DIALOG_H - 30)))]
    for i, (key, path) in enumerate(DIALOG_BUTTONS[1:]):
        subs.append((key, plist.node_attrs(filename=path,
                                           position=(DIALOG_W / 2, 236 - i * 86))))
    doc = plist.node_plist(plist.node_attrs(filename="infoDialog/bg.png"), subs)
    plist.write(os.path.join(out, "infoDialog/dialog.plist"), doc)


def _hand(out):
    draw.save_png(ui.pointing_hand(), os.path.join(out, "game/common/hand.png"))


def _parents_gate(out):
    draw.save_png(ui.parents_gate(), os.path.join(out, "infoDialog/gate.png"))


def _splash(out):
    draw.save_png(ui.splash(), os.path.join(out, "game/background/splash.png"))


def _particles(out):
    s = Svg(32, 32)
    fill = s.radial_gradient([(0, "#ffffff", 1), (0.4, "#fff2a8", 0.9), (1, "#ffd95a", 0)])
    s.circle(16, 16, 16, fill, stroke=None)
    draw.save_png(s, os.path.join(out, "particles/star.png"))
    plist.write(os.path.join(out, "particles/magic.plist"),
                plist.particles("star.png", maxParticles=40, duration=0.6,
                                startColorRed=1.0, startColorGreen=0.95, startColorBlue=0.6,
                                finishColorRed=1.0, finishColorGreen=0.6, finishColorBlue=0.9))


def targets():
    art = [os.path.join(os.path.dirname(__file__), "..", "art", "ui.py")]
    out = [Target([p, selected_name(p)], _button(p, c, sym), art)
           for p, (c, sym) in sorted(TOOLBAR.items())]
    out += [
        Target(["base/none.png"], _none),
        Target(["base/frameleft.png"], _frame_left),
        Target(["game/background/tu.png"], _transition_shape),
        Target(["snapshotBg.png"], _snapshot_bg),
        Target(["snapshotEffect.png"], _snapshot_flash),
        Target(["appIcon.png"], _app_icon),
        Target(["infoDialog/dialog.plist", "infoDialog/bg.png"] +
               [p for _, p in DIALOG_BUTTONS], _dialog, art),
        Target(["particles/magic.plist", "particles/star.png"], _particles),
        Target(["game/common/hand.png"], _hand, art),
        Target(["infoDialog/gate.png"], _parents_gate, art),
        Target(["game/background/splash.png"], _splash,
               art + [os.path.join(os.path.dirname(__file__), "..", "art", n) for n in ("puppy.py", "scenery.py")]),
    ]
    return out
