"""Modelling kit for the object templates: primitives, the palette, and the recipe writer.

Templates are authored as pictures: x to the right, y up, z towards the viewer, so a template reads
like a chunky toy icon. The recipe's whole-object turn lays the picture face-up on the board (the
camera looks down, with the picture's top towards the top of the screen). The writer scales every
template to a common size, so builders may work in any units.
"""

import json
import math

# ---------------------------------------------------------------------------------------------
# Palette: saturated toy colours. Templates of one pack each take a different family as their
# dominant colour; accents (eyes, stems, leaves) may come from anywhere. The pale ones keep clear of
# the board's pale lavender floor (readability.FLOOR).

RED = "#E8403A"
CHERRY = "#C8102E"
ORANGE = "#F7871E"
YELLOW = "#FFD43B"
GOLD = "#E9B824"
LIME = "#A8D83A"
GREEN = "#3DAA4F"
DARKGREEN = "#24794A"
TEAL = "#1FB5A3"
CYAN = "#43C7EE"
BLUE = "#2F6FE0"
NAVY = "#2D3A8C"
PURPLE = "#8B4FD8"
VIOLET = "#B57BEA"
MAGENTA = "#D8369F"
PINK = "#FF8FBF"
PEACH = "#FFB98A"
BROWN = "#9A5A30"
CHOC = "#6B3A22"
TAN = "#D9A566"
CREAM = "#FFE6B0"
WHITE = "#FFF2D8"   # a warm ivory: a cool white sinks into the lavender floor
SILVER = "#9FABBA"
GREY = "#7D8794"
SLATE = "#3B4250"
DARK = "#2A2E38"   # eyes, pupils, tyres: never pure black
LEAF = "#4CB648"
STEM = "#7A4A26"
SKIN = "#F5C9A0"
ICE = "#94D9F5"
MINT = "#8EE6C0"
LAVENDER = "#B399EE"
SAND = "#EED9A4"
CORAL = "#FF7062"
OLIVE = "#8C9A2E"
MAROON = "#8E2A3A"
SKY = "#7CC8FF"
LEMON = "#FFF06A"
AMBER = "#FFB020"
ROSE = "#F2557A"
PLUM = "#6A2C7A"

FACE_UP = [-90, 180, 0]   # lays a picture face-up, its top towards the top of the screen


