"""A small evaluator of our own skeleton files: setup pose, one animation applied at a time,
world transforms of the bone tree, slot attachments. Enough to draw previews and to check that
animations keep the puppy in one piece; it reads only the features our writer emits
(rotate/translate/scale, attachment and colour keys, linear, stepped and bezier curves)."""
import math


def _bezier_y(curve, x):
    """y of a cubic bezier from (0,0) to (1,1) with control points (c1,c2), (c3,c4) at x."""
    c1, c2, c3, c4 = curve
    lo, hi = 0.0, 1.0
    for _ in range(40):
        t = (lo + hi) / 2
        bx = 3 * (1 - t) ** 2 * t * c1 + 3 * (1 - t) * t * t * c3 + t ** 3
        if bx < x:
            lo = t
        else:
            hi = t
    t = (lo + hi) / 2
    return 3 * (1 - t) ** 2 * t * c2 + 3 * (1 - t) * t * t * c4 + t ** 3


def _curve_of(key):
    c = key.get("curve")
    if c is None:
        return None
    if c == "stepped":
        return "stepped"
    return (c, key.get("c2", 0), key.get("c3", 1), key.get("c4", 1))


def _progress(keys, time):
    """(index of the key before time, fraction towards the next key after its curve)."""
    if time <= keys[0].get("time", 0):
        return 0, 0.0
    for i in range(len(keys) - 1):
        t0, t1 = keys[i].get("time", 0), keys[i + 1].get("time", 0)
        if t0 <= time < t1:
            frac = (time - t0) / (t1 - t0) if t1 > t0 else 0.0
            curve = _curve_of(keys[i])
            if curve == "stepped":
                frac = 0.0
            elif curve:
                frac = _bezier_y(curve, frac)
            return i, frac
    return len(keys) - 1, 0.0


def _wrap(deg):
    return deg - (16384 - int(16384.499999999996 - deg / 360)) * 360


class Pose:
    def __init__(self, doc):
        self.doc = doc
        self.bones = {b["name"]: b for b in doc["bones"]}
        self.order = [b["name"] for b in doc["bones"]]
        self.skin = doc["skins"][0]["attachments"] if doc.get("skins") else {}
        self.reset()

    def reset(self):
        self.local = {n: [b.get("x", 0), b.get("y", 0), b.get("rotation", 0),
                          b.get("scaleX", 1), b.get("scaleY", 1)] for n, b in self.bones.items()}
        self.attachment = {s["name"]: s.get("attachment") for s in self.doc["slots"]}
        self.colour = {s["name"]: s.get("color", "ffffffff") for s in self.doc["slots"]}

    def duration(self, name):
        end = 0.0
        anim = self.doc["animations"][name]
        for group in ("bones", "slots"):
            for tls in anim.get(group, {}).values():
                for keys in tls.values():
                    for k in keys:
                        end = max(end, k.get("time", 0))
        return end

    def apply(self, name, time):
        """Setup pose, then the animation at time (clamped to its end), full weight."""
        self.reset()
        anim = self.doc["animations"][name]
        for bone, tls in anim.get("bones", {}).items():
            setup = self.bones[bone]
            loc = self.local[bone]
            for kind, keys in tls.items():
                i, f = _progress(keys, time)
                a, b = keys[i], keys[min(i + 1, len(keys) - 1)]
                if kind == "rotate":
                    r0 = a.get("angle", 0)
                    r1 = b.get("angle", 0)
                    loc[2] = setup.get("rotation", 0) + _wrap(r0 + _wrap(r1 - r0) * f)
                elif kind == "translate":
                    loc[0] = setup.get("x", 0) + a.get("x", 0) + (b.get("x", 0) - a.get("x", 0)) * f
                    loc[1] = setup.get("y", 0) + a.get("y", 0) + (b.get("y", 0) - a.get("y", 0)) * f
                elif kind == "scale":
                    sx = a.get("x", 1) + (b.get("x", 1) - a.get("x", 1)) * f
                    sy = a.get("y", 1) + (b.get("y", 1) - a.get("y", 1)) * f
                    loc[3] = setup.get("scaleX", 1) * sx
                    loc[4] = setup.get("scaleY", 1) * sy
        for slot, tls in anim.get("slots", {}).items():
            if "attachment" in tls:
                keys = tls["attachment"]
                i, _ = _progress(keys, time)
                if time >= keys[0].get("time", 0):
                    self.attachment[slot] = keys[i]["name"]
            if "color" in tls:
                keys = tls["color"]
                i, _ = _progress(keys, time)
                self.colour[slot] = keys[i]["color"]

    def world(self):
        """name -> (a, b, c, d, x, y): x' = a*x + b*y + X, y' = c*x + d*y + Y."""
        out = {}
        for n in self.order:
            x, y, rot, sx, sy = self.local[n]
            r = math.radians(rot)
            la, lb = math.cos(r) * sx, -math.sin(r) * sy
            lc, ld = math.sin(r) * sx, math.cos(r) * sy
            parent = self.bones[n].get("parent")
            if parent is None:
                out[n] = (la, lb, lc, ld, x, y)
            else:
                pa, pb, pc, pd, px, py = out[parent]
                out[n] = (pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc,
                          pc * lb + pd * ld, pa * x + pb * y + px, pc * x + pd * y + py)
        return out

    def quads(self):
        """Drawn attachments in slot order: (slot, region name, 2x3 matrix from the picture's
        centred, y-up unit square scaled to its size, alpha)."""
        world = self.world()
        out = []
        for s in self.doc["slots"]:
            name = self.attachment.get(s["name"])
            if not name:
                continue
            att = self.skin.get(s["name"], {}).get(name)
            if not att:
                continue
            a, b, c, d, x, y = world[s["bone"]]
            r = math.radians(att.get("rotation", 0))
            ax, ay = att.get("x", 0), att.get("y", 0)
            # local: rotate then translate
            la, lb, lc, ld = math.cos(r), -math.sin(r), math.sin(r), math.cos(r)
            m = (a * la + b * lc, a * lb + b * ld, c * la + d * lc, c * lb + d * ld,
                 a * ax + b * ay + x, c * ax + d * ay + y)
            alpha = int(self.colour[s["name"]][6:8], 16) / 255.0
            out.append((s["name"], att.get("path", name), m, att["width"], att["height"], alpha))
        return out

    def bone_world_points(self):
        return {n: (m[4], m[5]) for n, m in self.world().items()}
