"""The base catalogue (Pack00): iconic, strongly different objects from every theme."""

from kit import *  # noqa: F401,F403


def apple():
    return round_fruit(RED, (1.0, 0.92, 0.9))


def banana():
    r = 0.468
    tip = lambda a: (r * math.cos(math.radians(a)), r * math.sin(math.radians(a)) + 0.15)  # noqa: E731
    return [ring(1.3, 0.34, (0, 0.15, 0), YELLOW, tube=0.28, arc=130, rz=-25),
            sph(0.13, (*tip(-25), 0), CHOC),
            cyl((0.11, 0.16), (tip(-155)[0] - 0.04, tip(-155)[1] + 0.05, 0), STEM, rot=(0, 0, -40), bevel=0.3)]


def grapes():
    parts = []
    rows = [(3, 0.22), (3, 0.0), (2, -0.2), (1, -0.38)]
    for n, y in rows:
        for i in range(n):
            x = (i - (n - 1) / 2) * 0.24
            parts.append(sph((0.27, 0.27, 0.24), (x, y, 0.02 * ((i + n) % 2)), PURPLE))
    parts.append(stem(0.2, 0.06, (0.02, 0.42, 0), tilt=8))
    parts.append(leaf((0.4, 0.22, 0.07), (0.2, 0.42, 0.05), LEAF, 25))
    return parts


def strawberry():
    parts = [tear((0.8, 0.95, 0.65), (0, -0.05, 0), RED, rot=(0, 0, 180))]
    for x, y in [(-0.2, 0.12), (0.0, 0.16), (0.2, 0.12), (-0.12, -0.08), (0.12, -0.08), (0.0, -0.28), (-0.24, -0.06),
                 (0.24, -0.06)]:
        parts.append(sph((0.06, 0.08, 0.04), (x, y, 0.29 - abs(x) * 0.3 - max(0, -y - 0.1) * 0.3), CREAM))
    parts.append(star((0.62, 0.3, 0.1), (0, 0.4, 0), LEAF, points=5, inner=0.45))
    parts.append(stem(0.16, 0.06, (0, 0.52, 0), c=DARKGREEN, tilt=0))
    return parts


def pear():
    prof = [(0, 0), (0.32, 0.04), (0.44, 0.2), (0.42, 0.42), (0.28, 0.62), (0.2, 0.8), (0.16, 0.94), (0.0, 1.0)]
    return [lathe(prof, (0.86, 1.1, 0.8), (0, 0, 0), LIME), stem(0.18, 0.06, (0.02, 0.6, 0), tilt=-15),
            leaf((0.34, 0.15, 0.06), (0.18, 0.6, 0.02), LEAF, 30)]


def cherries():
    return [sph(0.5, (-0.26, -0.22, 0), CHERRY), sph(0.5, (0.26, -0.26, 0), CHERRY),
            cyl((0.06, 0.62), (-0.12, 0.2, 0), DARKGREEN, rot=(0, 0, -22), bevel=0.3),
            cyl((0.06, 0.64), (0.16, 0.18, 0), DARKGREEN, rot=(0, 0, 28), bevel=0.3),
            leaf((0.36, 0.17, 0.06), (0.18, 0.5, 0.02), LEAF, 20),
            sph((0.12, 0.12, 0.08), (-0.34, -0.12, 0.22), shade(CHERRY, 0.45)),
            sph((0.12, 0.12, 0.08), (0.18, -0.16, 0.22), shade(CHERRY, 0.45))]


def watermelon():
    half = arc_pts(0, 0, 0.5, 0.5, 180, 360, 16)
    parts = [ext(half, (1.0, 0.5, 0.3), (0, 0.05, 0), ROSE, bevel=0.2),
             ring(1.08, 0.34, (0, 0.05, 0), GREEN, tube=0.11, arc=180, rz=0)]
    parts[1]["rot"] = turn((90, 0, 0), "z", 0)
    for x, y in [(-0.22, -0.08), (0.0, -0.14), (0.22, -0.08), (-0.1, -0.26), (0.12, -0.26)]:
        parts.append(tear((0.06, 0.1, 0.04), (x, y, 0.14), DARK, rot=(0, 0, 180)))
    return parts


def carrot():
    return [cone((0.42, 1.0, 0.4), (0, -0.1, 0), ORANGE, rot=(0, 0, 180), bevel=0.15),
            *[cyl((0.04, 0.1, 0.04), (0.0, y, 0.19 - abs(y) * 0.12), shade(ORANGE, -0.2), rot=(0, 0, 90)) for y in
              (0.1, -0.12, -0.3)],
            sph((0.14, 0.4, 0.1), (-0.1, 0.56, 0), LEAF, rot=(0, 0, 20)),
            sph((0.14, 0.44, 0.1), (0.0, 0.6, 0), GREEN),
            sph((0.14, 0.4, 0.1), (0.1, 0.56, 0), LEAF, rot=(0, 0, -20))]


def mushroom():
    cap_prof = [(0, 0), (0.5, 0.0), (0.48, 0.12), (0.38, 0.3), (0.22, 0.42), (0, 0.46)]
    parts = [lathe(cap_prof, (1.05, 0.55, 0.9), (0, 0.14, 0), RED),
             cyl((0.36, 0.5, 0.34), (0, -0.3, 0), CREAM, bevel=0.3)]
    for x, y, d in [(-0.28, 0.2, 0.16), (0.05, 0.33, 0.14), (0.3, 0.18, 0.13), (-0.05, 0.14, 0.1)]:
        parts.append(sph((d, d, d * 0.5), (x, y, 0.3 - abs(x) * 0.3), WHITE))
    return parts


def cupcake():
    return [cone((0.72, 0.46, 0.62), (0, -0.28, 0), CYAN, rot=(0, 0, 180), top=0.72, bevel=0.1),
            sph((0.9, 0.34, 0.72), (0, 0.02, 0), PINK),
            sph((0.66, 0.3, 0.54), (0, 0.2, 0), PINK),
            sph((0.4, 0.26, 0.34), (0, 0.34, 0), PINK),
            sph(0.18, (0.02, 0.5, 0), CHERRY)]


def donut():
    parts = [ring(0.94, 0.3, (0, 0, -0.02), TAN, tube=0.38),
             ring(1.0, 0.26, (0, 0, 0.08), PINK, tube=0.46)]
    cols = [YELLOW, CYAN, WHITE, LIME, PURPLE, ORANGE]
    for i in range(10):
        a = math.radians(18 + 36 * i)
        r = 0.35 + 0.04 * ((i * 7) % 3 - 1)
        parts.append(cap((0.04, 0.12, 0.04), (r * math.cos(a), r * math.sin(a), 0.2), cols[i % 6],
                         rot=(0, 0, (i * 53) % 180)))
    return parts


