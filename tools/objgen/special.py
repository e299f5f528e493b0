"""Butterflies, eggs, the seasonal folders, the special packs and the tutorial templates."""

from kit import *  # noqa: F401,F403
import packs_b


# --- Butterflies --------------------------------------------------------------------------------

def butterfly(c, spot=WHITE, shape="round", body=None, second=None):
    second = second or shade(c, -0.15)
    body = body or shade(c, -0.55)
    parts = [cap((0.12, 0.7), (0, 0, 0.04), body), sph(0.14, (0, 0.36, 0.04), body),
             seg((-0.04, 0.4), (-0.16, 0.62), 0.03, body), seg((0.04, 0.4), (0.16, 0.62), 0.03, body),
             sph(0.06, (-0.17, 0.63, 0), body), sph(0.06, (0.17, 0.63, 0), body)]
    for s_ in (-1, 1):
        if shape == "round":
            parts += [sph((0.5, 0.5, 0.06), (s_ * 0.28, 0.16, 0), c, rot=(0, 0, s_ * 20)),
                      sph((0.36, 0.36, 0.06), (s_ * 0.22, -0.22, 0), second, rot=(0, 0, -s_ * 20))]
        elif shape == "pointed":
            parts += [ext([(0, 0), (0.5, 0.4), (0.44, -0.05)], (0.5, 0.46, 0.06), (s_ * 0.26, 0.18, 0), c, bevel=0.4,
                          rot=(0, 0 if s_ > 0 else 180, 0)),
                      ext([(0, 0), (0.4, -0.1), (0.2, -0.5)], (0.36, 0.4, 0.06), (s_ * 0.18, -0.2, 0), second,
                          bevel=0.4, rot=(0, 0 if s_ > 0 else 180, 0))]
        elif shape == "tails":
            parts += [sph((0.5, 0.44, 0.06), (s_ * 0.28, 0.18, 0), c, rot=(0, 0, s_ * 25)),
                      sph((0.3, 0.34, 0.06), (s_ * 0.18, -0.18, 0), second, rot=(0, 0, -s_ * 20)),
                      cap((0.08, 0.3, 0.05), (s_ * 0.2, -0.42, 0), second, rot=(0, 0, s_ * 15))]
        parts += [sph((0.14, 0.14, 0.07), (s_ * 0.32, 0.2, 0.01), spot), sph((0.1, 0.1, 0.07), (s_ * 0.22, -0.24, 0.01),
                                                                             spot)]
    return parts


def butterflies():
    return {"BlueMorpho": butterfly(BLUE, spot=SKY), "Monarch": butterfly(ORANGE, spot=DARK, shape="pointed"),
            "Swallowtail": butterfly(YELLOW, spot=DARK, shape="tails"), "PinkButterfly": butterfly(PINK, spot=WHITE),
            "GreenWing": butterfly(LIME, spot=DARKGREEN, shape="pointed"),
            "PurpleEmperor": butterfly(PURPLE, spot=WHITE, shape="tails"),
            "RedAdmiral": butterfly(RED, spot=WHITE, shape="pointed", second=shade(RED, -0.3)),
            "CyanButterfly": butterfly(CYAN, spot=NAVY, shape="round", second=TEAL)}


# --- Eggs ---------------------------------------------------------------------------------------

EGG = (0.72, 1.0, 0.7)


def egg_surface_z(x, y):
    """Depth of the egg's front surface at picture point (x, y) (approximate)."""
    rx, ry, rz = EGG[0] / 2, EGG[1] / 2, EGG[2] / 2
    t = 1 - (x / rx) ** 2 - (y / ry) ** 2
    return rz * math.sqrt(max(0.0, t))


def decorated_egg(base, deco, c, c2=None):
    parts = [egg(EGG, (0, 0, 0), base, sharp=0.3)]
    c2 = c2 or c
    if deco == "bands":
        for y in (-0.16, 0.14):
            w = 2 * EGG[0] / 2 * math.sqrt(1 - (y / 0.5) ** 2) * (1 - 0.15 * (y > 0))
            parts.append(tor((w + 0.03, 0.08, w * EGG[2] / EGG[0] + 0.03), (0, y, 0), c, tube=0.1))
    elif deco == "dots":
        for x, y in [(-0.16, 0.2), (0.14, 0.1), (-0.1, -0.12), (0.18, -0.24), (0.0, 0.34), (-0.2, -0.3)]:
            parts.append(sph((0.12, 0.12, 0.06), (x, y, egg_surface_z(x, y) - 0.01), c))
    elif deco == "zigzag":
        pts = [(-0.5 + 0.125 * i, 0.12 if i % 2 else -0.12) for i in range(9)]
        band = pts + [(x, y - 0.1) for x, y in reversed(pts)]
        parts.append(ext(band, (0.74, 0.24, 0.1), (0, 0.0, 0.31), c, bevel=0.3))
        parts.append(ext(band, (0.74, 0.24, 0.1), (0, 0.0, -0.31), c, bevel=0.3))
    elif deco == "stars":
        for x, y in [(-0.12, 0.18), (0.12, -0.04), (-0.08, -0.26), (0.04, 0.36)]:
            parts.append(star((0.18, 0.18, 0.05), (x, y, egg_surface_z(x, y) - 0.01), c))
    elif deco == "hearts":
        for x, y in [(-0.1, 0.16), (0.12, -0.06), (-0.06, -0.28)]:
            parts.append(heart((0.18, 0.16, 0.05), (x, y, egg_surface_z(x, y) - 0.01), c))
    elif deco == "halves":
        parts.append(egg((EGG[0] + 0.02, EGG[1] * 0.52, EGG[2] + 0.02), (0, -0.24, 0), c, sharp=0.0))
    elif deco == "crack":
        parts = [egg((0.72, 0.56, 0.7), (0, -0.22, 0), base, sharp=0.0),
                 ext([(-0.5, 0.0), (-0.3, 0.4), (-0.1, 0.0), (0.1, 0.4), (0.3, 0.0), (0.5, 0.4), (0.5, -0.3),
                      (-0.5, -0.3)], (0.72, 0.2, 0.7), (0, 0.08, 0), base, bevel=0.1),
                 sph(0.4, (0, 0.22, 0), c), cone((0.08, 0.08), (0, 0.2, 0.2), ORANGE, rot=(90, 0, 0)),
                 *dot_eyes(0.28, 0.18, 0.14, 0.05)]
    elif deco == "speckles":
        for x, y in [(-0.2, 0.1), (0.1, 0.26), (0.2, -0.1), (-0.06, -0.2), (0.0, 0.06), (-0.16, -0.34), (0.14, 0.4),
                     (0.22, 0.12), (-0.24, 0.3)]:
            parts.append(sph((0.05, 0.05, 0.03), (x, y, egg_surface_z(x, y)), c))
    elif deco == "flowers":
        for x, y in [(-0.08, 0.12), (0.1, -0.18)]:
            z = egg_surface_z(x, y) - 0.01
            parts += [sph((0.1, 0.1, 0.04), (x + 0.07 * math.cos(a), y + 0.07 * math.sin(a), z), c)
                      for a in (0, 1.26, 2.51, 3.77, 5.03)]
            parts.append(sph((0.07, 0.07, 0.05), (x, y, z + 0.01), c2))
    elif deco == "gems":
        parts.append(tor((0.74, 0.06, 0.72), (0, -0.02, 0), c, tube=0.1))
        for x in (-0.2, 0.0, 0.2):
            parts.append(sph((0.1, 0.1, 0.08), (x, -0.02, egg_surface_z(x, 0) + 0.02), c2, flat=True, segments=6))
    elif deco == "bow":
        parts.append(tor((0.74, 0.06, 0.72), (0, 0.0, 0), c, tube=0.1))
        parts += [sph((0.2, 0.14, 0.1), (x, 0.04, 0.36), c, rot=(0, 0, -x * 100)) for x in (-0.1, 0.1)]
    elif deco == "vstripes":
        for a in (0, 60, 120):
            parts.append(sph((0.1, 1.005, 0.71), (0, 0, 0), c, rot=(0, a, 0)))
    elif deco == "wave":
        pts = [(-0.5 + 0.05 * i, 0.08 * math.sin(i * 0.9)) for i in range(21)]
        band = pts + [(x, y - 0.1) for x, y in reversed(pts)]
        parts.append(ext(band, (0.74, 0.2, 0.08), (0, 0.12, 0.3), c, bevel=0.3))
        parts.append(ext(band, (0.64, 0.2, 0.08), (0, -0.18, 0.3), c2, bevel=0.3))
    return parts


