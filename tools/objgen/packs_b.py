"""Themed packs 13-24: farm, vehicles, weather, stationery, treasure, shapes, bugs, desserts,
drinks, camping, birds, ocean."""

from kit import *  # noqa: F401,F403


def legs4(c, y=-0.32, xs=(-0.3, -0.14, 0.14, 0.3), h=0.26, d=0.12, hoof=None):
    out = []
    for x in xs:
        out.append(cap((d, h), (x, y, 0.0), c))
        if hoof:
            out.append(cyl((d * 1.05, 0.06), (x, y - h / 2 + 0.02, 0), hoof, bevel=0.3))
    return out


# --- Pack13: farm -------------------------------------------------------------------------------

def cow():
    parts = [sph((0.8, 0.5, 0.46), (0, 0.0, 0), WHITE), *legs4(WHITE, hoof=DARK),
             sph((0.36, 0.34, 0.34), (0.44, 0.14, 0), WHITE), sph((0.26, 0.18, 0.26), (0.54, 0.06, 0.02), PINK),
             sph((0.24, 0.2, 0.06), (-0.16, 0.06, 0.22), DARK), sph((0.18, 0.16, 0.06), (0.14, -0.06, 0.22), DARK),
             cone((0.07, 0.14), (0.38, 0.34, 0), CREAM, rot=(0, 0, 20)), cone((0.07, 0.14), (0.52, 0.34, 0), CREAM,
                                                                         rot=(0, 0, -20)),
             sph((0.06, 0.06, 0.04), (0.46, 0.2, 0.16), DARK), seg((-0.4, 0.1), (-0.5, -0.1), 0.04, WHITE),
             sph(0.08, (-0.5, -0.12, 0), DARK)]
    return parts


def horse():
    body = [(-0.42, 0.1), (-0.3, 0.2), (0.2, 0.2), (0.3, 0.36), (0.38, 0.5), (0.5, 0.46), (0.5, 0.36), (0.36, 0.16),
            (0.3, -0.04), (0.3, -0.4), (0.2, -0.4), (0.16, -0.08), (-0.2, -0.08), (-0.24, -0.4), (-0.34, -0.4),
            (-0.36, -0.04)]
    return [blob(body, (1.0, 1.0, 0.34), (0, 0, 0), BROWN, rounds=2),
            sph((0.1, 0.34, 0.1), (0.24, 0.36, 0.08), CHOC, rot=(0, 0, 35)),
            seg((-0.42, 0.12), (-0.52, -0.16), 0.1, CHOC), sph((0.06, 0.06, 0.04), (0.38, 0.4, 0.17), DARK),
            *[cyl((0.11, 0.06), (x, -0.46, 0), DARK, bevel=0.3) for x in (-0.29, 0.25)]]


def chick():
    return [egg((0.8, 0.9, 0.7), (0, -0.04, 0), YELLOW, sharp=0.1), *eyes(0.12, 0.3, 0.26, 0.16),
            cone((0.14, 0.14, 0.12), (0, -0.02, 0.36), ORANGE, rot=(180, 0, 0)),
            sph((0.22, 0.34, 0.2), (-0.38, -0.06, 0), AMBER, rot=(0, 0, -20)),
            sph((0.22, 0.34, 0.2), (0.38, -0.06, 0), AMBER, rot=(0, 0, 20)),
            sph((0.1, 0.2, 0.06), (0.0, 0.44, 0), YELLOW, rot=(0, 0, -20)),
            sph((0.2, 0.08, 0.18), (-0.14, -0.5, 0.06), ORANGE), sph((0.2, 0.08, 0.18), (0.14, -0.5, 0.06), ORANGE)]


def rooster():
    body = [(-0.4, 0.05), (-0.2, -0.3), (0.2, -0.3), (0.36, 0.0), (0.3, 0.3), (0.2, 0.42), (0.06, 0.3), (-0.1, 0.06)]
    return [blob(body, (0.8, 0.8, 0.44), (0.06, -0.04, 0), RED, rounds=3),
            ext([(0, 0), (0.3, 0.6), (0.5, 0.2), (0.8, 0.8), (1.0, 0.1), (0.6, -0.2)], (0.44, 0.56, 0.14),
                (-0.34, 0.16, 0), DARKGREEN, bevel=0.3),
            star((0.22, 0.14, 0.1), (0.2, 0.44, 0), CHERRY, points=3, inner=0.6),
            cone((0.12, 0.14, 0.1), (0.46, 0.24, 0), YELLOW, rot=(0, 0, -90)),
            sph((0.07, 0.1, 0.06), (0.38, 0.14, 0.04), CHERRY),
            sph((0.06, 0.06, 0.04), (0.3, 0.3, 0.18), DARK),
            seg((0.0, -0.34), (0.0, -0.5), 0.05, ORANGE), seg((0.14, -0.34), (0.14, -0.5), 0.05, ORANGE)]


def donkey():
    return [sph((0.76, 0.46, 0.44), (-0.06, -0.02, 0), GREY), *legs4(GREY, xs=(-0.34, -0.18, 0.08, 0.22), hoof=DARK),
            cap((0.24, 0.5), (0.36, 0.24, 0), GREY, rot=(0, 0, -50)), sph((0.2, 0.2, 0.24), (0.52, 0.1, 0), SILVER),
            sph((0.1, 0.36, 0.08), (0.24, 0.54, 0), GREY, rot=(0, 0, 15)),
            sph((0.1, 0.36, 0.08), (0.36, 0.56, 0), GREY, rot=(0, 0, -10)),
            sph((0.06, 0.06, 0.04), (0.42, 0.28, 0.12), DARK), seg((-0.44, 0.06), (-0.52, -0.16), 0.04, GREY),
            sph((0.08, 0.12, 0.08), (-0.52, -0.2, 0), DARK)]


def piglet():
    return [sph((0.8, 0.56, 0.5), (0, 0, 0), PINK), *legs4(PINK, y=-0.28, h=0.2, d=0.13),
            sph((0.4, 0.38, 0.38), (0.38, 0.1, 0), PINK), disc(0.18, 0.08, (0.56, 0.06, 0.0), shade(PINK, -0.12),
                                                               bevel=0.4, dy=0.16),
            cone((0.12, 0.12, 0.08), (0.3, 0.32, 0), PINK, rot=(0, 0, 30)), cone((0.12, 0.12, 0.08), (0.46, 0.3, 0), PINK,
                                                                               rot=(0, 0, -30)),
            sph((0.05, 0.05, 0.04), (0.46, 0.16, 0.17), DARK),
            ring(0.12, 0.04, (-0.44, 0.06, 0), shade(PINK, -0.12), tube=0.3, arc=270)]


def tractor():
    return [rbox((0.7, 0.32, 0.46), (0.1, -0.06, 0), GREEN, r=0.3), rbox((0.36, 0.42, 0.46), (-0.14, 0.28, 0), GREEN,
                                                                         r=0.2),
            rbox((0.28, 0.26, 0.48), (-0.14, 0.3, 0), SKY, r=0.3), cyl((0.08, 0.3), (0.3, 0.22, 0), SLATE),
            *[disc(0.56, 0.14, (-0.2, -0.2, z), DARK, bevel=0.3) for z in (-0.24, 0.24)],
            *[disc(0.26, 0.16, (-0.2, -0.2, z), YELLOW, bevel=0.3) for z in (-0.25, 0.25)],
            *[disc(0.32, 0.12, (0.36, -0.3, z), DARK, bevel=0.3) for z in (-0.24, 0.24)],
            *[disc(0.14, 0.14, (0.36, -0.3, z), YELLOW, bevel=0.3) for z in (-0.25, 0.25)]]


