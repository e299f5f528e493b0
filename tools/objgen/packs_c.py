"""Themed packs 25-36: tropical fruit, candy, toys, deep space, kitchenware, band, sport gear,
backyard, workshop, bathroom, beach, pirates."""

from kit import *  # noqa: F401,F403


# --- Pack25: tropical fruit ---------------------------------------------------------------------

def pineapple():
    parts = [egg((0.6, 0.8, 0.56), (0, -0.16, 0), GOLD, sharp=0.1)]
    for y in (-0.36, -0.2, -0.04, 0.12):
        for x in (-0.16, 0.0, 0.16):
            parts.append(sph((0.08, 0.06, 0.04), (x + (0.08 if int(y * 50) % 2 else 0), y, 0.27 - abs(x) * 0.3),
                             shade(GOLD, -0.3)))
    for a in (-40, -18, 0, 18, 40):
        parts.append(sph((0.12, 0.42, 0.08), (a * 0.005, 0.36, 0), GREEN, rot=(0, 0, a)))
    return parts


def mango():
    return [egg((0.9, 0.7, 0.6), (0, 0, 0), ORANGE, rot=(0, 0, -70), sharp=0.3),
            sph((0.4, 0.3, 0.3), (0.2, 0.1, 0.1), shade(RED, 0.2)),
            stem(0.12, 0.05, (-0.4, 0.2, 0), tilt=40), leaf((0.34, 0.14, 0.06), (-0.3, 0.32, 0), LEAF, -20)]


def avocado():
    return [egg((0.7, 0.96, 0.3), (0, 0, 0), DARKGREEN, sharp=0.35), egg((0.6, 0.84, 0.32), (0, -0.01, 0.01), LIME,
                                                                       sharp=0.35),
            sph((0.34, 0.34, 0.3), (0, -0.12, 0.08), BROWN)]


def dragon_fruit():
    parts = [egg((0.76, 0.96, 0.7), (0, 0, 0), MAGENTA, sharp=0.25)]
    for k, (x, y, a) in enumerate([(-0.36, 0.0, 60), (0.36, 0.06, -60), (-0.3, -0.3, 40), (0.3, -0.26, -40),
                                   (-0.2, 0.32, 30), (0.2, 0.34, -30), (0.0, 0.5, 0), (0.0, -0.1, 0)]):
        parts.append(tear((0.14, 0.3, 0.1), (x * 1.05, y, 0.12 if k == 7 else 0.0), LIME, rot=(0, 0, a)))
    return parts


def passionfruit():
    return [sph(0.86, (0, 0, 0), PURPLE), *[sph((0.06, 0.05, 0.03), (x, y, 0.41 - (x * x + y * y) * 0.6),
                                                 shade(PURPLE, 0.35)) for x, y in [(-0.2, 0.1), (0.1, 0.24), (0.22, -0.1),
                                                                                   (-0.06, -0.24), (0.0, 0.0)]],
            stem(0.16, 0.06, (0, 0.48, 0)), sph((0.14, 0.24, 0.08), (-0.22, 0.12, 0.32), shade(PURPLE, 0.45))]


def lychee():
    parts = [sph(0.8, (0, 0, 0), ROSE)]
    for i in range(16):
        a = 360 * i / 16
        r = 0.22 + 0.14 * (i % 2)
        parts.append(cone((0.1, 0.06, 0.1), (r * math.cos(math.radians(a)), r * math.sin(math.radians(a)),
                                             0.38 - r * r * 0.7), shade(ROSE, -0.25), rot=(90, 0, 0)))
    parts.append(stem(0.14, 0.05, (0, 0.44, 0)))
    return parts


def starfruit():
    return [star((1.0, 1.0, 0.3), (0, 0, 0), LEMON, points=5, inner=0.62, bevel=0.45),
            star((0.3, 0.3, 0.32), (0, 0, 0), shade(LEMON, 0.4), points=5, inner=0.5),
            *[sph((0.05, 0.09, 0.04), (0.12 * math.cos(math.radians(90 + 72 * i)), 0.12 * math.sin(math.radians(90 + 72 * i)),
                                       0.16), BROWN, rot=(0, 0, 72 * i)) for i in range(5)]]


def apricot():
    return [sph((0.8, 0.76, 0.72), (0, 0, 0), CORAL), cap((0.04, 0.5, 0.04), (-0.1, 0.0, 0.35), shade(CORAL, -0.2),
                                                         rot=(0, 0, -15)),
            stem(0.12, 0.05, (0, 0.42, 0)), leaf((0.3, 0.13, 0.05), (0.16, 0.42, 0), LEAF, 20),
            sph((0.2, 0.3, 0.1), (0.16, 0.08, 0.28), shade(ORANGE, 0.2))]


# --- Pack26: candy ------------------------------------------------------------------------------

def truffle():
    return [sph((0.8, 0.72, 0.76), (0, 0.06, 0), CHOC), lathe([(0, 0), (0.5, 0.0), (0.5, 0.6), (0.46, 0.6), (0.4, 0.1),
                                                                (0, 0.1)], (0.86, 0.2, 0.82), (0, -0.26, 0),
                                                                shade(CHOC, 0.3)),
            *[cap((0.04, 0.14, 0.04), (x, 0.42, z), CREAM, rot=(0, 0, (x + z) * 300)) for x, z in [(-0.1, 0.0),
                                                                                                 (0.08, 0.06), (0.0, -0.08),
                                                                                                 (0.12, -0.04)]]]


def rock_candy():
    parts = [seg((0, -0.6), (0, 0.5), 0.06, TAN)]
    for k in range(7):
        y = -0.3 + 0.12 * k
        a = 60 * k
        parts.append(lathe([(0, 0), (0.5, 0.3), (0.5, 0.7), (0, 1)], (0.34, 0.26, 0.34), (0.08 * math.cos(a), y + 0.2,
                                                                                          0.08 * math.sin(a)),
                           CYAN, flat=True, segments=5, rot=(a, a * 0.5, 0)))
    return parts


def gumdrop():
    dome = [(0, 0)] + [(0.5 * math.cos(math.radians(a)), 0.8 * math.sin(math.radians(a))) for a in range(0, 91, 15)]
    return [lathe(dome, (0.86, 0.76, 0.86), (0, 0, 0), GREEN),
            *[box((0.04, 0.04, 0.04), (x, y, 0.3 - abs(x) * 0.2), WHITE) for x, y in [(-0.2, -0.1), (0.1, 0.1), (0.2, -0.2),
                                                                                    (-0.05, 0.25), (0.0, -0.25)]]]


def licorice():
    return [ring(0.8, 0.16, (0, 0.06, 0), RED, tube=0.16, arc=270, rz=0),
            ring(0.5, 0.16, (0.0, 0.06, 0.02), RED, tube=0.24, arc=270, rz=90),
            cap((0.16, 0.5), (0.4, -0.2, 0), RED, rot=(0, 0, 0))]


def caramel_cube():
    return [rbox((0.72, 0.72, 0.72), (0, 0, 0), ORANGE, r=0.35), *[sph((0.08, 0.05, 0.05), (x, 0.36, z), WHITE)
                                                                 for x, z in [(-0.1, 0.1), (0.16, -0.06), (0.0, -0.2)]],
            rbox((0.5, 0.06, 0.74), (0, 0.1, 0), shade(ORANGE, 0.35), r=0.3)]


