"""XML property lists: node descriptions with sub-sprites and rectangles, sprite sheets, particles.

plistlib writes keys sorted, so the files are byte-stable; sub-sprite slots are therefore always
given by an explicit "index" rather than by dictionary order.
"""
import plistlib


def point(x, y):
    return "{%s,%s}" % (_n(x), _n(y))


def rect_text(x, y, w, h):
    return "{{%s,%s},{%s,%s}}" % (_n(x), _n(y), _n(w), _n(h))


def _n(v):
    v = round(float(v), 3)
    return str(int(v)) if v == int(v) else str(v)


def node_attrs(filename=None, position=None, scale=None, anchor=None, new_anchor=None,
               rotation=None, visible=None, size=None, opacity=None, index=None):
    d = {}
    if filename is not None:
        d["filename"] = filename
    if position is not None:
        d["position"] = point(*position)
    if scale is not None:
        d["scale"] = float(scale)
    if anchor is not None:
        d["anchorPoint"] = point(*anchor)
    if new_anchor is not None:
        d["newAnchorPoint"] = point(*new_anchor)
    if rotation is not None:
        d["rotation"] = float(rotation)
    if visible is not None:
        d["visible"] = bool(visible)
    if size is not None:
        d["contentSize"] = point(*size)
    if opacity is not None:
        d["opacity"] = int(opacity)
    if index is not None:
        d["index"] = str(index)
    return d


def node_plist(root_attrs, sub_sprites=(), rects=()):
    """sub_sprites: (key, attrs) in slot order; rects: (key, (x, y), (w, h)) in slot order."""
    d = dict(root_attrs)
    if sub_sprites:
        d["subSprite"] = {}
        for i, (key, attrs) in enumerate(sub_sprites):
            a = dict(attrs)
            a["index"] = str(i)
            d["subSprite"][key] = a
    if rects:
        d["rects"] = {key: {"index": str(i), "position": point(*pos), "size": point(*size)}
                      for i, (key, pos, size) in enumerate(rects)}
    return d


def sprite_sheet(texture, page_size, frames):
    """frames: (name, x, y, w, h) in the page (top-left origin, no trimming, no rotation)."""
    return {
        "frames": {name: {"frame": rect_text(x, y, w, h), "offset": "{0,0}", "rotated": False,
                          "sourceColorRect": rect_text(0, 0, w, h), "sourceSize": point(w, h)}
                   for name, x, y, w, h in frames},
        "metadata": {"format": 2, "textureFileName": texture, "realTextureFileName": texture,
                     "size": point(*page_size)},
    }


def particles(texture, **overrides):
    """A particle emitter description with friendly defaults; overrides use the same keys."""
    d = {
        "configName": "emitter",
        "textureFileName": texture,
        "emitterType": 0,            # gravity
        "maxParticles": 60,
        "duration": 0.8,
        "particleLifespan": 1.0, "particleLifespanVariance": 0.3,
        "angle": 90.0, "angleVariance": 180.0,
        "speed": 160.0, "speedVariance": 60.0,
        "gravityx": 0.0, "gravityy": -120.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 10.0, "sourcePositionVariancey": 10.0,
        "startParticleSize": 32.0, "startParticleSizeVariance": 12.0,
        "finishParticleSize": 8.0, "FinishParticleSizeVariance": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "rotationEnd": 180.0, "rotationEndVariance": 180.0,
        "startColorRed": 1.0, "startColorGreen": 1.0, "startColorBlue": 1.0,
        "startColorAlpha": 1.0,
        "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.0,
        "startColorVarianceBlue": 0.0, "startColorVarianceAlpha": 0.0,
        "finishColorRed": 1.0, "finishColorGreen": 1.0, "finishColorBlue": 1.0,
        "finishColorAlpha": 0.0,
        "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0,
        "finishColorVarianceBlue": 0.0, "finishColorVarianceAlpha": 0.0,
        "blendFuncSource": 1, "blendFuncDestination": 771,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
    }
    d.update(overrides)
    return d


def write(path, d):
    with open(path, "wb") as f:
        plistlib.dump(d, f, fmt=plistlib.FMT_XML, sort_keys=True)