def ice_cream():
    return [cone((0.56, 0.8, 0.5), (0, -0.3, 0), TAN, rot=(0, 0, 180), bevel=0.1),
            cyl((0.62, 0.08, 0.54), (0, 0.1, 0), shade(TAN, -0.15), bevel=0.4),
            sph((0.68, 0.6, 0.6), (0, 0.36, 0), MINT),
            sph((0.14, 0.14, 0.1), (0.12, 0.58, 0.22), CHOC),
            sph((0.1, 0.1, 0.08), (-0.16, 0.46, 0.24), CHOC)]


def lollipop():
    return [disc(0.8, 0.22, (0, 0.18, 0), MAGENTA, bevel=0.4),
            ring(0.52, 0.08, (0, 0.18, 0.1), WHITE, tube=0.16),
            disc(0.16, 0.06, (0, 0.18, 0.12), WHITE, bevel=0.4),
            cyl((0.08, 0.6), (0, -0.42, 0), WHITE, bevel=0.3)]


def wrapped_candy():
    wing = [(0, 0), (1, 0.6), (0.85, 0), (1, -0.6)]
    return [sph((0.56, 0.46, 0.42), (0, 0, 0), ORANGE),
            ext(wing, (0.34, 0.44, 0.16), (0.4, 0, 0), shade(ORANGE, 0.25), bevel=0.3),
            ext([(-x, y) for x, y in wing], (0.34, 0.44, 0.16), (-0.4, 0, 0), shade(ORANGE, 0.25), bevel=0.3),
            cap((0.06, 0.4, 0.04), (0.08, 0, 0.2), WHITE, rot=(0, 0, 20))]


def cookie():
    parts = [disc(1.0, 0.2, (0, 0, 0), TAN, bevel=0.45)]
    for x, y in [(-0.2, 0.2), (0.18, 0.24), (0.25, -0.1), (-0.1, -0.05), (-0.28, -0.22), (0.05, -0.3), (0.0, 0.4)]:
        parts.append(sph((0.14, 0.13, 0.08), (x, y, 0.1), CHOC))
    return parts


def teddy_bear():
    return [sph((0.62, 0.56, 0.5), (0, 0.28, 0), BROWN),
            disc(0.24, 0.12, (-0.26, 0.52, -0.05), BROWN, bevel=0.45), disc(0.24, 0.12, (0.26, 0.52, -0.05), BROWN,
                                                                             bevel=0.45),
            disc(0.12, 0.06, (-0.26, 0.52, 0.02), TAN, bevel=0.45), disc(0.12, 0.06, (0.26, 0.52, 0.02), TAN, bevel=0.45),
            sph((0.26, 0.18, 0.14), (0, 0.18, 0.22), TAN), sph((0.1, 0.07, 0.06), (0, 0.22, 0.3), CHOC),
            *dot_eyes(0.34, 0.22, 0.2, 0.08, c=CHOC),
            egg((0.6, 0.6, 0.46), (0, -0.22, 0), BROWN),
            sph((0.34, 0.36, 0.1), (0, -0.22, 0.2), TAN),
            cap((0.17, 0.36), (-0.36, -0.1, 0), BROWN, rot=(0, 0, -40)), cap((0.17, 0.36), (0.36, -0.1, 0), BROWN,
                                                                             rot=(0, 0, 40)),
            sph((0.22, 0.2, 0.24), (-0.2, -0.5, 0.06), BROWN), sph((0.22, 0.2, 0.24), (0.2, -0.5, 0.06), BROWN)]


def rubber_duck():
    return [sph((0.9, 0.56, 0.6), (0, -0.18, 0), YELLOW),
            ext([(-0.5, 0), (-0.1, 0.4), (-0.3, 0)], (0.3, 0.3, 0.16), (0.46, -0.02, 0), YELLOW, bevel=0.3),
            sph((0.5, 0.48, 0.46), (-0.16, 0.26, 0), YELLOW),
            sph((0.3, 0.12, 0.22), (-0.44, 0.2, 0), ORANGE),
            sph((0.12, 0.12, 0.08), (-0.22, 0.34, 0.2), DARK),
            sph((0.34, 0.2, 0.1), (0.12, -0.12, 0.28), shade(YELLOW, -0.1), rot=(0, 0, -15))]


def toy_car():
    parts = [rbox((1.2, 0.36, 0.56), (0, -0.06, 0), BLUE, r=0.6),
             rbox((0.66, 0.34, 0.5), (-0.05, 0.22, 0), BLUE, r=0.7),
             rbox((0.24, 0.2, 0.54), (-0.2, 0.23, 0), SKY, r=0.5),
             rbox((0.22, 0.2, 0.54), (0.12, 0.23, 0), SKY, r=0.5),
             sph((0.1, 0.08, 0.1), (0.58, -0.02, 0.16), YELLOW)]
    for x in (-0.36, 0.36):
        for z in (-0.26, 0.26):
            parts.append(disc(0.32, 0.12, (x, -0.24, z), DARK, bevel=0.35))
            parts.append(disc(0.14, 0.13, (x, -0.24, z * 1.04), SILVER, bevel=0.3))
    return parts


def rocket():
    prof = [(0, 0), (0.3, 0.0), (0.36, 0.2), (0.36, 0.55), (0.28, 0.8), (0.12, 0.95), (0, 1.0)]
    fin = [(0, 0), (0.6, -0.25), (0.6, 0.25), (0, 0.6)]
    return [lathe(prof, (0.5, 1.1, 0.5), (0, 0.02, 0), WHITE),
            cone((0.3, 0.3), (0, 0.46, 0), RED, bevel=0.1),
            ext(fin, (0.26, 0.4, 0.1), (0.3, -0.36, 0), RED, bevel=0.3),
            ext([(-x, y) for x, y in fin], (0.26, 0.4, 0.1), (-0.3, -0.36, 0), RED, bevel=0.3),
            disc(0.22, 0.1, (0, 0.1, 0.2), SKY, bevel=0.4), ring(0.24, 0.06, (0, 0.1, 0.22), RED, tube=0.2),
            tear((0.22, 0.3, 0.2), (0, -0.64, 0), ORANGE, rot=(0, 0, 180))]


def saturn():
    return [sph(0.72, (0, 0, 0), TAN), tor((1.3, 0.08, 1.3), (0, 0, 0), CREAM, rot=(28, 0, 18), tube=0.16),
            tor((0.76, 0.06, 0.76), (0, 0.02, 0), shade(TAN, -0.15), rot=(90, 0, 0), tube=0.04)]