def windmill():
    parts = [cone((0.5, 0.8, 0.4), (0, -0.2, 0), TAN, top=0.55, bevel=0.05), cone((0.34, 0.2, 0.34), (0, 0.29, 0),
                                                                                  RED),
             rbox((0.14, 0.2, 0.06), (0, -0.46, 0.16), BROWN, r=0.3)]
    for i in range(4):
        a = 45 + 90 * i
        c, s_ = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(rbox((0.16, 0.46, 0.05), (0.3 * c, 0.14 + 0.3 * s_, 0.22), BLUE, r=0.2, rot=(0, 0, a - 90)))
    parts.append(sph(0.12, (0, 0.14, 0.22), DARK))
    return parts


# --- Pack14: vehicles ---------------------------------------------------------------------------

def wheels(xs, y, d=0.28, z=0.24, hub=SILVER):
    out = []
    for x in xs:
        for zz in (-z, z):
            out.append(disc(d, 0.1, (x, y, zz), DARK, bevel=0.35))
            out.append(disc(d * 0.45, 0.11, (x, y, zz * 1.05), hub, bevel=0.3))
    return out


def fire_truck():
    return [rbox((1.1, 0.36, 0.48), (0, -0.04, 0), RED, r=0.3), rbox((0.34, 0.3, 0.46), (0.34, 0.26, 0), RED, r=0.3),
            rbox((0.2, 0.18, 0.48), (0.38, 0.28, 0), SKY, r=0.4),
            rbox((0.62, 0.06, 0.1), (-0.16, 0.2, 0), SILVER, r=0.3), rbox((0.62, 0.06, 0.1), (-0.16, 0.3, 0), SILVER,
                                                                          r=0.3),
            *[rbox((0.04, 0.14, 0.1), (-0.44 + 0.14 * k, 0.25, 0), SILVER, r=0.3) for k in range(5)],
            sph((0.12, 0.08, 0.12), (0.34, 0.44, 0), CYAN), *wheels((-0.34, 0.36), -0.24)]


def school_bus():
    parts = [rbox((1.16, 0.56, 0.5), (0, 0.06, 0), YELLOW, r=0.3), rbox((1.18, 0.05, 0.51), (0, -0.06, 0), DARK, r=0.2)]
    for k in range(4):
        parts.append(rbox((0.18, 0.16, 0.52), (-0.4 + 0.22 * k, 0.18, 0), SKY, r=0.3))
    parts.append(rbox((0.12, 0.2, 0.52), (0.5, 0.14, 0), SKY, r=0.3))
    return parts + wheels((-0.32, 0.34), -0.24)


def police_car():
    return [rbox((1.14, 0.3, 0.5), (0, -0.06, 0), NAVY, r=0.5), rbox((0.6, 0.28, 0.46), (-0.04, 0.18, 0), WHITE, r=0.5),
            rbox((0.2, 0.17, 0.48), (-0.18, 0.19, 0), SKY, r=0.4), rbox((0.2, 0.17, 0.48), (0.1, 0.19, 0), SKY, r=0.4),
            rbox((0.1, 0.08, 0.16), (-0.07, 0.36, 0), RED, r=0.4), rbox((0.1, 0.08, 0.16), (0.05, 0.36, 0), BLUE, r=0.4),
            star((0.14, 0.14, 0.04), (0.3, -0.04, 0.25), GOLD), *wheels((-0.34, 0.34), -0.22)]


def ambulance():
    return [rbox((1.1, 0.56, 0.5), (-0.04, 0.08, 0), WHITE, r=0.2), rbox((0.3, 0.36, 0.48), (0.46, -0.02, 0), WHITE,
                                                                          r=0.3),
            rbox((0.18, 0.16, 0.5), (0.48, 0.06, 0), SKY, r=0.4),
            rbox((0.3, 0.09, 0.52), (-0.14, 0.1, 0), RED, r=0.2), rbox((0.09, 0.3, 0.52), (-0.14, 0.1, 0), RED, r=0.2),
            rbox((1.12, 0.05, 0.51), (0.0, -0.12, 0), RED, r=0.2),
            rbox((0.14, 0.08, 0.16), (0.1, 0.4, 0), BLUE, r=0.4), *wheels((-0.34, 0.36), -0.22)]


def race_car():
    body = [(-0.5, -0.1), (0.5, -0.1), (0.5, 0.0), (0.2, 0.08), (0.0, 0.18), (-0.2, 0.18), (-0.34, 0.08), (-0.5, 0.1)]
    return [blob(body, (1.2, 0.34, 0.4), (0, 0, 0), GREEN, rounds=2),
            rbox((0.08, 0.22, 0.5), (-0.52, 0.1, 0), GREEN, r=0.3), rbox((0.2, 0.06, 0.56), (-0.56, 0.22, 0), DARK, r=0.3),
            sph((0.2, 0.14, 0.2), (-0.04, 0.14, 0), YELLOW), disc(0.14, 0.02, (0.2, -0.01, 0.2), WHITE, bevel=0.3),
            *wheels((-0.34, 0.34), -0.12, d=0.3, z=0.26)]


def scooter():
    return [rbox((0.7, 0.12, 0.26), (0.0, -0.28, 0), MAGENTA, r=0.5),
            ext([(0, 0), (0.5, 0), (0.45, 0.4), (0.2, 0.45)], (0.36, 0.36, 0.3), (-0.2, -0.1, 0), MAGENTA, bevel=0.3),
            seg((0.3, -0.26), (0.4, 0.4), 0.07, SILVER), seg((0.3, 0.4), (0.5, 0.4), 0.07, DARK),
            sph((0.12, 0.1, 0.12), (0.44, 0.22, 0), YELLOW),
            *[disc(0.26, 0.14, (x, -0.4, 0), DARK, bevel=0.35) for x in (-0.3, 0.34)],
            *[disc(0.12, 0.15, (x, -0.4, 0), SILVER, bevel=0.3) for x in (-0.3, 0.34)]]


def helicopter():
    return [sph((0.66, 0.5, 0.44), (0.1, 0, 0), ORANGE), sph((0.34, 0.3, 0.44), (0.24, 0.04, 0.04), SKY),
            cone((0.16, 0.6, 0.14), (-0.44, 0.04, 0), ORANGE, rot=(0, 0, 90), top=0.4),
            rbox((0.08, 0.26, 0.06), (-0.72, 0.1, 0), DARK, r=0.4),
            cyl((0.06, 0.14), (0.1, 0.3, 0), SLATE), rbox((1.2, 0.04, 0.12), (0.1, 0.38, 0), SLATE, r=0.4),
            seg((-0.16, -0.36), (0.4, -0.36), 0.05, SLATE), seg((0.0, -0.36), (0.04, -0.22), 0.04, SLATE),
            seg((0.24, -0.36), (0.2, -0.22), 0.04, SLATE)]


def camper_van():
    return [rbox((1.1, 0.6, 0.5), (0, 0.06, 0), TEAL, r=0.35), rbox((1.12, 0.26, 0.51), (0, 0.26, 0), WHITE, r=0.3),
            rbox((0.2, 0.18, 0.52), (0.38, 0.22, 0), SKY, r=0.4), rbox((0.3, 0.16, 0.52), (-0.16, 0.24, 0), SKY, r=0.4),
            rbox((0.6, 0.05, 0.52), (-0.08, 0.44, 0), SILVER, r=0.3), *wheels((-0.32, 0.32), -0.24)]


# --- Pack15: weather ----------------------------------------------------------------------------

def raindrop():
    return [tear((0.7, 1.0, 0.6), (0, 0, 0), BLUE), sph((0.14, 0.26, 0.08), (-0.14, -0.04, 0.24), shade(BLUE, 0.5)),
            *dot_eyes(-0.14, 0.27, 0.2, 0.08, c=NAVY), smile(-0.26, 0.27, 0.12, 0.03, c=NAVY)]