def shade(hex_color, k):
    """The colour made lighter (k > 0, towards white) or darker (k < 0)."""
    r, g, b = (int(hex_color[i:i + 2], 16) for i in (1, 3, 5))
    if k >= 0:
        r, g, b = (round(v + (255 - v) * k) for v in (r, g, b))
    else:
        r, g, b = (round(v * (1 + k)) for v in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


# ---------------------------------------------------------------------------------------------
# Primitives. Each returns one part; sizes are full extents, angles in degrees.

def _v(x):
    if isinstance(x, (int, float)):
        return [float(x)] * 3
    return [float(a) for a in x]


def part(shape, size, pos=(0, 0, 0), rot=(0, 0, 0), color=WHITE, **params):
    p = {"shape": shape, "size": _v(size), "pos": [float(a) for a in pos], "rot": [float(a) for a in rot],
         "color": color}
    for k, v in params.items():
        if v is not None:
            p[k] = v
    return p


def sph(size, pos=(0, 0, 0), c=WHITE, rot=(0, 0, 0), **kw):
    return part("sphere", size, pos, rot, c, **kw)


def box(size, pos=(0, 0, 0), c=WHITE, rot=(0, 0, 0)):
    return part("box", size, pos, rot, c)


def rbox(size, pos=(0, 0, 0), c=WHITE, r=0.4, rot=(0, 0, 0)):
    return part("roundbox", size, pos, rot, c, radius=r)


def cyl(size, pos=(0, 0, 0), c=WHITE, rot=(0, 0, 0), bevel=None, **kw):
    """Upright cylinder (axis y). size = [diameter x, height, diameter z] or (d, h)."""
    if len(size) == 2:
        size = (size[0], size[1], size[0])
    return part("cylinder", size, pos, rot, c, bevel=bevel, **kw)


def disc(d, t, pos=(0, 0, 0), c=WHITE, bevel=None, dy=None, **kw):
    """A round disc facing the viewer (axis z), d across, t thick."""
    return part("cylinder", (d, t, d if dy is None else dy), pos, (90, 0, 0), c, bevel=bevel, **kw)


def cone(size, pos=(0, 0, 0), c=WHITE, rot=(0, 0, 0), top=None, bevel=None, **kw):
    if len(size) == 2:
        size = (size[0], size[1], size[0])
    return part("cone", size, pos, rot, c, top=top, bevel=bevel, **kw)


def cap(size, pos=(0, 0, 0), c=WHITE, rot=(0, 0, 0)):
    """Capsule along y. size = (diameter, length) or full extents."""
    if len(size) == 2:
        size = (size[0], size[1], size[0])
    return part("capsule", size, pos, rot, c)


def egg(size, pos=(0, 0, 0), c=WHITE, rot=(0, 0, 0), sharp=None):
    return part("egg", size, pos, rot, c, sharp=sharp)


def tear(size, pos=(0, 0, 0), c=WHITE, rot=(0, 0, 0)):
    return part("teardrop", size, pos, rot, c)


def tor(size, pos=(0, 0, 0), c=WHITE, rot=(0, 0, 0), tube=None, arc=None):
    """Torus lying flat (axis y). size = (diameter, tube height) or full extents."""
    if len(size) == 2:
        size = (size[0], size[1], size[0])
    return part("torus", size, pos, rot, c, tube=tube, arc=arc)


def ring(d, t, pos=(0, 0, 0), c=WHITE, tube=None, arc=None, rz=0, dy=None):
    """A ring standing up facing the viewer (axis z), t thick towards the viewer. An arc runs from
    +x clockwise as seen by the viewer; rz turns the ring about the viewing axis."""
    return part("torus", (d, t, d if dy is None else dy), pos, turn((90, 0, 0), "z", rz), c, tube=tube, arc=arc)


def lathe(profile, size, pos=(0, 0, 0), c=WHITE, rot=(0, 0, 0), **kw):
    """Surface of revolution about y from a profile in real units [(r, y), ...] bottom to top.
    The profile is normalised into the size box."""
    rmax = max(p[0] for p in profile)
    ys = [p[1] for p in profile]
    y0, y1 = min(ys), max(ys)
    prof = [[round(0.5 * p[0] / rmax, 4), round((p[1] - y0) / (y1 - y0) - 0.5, 4)] for p in profile]
    return part("lathe", size, pos, rot, c, profile=prof, **kw)


def star(size, pos=(0, 0, 0), c=YELLOW, points=None, inner=None, bevel=None, rot=(0, 0, 0)):
    return part("star", size, pos, rot, c, points=points, inner=inner, bevel=bevel)


def heart(size, pos=(0, 0, 0), c=RED, bevel=None, rot=(0, 0, 0)):
    return part("heart", size, pos, rot, c, bevel=bevel)


def cres(size, pos=(0, 0, 0), c=YELLOW, inner=None, bevel=None, rot=(0, 0, 0)):
    return part("crescent", size, pos, rot, c, inner=inner, bevel=bevel)


def poly(size, pos=(0, 0, 0), c=WHITE, n=6, bevel=None, rot=(0, 0, 0), flat=None):
    return part("polygon", size, pos, rot, c, points=n, bevel=bevel, flat=flat)


def ext(outline, size, pos=(0, 0, 0), c=WHITE, bevel=None, rot=(0, 0, 0)):
    """Extruded outline [(x, y), ...] in any units (normalised into the size box)."""
    pts = [(float(x), float(y)) for x, y in outline]
    area = sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
               for i in range(len(pts)))
    if area < 0:
        pts.reverse()
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    norm = [[round((x - x0) / (x1 - x0) - 0.5, 4), round((y - y0) / (y1 - y0) - 0.5, 4)] for x, y in pts]
    out = []
    for p in norm:  # the recipe refuses repeated points
        if not out or p != out[-1]:
            out.append(p)
    while len(out) > 1 and out[0] == out[-1]:
        out.pop()
    return part("extrude", size, pos, rot, c, outline=out, bevel=bevel)