def gold_star():
    return [star((1.0, 1.0, 0.34), (0, 0, 0), GOLD, inner=0.48, bevel=0.4),
            sph((0.14, 0.14, 0.08), (-0.1, 0.05, 0.16), DARK), sph((0.14, 0.14, 0.08), (0.1, 0.05, 0.16), DARK)]


def moon():
    return [cres((0.66, 1.0, 0.34), (0, 0, 0), LEMON, inner=0.78, bevel=0.4),
            ring(0.12, 0.04, (-0.14, 0.06, 0.17), SLATE, tube=0.3, arc=180)]


def sun():
    parts = [disc(0.7, 0.3, (0, 0, 0), ORANGE, bevel=0.4)]
    for i in range(8):
        a = 22.5 + 45 * i
        r = 0.46
        parts.append(cone((0.2, 0.22, 0.12), (r * math.cos(math.radians(a)), r * math.sin(math.radians(a)), 0),
                          YELLOW, rot=(0, 0, a - 90), bevel=0.2))
    parts += dot_eyes(0.06, 0.14, 0.22, 0.08)
    parts.append(smile(-0.08, 0.15, 0.24, 0.04))
    return parts


def cloud():
    return [sph((0.46, 0.42, 0.36), (-0.3, -0.04, 0), WHITE), sph((0.56, 0.54, 0.42), (0.02, 0.12, 0), WHITE),
            sph((0.44, 0.4, 0.36), (0.3, 0.0, 0), WHITE), rbox((1.0, 0.26, 0.36), (0, -0.14, 0), WHITE, r=1.0),
            *dot_eyes(0.0, 0.2, 0.2, 0.07, c=SLATE), *cheeks(-0.06, 0.19, 0.42, 0.09, c=PINK)]


def lightning_bolt():
    bolt = [(0.15, 0.5), (-0.25, -0.02), (0.02, -0.02), (-0.15, -0.5), (0.28, 0.08), (0.0, 0.08), (0.22, 0.5)]
    return [ext(bolt, (0.7, 1.1, 0.3), (0, 0, 0), YELLOW, bevel=0.35)]


def umbrella():
    canopy = [(0.0, 0.0), (0.5, 0.0), (0.47, 0.12), (0.36, 0.3), (0.2, 0.42), (0.0, 0.46)]
    return [lathe(canopy, (1.2, 0.54, 0.5), (0, 0.22, 0), PURPLE),
            *[sph((0.3, 0.14, 0.26), (x, -0.04, 0), shade(PURPLE, 0.25)) for x in (-0.45, -0.15, 0.15, 0.45)],
            cyl((0.06, 0.72), (0, -0.2, 0), DARK, bevel=0.3),
            ring(0.22, 0.08, (0.11, -0.56, 0), DARK, tube=0.3, arc=180, rz=0),
            sph(0.08, (0, 0.5, 0), DARK)]


def fish():
    return fish_body(TEAL, stripes=[(0.05, 0.07), (-0.16, 0.07)], stripe_c=WHITE, tail_c=shade(TEAL, -0.15))


def octopus():
    parts = [sph((0.7, 0.62, 0.56), (0, 0.18, 0), VIOLET)]
    for i in range(6):
        x = -0.36 + 0.144 * i
        parts.append(cap((0.14, 0.46), (x, -0.22, 0.04 * (i % 2)), VIOLET, rot=(0, 0, (x) * -60)))
        parts.append(sph((0.14, 0.12, 0.14), (x * 1.25, -0.44, 0.04 * (i % 2)), VIOLET))
    parts += eyes(0.2, 0.26, 0.26, 0.2)
    parts += cheeks(0.06, 0.24, 0.42, 0.1)
    return parts


def crab():
    parts = [sph((0.8, 0.5, 0.5), (0, -0.05, 0), RED)]
    for s in (-1, 1):
        parts.append(cres((0.3, 0.36, 0.16), (s * 0.46, 0.32, 0), RED, inner=0.75, rot=(0, 0, 90 + s * 70)))
        parts.append(cap((0.09, 0.3), (s * 0.4, 0.12, 0), RED, rot=(0, 0, s * 40)))
        for k in range(3):
            parts.append(cap((0.08, 0.3), (s * (0.44 + 0.02 * k), -0.14 - 0.1 * k, 0), RED, rot=(0, 0, s * (70 + 12 * k))))
        parts.append(cyl((0.05, 0.2), (s * 0.12, 0.25, 0.05), RED, bevel=0.3))
        parts.append(sph(0.13, (s * 0.12, 0.36, 0.06), WHITE))
        parts.append(sph(0.07, (s * 0.12, 0.37, 0.12), DARK))
    parts.append(smile(-0.1, 0.25, 0.2, 0.04))
    return parts


def starfish():
    parts = [star((1.0, 1.0, 0.26), (0, 0, 0), CORAL, inner=0.42, bevel=0.5)]
    for i in range(5):
        a = math.radians(90 + 72 * i)
        for r in (0.16, 0.28):
            parts.append(sph((0.07, 0.07, 0.05), (r * math.cos(a), r * math.sin(a), 0.12), CREAM))
    return parts


def seashell():
    fan = [(0, -0.5)] + arc_pts(0, -0.5, 0.5, 0.95, 15, 165, 20)
    parts = [ext(fan, (1.0, 0.86, 0.3), (0, 0.05, 0), SKY, bevel=0.4)]
    for a in (40, 65, 90, 115, 140):
        parts.append(cap((0.07, 0.62, 0.05), (0.3 * math.cos(math.radians(a)), -0.32 + 0.3 * math.sin(math.radians(a)),
                                             0.13), shade(SKY, -0.15), rot=(0, 0, a - 90)))
    parts.append(rbox((0.34, 0.16, 0.22), (0, -0.4, 0), shade(SKY, -0.1), r=0.8))
    return parts


def whale():
    body = [sph((1.0, 0.62, 0.5), (0, -0.05, 0), BLUE),
            sph((0.7, 0.3, 0.4), (0.05, -0.2, 0.05), SKY),
            ext([(0, 0), (0.2, 0.05), (0.5, 0.4), (0.25, 0.2), (0.3, 0.5), (0.1, 0.2)], (0.36, 0.46, 0.14),
                (-0.56, 0.14, 0), BLUE, bevel=0.3),
            sph((0.11, 0.11, 0.08), (0.28, 0.02, 0.21), DARK),
            cap((0.06, 0.2), (0.1, 0.36, 0), SKY),
            sph((0.1, 0.1, 0.1), (0.04, 0.5, 0), SKY), sph((0.1, 0.1, 0.1), (0.16, 0.5, 0), SKY)]
    return body


