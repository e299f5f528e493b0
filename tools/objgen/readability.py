"""How a template reads on the board at 540x960: its footprint seen from the camera, how thick its
parts are on screen, its dominant colour and hue family, and how alike two silhouettes are.

The game's C++ catalogue test measures the same things on the built meshes; this is the generator's
own estimate, from the primitives' outlines, so it can thicken parts and refuse a catalogue before
anything is written. It errs on the strict side where the two can differ.
"""

import math

from lib import _lab, _rot_matrix, color_distance

# ---------------------------------------------------------------------------------------------
# The board. The camera (src/scenes/BoardLayout.h) looks straight down from CAMERA_HEIGHT with a
# vertical field of view of CAMERA_FOV; a piece at rest is its recipe scaled by REST_SCALE (the
# full-screen factor in src/board/DragableObject.h); the floor's two tones are the renderer's
# defaults (src/engine/render/SceneRenderer.h). The C++ test reads all of them from the code.

CAMERA_HEIGHT = 16.0
CAMERA_FOV = 66.0
SCREEN_HEIGHT = 960
REST_SCALE = 1.21
PX = SCREEN_HEIGHT / (2 * CAMERA_HEIGHT * math.tan(math.radians(CAMERA_FOV / 2))) * REST_SCALE  # px per unit
FLOOR = "#F0EBFF"
FLOOR_EDGE = "#D4CFF5"

# The rules.
MIN_ACROSS_PX = 45.0      # the footprint's longest side
MIN_BULK_PX = 30.0        # diameter of a disc of the footprint's area: no sliver of an object
MIN_PART_PX = 6.0         # a part that shows against the floor (handle, string, rim) is this thick
EXPOSED_RUN_PX = 4.0      # ...when it shows over at least this length
MIN_BOARD_DISTANCE = 20.0  # CIE76 between the dominant colour and the nearer floor tone
SAME_SILHOUETTE = 0.85    # silhouette overlap from which two shapes read as one
# The generator refuses a little earlier: its silhouettes come from the primitives, not the meshes.
GENERATOR_SAME_SILHOUETTE = 0.82
SILHOUETTE_CELL_PX = 2.0


# The generator fattens parts that show over half the rule's stretch: its estimate of what shows
# is coarser than the game's.
FATTEN_RUN_PX = 1.0


def shows_thin(pp, run=EXPOSED_RUN_PX, limit=MIN_PART_PX):
    """A part that shows against the floor over a stretch, thinner than the rule."""
    return pp.thickness < limit and pp.exposed >= run * max(pp.thickness, 0.5)


def bulk(fp):
    """Diameter of a disc of the footprint's area, in px."""
    return 2 * math.sqrt(fp.cells() / math.pi)


def floor_distance(color):
    return min(color_distance(color, FLOOR), color_distance(color, FLOOR_EDGE))


# ---------------------------------------------------------------------------------------------
# Hue families: the names a player gives colours at a glance. Lightness splits a hue only where
# players name the result apart (brown from orange, beige from yellow); pink from red by hue.

FAMILIES = ("white", "grey", "black", "pink", "red", "orange", "brown", "beige", "yellow", "lime", "green",
            "teal", "cyan", "blue", "purple", "magenta")


def lch(color):
    L, a, b = _lab(color)
    return L, math.hypot(a, b), math.degrees(math.atan2(b, a)) % 360


def hue_family(color, by_hue=False):
    """The family of a colour; by_hue names the hue of a near-neutral too (the floor's pale
    lavender leans purple)."""
    L, C, h = lch(color)
    if by_hue and C >= 4:
        C = max(C, 45)
    if C < 12:
        return "white" if L >= 88 else ("grey" if L >= 35 else "black")
    if C < 20 and L >= 88:
        return "white"
    if h >= 345 or h < 15:
        return "pink"
    if h < 45:
        return "red"
    if h < 75:
        return "brown" if L < 50 else ("beige" if C < 45 else "orange")
    if h < 105:
        return "beige" if C < 45 else "yellow"
    if h < 130:
        return "lime"
    if h < 170:
        return "green"
    if h < 215:
        return "teal"
    if h < 265:
        return "cyan"
    if h < 300:
        return "blue"
    if h < 330:
        return "purple"
    return "magenta"