def snowflake():
    parts = [poly((0.3, 0.3, 0.16), (0, 0, 0), CYAN, n=6)]
    for i in range(6):
        a = 90 + 60 * i
        c, s_ = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(rbox((0.1, 0.5, 0.12), (0.26 * c, 0.26 * s_, 0), CYAN, r=0.5, rot=(0, 0, a - 90)))
        for side in (-1, 1):
            b = a + side * 45
            parts.append(rbox((0.07, 0.18, 0.1), (0.34 * c + 0.06 * math.cos(math.radians(b)),
                                                  0.34 * s_ + 0.06 * math.sin(math.radians(b)), 0), CYAN, r=0.5,
                              rot=(0, 0, b - 90)))
    return parts


def rainbow():
    parts = []
    for k, c in enumerate([RED, ORANGE, YELLOW, GREEN, BLUE]):
        parts.append(ring(1.1 - 0.16 * k, 0.2, (0, -0.1, 0), c, tube=0.16 / (1.1 - 0.16 * k) * 1.0, arc=180, rz=0))
    parts += [sph((0.36, 0.24, 0.26), (-0.44, -0.12, 0.06), WHITE), sph((0.36, 0.24, 0.26), (0.44, -0.12, 0.06), WHITE)]
    return parts


def tornado():
    parts = []
    for k in range(6):
        d = 0.9 - 0.14 * k
        parts.append(tor((d, 0.16, d * 0.8), (0.04 * math.sin(k * 1.3), 0.42 - 0.17 * k, 0), GREY if k % 2 == 0 else
                         SILVER, tube=0.26))
    return parts


def thermometer():
    return [cap((0.26, 0.9), (0, 0.1, 0), WHITE), sph(0.36, (0, -0.38, 0), RED), cap((0.1, 0.5), (0, -0.12, 0.1), RED),
            *[rbox((0.08, 0.03, 0.04), (0.1, y, 0.12), GREY, r=0.3) for y in (0.0, 0.12, 0.24, 0.36)]]


def storm_cloud():
    return [sph((0.46, 0.42, 0.36), (-0.3, 0.1, 0), SLATE), sph((0.56, 0.54, 0.42), (0.02, 0.24, 0), SLATE),
            sph((0.44, 0.4, 0.36), (0.3, 0.12, 0), SLATE), rbox((1.0, 0.26, 0.36), (0, 0.0, 0), SLATE, r=1.0),
            ext([(0.15, 0.5), (-0.25, -0.02), (0.02, -0.02), (-0.15, -0.5), (0.28, 0.08), (0.0, 0.08), (0.22, 0.5)],
                (0.3, 0.5, 0.12), (0.04, -0.3, 0.04), YELLOW, bevel=0.3),
            *[tear((0.08, 0.14, 0.06), (x, -0.28, 0), SKY, rot=(0, 0, 0)) for x in (-0.3, 0.34)]]


def wind_sock():
    parts = [seg((-0.46, 0.5), (-0.46, -0.55), 0.07, BROWN)]
    for k in range(4):
        c = ORANGE if k % 2 == 0 else RED
        parts.append(cone((0.34 - 0.05 * k, 0.2, 0.34 - 0.05 * k), (-0.3 + 0.19 * k, 0.32 - 0.04 * k, 0), c,
                          rot=(0, 0, 90 - 8 * k), top=0.85, bevel=0.05))
    return parts


def sunrise():
    parts = [ext(arc_pts(0, 0, 0.5, 0.5, 0, 180, 16), (0.8, 0.4, 0.3), (0, 0.06, 0), YELLOW, bevel=0.3)]
    for a in (15, 45, 75, 105, 135, 165):
        parts.append(rbox((0.08, 0.2, 0.1), (0.56 * math.cos(math.radians(a)), 0.56 * math.sin(math.radians(a)) - 0.08,
                                             0), AMBER, r=0.5, rot=(0, 0, a - 90)))
    parts.append(rbox((1.2, 0.1, 0.32), (0, -0.16, 0), BLUE, r=0.5))
    parts.append(rbox((0.8, 0.08, 0.3), (0, -0.3, 0), SKY, r=0.5))
    return parts


# --- Pack16: stationery -------------------------------------------------------------------------

def scissors():
    return [ring(0.36, 0.1, (-0.2, -0.3, 0), RED, tube=0.3), ring(0.36, 0.1, (0.2, -0.3, 0), RED, tube=0.3),
            ext([(0, -0.5), (0.12, -0.4), (0.06, 0.5), (-0.04, 0.5)], (0.14, 0.8, 0.06), (-0.06, 0.18, 0.03), SILVER,
                bevel=0.3, rot=(0, 0, 14)),
            ext([(0, -0.5), (-0.12, -0.4), (-0.06, 0.5), (0.04, 0.5)], (0.14, 0.8, 0.06), (0.06, 0.18, -0.03), SILVER,
                bevel=0.3, rot=(0, 0, -14)),
            disc(0.08, 0.16, (0, -0.04, 0), SLATE, bevel=0.3)]


def paperclip():
    return [ring(0.36, 0.08, (0, 0.3, 0), SILVER, tube=0.22, arc=180, rz=0),
            ring(0.28, 0.08, (0, -0.3, 0), SILVER, tube=0.28, arc=180, rz=180),
            ring(0.2, 0.08, (0.04, 0.1, 0), SILVER, tube=0.4, arc=180, rz=0),
            seg((-0.18, 0.3), (-0.14, -0.3), 0.08, SILVER), seg((0.18, 0.3), (0.14, -0.3), 0.08, SILVER),
            seg((-0.06, 0.1), (-0.06, -0.2), 0.08, SILVER)]


def stapler():
    return [rbox((1.0, 0.14, 0.36), (0, -0.3, 0), SLATE, r=0.4), rbox((0.96, 0.2, 0.34), (0.02, -0.08, 0), BLUE, r=0.6,
                                                                       rot=(0, 0, 6)),
            disc(0.14, 0.36, (-0.4, -0.18, 0), SILVER, bevel=0.3), rbox((0.3, 0.04, 0.2), (0.3, 0.04, 0), SILVER, r=0.4,
                                                                          rot=(0, 0, 6))]


def eraser():
    return [rbox((0.9, 0.5, 0.36), (0, 0, 0), PINK, r=0.45, rot=(0, 0, 12)),
            rbox((0.36, 0.52, 0.38), (0.25, 0.05, 0), BLUE, r=0.3, rot=(0, 0, 12))]


def crayon():
    return [cyl((0.24, 0.8, 0.24), (0, -0.04, 0), GREEN, rot=(0, 0, -20), bevel=0.2),
            cone((0.22, 0.26), (0.15, 0.46, 0), GREEN, rot=(0, 0, -20), top=0.3),
            cyl((0.26, 0.4, 0.26), (-0.03, -0.12, 0), shade(GREEN, 0.4), rot=(0, 0, -20), bevel=0.1),
            cyl((0.27, 0.04, 0.27), (0.04, 0.1, 0), DARKGREEN, rot=(0, 0, -20), bevel=0.1),
            cyl((0.27, 0.04, 0.27), (-0.1, -0.34, 0), DARKGREEN, rot=(0, 0, -20), bevel=0.1)]


def ruler():
    parts = [rbox((1.2, 0.3, 0.08), (0, 0, 0), SKY, r=0.3)]
    for k in range(11):
        h = 0.14 if k % 5 == 0 else 0.08
        parts.append(rbox((0.02, h, 0.02), (-0.5 + 0.1 * k, 0.15 - h / 2, 0.045), SLATE, r=0.3))
    return parts