def turtle():
    parts = [sph((0.84, 0.58, 0.5), (0, 0.02, 0.02), GREEN)]
    for x, y in [(0, 0.06), (-0.22, 0.0), (0.22, 0.0), (-0.1, 0.2), (0.1, 0.2), (0, -0.12)]:
        parts.append(poly((0.18, 0.18, 0.06), (x, y, 0.26 - abs(x) * 0.3), DARKGREEN, n=6))
    parts += [sph((0.3, 0.26, 0.26), (0.5, 0.12, 0), LIME), sph((0.06, 0.06, 0.04), (0.56, 0.16, 0.12), DARK)]
    for x in (-0.26, 0.26):
        parts.append(sph((0.2, 0.22, 0.2), (x, -0.24, 0), LIME))
    parts.append(cone((0.12, 0.14, 0.1), (-0.45, -0.06, 0), LIME, rot=(0, 0, 90)))
    return parts


def frog():
    parts = [sph((1.0, 0.7, 0.6), (0, -0.05, 0), LIME)]
    for s in (-1, 1):
        parts.append(sph(0.34, (s * 0.28, 0.3, 0.02), LIME))
        parts.append(sph((0.24, 0.24, 0.12), (s * 0.28, 0.32, 0.16), WHITE))
        parts.append(sph((0.13, 0.13, 0.08), (s * 0.28, 0.32, 0.22), DARK))
    parts.append(ring(0.5, 0.06, (0, -0.06, 0.28), DARKGREEN, tube=0.14, arc=180))
    parts += cheeks(-0.08, 0.27, 0.66, 0.12)
    return parts


def cat_face():
    return animal_head(ORANGE, ears="cat", muzzle_c=CREAM, nose_c=PINK,
                       extra=[cap((0.03, 0.3, 0.02), (sx * 0.36, -0.14 + dy, 0.34), DARK, rot=(0, 0, 90 + sx * dy * 60))
                              for sx in (-1, 1) for dy in (-0.04, 0.04)])


def dog_face():
    return animal_head(TAN, ears="floppy", ear_c=CHOC, muzzle_c=CREAM, nose_c=DARK,
                       extra=[sph((0.14, 0.2, 0.06), (0, -0.3, 0.3), RED)])


def pig_face():
    return animal_head(PINK, ears="pig", nose_c=None, blush=False,
                       extra=[disc(0.34, 0.16, (0, -0.14, 0.34), shade(PINK, -0.12), bevel=0.4),
                              sph((0.07, 0.1, 0.05), (-0.07, -0.14, 0.42), MAROON),
                              sph((0.07, 0.1, 0.05), (0.07, -0.14, 0.42), MAROON)])


def penguin():
    return [egg((0.72, 1.0, 0.6), (0, 0, 0), NAVY), egg((0.52, 0.74, 0.3), (0, -0.08, 0.17), WHITE),
            *eyes(0.26, 0.26, 0.22, 0.16), cone((0.14, 0.16, 0.1), (0, 0.14, 0.3), ORANGE, rot=(180, 0, 0)),
            sph((0.22, 0.1, 0.2), (-0.14, -0.5, 0.08), ORANGE), sph((0.22, 0.1, 0.2), (0.14, -0.5, 0.08), ORANGE),
            sph((0.14, 0.46, 0.2), (-0.38, -0.04, 0), NAVY, rot=(0, 0, -15)),
            sph((0.14, 0.46, 0.2), (0.38, -0.04, 0), NAVY, rot=(0, 0, 15))]


def owl():
    parts = [egg((0.8, 0.96, 0.6), (0, 0, 0), BROWN, sharp=0.1),
             egg((0.5, 0.52, 0.2), (0, -0.18, 0.22), TAN)]
    for s in (-1, 1):
        parts.append(disc(0.32, 0.1, (s * 0.17, 0.18, 0.24), CREAM, bevel=0.45))
        parts.append(sph((0.16, 0.16, 0.08), (s * 0.17, 0.18, 0.3), DARK))
        parts.append(cone((0.18, 0.24, 0.12), (s * 0.26, 0.48, 0), BROWN, rot=(0, 0, -s * 20)))
        parts.append(sph((0.16, 0.5, 0.24), (s * 0.4, -0.06, 0), shade(BROWN, -0.2), rot=(0, 0, s * 10)))
    parts.append(cone((0.12, 0.14, 0.1), (0, 0.04, 0.3), ORANGE, rot=(180, 0, 0)))
    return parts


def bee():
    parts = [sph((0.9, 0.62, 0.56), (0, 0, 0), YELLOW)]
    for x in (-0.12, 0.12):
        parts.append(cyl((0.1, 0.62, 0.58), (x, 0, 0), DARK, bevel=0.5))
    parts += [sph((0.36, 0.26, 0.12), (-0.1, 0.36, -0.04), ICE, rot=(0, 0, 30)),
              sph((0.36, 0.26, 0.12), (0.12, 0.38, -0.04), ICE, rot=(0, 0, -30)),
              cone((0.14, 0.16, 0.12), (-0.5, 0, 0), DARK, rot=(0, 0, 90)),
              *eyes(0.06, 0.22, 0.16, 0.14, x=0.3)]
    return parts


def ladybug():
    parts = [sph((0.86, 0.9, 0.5), (0, -0.05, 0), RED), sph((0.5, 0.34, 0.36), (0, 0.4, 0), DARK),
             cyl((0.04, 0.84, 0.04), (0, -0.06, 0.25), DARK, rot=(0, 0, 0))]
    for x, y in [(-0.2, 0.16), (0.2, 0.16), (-0.24, -0.14), (0.24, -0.14), (-0.12, -0.34), (0.12, -0.34)]:
        parts.append(sph((0.16, 0.16, 0.08), (x, y, 0.2), DARK))
    parts += dot_eyes(0.46, 0.17, 0.18, 0.08, c=WHITE)
    return parts


def daisy():
    return flower(WHITE, YELLOW, n=10, petal=(0.36, 0.16, 0.1), r=0.3, centre=0.34)


def tulip():
    return [egg((0.5, 0.5, 0.44), (0, 0.22, 0), MAGENTA, rot=(0, 0, 180), sharp=0.2),
            cone((0.22, 0.24, 0.2), (-0.14, 0.48, 0), MAGENTA, rot=(0, 0, 12)),
            cone((0.22, 0.26, 0.2), (0.0, 0.5, 0.04), shade(MAGENTA, 0.15)),
            cone((0.22, 0.24, 0.2), (0.14, 0.48, 0), MAGENTA, rot=(0, 0, -12)),
            cyl((0.07, 0.6), (0, -0.26, 0), GREEN, bevel=0.3),
            sph((0.16, 0.48, 0.08), (0.14, -0.3, 0), LEAF, rot=(0, 0, -30))]


