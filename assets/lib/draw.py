"""Flat cartoon drawing: SVG text built from a few friendly shapes, rasterised with rsvg-convert.

Coordinates are SVG's (origin top left, y down). Every shape gets a soft outline: a darker shade
of its own fill, round joins, so neighbouring parts read as one toy-like figure.
"""
import os
import subprocess

# One palette for the whole game. Puppies pick their coats from the same table.
PALETTE = {
    "ink": "#4a3428",        # outlines of neutral parts, pupils
    "white": "#ffffff",
    "cream": "#fff3dc",
    "sky": "#9fdcf5",
    "sky_light": "#dff4fc",
    "grass": "#8fd16a",
    "grass_dark": "#5fae4a",
    "leaf": "#4f9e43",
    "sun": "#ffd95a",
    "orange": "#ff9f43",
    "red": "#f2635f",
    "pink": "#ff9fc0",
    "rose": "#ffc7d9",
    "purple": "#a98be8",
    "blue": "#4fa8e8",
    "navy": "#35508f",
    "green": "#56c26b",
    "yellow": "#ffe27a",
    "wood": "#c98c55",
    "wood_dark": "#9a6337",
    "grey": "#b9c3cc",
    "grey_dark": "#7d8893",
    "shadow": "#000000",
}

OUTLINE_WIDTH = 5


def _hex(c):
    c = c.lstrip("#")
    return int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)


def shade(colour, k):
    """Darker (k < 1) or lighter (k > 1, towards white) version of a colour."""
    r, g, b = _hex(colour)
    if k <= 1:
        r, g, b = (round(v * k) for v in (r, g, b))
    else:
        t = min(k - 1, 1)
        r, g, b = (round(v + (255 - v) * t) for v in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


def outline_of(fill):
    return shade(fill, 0.62)


def fmt(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _style(fill, stroke, width, opacity=None, extra=""):
    if stroke == "auto":
        stroke = outline_of(fill) if fill not in (None, "none") else PALETTE["ink"]
    parts = ['fill="%s"' % (fill or "none")]
    if stroke:
        parts.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                     % (stroke, fmt(width)))
    if opacity is not None:
        parts.append('opacity="%s"' % fmt(opacity))
    if extra:
        parts.append(extra)
    return " ".join(parts)


class Svg:
    """An SVG document of a fixed pixel size. Shapes are appended in painting order."""

    def __init__(self, width, height):
        self.width = int(round(width))
        self.height = int(round(height))
        self.defs = []
        self.items = []
        self._ids = 0

    def uid(self, stem):
        self._ids += 1
        return "%s%d" % (stem, self._ids)

    def add(self, text):
        self.items.append(text)
        return self

    def group(self, transform, build):
        """Draw what build(self) adds inside a transformed group."""
        self.items.append('<g transform="%s">' % transform)
        build(self)
        self.items.append("</g>")
        return self

    # Shapes -------------------------------------------------------------------------------
    def ellipse(self, cx, cy, rx, ry, fill, stroke="auto", width=OUTLINE_WIDTH, opacity=None,
                rotate=0):
        tr = ' transform="rotate(%s %s %s)"' % (fmt(rotate), fmt(cx), fmt(cy)) if rotate else ""
        return self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s%s/>'
                        % (fmt(cx), fmt(cy), fmt(rx), fmt(ry),
                           _style(fill, stroke, width, opacity), tr))

    def circle(self, cx, cy, r, fill, stroke="auto", width=OUTLINE_WIDTH, opacity=None):
        return self.ellipse(cx, cy, r, r, fill, stroke, width, opacity)

    def rect(self, x, y, w, h, fill, r=0, stroke="auto", width=OUTLINE_WIDTH, opacity=None,
             rotate=0):
        tr = (' transform="rotate(%s %s %s)"' % (fmt(rotate), fmt(x + w / 2), fmt(y + h / 2))
              if rotate else "")
        return self.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s%s/>'
                        % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r),
                           _style(fill, stroke, width, opacity), tr))

    def path(self, d, fill, stroke="auto", width=OUTLINE_WIDTH, opacity=None, extra=""):
        return self.add('<path d="%s" %s/>' % (d, _style(fill, stroke, width, opacity, extra)))

    def polygon(self, points, fill, stroke="auto", width=OUTLINE_WIDTH, opacity=None):
        pts = " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
        return self.add('<polygon points="%s" %s/>' % (pts, _style(fill, stroke, width, opacity)))

    def line(self, x1, y1, x2, y2, stroke, width=OUTLINE_WIDTH, opacity=None):
        return self.add('<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>'
                        % (fmt(x1), fmt(y1), fmt(x2), fmt(y2),
                           _style(None, stroke, width, opacity)))

    def text(self, x, y, s, size, fill, stroke=None, width=0, anchor="middle", weight="bold",
             family="DejaVu Sans"):
        st = ('stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"'
              % (stroke, fmt(width))) if stroke else ""
        s = s.replace("&", "&amp;").replace("<", "&lt;")
        return self.add('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" '
                        'text-anchor="%s" fill="%s" %s>%s</text>'
                        % (fmt(x), fmt(y), family, fmt(size), weight, anchor, fill, st, s))

    def linear_gradient(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("lg")
        st = "".join('<stop offset="%s" stop-color="%s"/>' % (fmt(o), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s'
                         '</linearGradient>' % (gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2), st))
        return "url(#%s)" % gid

    def radial_gradient(self, stops):
        gid = self.uid("rg")
        st = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>'
                     % (fmt(o), c, fmt(a)) for o, c, a in stops)
        self.defs.append('<radialGradient id="%s">%s</radialGradient>' % (gid, st))
        return "url(#%s)" % gid

    def blur(self, std):
        fid = self.uid("bl")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, fmt(std)))
        return 'filter="url(#%s)"' % fid

    # Output -------------------------------------------------------------------------------
    def text_document(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
                'viewBox="0 0 %d %d"><defs>%s</defs>%s</svg>'
                % (self.width, self.height, self.width, self.height, "".join(self.defs),
                   "".join(self.items)))

    def body(self):
        """Defs and items, for nesting this drawing inside a larger document."""
        return "<defs>%s</defs>%s" % ("".join(self.defs), "".join(self.items))