def pack_eggs():
    return {"GoldenEgg": decorated_egg(GOLD, "speckles", WHITE), "RobinEgg": decorated_egg(SKY, "speckles", CHOC),
            "PolkaEgg": decorated_egg(RED, "dots", WHITE), "HatchingEgg": decorated_egg(CREAM, "crack", YELLOW),
            "StarryEgg": decorated_egg(NAVY, "stars", YELLOW), "ZigzagEgg": decorated_egg(LIME, "zigzag", PURPLE),
            "HeartEgg": decorated_egg(PINK, "hearts", RED), "JewelEgg": decorated_egg(PURPLE, "gems", GOLD, CYAN)}


def special_eggs():
    return {"BandedEgg": decorated_egg(BLUE, "bands", YELLOW), "DottedEgg": decorated_egg(YELLOW, "dots", ORANGE),
            "ZagEgg": decorated_egg(ORANGE, "zigzag", WHITE), "StarEgg": decorated_egg(PURPLE, "stars", WHITE),
            "LoveEgg": decorated_egg(WHITE, "hearts", PINK), "TwoToneEgg": decorated_egg(LIME, "halves", OLIVE),
            "ChickEgg": decorated_egg(TAN, "crack", YELLOW),
            "SpeckledEgg": decorated_egg(GREEN, "speckles", LIME), "BlossomEgg": decorated_egg(PINK, "flowers", WHITE,
                                                                                             YELLOW),
            "FabergeEgg": decorated_egg(RED, "gems", GOLD, WHITE), "RibbonEgg": decorated_egg(CYAN, "bow", MAGENTA),
            "StripyEgg": decorated_egg(CHOC, "vstripes", shade(CHOC, 0.5))}


# --- Halloween ----------------------------------------------------------------------------------

def jack_o_lantern():
    parts = [sph((0.5, 0.8, 0.66), (0, 0, 0), ORANGE)] + \
        [sph((0.4, 0.76, 0.6), (x, 0, 0), ORANGE) for x in (-0.3, -0.14, 0.14, 0.3)]
    parts += [ext([(-0.5, -0.4), (0.5, -0.4), (0.0, 0.5)], (0.16, 0.14, 0.06), (x, 0.1, 0.31), DARK, bevel=0.2)
              for x in (-0.16, 0.16)]
    parts += [ext([(-0.5, 0.2), (-0.25, 0.0), (0.0, 0.2), (0.25, 0.0), (0.5, 0.2), (0.3, -0.3), (-0.3, -0.3)],
                  (0.4, 0.16, 0.06), (0, -0.14, 0.3), DARK, bevel=0.2),
              cyl((0.12, 0.2), (0.02, 0.44, 0), STEM, rot=(0, 0, -15), bevel=0.3)]
    return parts


def ghost():
    g = [(-0.4, -0.5), (-0.26, -0.36), (-0.13, -0.5), (0.0, -0.36), (0.13, -0.5), (0.26, -0.36), (0.4, -0.5), (0.42, 0.1),
         (0.3, 0.42), (0.0, 0.52), (-0.3, 0.42), (-0.42, 0.1)]
    return [blob(g, (0.86, 1.0, 0.44), (0, 0, 0), WHITE, rounds=2, bevel=0.5),
            *[sph((0.12, 0.18, 0.08), (x, 0.14, 0.2), DARK) for x in (-0.14, 0.14)],
            sph((0.12, 0.14, 0.08), (0, -0.06, 0.2), DARK), *cheeks(0.0, 0.19, 0.44, 0.08)]


def bat():
    wing = [(0.0, 0.1), (0.3, 0.36), (0.5, 0.2), (0.44, 0.0), (0.34, 0.08), (0.24, -0.06), (0.12, 0.02), (0.0, -0.1)]
    return [ext(mirror_x(list(reversed(wing))),
                (1.2, 0.6, 0.08), (0, 0, 0), PLUM, bevel=0.4),
            sph((0.34, 0.4, 0.3), (0, 0.0, 0.02), PLUM), *[cone((0.1, 0.14, 0.08), (x, 0.2, 0), PLUM) for x in (-0.08, 0.08)],
            *[sph((0.07, 0.07, 0.05), (x, 0.06, 0.15), YELLOW) for x in (-0.06, 0.06)],
            *[cone((0.03, 0.06), (x, -0.06, 0.14), WHITE, rot=(0, 0, 180)) for x in (-0.03, 0.03)]]


def witch_hat():
    return [cone((0.6, 0.9, 0.6), (0.04, 0.16, 0), PURPLE, rot=(0, 0, -12), bevel=0.05),
            cyl((1.2, 0.08, 1.0), (0, -0.3, 0), PURPLE, bevel=0.4), cyl((0.62, 0.14, 0.6), (0, -0.2, 0), GREEN, bevel=0.2),
            rbox((0.16, 0.16, 0.04), (0, -0.2, 0.31), GOLD, r=0.2)]


def candy_corn():
    return [cone((0.9, 1.0, 0.46), (0, 0, 0), YELLOW, top=0.0, bevel=0.3, rot=(0, 0, 180)),
            part("cone", (0.62, 0.42, 0.48), (0, -0.04, 0), (0, 0, 180), ORANGE, top=0.56, bevel=0.2),
            part("cone", (0.3, 0.3, 0.26), (0, -0.36, 0), (0, 0, 180), WHITE, bevel=0.3)]


def cauldron():
    return [sph((0.9, 0.7, 0.8), (0, -0.1, 0), DARKGREEN), tor((0.76, 0.12, 0.68), (0, 0.2, 0), DARKGREEN, tube=0.2),
            cyl((0.66, 0.06, 0.58), (0, 0.22, 0), LIME, bevel=0.4), *[sph(d, (x, y, 0), LIME) for x, y, d in
                                                                        [(-0.1, 0.32, 0.16), (0.14, 0.36, 0.12),
                                                                         (0.0, 0.46, 0.1)]],
            *[cap((0.1, 0.2), (x, -0.48, 0), DARK) for x in (-0.26, 0.26)]]


def spider():
    parts = [sph((0.5, 0.56, 0.44), (0, -0.1, 0), DARK), sph(0.3, (0, 0.26, 0), DARK)]
    for s_ in (-1, 1):
        for k in range(4):
            y = 0.22 - 0.12 * k
            parts.append(seg((s_ * 0.12, y), (s_ * 0.4, y + 0.14), 0.05, DARK))
            parts.append(seg((s_ * 0.4, y + 0.14), (s_ * 0.56, y - 0.12), 0.05, DARK))
    parts += eyes(0.3, 0.13, 0.14, 0.1, pupil=RED)
    return parts