def notebook():
    parts = [rbox((0.8, 1.0, 0.16), (0.04, 0, 0), PURPLE, r=0.2), rbox((0.74, 0.94, 0.17), (0.08, 0, 0), WHITE, r=0.2)]
    parts.append(rbox((0.7, 0.96, 0.06), (0.06, 0, 0.07), PURPLE, r=0.2))
    for k in range(6):
        parts.append(ring(0.12, 0.04, (-0.36, 0.36 - 0.14 * k, 0), SILVER, tube=0.3))
    parts.append(rbox((0.4, 0.16, 0.02), (0.1, 0.2, 0.1), WHITE, r=0.4))
    return parts


def glue_bottle():
    return [rbox((0.46, 0.66, 0.3), (0, -0.14, 0), WHITE, r=0.5), cone((0.28, 0.2), (0, 0.3, 0), ORANGE, top=0.5),
            cone((0.1, 0.2), (0, 0.48, 0), ORANGE, top=0.3), rbox((0.34, 0.3, 0.02), (0, -0.14, 0.15), BLUE, r=0.3)]


# --- Pack17: treasure ---------------------------------------------------------------------------

def ruby():
    return gem_cut(RED, (0.9, 0.9, 0.9), facets=6, table=0.5)


def emerald():
    return [lathe([(0, -0.5), (0.5, -0.2), (0.5, 0.2), (0.0, 0.5)], (0.8, 1.0, 0.5), (0, 0, 0), GREEN, flat=True,
                  segments=4, rot=(0, 45, 0))]


def sapphire():
    return [lathe([(0, -0.5), (0.5, 0.0), (0.3, 0.5), (0, 0.5)], (1.0, 0.7, 0.7), (0, 0, 0), BLUE, flat=True,
                  segments=12, rot=(90, 0, 0))]


def amethyst():
    parts = []
    for x, h, a in [(-0.24, 0.6, 20), (0.0, 0.9, 0), (0.22, 0.7, -18)]:
        parts.append(lathe([(0, 0), (0.5, 0.0), (0.5, 0.7), (0.0, 1.0)], (0.26, h, 0.26), (x, -0.5 + h / 2 + 0.1, 0),
                           PURPLE, flat=True, segments=6, rot=(0, 0, a)))
    parts.append(sph((0.8, 0.26, 0.4), (0, -0.42, 0), GREY))
    return parts


def topaz():
    return [part("teardrop", (0.66, 1.0, 0.5), (0, 0, 0), (0, 0, 180), ORANGE, flat=True, segments=8)]


def pearl():
    fan = [(0, -0.5)] + arc_pts(0, -0.5, 0.5, 0.95, 15, 165, 20)
    return [ext(fan, (1.0, 0.7, 0.14), (0, -0.05, -0.16), PEACH, bevel=0.4),
            sph(0.5, (0, -0.02, 0.1), WHITE), sph((0.12, 0.1, 0.06), (-0.1, 0.08, 0.34), CREAM)]


def gold_coin():
    return [disc(0.9, 0.16, (0, 0, 0), GOLD, bevel=0.4), ring(0.76, 0.06, (0, 0, 0.07), shade(GOLD, -0.2), tube=0.08),
            star((0.36, 0.36, 0.06), (0, 0, 0.08), shade(GOLD, 0.3))]


def treasure_chest():
    return [rbox((0.96, 0.5, 0.56), (0, -0.16, 0), BROWN, r=0.2),
            cyl((0.54, 0.96, 0.5), (0, 0.12, 0), BROWN, rot=(0, 0, 90), bevel=0.1),
            *[rbox((0.08, 0.9, 0.6), (x, -0.02, 0), GOLD, r=0.3) for x in (-0.36, 0.36)],
            rbox((0.16, 0.2, 0.06), (0, 0.0, 0.29), GOLD, r=0.3)]


# --- Pack18: shapes -----------------------------------------------------------------------------

def plus_sign():
    return [rbox((0.34, 1.0, 0.34), (0, 0, 0), RED, r=0.5), rbox((1.0, 0.34, 0.34), (0, 0, 0), RED, r=0.5)]


def pyramid():
    return [lathe([(0, 0), (0.5, 0), (0, 1)], (1.0, 0.8, 1.0), (0, 0, 0), YELLOW, flat=True, segments=4, rot=(0, 45, 0))]


def hexagon_tile():
    return [poly((1.0, 1.0, 0.3), (0, 0, 0), TEAL, n=6, bevel=0.4), poly((0.5, 0.5, 0.32), (0, 0, 0), shade(TEAL, 0.3),
                                                                     n=6, bevel=0.4)]


def octahedron():
    return [lathe([(0, 0), (0.5, 0.5), (0, 1)], (0.9, 1.1, 0.9), (0, 0, 0), PURPLE, flat=True, segments=4)]


def arrow():
    return [ext([(-0.5, 0.14), (0.1, 0.14), (0.1, 0.36), (0.5, 0.0), (0.1, -0.36), (0.1, -0.14), (-0.5, -0.14)],
                (1.1, 0.8, 0.3), (0, 0, 0), GREEN, bevel=0.35)]


def stacking_rings():
    parts = [cyl((0.2, 0.16), (0, -0.5, 0), BROWN, bevel=0.3), cyl((0.1, 0.9), (0, -0.02, 0), TAN, bevel=0.5)]
    for k, c in enumerate([BLUE, shade(BLUE, 0.2), shade(BLUE, 0.4), shade(BLUE, 0.55)]):
        d = 0.9 - 0.16 * k
        parts.append(tor((d, 0.18, d), (0, -0.32 + 0.19 * k, 0), c, tube=0.36 - 0.02 * k))
    return parts


def slinky():
    return [tor((0.7, 0.12, 0.7), (0, -0.4 + 0.1 * k, 0), PINK if k % 2 == 0 else shade(PINK, 0.2), rot=(20, 0, 8),
                tube=0.12) for k in range(9)]


def teardrop_gem():
    return [tear((0.7, 1.0, 0.5), (0, 0, 0), ORANGE), tear((0.3, 0.44, 0.1), (-0.08, 0.04, 0.22), shade(ORANGE, 0.45))]


# --- Pack19: bugs -------------------------------------------------------------------------------

def ant():
    parts = [sph((0.32, 0.3, 0.3), (0.36, 0.1, 0), RED), sph((0.26, 0.22, 0.24), (0.06, 0.0, 0), RED),
             sph((0.46, 0.36, 0.34), (-0.3, -0.04, 0), RED)]
    for x in (-0.04, 0.06, 0.16):
        parts.append(seg((x, 0.0), (x - 0.14, -0.28), 0.04, DARK))
        parts.append(seg((x, 0.0), (x + 0.12, -0.28), 0.04, DARK))
    parts += [seg((0.4, 0.2), (0.34, 0.44), 0.03, DARK), seg((0.44, 0.2), (0.56, 0.42), 0.03, DARK),
              sph((0.08, 0.08, 0.06), (0.44, 0.12, 0.13), WHITE), sph((0.04, 0.04, 0.03), (0.46, 0.12, 0.16), DARK)]
    return parts


def caterpillar():
    parts = []
    for k in range(5):
        parts.append(sph(0.3, (-0.44 + 0.2 * k, 0.06 * math.sin(k * 1.4), 0), LIME if k % 2 else shade(LIME, -0.12)))
    parts += [sph(0.38, (0.5, 0.12, 0), LIME), *eyes(0.16, 0.16, 0.14, 0.12, x=0.54), seg((0.46, 0.28), (0.42, 0.42),
                                                                                        0.03, DARK),
              seg((0.58, 0.28), (0.64, 0.42), 0.03, DARK), sph(0.06, (0.42, 0.44, 0), RED), sph(0.06, (0.64, 0.44, 0), RED)]
    return parts