def bonbon():
    return [sph((0.56, 0.52, 0.48), (0, 0, 0), PURPLE),
            ext([(0, 0), (1, 0.5), (0.85, 0), (1, -0.5)], (0.36, 0.5, 0.2), (0.42, 0, 0), VIOLET, bevel=0.3),
            ext([(0, 0), (-1, 0.5), (-0.85, 0), (-1, -0.5)], (0.36, 0.5, 0.2), (-0.42, 0, 0), VIOLET, bevel=0.3),
            *[sph((0.06, 0.06, 0.04), (x, y, 0.23), LEMON) for x, y in [(-0.1, 0.1), (0.12, 0.04), (0.0, -0.14)]]]


def peppermint():
    parts = [disc(0.9, 0.24, (0, 0, 0), WHITE, bevel=0.45)]
    for i in range(6):
        a = 60 * i
        parts.append(tear((0.16, 0.4, 0.06), (0.2 * math.cos(math.radians(a)), 0.2 * math.sin(math.radians(a)), 0.11),
                          RED, rot=(0, 0, a - 90 + 20)))
    parts += [ext([(0, 0), (1, 0.5), (0.85, 0), (1, -0.5)], (0.22, 0.36, 0.1), (0.52, 0, 0), ICE, bevel=0.3),
              ext([(0, 0), (-1, 0.5), (-0.85, 0), (-1, -0.5)], (0.22, 0.36, 0.1), (-0.52, 0, 0), ICE, bevel=0.3)]
    return parts


def bubble_gum():
    return [sph(0.8, (0.1, 0.14, 0), PINK), sph((0.2, 0.3, 0.1), (-0.08, 0.3, 0.34), shade(PINK, 0.5)),
            rbox((0.6, 0.2, 0.2), (-0.1, -0.42, 0), shade(PINK, -0.15), r=0.5),
            rbox((0.62, 0.07, 0.21), (-0.1, -0.42, 0), WHITE, r=0.3)]


# --- Pack27: toys -------------------------------------------------------------------------------

def bouncy_ball():
    return [sph(0.9, (0, 0, 0), MAGENTA), tor((0.92, 0.16, 0.92), (0, 0, 0), YELLOW, rot=(60, 0, 20), tube=0.1),
            star((0.26, 0.26, 0.08), (0.0, 0.14, 0.42), WHITE)]


def puzzle_piece():
    outline = [(-0.35, -0.35), (-0.08, -0.35)] + arc_pts(0, -0.35, 0.13, 0.13, 180, 360, 8)[1:-1] + \
        [(0.08, -0.35), (0.35, -0.35), (0.35, -0.08)] + arc_pts(0.35, 0, 0.13, 0.13, 270, 450, 8)[1:-1] + \
        [(0.35, 0.08), (0.35, 0.35), (0.08, 0.35)] + arc_pts(0, 0.35, 0.13, 0.13, 0, 180, 8)[1:-1] + \
        [(-0.08, 0.35), (-0.35, 0.35), (-0.35, -0.35)][:2]
    return [ext(outline, (1.0, 1.0, 0.3), (0, 0, 0), BLUE, bevel=0.35)]


def jack_in_the_box():
    return [rbox((0.7, 0.6, 0.6), (0, -0.2, 0), GREEN, r=0.2), star((0.3, 0.3, 0.06), (0, -0.2, 0.3), YELLOW),
            *[tor((0.3, 0.1, 0.3), (0, 0.14 + 0.08 * k, 0), SILVER, tube=0.2) for k in range(3)],
            sph(0.36, (0, 0.48, 0), SKIN), cone((0.3, 0.3), (0, 0.74, 0), RED), sph(0.1, (0, 0.9, 0), YELLOW),
            *dot_eyes(0.52, 0.17, 0.12, 0.05), sph(0.08, (0, 0.44, 0.18), RED)]


def marble():
    return [sph(0.8, (0, 0, 0), CYAN), tear((0.3, 0.5, 0.3), (0.04, -0.02, 0.12), BLUE, rot=(0, 0, 30)),
            sph((0.18, 0.14, 0.08), (-0.16, 0.18, 0.34), WHITE)]


def toy_plane():
    return [cap((0.26, 1.0, 0.26), (0, 0, 0), YELLOW, rot=(0, 0, 90)),
            rbox((0.34, 0.06, 1.1), (0.06, 0.0, 0), YELLOW, r=0.5), rbox((0.2, 0.05, 0.44), (-0.42, 0.04, 0), YELLOW,
                                                                         r=0.5),
            ext([(0, 0), (0.3, 0), (0, 0.5)], (0.18, 0.24, 0.06), (-0.42, 0.18, 0), RED, bevel=0.3),
            rbox((0.04, 0.36, 0.06), (0.52, 0, 0), SLATE, r=0.5), sph((0.16, 0.12, 0.14), (0.12, 0.14, 0), SKY)]


def wind_up_mouse():
    return [egg((0.6, 0.8, 0.5), (0, 0, 0), GREY, rot=(0, 0, -90), sharp=0.4), disc(0.26, 0.06, (0.14, 0.3, 0), GREY,
                                                                                   bevel=0.4),
            disc(0.16, 0.03, (0.14, 0.3, 0.04), PINK, bevel=0.4), sph((0.07, 0.07, 0.05), (0.3, 0.08, 0.17), DARK),
            sph(0.08, (0.48, 0.0, 0), PINK), ring(0.3, 0.05, (-0.5, 0.04, 0), PINK, tube=0.2, arc=180, rz=90),
            cyl((0.05, 0.12), (-0.1, 0.3, 0), SILVER), rbox((0.2, 0.1, 0.04), (-0.1, 0.4, 0), GOLD, r=0.4)]


def toy_soldier():
    return [cyl((0.28, 0.32, 0.28), (0, 0.5, 0), DARK, bevel=0.2), sph(0.24, (0, 0.26, 0), SKIN),
            rbox((0.36, 0.42, 0.3), (0, -0.06, 0), RED, r=0.3), rbox((0.3, 0.3, 0.26), (0, -0.42, 0), NAVY, r=0.3),
            rbox((0.38, 0.05, 0.31), (0, -0.22, 0), WHITE, r=0.3), *dot_eyes(0.28, 0.12, 0.08, 0.04),
            cap((0.1, 0.36), (-0.22, -0.06, 0), RED), cap((0.1, 0.36), (0.22, -0.06, 0), RED)]


def abacus():
    parts = [rbox((0.08, 0.9, 0.16), (x, 0, 0), BROWN, r=0.4) for x in (-0.48, 0.48)]
    parts += [rbox((1.04, 0.08, 0.16), (0, y, 0), BROWN, r=0.4) for y in (-0.42, 0.42)]
    cols = [RED, YELLOW, GREEN, BLUE]
    for k in range(4):
        y = -0.24 + 0.16 * k
        parts.append(cyl((0.02, 0.9, 0.02), (0, y, 0), SILVER, rot=(0, 0, 90)))
        for b in range(3):
            parts.append(sph((0.14, 0.12, 0.12), (-0.3 + 0.14 * b + 0.1 * k, y, 0), cols[k]))
    return parts


# --- Pack28: deep space -------------------------------------------------------------------------

def space_shuttle():
    return [cap((0.34, 1.0, 0.3), (0, 0.02, 0), WHITE), ext([(0, 0.4), (0.5, -0.4), (-0.5, -0.4)], (0.9, 0.6, 0.08),
                                                            (0, -0.2, 0), WHITE, bevel=0.3),
            ext([(0, 0), (0.3, 0), (0, 0.5)], (0.08, 0.26, 0.24), (0, -0.32, -0.1), WHITE, bevel=0.2),
            cone((0.34, 0.26), (0, 0.5, 0), SLATE, bevel=0.2), *[cone((0.14, 0.14), (x, -0.56, 0), GREY, top=0.5)
                                                                for x in (-0.1, 0.1)],
            rbox((0.16, 0.1, 0.05), (0, 0.3, 0.15), SLATE, r=0.4)]