def tombstone():
    stone = [(-0.36, -0.5), (0.36, -0.5), (0.36, 0.2)] + arc_pts(0, 0.2, 0.36, 0.3, 0, 180, 10)[1:] + [(-0.36, 0.2)]
    return [ext(stone, (0.76, 1.0, 0.26), (0, 0.04, 0), GREY, bevel=0.3),
            rbox((0.3, 0.06, 0.04), (0, 0.14, 0.14), SLATE, r=0.4), rbox((0.06, 0.34, 0.04), (0, 0.1, 0.14), SLATE, r=0.4),
            rbox((0.9, 0.12, 0.4), (0, -0.48, 0), GREEN, r=0.5)]


def frankenstein():
    return [rbox((0.7, 0.86, 0.5), (0, 0, 0), LIME, r=0.35), rbox((0.74, 0.24, 0.54), (0, 0.36, 0), DARK, r=0.3),
            *dot_eyes(0.08, 0.26, 0.28, 0.1), rbox((0.36, 0.05, 0.04), (0, -0.18, 0.26), DARK, r=0.4),
            *[cyl((0.08, 0.14), (x, -0.06, 0), SILVER, rot=(0, 0, 90), bevel=0.3) for x in (-0.4, 0.4)],
            *[rbox((0.03, 0.1, 0.03), (x, -0.18, 0.26), DARK, r=0.3) for x in (-0.12, 0.12)]]


def mummy():
    parts = [cap((0.56, 1.0, 0.46), (0, 0, 0), TAN)]
    for k in range(6):
        parts.append(tor((0.57, 0.05, 0.47), (0, -0.34 + 0.14 * k, 0), shade(TAN, -0.15), rot=(0, 0, (k % 2) * 16 - 8),
                         tube=0.1))
    parts += eyes(0.22, 0.22, 0.2, 0.14)
    return parts


def broomstick():
    return [seg((-0.4, 0.56), (0.14, -0.14), 0.07, BROWN),
            cone((0.46, 0.5, 0.3), (0.26, -0.3, 0), AMBER, rot=(0, 0, 40), top=0.3, bevel=0.1),
            tor((0.22, 0.07, 0.18), (0.14, -0.14, 0), RED, rot=(0, 0, 40), tube=0.3)]


def candy_apple():
    return [sph((0.8, 0.74, 0.74), (0, -0.06, 0), RED), cyl((0.9, 0.08, 0.86), (0, -0.38, 0), shade(RED, -0.25), bevel=0.4),
            seg((0, 0.2), (0.06, 0.66), 0.06, TAN), sph((0.16, 0.22, 0.08), (-0.2, 0.06, 0.34), shade(RED, 0.5))]


def halloween():
    return {"JackOLantern": jack_o_lantern(), "Ghost": ghost(), "Bat": bat(), "WitchHat": witch_hat(),
            "CandyCorn": candy_corn(), "Cauldron": cauldron(), "Spider": spider(), "Tombstone": tombstone(),
            "Frankenstein": frankenstein(), "Mummy": mummy(), "Broomstick": broomstick(), "CandyApple": candy_apple()}


# --- Christmas ----------------------------------------------------------------------------------

def christmas_tree():
    parts = [rbox((0.2, 0.2, 0.2), (0, -0.5, 0), BROWN, r=0.3)]
    parts += [cone((0.96 - 0.24 * k, 0.44, 0.6 - 0.12 * k), (0, -0.26 + 0.24 * k, 0), DARKGREEN, bevel=0.1) for k in
              range(3)]
    parts += [sph(0.1, (x, y, 0.26 - (y + 0.3) * 0.2), c) for x, y, c in [(-0.26, -0.3, RED), (0.2, -0.24, GOLD),
                                                                         (-0.1, -0.02, GOLD), (0.16, 0.06, RED),
                                                                         (0.0, 0.26, RED)]]
    parts.append(star((0.24, 0.24, 0.08), (0, 0.58, 0), YELLOW))
    return parts


def candy_cane():
    parts = [seg((0.16, 0.2), (0.16, -0.6), 0.18, RED), ring(0.5, 0.18, (-0.0, 0.2, 0), RED, tube=0.36, arc=180, rz=180)]
    parts += [part("torus", (0.19, 0.05, 0.19), (0.16, y, 0), (0, 0, 20), WHITE, tube=0.3) for y in (-0.5, -0.3, -0.1, 0.1)]
    return parts


def snowman():
    return [sph(0.66, (0, -0.26, 0), WHITE), sph(0.46, (0, 0.24, 0), WHITE), *dot_eyes(0.3, 0.21, 0.14, 0.06),
            cone((0.08, 0.24), (0, 0.22, 0.3), ORANGE, rot=(90, 0, 0)), tor((0.44, 0.1, 0.4), (0, 0.04, 0), RED, tube=0.3),
            cyl((0.3, 0.26), (0, 0.56, 0), DARK, bevel=0.1), cyl((0.46, 0.05), (0, 0.44, 0), DARK, bevel=0.3),
            *[sph(0.06, (0, y, 0.32), DARK) for y in (-0.16, -0.3)]]


def christmas_star():
    # The four-pointed star of the nativity, so it never passes for the five-pointed one.
    return [star((0.8, 1.1, 0.3), (0, 0, 0), YELLOW, points=4, inner=0.34, bevel=0.4),
            star((0.56, 0.56, 0.26), (0, 0, -0.02), shade(YELLOW, 0.45), points=4, inner=0.34, bevel=0.4,
                 rot=(0, 0, 45)),
            sph((0.2, 0.2, 0.3), (0, 0, 0), WHITE)]


def blue_bauble():
    return [sph(0.86, (0, -0.06, 0), BLUE), cyl((0.2, 0.12), (0, 0.42, 0), GOLD, bevel=0.2),
            ring(0.14, 0.04, (0, 0.54, 0), GOLD, tube=0.3), tor((0.88, 0.06, 0.88), (0, -0.06, 0), WHITE, tube=0.06),
            *[star((0.12, 0.12, 0.04), (x, y, 0.38), WHITE) for x, y in [(-0.16, 0.1), (0.18, -0.2)]],
            sph((0.14, 0.2, 0.08), (-0.16, 0.12, 0.36), shade(BLUE, 0.5))]


def christmas_stocking():
    s = [(-0.2, 0.5), (0.22, 0.5), (0.22, -0.1), (0.46, -0.26), (0.42, -0.5), (0.0, -0.5), (-0.2, -0.3)]
    return [blob(s, (0.76, 1.0, 0.28), (0, 0, 0), TEAL, rounds=2), rbox((0.56, 0.22, 0.32), (-0.1, 0.44, 0), WHITE, r=0.6),
            star((0.16, 0.16, 0.04), (-0.02, 0.04, 0.14), YELLOW)]


def gingerbread_man():
    g = [(0.0, 0.5), (0.16, 0.44), (0.16, 0.28), (0.46, 0.16), (0.42, 0.02), (0.18, 0.06), (0.28, -0.44), (0.1, -0.5),
         (0.0, -0.22)]
    return [ext(mirror_x(g), (0.9, 1.0, 0.16), (0, 0, 0),
                BROWN, bevel=0.4),
            *dot_eyes(0.36, 0.09, 0.1, 0.05, c=WHITE), smile(0.28, 0.09, 0.1, 0.025, c=WHITE),
            *[sph(0.07, (0, y, 0.08), c) for y, c in [(0.1, RED), (-0.04, GREEN)]],
            *[rbox((0.12, 0.03, 0.02), (x, 0.12, 0.08), WHITE, r=0.4) for x in (-0.32, 0.32)]]


def reindeer():
    return animal_head(TAN, ears="cat", inner_ear=CREAM, muzzle_c=CREAM, nose_c=RED, size=(0.8, 0.8, 0.6),
                       extra=[seg((-0.2, 0.36), (-0.4, 0.66), 0.06, BROWN), seg((-0.32, 0.54), (-0.5, 0.56), 0.05, BROWN),
                              seg((0.2, 0.36), (0.4, 0.66), 0.06, BROWN), seg((0.32, 0.54), (0.5, 0.56), 0.05, BROWN),
                              sph(0.16, (0, -0.14, 0.36), RED)])


