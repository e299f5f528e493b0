"""Reusable pieces and families of objects (faces, fruit, bottles, vehicles...), in picture space."""

import math

from lib import *  # noqa: F401,F403 (the modelling vocabulary)


# ---------------------------------------------------------------------------------------------
# Small features

def eyes(y=0.1, z=0.4, gap=0.34, d=0.2, x=0.0, pupil=DARK, white=WHITE, look=(0.0, 0.0)):
    """Two cartoon eyes on a surface facing the viewer at depth z."""
    out = []
    for sx in (-1, 1):
        cx = x + sx * gap / 2
        out.append(sph((d, d, d * 0.6), (cx, y, z), white))
        out.append(sph((d * 0.55, d * 0.55, d * 0.4), (cx + look[0] * d * 0.2, y + look[1] * d * 0.2, z + d * 0.22),
                       pupil))
    return out


def dot_eyes(y=0.1, z=0.4, gap=0.3, d=0.12, x=0.0, c=DARK):
    return [sph((d, d, d * 0.6), (x + sx * gap / 2, y, z), c) for sx in (-1, 1)]


def smile(y=-0.12, z=0.42, w=0.26, t=0.05, c=DARK):
    """A curved mouth: the lower half of a thin ring."""
    return ring(w, t, (0, y, z), c, tube=0.22, arc=180, dy=w)


def cheeks(y=-0.05, z=0.38, gap=0.5, d=0.13, c=PINK):
    return [sph((d, d * 0.7, d * 0.4), (sx * gap / 2, y, z), c) for sx in (-1, 1)]


def leaf(size=(0.34, 0.18, 0.08), pos=(0, 0, 0), c=LEAF, angle=30):
    """A pointed leaf: a flattened ellipsoid turned by `angle` in the picture plane."""
    return sph(size, pos, c, rot=(0, 0, angle))


def stem(h=0.22, d=0.07, pos=(0, 0.5, 0), c=STEM, tilt=-10):
    return cyl((d, h), pos, c, rot=(0, 0, tilt), bevel=0.3)


def ring_of(n, r, make, start=90.0):
    """Calls make(x, y, angle_degrees) for n points on a circle of radius r."""
    out = []
    for i in range(n):
        a = start + 360.0 * i / n
        out += make(r * math.cos(math.radians(a)), r * math.sin(math.radians(a)), a)
    return out


def dots(points, d, z, c, depth=0.5):
    return [sph((d, d, d * depth), (x, y, z), c) for x, y in points]


# ---------------------------------------------------------------------------------------------
# Families

def round_fruit(c, size=(1.0, 0.95, 0.9), stem_h=0.22, leaf_c=LEAF, leaf_angle=35, leaf_side=1, dimple=True,
                shape="sphere", extra=()):
    sx, sy, sz = size
    body = sph(size, (0, 0, 0), c) if shape == "sphere" else egg(size, (0, 0, 0), c)
    parts = [body]
    top = sy / 2
    if dimple:
        parts.append(sph((sx * 0.32, sy * 0.12, sz * 0.32), (0, top - sy * 0.04, 0), shade(c, -0.25)))
    if stem_h:
        parts.append(stem(stem_h, 0.07, (0.0, top + stem_h * 0.3, 0)))
    if leaf_c:
        parts.append(leaf((0.36, 0.16, 0.07), (leaf_side * 0.17, top + 0.06, 0.02), leaf_c, leaf_side * leaf_angle))
    return parts + list(extra)


def bottle(profile, c, size, cap_c=None, cap_h=0.12, label_c=None, label=(0.5, 0.25), label_y=0.0):
    parts = [lathe(profile, size, (0, 0, 0), c)]
    if cap_c:
        parts.append(cyl((size[0] * 0.34, cap_h), (0, size[1] / 2 + cap_h * 0.35, 0), cap_c, bevel=0.25))
    if label_c:
        parts.append(cyl((size[0] * label[0] * 2.02, size[1] * label[1], size[2] * label[0] * 2.02),
                         (0, label_y, 0), label_c, bevel=0.05))
    return parts


def wheel(d, pos, t=0.16, tyre=DARK, hub=SILVER):
    return [disc(d, t, pos, tyre, bevel=0.35), disc(d * 0.45, t * 1.2, (pos[0], pos[1], pos[2] + 0.01), hub, bevel=0.3)]


def fish_body(c, length=1.0, height=0.62, depth=0.36, tail_c=None, fin_c=None, eye_x=0.26, stripes=(),
              stripe_c=WHITE, tail="fan"):
    tail_c = tail_c or c
    fin_c = fin_c or shade(c, -0.15)
    parts = [sph((length, height, depth), (0, 0, 0), c)]
    if tail == "fan":
        parts.append(ext([(0, 0), (0.5, 0.42), (0.42, 0), (0.5, -0.42)], (0.36, height * 0.9, depth * 0.5),
                         (-length / 2 - 0.08, 0, 0), tail_c, bevel=0.3))
    elif tail == "fork":
        parts.append(ext([(0, 0), (0.55, 0.5), (0.3, 0), (0.55, -0.5)], (0.34, height * 1.0, depth * 0.45),
                         (-length / 2 - 0.06, 0, 0), tail_c, bevel=0.3))
    parts.append(ext([(-0.5, 0), (0.3, 0), (-0.1, 0.5)], (length * 0.42, height * 0.34, depth * 0.35),
                     (-0.02, height / 2 + 0.03, 0), fin_c, bevel=0.3))
    for x, w in stripes:
        parts.append(sph((w, height * 0.92, depth * 1.04), (x, 0, 0), stripe_c))
    parts.append(sph((0.17, 0.17, 0.1), (eye_x, height * 0.12, depth / 2 - 0.02), WHITE))
    parts.append(sph((0.09, 0.09, 0.07), (eye_x + 0.02, height * 0.12, depth / 2 + 0.02), DARK))
    return parts