def moon_rover():
    return [rbox((0.9, 0.3, 0.5), (0, 0.0, 0), SILVER, r=0.3), rbox((0.6, 0.06, 0.5), (0, 0.2, 0), GOLD, r=0.2),
            cyl((0.04, 0.3), (0.3, 0.36, 0), GREY), disc(0.22, 0.05, (0.3, 0.5, 0), WHITE, bevel=0.3),
            *[disc(0.26, 0.14, (x, -0.24, z), SLATE, bevel=0.3) for x in (-0.32, 0.0, 0.32) for z in (-0.26, 0.26)],
            sph((0.12, 0.12, 0.1), (-0.46, 0.06, 0), CYAN)]


def telescope():
    return [cyl((0.26, 0.9, 0.26), (0.06, 0.14, 0), NAVY, rot=(0, 0, -55), bevel=0.2),
            cyl((0.32, 0.12, 0.32), (0.42, 0.39, 0), GOLD, rot=(0, 0, -55), bevel=0.3),
            cyl((0.16, 0.14, 0.16), (-0.3, -0.11, 0), GOLD, rot=(0, 0, -55), bevel=0.3),
            seg((0.0, 0.0), (-0.24, -0.56), 0.06, BROWN), seg((0.0, 0.0), (0.24, -0.56), 0.06, BROWN),
            seg((0.0, 0.0), (0.0, -0.56), 0.06, BROWN, z=-0.1)]


def galaxy():
    parts = [sph((0.3, 0.3, 0.2), (0, 0, 0), WHITE)]
    for arm in (0, 180):
        for k in range(8):
            a = math.radians(arm + 40 * k)
            r = 0.12 + 0.05 * k
            d = 0.2 - 0.012 * k
            parts.append(sph((d, d, d * 0.6), (r * math.cos(a), r * math.sin(a), 0), VIOLET if k % 2 == 0 else
                             shade(VIOLET, 0.25)))
    return parts


def shooting_star():
    return [star((0.7, 0.7, 0.28), (0.18, 0.18, 0), GOLD, bevel=0.4),
            *[cap((0.1, 0.7 - 0.14 * k, 0.08), (-0.16 - 0.04 * k, -0.16 + 0.12 * (k - 1), -0.04), c, rot=(0, 0, 45))
              for k, c in enumerate([ORANGE, YELLOW, PINK])]]


def neptune():
    return [sph(0.9, (0, 0, 0), CYAN), *[tor((0.92 - 0.02 * abs(k), 0.05, 0.92 - 0.02 * abs(k)), (0, 0.12 * k, 0),
                                           shade(CYAN, 0.3), tube=0.05) for k in (-2, 0, 1)],
            sph((0.2, 0.12, 0.08), (0.14, -0.1, 0.42), NAVY),
            tor((1.3, 0.04, 1.3), (0, 0, 0), SKY, rot=(18, 0, -20), tube=0.04)]


def jupiter():
    parts = [sph(0.96, (0, 0, 0), TAN)]
    for y, c in [(-0.3, BROWN), (-0.1, CREAM), (0.12, BROWN), (0.3, CREAM)]:
        r = math.sqrt(max(0.0, 0.48 ** 2 - y * y))
        parts.append(tor((2 * r + 0.02, 0.1, 2 * r + 0.02), (0, y, 0), c, tube=0.06))
    parts.append(sph((0.2, 0.12, 0.06), (0.16, -0.2, 0.4), RED))
    return parts


def ray_gun():
    return [sph((0.56, 0.36, 0.34), (-0.1, 0.1, 0), RED), cone((0.2, 0.4, 0.2), (0.3, 0.1, 0), RED, rot=(0, 0, -90),
                                                              top=0.4),
            *[tor((0.24 - 0.04 * k, 0.06, 0.24 - 0.04 * k), (0.2 + 0.12 * k, 0.1, 0), YELLOW, rot=(0, 0, 90), tube=0.25)
              for k in range(3)],
            rbox((0.16, 0.4, 0.2), (-0.2, -0.22, 0), SLATE, r=0.5, rot=(0, 0, 15)), sph(0.14, (-0.1, 0.34, 0), LIME)]


# --- Pack29: kitchenware ------------------------------------------------------------------------

def colander():
    parts = [lathe([(0, 0), (0.3, 0), (0.5, 0.8), (0.46, 0.8), (0.0, 0.1)], (0.9, 0.5, 0.9), (0, 0, 0), RED, rot=(180, 0, 0))]
    for x, y in [(-0.2, 0.0), (0.0, 0.0), (0.2, 0.0), (-0.1, -0.12), (0.1, -0.12)]:
        parts.append(disc(0.06, 0.06, (x, y, 0.38 - abs(x) * 0.4), CREAM, bevel=0.3))
    parts += [rbox((0.2, 0.08, 0.1), (-0.52, 0.2, 0), RED, r=0.5), rbox((0.2, 0.08, 0.1), (0.52, 0.2, 0), RED, r=0.5)]
    return parts


def mixing_bowl():
    return [lathe([(0, 0), (0.3, 0), (0.46, 0.3), (0.5, 0.9), (0.47, 0.9), (0.0, 0.5)], (1.0, 0.6, 0.9), (0, 0, 0), BLUE),
            sph((0.8, 0.2, 0.7), (0, 0.22, 0), CREAM), seg((0.1, 0.2), (0.44, 0.56), 0.06, TAN)]


def pepper_mill():
    prof = [(0, 0), (0.4, 0), (0.44, 0.2), (0.3, 0.5), (0.3, 0.6), (0.46, 0.8), (0.4, 0.92), (0.1, 0.96), (0.1, 1.0),
            (0, 1.0)]
    return [lathe(prof, (0.5, 1.1, 0.5), (0, 0, 0), BROWN), sph(0.1, (0, 0.56, 0), SILVER)]


def salt_shaker():
    prof = [(0, 0), (0.4, 0), (0.42, 0.5), (0.36, 0.66), (0.0, 0.7)]
    return [lathe(prof, (0.56, 0.8, 0.56), (0, -0.12, 0), WHITE),
            lathe([(0, 0), (0.36, 0), (0.3, 0.6), (0.0, 0.8)], (0.5, 0.3, 0.5), (0, 0.36, 0), SILVER),
            *[disc(0.04, 0.04, (x, 0.42, 0.12), SLATE, bevel=0.3) for x in (-0.06, 0.06)]]


def cutting_board():
    board = rounded([(-0.45, -0.4), (0.45, -0.4), (0.45, 0.3), (0.15, 0.3), (0.15, 0.5), (-0.15, 0.5), (-0.15, 0.3),
                     (-0.45, 0.3)], 2)
    return [ext(board, (0.9, 1.1, 0.12), (0, 0, 0), LIME, bevel=0.3), disc(0.12, 0.14, (0, 0.3, 0), CREAM, bevel=0.3),
            sph((0.3, 0.2, 0.16), (-0.1, -0.1, 0.1), RED), sph((0.2, 0.2, 0.16), (0.2, -0.14, 0.1), GREEN)]


def spatula():
    return [rbox((0.4, 0.44, 0.06), (0, 0.3, 0), ORANGE, r=0.3), *[rbox((0.04, 0.26, 0.07), (x, 0.32, 0), shade(ORANGE,
                                                                                                        -0.3), r=0.5)
                                                                    for x in (-0.1, 0.0, 0.1)],
            seg((0, 0.06), (0, -0.6), 0.1, DARK)]