def jingle_bell():
    return [sph(0.8, (0, -0.04, 0), SILVER), tor((0.82, 0.06, 0.82), (0, -0.02, 0), GREY, tube=0.06),
            rbox((0.4, 0.06, 0.06), (0, -0.16, 0.38), DARK, r=0.5), disc(0.1, 0.06, (0, -0.08, 0.38), DARK, bevel=0.3),
            ring(0.2, 0.06, (0, 0.42, 0), SILVER, tube=0.3), sph((0.3, 0.14, 0.12), (0.1, 0.44, 0.06), RED, rot=(0, 0, 20))]


def wreath():
    parts = [ring(0.9, 0.24, (0, 0, 0), LIME, tube=0.3)]
    for k in range(10):
        a = math.radians(36 * k)
        parts.append(sph((0.2, 0.1, 0.08), (0.34 * math.cos(a), 0.34 * math.sin(a), 0.1), GREEN,
                         rot=(0, 0, 36 * k + 60)))
    parts += [sph(0.1, (0.34 * math.cos(math.radians(a)), 0.34 * math.sin(math.radians(a)), 0.14), RED) for a in
              (50, 170, 290)]
    parts += [sph((0.22, 0.16, 0.1), (x, -0.4, 0.12), RED, rot=(0, 0, -x * 100)) for x in (-0.1, 0.1)]
    return parts


def present_box():
    return [rbox((0.8, 0.66, 0.66), (0, -0.12, 0), PURPLE, r=0.2), rbox((0.88, 0.16, 0.74), (0, 0.24, 0), PURPLE, r=0.3),
            box((0.14, 0.86, 0.7), (0, -0.02, 0), GOLD), box((0.86, 0.14, 0.7), (0, -0.12, 0), GOLD),
            ring(0.26, 0.08, (-0.12, 0.4, 0), GOLD, tube=0.3), ring(0.26, 0.08, (0.12, 0.4, 0), GOLD, tube=0.3)]


def nutcracker():
    return [cyl((0.34, 0.36, 0.34), (0, 0.5, 0), DARK, bevel=0.2), sph((0.32, 0.34, 0.3), (0, 0.22, 0), SKIN),
            rbox((0.2, 0.1, 0.1), (0, 0.08, 0.14), WHITE, r=0.4), rbox((0.4, 0.44, 0.32), (0, -0.14, 0), NAVY, r=0.3),
            rbox((0.42, 0.06, 0.33), (0, -0.3, 0), GOLD, r=0.3), *[cap((0.14, 0.3), (x, -0.5, 0), NAVY) for x in (-0.1, 0.1)],
            *dot_eyes(0.26, 0.15, 0.1, 0.04), *[cap((0.1, 0.34), (x, -0.12, 0), RED) for x in (-0.26, 0.26)]]


def christmas():
    return {"ChristmasTree": christmas_tree(), "CandyCane": candy_cane(), "Snowman": snowman(),
            "ChristmasStar": christmas_star(), "BlueBauble": blue_bauble(), "ChristmasStocking": christmas_stocking(),
            "GingerbreadMan": gingerbread_man(), "Reindeer": reindeer(), "JingleBell": jingle_bell(), "Wreath": wreath(),
            "PresentBox": present_box(), "Nutcracker": nutcracker()}


# --- Special pack 1: sea ------------------------------------------------------------------------

def manatee():
    return [egg((0.56, 1.0, 0.5), (0, 0, 0), GREY, rot=(0, 0, -90), sharp=0.3), sph((0.3, 0.26, 0.3), (0.46, -0.02, 0),
                                                                                   SILVER),
            ext([(0, 0), (-0.5, 0.5), (-0.5, -0.5)], (0.3, 0.46, 0.1), (-0.6, 0, 0), GREY, bevel=0.4),
            sph((0.3, 0.14, 0.1), (0.1, -0.26, 0.1), GREY, rot=(0, 0, -40)), *dot_eyes(0.08, 0.25, 0.12, 0.05, x=0.34)]


def sea_turtle():
    return [sph((0.7, 0.8, 0.36), (0, 0, 0), TEAL), *[poly((0.16, 0.16, 0.06), (x, y, 0.16), shade(TEAL, -0.3), n=6)
                                                      for x, y in [(0, 0.0), (-0.16, 0.16), (0.16, 0.16), (-0.16, -0.16),
                                                                   (0.16, -0.16), (0, 0.28), (0, -0.28)]],
            sph((0.26, 0.28, 0.2), (0, 0.5, 0), LIME), *[sph((0.4, 0.16, 0.08), (s_ * 0.4, 0.2, 0), LIME,
                                                             rot=(0, 0, s_ * 30)) for s_ in (-1, 1)],
            *[sph((0.26, 0.12, 0.08), (s_ * 0.3, -0.34, 0), LIME, rot=(0, 0, -s_ * 30)) for s_ in (-1, 1)],
            *dot_eyes(0.54, 0.1, 0.12, 0.05)]


def hammerhead():
    return [egg((0.36, 1.0, 0.34), (0, 0, 0), SLATE, rot=(0, 0, 90), sharp=0.3),
            rbox((0.14, 0.5, 0.16), (0.5, 0.0, 0), SLATE, r=0.6), *[sph(0.06, (0.52, y, 0.06), DARK) for y in (-0.22, 0.22)],
            ext([(0, 0), (0.3, 0), (0.1, 0.5)], (0.2, 0.3, 0.1), (0.0, 0.26, 0), SLATE, bevel=0.3),
            ext([(0, 0), (-0.3, 0.5), (-0.15, 0), (-0.3, -0.4)], (0.2, 0.4, 0.1), (-0.56, 0.04, 0), SLATE, bevel=0.3)]


def swordfish():
    return fish_body(BLUE, length=0.9, height=0.44, depth=0.3, tail="fork") + [
        cone((0.06, 0.5), (0.66, 0.02, 0), SILVER, rot=(0, 0, -90)),
        ext([(0, 0), (0.2, 0), (-0.2, 0.5)], (0.3, 0.34, 0.08), (0.0, 0.32, 0), NAVY, bevel=0.3)]


def angelfish():
    return [ext([(0.5, 0.0), (0.0, 0.5), (-0.3, 0.2), (-0.5, 0.0), (-0.3, -0.2), (0.0, -0.5)], (0.9, 1.1, 0.22),
                (0, 0, 0), YELLOW, bevel=0.5),
            *[cap((0.06, 0.8, 0.05), (x, 0, 0.1), DARK) for x in (-0.1, 0.14)],
            sph((0.12, 0.12, 0.06), (0.26, 0.04, 0.1), WHITE), sph((0.06, 0.06, 0.05), (0.28, 0.04, 0.13), DARK)]


def eel():
    return [ring(0.7, 0.18, (-0.16, 0.06, 0), LIME, tube=0.24, arc=180, rz=180),
            ring(0.5, 0.18, (0.26, 0.06, 0), LIME, tube=0.34, arc=180, rz=0),
            sph(0.22, (-0.5, 0.06, 0), LIME), *eyes(0.12, 0.1, 0.1, 0.08, x=-0.52), cone((0.14, 0.2), (0.5, 0.14, 0), LIME)]


def shrimp():
    parts = []
    for k in range(6):
        a = math.radians(200 - 30 * k)
        parts.append(sph(0.34 - 0.03 * k, (0.3 * math.cos(a), 0.3 * math.sin(a), 0), CORAL))
    parts += [ext([(0, 0), (0.5, 0.3), (0.4, -0.3)], (0.24, 0.26, 0.06), (0.34, 0.2, 0), CORAL, bevel=0.3,
                  rot=(0, 0, 60)),
              seg((-0.36, -0.06), (-0.6, 0.3), 0.02, CORAL), seg((-0.36, -0.06), (-0.56, 0.4), 0.02, CORAL),
              sph(0.06, (-0.34, 0.02, 0.12), DARK)]
    return parts