def flower(petal_c, centre_c=YELLOW, n=8, petal=(0.36, 0.2, 0.12), r=0.3, centre=0.34, depth=0.14):
    def make(x, y, a):
        return [sph(petal, (x, y, 0), petal_c, rot=(0, 0, a))]
    parts = ring_of(n, r, make)
    parts.append(disc(centre, depth * 1.6, (0, 0, 0.04), centre_c, bevel=0.5))
    return parts


def animal_head(c, ears="cat", ear_c=None, muzzle_c=None, nose_c=DARK, size=(1.0, 0.9, 0.7), eye_y=0.08,
                eye_gap=0.36, extra=(), inner_ear=PINK, blush=False):
    sx, sy, sz = size
    ear_c = ear_c or c
    parts = [sph(size, (0, 0, 0), c)]
    z = sz / 2
    if ears == "cat":
        for s in (-1, 1):
            parts.append(cone((0.32, 0.34, 0.16), (s * 0.3, sy / 2 - 0.02, -0.02), ear_c, rot=(0, 0, -s * 22),
                              bevel=0.3))
            parts.append(cone((0.18, 0.2, 0.08), (s * 0.3, sy / 2 - 0.03, 0.05), inner_ear, rot=(0, 0, -s * 22),
                              bevel=0.3))
    elif ears == "round":
        for s in (-1, 1):
            parts.append(disc(0.34, 0.16, (s * 0.36, sy / 2 - 0.06, -0.04), ear_c, bevel=0.45))
            parts.append(disc(0.18, 0.08, (s * 0.36, sy / 2 - 0.06, 0.04), inner_ear, bevel=0.45))
    elif ears == "floppy":
        for s in (-1, 1):
            parts.append(sph((0.26, 0.5, 0.16), (s * 0.5, 0.02, 0.0), ear_c, rot=(0, 0, s * 18)))
    elif ears == "long":
        for s in (-1, 1):
            parts.append(sph((0.22, 0.62, 0.14), (s * 0.2, sy / 2 + 0.22, -0.04), ear_c, rot=(0, 0, -s * 8)))
            parts.append(sph((0.11, 0.44, 0.06), (s * 0.2, sy / 2 + 0.22, 0.03), inner_ear, rot=(0, 0, -s * 8)))
    elif ears == "big":
        for s in (-1, 1):
            parts.append(disc(0.5, 0.12, (s * 0.46, sy / 2 - 0.04, -0.06), ear_c, bevel=0.45))
            parts.append(disc(0.3, 0.06, (s * 0.46, sy / 2 - 0.04, 0.0), inner_ear, bevel=0.45))
    elif ears == "pig":
        for s in (-1, 1):
            parts.append(cone((0.26, 0.24, 0.12), (s * 0.32, sy / 2 - 0.04, 0.0), ear_c, rot=(0, 0, -s * 35),
                              bevel=0.3))
    parts += eyes(y=eye_y, z=z - 0.05, gap=eye_gap, d=0.2)
    if muzzle_c:
        parts.append(sph((0.44, 0.3, 0.2), (0, -0.17, z - 0.05), muzzle_c))
    if nose_c:
        parts.append(sph((0.14, 0.09, 0.08), (0, -0.1, z + 0.03), nose_c))
    if blush:
        parts += cheeks(y=-0.1, z=z - 0.08, gap=0.6, d=0.14)
    return parts + list(extra)


def gem_cut(c, size=(1.0, 0.8, 1.0), facets=8, table=0.55, crown=0.35):
    """A brilliant-cut gem standing on its point: flat-shaded lathe."""
    prof = [(0.0, -0.5), (0.5, 0.5 - crown), (0.5 * table, 0.5), (0.0, 0.5)]
    return [lathe(prof, size, (0, 0, 0), c, flat=True, segments=facets)]


def cup(c, d=0.7, h=0.7, handle_c=None, liquid=None, saucer=None):
    handle_c = handle_c or c
    parts = [lathe([(0, 0), (0.42, 0), (0.5, 1.0), (0.46, 1.0), (0.0, 0.92)], (d, h, d), (0, 0, 0), c)]
    parts.append(ring(0.38, 0.09, (d / 2 + 0.02, 0.02, 0), handle_c, tube=0.28, dy=0.42))
    if liquid:
        parts.append(cyl((d * 0.86, 0.04), (0, h / 2 - 0.06, 0), liquid, bevel=0.2))
    if saucer:
        parts.append(cyl((d * 1.35, 0.08), (0, -h / 2 - 0.03, 0), saucer, bevel=0.4))
    return parts


def car_body(c, length=1.2, window=SKY, wheel_c=DARK, kind="car"):
    parts = []
    if kind == "car":
        parts.append(rbox((length, 0.34, 0.5), (0, -0.05, 0), c, r=0.6))
        parts.append(rbox((length * 0.56, 0.32, 0.46), (-0.04, 0.22, 0), c, r=0.7))
        parts.append(rbox((length * 0.2, 0.2, 0.06), (-0.2, 0.23, 0.23), window, r=0.6))
        parts.append(rbox((length * 0.2, 0.2, 0.06), (0.1, 0.23, 0.23), window, r=0.6))
    for x in (-length * 0.3, length * 0.3):
        parts += wheel(0.3, (x, -0.22, 0.2), t=0.14, tyre=wheel_c)
    return parts