def cactus():
    return [cap((0.36, 0.8), (0, 0.06, 0), GREEN), cap((0.18, 0.34), (-0.28, 0.14, 0), GREEN),
            cap((0.18, 0.26), (-0.2, -0.0, 0), GREEN, rot=(0, 0, 90)),
            cap((0.18, 0.3), (0.28, 0.22, 0), GREEN), cap((0.18, 0.24), (0.2, 0.1, 0), GREEN, rot=(0, 0, 90)),
            cone((0.5, 0.32, 0.44), (0, -0.44, 0), ORANGE, rot=(0, 0, 180), top=0.72, bevel=0.15),
            cyl((0.56, 0.08, 0.5), (0, -0.28, 0), shade(ORANGE, -0.15), bevel=0.3),
            sph(0.12, (0, 0.48, 0.06), PINK)]


def tree():
    return [cyl((0.2, 0.5), (0, -0.38, 0), BROWN, bevel=0.2), sph((0.6, 0.56, 0.46), (-0.2, 0.06, 0), GREEN),
            sph((0.6, 0.56, 0.46), (0.2, 0.06, 0), GREEN), sph((0.64, 0.6, 0.5), (0, 0.3, 0), GREEN)]


def maple_leaf():
    half = [(0, 0.5), (0.08, 0.3), (0.2, 0.36), (0.16, 0.12), (0.42, 0.24), (0.36, 0.1), (0.5, 0.02), (0.26, -0.14),
            (0.3, -0.26), (0.08, -0.2), (0.04, -0.34)]
    outline = mirror_x(half)
    return [ext(outline, (1.0, 0.9, 0.22), (0, 0.05, 0), ORANGE, bevel=0.4),
            cyl((0.05, 0.3), (0, -0.42, 0), BROWN, bevel=0.3)]


def acorn():
    return [egg((0.56, 0.7, 0.5), (0, -0.12, 0), TAN, rot=(0, 0, 180), sharp=0.35),
            sph((0.66, 0.36, 0.56), (0, 0.2, 0), BROWN), cyl((0.07, 0.2), (0.02, 0.42, 0), CHOC, bevel=0.3, rot=(0, 0, -15))]


def gold_key():
    return [ring(0.52, 0.16, (-0.3, 0, 0), SILVER, tube=0.3), rbox((0.7, 0.13, 0.14), (0.22, 0, 0), SILVER, r=0.6),
            rbox((0.1, 0.2, 0.13), (0.38, -0.12, 0), SILVER, r=0.4), rbox((0.1, 0.14, 0.13), (0.5, -0.09, 0), SILVER, r=0.4)]


def crown():
    outline = [(-0.5, -0.3), (0.5, -0.3), (0.5, 0.3), (0.25, 0.0), (0.0, 0.36), (-0.25, 0.0), (-0.5, 0.3)]
    parts = [ext(outline, (1.0, 0.72, 0.3), (0, 0, 0), GOLD, bevel=0.3)]
    parts += [sph(0.14, (x, y, 0.04), c) for x, y, c in [(-0.5, 0.3, RED), (0.0, 0.36, CYAN), (0.5, 0.3, RED)]]
    parts += [sph((0.14, 0.14, 0.08), (x, -0.16, 0.14), c) for x, c in [(-0.26, GREEN), (0.0, RED), (0.26, BLUE)]]
    return parts


def diamond():
    return gem_cut(CYAN, (1.0, 0.8, 0.9), facets=8)


def jewel_ring():
    return [ring(0.8, 0.2, (0, -0.1, 0), SILVER, tube=0.2),
            cone((0.2, 0.16, 0.18), (0, 0.32, 0), SILVER, top=0.6),
            lathe([(0, -0.5), (0.5, 0.1), (0.3, 0.5), (0, 0.5)], (0.38, 0.34, 0.38), (0, 0.5, 0), PINK, flat=True,
                  segments=8)]


def bell():
    prof = [(0, 0), (0.5, 0.0), (0.48, 0.08), (0.36, 0.3), (0.3, 0.6), (0.24, 0.8), (0.1, 0.88), (0, 0.9)]
    return [lathe(prof, (1.0, 0.9, 0.8), (0, 0.02, 0), SILVER), sph(0.2, (0, -0.45, 0), shade(SILVER, -0.25)),
            ring(0.2, 0.07, (0, 0.5, 0), shade(SILVER, -0.2), tube=0.3)]


def gift_box():
    return [rbox((0.86, 0.7, 0.7), (0, -0.12, 0), MAGENTA, r=0.2), rbox((0.94, 0.18, 0.78), (0, 0.26, 0), MAGENTA, r=0.3),
            box((0.16, 0.9, 0.74), (0, 0.0, 0), YELLOW), box((0.92, 0.16, 0.74), (0, -0.12, 0), YELLOW),
            sph((0.34, 0.22, 0.18), (-0.16, 0.42, 0), YELLOW, rot=(0, 0, 25)),
            sph((0.34, 0.22, 0.18), (0.16, 0.42, 0), YELLOW, rot=(0, 0, -25))]


def balloon():
    return [egg((0.74, 0.9, 0.7), (0, 0.16, 0), RED, rot=(0, 0, 180), sharp=0.2),
            cone((0.14, 0.1), (0, -0.32, 0), RED),
            cap((0.03, 0.4), (0.04, -0.56, 0), GREY, rot=(0, 0, 10)),
            sph((0.14, 0.22, 0.1), (-0.18, 0.32, 0.28), shade(RED, 0.4))]


def guitar():
    body = []
    body += arc_pts(0, -0.22, 0.3, 0.26, 90, 450, 24)
    parts = [sph((0.64, 0.56, 0.24), (0, -0.26, 0), ORANGE), sph((0.5, 0.44, 0.24), (0, 0.06, 0), ORANGE),
             disc(0.16, 0.26, (0, -0.1, 0.02), CHOC, bevel=0.2),
             rbox((0.12, 0.62, 0.1), (0, 0.5, 0.02), CHOC, r=0.4), rbox((0.18, 0.18, 0.1), (0, 0.84, 0.02), BROWN,
                                                                        r=0.5),
             rbox((0.2, 0.05, 0.08), (0, -0.34, 0.12), CHOC, r=0.4)]
    del body
    return parts


def drum():
    parts = [cyl((0.9, 0.6, 0.9), (0, 0, 0), RED, bevel=0.05),
             cyl((0.96, 0.08, 0.96), (0, 0.3, 0), WHITE, bevel=0.3), cyl((0.96, 0.08, 0.96), (0, -0.3, 0), WHITE, bevel=0.3)]
    for i in range(5):
        a = -70 + 35 * i
        x = 0.45 * math.sin(math.radians(a))
        z = 0.45 * math.cos(math.radians(a))
        parts.append(cap((0.05, 0.6), (x, 0, z), YELLOW, rot=(0, 0, 30 if i % 2 else -30)))
    parts += [cap((0.07, 0.7), (-0.2, 0.5, 0.1), TAN, rot=(0, 0, 50)), cap((0.07, 0.7), (0.2, 0.5, 0.1), TAN, rot=(0, 0, -50))]
    return parts