def beluga():
    return [sph((0.9, 0.6, 0.52), (0, 0, 0), WHITE), sph((0.4, 0.34, 0.4), (0.3, 0.16, 0), WHITE),
            ext([(0, 0), (0.2, 0.05), (0.5, 0.4), (0.25, 0.2), (0.3, 0.5), (0.1, 0.2)], (0.34, 0.4, 0.12),
                (-0.56, 0.1, 0), WHITE, bevel=0.3), *dot_eyes(0.16, 0.24, 0.1, 0.05, x=0.34),
            smile(0.04, 0.25, 0.14, 0.03, c=SLATE)]


def otter():
    return [egg((0.56, 0.9, 0.44), (0, -0.06, 0), BROWN, sharp=0.2), sph((0.4, 0.36, 0.36), (0, 0.4, 0), BROWN),
            sph((0.26, 0.18, 0.16), (0, 0.32, 0.14), TAN), sph((0.08, 0.06, 0.05), (0, 0.36, 0.22), DARK),
            *dot_eyes(0.46, 0.17, 0.14, 0.05), egg((0.36, 0.5, 0.14), (0, -0.06, 0.2), TAN),
            sph((0.2, 0.16, 0.14), (0, 0.06, 0.26), PEACH), *[disc(0.1, 0.04, (x, 0.56, 0), BROWN, bevel=0.4)
                                                              for x in (-0.16, 0.16)]]


def anemone():
    parts = [cyl((0.5, 0.4, 0.4), (0, -0.3, 0), MAGENTA, bevel=0.3)]
    for k in range(9):
        a = math.radians(20 + 17.5 * k)
        parts.append(seg((0.12 * math.cos(a), -0.1), (0.44 * math.cos(a), -0.1 + 0.5 * math.sin(a)), 0.1, MAGENTA))
        parts.append(sph(0.12, (0.44 * math.cos(a), -0.1 + 0.5 * math.sin(a), 0), PINK))
    return parts


def goldfish():
    return fish_body(ORANGE, length=0.8, height=0.6, depth=0.34, tail="fork") + [
        ext([(0, 0), (-0.5, 0.5), (-0.3, 0.0), (-0.5, -0.5)], (0.36, 0.66, 0.06), (-0.52, 0, 0), shade(ORANGE, 0.3),
            bevel=0.4)]


def anglerfish():
    return [sph((0.8, 0.66, 0.56), (0, -0.04, 0), PURPLE), seg((0.2, 0.28), (0.42, 0.56), 0.04, PURPLE),
            sph(0.16, (0.46, 0.6, 0), YELLOW), ext([(-0.5, 0.1), (0.5, 0.1), (0.4, -0.1), (-0.4, -0.1)], (0.5, 0.12, 0.1),
                                                   (0.2, -0.2, 0.26), DARK, bevel=0.2),
            *[cone((0.05, 0.1), (0.04 + 0.1 * k, -0.15, 0.3), WHITE, rot=(0, 0, 180)) for k in range(4)],
            sph((0.16, 0.16, 0.1), (0.14, 0.1, 0.26), WHITE), sph((0.08, 0.08, 0.06), (0.16, 0.1, 0.31), DARK),
            ext([(0, 0), (-0.5, 0.5), (-0.5, -0.5)], (0.3, 0.5, 0.1), (-0.5, 0, 0), PURPLE, bevel=0.3)]


def special_sea():
    return {"Manatee": manatee(), "SeaTurtle": sea_turtle(), "Hammerhead": hammerhead(), "Swordfish": swordfish(),
            "Angelfish": angelfish(), "Eel": eel(), "Shrimp": shrimp(), "Beluga": beluga(), "Otter": otter(),
            "Anemone": anemone(), "Goldfish": goldfish(), "Anglerfish": anglerfish()}


# --- Special pack 2: toy box --------------------------------------------------------------------

def toy_truck():
    return [rbox((0.7, 0.3, 0.5), (-0.14, 0.0, 0), YELLOW, r=0.3), rbox((0.34, 0.46, 0.48), (0.34, 0.08, 0), YELLOW, r=0.3),
            rbox((0.2, 0.18, 0.5), (0.38, 0.18, 0), SKY, r=0.4), *packs_b.wheels((-0.3, 0.34), -0.2, d=0.3)]


def dollhouse():
    return [rbox((0.8, 0.64, 0.46), (0, -0.2, 0), PINK, r=0.15), ext([(-0.5, 0), (0.5, 0), (0, 0.5)], (1.0, 0.5, 0.5),
                                                                    (0, 0.36, 0), MAGENTA, bevel=0.15),
            *[rbox((0.2, 0.18, 0.04), (x, -0.06, 0.23), SKY, r=0.3) for x in (-0.2, 0.2)],
            rbox((0.18, 0.26, 0.04), (0, -0.38, 0.23), WHITE, r=0.3), heart((0.16, 0.14, 0.04), (0, 0.34, 0.26), WHITE)]


def toy_boat():
    return [ext([(-0.5, 0.5), (0.5, 0.5), (0.36, -0.5), (-0.36, -0.5)], (1.0, 0.34, 0.46), (0, -0.24, 0), RED, bevel=0.3),
            rbox((0.4, 0.3, 0.36), (-0.06, 0.08, 0), WHITE, r=0.3), cyl((0.14, 0.26), (0.16, 0.28, 0), YELLOW, bevel=0.2),
            *[disc(0.08, 0.04, (x, 0.08, 0.18), SKY, bevel=0.3) for x in (-0.14, 0.02)]]


def kaleidoscope():
    return [cyl((0.3, 1.0, 0.3), (0, 0, 0), PURPLE, rot=(0, 0, -60), bevel=0.2),
            cyl((0.38, 0.14, 0.38), (0.4, 0.23, 0), GOLD, rot=(0, 0, -60), bevel=0.3),
            cyl((0.22, 0.1, 0.22), (-0.44, -0.25, 0), GOLD, rot=(0, 0, -60), bevel=0.3),
            *[star((0.1, 0.1, 0.03), (x, y, 0.15), c) for x, y, c in [(-0.1, -0.04, YELLOW), (0.12, 0.08, CYAN)]]]


def pogo_stick():
    return [seg((0, -0.56), (0, 0.5), 0.07, SILVER), rbox((0.5, 0.08, 0.1), (0, 0.5, 0), GREEN, r=0.5),
            rbox((0.4, 0.06, 0.2), (0, -0.26, 0), GREEN, r=0.4), cyl((0.16, 0.5, 0.16), (0, 0.06, 0), GREEN, bevel=0.3),
            *[tor((0.18, 0.04, 0.18), (0, -0.4 + 0.05 * k, 0), SILVER, tube=0.3) for k in range(3)]]


def trampoline():
    return [cyl((1.1, 0.1, 0.9), (0, 0.1, 0), BLUE, bevel=0.4), cyl((0.9, 0.12, 0.74), (0, 0.1, 0), SLATE, bevel=0.3),
            *[cyl((0.06, 0.4), (x, -0.16, z), SILVER) for x, z in [(-0.42, 0.2), (0.42, 0.2), (-0.42, -0.2), (0.42, -0.2)]]]


def toy_brick():
    return [rbox((0.9, 0.46, 0.5), (0, -0.08, 0), ORANGE, r=0.12),
            *[cyl((0.18, 0.12, 0.18), (x, 0.2, z), ORANGE, bevel=0.2) for x in (-0.3, -0.1, 0.1, 0.3) for z in (-0.12, 0.12)]]