# ---------------------------------------------------------------------------------------------
# Outline helpers (2D), for ext().

def arc_pts(cx, cy, rx, ry, a0, a1, n):
    """Points on an ellipse arc from a0 to a1 degrees (inclusive), n segments."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def mirror_x(half):
    """A symmetric outline from its right half, given top to bottom (x >= 0)."""
    left = [(-x, y) for x, y in reversed(half) if abs(x) > 1e-9]
    right = list(half)
    return right + left


def smooth_closed(pts, n=4):
    """Chaikin-smoothed closed outline (n rounds): rounds every corner for a toy look."""
    for _ in range(n):
        out = []
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            out.append((0.75 * a[0] + 0.25 * b[0], 0.75 * a[1] + 0.25 * b[1]))
            out.append((0.25 * a[0] + 0.75 * b[0], 0.25 * a[1] + 0.75 * b[1]))
        pts = out
    return pts


def decimate(pts, max_points):
    """Every k-th point so an outline stays within the recipe's limit."""
    if len(pts) <= max_points:
        return pts
    k = math.ceil(len(pts) / max_points)
    return pts[::k]


def rounded(pts, rounds=3, max_points=96):
    return decimate(smooth_closed(pts, rounds), max_points)


# ---------------------------------------------------------------------------------------------
# Rotations (the engine's Euler order: z first, then x, then y) for size normalisation.

def _rot_matrix(rot):
    ex, ey, ez = (math.radians(a) for a in rot)
    cx, sx, cy, sy, cz, sz = math.cos(ex), math.sin(ex), math.cos(ey), math.sin(ey), math.cos(ez), math.sin(ez)
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return _mul(ry, _mul(rx, rz))


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _euler_of(m):
    sx = max(-1.0, min(1.0, -m[1][2]))
    ex = math.asin(sx)
    if abs(sx) < 0.99999:
        ey = math.atan2(m[0][2], m[2][2])
        ez = math.atan2(m[1][0], m[1][1])
    else:
        ey = math.atan2(-m[2][0], m[0][0])
        ez = 0.0
    return [round(math.degrees(a), 4) for a in (ex, ey, ez)]


def turn(rot, axis, degrees):
    """Euler angles of `rot` followed by a turn about a fixed axis ("x", "y" or "z")."""
    e = {"x": (degrees, 0, 0), "y": (0, degrees, 0), "z": (0, 0, degrees)}[axis]
    return _euler_of(_mul(_rot_matrix(e), _rot_matrix(rot)))