def music_note():
    return [sph((0.42, 0.3, 0.26), (-0.2, -0.36, 0), NAVY, rot=(0, 0, 25)),
            rbox((0.1, 0.9, 0.16), (0.0, 0.06, 0), NAVY, r=0.5),
            ext([(0, 0.5), (0.35, 0.15), (0.3, -0.1), (0.05, 0.15)], (0.32, 0.42, 0.14), (0.16, 0.3, 0), NAVY,
                bevel=0.3)]


def soccer_ball():
    parts = [sph(1.0, (0, 0, 0), WHITE)]
    pts = [(0, 0, 1)] + [(0.894 * math.cos(math.radians(72 * i)), 0.894 * math.sin(math.radians(72 * i)), 0.447)
                         for i in range(5)]
    pts += [(-x, -y, -z) for x, y, z in pts]
    for x, y, z in pts:
        # a dark patch flush with the surface, facing outwards
        yaw = math.degrees(math.atan2(x, z))
        pitch = -math.degrees(math.asin(y))
        parts.append(poly((0.32, 0.32, 0.12), (x * 0.46, y * 0.46, z * 0.46), DARK, n=5, bevel=0.4,
                          rot=(pitch, yaw, 0)))
    return parts


def basketball():
    return [sph(1.0, (0, 0, 0), ORANGE), tor((1.01, 0.04, 1.01), (0, 0, 0), DARK, tube=0.04),
            tor((1.01, 0.04, 1.01), (0, 0, 0), DARK, rot=(90, 0, 0), tube=0.04),
            tor((0.8, 0.04, 0.8), (0, 0, 0), DARK, rot=(0, 0, 90), tube=0.05),
            tor((0.8, 0.04, 0.8), (0, 0, 0), DARK, rot=(0, 90, 90), tube=0.05)]


def trophy():
    prof = [(0, 0), (0.18, 0.0), (0.06, 0.2), (0.06, 0.34), (0.3, 0.5), (0.42, 0.72), (0.46, 1.0), (0.0, 0.98)]
    return [lathe(prof, (0.7, 0.86, 0.66), (0, 0.1, 0), GOLD),
            ring(0.36, 0.08, (-0.36, 0.3, 0), GOLD, tube=0.26), ring(0.36, 0.08, (0.36, 0.3, 0), GOLD, tube=0.26),
            rbox((0.5, 0.18, 0.4), (0, -0.42, 0), CHOC, r=0.3), star((0.22, 0.22, 0.06), (0, 0.32, 0.26), WHITE)]


def pencil():
    return [poly((0.26, 0.26, 0.8), (0, 0, 0), YELLOW, n=6, bevel=0.05, rot=(0, 90, 0)),
            cone((0.26, 0.24), (0.52, 0, 0), TAN, rot=(0, 0, -90), bevel=0.05),
            cone((0.09, 0.09), (0.6, 0, 0), SLATE, rot=(0, 0, -90)),
            cyl((0.27, 0.1), (-0.45, 0, 0), SILVER, rot=(0, 0, 90), bevel=0.2),
            cyl((0.25, 0.14), (-0.56, 0, 0), PINK, rot=(0, 0, 90), bevel=0.4)]


def light_bulb():
    prof = [(0.0, 0.0), (0.18, 0.0), (0.2, 0.18), (0.3, 0.36), (0.42, 0.56), (0.44, 0.74), (0.34, 0.92), (0.0, 1.0)]
    return [lathe(prof, (0.8, 0.86, 0.8), (0, 0.12, 0), LEMON),
            cyl((0.32, 0.24), (0, -0.38, 0), SILVER, bevel=0.1),
            *[tor((0.34, 0.04), (0, y, 0), GREY, tube=0.2) for y in (-0.44, -0.36, -0.28)],
            cone((0.16, 0.06), (0, -0.52, 0), SLATE, rot=(180, 0, 0)),
            ring(0.2, 0.04, (0, 0.08, 0.36), AMBER, tube=0.3, arc=180, rz=180)]


def alarm_clock():
    parts = [disc(0.86, 0.34, (0, -0.04, 0), RED, bevel=0.3), disc(0.68, 0.2, (0, -0.04, 0.1), WHITE, bevel=0.3),
             cap((0.06, 0.24), (0, 0.06, 0.22), DARK), cap((0.06, 0.2), (0.08, -0.04, 0.22), DARK, rot=(0, 0, 90))]
    for s in (-1, 1):
        parts.append(sph((0.3, 0.22, 0.26), (s * 0.3, 0.42, 0), RED, rot=(0, 0, -s * 35)))
        parts.append(cap((0.08, 0.2), (s * 0.28, -0.5, 0), DARK, rot=(0, 0, -s * 30)))
    parts.append(cap((0.06, 0.3), (0, 0.45, 0), SILVER, rot=(0, 0, 90)))
    return parts


def teapot():
    prof = [(0, 0), (0.3, 0.0), (0.46, 0.2), (0.48, 0.42), (0.38, 0.7), (0.2, 0.78), (0, 0.8)]
    return [lathe(prof, (0.8, 0.62, 0.7), (0, -0.06, 0), TEAL),
            cone((0.14, 0.38, 0.14), (0.46, 0.02, 0), TEAL, rot=(0, 0, -50), top=0.5),
            ring(0.36, 0.1, (-0.42, 0.0, 0), TEAL, tube=0.26),
            cyl((0.4, 0.08), (0, 0.27, 0), shade(TEAL, 0.3), bevel=0.4), sph(0.12, (0, 0.34, 0), WHITE)]


def mug():
    return cup(BLUE, 0.7, 0.76, liquid=CHOC) + [disc(0.22, 0.04, (0, 0.02, 0.34), WHITE, bevel=0.3)]


def cheese():
    parts = [ext([(-0.5, -0.3), (0.5, -0.3), (0.5, 0.1), (-0.5, 0.3)], (1.0, 0.6, 0.5), (0, 0, 0), YELLOW, bevel=0.12)]
    for x, y, d in [(-0.2, -0.06, 0.16), (0.18, -0.12, 0.12), (0.3, 0.04, 0.08), (-0.36, 0.12, 0.08)]:
        parts.append(sph((d, d, 0.06), (x, y, 0.22), shade(YELLOW, -0.2)))
    return parts