def blender():
    return [lathe([(0, 0), (0.3, 0), (0.46, 1.0), (0.0, 1.0)], (0.56, 0.66, 0.52), (0, 0.14, 0), ICE),
            cyl((0.58, 0.08), (0, 0.5, 0), GREEN, bevel=0.3), rbox((0.56, 0.36, 0.5), (0, -0.36, 0), GREEN, r=0.3),
            disc(0.14, 0.04, (0, -0.36, 0.25), WHITE, bevel=0.3), sph((0.3, 0.3, 0.3), (0, 0.06, 0), shade(GREEN, 0.4))]


def grater():
    parts = [lathe([(0, 0), (0.5, 0), (0.4, 1.0), (0, 1.0)], (0.56, 0.86, 0.4), (0, -0.08, 0), SILVER, segments=4,
                   rot=(0, 45, 0)),
             ring(0.26, 0.08, (0, 0.42, 0), DARK, tube=0.26, arc=180)]
    for y in (-0.3, -0.14, 0.02, 0.18):
        for x in (-0.08, 0.08):
            parts.append(rbox((0.08, 0.03, 0.06), (x, y, 0.17 - (y + 0.3) * 0.06), SLATE, r=0.5))
    return parts


# --- Pack30: band -------------------------------------------------------------------------------

def saxophone():
    return [seg((0.1, 0.5), (0.06, -0.2), 0.16, GOLD), ring(0.4, 0.16, (-0.1, -0.24, 0), GOLD, tube=0.22, arc=180,
                                                             rz=180),
            cone((0.34, 0.4, 0.34), (-0.28, 0.0, 0), GOLD, rot=(0, 0, 10), top=0.4, bevel=0.05),
            seg((0.1, 0.5), (0.3, 0.6), 0.08, SLATE),
            *[disc(0.08, 0.06, (0.1 - 0.01 * k, 0.3 - 0.14 * k, 0.08), CREAM, bevel=0.3) for k in range(4)]]


def xylophone():
    parts = [rbox((1.1, 0.06, 0.1), (0, 0.2, 0), TEAL, r=0.4), rbox((1.1, 0.06, 0.1), (0, -0.2, 0), TEAL, r=0.4),
             rbox((1.16, 0.1, 0.6), (0, -0.32, -0.2), TEAL, r=0.3)]
    cols = [RED, ORANGE, YELLOW, GREEN, CYAN, BLUE]
    for k, c in enumerate(cols):
        h = 0.7 - 0.07 * k
        parts.append(rbox((0.14, h, 0.08), (-0.42 + 0.17 * k, 0, 0.06), c, r=0.4))
    parts += [seg((0.3, 0.4), (0.5, 0.64), 0.04, TAN, z=0.12), sph(0.1, (0.3, 0.4, 0.12), RED)]
    return parts


def banjo():
    return [disc(0.62, 0.16, (0, -0.24, 0), TAN, bevel=0.3), disc(0.52, 0.18, (0, -0.24, 0), CREAM, bevel=0.3),
            rbox((0.1, 0.7, 0.08), (0, 0.38, 0.02), BROWN, r=0.4), rbox((0.16, 0.16, 0.08), (0, 0.76, 0.02), BROWN, r=0.4),
            *[cyl((0.01, 0.9, 0.01), (x, 0.26, 0.1), SLATE) for x in (-0.02, 0.02)]]


def flute():
    return [cyl((0.16, 1.2, 0.16), (0, 0, 0), SILVER, rot=(0, 0, -30), bevel=0.2),
            *[disc(0.08, 0.04, (0.5 * k * math.sin(math.radians(30)) * 0.3, -0.5 * k * 0.3 * math.cos(math.radians(30))
                                * -1, 0.08), GOLD, bevel=0.3) for k in range(-3, 3)],
            cyl((0.18, 0.08, 0.18), (-0.28, 0.49, 0), GOLD, rot=(0, 0, -30), bevel=0.3)]


def bongos():
    return [cone((0.52, 0.62, 0.52), (-0.26, 0.0, 0), ORANGE, rot=(0, 0, 180), top=0.7, bevel=0.05),
            cone((0.44, 0.54, 0.44), (0.26, -0.04, 0), ORANGE, rot=(0, 0, 180), top=0.7, bevel=0.05),
            cyl((0.54, 0.06, 0.54), (-0.26, 0.32, 0), CREAM, bevel=0.4), cyl((0.46, 0.06, 0.46), (0.26, 0.24, 0), CREAM,
                                                                             bevel=0.4),
            rbox((0.2, 0.12, 0.2), (0, 0.0, 0), DARK, r=0.3),
            *[tor((0.53 - 0.04 * k, 0.04, 0.53 - 0.04 * k), (-0.26, 0.22 - 0.26 * k, 0), CHOC, tube=0.1) for k in range(2)]]


def harmonica():
    parts = [rbox((1.1, 0.3, 0.24), (0, 0, 0), BLUE, r=0.4), rbox((1.0, 0.14, 0.26), (0, 0, 0), SILVER, r=0.3)]
    for k in range(7):
        parts.append(rbox((0.06, 0.08, 0.04), (-0.36 + 0.12 * k, 0, 0.13), SLATE, r=0.3))
    return parts


def electric_guitar():
    body = rounded([(-0.3, -0.5), (0.3, -0.5), (0.4, -0.3), (0.32, -0.05), (0.46, 0.2), (0.3, 0.28), (0.14, 0.06),
                    (-0.14, 0.06), (-0.2, 0.3), (-0.4, 0.2), (-0.32, -0.1), (-0.4, -0.3)], 2)
    return [ext(body, (0.62, 0.56, 0.16), (0, -0.22, 0), RED, bevel=0.4),
            rbox((0.1, 0.66, 0.08), (0, 0.32, 0.02), TAN, r=0.4), ext([(0, 0), (0.5, 0.2), (0.4, 0.6), (0, 0.5)],
                                                                   (0.16, 0.2, 0.08), (0.04, 0.72, 0.02), RED, bevel=0.3),
            rbox((0.22, 0.06, 0.04), (0, -0.18, 0.1), SLATE, r=0.4), rbox((0.22, 0.06, 0.04), (0, -0.32, 0.1), SLATE,
                                                                          r=0.4),
            *[cyl((0.01, 0.9, 0.01), (x, 0.14, 0.1), SILVER) for x in (-0.02, 0.02)]]


def metronome():
    return [lathe([(0, 0), (0.5, 0), (0.16, 1.0), (0, 1.0)], (0.7, 1.0, 0.4), (0, 0, 0), BROWN, segments=4,
                  rot=(0, 45, 0)),
            ext([(-0.5, 0), (0.5, 0), (0.2, 1.0), (-0.2, 1.0)], (0.36, 0.5, 0.04), (0, -0.12, 0.12), CREAM, bevel=0.2),
            seg((0, -0.26), (0.14, 0.3), 0.04, SILVER, z=0.16), rbox((0.1, 0.08, 0.06), (0.08, 0.06, 0.17), GOLD, r=0.4)]


# --- Pack31: sport gear -------------------------------------------------------------------------

def baseball():
    return [sph(0.86, (0, 0, 0), WHITE), tor((0.76, 0.04, 0.76), (0.22, 0, 0), RED, rot=(0, 0, 90), tube=0.05),
            tor((0.76, 0.04, 0.76), (-0.22, 0, 0), RED, rot=(0, 0, 90), tube=0.05)]


def baseball_bat():
    prof = [(0, 0), (0.2, 0.0), (0.12, 0.05), (0.1, 0.4), (0.3, 0.8), (0.34, 0.95), (0.0, 1.0)]
    return [lathe(prof, (0.3, 1.2, 0.3), (0, 0, 0), TAN, rot=(0, 0, -35)),
            tor((0.16, 0.05, 0.16), (0.08, -0.12, 0), DARK, rot=(0, 0, -35), tube=0.3)]