def part_bounds(p):
    """Axis-aligned bounds of a part in the template's frame (exact for ellipsoids, box corners
    otherwise, which errs on the large side)."""
    m = _rot_matrix(p["rot"])
    h = [s / 2 for s in p["size"]]
    if p["shape"] == "torus" and p.get("arc", 360) < 360:
        # Sample the swept part of the ring; the tube adds its half-thickness all round.
        tube = p.get("tube", 0.3)
        r = [h[0] * tube, h[1], h[2] * tube]
        big = [h[0] * (1 - tube), h[2] * (1 - tube)]
        lo, hi = [1e9] * 3, [-1e9] * 3
        for i in range(33):
            u = math.radians(p["arc"] * i / 32)
            c = [big[0] * math.cos(u), 0.0, big[1] * math.sin(u)]
            for dx in (-1, 1):
                for dy in (-1, 1):
                    for dz in (-1, 1):
                        q = [c[0] + dx * r[0], c[1] + dy * r[1], c[2] + dz * r[2]]
                        w = [sum(m[k][j] * q[j] for j in range(3)) + p["pos"][k] for k in range(3)]
                        lo = [min(lo[k], w[k]) for k in range(3)]
                        hi = [max(hi[k], w[k]) for k in range(3)]
        return lo, hi
    if p["shape"] in ("lathe", "cylinder", "cone", "capsule", "egg", "teardrop", "torus"):
        # Surfaces of revolution: the rims of the widest circle (or polygon) at the top and bottom.
        n = p.get("segments", 24)
        lo, hi = [1e9] * 3, [-1e9] * 3
        for k in range(n):
            t = 2 * math.pi * k / n
            for y in (-h[1], h[1]):
                q = [h[0] * math.cos(t), y, h[2] * math.sin(t)]
                w = [sum(m[r][c] * q[c] for c in range(3)) + p["pos"][r] for r in range(3)]
                lo = [min(lo[r], w[r]) for r in range(3)]
                hi = [max(hi[r], w[r]) for r in range(3)]
        return lo, hi
    if p["shape"] in ("sphere",):
        ext_ = [math.sqrt(sum((m[i][j] * h[j]) ** 2 for j in range(3))) for i in range(3)]
    else:
        ext_ = [sum(abs(m[i][j]) * h[j] for j in range(3)) for i in range(3)]
    return [p["pos"][i] - ext_[i] for i in range(3)], [p["pos"][i] + ext_[i] for i in range(3)]


def bounds(parts):
    lo, hi = [1e9] * 3, [-1e9] * 3
    for p in parts:
        a, b = part_bounds(p)
        lo = [min(lo[i], a[i]) for i in range(3)]
        hi = [max(hi[i], b[i]) for i in range(3)]
    return lo, hi


_AREA_FACTOR = {"sphere": 0.52, "box": 1.0, "roundbox": 0.85, "cylinder": 0.8, "cone": 0.55, "capsule": 0.7,
                "egg": 0.5, "teardrop": 0.48, "torus": 0.9, "lathe": 0.7, "star": 0.55, "heart": 0.7,
                "crescent": 0.5, "polygon": 0.75, "extrude": 0.7}


def approx_area(p):
    a, b, c = p["size"]
    shape = p["shape"]
    if shape == "sphere":
        x, y, z = a / 2, b / 2, c / 2
        k = 1.6
        return 4 * math.pi * (((x * y) ** k + (x * z) ** k + (y * z) ** k) / 3) ** (1 / k)
    if shape == "torus":
        tube = p.get("tube", 0.3)
        r = tube * 0.5 * (a + c) / 2
        big = 0.5 * (a + c) / 2 - r
        r_eff = math.sqrt(r * b / 2)
        return 4 * math.pi ** 2 * big * r_eff * p.get("arc", 360) / 360
    if shape == "cylinder":
        d = (a + c) / 2
        return math.pi * d * b + math.pi * d * d / 2
    return 2 * (a * b + b * c + c * a) * _AREA_FACTOR[shape]


def dominant_color(parts):
    area = {}
    for p in parts:
        area[p["color"]] = area.get(p["color"], 0) + approx_area(p)
    return max(area.items(), key=lambda kv: kv[1])[0]


# ---------------------------------------------------------------------------------------------
# Colour difference (CIE76 in Lab), used to keep one pack's dominant colours apart.