def pizza_slice():
    tri = [(0, -0.5), (0.42, 0.42), (-0.42, 0.42)]
    parts = [ext(tri, (0.9, 1.0, 0.14), (0, 0, 0), YELLOW, bevel=0.3),
             cap((0.22, 0.96), (0, 0.46, 0), TAN, rot=(0, 0, 90))]
    for x, y in [(-0.14, 0.22), (0.14, 0.18), (0.0, -0.08), (0.02, 0.28)]:
        if (x, y) != (0.02, 0.28):
            parts.append(disc(0.16, 0.06, (x, y, 0.07), RED, bevel=0.3))
    return parts


def burger():
    return [sph((1.0, 0.5, 0.74), (0, 0.18, 0), TAN), cyl((1.0, 0.1, 0.74), (0, -0.04, 0), LEAF, bevel=0.4),
            box((0.86, 0.1, 0.74), (0, -0.1, 0), YELLOW, rot=(0, 0, 0)),
            cyl((0.98, 0.16, 0.72), (0, -0.18, 0), CHOC, bevel=0.4),
            rbox((0.96, 0.18, 0.72), (0, -0.34, 0), TAN, r=0.8),
            *[sph((0.06, 0.03, 0.04), (x, 0.3 + 0.04 * ((i * 3) % 2), 0.3), CREAM)
              for i, x in enumerate((-0.3, -0.1, 0.1, 0.3))]]


def fried_egg():
    blob = rounded([(-0.5, 0.0), (-0.3, 0.35), (0.1, 0.45), (0.45, 0.2), (0.45, -0.25), (0.05, -0.45), (-0.35, -0.35)], 3)
    return [ext(blob, (1.0, 0.9, 0.12), (0, 0, 0), WHITE, bevel=0.4), sph((0.42, 0.42, 0.2), (0.02, 0.02, 0.06), AMBER)]


def anchor():
    return [rbox((0.14, 0.8, 0.14), (0, 0.0, 0), NAVY, r=0.5), ring(0.24, 0.1, (0, 0.5, 0), NAVY, tube=0.3),
            rbox((0.5, 0.12, 0.14), (0, 0.26, 0), NAVY, r=0.5),
            ring(0.9, 0.16, (0, -0.06, 0), NAVY, tube=0.15, arc=180),
            cone((0.16, 0.2, 0.14), (-0.43, -0.04, 0), NAVY, rot=(0, 0, 10)),
            cone((0.16, 0.2, 0.14), (0.43, -0.04, 0), NAVY, rot=(0, 0, -10))]


def sailboat():
    hull = [(-0.5, 0.1), (0.5, 0.1), (0.32, -0.12), (-0.32, -0.12)]
    return [ext(hull, (1.0, 0.3, 0.4), (0, -0.36, 0), RED, bevel=0.3),
            cyl((0.05, 0.8), (0.02, 0.12, 0), BROWN, bevel=0.2),
            ext([(0, 0), (0.4, 0), (0, 0.7)], (0.4, 0.62, 0.08), (0.24, 0.12, 0), WHITE, bevel=0.3),
            ext([(0, 0), (-0.3, 0), (0, 0.55)], (0.3, 0.48, 0.08), (-0.14, 0.04, 0), WHITE, bevel=0.3),
            ext([(0, 0), (0.2, 0.06), (0, 0.12)], (0.16, 0.1, 0.04), (0.12, 0.55, 0), YELLOW, bevel=0.2)]


def dice():
    parts = [rbox((0.8, 0.8, 0.8), (0, 0, 0), WHITE, r=0.5)]
    for x, y in [(-0.2, 0.2), (0.2, 0.2), (0, 0), (-0.2, -0.2), (0.2, -0.2)]:
        parts.append(sph((0.14, 0.14, 0.06), (x, y, 0.39), RED))
    for x, y in [(0.2, 0.2), (-0.2, -0.2)]:
        parts.append(sph((0.14, 0.06, 0.14), (x, 0.39, y), RED))
    for x, y in [(0.2, 0.2), (0, 0), (-0.2, -0.2)]:
        parts.append(sph((0.06, 0.14, 0.14), (0.39, x, y), RED))
    return parts


def magnet():
    return [ring(0.9, 0.3, (0, 0.1, 0), RED, tube=0.34, arc=180, rz=180),
            rbox((0.3, 0.3, 0.3), (-0.3, -0.18, 0), SILVER, r=0.3), rbox((0.3, 0.3, 0.3), (0.3, -0.18, 0), SILVER, r=0.3),
            rbox((0.3, 0.08, 0.3), (-0.3, 0.0, 0), RED, r=0.1), rbox((0.3, 0.08, 0.3), (0.3, 0.0, 0), RED, r=0.1)]


def robot():
    return [rbox((0.8, 0.66, 0.56), (0, -0.06, 0), SILVER, r=0.35), rbox((0.56, 0.26, 0.1), (0, 0.04, 0.26), SLATE, r=0.5),
            sph((0.12, 0.12, 0.06), (-0.14, 0.04, 0.31), CYAN), sph((0.12, 0.12, 0.06), (0.14, 0.04, 0.31), CYAN),
            rbox((0.3, 0.06, 0.06), (0, -0.22, 0.28), SLATE, r=0.5),
            cyl((0.05, 0.2), (0, 0.36, 0), GREY, bevel=0.2), sph(0.14, (0, 0.5, 0), RED),
            cyl((0.14, 0.12), (-0.44, -0.04, 0), RED, rot=(0, 0, 90), bevel=0.3),
            cyl((0.14, 0.12), (0.44, -0.04, 0), RED, rot=(0, 0, 90), bevel=0.3)]


def dinosaur():
    body = [(-0.5, -0.15), (-0.28, 0.02), (-0.1, 0.16), (0.12, 0.18), (0.24, 0.3), (0.28, 0.44), (0.42, 0.46),
            (0.5, 0.36), (0.42, 0.28), (0.34, 0.2), (0.3, 0.02), (0.22, -0.14), (0.2, -0.34), (0.1, -0.34), (0.08, -0.18),
            (-0.08, -0.18), (-0.1, -0.34), (-0.2, -0.34), (-0.22, -0.14)]
    parts = [ext(rounded(body, 2), (1.1, 0.8, 0.36), (0, 0, 0), GREEN, bevel=0.4)]
    for x, y in [(-0.28, 0.06), (-0.1, 0.17), (0.08, 0.19)]:
        parts.append(cone((0.12, 0.12, 0.08), (x, y + 0.05, 0), LIME, rot=(0, 0, -15)))
    parts += [sph((0.08, 0.08, 0.06), (0.4, 0.3, 0.16), DARK)]
    return parts