# ---------------------------------------------------------------------------------------------
# Primitive outlines, as the engine's mesh builder makes them (src/engine/mesh/MeshBuilder.cpp).
# Each part becomes one or more convex pieces (point clouds in the part's own frame) whose shadows
# straight down cover what the part covers.

def _ring(r, y, n=24, zr=None):
    zr = r if zr is None else zr
    return [(r * math.cos(2 * math.pi * k / n), y, zr * math.sin(2 * math.pi * k / n)) for k in range(n)]


def _revolved(profile, sz_over_sx=1.0, n=20):
    pts = []
    for r, y in profile:
        if r < 1e-6:
            pts.append((0.0, y, 0.0))
        else:
            pts += _ring(r, y, n, r * sz_over_sx)
    return pts


def _round_corner(out, a, b, c, radius, steps):
    ux, uy, vx, vy = a[0] - b[0], a[1] - b[1], c[0] - b[0], c[1] - b[1]
    lu, lv = math.hypot(ux, uy), math.hypot(vx, vy)
    if radius <= 1e-6 or lu < 1e-6 or lv < 1e-6:
        out.append(b)
        return
    ux, uy, vx, vy = ux / lu, uy / lu, vx / lv, vy / lv
    half = 0.5 * math.acos(max(-1.0, min(1.0, ux * vx + uy * vy)))
    if half > 0.5 * math.pi - 1e-3:
        out.append(b)
        return
    t = radius / math.tan(half)
    t_max = 0.49 * min(lu, lv)
    if t > t_max:
        t = t_max
        radius = t * math.tan(half)
    p0, p1 = (b[0] + ux * t, b[1] + uy * t), (b[0] + vx * t, b[1] + vy * t)
    mx, my = ux + vx, uy + vy
    ml = math.hypot(mx, my)
    centre = (b[0] + mx / ml * radius / math.sin(half), b[1] + my / ml * radius / math.sin(half))
    a0 = math.atan2(p0[1] - centre[1], p0[0] - centre[0])
    a1 = math.atan2(p1[1] - centre[1], p1[0] - centre[0])
    da = a1 - a0
    while da > math.pi:
        da -= 2 * math.pi
    while da < -math.pi:
        da += 2 * math.pi
    for k in range(steps + 1):
        ang = a0 + da * k / steps
        out.append((centre[0] + math.cos(ang) * radius, centre[1] + math.sin(ang) * radius))


def _round_profile(pts, radius, steps):
    """A profile with its inner corners rounded, as the mesh builder rounds rims."""
    if len(pts) < 3 or radius <= 0:
        return pts
    out = [pts[0]]
    for i in range(1, len(pts) - 1):
        _round_corner(out, pts[i - 1], pts[i], pts[i + 1], radius, steps)
    out.append(pts[-1])
    return out


def star_outline(points, inner):
    out = []
    for i in range(2 * points):
        a = 0.5 * math.pi + math.pi * i / points
        r = 0.5 if i % 2 == 0 else 0.5 * inner
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


def polygon_outline(sides):
    return [(0.5 * math.cos(0.5 * math.pi + 2 * math.pi * i / sides), 0.5 * math.sin(0.5 * math.pi + 2 * math.pi * i / sides))
            for i in range(sides)]


def heart_outline():
    out = []
    for i in range(36):
        t = 2 * math.pi * i / 36
        s = math.sin(t)
        out.append((-16 * s ** 3, 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)))
    return out