def _lab(hex_color):
    rgb = [int(hex_color[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    lin = [((c + 0.055) / 1.055) ** 2.4 if c > 0.04045 else c / 12.92 for c in rgb]
    x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047
    y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))


def color_distance(a, b):
    la, lb = _lab(a), _lab(b)
    return math.sqrt(sum((la[i] - lb[i]) ** 2 for i in range(3)))


# ---------------------------------------------------------------------------------------------
# Templates

MIN_THICKNESS = 0.17   # of the longest side: flatter toys vanish edge-on and make thin, jittery hulls
MIN_DEPTH = 0.16       # units: the same for the smaller toys


def stretch(parts, axis, k):
    """The template stretched k times along one axis of the picture. Parts turned about other
    axes are stretched along whichever of their own axes points that way."""
    lo, hi = bounds(parts)
    mid = (lo[axis] + hi[axis]) / 2
    out = []
    for p in parts:
        q = dict(p)
        m = _rot_matrix(p["rot"])
        j = max(range(3), key=lambda c: abs(m[axis][c]))
        w = abs(m[axis][j])
        size = list(p["size"])
        size[j] *= 1 + (k - 1) * w * w
        q["size"] = size
        pos = list(p["pos"])
        pos[axis] = mid + (pos[axis] - mid) * k
        q["pos"] = pos
        out.append(q)
    return out


def thicken(parts, ratio):
    """Stretches the thinnest axis so the template is at least `ratio` of its length thick."""
    lo, hi = bounds(parts)
    ext_ = [hi[i] - lo[i] for i in range(3)]
    axis = min(range(3), key=lambda i: ext_[i])
    want = ratio * max(ext_)
    if ext_[axis] >= want:
        return parts
    return stretch(parts, axis, want / ext_[axis])


# Parts that show against the floor are fattened to this on screen (a little over the rule, since
# the game's measurement of the built mesh can differ from the generator's estimate).
PART_TARGET_PX = 7.0
BULK_TARGET_PX = 33.0
MAX_FATTEN = 3.0
MAX_TUBE = 0.45
PRISMS = ("star", "heart", "crescent", "polygon", "extrude")


def fatten(p, k, lay):
    """The part made k times thicker across the way the camera sees it: the axes other than its
    longest on screen grow (all of them for a compact part); a ring's tube grows."""
    q = dict(p)
    size = list(p["size"])
    m = _mul(_rot_matrix(lay), _rot_matrix(p.get("rot", [0, 0, 0])))
    if p["shape"] == "torus":
        # The tube widens inwards; a ring with no hole left to give grows as a whole (past a tube
        # of half the radius the surface would cut through itself).
        tube = p.get("tube", 0.3) * k
        if tube > MAX_TUBE:
            grow = tube / MAX_TUBE
            small, big = sorted((0, 2), key=lambda a: size[a])
            if size[big] > 1.5 * size[small]:
                size[small] *= grow  # a squashed ring grows across only, so it gets no longer
            else:
                size[0] *= grow
                size[2] *= grow
            tube = MAX_TUBE
        q["tube"] = round(tube, 4)
        face_on = abs(m[1][1]) > 0.7
        size[1] = max(size[1] * (1 if face_on else k), tube * min(size[0], size[2]))
        q["size"] = size
        return q
    # World y points at the camera: the axis nearest it is the part's depth, which does not show.
    view = max(range(3), key=lambda j: abs(m[1][j]))
    flat = [j for j in range(3) if j != view]
    shown = {j: math.hypot(m[0][j], m[2][j]) * size[j] for j in flat}
    longest = max(flat, key=lambda j: shown[j])
    thin = min(flat, key=lambda j: shown[j])
    elongated = shown[longest] >= 2 * max(shown[thin], 1e-9)
    grow = [thin] if elongated else flat
    for j in grow:
        size[j] *= k
    # The depth keeps up with the new width, so a rod stays round rather than turning into a strap
    # (a prism keeps its depth: its bevel is cut to it).
    if p["shape"] not in PRISMS:
        size[view] = max(size[view], min(size[j] for j in grow))
    q["size"] = size
    return q


class Template:
    def __init__(self, name, parts, size=1.15, lay=FACE_UP):
        self.name = name
        self.parts = [p for p in parts if p is not None]
        self.size = size
        self.lay = lay
        self._recipe = None
        self._footprint = None

    def _normalised(self, src):
        lo, hi = bounds(src)
        centre = [(lo[i] + hi[i]) / 2 for i in range(3)]
        k = self.size / max(hi[i] - lo[i] for i in range(3))
        parts = []
        for p in src:
            q = dict(p)
            q["size"] = [_r(s * k) for s in p["size"]]
            q["pos"] = [_r((p["pos"][i] - centre[i]) * k) for i in range(3)]
            q["rot"] = [_r(a) for a in p["rot"]]
            if not any(q["rot"]):
                del q["rot"]
            if not any(q["pos"]):
                del q["pos"]
            parts.append(q)
        out = {"name": self.name}
        if self.lay and any(self.lay):
            out["rot"] = list(self.lay)
        out["parts"] = parts
        return out

    def recipe(self):
        if self._recipe is None:
            import readability  # noqa: E402 (it builds on this module)
            depth = max(MIN_THICKNESS, MIN_DEPTH / self.size)
            src = thicken(self.parts, depth)
            out = self._normalised(src)
            # A sliver of an object (a sword, a toothbrush) is widened until it covers enough of the
            # screen; then strings, rims and handles that show against the floor are fattened until
            # they read. Both move the bounds, so each round measures again.
            before = {}
            widened = 0
            for _ in range(16):
                fp = readability.Footprint(out)
                bulk = readability.bulk(fp)
                if bulk < BULK_TARGET_PX and widened < 3:
                    lo, hi = bounds(src)
                    narrow = min((0, 1), key=lambda a: hi[a] - lo[a])
                    src = thicken(stretch(src, narrow, min(1.8, (BULK_TARGET_PX / max(bulk, 1.0)) ** 2)), depth)
                    out = self._normalised(src)
                    widened += 1
                    continue
                grow = {}
                for i, pp in enumerate(fp.parts):
                    # A part that a round did not thicken (a dot boxed in by its neighbours' scale)
                    # is left as it is.
                    if i in before and pp.thickness < before[i] * 1.03:
                        continue
                    if readability.shows_thin(pp, readability.FATTEN_RUN_PX, PART_TARGET_PX - 0.2):
                        grow[i] = min(MAX_FATTEN, PART_TARGET_PX / max(pp.thickness, 0.5))
                        before[i] = pp.thickness
                if not grow:
                    break
                src = [fatten(p, grow[i], self.lay or [0, 0, 0]) if i in grow else p for i, p in enumerate(src)]
                src = thicken(src, depth)
                out = self._normalised(src)
            self._recipe = out
        return self._recipe

    def footprint(self):
        """What the camera sees of the template at rest on the board (see readability.py)."""
        if self._footprint is None:
            import readability  # noqa: E402
            self._footprint = readability.Footprint(self.recipe())
        return self._footprint

    def dominant(self):
        """The colour that covers the most of the template as the camera sees it."""
        return self.footprint().dominant()


def _r(x):
    v = round(x, 4)
    return 0.0 if v == 0 else v


def dumps(recipe):
    """One part per line: diff-friendly and still readable."""
    head = {k: v for k, v in recipe.items() if k != "parts"}
    lines = ["{"]
    for k, v in head.items():
        lines.append("  %s: %s," % (json.dumps(k), json.dumps(v)))
    lines.append('  "parts": [')
    for i, p in enumerate(recipe["parts"]):
        lines.append("    " + json.dumps(p, separators=(", ", ": ")) + ("," if i + 1 < len(recipe["parts"]) else ""))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------------------------------------
# Drawing helpers in the picture plane

def seg(p0, p1, d, c, z=0.0, depth=None, kind="capsule"):
    """A rod from p0 to p1 (picture x, y) at depth z: legs, handles, stems, antennae."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    length = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx)) - 90
    mid = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2, z)
    depth = d if depth is None else depth
    if kind == "capsule":
        return part("capsule", (d, length + d, depth), mid, (0, 0, angle), c)
    if kind == "box":
        return part("roundbox", (d, length, depth), mid, (0, 0, angle), c, radius=0.5)
    return part("cylinder", (d, length, depth), mid, (0, 0, angle), c, bevel=0.3)


def blob(points, size, pos=(0, 0, 0), c=WHITE, rounds=3, bevel=0.4, rot=(0, 0, 0)):
    """A soft cookie-cutter shape: the outline with every corner rounded, extruded."""
    return ext(rounded(points, rounds), size, pos, c, bevel=bevel, rot=rot)