def volleyball():
    return [sph(0.9, (0, 0, 0), BLUE), tor((0.92, 0.06, 0.92), (0, 0, 0), YELLOW, rot=(90, 0, 0), tube=0.04),
            ring(0.8, 0.06, (-0.2, 0.1, 0.1), YELLOW, tube=0.06, arc=160, rz=-40),
            ring(0.8, 0.06, (0.2, 0.1, 0.1), YELLOW, tube=0.06, arc=160, rz=60)]


def sports_helmet():
    return [sph((0.9, 0.84, 0.84), (0, 0.06, 0), TEAL), rbox((0.9, 0.14, 0.8), (0, -0.3, 0), TEAL, r=0.5),
            *[seg((0.26, y), (0.56, y), 0.05, SILVER) for y in (-0.14, 0.0)], seg((0.56, -0.14), (0.56, 0.06), 0.05, SILVER),
            disc(0.16, 0.04, (-0.2, 0.0, 0.4), WHITE, bevel=0.3)]


def ping_pong_paddle():
    return [disc(0.8, 0.08, (0, 0.16, 0), SLATE, bevel=0.3), disc(0.82, 0.04, (0, 0.16, -0.05), RED, bevel=0.3),
            rbox((0.16, 0.44, 0.12), (0, -0.4, 0), TAN, r=0.5), sph(0.18, (0.34, -0.24, 0.06), WHITE)]


def gold_medal():
    return [disc(0.62, 0.12, (0, -0.2, 0), GOLD, bevel=0.4), star((0.3, 0.3, 0.06), (0, -0.2, 0.07), shade(GOLD, 0.3)),
            ext([(-0.5, 0.5), (-0.2, 0.5), (0.1, -0.5), (-0.1, -0.5)], (0.3, 0.6, 0.04), (-0.12, 0.3, -0.02), BLUE,
                bevel=0.2),
            ext([(0.5, 0.5), (0.2, 0.5), (-0.1, -0.5), (0.1, -0.5)], (0.3, 0.6, 0.04), (0.12, 0.3, -0.03), RED, bevel=0.2)]


def stopwatch():
    return [disc(0.82, 0.26, (0, -0.06, 0), GREEN, bevel=0.4), disc(0.52, 0.08, (0, -0.06, 0.1), WHITE, bevel=0.3),
            cyl((0.14, 0.14), (0, 0.42, 0), SILVER, bevel=0.3), cyl((0.2, 0.06), (0, 0.5, 0), RED, bevel=0.3),
            cap((0.04, 0.26), (0.06, 0.02, 0.15), RED, rot=(0, 0, -30)), disc(0.06, 0.04, (0, -0.06, 0.15), DARK, bevel=0.3)]


def snowboard():
    board = rounded([(-0.16, -0.5), (0.16, -0.5), (0.2, -0.4), (0.16, 0.0), (0.2, 0.4), (0.16, 0.5), (-0.16, 0.5),
                     (-0.2, 0.4), (-0.16, 0.0), (-0.2, -0.4)], 3)
    return [ext(board, (0.4, 1.2, 0.08), (0, 0, 0), CYAN, bevel=0.4), rbox((0.3, 0.14, 0.1), (0, 0.2, 0.06), DARK, r=0.4),
            rbox((0.3, 0.14, 0.1), (0, -0.2, 0.06), DARK, r=0.4), star((0.2, 0.2, 0.02), (0, 0, 0.045), WHITE)]


# --- Pack32: backyard ---------------------------------------------------------------------------

def garden_gnome():
    return [cone((0.4, 0.44), (0, 0.34, 0), RED, bevel=0.1), sph(0.3, (0, 0.08, 0), SKIN), sph((0.1, 0.08, 0.06),
                                                                                           (0, 0.06, 0.16), PINK),
            egg((0.34, 0.4, 0.24), (0, -0.1, 0.06), WHITE, rot=(0, 0, 180), sharp=0.3),
            egg((0.5, 0.5, 0.44), (0, -0.32, 0), BLUE, sharp=0.2), sph((0.2, 0.1, 0.2), (-0.12, -0.56, 0.04), BROWN),
            sph((0.2, 0.1, 0.2), (0.12, -0.56, 0.04), BROWN), *dot_eyes(0.14, 0.14, 0.1, 0.04)]


def rake():
    parts = [seg((0, -0.6), (0, 0.24), 0.07, TAN), rbox((0.6, 0.1, 0.1), (0, 0.3, 0), ORANGE, r=0.4)]
    for k in range(6):
        parts.append(cone((0.05, 0.2, 0.05), (-0.25 + 0.1 * k, 0.44, 0), ORANGE))
    return parts


def garden_hose():
    return [tor((0.8, 0.2, 0.8), (0, 0, 0), GREEN, rot=(90, 0, 0), tube=0.16),
            tor((0.56, 0.2, 0.56), (0, 0, 0.02), GREEN, rot=(90, 0, 0), tube=0.24),
            seg((0.4, -0.1), (0.5, -0.5), 0.08, GREEN), cone((0.1, 0.16), (0.52, -0.56, 0), YELLOW, rot=(0, 0, 165))]


def mailbox():
    return [rbox((0.5, 0.36, 0.4), (0, 0.12, 0), RED, r=0.2), cyl((0.4, 0.5, 0.5), (0, 0.3, 0), RED, rot=(0, 0, 90),
                                                                bevel=0.1),
            cyl((0.08, 0.6), (0, -0.3, 0), BROWN), rbox((0.06, 0.24, 0.06), (0.3, 0.36, 0), YELLOW, r=0.4),
            rbox((0.1, 0.06, 0.06), (0.34, 0.46, 0), YELLOW, r=0.4), rbox((0.3, 0.04, 0.04), (0, 0.2, 0.21), WHITE, r=0.3)]


def beehive():
    parts = []
    for k in range(5):
        d = 0.5 + 0.4 * math.sin(math.radians(30 + 30 * k))
        parts.append(tor((d, 0.22, d * 0.9), (0, -0.36 + 0.18 * k, 0), GOLD, tube=0.3))
    parts += [disc(0.16, 0.1, (0, -0.28, 0.32), CHOC, bevel=0.3), sph((0.18, 0.12, 0.12), (0.36, 0.24, 0.2), YELLOW),
              cyl((0.04, 0.12, 0.04), (0.36, 0.24, 0.2), DARK, rot=(0, 0, 90))]
    return parts


def pinecone():
    parts = [egg((0.56, 0.9, 0.5), (0, 0, 0), BROWN, rot=(0, 0, 180), sharp=0.3)]
    for k in range(5):
        y = 0.26 - 0.13 * k
        w = 0.5 - 0.07 * k
        for x in (-w / 3, 0.0, w / 3):
            parts.append(sph((0.14, 0.09, 0.06), (x + (0.05 if k % 2 else 0), y, 0.22 - abs(x) * 0.5), shade(BROWN, -0.3)))
    parts.append(stem(0.12, 0.05, (0, 0.48, 0)))
    return parts


def daffodil():
    parts = flower(LEMON, ORANGE, n=6, petal=(0.38, 0.2, 0.08), r=0.22, centre=0.3, depth=0.2)
    parts += [cyl((0.3, 0.16, 0.3), (0, 0, 0.14), ORANGE, rot=(90, 0, 0), bevel=0.2)]
    parts += [seg((0, -0.3), (0, -0.74), 0.06, GREEN), leaf((0.34, 0.1, 0.05), (0.14, -0.56, 0), LEAF, 60)]
    return parts