def snail():
    return [ext(rounded([(-0.5, -0.2), (0.45, -0.2), (0.5, -0.05), (0.4, 0.1), (0.3, -0.05), (-0.3, -0.05)], 2),
                (1.1, 0.3, 0.34), (0, -0.3, 0), LIME, bevel=0.4),
            disc(0.74, 0.44, (-0.05, 0.1, 0), PURPLE, bevel=0.45),
            ring(0.42, 0.1, (-0.05, 0.1, 0.2), shade(PURPLE, 0.35), tube=0.2),
            disc(0.14, 0.05, (-0.05, 0.1, 0.22), shade(PURPLE, 0.35), bevel=0.4),
            cyl((0.05, 0.26), (0.42, 0.06, 0), LIME, rot=(0, 0, -15)), cyl((0.05, 0.26), (0.5, 0.04, 0), LIME,
                                                                          rot=(0, 0, -35)),
            sph(0.09, (0.45, 0.2, 0), DARK), sph(0.09, (0.58, 0.14, 0), DARK)]


def hammer():
    return [rbox((0.14, 0.9, 0.14), (0, -0.12, 0), TAN, r=0.6), rbox((0.62, 0.24, 0.26), (0.04, 0.38, 0), GREY, r=0.3),
            cyl((0.26, 0.1), (-0.3, 0.38, 0), SLATE, rot=(0, 0, 90), bevel=0.2),
            rbox((0.17, 0.3, 0.17), (0, -0.44, 0), RED, r=0.6)]


def house():
    return [rbox((0.8, 0.56, 0.5), (0, -0.2, 0), CREAM, r=0.15),
            ext([(-0.55, 0), (0.55, 0), (0, 0.5)], (1.1, 0.52, 0.58), (0, 0.3, 0), RED, bevel=0.15),
            rbox((0.2, 0.32, 0.06), (-0.12, -0.32, 0.25), BROWN, r=0.3),
            rbox((0.2, 0.18, 0.06), (0.2, -0.14, 0.25), SKY, r=0.3),
            rbox((0.12, 0.26, 0.12), (0.26, 0.42, 0), SLATE, r=0.2)]


def snowflake_toy():
    return None


def hot_air_balloon():
    prof = [(0.0, 0.0), (0.14, 0.05), (0.36, 0.3), (0.5, 0.58), (0.46, 0.82), (0.26, 0.98), (0, 1.0)]
    parts = [lathe(prof, (0.86, 0.9, 0.86), (0, 0.16, 0), MAGENTA)]
    parts += [cap((0.08, 0.86, 0.88 * 0.8 + 0.04), (x, 0.24, 0), YELLOW) for x in (-0.001,)]
    parts += [rbox((0.3, 0.22, 0.28), (0, -0.46, 0), BROWN, r=0.3),
              cyl((0.03, 0.2), (-0.1, -0.28, 0), BROWN, rot=(0, 0, 14)), cyl((0.03, 0.2), (0.1, -0.28, 0), BROWN,
                                                                          rot=(0, 0, -14))]
    return parts


def butterfly_net():
    return None


def paint_palette():
    blob = rounded([(-0.5, 0.1), (-0.35, 0.4), (0.1, 0.45), (0.45, 0.3), (0.5, -0.1), (0.3, -0.4), (-0.1, -0.45),
                    (-0.2, -0.25), (-0.1, -0.1), (-0.35, -0.15)], 3)
    parts = [ext(blob, (1.1, 0.9, 0.14), (0, 0, 0), TAN, bevel=0.4)]
    for (x, y), c in zip([(-0.22, 0.22), (0.05, 0.3), (0.3, 0.18), (0.34, -0.1), (0.14, -0.28)],
                         [RED, YELLOW, BLUE, GREEN, PURPLE]):
        parts.append(sph((0.16, 0.14, 0.08), (x, y, 0.07), c))
    return parts


def watering_can():
    return [cyl((0.62, 0.6, 0.5), (0, -0.1, 0), GREEN, bevel=0.15),
            cone((0.12, 0.6, 0.12), (0.48, 0.04, 0), GREEN, rot=(0, 0, -55), top=0.7),
            cone((0.2, 0.1, 0.2), (0.68, 0.2, 0), shade(GREEN, -0.2), rot=(0, 0, -55), top=1.0),
            ring(0.42, 0.1, (-0.18, 0.26, 0), GREEN, tube=0.25, arc=180, rz=0)]


def pack00():
    items = {
        "Apple": apple, "Banana": banana, "Grapes": grapes, "Strawberry": strawberry, "Pear": pear,
        "Cherries": cherries, "Watermelon": watermelon, "Carrot": carrot, "Mushroom": mushroom, "Cupcake": cupcake,
        "Donut": donut, "IceCream": ice_cream, "Lollipop": lollipop, "Candy": wrapped_candy, "Cookie": cookie,
        "TeddyBear": teddy_bear, "RubberDuck": rubber_duck, "ToyCar": toy_car, "Rocket": rocket, "Saturn": saturn,
        "Star": gold_star, "Moon": moon, "Sun": sun, "Cloud": cloud, "Lightning": lightning_bolt,
        "Umbrella": umbrella, "Fish": fish, "Octopus": octopus, "Crab": crab, "Starfish": starfish,
        "Seashell": seashell, "Whale": whale, "Turtle": turtle, "Frog": frog, "Cat": cat_face, "Dog": dog_face,
        "Pig": pig_face, "Penguin": penguin, "Owl": owl, "Bee": bee, "Ladybug": ladybug, "Daisy": daisy,
        "Tulip": tulip, "Cactus": cactus, "Tree": tree, "MapleLeaf": maple_leaf, "Acorn": acorn, "Key": gold_key,
        "Crown": crown, "Diamond": diamond, "JewelRing": jewel_ring, "Bell": bell, "GiftBox": gift_box,
        "Balloon": balloon, "Guitar": guitar, "Drum": drum, "MusicNote": music_note, "SoccerBall": soccer_ball,
        "Basketball": basketball, "Trophy": trophy, "Pencil": pencil, "LightBulb": light_bulb,
        "AlarmClock": alarm_clock, "Teapot": teapot, "Mug": mug, "Cheese": cheese, "PizzaSlice": pizza_slice,
        "Burger": burger, "FriedEgg": fried_egg, "Anchor": anchor, "Sailboat": sailboat, "Dice": dice,
        "Magnet": magnet, "Robot": robot, "Dinosaur": dinosaur, "Snail": snail, "Hammer": hammer, "House": house,
        "HotAirBalloon": hot_air_balloon, "PaintPalette": paint_palette, "WateringCan": watering_can,
    }
    return [Template(name, fn()) for name, fn in items.items()]