def crescent_outline(inner):
    rb = 0.5714 * inner
    thick = 0.5 * (1 - inner) + 0.2
    dx = rb - 0.5 + thick
    xi = (0.25 - rb * rb + dx * dx) / (2 * dx)
    yi = math.sqrt(max(0.0, 0.25 - xi * xi))
    a_top, b_top = math.atan2(yi, xi), math.atan2(yi, xi - dx)
    out = [(0.5 * math.cos(a_top + (2 * math.pi - 2 * a_top) * i / 16), 0.5 * math.sin(a_top + (2 * math.pi - 2 * a_top) * i / 16))
           for i in range(17)]
    for i in range(1, 16):
        a = -b_top - (2 * math.pi - 2 * b_top) * i / 16
        out.append((dx + rb * math.cos(a), rb * math.sin(a)))
    return out


def _signed_area(o):
    return 0.5 * sum(o[i][0] * o[(i + 1) % len(o)][1] - o[(i + 1) % len(o)][0] * o[i][1] for i in range(len(o)))


def _fit_outline(outline, sx, sy):
    xs, ys = [p[0] for p in outline], [p[1] for p in outline]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    if x1 - x0 < 1e-9 or y1 - y0 < 1e-9:
        return []
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    o = [((x - mx) / (x1 - x0) * sx, (y - my) / (y1 - y0) * sy) for x, y in outline]
    if _signed_area(o) < 0:
        o.reverse()
    return o


def _triangulate(o):
    """Ear clipping of a counter-clockwise outline, as the mesh builder does it."""
    idx = list(range(len(o)))
    tris = []

    def cross(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])

    guard = 0
    while len(idx) > 3 and guard < len(o) * len(o):
        guard += 1
        n = len(idx)
        clipped = False
        for i in range(n):
            ia, ic = (i + n - 1) % n, (i + 1) % n
            a, b, c = o[idx[ia]], o[idx[i]], o[idx[ic]]
            if cross(a, b, c) <= 1e-10:
                continue
            empty = True
            for k in range(n):
                if k in (ia, i, ic):
                    continue
                p = o[idx[k]]
                if p in (a, b, c):
                    continue
                d1, d2, d3 = cross(a, b, p), cross(b, c, p), cross(c, a, p)
                if not ((d1 < -1e-9 or d2 < -1e-9 or d3 < -1e-9) and (d1 > 1e-9 or d2 > 1e-9 or d3 > 1e-9)):
                    empty = False
                    break
            if empty:
                tris.append((idx[ia], idx[i], idx[ic]))
                del idx[i]
                clipped = True
                break
        if not clipped:
            best = min(range(n), key=lambda i: abs(cross(o[idx[(i + n - 1) % n]], o[idx[i]], o[idx[(i + 1) % n]])))
            tris.append((idx[(best + n - 1) % n], idx[best], idx[(best + 1) % n]))
            del idx[best]
    if len(idx) == 3:
        tris.append(tuple(idx))
    return tris


def _outline_of(p):
    shape = p["shape"]
    if shape == "star":
        return star_outline(p.get("points", 5), p.get("inner", 0.5))
    if shape == "polygon":
        return polygon_outline(p.get("points", 6))
    if shape == "heart":
        return heart_outline()
    if shape == "crescent":
        return crescent_outline(p.get("inner", 0.7))
    if shape == "extrude":
        return [tuple(q) for q in p["outline"]]
    return None


def segments(p):
    """Sides of a round part, as the mesh builder chooses them: small parts are coarse polygons."""
    if p.get("segments"):
        return p["segments"]
    return min(16, max(6, int(round(6 + 10 * max(p["size"][0], p["size"][2])))))