def lavender():
    parts = [seg((x, -0.6), (x * 1.6, 0.1), 0.04, GREEN) for x in (-0.12, 0.0, 0.12)]
    for x in (-0.12, 0.0, 0.12):
        for k in range(5):
            parts.append(sph((0.12, 0.1, 0.1), (x * 1.7 + (0.03 if k % 2 else -0.03), 0.14 + 0.1 * k, 0), PURPLE))
    parts.append(rbox((0.4, 0.1, 0.12), (0, -0.3, 0), TAN, r=0.4))
    return parts


# --- Pack33: workshop ---------------------------------------------------------------------------

def axe():
    return [rbox((0.12, 0.9, 0.12), (0.06, -0.08, 0), TAN, r=0.5),
            ext([(0, 0.2), (0.35, 0.4), (0.5, 0.0), (0.35, -0.4), (0, -0.2)], (0.56, 0.66, 0.16), (-0.2, 0.24, 0), RED,
                bevel=0.3),
            ext([(0.44, 0.4), (0.5, 0.0), (0.44, -0.4), (0.38, 0.0)], (0.1, 0.46, 0.1), (-0.34, 0.28, 0), SILVER,
                bevel=0.2)]


def hand_saw():
    blade = [(-0.5, -0.1), (0.4, -0.2), (0.4, 0.2), (-0.5, 0.05)]
    parts = [ext(blade, (1.0, 0.4, 0.04), (-0.1, 0, 0), SILVER, bevel=0.2)]
    for k in range(8):
        parts.append(cone((0.06, 0.06, 0.04), (-0.56 + 0.11 * k, -0.16 + 0.01 * k, 0), SILVER, rot=(0, 0, 180)))
    parts += [blob([(-0.2, -0.3), (0.2, -0.3), (0.25, 0.3), (-0.15, 0.3)], (0.3, 0.5, 0.14), (0.46, 0.02, 0), ORANGE),
              rbox((0.1, 0.2, 0.16), (0.46, 0.02, 0), shade(ORANGE, -0.25), r=0.5)]
    return parts


def hard_hat():
    return [sph((0.9, 0.7, 0.8), (0, 0.04, 0), YELLOW), cyl((1.1, 0.08, 0.96), (0, -0.28, 0), YELLOW, bevel=0.4),
            rbox((0.14, 0.5, 0.84), (0, 0.2, 0), shade(YELLOW, -0.1), r=0.5), rbox((0.3, 0.12, 0.04), (0, -0.08, 0.4),
                                                                                  WHITE, r=0.3)]


def clamp():
    return [ring(0.8, 0.18, (0, 0, 0), BLUE, tube=0.18, arc=270, rz=-45 + 90),
            seg((0.28, -0.28), (0.28, 0.3), 0.07, SILVER, z=0.0), rbox((0.3, 0.1, 0.14), (0.28, 0.36, 0), SLATE, r=0.4),
            rbox((0.2, 0.1, 0.2), (0.28, -0.34, 0), SLATE, r=0.3)]


def paint_can():
    return [cyl((0.8, 0.86, 0.8), (0, -0.06, 0), PURPLE, bevel=0.08), cyl((0.82, 0.06, 0.82), (0, 0.37, 0), SILVER,
                                                                         bevel=0.3),
            ring(0.86, 0.06, (0, 0.2, 0), SLATE, tube=0.08, arc=180), sph((0.3, 0.4, 0.1), (0.16, 0.22, 0.36), VIOLET),
            rbox((0.5, 0.3, 0.02), (0, -0.1, 0.4), WHITE, r=0.3)]


def paintbrush():
    return [rbox((0.18, 0.6, 0.12), (0, -0.3, 0), BROWN, r=0.6), rbox((0.3, 0.18, 0.14), (0, 0.08, 0), SILVER, r=0.3),
            ext([(-0.5, 0), (0.5, 0), (0.35, 0.8), (0, 1.0), (-0.35, 0.8)], (0.3, 0.36, 0.12), (0, 0.34, 0), CREAM,
                bevel=0.3),
            ext([(-0.5, 0), (0.5, 0), (0, 1.0)], (0.3, 0.16, 0.13), (0, 0.48, 0), BLUE, bevel=0.3)]


def ladder():
    parts = [rbox((0.1, 1.2, 0.1), (x, 0, 0), ORANGE, r=0.4) for x in (-0.24, 0.24)]
    for k in range(5):
        parts.append(rbox((0.5, 0.07, 0.08), (0, -0.44 + 0.22 * k, 0), ORANGE, r=0.4))
    return parts


def pickaxe():
    return [rbox((0.1, 1.0, 0.1), (0, -0.06, 0), TAN, r=0.5),
            ring(1.0, 0.12, (0, 0.06, 0), SLATE, tube=0.12, arc=120, rz=150),
            rbox((0.16, 0.14, 0.14), (0, 0.44, 0), SLATE, r=0.3)]


# --- Pack34: bathroom ---------------------------------------------------------------------------

def toothbrush():
    return [rbox((0.14, 1.0, 0.12), (0, -0.06, 0), CYAN, r=0.6, rot=(0, 0, -20)),
            rbox((0.16, 0.3, 0.16), (0.2, 0.38, 0.1), WHITE, r=0.3, rot=(0, 0, -20)),
            rbox((0.12, 0.26, 0.1), (0.22, 0.38, 0.2), shade(CYAN, 0.5), r=0.3, rot=(0, 0, -20))]


def toothpaste():
    return [ext([(-0.3, -0.5), (0.3, -0.5), (0.2, 0.4), (-0.2, 0.4)], (0.5, 0.9, 0.24), (0, 0.04, 0), WHITE, bevel=0.3),
            rbox((0.52, 0.1, 0.08), (0, -0.44, 0), WHITE, r=0.3), cyl((0.2, 0.14), (0, 0.56, 0), RED, bevel=0.2),
            rbox((0.3, 0.26, 0.02), (0, 0.0, 0.12), RED, r=0.3), rbox((0.3, 0.08, 0.02), (0, 0.0, 0.13), BLUE, r=0.3)]


def soap_bar():
    return [rbox((0.9, 0.56, 0.32), (0, -0.1, 0), PINK, r=0.9), rbox((0.4, 0.14, 0.02), (0, -0.1, 0.16),
                                                                     shade(PINK, -0.15), r=0.5),
            sph(0.22, (-0.2, 0.34, 0), ICE), sph(0.14, (0.1, 0.42, 0), ICE), sph(0.1, (0.3, 0.28, 0), ICE)]


def shampoo_bottle():
    prof = [(0, 0), (0.4, 0), (0.5, 0.3), (0.44, 0.7), (0.2, 0.84), (0.2, 0.9), (0, 0.9)]
    return [lathe(prof, (0.6, 0.9, 0.42), (0, -0.08, 0), GREEN), rbox((0.2, 0.16, 0.16), (0, 0.44, 0), WHITE, r=0.3),
            rbox((0.08, 0.08, 0.24), (0, 0.5, 0.1), WHITE, r=0.3), rbox((0.34, 0.26, 0.02), (0, -0.06, 0.2), WHITE, r=0.4)]


def towel():
    return [rbox((0.8, 1.0, 0.16), (0, 0, 0), BLUE, r=0.4), *[rbox((0.82, 0.08, 0.18), (0, y, 0), WHITE, r=0.4)
                                                             for y in (-0.3, 0.3)],
            cyl((0.2, 0.9, 0.2), (0, 0.46, 0.04), shade(BLUE, 0.2), rot=(0, 0, 90), bevel=0.4)]