def dragonfly():
    parts = [cap((0.12, 0.9), (0, -0.1, 0), CYAN), sph((0.22, 0.2, 0.2), (0, 0.38, 0), CYAN),
             sph((0.1, 0.1, 0.08), (-0.06, 0.42, 0.08), DARK), sph((0.1, 0.1, 0.08), (0.06, 0.42, 0.08), DARK)]
    for s in (-1, 1):
        parts.append(sph((0.5, 0.14, 0.04), (s * 0.28, 0.24, 0.02), ICE, rot=(0, 0, s * 10)))
        parts.append(sph((0.44, 0.12, 0.04), (s * 0.26, 0.08, 0.02), ICE, rot=(0, 0, -s * 10)))
    return parts


def beetle():
    return [sph((0.64, 0.8, 0.4), (0, -0.06, 0), PURPLE), cyl((0.02, 0.74, 0.02), (0, -0.08, 0.2), DARK),
            sph((0.34, 0.24, 0.26), (0, 0.4, 0), shade(PURPLE, -0.35)), cone((0.08, 0.2), (-0.08, 0.58, 0), DARK,
                                                                            rot=(0, 0, 20)),
            cone((0.08, 0.2), (0.08, 0.58, 0), DARK, rot=(0, 0, -20)),
            *[seg((s * 0.26, y), (s * 0.42, y - 0.12), 0.04, DARK) for s in (-1, 1) for y in (0.1, -0.08, -0.26)],
            sph((0.16, 0.3, 0.08), (-0.14, 0.04, 0.16), shade(PURPLE, 0.4), rot=(0, 0, 10))]


def worm():
    return [ring(0.7, 0.24, (-0.2, -0.02, 0), PINK, tube=0.32, arc=180, rz=0),
            ring(0.5, 0.24, (0.3, 0.04, 0), PINK, tube=0.45, arc=180, rz=180),
            sph(0.26, (0.44, -0.02, 0), PINK), sph(0.22, (-0.5, 0.0, 0), PINK), *eyes(0.04, 0.12, 0.12, 0.1, x=0.46)]


def firefly():
    return [sph((0.4, 0.36, 0.34), (0.24, 0.1, 0), SLATE), sph((0.62, 0.5, 0.46), (-0.2, -0.06, 0), YELLOW),
            sph((0.4, 0.2, 0.06), (0.0, 0.3, 0.1), ICE, rot=(0, 0, 30)), sph((0.4, 0.2, 0.06), (0.0, 0.3, -0.1), ICE,
                                                                               rot=(0, 0, 30)),
            *eyes(0.14, 0.15, 0.14, 0.12, x=0.3), seg((0.3, 0.26), (0.4, 0.46), 0.03, SLATE)]


def moth():
    parts = [cap((0.16, 0.6), (0, 0, 0), TAN)]
    for s in (-1, 1):
        parts.append(ext([(0, 0), (0.5, 0.4), (0.56, 0.0), (0.3, -0.3)], (0.5, 0.6, 0.06), (s * 0.28, 0.06, 0), TAN,
                         bevel=0.4, rot=(0, 180 if s < 0 else 0, 0)))
        parts.append(disc(0.12, 0.08, (s * 0.3, 0.12, 0.03), BROWN, bevel=0.3))
    parts += [seg((-0.04, 0.26), (-0.16, 0.44), 0.03, BROWN), seg((0.04, 0.26), (0.16, 0.44), 0.03, BROWN)]
    return parts


def scorpion():
    parts = [sph((0.34, 0.5, 0.24), (0, -0.14, 0), ORANGE)]
    for k, (x, y) in enumerate([(0.0, 0.16), (0.05, 0.3), (0.04, 0.44), (-0.04, 0.54)]):
        parts.append(sph(0.2 - 0.015 * k, (x, y, 0), ORANGE))
    parts.append(cone((0.1, 0.18), (-0.16, 0.5, 0), DARK, rot=(0, 0, 110)))
    for s_ in (-1, 1):
        parts.append(seg((s_ * 0.1, -0.34), (s_ * 0.26, -0.46), 0.06, ORANGE))
        parts.append(cres((0.18, 0.22, 0.1), (s_ * 0.3, -0.56, 0), ORANGE, inner=0.7, rot=(0, 0, -90 - s_ * 60)))
        for y in (-0.22, -0.1, 0.02):
            parts.append(seg((s_ * 0.12, y), (s_ * 0.32, y - 0.08), 0.04, ORANGE))
    return parts


# --- Pack20: desserts ---------------------------------------------------------------------------

def sundae():
    return [lathe([(0, 0), (0.3, 0), (0.06, 0.1), (0.06, 0.4), (0.5, 0.8), (0.5, 1.0), (0, 0.9)], (0.8, 0.7, 0.7),
                  (0, -0.2, 0), ICE),
            sph((0.44, 0.36, 0.4), (-0.14, 0.22, 0), VIOLET), sph((0.44, 0.36, 0.4), (0.16, 0.2, 0), VIOLET),
            sph((0.4, 0.34, 0.36), (0.0, 0.38, 0.02), shade(VIOLET, 0.3)), sph(0.16, (0.04, 0.58, 0), CHERRY)]


def popsicle():
    return [rbox((0.5, 0.8, 0.24), (0, 0.12, 0), ORANGE, r=0.7), rbox((0.5, 0.2, 0.25), (0, 0.42, 0), shade(ORANGE, 0.3),
                                                                      r=0.6),
            rbox((0.12, 0.36, 0.06), (0, -0.42, 0), TAN, r=0.6)]


def ice_cream_sandwich():
    return [rbox((1.0, 0.18, 0.5), (0, 0.15, 0), CHOC, r=0.3), rbox((0.96, 0.18, 0.46), (0, 0.0, 0), CREAM, r=0.4),
            rbox((1.0, 0.18, 0.5), (0, -0.15, 0), CHOC, r=0.3),
            *[sph((0.05, 0.03, 0.05), (x, 0.24, z), shade(CHOC, -0.3)) for x in (-0.3, 0.0, 0.3) for z in (-0.1, 0.1)]]


def soft_serve():
    return [cone((0.44, 0.56, 0.4), (0, -0.32, 0), TAN, rot=(0, 0, 180)),
            tor((0.6, 0.2, 0.56), (0, 0.02, 0), WHITE, tube=0.45), tor((0.46, 0.18, 0.42), (0.02, 0.16, 0), WHITE,
                                                                      tube=0.45),
            tor((0.3, 0.16, 0.28), (0, 0.28, 0), WHITE, tube=0.5), cone((0.16, 0.2), (0, 0.42, 0), WHITE, rot=(0, 0, -15))]


def jelly():
    prof = [(0, 0), (0.5, 0), (0.47, 0.3), (0.48, 0.5), (0.38, 0.78), (0.22, 0.95), (0.0, 1.0)]
    return [lathe(prof, (0.9, 0.8, 0.8), (0, 0.0, 0), MAGENTA), cyl((1.0, 0.06, 0.9), (0, -0.42, 0), WHITE, bevel=0.4),
            sph((0.14, 0.26, 0.06), (-0.2, 0.04, 0.32), shade(MAGENTA, 0.45))]


def flan():
    prof = [(0, 0), (0.5, 0), (0.38, 0.8), (0.0, 0.8)]
    return [lathe(prof, (0.9, 0.56, 0.8), (0, -0.02, 0), LEMON), cyl((0.7, 0.1, 0.62), (0, 0.26, 0), AMBER, bevel=0.4),
            cone((0.78, 0.1, 0.7), (0, 0.2, 0), AMBER, top=0.85, bevel=0.2),
            cyl((1.0, 0.06, 0.9), (0, -0.3, 0), WHITE, bevel=0.4)]