def local_pieces(p):
    """Convex pieces of a part in its own frame, real units (point clouds)."""
    sx, sy, sz = p["size"]
    shape = p["shape"]
    n = segments(p)
    if shape == "sphere":
        rings = max(3, n // 2)
        pts = [(0.0, -0.5 * sy, 0.0), (0.0, 0.5 * sy, 0.0)]
        for i in range(1, rings):
            phi = -0.5 * math.pi + math.pi * i / rings
            pts += _ring(0.5 * sx * math.cos(phi), 0.5 * sy * math.sin(phi), n, 0.5 * sz * math.cos(phi))
        return [pts]
    if shape == "box":
        return [[(x * sx / 2, y * sy / 2, z * sz / 2) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]]
    if shape == "roundbox":
        # Corners rounded by a ball of the corner radius.
        rad = p.get("radius", 0.4) * min(sx, sy, sz) / 2
        inner = (sx / 2 - rad, sy / 2 - rad, sz / 2 - rad)
        ball = [(math.cos(a) * math.cos(b), math.sin(b), math.sin(a) * math.cos(b))
                for a in [math.pi * k / 4 for k in range(8)] for b in (-math.pi / 4, 0.0, math.pi / 4)]
        ball += [(0.0, 1.0, 0.0), (0.0, -1.0, 0.0)]
        return [[(x * inner[0] + rad * u, y * inner[1] + rad * v, z * inner[2] + rad * w)
                 for x in (-1, 1) for y in (-1, 1) for z in (-1, 1) for u, v, w in ball]]
    if shape in ("cylinder", "cone"):
        top = 1.0 if shape == "cylinder" else p.get("top", 0.0)
        R, H = sx / 2, sy / 2
        rim = p.get("bevel", 0.1) * min(sx, sy, sz)
        corners = [(0.0, -H), (R, -H), (R * top, H), (0.0, H)] if top > 1e-4 else [(0.0, -H), (R, -H), (0.0, H)]
        prof = _round_profile(corners, rim, 3 if n > 10 else 2)
        widest = max(q[0] for q in prof)
        prof = [(q[0] * R / widest, q[1]) for q in prof]
        return [_revolved(prof, sz / sx, n)]
    if shape == "capsule":
        R, H = sx / 2, sy / 2
        r = min(R, H)
        pts = []
        for end in (-1, 1):
            cy = end * (H - r)
            for i in range(5):
                phi = end * 0.5 * math.pi * i / 4
                pts += _ring(r * math.cos(phi) * R / r, cy + r * math.sin(phi), n, r * math.cos(phi) * (sz / 2) / r)
        return [pts]
    if shape in ("egg", "teardrop"):
        prof = []
        if shape == "egg":
            sharp = p.get("sharp", 0.3)
            for i in range(13):
                phi = -0.5 * math.pi + math.pi * i / 12
                prof.append((0.5 * math.cos(phi) * (1 - sharp * 0.5 * (1 + math.sin(phi))), 0.5 * math.sin(phi)))
        else:
            for i in range(12, -1, -1):
                t = math.pi * i / 12
                prof.append((math.sin(t) * math.sin(0.5 * t) ** 1.3, 0.5 * math.cos(t)))
        widest = max(q[0] for q in prof)
        prof = [(q[0] * 0.5 / widest * sx, q[1] * sy) for q in prof]
        return [_revolved(prof, sz / sx, n)]
    if shape == "lathe":
        # A profile can curve in (a neck, a handle): one frustum per segment keeps that.
        prof = [(q[0] * sx, q[1] * sy) for q in p["profile"]]
        if prof[0][0] > 1e-6:
            prof.insert(0, (0.0, prof[0][1]))
        if prof[-1][0] > 1e-6:
            prof.append((0.0, prof[-1][1]))
        return [_revolved(prof[i:i + 2], sz / sx, n) for i in range(len(prof) - 1)]
    if shape == "torus":
        tube = p.get("tube", 0.3)
        arc = min(p.get("arc", 360.0), 360.0)
        r, R = 0.5 * tube, 0.5 - 0.5 * tube
        pieces = []
        # Pieces short enough to follow the ring's curve, long enough to be as wide as the tube.
        step = min(60.0, max(10.0, math.degrees(2 * r / R) * 1.2)) if R > 1e-6 else 60.0
        steps = max(1, int(math.ceil(arc / step)))
        for s in range(steps):
            pts = []
            for u_deg in (arc * s / steps, arc * (s + 0.5) / steps, arc * (s + 1) / steps):
                u = math.radians(u_deg)
                sides = min(10, max(5, n // 2 + 1))
                for k in range(sides):
                    v = 2 * math.pi * k / sides
                    x = (R + r * math.cos(v)) * math.cos(u)
                    z = (R + r * math.cos(v)) * math.sin(u)
                    y = r * math.sin(v)
                    pts.append((x * sx, y * sy / (2 * r), z * sz))
            pieces.append(pts)
        return pieces
    outline = _outline_of(p)
    o = _fit_outline(outline, sx, sy)
    if len(o) < 3:
        return []
    return [[(o[i][0], o[i][1], z) for i in t for z in (-sz / 2, sz / 2)] for t in _triangulate(o)]


def part_matrix(p, lay):
    """The linear map from a part's own frame to the world (without translation), and the
    translation, for a recipe laid by `lay`."""
    m_lay = _rot_matrix(lay)
    m_part = _rot_matrix(p.get("rot", [0, 0, 0]))
    m = [[sum(m_lay[i][k] * m_part[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    pos = p.get("pos", [0, 0, 0])
    t = [sum(m_lay[i][k] * pos[k] for k in range(3)) for i in range(3)]
    return m, t


# ---------------------------------------------------------------------------------------------
# 2D helpers

def _hull(points):
    pts = sorted(set(points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for q in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], q) <= 0:
            lower.pop()
        lower.append(q)
    for q in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], q) <= 0:
            upper.pop()
        upper.append(q)
    return lower[:-1] + upper[:-1]


def _convex_thickness(h):
    """Close to the diameter of the largest disc inside a convex polygon: the smaller of its
    narrowest width and 4 area / perimeter (exact for tangential polygons such as triangles)."""
    n = len(h)
    if n < 3:
        return 0.0
    width = float("inf")
    for i in range(n):
        (ax, ay), (bx, by) = h[i], h[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        le = math.hypot(ex, ey)
        if le < 1e-12:
            continue
        far = max(abs((qx - ax) * ey - (qy - ay) * ex) / le for qx, qy in h)
        width = min(width, far)
    area = abs(_signed_area(h))
    perim = sum(math.hypot(h[(i + 1) % n][0] - h[i][0], h[(i + 1) % n][1] - h[i][1]) for i in range(n))
    return min(width, 4 * area / perim if perim > 0 else 0.0)


def _polygon_thickness(o):
    """Largest disc inside a simple polygon, by a refined search over interior points."""
    edges = [(o[i], o[(i + 1) % len(o)]) for i in range(len(o))]

    def inside(x, y):
        c = False
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                c = not c
        return c

    def clearance(x, y):
        best = float("inf")
        for (ax, ay), (bx, by) in edges:
            ex, ey = bx - ax, by - ay
            ll = ex * ex + ey * ey
            t = 0.0 if ll < 1e-18 else max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / ll))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
        return best
    xs, ys = [q[0] for q in o], [q[1] for q in o]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    best, bx, by = 0.0, (x0 + x1) / 2, (y0 + y1) / 2
    n = 14
    for i in range(n):
        for j in range(n):
            x, y = x0 + (x1 - x0) * (i + 0.5) / n, y0 + (y1 - y0) * (j + 0.5) / n
            if inside(x, y):
                c = clearance(x, y)
                if c > best:
                    best, bx, by = c, x, y
    wx, wy = (x1 - x0) / n, (y1 - y0) / n
    for _ in range(4):
        cx, cy = bx, by
        for i in range(-2, 3):
            for j in range(-2, 3):
                x, y = cx + wx * i / 2, cy + wy * j / 2
                if inside(x, y):
                    c = clearance(x, y)
                    if c > best:
                        best, bx, by = c, x, y
        wx, wy = wx / 2, wy / 2
    return 2 * best


# ---------------------------------------------------------------------------------------------
# The footprint

class PartPrint:
    __slots__ = ("color", "cells", "visible", "exposed", "thickness", "length")


class Footprint:
    """What a recipe covers seen from the camera, on a grid of one screen pixel per cell (at the
    board's scale). Lengths are in screen pixels."""

    def __init__(self, recipe):
        self._silhouette = None
        lay = recipe.get("rot", [0, 0, 0])
        scale = recipe.get("scale", 1.0) * PX
        parts = recipe["parts"]
        projected = []   # per part: (list of 2D convex hulls in px, ellipsoid or None, depth)
        lo_x = lo_y = float("inf")
        hi_x = hi_y = float("-inf")
        for p in parts:
            m, t = part_matrix(p, lay)
            hulls = []
            top = float("-inf")
            for piece in local_pieces(p):
                pts2 = []
                for q in piece:
                    w = [(m[i][0] * q[0] + m[i][1] * q[1] + m[i][2] * q[2] + t[i]) * scale for i in range(3)]
                    # Screen: x to the right, world +z up the screen (row 0 at the top), height towards the camera.
                    pts2.append((w[0], -w[2]))
                    top = max(top, w[1])
                h = _hull(pts2)
                if len(h) >= 3:
                    hulls.append(h)
                    for x, y in h:
                        lo_x, hi_x, lo_y, hi_y = min(lo_x, x), max(hi_x, x), min(lo_y, y), max(hi_y, y)
            ell = None
            if p["shape"] == "sphere":
                # Exact top surface of an ellipsoid: world = M diag(size/2) u + t, |u| <= 1.
                a = [[m[i][j] * p["size"][j] / 2 * scale for j in range(3)] for i in range(3)]
                ell = (_inverse3(a), [x * scale for x in t])
            projected.append((hulls, ell, top))
        self.parts = []
        if lo_x > hi_x:
            self.width = self.height = 0
            self.top = []
            return
        self.ox, self.oy = math.floor(lo_x) - 1, math.floor(lo_y) - 1
        self.width = int(math.ceil(hi_x)) - self.ox + 2
        self.height = int(math.ceil(hi_y)) - self.oy + 2
        w, h = self.width, self.height
        depth = [float("-inf")] * (w * h)
        self.top = [-1] * (w * h)
        layers = [0] * (w * h)
        probes = []
        for index, (p, (hulls, ell, top)) in enumerate(zip(parts, projected)):
            pp = PartPrint()
            pp.color = p["color"]
            own = set()
            for hl in hulls:
                own.update(self._scan(hl))
            pp.cells = len(own)
            probe = None
            if any(_convex_thickness(hl) < 1.5 for hl in hulls):
                # Thinner than a cell, it may miss every cell centre: what it would show is looked
                # for in a widened copy that hides nothing.
                probe = set()
                for hl in hulls:
                    cx = sum(x for x, _ in hl) / len(hl)
                    cy = sum(y for _, y in hl) / len(hl)
                    probe.update(self._scan(_hull([(x + 0.75 * _sign(x - cx), y + 0.75 * _sign(y - cy)) for x, y in hl])))
            probes.append((probe, own))
            for c in own:
                layers[c] += 1
                if ell is not None:
                    z = _ellipsoid_top(ell, self.ox + c % w + 0.5, self.oy + c // w + 0.5)
                    z = top if z is None else z
                else:
                    z = top
                if z > depth[c]:
                    depth[c] = z
                    self.top[c] = index
            pp.thickness, pp.length = _part_size(p, hulls, part_matrix(p, lay)[0], scale)
            pp.visible = pp.exposed = 0
            self.parts.append(pp)
        for c in range(w * h):
            t = self.top[c]
            if t >= 0:
                self.parts[t].visible += 1
                if layers[c] == 1:
                    self.parts[t].exposed += 1
        for pp, (probe, own) in zip(self.parts, probes):
            if probe is not None:
                pp.exposed = max(pp.exposed, sum(1 for c in probe if layers[c] - (c in own) == 0))

    def _scan(self, hull):
        """Cells whose centres lie in a convex polygon."""
        out = []
        ys = [q[1] for q in hull]
        r0 = max(0, int(math.floor(min(ys) - self.oy - 0.5)))
        r1 = min(self.height - 1, int(math.ceil(max(ys) - self.oy)))
        n = len(hull)
        for r in range(r0, r1 + 1):
            yc = self.oy + r + 0.5
            xl, xr = float("inf"), float("-inf")
            for i in range(n):
                (ax, ay), (bx, by) = hull[i], hull[(i + 1) % n]
                if (ay <= yc <= by) or (by <= yc <= ay):
                    if abs(by - ay) < 1e-12:
                        xl, xr = min(xl, ax, bx), max(xr, ax, bx)
                    else:
                        x = ax + (yc - ay) * (bx - ax) / (by - ay)
                        xl, xr = min(xl, x), max(xr, x)
            if xl > xr:
                continue
            c0 = max(0, int(math.ceil(xl - self.ox - 0.5)))
            c1 = min(self.width - 1, int(math.floor(xr - self.ox - 0.5)))
            base = r * self.width
            out.extend(range(base + c0, base + c1 + 1))
        return out

    def cells(self):
        return sum(1 for t in self.top if t >= 0)

    def extent(self):
        xs = [c % self.width for c, t in enumerate(self.top) if t >= 0]
        ys = [c // self.width for c, t in enumerate(self.top) if t >= 0]
        if not xs:
            return 0, 0
        return max(xs) - min(xs) + 1, max(ys) - min(ys) + 1

    def dominant(self):
        area = {}
        for pp in self.parts:
            area[pp.color] = area.get(pp.color, 0) + pp.visible
        return max(area.items(), key=lambda kv: kv[1])[0]

    def silhouette(self):
        if self._silhouette is None:
            self._silhouette = Silhouette(self, SILHOUETTE_CELL_PX)
        return self._silhouette


def _sign(v):
    return 1.0 if v > 0 else (-1.0 if v < 0 else 0.0)


def _inverse3(a):
    (a00, a01, a02), (a10, a11, a12), (a20, a21, a22) = a
    det = a00 * (a11 * a22 - a12 * a21) - a01 * (a10 * a22 - a12 * a20) + a02 * (a10 * a21 - a11 * a20)
    if abs(det) < 1e-18:
        return None
    inv = [[a11 * a22 - a12 * a21, a02 * a21 - a01 * a22, a01 * a12 - a02 * a11],
           [a12 * a20 - a10 * a22, a00 * a22 - a02 * a20, a02 * a10 - a00 * a12],
           [a10 * a21 - a11 * a20, a01 * a20 - a00 * a21, a00 * a11 - a01 * a10]]
    return [[v / det for v in row] for row in inv]


def _ellipsoid_top(ell, sx, sy):
    """Height of an ellipsoid's upper surface over screen point (sx, sy), or None off it."""
    inv, t = ell
    if inv is None:
        return None
    # World point (sx, h, -sy); u = inv (w - t) is linear in h: u = u0 + h d.
    w0 = (sx - t[0], -t[1], -sy - t[2])
    u0 = [inv[i][0] * w0[0] + inv[i][1] * w0[1] + inv[i][2] * w0[2] for i in range(3)]
    d = [inv[i][1] for i in range(3)]
    a = sum(v * v for v in d)
    b = 2 * sum(u0[i] * d[i] for i in range(3))
    c = sum(v * v for v in u0) - 1
    disc = b * b - 4 * a * c
    if a < 1e-18 or disc < 0:
        return None
    return (-b + math.sqrt(disc)) / (2 * a)


def _part_size(p, hulls, m, scale):
    """(thickness, length) in px: the thickest point of the part's outline and its longest side."""
    pts = [q for hl in hulls for q in hl]
    if not pts:
        return 0.0, 0.0
    length = 0.0
    for k in range(8):
        a = math.pi * k / 8
        ca, sa = math.cos(a), math.sin(a)
        s = [x * ca + y * sa for x, y in pts]
        length = max(length, max(s) - min(s))
    if len(hulls) == 1:
        return _convex_thickness(hulls[0]), length
    if p["shape"] == "lathe":
        return _convex_thickness(_hull(pts)), length  # its slices are thinner than the whole
    pieces = max(_convex_thickness(hl) for hl in hulls)
    if p["shape"] == "torus":
        return pieces, length
    # A prism: its front face as the camera sees it (the outline, turned and foreshortened); seen
    # edge-on, its side walls (the pieces) are what shows.
    o = _fit_outline(_outline_of(p), p["size"][0], p["size"][1])
    face = [((m[0][0] * x + m[0][1] * y) * scale, -(m[2][0] * x + m[2][1] * y) * scale) for x, y in o]
    return max(pieces, _polygon_thickness(face) if abs(_signed_area(face)) > 1e-9 else 0.0), length


# ---------------------------------------------------------------------------------------------
# Silhouettes

class Silhouette:
    """A footprint's outline on cells of `cell` px, centred on its centroid, in every pose it is
    compared in."""

    def __init__(self, fp, cell):
        self.cell = cell
        hits = {}
        for c, t in enumerate(fp.top):
            if t < 0:
                continue
            key = (int((c % fp.width) // cell), int((c // fp.width) // cell))
            hits[key] = hits.get(key, 0) + 1
        need = cell * cell / 2
        self.cells = set(k for k, v in hits.items() if v >= need)
        n = len(self.cells)
        if n == 0:
            self.points, self.poses, self.grid = [], [], (0, 0)
            return
        cx = sum(k[0] + 0.5 for k in self.cells) / n
        cy = sum(k[1] + 0.5 for k in self.cells) / n
        pts = [(k[0] + 0.5 - cx, k[1] + 0.5 - cy) for k in self.cells]
        self.points = pts
        # The cells it covers turned by 10-degree steps, mirrored or not: bit (y + HALF) * SPAN +
        # (x + HALF) of one integer per pose, cell (x, y) spanning [x, x + 1) x [y, y + 1) about the
        # centroid. A cell is covered when its centre, turned back, lands on a covered cell (pushing
        # the cells across instead would leave holes where a turned grid misses cells).
        reach = int(math.ceil(max(math.hypot(x, y) for x, y in pts))) + 2
        targets = [(gx, gy) for gy in range(-reach, reach) for gx in range(-reach, reach)
                   if (gx + 0.5) ** 2 + (gy + 0.5) ** 2 <= reach * reach]
        self.poses = []
        for mirror in (1, -1):
            for deg in range(0, 360, 10):
                ca, sa = math.cos(math.radians(deg)), math.sin(math.radians(deg))
                bits = 0
                for gx, gy in targets:
                    rx, ry = gx + 0.5, gy + 0.5
                    px = (ca * rx + sa * ry) * mirror
                    py = -sa * rx + ca * ry
                    if (math.floor(px + cx), math.floor(py + cy)) in self.cells:
                        bits |= 1 << ((gy + _HALF) * _SPAN + gx + _HALF)
                self.poses.append((bits, bits.bit_count()))
        self.grid = self.poses[0]


_HALF = 48
_SPAN = 2 * _HALF


def silhouette_overlap(a, b):
    """Best intersection over union of two silhouettes centred on their centroids, whichever way
    each lies: b turned against a by 10-degree steps, mirrored or not."""
    grid, na = a.grid
    if na == 0 or b.grid[1] == 0:
        return 0.0
    nb = b.grid[1]
    if min(na, nb) / max(na, nb) < SAME_SILHOUETTE - 0.1:
        return min(na, nb) / max(na, nb)
    best = 0.0
    for bits, count in b.poses:
        hits = (grid & bits).bit_count()
        best = max(best, hits / (na + count - hits))
    return best