def fidget_spinner():
    parts = [disc(0.34, 0.16, (0, 0, 0), TEAL, bevel=0.3), disc(0.16, 0.18, (0, 0, 0), SILVER, bevel=0.3)]
    for a in (90, 210, 330):
        c, s_ = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts += [disc(0.4, 0.14, (0.34 * c, 0.34 * s_, 0), TEAL, bevel=0.3),
                  disc(0.2, 0.16, (0.34 * c, 0.34 * s_, 0), SILVER, bevel=0.3),
                  seg((0, 0), (0.3 * c, 0.3 * s_), 0.22, TEAL, depth=0.14)]
    return parts


def music_box():
    return [rbox((0.9, 0.46, 0.6), (0, -0.2, 0), BROWN, r=0.2), rbox((0.92, 0.1, 0.62), (0, 0.06, 0), shade(BROWN, 0.2),
                                                                     r=0.3),
            cyl((0.06, 0.2), (0, 0.2, 0), GOLD), *[sph((0.2, 0.2, 0.18), (0, 0.38, 0), PINK)],
            cyl((0.3, 0.05), (0, 0.3, 0), PINK, bevel=0.3), seg((0.46, -0.2), (0.6, -0.2), 0.04, GOLD),
            rbox((0.04, 0.16, 0.04), (0.6, -0.2, 0), GOLD, r=0.4)]


def snow_globe():
    return [sph(0.76, (0, 0.12, 0), ICE), cyl((0.7, 0.24, 0.6), (0, -0.36, 0), RED, bevel=0.3),
            sph(0.22, (0, -0.06, 0), WHITE), sph(0.16, (0, 0.1, 0), WHITE),
            cone((0.2, 0.3), (0.2, -0.04, 0), DARKGREEN),
            *[sph(0.04, (x, y, 0.3), WHITE) for x, y in [(-0.2, 0.3), (0.1, 0.4), (0.2, 0.22), (-0.1, 0.1)]]]


def whistle():
    return [cyl((0.46, 0.5, 0.46), (0.06, -0.06, 0), SLATE, rot=(90, 0, 0), bevel=0.4),
            rbox((0.44, 0.2, 0.26), (-0.26, 0.08, 0), SLATE, r=0.4), rbox((0.12, 0.06, 0.27), (-0.14, 0.16, 0), DARK, r=0.3),
            ring(0.2, 0.05, (0.28, 0.2, 0), RED, tube=0.3), seg((0.36, 0.28), (0.56, 0.56), 0.04, RED)]


def hula_hoop():
    return [tor((1.1, 0.14, 1.1), (0, 0, 0), LIME, rot=(70, 0, 10), tube=0.08),
            *[part("torus", (1.12, 0.15, 1.12), (0, 0, 0), (70, 0, 10), PINK, tube=0.085, arc=20) for _ in range(1)]]


def special_toys():
    return {"ToyTruck": toy_truck(), "Dollhouse": dollhouse(), "ToyBoat": toy_boat(), "Kaleidoscope": kaleidoscope(),
            "PogoStick": pogo_stick(), "Trampoline": trampoline(), "ToyBrick": toy_brick(),
            "FidgetSpinner": fidget_spinner(), "MusicBox": music_box(), "SnowGlobe": snow_globe(), "Whistle": whistle(),
            "HulaHoop": hula_hoop()}


# --- Special pack 3: farm -----------------------------------------------------------------------

def sheep():
    parts = [sph((0.5, 0.46, 0.44), (x, y, 0), WHITE) for x, y in [(-0.2, 0.06), (0.16, 0.1), (0.0, -0.06),
                                                                   (-0.24, -0.14), (0.2, -0.12)]]
    parts += [sph((0.28, 0.34, 0.3), (0.44, 0.12, 0.06), SLATE), *dot_eyes(0.18, 0.2, 0.1, 0.05, x=0.46, c=WHITE),
              *[cap((0.1, 0.26), (x, -0.38, 0), SLATE) for x in (-0.24, -0.06, 0.12, 0.28)],
              sph((0.16, 0.1, 0.1), (0.34, 0.28, 0), SLATE, rot=(0, 0, 30))]
    return parts


def duckling():
    return [sph((0.7, 0.5, 0.5), (0, -0.14, 0), YELLOW), sph(0.44, (0.2, 0.22, 0), YELLOW),
            sph((0.2, 0.1, 0.16), (0.44, 0.2, 0), ORANGE), sph((0.07, 0.07, 0.05), (0.26, 0.28, 0.2), DARK),
            sph((0.3, 0.16, 0.1), (-0.1, -0.08, 0.22), AMBER, rot=(0, 0, -20)),
            ext([(0, 0), (-0.5, 0.4), (-0.3, 0)], (0.2, 0.2, 0.1), (-0.4, 0.0, 0), YELLOW, bevel=0.3)]


def turkey():
    parts = []
    for k, c in enumerate([RED, ORANGE, YELLOW, ORANGE, RED, ORANGE, YELLOW]):
        a = 30 + 20 * k
        parts.append(sph((0.2, 0.6, 0.06), (0.3 * math.cos(math.radians(a)), 0.3 * math.sin(math.radians(a)), -0.1), c,
                         rot=(0, 0, a - 90)))
    parts += [egg((0.56, 0.6, 0.5), (0, -0.14, 0.04), BROWN, sharp=0.1), sph(0.3, (0, 0.2, 0.1), BROWN),
              cone((0.08, 0.1), (0, 0.16, 0.26), YELLOW, rot=(90, 0, 0)), sph((0.06, 0.12, 0.05), (0.04, 0.08, 0.25), RED),
              *dot_eyes(0.26, 0.24, 0.12, 0.05)]
    return parts


def barn():
    return [rbox((0.9, 0.6, 0.5), (0, -0.2, 0), RED, r=0.1),
            ext([(-0.5, 0), (0.5, 0), (0.36, 0.3), (0, 0.45), (-0.36, 0.3)], (1.0, 0.46, 0.52), (0, 0.3, 0), RED, bevel=0.1),
            rbox((0.36, 0.4, 0.04), (0, -0.3, 0.25), WHITE, r=0.1), rbox((0.34, 0.04, 0.05), (0, -0.3, 0.26), RED, r=0.2,
                                                                         rot=(0, 0, 48)),
            rbox((0.34, 0.04, 0.05), (0, -0.3, 0.26), RED, r=0.2, rot=(0, 0, -48)),
            rbox((0.16, 0.14, 0.04), (0, 0.2, 0.27), WHITE, r=0.3)]


def hay_bale():
    return [cyl((0.8, 0.9, 0.8), (0, 0, 0), TAN, rot=(0, 0, 90), bevel=0.2),
            *[tor((0.81, 0.05, 0.81), (x, 0, 0), shade(TAN, -0.3), rot=(0, 0, 90), tube=0.06) for x in (-0.22, 0.22)],
            *[ring(0.5 - 0.2 * k, 0.04, (0.46, 0, 0), shade(TAN, -0.2), tube=0.1) for k in range(2)]]


def egg_basket():
    parts = [lathe([(0, 0), (0.4, 0), (0.5, 1.0), (0, 1.0)], (0.9, 0.46, 0.8), (0, -0.2, 0), ORANGE),
             ring(0.86, 0.08, (0, 0.1, 0), ORANGE, tube=0.1, arc=180)]
    for x in (-0.22, 0.0, 0.22):
        parts.append(egg((0.22, 0.3, 0.22), (x, 0.1, 0.02), WHITE if x else CREAM, sharp=0.3))
    return parts