def milkshake():
    return [lathe([(0, 0), (0.36, 0), (0.5, 1.0), (0, 1.0)], (0.62, 0.8, 0.56), (0, -0.16, 0), PINK),
            sph((0.64, 0.24, 0.58), (0, 0.26, 0), WHITE), sph(0.14, (0.04, 0.42, 0), CHERRY),
            seg((0.1, 0.2), (0.26, 0.66), 0.06, RED)]


def twin_pop():
    return [rbox((0.34, 0.76, 0.22), (-0.19, 0.1, 0), BLUE, r=0.7), rbox((0.34, 0.76, 0.22), (0.19, 0.1, 0), BLUE, r=0.7),
            rbox((0.1, 0.3, 0.06), (-0.19, -0.42, 0), TAN, r=0.6), rbox((0.1, 0.3, 0.06), (0.19, -0.42, 0), TAN, r=0.6)]


# --- Pack21: drinks -----------------------------------------------------------------------------

def soda_can():
    return [cyl((0.56, 0.96, 0.56), (0, 0, 0), RED, bevel=0.16), cyl((0.44, 0.04, 0.44), (0, 0.48, 0), SILVER, bevel=0.3),
            cyl((0.44, 0.04, 0.44), (0, -0.48, 0), SILVER, bevel=0.3),
            rbox((0.1, 0.04, 0.16), (0.06, 0.51, 0.06), SILVER, r=0.5),
            part("cylinder", (0.57, 0.14, 0.57), (0, 0.0, 0), (0, 0, 14), WHITE, bevel=0.0)]


def juice_box():
    return [rbox((0.56, 0.8, 0.36), (0, -0.06, 0), ORANGE, r=0.2), disc(0.3, 0.02, (0, -0.04, 0.18), YELLOW, bevel=0.3),
            leaf((0.16, 0.08, 0.02), (0.06, 0.12, 0.18), LEAF, 30), seg((0.14, 0.34), (0.26, 0.6), 0.05, WHITE)]


def milk_carton():
    return [rbox((0.56, 0.66, 0.5), (0, -0.14, 0), WHITE, r=0.15),
            ext([(-0.5, 0), (0.5, 0), (0, 0.5)], (0.56, 0.3, 0.5), (0, 0.32, 0), WHITE, bevel=0.1),
            rbox((0.56, 0.1, 0.5), (0, 0.53, 0), WHITE, r=0.2),
            rbox((0.56, 0.24, 0.52), (0, -0.1, 0), BLUE, r=0.15), disc(0.12, 0.02, (0, -0.1, 0.26), WHITE, bevel=0.3)]


def teacup():
    return cup(PINK, 0.74, 0.5, liquid=AMBER, saucer=WHITE) + [heart((0.16, 0.14, 0.04), (0, 0.0, 0.33), RED)]


def coffee_cup():
    return [lathe([(0, 0), (0.36, 0), (0.5, 1.0), (0, 1.0)], (0.62, 0.86, 0.6), (0, -0.1, 0), BROWN),
            cone((0.5, 0.3, 0.48), (0, -0.02, 0), TAN, top=0.86, rot=(0, 0, 0)),
            cyl((0.7, 0.1, 0.66), (0, 0.38, 0), WHITE, bevel=0.4), cyl((0.5, 0.08, 0.48), (0, 0.45, 0), WHITE, bevel=0.4)]


def water_bottle():
    prof = [(0, 0), (0.42, 0), (0.46, 0.1), (0.46, 0.6), (0.3, 0.76), (0.2, 0.82), (0.2, 0.9), (0, 0.9)]
    return [lathe(prof, (0.46, 1.0, 0.46), (0, -0.04, 0), CYAN), cyl((0.22, 0.14), (0, 0.5, 0), BLUE, bevel=0.3),
            cyl((0.47, 0.2, 0.47), (0, -0.06, 0), WHITE, bevel=0.05)]


def lemonade():
    return [lathe([(0, 0), (0.4, 0), (0.5, 1.0), (0, 0.9)], (0.62, 0.8, 0.56), (0, -0.1, 0), YELLOW),
            part("cylinder", (0.34, 0.06, 0.34), (0.26, 0.28, 0), (90, 0, 30), LIME, bevel=0.3),
            seg((-0.06, 0.2), (-0.2, 0.62), 0.05, PINK),
            rbox((0.14, 0.14, 0.14), (-0.1, 0.1, 0.2), ICE, r=0.3)]


def smoothie():
    return [lathe([(0, 0), (0.3, 0), (0.4, 0.5), (0.5, 1.0), (0, 1.0)], (0.62, 0.86, 0.56), (0, -0.12, 0), MAGENTA),
            sph((0.6, 0.2, 0.54), (0, 0.32, 0), PINK), seg((0.06, 0.3), (0.2, 0.66), 0.07, LIME),
            sph(0.12, (-0.14, 0.42, 0), BLUE), sph(0.1, (-0.02, 0.44, 0.1), BLUE)]


# --- Pack22: camping ----------------------------------------------------------------------------

def tent():
    return [ext([(-0.5, -0.4), (0.5, -0.4), (0.0, 0.45)], (1.1, 0.9, 0.6), (0, 0, 0), GREEN, bevel=0.15),
            ext([(-0.5, -0.4), (0.5, -0.4), (0.0, 0.45)], (0.4, 0.5, 0.62), (0, -0.2, 0), DARKGREEN, bevel=0.15),
            cyl((0.04, 0.16), (0, 0.52, 0), BROWN), ext([(0, 0), (0.5, 0.25), (0, 0.5)], (0.16, 0.1, 0.04),
                                                         (0.08, 0.56, 0), RED, bevel=0.2)]


def campfire():
    return [cap((0.16, 0.9), (0, -0.34, 0.1), BROWN, rot=(0, 0, 75)), cap((0.16, 0.9), (0, -0.34, -0.1), BROWN,
                                                                          rot=(0, 0, -75)),
            tear((0.6, 0.9, 0.44), (0, 0.1, 0), ORANGE), tear((0.36, 0.56, 0.3), (0, 0.0, 0.1), YELLOW),
            tear((0.22, 0.36, 0.2), (-0.26, -0.02, 0), ORANGE, rot=(0, 0, 20)),
            tear((0.22, 0.36, 0.2), (0.26, -0.02, 0), ORANGE, rot=(0, 0, -20))]


def lantern():
    return [cyl((0.5, 0.1), (0, -0.4, 0), RED, bevel=0.3), cyl((0.4, 0.5), (0, -0.08, 0), LEMON, bevel=0.1),
            *[cyl((0.05, 0.5), (0.2 * math.cos(math.radians(a)), -0.08, 0.2 * math.sin(math.radians(a))), RED)
              for a in (45, 135, 225, 315)],
            cone((0.52, 0.2), (0, 0.26, 0), RED, top=0.3), ring(0.26, 0.05, (0, 0.46, 0), SLATE, tube=0.25, arc=180),
            tear((0.12, 0.2, 0.12), (0, -0.06, 0), ORANGE)]


def backpack():
    return [rbox((0.76, 0.9, 0.4), (0, 0, 0), BLUE, r=0.5), rbox((0.54, 0.36, 0.16), (0, -0.2, 0.2), shade(BLUE, 0.25),
                                                                 r=0.5),
            rbox((0.78, 0.28, 0.42), (0, 0.32, 0), shade(BLUE, -0.2), r=0.5),
            ring(0.26, 0.06, (0, 0.5, 0), SLATE, tube=0.25, arc=180), rbox((0.08, 0.1, 0.04), (0, -0.06, 0.29), YELLOW,
                                                                        r=0.4)]