def comb():
    parts = [rbox((1.0, 0.2, 0.08), (0, 0.2, 0), ORANGE, r=0.5)]
    for k in range(10):
        parts.append(rbox((0.05, 0.4, 0.06), (-0.44 + 0.098 * k, -0.08, 0), ORANGE, r=0.5))
    return parts


def sponge():
    parts = [rbox((0.9, 0.6, 0.4), (0, 0, 0), YELLOW, r=0.3)]
    for x, y in [(-0.24, 0.1), (0.0, -0.1), (0.24, 0.12), (0.3, -0.14), (-0.3, -0.16), (0.06, 0.16)]:
        parts.append(sph((0.08, 0.08, 0.04), (x, y, 0.2), shade(YELLOW, -0.25)))
    parts.append(rbox((0.92, 0.14, 0.42), (0, -0.24, 0), GREEN, r=0.3))
    return parts


def hair_dryer():
    return [cap((0.4, 0.8, 0.36), (0, 0.2, 0), PURPLE, rot=(0, 0, 90)),
            cyl((0.3, 0.2, 0.3), (0.46, 0.2, 0), shade(PURPLE, -0.2), rot=(0, 0, 90), bevel=0.2),
            rbox((0.18, 0.5, 0.22), (-0.12, -0.22, 0), PURPLE, r=0.5, rot=(0, 0, -12)),
            cyl((0.3, 0.05, 0.3), (-0.4, 0.2, 0), SLATE, rot=(0, 0, 90), bevel=0.3),
            rbox((0.06, 0.1, 0.06), (-0.09, -0.12, 0.1), WHITE, r=0.4)]


# --- Pack35: beach ------------------------------------------------------------------------------

def beach_ball():
    parts = [sph(0.9, (0, 0, 0), YELLOW)]
    for k, c in enumerate([RED, WHITE, BLUE]):
        a = 60 * k
        parts.append(sph((0.46, 0.905, 0.905), (0, 0, 0), c, rot=(0, a, 0)))
    parts.append(cyl((0.2, 0.93, 0.2), (0, 0, 0), WHITE, bevel=0.5))
    return parts


def sand_bucket():
    return [cone((0.7, 0.7, 0.7), (0, -0.08, 0), BLUE, rot=(0, 0, 180), top=0.72, bevel=0.08),
            ring(0.76, 0.06, (0, 0.18, 0), YELLOW, tube=0.08, arc=180),
            cyl((0.74, 0.08, 0.74), (0, 0.26, 0), shade(BLUE, 0.25), bevel=0.3),
            star((0.24, 0.24, 0.04), (0, -0.1, 0.32), YELLOW)]


def sandcastle():
    return [rbox((0.9, 0.4, 0.5), (0, -0.26, 0), SAND, r=0.2), cyl((0.28, 0.56, 0.28), (-0.3, 0.1, 0), SAND, bevel=0.1),
            cyl((0.28, 0.56, 0.28), (0.3, 0.1, 0), SAND, bevel=0.1), cyl((0.34, 0.4, 0.34), (0, 0.04, 0), SAND, bevel=0.1),
            *[rbox((0.08, 0.08, 0.28), (x, 0.42, 0), SAND, r=0.2) for x in (-0.38, -0.22, 0.22, 0.38)],
            rbox((0.16, 0.2, 0.04), (0, -0.34, 0.25), shade(SAND, -0.3), r=0.3),
            cyl((0.02, 0.24), (0, 0.34, 0), BROWN), ext([(0, 0), (0.5, 0.25), (0, 0.5)], (0.16, 0.1, 0.02),
                                                         (0.08, 0.42, 0), RED, bevel=0.2)]


def flip_flop():
    sole = rounded([(-0.2, -0.5), (0.2, -0.5), (0.26, 0.0), (0.24, 0.4), (0.0, 0.52), (-0.24, 0.4), (-0.26, 0.0)], 3)
    return [ext(sole, (0.54, 1.1, 0.1), (0, 0, 0), PINK, bevel=0.4), ring(0.4, 0.06, (0, 0.02, 0.08), YELLOW, tube=0.2,
                                                                      arc=180, rz=0),
            sph(0.08, (0, 0.22, 0.08), YELLOW)]


def sunglasses():
    return [rbox((0.42, 0.34, 0.1), (-0.26, 0, 0), DARK, r=0.6), rbox((0.42, 0.34, 0.1), (0.26, 0, 0), DARK, r=0.6),
            rbox((0.16, 0.06, 0.06), (0, 0.1, 0), DARK, r=0.4), rbox((0.2, 0.1, 0.02), (-0.32, 0.06, 0.05), SLATE, r=0.5),
            rbox((0.2, 0.1, 0.02), (0.2, 0.06, 0.05), SLATE, r=0.5)]


def surfboard():
    board = rounded([(0.0, -0.5), (0.18, -0.3), (0.2, 0.1), (0.1, 0.4), (0.0, 0.5), (-0.1, 0.4), (-0.2, 0.1),
                     (-0.18, -0.3)], 3)
    return [ext(board, (0.4, 1.2, 0.08), (0, 0, 0), ORANGE, bevel=0.4, rot=(0, 0, -25)),
            ext(board, (0.06, 1.1, 0.09), (0, 0, 0), WHITE, bevel=0.4, rot=(0, 0, -25)),
            ext([(0, 0), (0.5, 0), (0, 0.5)], (0.1, 0.14, 0.04), (-0.18, -0.46, -0.04), ORANGE, bevel=0.2)]


def palm_tree():
    parts = [seg((-0.1, -0.6), (0.04, 0.26), 0.14, BROWN)]
    for a in (10, 60, 120, 170, 220, -40):
        c, s_ = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(sph((0.5, 0.14, 0.06), (0.04 + 0.24 * c, 0.28 + 0.16 * s_, 0), GREEN, rot=(0, 0, a)))
    parts += [sph(0.12, (0.0, 0.2, 0.04), CHOC), sph(0.12, (0.1, 0.22, 0.04), CHOC)]
    return parts


def lifebuoy():
    parts = [ring(1.0, 0.3, (0, 0, 0), RED, tube=0.3)]
    for k in range(4):
        parts.append(ring(1.01, 0.31, (0, 0, 0), WHITE, tube=0.3, arc=30, rz=45 + 90 * k - 15))
    return parts


# --- Pack36: pirates ----------------------------------------------------------------------------

def pirate_hat():
    hat = [(-0.5, 0.0), (-0.3, 0.05), (-0.2, 0.4), (0.0, 0.48), (0.2, 0.4), (0.3, 0.05), (0.5, 0.0), (0.3, -0.14),
           (-0.3, -0.14)]
    return [blob(hat, (1.1, 0.66, 0.3), (0, 0, 0), DARK, rounds=2), sph((0.2, 0.18, 0.06), (0, 0.08, 0.15), WHITE),
            *[cap((0.04, 0.2, 0.04), (0, -0.08, 0.16), WHITE, rot=(0, 0, a)) for a in (45, -45)],
            rbox((1.0, 0.05, 0.31), (0, -0.1, 0), GOLD, r=0.4)]


def cannon():
    return [cyl((0.32, 0.8, 0.32), (0.06, 0.08, 0), SLATE, rot=(0, 0, -70), bevel=0.3),
            tor((0.34, 0.08, 0.34), (0.43, 0.22, 0), GREY, rot=(0, 0, -70), tube=0.3),
            *wheels((-0.1,), -0.2, d=0.42, z=0.2, hub=BROWN), rbox((0.5, 0.12, 0.36), (-0.04, -0.3, 0), BROWN, r=0.3)]