def beetroot():
    return [egg((0.66, 0.7, 0.6), (0, -0.1, 0), MAROON, rot=(0, 0, 180), sharp=0.4), cone((0.08, 0.2), (0, -0.52, 0),
                                                                                     MAROON, rot=(0, 0, 180)),
            *[sph((0.16, 0.46, 0.06), (x, 0.42, 0), c, rot=(0, 0, -x * 80)) for x, c in [(-0.14, LEAF), (0.0, GREEN),
                                                                                      (0.14, LEAF)]],
            *[seg((x * 0.5, 0.24), (x, 0.3), 0.04, MAROON) for x in (-0.14, 0.0, 0.14)]]


def cabbage():
    return [sph(0.8, (0, 0, 0), LIME), *[sph((0.6, 0.7, 0.3), (x, -0.02, 0.16), shade(LIME, 0.2 * (k % 2)),
                                             rot=(0, 0, x * 90)) for k, x in enumerate((-0.16, 0.16))],
            sph((0.36, 0.4, 0.2), (0, 0.02, 0.3), shade(LIME, 0.3)), cap((0.03, 0.5, 0.02), (0, -0.02, 0.41), CREAM)]


def pitchfork():
    return [seg((0, -0.6), (0, 0.1), 0.08, TAN), rbox((0.4, 0.08, 0.08), (0, 0.14, 0), SILVER, r=0.5),
            *[cone((0.06, 0.44, 0.06), (x, 0.38, 0), SILVER, top=0.2) for x in (-0.16, 0.0, 0.16)]]


def mole():
    return [sph((0.8, 0.6, 0.56), (0, -0.1, 0), SLATE), sph((0.16, 0.12, 0.12), (0, 0.06, 0.28), PINK),
            *dot_eyes(0.16, 0.24, 0.2, 0.04), *[sph((0.2, 0.12, 0.14), (x, -0.2, 0.24), PINK) for x in (-0.22, 0.22)],
            cyl((0.8, 0.1, 0.6), (0, -0.42, 0), BROWN, bevel=0.4)]


def silo():
    return [cyl((0.5, 0.9, 0.5), (0, -0.1, 0), BLUE, bevel=0.05),
            lathe([(0, 0), (0.5, 0)] + [(0.5 * math.cos(math.radians(a)), 0.5 * math.sin(math.radians(a))) for a in
                                        range(15, 91, 15)], (0.54, 0.28, 0.54), (0, 0.48, 0), SILVER),
            *[tor((0.51, 0.04, 0.51), (0, y, 0), shade(BLUE, -0.2), tube=0.1) for y in (-0.3, 0.0, 0.3)]]


def grasshopper():
    return [cap((0.24, 0.8, 0.22), (-0.04, 0.0, 0), GREEN, rot=(0, 0, 80)), sph(0.24, (0.42, 0.08, 0), GREEN),
            seg((-0.06, 0.0), (0.12, 0.3), 0.06, GREEN), seg((0.12, 0.3), (-0.3, -0.2), 0.06, GREEN),
            seg((0.2, -0.02), (0.26, -0.22), 0.04, GREEN), sph((0.08, 0.08, 0.06), (0.46, 0.12, 0.1), DARK),
            seg((0.44, 0.18), (0.3, 0.5), 0.02, GREEN), seg((0.48, 0.18), (0.4, 0.52), 0.02, GREEN)]


def special_farm():
    return {"Sheep": sheep(), "Duckling": duckling(), "Turkey": turkey(), "Barn": barn(), "HayBale": hay_bale(),
            "EggBasket": egg_basket(), "Beetroot": beetroot(), "Cabbage": cabbage(), "Pitchfork": pitchfork(),
            "Mole": mole(), "Silo": silo(), "Grasshopper": grasshopper()}


# --- Special pack 4: sports day -----------------------------------------------------------------

def kettlebell():
    return [sph((0.8, 0.76, 0.7), (0, -0.12, 0), SLATE), ring(0.56, 0.14, (0, 0.26, 0), SLATE, tube=0.26, arc=200, rz=190),
            cyl((0.5, 0.06, 0.46), (0, -0.48, 0), SLATE, bevel=0.3)]


def jump_rope():
    return [ring(0.9, 0.06, (0, 0.2, 0), MAGENTA, tube=0.07, arc=240, rz=-30),
            *[cap((0.14, 0.4), (x, -0.3, 0), MAGENTA, rot=(0, 0, -x * 30)) for x in (-0.36, 0.36)]]


def golf_ball():
    parts = [sph(0.66, (0, 0.1, 0), WHITE)]
    for x, y in [(-0.14, 0.2), (0.0, 0.26), (0.14, 0.18), (-0.08, 0.04), (0.1, 0.02), (0.0, 0.36), (0.2, 0.3)]:
        parts.append(disc(0.06, 0.03, (x, y, egg_surface_z(x * 0.8, (y - 0.1) * 1.1) * 0.9 + 0.01), shade(WHITE, -0.15),
                          bevel=0.3))
    parts += [cone((0.3, 0.4), (0, -0.36, 0), RED, rot=(0, 0, 180), top=0.2), cyl((0.2, 0.04), (0, -0.17, 0), RED,
                                                                                   bevel=0.4)]
    return parts


def hockey_stick():
    return [seg((0.2, 0.6), (-0.04, -0.3), 0.1, TAN), ext([(-0.5, 0.3), (0.5, 0.3), (0.5, -0.3), (-0.4, -0.3)],
                                                          (0.44, 0.18, 0.1), (-0.2, -0.38, 0), TAN, bevel=0.3),
            rbox((0.12, 0.24, 0.12), (0.18, 0.5, 0), DARK, r=0.4), disc(0.24, 0.1, (0.24, -0.4, 0), DARK, bevel=0.3)]


def basketball_hoop():
    return [rbox((0.06, 0.6, 0.06), (0, 0.3, -0.2), SLATE, r=0.4),
            tor((0.46, 0.06, 0.36), (0, -0.08, 0.1), ORANGE, tube=0.1),
            *[seg((x, -0.08), (x * 0.6, -0.44), 0.03, WHITE, z=0.1) for x in (-0.2, -0.07, 0.07, 0.2)],
            sph(0.3, (0.3, -0.34, 0.2), ORANGE)]


def tennis_racket():
    return [ring(0.6, 0.1, (0, 0.2, 0), GREEN, tube=0.12, dy=0.8),
            part("cylinder", (0.52, 0.02, 0.72), (0, 0.2, 0), (90, 0, 0), WHITE, bevel=0.2),
            seg((0, -0.2), (0, -0.62), 0.1, GREEN), cap((0.12, 0.24), (0, -0.56, 0), DARK)]


def swim_goggles():
    return [rbox((0.36, 0.28, 0.16), (-0.22, 0, 0), CYAN, r=0.6), rbox((0.36, 0.28, 0.16), (0.22, 0, 0), CYAN, r=0.6),
            rbox((0.28, 0.2, 0.04), (-0.22, 0, 0.08), SKY, r=0.6), rbox((0.28, 0.2, 0.04), (0.22, 0, 0.08), SKY, r=0.6),
            ring(1.0, 0.05, (0, 0.1, -0.06), TEAL, tube=0.06, arc=180, rz=180)]


def archery_target():
    return [disc(1.0, 0.14, (0, 0, 0), RED, bevel=0.3), disc(0.8, 0.15, (0, 0, 0), WHITE, bevel=0.2),
            disc(0.56, 0.16, (0, 0, 0), RED, bevel=0.2), disc(0.34, 0.17, (0, 0, 0), WHITE, bevel=0.2),
            disc(0.14, 0.18, (0, 0, 0), YELLOW, bevel=0.2), seg((0.04, 0.04), (0.4, 0.4), 0.04, BROWN, z=0.14)]