def compass():
    return [disc(0.9, 0.22, (0, 0, 0), TEAL, bevel=0.4), disc(0.72, 0.08, (0, 0, 0.08), WHITE, bevel=0.3),
            ext([(0, 0.5), (0.15, 0), (-0.15, 0)], (0.14, 0.3, 0.04), (0, 0.15, 0.13), RED, bevel=0.2),
            ext([(0, -0.5), (0.15, 0), (-0.15, 0)], (0.14, 0.3, 0.04), (0, -0.15, 0.13), SLATE, bevel=0.2),
            disc(0.08, 0.06, (0, 0, 0.15), GOLD, bevel=0.3), ring(0.16, 0.06, (0, 0.5, 0), TEAL, tube=0.3)]


def binoculars():
    return [cyl((0.34, 0.56, 0.34), (-0.2, 0, 0), SLATE, bevel=0.2), cyl((0.34, 0.56, 0.34), (0.2, 0, 0), SLATE, bevel=0.2),
            cyl((0.36, 0.16, 0.36), (-0.2, -0.26, 0), DARK, bevel=0.3), cyl((0.36, 0.16, 0.36), (0.2, -0.26, 0), DARK,
                                                                            bevel=0.3),
            rbox((0.2, 0.2, 0.2), (0, 0.08, 0), SLATE, r=0.4),
            cyl((0.26, 0.04, 0.26), (-0.2, -0.34, 0), SKY, bevel=0.3), cyl((0.26, 0.04, 0.26), (0.2, -0.34, 0), SKY, bevel=0.3)]


def sleeping_bag():
    return [rbox((0.6, 1.1, 0.3), (0, 0, 0), CYAN, r=0.6), rbox((0.56, 0.3, 0.34), (0, 0.36, 0), shade(CYAN, 0.3),
                                                                   r=0.6),
            sph((0.28, 0.24, 0.14), (0, 0.34, 0.12), SKIN), *dot_eyes(0.36, 0.2, 0.1, 0.04)]


def flashlight():
    return [cyl((0.26, 0.7, 0.26), (-0.1, 0, 0), MAGENTA, rot=(0, 0, 90), bevel=0.2),
            cone((0.42, 0.3, 0.42), (0.38, 0, 0), MAGENTA, rot=(0, 0, -90), top=0.6, bevel=0.1),
            cyl((0.42, 0.04, 0.42), (0.54, 0, 0), LEMON, rot=(0, 0, 90), bevel=0.3),
            rbox((0.12, 0.06, 0.06), (-0.1, 0.13, 0), DARK, r=0.4)]


# --- Pack23: birds ------------------------------------------------------------------------------

def bird(body_c, belly_c=None, beak_c=ORANGE, wing_c=None, tail_c=None, beak=(0.18, 0.14), crest=None, size=(0.8, 0.6)):
    wing_c = wing_c or shade(body_c, -0.2)
    tail_c = tail_c or body_c
    parts = [egg((size[1], size[0], 0.44), (0, 0, 0), body_c, rot=(0, 0, 90), sharp=0.2),
             sph((0.36, 0.34, 0.36), (0.3, 0.22, 0), body_c),
             cone((beak[1], beak[0], beak[1] * 0.8), (0.5, 0.2, 0), beak_c, rot=(0, 0, -90)),
             sph((0.4, 0.22, 0.1), (-0.04, 0.02, 0.2), wing_c, rot=(0, 0, -15)),
             ext([(0, 0), (-0.5, 0.3), (-0.5, -0.1)], (0.3, 0.24, 0.1), (-0.48, 0.08, 0), tail_c, bevel=0.3),
             sph((0.08, 0.08, 0.06), (0.36, 0.28, 0.15), DARK)]
    if belly_c:
        parts.append(sph((0.4, 0.3, 0.3), (0.12, -0.08, 0.08), belly_c))
    if crest:
        parts.append(ext([(0, 0), (0.2, 0.5), (0.3, 0.05)], (0.16, 0.2, 0.08), (0.26, 0.44, 0), crest, bevel=0.3))
    return parts


def parrot():
    return bird(RED, beak_c=CREAM, wing_c=BLUE, tail_c=GREEN, beak=(0.16, 0.2), crest=YELLOW)


def toucan():
    p = bird(SLATE, belly_c=WHITE, beak_c=ORANGE, beak=(0.4, 0.22))
    return p


def flamingo():
    return [egg((0.44, 0.6, 0.36), (0, 0.0, 0), PINK, rot=(0, 0, 90)), seg((0.22, 0.06), (0.3, 0.44), 0.1, PINK),
            sph(0.2, (0.32, 0.48, 0), PINK), cone((0.1, 0.16), (0.44, 0.42, 0), DARK, rot=(0, 0, -120)),
            seg((0.0, -0.2), (0.0, -0.6), 0.05, PINK), seg((0.0, -0.38), (0.12, -0.5), 0.05, PINK),
            sph((0.06, 0.06, 0.04), (0.36, 0.52, 0.09), DARK), sph((0.3, 0.18, 0.1), (-0.06, 0.02, 0.16), shade(PINK, -0.15))]


def bluebird():
    return bird(BLUE, belly_c=CREAM, beak_c=YELLOW)


def canary():
    return bird(YELLOW, beak_c=ORANGE, wing_c=AMBER, size=(0.74, 0.62))


def swan():
    return [egg((0.46, 0.8, 0.46), (0, -0.1, 0), WHITE, rot=(0, 0, 90), sharp=0.3),
            ring(0.5, 0.12, (0.2, 0.2, 0), WHITE, tube=0.2, arc=200, rz=-20),
            sph(0.18, (0.22, 0.44, 0), WHITE), cone((0.08, 0.16), (0.34, 0.42, 0), ORANGE, rot=(0, 0, -100)),
            sph((0.05, 0.05, 0.03), (0.24, 0.47, 0.08), DARK), sph((0.5, 0.2, 0.1), (-0.1, -0.04, 0.2), SILVER,
                                                                   rot=(0, 0, 15))]


def peacock():
    parts = []
    for k in range(7):
        a = 30 + 20 * k
        c, s_ = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(sph((0.2, 0.6, 0.06), (0.3 * c, 0.3 * s_ - 0.1, -0.1), TEAL, rot=(0, 0, a - 90)))
        parts.append(disc(0.12, 0.04, (0.52 * c, 0.52 * s_ - 0.1, -0.06), NAVY, bevel=0.3))
    parts += [egg((0.3, 0.5, 0.3), (0, -0.26, 0.06), BLUE, sharp=0.2), sph(0.18, (0, 0.04, 0.06), BLUE),
              cone((0.06, 0.1), (0.1, 0.04, 0.06), GOLD, rot=(0, 0, -90)), sph((0.04, 0.04, 0.03), (0.04, 0.07, 0.15), DARK)]
    return parts


def robin():
    return bird(BROWN, belly_c=ORANGE, beak_c=YELLOW, size=(0.74, 0.62))


# --- Pack24: ocean ------------------------------------------------------------------------------

def stingray():
    return [ext([(0, 0.5), (0.5, 0.0), (0.0, -0.3), (-0.5, 0.0)], (1.0, 0.7, 0.14), (0, 0.14, 0), NAVY, bevel=0.5),
            sph((0.34, 0.4, 0.16), (0, 0.12, 0.02), NAVY), seg((0, -0.06), (0.06, -0.6), 0.05, NAVY),
            *dot_eyes(0.28, 0.09, 0.14, 0.06, c=DARK)]


def narwhal():
    return [sph((0.8, 0.5, 0.42), (0, -0.04, 0), SKY), sph((0.6, 0.24, 0.34), (0.04, -0.16, 0.04), WHITE),
            cone((0.08, 0.5), (0.56, 0.28, 0), CREAM, rot=(0, 0, -60)),
            ext([(0, 0), (0.2, 0.05), (0.5, 0.4), (0.25, 0.2), (0.3, 0.5), (0.1, 0.2)], (0.34, 0.4, 0.12),
                (-0.5, 0.1, 0), SKY, bevel=0.3), sph((0.07, 0.07, 0.05), (0.22, 0.04, 0.19), DARK)]