def rasterise(svg_text, out_path, width=None, height=None):
    """SVG text -> PNG file with rsvg-convert (deterministic: no timestamps in its output)."""
    cmd = ["rsvg-convert", "-f", "png", "-o", out_path]
    if width:
        cmd += ["-w", str(int(width))]
    if height:
        cmd += ["-h", str(int(height))]
    subprocess.run(cmd, input=svg_text.encode("utf-8"), check=True)


def save_png(svg, out_path):
    rasterise(svg.text_document(), out_path, svg.width, svg.height)


# Reusable decorations -----------------------------------------------------------------------
def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    import math
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def flower(svg, cx, cy, r, petal, centre=None):
    import math
    for i in range(5):
        a = math.radians(i * 72 - 90)
        svg.circle(cx + r * math.cos(a), cy + r * math.sin(a), r * 0.72, petal, width=2.5)
    svg.circle(cx, cy, r * 0.6, centre or PALETTE["sun"], width=2.5)


def cloud(svg, cx, cy, w, fill=None):
    fill = fill or PALETTE["white"]
    h = w * 0.42
    d = ("M%s,%s " % (fmt(cx - w * 0.45), fmt(cy + h * 0.35)) +
         "C%s,%s %s,%s %s,%s " % (fmt(cx - w * 0.6), fmt(cy + h * 0.3), fmt(cx - w * 0.55),
                                   fmt(cy - h * 0.3), fmt(cx - w * 0.3), fmt(cy - h * 0.15)) +
         "C%s,%s %s,%s %s,%s " % (fmt(cx - w * 0.25), fmt(cy - h * 0.75), fmt(cx + w * 0.1),
                                   fmt(cy - h * 0.8), fmt(cx + w * 0.15), fmt(cy - h * 0.35)) +
         "C%s,%s %s,%s %s,%s " % (fmt(cx + w * 0.3), fmt(cy - h * 0.6), fmt(cx + w * 0.55),
                                   fmt(cy - h * 0.4), fmt(cx + w * 0.45), fmt(cy + h * 0.0)) +
         "C%s,%s %s,%s %s,%s Z" % (fmt(cx + w * 0.62), fmt(cy + h * 0.1), fmt(cx + w * 0.6),
                                    fmt(cy + h * 0.4), fmt(cx + w * 0.42), fmt(cy + h * 0.35)))
    svg.path(d, fill, stroke=shade("#bcd8e6", 1.0), width=4)


def paw(svg, cx, cy, s, fill, stroke="auto", width=OUTLINE_WIDTH):
    """A paw print of overall size about 2s."""
    svg.ellipse(cx, cy + s * 0.3, s * 0.55, s * 0.45, fill, stroke, width)
    for dx, dy in ((-0.62, -0.28), (-0.22, -0.62), (0.22, -0.62), (0.62, -0.28)):
        svg.ellipse(cx + dx * s, cy + dy * s, s * 0.2, s * 0.25, fill, stroke, width)


def picture_writer(path, make):
    """A target's build function: draws make() into <out>/path."""
    def build(out):
        save_png(make(), os.path.join(out, path))
    return build