def bow_and_arrow():
    return [ring(1.0, 0.08, (0.0, 0, 0), BROWN, tube=0.08, arc=160, rz=80),
            seg((0.09, 0.48), (0.09, -0.48), 0.015, WHITE), seg((-0.5, 0.0), (0.5, 0.0), 0.04, TAN),
            cone((0.1, 0.14), (0.56, 0, 0), SILVER, rot=(0, 0, -90)),
            ext([(0, 0), (-0.5, 0.5), (-0.3, 0), (-0.5, -0.5)], (0.2, 0.2, 0.04), (-0.5, 0, 0), RED, bevel=0.2)]


def punching_bag():
    return [cap((0.56, 1.0, 0.56), (0, -0.06, 0), PURPLE), cyl((0.58, 0.06, 0.58), (0, 0.26, 0), WHITE, bevel=0.3),
            cyl((0.58, 0.06, 0.58), (0, -0.36, 0), WHITE, bevel=0.3), seg((0, 0.42), (0, 0.62), 0.04, SILVER)]


def sports_whistle():
    return [cyl((0.44, 0.44, 0.44), (0.06, -0.06, 0), YELLOW, rot=(90, 0, 0), bevel=0.4),
            rbox((0.44, 0.2, 0.24), (-0.26, 0.08, 0), YELLOW, r=0.4), rbox((0.12, 0.06, 0.25), (-0.14, 0.16, 0), DARK, r=0.3),
            ring(0.2, 0.05, (0.28, 0.2, 0), BLUE, tube=0.3), seg((0.36, 0.28), (0.56, 0.56), 0.04, BLUE)]


def relay_baton():
    return [cyl((0.28, 1.1, 0.28), (0, 0, 0), BLUE, rot=(0, 0, -40), bevel=0.3),
            *[tor((0.29, 0.06, 0.29), (0.35 * t * math.sin(math.radians(40)), 0.35 * t * math.cos(math.radians(40)), 0),
                  WHITE, rot=(0, 0, -40), tube=0.2) for t in (-1, 1)]]


def special_sports():
    return {"Kettlebell": kettlebell(), "JumpRope": jump_rope(), "GolfBall": golf_ball(), "HockeyStick": hockey_stick(),
            "BasketballHoop": basketball_hoop(), "TennisRacket": tennis_racket(), "SwimGoggles": swim_goggles(),
            "ArcheryTarget": archery_target(), "BowAndArrow": bow_and_arrow(), "PunchingBag": punching_bag(),
            "SportsWhistle": sports_whistle(), "RelayBaton": relay_baton()}


# --- Special pack 5: the heart first ------------------------------------------------------------

def clip_heart(top):
    """The heart outline cut by y = 0.1 (parametric, as the engine draws it): the upper or lower part."""
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        s = math.sin(t)
        pts.append((-16 * s ** 3, 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)))
    cut = -1.0
    out = []
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        ina, inb = (a[1] >= cut) == top, (b[1] >= cut) == top
        if ina:
            out.append(a)
        if ina != inb:
            t = (cut - a[1]) / (b[1] - a[1])
            out.append((a[0] + (b[0] - a[0]) * t, cut))
    return out


def ukraine_heart():
    # Blue over yellow, one toy heart of two pieces; both share the full heart's bounds.
    top, bottom = clip_heart(True), clip_heart(False)
    full_y0, full_y1 = -17.0, 12.0
    ty = (min(y for _, y in top), max(y for _, y in top))
    by = (min(y for _, y in bottom), max(y for _, y in bottom))

    def place(span):
        h = (span[1] - span[0]) / (full_y1 - full_y0)
        mid = ((span[0] + span[1]) / 2 - (full_y0 + full_y1) / 2) / (full_y1 - full_y0)
        return h, mid
    th, tm = place(ty)
    bh, bm = place(by)
    tw = (max(x for x, _ in top) - min(x for x, _ in top)) / 32.0
    bw = (max(x for x, _ in bottom) - min(x for x, _ in bottom)) / 32.0
    return [ext(top, (1.0 * tw, 0.9 * th, 0.34), (0, 0.9 * tm, 0), BLUE, bevel=0.35),
            ext(bottom, (1.0 * bw, 0.9 * bh, 0.34), (0, 0.9 * bm, 0), YELLOW, bevel=0.35)]


def heart_balloon():
    return [heart((0.8, 0.74, 0.46), (0, 0.16, 0), MAGENTA, bevel=0.5), cone((0.12, 0.08), (0, -0.24, 0), MAGENTA),
            seg((0.0, -0.26), (0.08, -0.7), 0.02, GREY), sph((0.14, 0.2, 0.06), (-0.18, 0.3, 0.22), shade(MAGENTA, 0.5))]


def love_letter():
    return [rbox((1.0, 0.66, 0.12), (0, 0, 0), PINK, r=0.2),
            ext([(-0.5, 0.5), (0.5, 0.5), (0.0, -0.1)], (1.0, 0.46, 0.04), (0, 0.1, 0.06), shade(PINK, -0.12), bevel=0.2),
            heart((0.24, 0.22, 0.06), (0, -0.02, 0.08), RED)]


def peace_dove():
    body = [(-0.5, -0.1), (-0.1, -0.2), (0.3, -0.1), (0.46, 0.06), (0.36, 0.16), (0.1, 0.1), (-0.2, 0.1)]
    return [blob(body, (1.0, 0.5, 0.34), (0, -0.1, 0), WHITE, rounds=2),
            ext([(0, 0), (0.2, 0.6), (0.5, 0.5), (0.4, 0.0)], (0.5, 0.5, 0.06), (-0.06, 0.24, 0.0), WHITE, bevel=0.4),
            cone((0.06, 0.1), (0.5, -0.02, 0), ORANGE, rot=(0, 0, -90)), sph((0.05, 0.05, 0.04), (0.34, 0.0, 0.16), DARK),
            seg((0.5, -0.04), (0.66, -0.2), 0.03, GREEN), leaf((0.12, 0.06, 0.03), (0.6, -0.2, 0), LEAF, -30)]


def special_love():
    return {"Heart": ukraine_heart(), "HeartBalloon": heart_balloon(), "LoveLetter": love_letter(),
            "PeaceDove": peace_dove()}


# --- Tutorial -----------------------------------------------------------------------------------

def tutorial():
    return {
        "TutorialBall": [sph(0.9, (0, 0, 0), BLUE), star((0.34, 0.34, 0.1), (0, 0, 0.42), WHITE)],
        "TutorialDuck": [sph((0.9, 0.56, 0.6), (0, -0.18, 0), YELLOW), sph((0.5, 0.48, 0.46), (-0.16, 0.26, 0), YELLOW),
                         sph((0.3, 0.12, 0.22), (-0.44, 0.2, 0), ORANGE), sph((0.12, 0.12, 0.08), (-0.22, 0.34, 0.2), DARK)],
        "TutorialHeart": [heart((1.0, 0.9, 0.4), (0, 0, 0), RED, bevel=0.45)],
        "TutorialLeaf": [sph((1.0, 0.56, 0.22), (0, 0, 0), GREEN, rot=(0, 0, 30)),
                         cap((0.05, 0.9, 0.04), (0, 0, 0.1), DARKGREEN, rot=(0, 0, -60)),
                         seg((-0.36, -0.2), (-0.56, -0.36), 0.06, DARKGREEN)],
    }


def folders():
    return {"Butterflies": butterflies(), "PackEggs": pack_eggs(), "PackHalloween": halloween(),
            "PackChristmas": christmas(), "SpecialPack0": special_eggs(), "SpecialPack1": special_sea(),
            "SpecialPack2": special_toys(), "SpecialPack3": special_farm(), "SpecialPack4": special_sports(),
            "SpecialPack5": special_love(), "Tutorial": tutorial()}