def treasure_map():
    return [rbox((0.9, 0.8, 0.04), (0, 0, 0), SAND, r=0.3), cyl((0.16, 0.84, 0.16), (-0.46, 0, 0), TAN, bevel=0.4),
            cyl((0.16, 0.84, 0.16), (0.46, 0, 0), TAN, bevel=0.4),
            *[sph((0.04, 0.03, 0.03), (x, y, 0.03), RED) for x, y in [(-0.2, -0.2), (-0.1, -0.1), (0.0, -0.05),
                                                                      (0.1, 0.04)]],
            *[cap((0.04, 0.16, 0.03), (0.2, 0.12, 0.03), RED, rot=(0, 0, a)) for a in (45, -45)],
            sph((0.3, 0.2, 0.04), (-0.14, 0.2, 0.02), GREEN)]


def pirate_hook():
    return [ring(0.5, 0.1, (0.0, 0.24, 0), SILVER, tube=0.2, arc=220, rz=-40), cone((0.08, 0.12), (0.24, 0.14, 0), SILVER,
                                                                                rot=(0, 0, 120)),
            seg((-0.25, 0.24), (-0.25, -0.1), 0.1, SILVER),
            cone((0.5, 0.4, 0.5), (-0.25, -0.32, 0), NAVY, rot=(0, 0, 180), top=0.6, bevel=0.1)]


def barrel():
    prof = [(0, 0), (0.42, 0), (0.5, 0.5), (0.42, 1.0), (0, 1.0)]
    return [lathe(prof, (0.8, 0.96, 0.8), (0, 0, 0), BROWN, rot=(0, 0, 90)),
            *[tor((0.02 + 2 * (0.42 + 0.08 * (1 - abs(t) / 0.48 * 1.0)) * 0.4, 0.05, 0.84), (t, 0, 0), SLATE,
                  rot=(0, 0, 90), tube=0.05) for t in (-0.3, 0.3)]]


def ship_wheel():
    parts = [ring(0.8, 0.12, (0, 0, 0), TAN, tube=0.12), disc(0.24, 0.16, (0, 0, 0), BROWN, bevel=0.3)]
    for k in range(8):
        a = 22.5 * 2 * k
        c, s_ = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(seg((0.1 * c, 0.1 * s_), (0.52 * c, 0.52 * s_), 0.07, TAN))
        parts.append(sph(0.1, (0.54 * c, 0.54 * s_, 0), BROWN))
    return parts


def spyglass():
    return [cyl((0.3, 0.36, 0.3), (0.3, 0.16, 0), GOLD, rot=(0, 0, -70), bevel=0.1),
            cyl((0.24, 0.36, 0.24), (0.0, 0.05, 0), BROWN, rot=(0, 0, -70), bevel=0.1),
            cyl((0.18, 0.3, 0.18), (-0.3, -0.06, 0), GOLD, rot=(0, 0, -70), bevel=0.1),
            tor((0.31, 0.06, 0.31), (0.46, 0.22, 0), shade(GOLD, -0.25), rot=(0, 0, -70), tube=0.2)]


def message_bottle():
    prof = [(0, 0), (0.46, 0), (0.5, 0.5), (0.3, 0.7), (0.16, 0.78), (0.16, 1.0), (0, 1.0)]
    return [lathe(prof, (0.5, 1.1, 0.5), (0, 0, 0), GREEN, rot=(0, 0, -60)),
            cyl((0.12, 0.16, 0.12), (0.42, 0.25, 0), TAN, rot=(0, 0, -60), bevel=0.3),
            rbox((0.3, 0.12, 0.12), (-0.08, -0.06, 0.0), CREAM, r=0.6, rot=(0, 0, 30))]


def pirate_flag():
    return [seg((-0.4, -0.6), (-0.4, 0.5), 0.07, BROWN), rbox((0.8, 0.6, 0.06), (0.02, 0.2, 0), RED, r=0.2),
            sph((0.22, 0.2, 0.06), (0.02, 0.24, 0.04), WHITE), *dot_eyes(0.25, 0.07, 0.08, 0.05),
            *[cap((0.04, 0.36, 0.03), (0.02, 0.08, 0.04), WHITE, rot=(0, 0, a)) for a in (60, -60)]]


def packs():
    return {
        "Pack25": {"Pineapple": pineapple, "Mango": mango, "Avocado": avocado, "DragonFruit": dragon_fruit,
                   "Passionfruit": passionfruit, "Lychee": lychee, "Starfruit": starfruit, "Apricot": apricot},
        "Pack26": {"Truffle": truffle, "RockCandy": rock_candy, "Gumdrop": gumdrop, "Licorice": licorice,
                   "CaramelCube": caramel_cube, "Bonbon": bonbon, "Peppermint": peppermint, "BubbleGum": bubble_gum},
        "Pack27": {"BouncyBall": bouncy_ball, "PuzzlePiece": puzzle_piece, "JackInTheBox": jack_in_the_box,
                   "Marble": marble, "ToyPlane": toy_plane, "WindUpMouse": wind_up_mouse, "ToySoldier": toy_soldier,
                   "Abacus": abacus},
        "Pack28": {"SpaceShuttle": space_shuttle, "MoonRover": moon_rover, "Telescope": telescope, "Galaxy": galaxy,
                   "ShootingStar": shooting_star, "Neptune": neptune, "Jupiter": jupiter, "RayGun": ray_gun},
        "Pack29": {"Colander": colander, "MixingBowl": mixing_bowl, "PepperMill": pepper_mill,
                   "SaltShaker": salt_shaker, "CuttingBoard": cutting_board, "Spatula": spatula, "Blender": blender,
                   "Grater": grater},
        "Pack30": {"Saxophone": saxophone, "Xylophone": xylophone, "Banjo": banjo, "Flute": flute, "Bongos": bongos,
                   "Harmonica": harmonica, "ElectricGuitar": electric_guitar, "Metronome": metronome},
        "Pack31": {"Baseball": baseball, "BaseballBat": baseball_bat, "Volleyball": volleyball,
                   "SportsHelmet": sports_helmet, "PingPongPaddle": ping_pong_paddle, "GoldMedal": gold_medal,
                   "Stopwatch": stopwatch, "Snowboard": snowboard},
        "Pack32": {"GardenGnome": garden_gnome, "Rake": rake, "GardenHose": garden_hose, "Mailbox": mailbox,
                   "Beehive": beehive, "Pinecone": pinecone, "Daffodil": daffodil, "Lavender": lavender},
        "Pack33": {"Axe": axe, "HandSaw": hand_saw, "HardHat": hard_hat, "Clamp": clamp, "PaintCan": paint_can,
                   "Paintbrush": paintbrush, "Ladder": ladder, "Pickaxe": pickaxe},
        "Pack34": {"Toothbrush": toothbrush, "Toothpaste": toothpaste, "SoapBar": soap_bar,
                   "ShampooBottle": shampoo_bottle, "Towel": towel, "Comb": comb, "Sponge": sponge,
                   "HairDryer": hair_dryer},
        "Pack35": {"BeachBall": beach_ball, "SandBucket": sand_bucket, "Sandcastle": sandcastle, "FlipFlop": flip_flop,
                   "Sunglasses": sunglasses, "Surfboard": surfboard, "PalmTree": palm_tree, "Lifebuoy": lifebuoy},
        "Pack36": {"PirateHat": pirate_hat, "TreasureMap": treasure_map, "PirateHook": pirate_hook,
                   "Barrel": barrel, "ShipWheel": ship_wheel, "Spyglass": spyglass, "MessageBottle": message_bottle,
                   "PirateFlag": pirate_flag},
    }