def walrus():
    return [egg((0.8, 0.9, 0.6), (0, -0.04, 0), BROWN, sharp=0.2), sph((0.5, 0.28, 0.3), (0, -0.02, 0.2), TAN),
            cone((0.08, 0.4), (-0.08, -0.3, 0.3), CREAM, rot=(180, 0, 0)), cone((0.08, 0.4), (0.08, -0.3, 0.3), CREAM,
                                                                              rot=(180, 0, 0)),
            sph((0.1, 0.08, 0.06), (0, 0.08, 0.34), DARK), *dot_eyes(0.24, 0.27, 0.26, 0.07)]


def seal():
    return [egg((0.5, 0.8, 0.44), (0, -0.14, 0), SILVER, rot=(0, 0, -10), sharp=0.3), sph(0.34, (0.06, 0.26, 0), SILVER),
            sph((0.16, 0.1, 0.12), (0.1, 0.18, 0.14), GREY), sph((0.06, 0.05, 0.04), (0.1, 0.21, 0.21), DARK),
            *dot_eyes(0.32, 0.16, 0.14, 0.05), sph(0.26, (0.12, 0.54, 0), RED),
            sph((0.14, 0.3, 0.1), (-0.26, -0.18, 0), GREY, rot=(0, 0, -30)),
            sph((0.14, 0.3, 0.1), (0.26, -0.18, 0), GREY, rot=(0, 0, 30)),
            ext([(0, 0), (-0.5, 0.3), (0.5, 0.3)], (0.36, 0.14, 0.12), (-0.04, -0.56, 0), GREY, bevel=0.3)]


def orca():
    return [sph((1.0, 0.52, 0.44), (0, 0, 0), DARK), sph((0.6, 0.22, 0.4), (0.12, -0.14, 0.04), WHITE),
            sph((0.14, 0.08, 0.06), (0.24, 0.1, 0.2), WHITE),
            ext([(0, 0), (0.3, 0), (0.1, 0.5)], (0.2, 0.32, 0.1), (-0.06, 0.36, 0), DARK, bevel=0.3),
            ext([(0, 0), (0.2, 0.05), (0.5, 0.4), (0.25, 0.2), (0.3, 0.5), (0.1, 0.2)], (0.3, 0.36, 0.12),
                (-0.56, 0.1, 0), DARK, bevel=0.3)]


def coral_branch():
    parts = [seg((0, -0.5), (0, 0.1), 0.16, CORAL)]
    for a, b in [((0, -0.1), (-0.3, 0.2)), ((-0.3, 0.2), (-0.36, 0.46)), ((-0.3, 0.2), (-0.12, 0.4)),
                 ((0, 0.1), (0.1, 0.5)), ((0, -0.2), (0.32, 0.08)), ((0.32, 0.08), (0.4, 0.36)),
                 ((0.32, 0.08), (0.5, 0.16))]:
        parts.append(seg(a, b, 0.13, CORAL))
    parts.append(cyl((0.5, 0.1), (0, -0.52, 0), SAND, bevel=0.4))
    return parts


def submarine():
    return [cap((0.44, 1.1, 0.42), (0, 0, 0), YELLOW, rot=(0, 0, 90)), rbox((0.3, 0.26, 0.26), (0.0, 0.28, 0), YELLOW,
                                                                             r=0.4),
            cyl((0.05, 0.2), (0.08, 0.5, 0), SLATE), cyl((0.05, 0.12), (0.14, 0.6, 0), SLATE, rot=(0, 0, 90)),
            *[disc(0.14, 0.06, (x, 0.02, 0.2), SKY, bevel=0.3) for x in (-0.24, 0.0, 0.24)],
            *[ring(0.16, 0.04, (x, 0.02, 0.21), SLATE, tube=0.25) for x in (-0.24, 0.0, 0.24)],
            ext([(0, 0.5), (0.2, 0), (0, -0.5)], (0.14, 0.36, 0.06), (-0.6, 0, 0), ORANGE, bevel=0.3)]


def squid():
    return [egg((0.44, 0.7, 0.4), (0, 0.2, 0), PINK, sharp=0.5),
            ext([(0, 0), (0.5, 0.5), (0.5, -0.1)], (0.2, 0.24, 0.08), (0.24, 0.44, 0), PINK, bevel=0.3),
            ext([(0, 0), (-0.5, 0.5), (-0.5, -0.1)], (0.2, 0.24, 0.08), (-0.24, 0.44, 0), PINK, bevel=0.3),
            *[seg((x, -0.12), (x * 1.5, -0.52), 0.07, PINK) for x in (-0.15, -0.05, 0.05, 0.15)],
            *eyes(0.06, 0.18, 0.2, 0.14)]


def packs():
    return {
        "Pack13": {"Cow": cow, "Horse": horse, "Chick": chick, "Rooster": rooster, "Donkey": donkey, "Piglet": piglet,
                   "Tractor": tractor, "Windmill": windmill},
        "Pack14": {"FireTruck": fire_truck, "SchoolBus": school_bus, "PoliceCar": police_car, "Ambulance": ambulance,
                   "RaceCar": race_car, "Scooter": scooter, "Helicopter": helicopter, "CamperVan": camper_van},
        "Pack15": {"Raindrop": raindrop, "Snowflake": snowflake, "Rainbow": rainbow, "Tornado": tornado,
                   "Thermometer": thermometer, "StormCloud": storm_cloud, "WindSock": wind_sock, "Sunrise": sunrise},
        "Pack16": {"Scissors": scissors, "Paperclip": paperclip, "Stapler": stapler, "Eraser": eraser,
                   "Crayon": crayon, "Ruler": ruler, "Notebook": notebook, "GlueBottle": glue_bottle},
        "Pack17": {"Ruby": ruby, "Emerald": emerald, "Sapphire": sapphire, "Amethyst": amethyst, "Topaz": topaz,
                   "Pearl": pearl, "GoldCoin": gold_coin, "TreasureChest": treasure_chest},
        "Pack18": {"PlusSign": plus_sign, "Pyramid": pyramid, "HexagonTile": hexagon_tile, "Octahedron": octahedron,
                   "Arrow": arrow, "StackingRings": stacking_rings, "Slinky": slinky, "Teardrop": teardrop_gem},
        "Pack19": {"Ant": ant, "Caterpillar": caterpillar, "Dragonfly": dragonfly, "Beetle": beetle, "Worm": worm,
                   "Firefly": firefly, "Moth": moth, "Scorpion": scorpion},
        "Pack20": {"Sundae": sundae, "Popsicle": popsicle, "IceCreamSandwich": ice_cream_sandwich,
                   "SoftServe": soft_serve, "Jelly": jelly, "Flan": flan, "Milkshake": milkshake, "TwinPop": twin_pop},
        "Pack21": {"SodaCan": soda_can, "JuiceBox": juice_box, "MilkCarton": milk_carton, "Teacup": teacup,
                   "CoffeeCup": coffee_cup, "WaterBottle": water_bottle, "Lemonade": lemonade, "Smoothie": smoothie},
        "Pack22": {"Tent": tent, "Campfire": campfire, "Lantern": lantern, "Backpack": backpack, "Compass": compass,
                   "Binoculars": binoculars, "SleepingBag": sleeping_bag, "Flashlight": flashlight},
        "Pack23": {"Parrot": parrot, "Toucan": toucan, "Flamingo": flamingo, "Bluebird": bluebird, "Canary": canary,
                   "Swan": swan, "Peacock": peacock, "Robin": robin},
        "Pack24": {"Stingray": stingray, "Narwhal": narwhal, "Walrus": walrus, "Seal": seal, "Orca": orca,
                   "CoralBranch": coral_branch, "Submarine": submarine, "Squid": squid},
    }
