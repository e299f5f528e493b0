"""Themed packs 63-75: art, medical, science, sewing, pets, pond, baby, gardening, machines,
shore, planets, awards, jungle."""

from kit import *  # noqa: F401,F403


def wheels(xs, y, d=0.28, z=0.24, hub=SILVER, tyre=DARK):
    out = []
    for x in xs:
        for zz in (-z, z):
            out.append(disc(d, 0.1, (x, y, zz), tyre, bevel=0.35))
            out.append(disc(d * 0.45, 0.11, (x, y, zz * 1.05), hub, bevel=0.3))
    return out


# --- Pack63: art --------------------------------------------------------------------------------

def easel():
    return [seg((-0.3, -0.6), (0.0, 0.56), 0.07, TAN), seg((0.3, -0.6), (0.0, 0.56), 0.07, TAN),
            seg((0.0, -0.6), (0.0, 0.5), 0.07, TAN, z=-0.12), rbox((0.7, 0.56, 0.06), (0, 0.12, 0.06), WHITE, r=0.2),
            sph((0.3, 0.22, 0.04), (-0.08, 0.16, 0.1), SKY), sph((0.2, 0.18, 0.04), (0.14, 0.06, 0.1), YELLOW),
            rbox((0.7, 0.06, 0.14), (0, -0.18, 0.06), TAN, r=0.3)]


def paint_tube():
    return [ext([(-0.3, -0.5), (0.3, -0.5), (0.22, 0.4), (-0.22, 0.4)], (0.5, 0.9, 0.2), (0, -0.04, 0), BLUE, bevel=0.3),
            rbox((0.52, 0.08, 0.06), (0, -0.48, 0), shade(BLUE, -0.2), r=0.3), cyl((0.16, 0.16), (0, 0.48, 0), SILVER,
                                                                                    bevel=0.3),
            sph((0.16, 0.16, 0.12), (0.0, 0.6, 0), shade(BLUE, 0.2)), rbox((0.3, 0.3, 0.02), (0, 0.0, 0.1), WHITE, r=0.4)]


def marker():
    return [cyl((0.26, 0.76, 0.26), (0, -0.06, 0), GREEN, rot=(0, 0, -35), bevel=0.3),
            cone((0.2, 0.2), (0.27, 0.4, 0), WHITE, rot=(0, 0, -35), top=0.4),
            cone((0.08, 0.1), (0.35, 0.52, 0), GREEN, rot=(0, 0, -35), top=0.3),
            cyl((0.28, 0.3, 0.28), (-0.22, -0.32, 0), shade(GREEN, -0.2), rot=(0, 0, -35), bevel=0.3)]


def chalk_stick():
    return [cyl((0.3, 0.9, 0.3), (0, 0, 0), WHITE, rot=(0, 0, -40), bevel=0.2),
            sph((0.3, 0.1, 0.3), (0.29, 0.34, 0), shade(WHITE, -0.1), rot=(0, 0, -40)),
            *[sph((0.06, 0.06, 0.04), (x, y, 0.14), shade(WHITE, -0.15)) for x, y in [(-0.1, -0.1), (0.08, 0.08)]]]


def glitter_jar():
    return [cyl((0.6, 0.7, 0.6), (0, -0.1, 0), PINK, bevel=0.2), cyl((0.64, 0.16, 0.64), (0, 0.33, 0), SILVER, bevel=0.3),
            *[star((0.1, 0.1, 0.03), (x, y, 0.31), c) for x, y, c in [(-0.12, -0.1, GOLD), (0.1, 0.06, WHITE),
                                                                      (0.06, -0.26, GOLD), (-0.14, 0.12, WHITE)]]]


def rubber_stamp():
    return [sph((0.36, 0.3, 0.34), (0, 0.42, 0), RED), cyl((0.14, 0.3), (0, 0.18, 0), BROWN, bevel=0.2),
            rbox((0.7, 0.2, 0.5), (0, -0.06, 0), BROWN, r=0.3), rbox((0.66, 0.12, 0.46), (0, -0.22, 0), RED, r=0.3),
            star((0.24, 0.24, 0.04), (0, -0.06, 0.26), YELLOW)]


def spray_can():
    return [cyl((0.5, 0.8, 0.5), (0, -0.08, 0), ORANGE, bevel=0.15), cone((0.5, 0.18, 0.5), (0, 0.4, 0), SILVER, top=0.5),
            cyl((0.12, 0.1), (0, 0.54, 0), WHITE, bevel=0.3), rbox((0.52, 0.2, 0.52), (0, -0.1, 0), YELLOW, r=0.1),
            *[sph(0.06, (0.14 + 0.08 * k, 0.58 + 0.04 * k, 0), ORANGE) for k in range(3)]]


def quill():
    return [tear((0.34, 1.0, 0.06), (0.04, 0.1, 0), PURPLE, rot=(0, 0, -20)),
            cap((0.03, 0.9, 0.03), (0.04, 0.04, 0.03), WHITE, rot=(0, 0, -20)),
            cone((0.06, 0.2), (-0.14, -0.46, 0), GOLD, rot=(0, 0, 160)),
            lathe([(0, 0), (0.5, 0), (0.46, 0.6), (0.2, 0.8), (0.2, 1.0), (0, 1.0)], (0.3, 0.26, 0.3), (-0.3, -0.46, 0),
                  DARK)]


# --- Pack64: medical ----------------------------------------------------------------------------

def first_aid_kit():
    return [rbox((0.96, 0.7, 0.4), (0, -0.06, 0), RED, r=0.25), rbox((0.3, 0.1, 0.42), (0, -0.06, 0), WHITE, r=0.2),
            rbox((0.1, 0.3, 0.42), (0, -0.06, 0), WHITE, r=0.2), ring(0.4, 0.08, (0, 0.3, 0), SLATE, tube=0.2, arc=180)]


def bandage():
    return [rbox((1.1, 0.36, 0.08), (0, 0, 0), PEACH, r=0.8, rot=(0, 0, 30)),
            rbox((0.36, 0.3, 0.1), (0, 0, 0), shade(PEACH, 0.4), r=0.4, rot=(0, 0, 30)),
            *[sph((0.03, 0.03, 0.02), (x * math.cos(math.radians(30)) - y * math.sin(math.radians(30)),
                                       x * math.sin(math.radians(30)) + y * math.cos(math.radians(30)), 0.05),
                  shade(PEACH, -0.2)) for x in (-0.36, -0.26, 0.26, 0.36) for y in (-0.06, 0.06)]]


def pill_capsule():
    return [part("capsule", (0.4, 1.0, 0.4), (0, 0, 0), (0, 0, -30), YELLOW),
            part("capsule", (0.42, 0.52, 0.42), (-0.13, -0.22, 0), (0, 0, -30), ORANGE),
            sph((0.08, 0.2, 0.06), (0.06, 0.18, 0.18), WHITE, rot=(0, 0, -30))]


def syringe():
    return [cyl((0.24, 0.66, 0.24), (0, 0.0, 0), CYAN, rot=(0, 0, -45), bevel=0.1),
            cyl((0.02, 0.34, 0.02), (0.34, 0.34, 0), SILVER, rot=(0, 0, -45)),
            cyl((0.08, 0.3, 0.08), (-0.3, -0.3, 0), WHITE, rot=(0, 0, -45)),
            cyl((0.3, 0.04, 0.3), (-0.42, -0.42, 0), WHITE, rot=(0, 0, -45), bevel=0.3),
            *[rbox((0.1, 0.02, 0.02), (0.06 * k - 0.06, 0.06 * k - 0.06, 0.12), NAVY, r=0.3, rot=(0, 0, 45))
              for k in range(3)]]


def stethoscope():
    return [ring(0.7, 0.1, (0, 0.1, 0), SLATE, tube=0.14, arc=180, rz=180), ring(0.7, 0.1, (0, -0.14, 0), SLATE, tube=0.14, arc=180, rz=0),
            disc(0.26, 0.14, (0.35, -0.14, 0), SILVER, bevel=0.3),
            *[sph(0.1, (x, 0.34, 0), DARK) for x in (-0.35, 0.35)], seg((-0.35, 0.1), (-0.35, -0.14), 0.08, SLATE),
            seg((0.35, 0.1), (0.35, -0.04), 0.08, SLATE)]


def tooth():
    half = [(0.0, 0.5), (0.3, 0.5), (0.42, 0.3), (0.36, 0.0), (0.3, -0.5), (0.14, -0.5), (0.06, -0.2), (0.0, -0.2)]
    return [blob(mirror_x(half), (0.8, 1.0, 0.5), (0, 0, 0), WHITE, rounds=2), *dot_eyes(0.16, 0.25, 0.24, 0.08),
            smile(0.0, 0.25, 0.16, 0.04), *cheeks(0.06, 0.24, 0.42, 0.08)]


def medicine_bottle():
    return [cyl((0.56, 0.7, 0.56), (0, -0.12, 0), ORANGE, bevel=0.15), cyl((0.58, 0.22, 0.58), (0, 0.34, 0), WHITE,
                                                                           bevel=0.2),
            rbox((0.5, 0.36, 0.02), (0, -0.12, 0.28), WHITE, r=0.3), rbox((0.18, 0.06, 0.02), (0, -0.12, 0.29), RED, r=0.3),
            rbox((0.06, 0.18, 0.02), (0, -0.12, 0.29), RED, r=0.3)]


def face_mask():
    return [rbox((0.9, 0.56, 0.2), (0, 0, 0), BLUE, r=0.5), *[rbox((0.8, 0.03, 0.21), (0, y, 0), shade(BLUE, 0.3), r=0.3)
                                                            for y in (-0.1, 0.04, 0.18)],
            ring(0.3, 0.05, (-0.5, 0.0, 0), WHITE, tube=0.25, arc=180, rz=90), ring(0.3, 0.05, (0.5, 0.0, 0), WHITE,
                                                                                    tube=0.25, arc=180, rz=-90)]


# --- Pack65: science ----------------------------------------------------------------------------

def flask():
    return [lathe([(0, 0), (0.5, 0), (0.46, 0.1), (0.14, 0.7), (0.14, 0.96), (0.18, 1.0), (0, 1.0)], (0.8, 1.0, 0.8),
                  (0, 0, 0), shade(GREEN, 0.6)),
            lathe([(0, 0), (0.5, 0), (0.46, 0.1), (0.3, 0.5), (0, 0.5)], (0.74, 0.5, 0.74), (0, -0.22, 0), GREEN),
            sph(0.1, (-0.1, -0.1, 0.2), WHITE), sph(0.08, (0.06, 0.04, 0.14), WHITE)]


def test_tubes():
    parts = [rbox((1.0, 0.12, 0.34), (0, -0.18, 0), BROWN, r=0.3)]
    for x, c, h in [(-0.3, PURPLE, 0.5), (0.0, shade(PURPLE, 0.3), 0.36), (0.3, PURPLE, 0.44)]:
        parts.append(cap((0.18, 0.9), (x, 0.08, 0), shade(PURPLE, 0.65)))
        parts.append(cap((0.16, h), (x, 0.08 - (0.9 - h) / 2, 0.005), c))
    return parts


def atom():
    return [sph(0.26, (0, 0, 0), RED), *[tor((1.0, 0.05, 0.4), (0, 0, 0), BLUE, rot=(90, 0, a), tube=0.06) for a in
                                         (0, 60, 120)],
            *[sph(0.12, (0.5 * math.cos(math.radians(a)), 0.5 * math.sin(math.radians(a)), 0), YELLOW) for a in
              (0, 120, 240)]]


def magnifying_glass():
    return [ring(0.64, 0.14, (0.14, 0.16, 0), GOLD, tube=0.14), disc(0.54, 0.06, (0.14, 0.16, 0), ICE, bevel=0.3),
            seg((-0.1, -0.08), (-0.42, -0.42), 0.14, SLATE)]


def dna_helix():
    parts = []
    for k in range(9):
        y = -0.48 + 0.12 * k
        a = k * 0.7
        x = 0.26 * math.sin(a)
        parts.append(sph(0.12, (x, y, 0.1 * math.cos(a)), MAGENTA))
        parts.append(sph(0.12, (-x, y, -0.1 * math.cos(a)), CYAN))
        parts.append(seg((x, y), (-x, y), 0.04, WHITE) if abs(x) > 0.04 else None)
    return [p for p in parts if p is not None]


def beaker():
    return [lathe([(0, 0), (0.46, 0), (0.5, 1.0), (0.56, 1.04), (0, 1.0)], (0.76, 0.9, 0.76), (0, 0, 0), shade(CYAN, 0.5)),
            cyl((0.66, 0.5, 0.66), (0, -0.18, 0), CYAN, bevel=0.1),
            *[rbox((0.1, 0.02, 0.02), (0.26, y, 0.28), WHITE, r=0.3) for y in (-0.1, 0.1, 0.3)],
            sph(0.1, (-0.1, 0.14, 0.12), WHITE)]


def bunsen_burner():
    return [cyl((0.6, 0.1, 0.6), (0, -0.5, 0), SLATE, bevel=0.4), cyl((0.18, 0.56, 0.18), (0, -0.2, 0), SILVER, bevel=0.2),
            tear((0.3, 0.6, 0.26), (0, 0.32, 0), ORANGE), tear((0.16, 0.34, 0.16), (0, 0.24, 0.06), BLUE),
            seg((0.08, -0.36), (0.46, -0.44), 0.06, ORANGE)]


def molecule():
    return [sph(0.5, (0, 0, 0), RED), *[sph(0.22, (0.42 * math.cos(math.radians(a)), 0.42 * math.sin(math.radians(a)),
                                                 0), WHITE) for a in (90, 210, 330)],
            *[seg((0, 0), (0.42 * math.cos(math.radians(a)), 0.42 * math.sin(math.radians(a))), 0.07, GREY, z=-0.02)
              for a in (90, 210, 330)]]


# --- Pack66: sewing -----------------------------------------------------------------------------

def sewing_button():
    return [disc(0.9, 0.16, (0, 0, 0), YELLOW, bevel=0.4), ring(0.7, 0.06, (0, 0, 0.06), shade(YELLOW, -0.2), tube=0.1),
            *[disc(0.12, 0.18, (x, y, 0), DARK, bevel=0.3) for x, y in [(-0.1, 0.1), (0.1, 0.1), (-0.1, -0.1),
                                                                        (0.1, -0.1)]]]


def thread_spool():
    return [cyl((0.7, 0.1, 0.7), (0, 0.4, 0), TAN, bevel=0.3), cyl((0.7, 0.1, 0.7), (0, -0.4, 0), TAN, bevel=0.3),
            cyl((0.56, 0.72, 0.56), (0, 0, 0), BLUE, bevel=0.1),
            *[tor((0.57, 0.03, 0.57), (0, y, 0), shade(BLUE, -0.2), tube=0.1) for y in (-0.2, 0.0, 0.2)],
            seg((0.28, 0.1), (0.5, -0.3), 0.03, BLUE)]


def yarn_ball():
    return [sph(0.86, (0, 0, 0), PINK), *[tor((0.88, 0.04, 0.88), (0, 0, 0), shade(PINK, -0.15), rot=(a, b, 0),
                                           tube=0.05) for a, b in [(60, 0), (60, 60), (60, 120), (0, 0)]],
            seg((0.3, -0.3), (0.56, -0.52), 0.04, PINK), seg((-0.1, 0.3), (0.3, 0.6), 0.04, SILVER, z=0.3)]


def thimble():
    prof = [(0, 0), (0.5, 0), (0.46, 0.7), (0.34, 0.92), (0, 1.0)]
    parts = [lathe(prof, (0.7, 0.9, 0.7), (0, 0, 0), SILVER)]
    for y in (-0.1, 0.1, 0.26):
        for x in (-0.14, 0.0, 0.14):
            parts.append(sph((0.05, 0.05, 0.03), (x, y, 0.32 - abs(x) * 0.3 - max(0, y) * 0.2), GREY))
    return parts


def sewing_machine():
    return [rbox((1.0, 0.14, 0.5), (0, -0.4, 0), WHITE, r=0.3), rbox((0.2, 0.6, 0.4), (0.36, -0.06, 0), WHITE, r=0.3),
            rbox((0.9, 0.2, 0.4), (0.0, 0.26, 0), WHITE, r=0.4), rbox((0.14, 0.3, 0.3), (-0.36, 0.04, 0), WHITE, r=0.3),
            cyl((0.04, 0.16), (-0.36, -0.2, 0), SILVER), disc(0.2, 0.06, (0.5, 0.26, 0), RED, bevel=0.3, dy=0.2),
            rbox((0.3, 0.06, 0.02), (0.0, 0.26, 0.21), PINK, r=0.3)]


def pincushion():
    parts = [sph((0.86, 0.6, 0.8), (0, 0.06, 0), RED), cyl((0.7, 0.16, 0.64), (0, -0.22, 0), TAN, bevel=0.3)]
    for x, y, c in [(-0.2, 0.3, YELLOW), (0.1, 0.36, BLUE), (0.3, 0.24, GREEN), (-0.04, 0.4, WHITE)]:
        parts.append(seg((x * 0.6, y - 0.1), (x, y + 0.1), 0.02, SILVER))
        parts.append(sph(0.08, (x, y + 0.12, 0), c))
    return parts


def knitting():
    return [rbox((0.7, 0.5, 0.14), (0, -0.14, 0), GREEN, r=0.5), *[rbox((0.66, 0.04, 0.15), (0, y, 0), shade(GREEN, 0.2),
                                                                       r=0.4) for y in (-0.26, -0.14, -0.02)],
            seg((-0.5, 0.2), (0.4, 0.0), 0.05, TAN), seg((-0.36, 0.42), (0.5, 0.06), 0.05, TAN),
            sph(0.08, (-0.52, 0.2, 0), RED), sph(0.08, (-0.38, 0.44, 0), RED)]


def safety_pin():
    return [seg((-0.4, -0.06), (0.3, -0.06), 0.05, ORANGE), seg((-0.4, 0.06), (0.3, 0.06), 0.05, ORANGE),
            ring(0.16, 0.05, (-0.44, 0.0, 0), ORANGE, tube=0.3, arc=270, rz=45),
            rbox((0.2, 0.22, 0.1), (0.36, 0.0, 0), ORANGE, r=0.5)]


# --- Pack67: pets -------------------------------------------------------------------------------

def fishbowl():
    return [sph((0.9, 0.84, 0.86), (0, 0, 0), SKY), cyl((0.5, 0.06, 0.5), (0, 0.4, 0), shade(SKY, 0.4), bevel=0.4),
            sph((0.9, 0.3, 0.86), (0, -0.3, 0), shade(SKY, -0.1)),
            *fish_body(ORANGE, length=0.36, height=0.22, depth=0.14)[:2]]


def hamster():
    return [sph((0.86, 0.72, 0.62), (0, -0.04, 0), TAN), sph((0.5, 0.36, 0.3), (0, -0.16, 0.2), CREAM),
            *[disc(0.2, 0.06, (x, 0.3, 0), TAN, bevel=0.4) for x in (-0.22, 0.22)],
            *[disc(0.1, 0.03, (x, 0.3, 0.03), PINK, bevel=0.4) for x in (-0.22, 0.22)],
            *dot_eyes(0.1, 0.28, 0.26, 0.08), sph((0.07, 0.05, 0.04), (0, -0.02, 0.34), PINK),
            *cheeks(-0.06, 0.26, 0.5, 0.14, c=shade(PINK, 0.3))]


def bunny():
    return [egg((0.6, 0.62, 0.5), (0, -0.22, 0), WHITE, sharp=0.1), sph((0.44, 0.4, 0.4), (0, 0.14, 0), WHITE),
            *[sph((0.14, 0.44, 0.1), (x, 0.52, 0), WHITE, rot=(0, 0, -x * 40)) for x in (-0.1, 0.1)],
            *[sph((0.06, 0.3, 0.05), (x, 0.52, 0.04), PINK, rot=(0, 0, -x * 40)) for x in (-0.1, 0.1)],
            *dot_eyes(0.18, 0.19, 0.16, 0.06), sph((0.06, 0.05, 0.04), (0, 0.1, 0.2), PINK)]


def puppy():
    return animal_head(BROWN, ears="floppy", ear_c=CHOC, muzzle_c=TAN, nose_c=DARK, size=(0.84, 0.8, 0.64),
                       extra=[disc(0.2, 0.04, (0.2, 0.2, 0.3), CHOC, bevel=0.4)])


def parakeet():
    return [egg((0.46, 0.7, 0.4), (0, -0.04, 0), LIME, sharp=0.3), sph(0.34, (0.02, 0.3, 0), LIME),
            sph((0.26, 0.18, 0.2), (0.02, 0.36, 0.06), YELLOW), cone((0.08, 0.1), (0.04, 0.26, 0.18), ORANGE,
                                                                    rot=(160, 0, 0)),
            *dot_eyes(0.34, 0.16, 0.16, 0.05), ext([(0, 0), (0.3, 0), (0.15, -0.8)], (0.14, 0.36, 0.06),
                                                  (0.0, -0.5, -0.04), BLUE, bevel=0.3),
            sph((0.16, 0.36, 0.1), (-0.2, -0.04, 0), GREEN, rot=(0, 0, -10))]


def mouse():
    return [egg((0.56, 0.66, 0.46), (0.04, -0.06, 0), GREY, rot=(0, 0, -90), sharp=0.35),
            *[disc(0.26, 0.06, (x, 0.2, 0), GREY, bevel=0.4) for x in (0.0, 0.2)],
            *[disc(0.14, 0.03, (x, 0.2, 0.03), PINK, bevel=0.4) for x in (0.0, 0.2)],
            sph((0.06, 0.06, 0.04), (0.26, 0.0, 0.17), DARK), sph(0.07, (0.4, -0.06, 0), PINK),
            ring(0.3, 0.05, (-0.36, -0.04, 0), PINK, tube=0.2, arc=200, rz=90)]


def pet_bowl():
    return [lathe([(0, 0), (0.5, 0), (0.4, 1.0), (0.3, 1.0), (0, 0.5)], (1.0, 0.36, 0.9), (0, -0.1, 0), RED),
            sph((0.6, 0.14, 0.54), (0, 0.06, 0), BROWN), *[sph((0.14, 0.1, 0.12), (x, 0.12, z), TAN) for x, z in
                                                          [(-0.1, 0.0), (0.1, 0.08), (0.06, -0.1)]],
            bone_shape(0.36, (0.0, -0.1, 0.44))]


def bone_shape(w, pos, c=WHITE):
    return part("capsule", (w * 0.2, w, w * 0.16), pos, (0, 0, 90), c)


def pet_collar():
    return [ring(0.8, 0.2, (0, 0.06, 0), PURPLE, tube=0.12), rbox((0.12, 0.14, 0.22), (0, -0.34, 0), GOLD, r=0.4),
            ring(0.1, 0.04, (0, -0.42, 0.0), GOLD, tube=0.3), heart((0.26, 0.24, 0.06), (0, -0.56, 0), GOLD),
            *[sph((0.06, 0.06, 0.04), (0.4 * math.cos(math.radians(a)), 0.06 + 0.4 * math.sin(math.radians(a)), 0.08),
                  SILVER) for a in (30, 90, 150)]]


# --- Pack68: pond -------------------------------------------------------------------------------

def lily_pad():
    pad = [(0, 0)] + arc_pts(0, 0, 0.5, 0.5, 15, 345, 22)
    return [ext(pad, (1.0, 1.0, 0.08), (0, 0, 0), GREEN, bevel=0.4),
            *[cap((0.02, 0.4, 0.02), (0.2 * math.cos(math.radians(a)), 0.2 * math.sin(math.radians(a)), 0.04),
                  DARKGREEN, rot=(0, 0, a - 90)) for a in (60, 140, 220, 300)],
            sph(0.14, (-0.14, 0.1, 0.08), CREAM)]


def cattail():
    return [seg((0, -0.6), (0.04, 0.6), 0.04, GREEN), cap((0.16, 0.5), (0.03, 0.2, 0), BROWN),
            seg((-0.1, -0.6), (-0.3, 0.2), 0.03, LIME), seg((0.1, -0.6), (0.26, 0.1), 0.03, LIME),
            cap((0.12, 0.36), (0.24, -0.02, 0.04), BROWN, rot=(0, 0, -15))]


def tadpole():
    return [sph((0.5, 0.46, 0.4), (0.2, 0.0, 0), SLATE), ext([(0, 0.2), (-0.5, 0.3), (-0.9, 0.0), (-0.5, -0.2), (0, -0.2)],
                                                               (0.7, 0.3, 0.06), (-0.24, 0.0, 0), SLATE, bevel=0.3),
            *eyes(0.08, 0.16, 0.16, 0.12, x=0.3)]


def koi_fish():
    return fish_body(ORANGE, length=1.0, height=0.5, depth=0.34, tail_c=ORANGE, fin_c=WHITE, tail="fork") + \
        [sph((0.34, 0.3, 0.12), (0.14, 0.04, 0.14), WHITE), sph((0.28, 0.22, 0.12), (-0.2, -0.02, 0.13), WHITE)]


def water_lily():
    parts = []
    for k in range(8):
        a = 45 * k
        parts.append(tear((0.2, 0.44, 0.1), (0.2 * math.cos(math.radians(a + 90)), 0.2 * math.sin(math.radians(a + 90)),
                                             0.04), PINK, rot=(0, 0, a)))
    for k in range(5):
        a = 72 * k + 20
        parts.append(tear((0.14, 0.3, 0.1), (0.1 * math.cos(math.radians(a + 90)), 0.1 * math.sin(math.radians(a + 90)),
                                             0.1), shade(PINK, 0.3), rot=(0, 0, a)))
    parts.append(sph(0.14, (0, 0, 0.14), YELLOW))
    return parts


def newt():
    body = [(-0.5, 0.0), (-0.2, 0.04), (0.1, 0.08), (0.36, 0.1), (0.5, 0.04), (0.36, -0.04), (0.1, -0.06), (-0.2, -0.04)]
    parts = [blob(body, (1.2, 0.26, 0.18), (0, 0, 0), RED, rounds=2)]
    for x in (-0.06, 0.24):
        for s_ in (-1, 1):
            parts.append(seg((x, 0.0), (x + 0.1, s_ * 0.22), 0.06, RED))
    parts += [sph((0.06, 0.06, 0.04), (0.44, 0.04, 0.08), DARK), *[sph((0.06, 0.06, 0.03), (x, 0.0, 0.08), YELLOW)
                                                                 for x in (-0.2, 0.0, 0.2)]]
    return parts


def heron():
    return [egg((0.5, 0.6, 0.36), (0.0, 0.0, 0), WHITE, rot=(0, 0, 30), sharp=0.3),
            seg((0.12, 0.2), (0.2, 0.5), 0.08, WHITE), sph(0.16, (0.2, 0.54, 0), WHITE),
            cone((0.06, 0.3), (0.38, 0.52, 0), YELLOW, rot=(0, 0, -90)),
            seg((-0.02, -0.26), (0.0, -0.6), 0.03, YELLOW), seg((0.06, -0.26), (0.1, -0.6), 0.03, YELLOW),
            sph((0.04, 0.04, 0.03), (0.24, 0.56, 0.07), DARK), sph((0.3, 0.36, 0.1), (-0.1, 0.0, 0.14), GREY,
                                                                   rot=(0, 0, 30))]


def kingfisher():
    return [egg((0.5, 0.7, 0.42), (0, 0, 0), BLUE, rot=(0, 0, 90), sharp=0.2), sph(0.36, (0.26, 0.16, 0), BLUE),
            sph((0.4, 0.3, 0.3), (0.1, -0.1, 0.08), ORANGE), cone((0.1, 0.34), (0.54, 0.14, 0), DARK, rot=(0, 0, -90)),
            sph((0.07, 0.07, 0.05), (0.3, 0.22, 0.16), DARK),
            ext([(0, 0), (-0.5, 0.3), (-0.5, -0.1)], (0.26, 0.2, 0.08), (-0.44, 0.04, 0), NAVY, bevel=0.3)]


# --- Pack69: baby -------------------------------------------------------------------------------

def baby_bottle():
    return [cyl((0.44, 0.7, 0.44), (0, -0.16, 0), CYAN, bevel=0.3), cyl((0.46, 0.12, 0.46), (0, 0.24, 0), WHITE, bevel=0.3),
            lathe([(0, 0), (0.5, 0), (0.2, 0.4), (0.24, 0.8), (0, 1.0)], (0.26, 0.3, 0.26), (0, 0.44, 0), CREAM),
            *[rbox((0.08, 0.02, 0.02), (0.12, y, 0.22), WHITE, r=0.3) for y in (-0.3, -0.16, -0.02)]]


def pacifier():
    return [ext([(-0.5, 0.3), (0.0, 0.1), (0.5, 0.3), (0.5, -0.3), (0.0, -0.1), (-0.5, -0.3)], (0.8, 0.5, 0.1),
                (0, 0, 0), PINK, bevel=0.4),
            ring(0.44, 0.1, (0, 0.36, -0.02), PINK, tube=0.25), sph((0.2, 0.2, 0.24), (0, 0.0, -0.14), CREAM),
            disc(0.16, 0.06, (0, 0, 0.06), WHITE, bevel=0.3)]


def stroller():
    return [lathe([(0, 0), (0.5, 0), (0.5, 0.4), (0.0, 0.44)], (0.8, 0.5, 0.5), (0, 0.06, 0), BLUE, rot=(0, 0, 0)),
            cres((0.5, 0.5, 0.5), (-0.16, 0.3, 0), shade(BLUE, -0.2), inner=0.8, rot=(0, 0, 135)),
            seg((0.36, 0.1), (0.56, 0.46), 0.05, SLATE),
            *wheels((-0.26, 0.26), -0.36, d=0.24, z=0.22)]


def bib():
    b = [(0, 0.3), (0.2, 0.46), (0.34, 0.3), (0.4, 0.0), (0.3, -0.36), (0.0, -0.46), (-0.3, -0.36), (-0.4, 0.0),
         (-0.34, 0.3), (-0.2, 0.46)]
    return [blob(b, (0.8, 0.9, 0.08), (0, 0, 0), YELLOW, rounds=2),
            disc(0.3, 0.1, (0, 0.24, 0), WHITE, bevel=0.3), *dot_eyes(-0.06, 0.05, 0.2, 0.08),
            smile(-0.18, 0.05, 0.16, 0.03)]


def diaper():
    return [rbox((0.9, 0.3, 0.5), (0, 0.14, 0), WHITE, r=0.5), ext([(-0.5, 0.5), (0.5, 0.5), (0.2, -0.5), (-0.2, -0.5)],
                                                                   (0.9, 0.6, 0.46), (0, -0.14, 0), WHITE, bevel=0.4),
            rbox((0.16, 0.12, 0.06), (-0.34, 0.2, 0.24), SKY, r=0.4), rbox((0.16, 0.12, 0.06), (0.34, 0.2, 0.24), SKY, r=0.4),
            star((0.16, 0.16, 0.04), (0, -0.06, 0.2), YELLOW)]


def crib():
    parts = [rbox((1.1, 0.1, 0.5), (0, -0.3, 0), BROWN, r=0.3), rbox((1.1, 0.08, 0.5), (0, 0.3, 0), BROWN, r=0.3)]
    for k in range(7):
        parts.append(cyl((0.06, 0.6), (-0.45 + 0.15 * k, 0.0, 0.22), BROWN))
    parts += [rbox((0.08, 0.9, 0.5), (x, 0.04, 0), BROWN, r=0.4) for x in (-0.56, 0.56)]
    parts.append(rbox((0.9, 0.14, 0.4), (0, -0.2, 0), SKY, r=0.4))
    return parts


def baby_shoe():
    return [sph((0.9, 0.4, 0.5), (0, -0.1, 0), RED), rbox((0.4, 0.36, 0.5), (-0.22, 0.06, 0), RED, r=0.5),
            rbox((0.46, 0.08, 0.52), (-0.22, 0.24, 0), WHITE, r=0.4), disc(0.1, 0.04, (0.0, 0.06, 0.26), WHITE, bevel=0.3)]


def onesie():
    body = mirror_x([(0.0, 0.42), (0.14, 0.44), (0.22, 0.4), (0.44, 0.26), (0.38, 0.1), (0.24, 0.16), (0.26, -0.26),
                     (0.14, -0.46), (0.0, -0.42)])
    return [ext(body, (0.9, 1.0, 0.16), (0, 0, 0), GREEN, bevel=0.35),
            *[disc(0.08, 0.04, (0, y, 0.08), WHITE, bevel=0.3) for y in (0.18, 0.02, -0.14)]]


# --- Pack70: gardening --------------------------------------------------------------------------

def shovel():
    return [seg((0, -0.1), (0, 0.46), 0.08, TAN), rbox((0.3, 0.12, 0.1), (0, 0.52, 0), DARK, r=0.5),
            ext([(-0.5, 0.5), (0.5, 0.5), (0.5, -0.1), (0.0, -0.5), (-0.5, -0.1)], (0.44, 0.5, 0.08), (0, -0.36, 0),
                ORANGE, bevel=0.3)]


def trowel():
    return [tear((0.4, 0.66, 0.06), (0, -0.2, 0), SILVER, rot=(0, 0, 180)), cyl((0.06, 0.16), (0, 0.2, 0), SILVER),
            cap((0.16, 0.4), (0, 0.44, 0), GREEN)]


def pruning_shears():
    return [ext([(0, 0), (0.1, 0.4), (0.04, 0.5), (-0.06, 0.1)], (0.16, 0.5, 0.06), (-0.05, 0.3, 0.03), SILVER, bevel=0.2),
            ext([(0, 0), (-0.1, 0.4), (-0.04, 0.5), (0.06, 0.1)], (0.16, 0.5, 0.06), (0.05, 0.3, -0.03), SILVER,
                bevel=0.2),
            rbox((0.14, 0.6, 0.14), (-0.14, -0.26, 0), RED, r=0.5, rot=(0, 0, -12)),
            rbox((0.14, 0.6, 0.14), (0.14, -0.26, 0), RED, r=0.5, rot=(0, 0, 12)), disc(0.12, 0.16, (0, 0.06, 0), GOLD,
                                                                                       bevel=0.3)]


def seed_packet():
    return [rbox((0.7, 1.0, 0.08), (0, 0, 0), YELLOW, r=0.2),
            sph((0.36, 0.36, 0.04), (0, 0.1, 0.04), WHITE), star((0.3, 0.3, 0.04), (0, 0.1, 0.06), RED, points=6,
                                                                inner=0.5),
            sph((0.1, 0.1, 0.03), (0, 0.1, 0.08), ORANGE), rbox((0.5, 0.14, 0.02), (0, -0.3, 0.05), GREEN, r=0.4)]


def garden_glove():
    g = [(-0.3, -0.5), (0.3, -0.5), (0.34, 0.1), (0.36, 0.4), (0.28, 0.42), (0.24, 0.14), (0.2, 0.5), (0.1, 0.5),
         (0.08, 0.16), (0.02, 0.5), (-0.08, 0.5), (-0.08, 0.16), (-0.14, 0.44), (-0.24, 0.42), (-0.24, 0.0),
         (-0.44, 0.1), (-0.48, 0.0), (-0.3, -0.2)]
    return [ext(g, (0.8, 1.0, 0.2), (0, 0, 0), BLUE, bevel=0.4), rbox((0.64, 0.2, 0.24), (0.0, -0.42, 0), shade(BLUE, -0.25),
                                                                     r=0.4)]


def sprinkler():
    return [cyl((0.5, 0.12, 0.5), (0, -0.4, 0), TEAL, bevel=0.4), cyl((0.12, 0.4), (0, -0.14, 0), TEAL),
            rbox((0.8, 0.1, 0.1), (0, 0.1, 0), TEAL, r=0.5), *[tear((0.1, 0.16, 0.08), (x, y, 0), SKY, rot=(0, 0, r))
                                                               for x, y, r in [(-0.46, 0.32, 30), (-0.2, 0.44, 10),
                                                                               (0.2, 0.44, -10), (0.46, 0.32, -30)]]]


def scarecrow():
    return [seg((0, -0.6), (0, 0.3), 0.07, BROWN), seg((-0.5, 0.06), (0.5, 0.06), 0.07, BROWN),
            ext([(-0.5, 0.3), (0.5, 0.3), (0.3, -0.5), (-0.3, -0.5)], (0.6, 0.5, 0.12), (0, -0.06, 0), PLUM, bevel=0.3),
            sph((0.3, 0.3, 0.24), (0, 0.32, 0), TAN), cyl((0.6, 0.05, 0.5), (0, 0.44, 0), TAN, bevel=0.4),
            cone((0.26, 0.22), (0, 0.56, 0), TAN), *dot_eyes(0.34, 0.12, 0.1, 0.05),
            *[cone((0.06, 0.12), (x, -0.02, 0), YELLOW, rot=(0, 0, 90 if x > 0 else -90)) for x in (-0.54, 0.54)]]


def birdbath():
    return [lathe([(0, 0), (0.5, 0), (0.16, 0.2), (0.12, 0.7), (0.5, 0.84), (0.5, 0.94), (0.0, 0.9)], (0.9, 1.0, 0.8),
                  (0, 0, 0), GREY),
            cyl((0.7, 0.04, 0.6), (0, 0.42, 0), SKY, bevel=0.4), sph((0.14, 0.12, 0.12), (0.24, 0.52, 0), RED),
            cone((0.04, 0.06), (0.32, 0.54, 0), YELLOW, rot=(0, 0, -90))]


# --- Pack71: machines ---------------------------------------------------------------------------

def motorcycle():
    return [*[ring(0.36, 0.1, (x, -0.24, 0), DARK, tube=0.25) for x in (-0.36, 0.36)],
            ext([(-0.4, 0.0), (0.2, 0.14), (0.4, 0.3), (0.3, -0.1), (-0.3, -0.2)], (0.76, 0.4, 0.24), (0, 0.0, 0), RED,
                bevel=0.4),
            rbox((0.3, 0.08, 0.2), (-0.14, 0.16, 0), DARK, r=0.5), seg((0.36, -0.24), (0.3, 0.3), 0.05, SILVER),
            seg((0.24, 0.34), (0.36, 0.3), 0.06, DARK), sph((0.1, 0.08, 0.1), (0.42, 0.16, 0), YELLOW)]


def bullet_train():
    nose = [(-0.5, -0.2), (0.3, -0.2), (0.5, -0.14), (0.2, 0.2), (-0.5, 0.2)]
    return [blob(nose, (1.2, 0.46, 0.46), (0, 0, 0), WHITE, rounds=2),
            rbox((0.7, 0.12, 0.47), (-0.16, 0.06, 0), SKY, r=0.4), rbox((1.1, 0.05, 0.47), (-0.04, -0.1, 0), BLUE, r=0.3),
            ext([(0, 0), (0.3, 0.0), (0.0, 0.3)], (0.22, 0.16, 0.47), (0.26, 0.02, 0), SLATE, bevel=0.2)]


def excavator():
    return [rbox((0.6, 0.3, 0.5), (-0.1, -0.16, 0), YELLOW, r=0.3), rbox((0.3, 0.3, 0.46), (-0.2, 0.14, 0), YELLOW, r=0.3),
            rbox((0.2, 0.2, 0.48), (-0.2, 0.16, 0), SKY, r=0.4), seg((0.0, 0.0), (0.36, 0.42), 0.1, YELLOW),
            seg((0.36, 0.42), (0.5, 0.0), 0.08, YELLOW), ext([(0, 0), (0.5, 0.2), (0.4, -0.3), (0, -0.3)],
                                                              (0.24, 0.22, 0.3), (0.5, -0.08, 0), SLATE, bevel=0.3),
            rbox((0.76, 0.16, 0.52), (-0.1, -0.38, 0), DARK, r=0.8)]


def dump_truck():
    return [ext([(-0.5, 0.3), (0.5, 0.3), (0.4, -0.2), (-0.5, -0.2)], (0.7, 0.42, 0.5), (-0.16, 0.12, 0), ORANGE,
                bevel=0.2),
            rbox((0.3, 0.36, 0.46), (0.36, 0.0, 0), ORANGE, r=0.3), rbox((0.2, 0.16, 0.48), (0.38, 0.06, 0), SKY, r=0.4),
            rbox((1.0, 0.1, 0.46), (0.0, -0.18, 0), SLATE, r=0.3), *wheels((-0.3, 0.0, 0.34), -0.28, d=0.26)]


def cement_mixer():
    return [rbox((0.3, 0.34, 0.46), (0.38, -0.06, 0), GREY, r=0.3), rbox((0.2, 0.16, 0.48), (0.4, 0.0, 0), SKY, r=0.4),
            egg((0.46, 0.74, 0.44), (-0.1, 0.08, 0), GREY, rot=(0, 0, 100), sharp=0.3),
            *[tor((0.46, 0.05, 0.44), (x, 0.08, 0), ORANGE, rot=(0, 0, 100), tube=0.1) for x in (-0.3, -0.1, 0.1)],
            rbox((1.0, 0.08, 0.46), (0.0, -0.2, 0), SLATE, r=0.3), *wheels((-0.3, 0.0, 0.34), -0.28, d=0.24)]


def garbage_truck():
    return [rbox((0.72, 0.5, 0.5), (-0.14, 0.06, 0), GREEN, r=0.2), rbox((0.28, 0.36, 0.46), (0.38, -0.02, 0), GREEN, r=0.3),
            rbox((0.18, 0.16, 0.48), (0.4, 0.04, 0), SKY, r=0.4), rbox((0.6, 0.06, 0.52), (-0.14, 0.14, 0), WHITE, r=0.3),
            *wheels((-0.3, 0.32), -0.24)]


def monster_truck():
    return [rbox((0.9, 0.26, 0.46), (0, 0.12, 0), PURPLE, r=0.4), rbox((0.44, 0.24, 0.42), (-0.06, 0.34, 0), PURPLE, r=0.4),
            rbox((0.32, 0.16, 0.44), (-0.06, 0.36, 0), SKY, r=0.4), *wheels((-0.34, 0.34), -0.2, d=0.5, z=0.26,
                                                                             hub=YELLOW),
            star((0.16, 0.16, 0.04), (0.2, 0.14, 0.24), YELLOW)]


def tram():
    return [rbox((1.1, 0.56, 0.5), (0, 0.0, 0), BLUE, r=0.3), *[rbox((0.16, 0.2, 0.51), (-0.36 + 0.24 * k, 0.1, 0), SKY,
                                                                     r=0.3) for k in range(4)],
            rbox((1.12, 0.05, 0.51), (0, -0.12, 0), WHITE, r=0.3), seg((0, 0.28), (0.1, 0.5), 0.04, SLATE),
            seg((0.1, 0.5), (-0.2, 0.5), 0.04, SLATE), *[disc(0.16, 0.08, (x, -0.3, z), DARK, bevel=0.3)
                                                        for x in (-0.34, 0.34) for z in (-0.2, 0.2)]]


# --- Pack72: shore ------------------------------------------------------------------------------

def conch_shell():
    return [cone((0.6, 0.9, 0.5), (0, 0.1, 0), PEACH, rot=(0, 0, -20), bevel=0.2),
            sph((0.6, 0.5, 0.46), (0.06, -0.24, 0), PEACH), sph((0.36, 0.3, 0.2), (0.1, -0.26, 0.16), PINK),
            *[tor((0.5 - 0.12 * k, 0.06, 0.42 - 0.1 * k), (-0.06 * k + 0.02, -0.04 + 0.16 * k, 0), shade(PEACH, -0.15),
                  rot=(0, 0, -20), tube=0.2) for k in range(3)]]


def sand_dollar():
    parts = [disc(0.96, 0.12, (0, 0, 0), SAND, bevel=0.5)]
    for k in range(5):
        a = math.radians(90 + 72 * k)
        parts.append(tear((0.08, 0.24, 0.04), (0.18 * math.cos(a), 0.18 * math.sin(a), 0.06), shade(SAND, -0.25),
                          rot=(0, 0, math.degrees(a) - 90)))
    return parts


def clam():
    fan = [(0, -0.5)] + arc_pts(0, -0.5, 0.5, 0.95, 15, 165, 20)
    return [ext(fan, (1.0, 0.7, 0.14), (0, 0.1, -0.08), PINK, bevel=0.4),
            ext([(x, -y) for x, y in fan], (1.0, 0.5, 0.14), (0, -0.22, 0.04), PINK, bevel=0.4),
            sph(0.26, (0, -0.08, 0.08), WHITE)]


def nautilus():
    return [disc(0.9, 0.46, (0, 0, 0), ORANGE, bevel=0.5), ring(0.5, 0.1, (0.06, 0.04, 0.2), WHITE, tube=0.2, arc=270,
                                                                 rz=0),
            disc(0.2, 0.1, (0.1, 0.06, 0.22), WHITE, bevel=0.4),
            *[cap((0.05, 0.3, 0.04), (0.32 * math.cos(math.radians(a)), 0.32 * math.sin(math.radians(a)), 0.18),
                  shade(ORANGE, -0.25), rot=(0, 0, a - 90)) for a in (120, 170, 220, 270)]]


def sea_glass():
    return [sph((0.5, 0.36, 0.2), (x, y, 0), c, flat=True, segments=6, rot=(0, 0, r)) for x, y, c, r in
            [(-0.2, 0.1, TEAL, 20), (0.22, 0.14, shade(TEAL, 0.3), -30), (0.0, -0.2, TEAL, 80)]]


def driftwood():
    return [cap((0.22, 1.2, 0.2), (0, 0, 0), GREY, rot=(0, 0, 80)), cap((0.14, 0.4, 0.14), (0.2, 0.14, 0), GREY,
                                                                        rot=(0, 0, 40)),
            cap((0.12, 0.3, 0.12), (-0.26, -0.1, 0), GREY, rot=(0, 0, 120)),
            *[disc(0.08, 0.04, (x, -0.02 * x, 0.1), shade(GREY, -0.3), bevel=0.3) for x in (-0.3, 0.1, 0.36)]]


def seagull():
    return [egg((0.44, 0.7, 0.4), (0, 0, 0), WHITE, rot=(0, 0, 90), sharp=0.2), sph(0.3, (0.3, 0.16, 0), WHITE),
            cone((0.08, 0.2), (0.5, 0.14, 0), YELLOW, rot=(0, 0, -90)), sph((0.06, 0.06, 0.04), (0.34, 0.22, 0.13), DARK),
            sph((0.5, 0.18, 0.1), (-0.1, 0.06, 0.18), GREY, rot=(0, 0, 10)),
            cyl((0.03, 0.2), (0.0, -0.3, 0), ORANGE), cyl((0.03, 0.2), (0.1, -0.3, 0), ORANGE)]


def hermit_crab():
    return [cone((0.56, 0.6, 0.5), (0.1, 0.14, 0), VIOLET, rot=(0, 0, -60), bevel=0.3),
            sph((0.44, 0.36, 0.34), (-0.16, -0.14, 0), RED), *eyes(0.04, 0.16, 0.14, 0.1, x=-0.22),
            cres((0.2, 0.26, 0.1), (-0.46, -0.1, 0), RED, inner=0.7, rot=(0, 0, 180)),
            *[seg((-0.1 + 0.1 * k, -0.26), (-0.14 + 0.12 * k, -0.44), 0.05, RED) for k in range(3)]]


# --- Pack73: planets ----------------------------------------------------------------------------

def venus():
    return [sph(0.9, (0, 0, 0), YELLOW), *[tor((0.9 * math.sqrt(1 - (y / 0.46) ** 2) + 0.02, 0.08,
                                            0.9 * math.sqrt(1 - (y / 0.46) ** 2) + 0.02), (0, y, 0), shade(YELLOW, -0.15),
                                           tube=0.1) for y in (-0.2, 0.1)]]


def uranus():
    return [sph(0.8, (0, 0, 0), CYAN), tor((1.2, 0.04, 1.2), (0, 0, 0), WHITE, rot=(80, 0, 70), tube=0.05)]


def pluto():
    return [sph(0.76, (0, 0, 0), LAVENDER), heart((0.34, 0.3, 0.06), (0.08, -0.08, 0.35), WHITE),
            sph(0.26, (0.5, 0.34, 0), GREY)]


def mercury():
    parts = [sph(0.86, (0, 0, 0), GREY)]
    for x, y, d in [(-0.16, 0.16, 0.2), (0.18, -0.06, 0.16), (-0.04, -0.24, 0.12), (0.2, 0.24, 0.1)]:
        parts.append(disc(d, 0.06, (x, y, 0.42 - (x * x + y * y) * 0.6), shade(GREY, -0.3), bevel=0.5))
    return parts


def black_hole():
    return [tor((1.2, 0.1, 1.2), (0, 0, 0), ORANGE, rot=(70, 0, 0), tube=0.3), sph(0.5, (0, 0, 0), DARK),
            tor((0.7, 0.06, 0.7), (0, 0, 0), YELLOW, rot=(90, 0, 0), tube=0.08)]


def nebula():
    return [sph((0.6, 0.5, 0.3), (x, y, 0), c) for x, y, c in [(-0.2, 0.1, PINK), (0.2, 0.16, VIOLET), (0.0, -0.16, PINK),
                                                               (0.26, -0.14, shade(PINK, 0.3))]] + \
        [star((0.14, 0.14, 0.04), (x, y, 0.16), WHITE) for x, y in [(-0.26, 0.14), (0.2, 0.2), (0.04, -0.2)]]


def astronaut():
    return [sph((0.5, 0.46, 0.44), (0, 0.36, 0), WHITE), sph((0.36, 0.26, 0.2), (0, 0.36, 0.16), GOLD),
            rbox((0.5, 0.5, 0.36), (0, -0.08, 0), WHITE, r=0.4), rbox((0.3, 0.2, 0.04), (0, -0.04, 0.18), SILVER, r=0.3),
            cap((0.16, 0.4), (-0.34, -0.04, 0), WHITE, rot=(0, 0, -30)), cap((0.16, 0.4), (0.34, -0.04, 0), WHITE,
                                                                              rot=(0, 0, 30)),
            cap((0.18, 0.34), (-0.14, -0.46, 0), WHITE), cap((0.18, 0.34), (0.14, -0.46, 0), WHITE),
            rbox((0.4, 0.5, 0.2), (0, -0.04, -0.26), GREY, r=0.4)]


def space_probe():
    return [rbox((0.3, 0.3, 0.3), (0, 0, 0), RED, r=0.3), lathe([(0, 0), (0.5, 0.2), (0.5, 0.3), (0, 0.1)],
                                                               (0.7, 0.2, 0.7), (0, 0.3, 0), SILVER),
            cyl((0.04, 0.2), (0, 0.44, 0), SILVER), seg((-0.16, 0), (-0.6, -0.2), 0.04, SILVER),
            seg((0.16, 0), (0.6, -0.2), 0.04, SILVER), sph(0.1, (-0.6, -0.2, 0), GOLD), sph(0.1, (0.6, -0.2, 0), GOLD)]


# --- Pack74: awards -----------------------------------------------------------------------------

def rosette_ribbon():
    parts = [ext([(-0.5, 0.5), (0.5, 0.5), (0.5, -0.5), (0.0, -0.2), (-0.5, -0.5)], (0.22, 0.6, 0.04), (x, -0.3, -0.04),
                 BLUE, bevel=0.2, rot=(0, 0, r)) for x, r in [(-0.12, -12), (0.12, 12)]]
    parts += [star((0.86, 0.86, 0.1), (0, 0.16, 0), BLUE, points=12, inner=0.8, bevel=0.3),
              disc(0.44, 0.12, (0, 0.16, 0.02), WHITE, bevel=0.3), star((0.22, 0.22, 0.04), (0, 0.16, 0.08), GOLD)]
    return parts


def laurel_wreath():
    parts = []
    for side in (-1, 1):
        for k in range(6):
            a = math.radians(-70 + 24 * k)
            x, y = side * 0.4 * math.cos(a), 0.4 * math.sin(a)
            parts.append(sph((0.12, 0.26, 0.06), (x, y, 0), GREEN, rot=(0, 0, side * (math.degrees(a) + 20))))
    parts.append(ring(0.8, 0.04, (0, 0, -0.02), DARKGREEN, tube=0.05, arc=280, rz=-50))
    return parts


def plaque():
    return [rbox((0.8, 1.0, 0.12), (0, 0, 0), BROWN, r=0.2), rbox((0.56, 0.3, 0.04), (0, -0.16, 0.06), GOLD, r=0.3),
            star((0.34, 0.34, 0.06), (0, 0.2, 0.07), GOLD)]


def diploma():
    return [cyl((0.3, 1.0, 0.3), (0, 0, 0), CREAM, rot=(0, 0, 70), bevel=0.3),
            cyl((0.32, 0.12, 0.32), (0.03, 0.1, 0), RED, rot=(0, 0, 70), bevel=0.2),
            ext([(-0.5, 0.5), (0.5, 0.5), (0.0, -0.5)], (0.14, 0.24, 0.04), (0.0, -0.12, 0.16), RED, bevel=0.2)]


def silver_cup():
    prof = [(0, 0), (0.3, 0.0), (0.08, 0.2), (0.08, 0.36), (0.34, 0.5), (0.46, 0.74), (0.5, 1.0), (0.0, 0.98)]
    return [lathe(prof, (0.7, 0.9, 0.66), (0, 0.04, 0), SILVER),
            ring(0.3, 0.08, (-0.38, 0.22, 0), SILVER, tube=0.26), ring(0.3, 0.08, (0.38, 0.22, 0), SILVER, tube=0.26),
            rbox((0.3, 0.06, 0.02), (0, 0.14, 0.25), SLATE, r=0.3)]


def bronze_medal():
    return [disc(0.62, 0.14, (0, -0.2, 0), ORANGE, bevel=0.4), disc(0.4, 0.15, (0, -0.2, 0.0), shade(ORANGE, -0.2),
                                                                    bevel=0.4),
            ext([(-0.5, 0.5), (0.5, 0.5), (0.5, -0.5), (-0.5, -0.5)], (0.3, 0.5, 0.04), (0, 0.3, -0.02), RED, bevel=0.2),
            rbox((0.06, 0.5, 0.05), (0, 0.3, 0), WHITE, r=0.3)]


def statuette():
    return [rbox((0.5, 0.2, 0.4), (0, -0.44, 0), DARK, r=0.3), cap((0.18, 0.7), (0, 0.02, 0), GOLD),
            sph(0.2, (0, 0.46, 0), GOLD), cap((0.08, 0.3), (-0.1, 0.06, 0.08), GOLD, rot=(0, 0, 10)),
            cap((0.08, 0.3), (0.1, 0.06, 0.08), GOLD, rot=(0, 0, -10))]


def podium():
    return [rbox((0.36, 0.7, 0.4), (0, -0.1, 0), RED, r=0.15), rbox((0.36, 0.5, 0.4), (-0.36, -0.2, 0), RED, r=0.15),
            rbox((0.36, 0.36, 0.4), (0.36, -0.27, 0), RED, r=0.15),
            *[disc(0.16, 0.04, (x, y, 0.2), c, bevel=0.3) for x, y, c in [(0, 0.0, GOLD), (-0.36, -0.14, SILVER),
                                                                          (0.36, -0.22, ORANGE)]],
            star((0.3, 0.3, 0.12), (0, 0.44, 0), GOLD)]


# --- Pack75: jungle -----------------------------------------------------------------------------

def monkey():
    return animal_head(BROWN, ears="round", ear_c=BROWN, inner_ear=PEACH, muzzle_c=PEACH, nose_c=CHOC,
                       size=(0.86, 0.8, 0.6),
                       extra=[sph((0.56, 0.44, 0.1), (0, 0.06, 0.26), PEACH)])


def tiger():
    parts = animal_head(ORANGE, ears="round", inner_ear=WHITE, muzzle_c=WHITE, nose_c=PINK, size=(0.96, 0.86, 0.62))
    for s_ in (-1, 1):
        for k in range(2):
            parts.append(cap((0.05, 0.26, 0.03), (s_ * (0.38 - 0.06 * k), 0.04 - 0.14 * k, 0.22), DARK,
                             rot=(0, 0, s_ * 70)))
    parts.append(cap((0.05, 0.2, 0.03), (0, 0.34, 0.24), DARK))
    return parts


def elephant():
    return [sph((0.7, 0.66, 0.56), (0, 0.04, 0), GREY), *[disc(0.5, 0.1, (x, 0.08, -0.08), GREY, bevel=0.4) for x in
                                                          (-0.42, 0.42)],
            *[disc(0.34, 0.06, (x, 0.08, 0.0), PINK, bevel=0.4) for x in (-0.42, 0.42)],
            cap((0.2, 0.5), (0, -0.34, 0.16), GREY, rot=(-20, 0, 0)), *dot_eyes(0.16, 0.26, 0.28, 0.08),
            *[cone((0.06, 0.16), (x, -0.2, 0.24), CREAM, rot=(0, 0, 180)) for x in (-0.14, 0.14)]]


def giraffe():
    parts = [sph((0.4, 0.46, 0.34), (0.0, 0.3, 0), YELLOW), sph((0.26, 0.2, 0.22), (0.0, 0.12, 0.08), AMBER),
             *[cyl((0.05, 0.14), (x, 0.56, 0), BROWN) for x in (-0.08, 0.08)],
             *[sph(0.08, (x, 0.64, 0), BROWN) for x in (-0.08, 0.08)],
             *[cone((0.12, 0.16, 0.06), (x, 0.4, 0), YELLOW, rot=(0, 0, -x * 300)) for x in (-0.2, 0.2)],
             *dot_eyes(0.34, 0.17, 0.16, 0.06), cyl((0.26, 0.5, 0.24), (0, -0.22, 0), YELLOW, bevel=0.3)]
    for x, y in [(-0.06, -0.1), (0.06, -0.3), (-0.05, -0.4), (0.08, 0.44)]:
        parts.append(sph((0.08, 0.08, 0.04), (x, y, 0.12 if y < 0 else 0.17), BROWN))
    return parts


def zebra():
    parts = [egg((0.5, 0.8, 0.4), (0, 0, 0), WHITE, rot=(0, 0, 180), sharp=0.3)]
    for k in range(4):
        parts.append(cap((0.05, 0.3, 0.03), (-0.16, 0.2 - 0.14 * k, 0.16), DARK, rot=(0, 0, 70)))
        parts.append(cap((0.05, 0.3, 0.03), (0.16, 0.2 - 0.14 * k, 0.16), DARK, rot=(0, 0, -70)))
    parts += [sph((0.3, 0.2, 0.22), (0, -0.32, 0.08), DARK), *dot_eyes(0.14, 0.2, 0.26, 0.07),
              *[cone((0.1, 0.2, 0.06), (x, 0.44, 0), WHITE, rot=(0, 0, -x * 100)) for x in (-0.16, 0.16)],
              rbox((0.06, 0.3, 0.1), (0, 0.44, -0.04), DARK, r=0.4)]
    return parts


def hippo():
    return [sph((0.76, 0.6, 0.56), (0, 0.1, 0), LAVENDER), sph((0.8, 0.46, 0.5), (0, -0.2, 0.06), shade(LAVENDER, 0.2)),
            *[sph((0.1, 0.08, 0.06), (x, -0.12, 0.3), PLUM) for x in (-0.16, 0.16)],
            *dot_eyes(0.26, 0.26, 0.3, 0.08), *[disc(0.14, 0.06, (x, 0.4, 0), LAVENDER, bevel=0.4) for x in (-0.26, 0.26)]]


def crocodile():
    body = [(-0.5, 0.0), (-0.2, 0.06), (0.2, 0.08), (0.5, 0.04), (0.5, -0.04), (0.2, -0.06), (-0.2, -0.06)]
    parts = [blob(body, (1.3, 0.34, 0.26), (0, 0, 0), GREEN, rounds=2)]
    for k in range(6):
        parts.append(cone((0.06, 0.08, 0.06), (-0.3 + 0.1 * k, 0.1, 0), DARKGREEN))
    parts += [sph((0.1, 0.1, 0.08), (0.3, 0.1, 0.06), WHITE), sph((0.05, 0.05, 0.04), (0.31, 0.11, 0.1), DARK),
              *[cone((0.03, 0.05), (0.42 + 0.04 * k, -0.02, 0.12), WHITE, rot=(0, 0, 180)) for k in range(3)],
              *[seg((x, -0.04), (x + 0.04, -0.22), 0.06, GREEN) for x in (-0.14, 0.16)]]
    return parts


def gorilla():
    return [egg((0.9, 0.86, 0.6), (0, -0.06, 0), SLATE, sharp=0.15), sph((0.46, 0.4, 0.2), (0, 0.12, 0.24), GREY),
            *dot_eyes(0.2, 0.33, 0.18, 0.07), sph((0.2, 0.1, 0.06), (0, 0.04, 0.34), DARK),
            *[disc(0.14, 0.06, (x, 0.18, 0), SLATE, bevel=0.4) for x in (-0.42, 0.42)],
            sph((0.5, 0.3, 0.1), (0, -0.3, 0.26), GREY)]


def packs():
    return {
        "Pack63": {"Easel": easel, "PaintTube": paint_tube, "Marker": marker, "ChalkStick": chalk_stick,
                   "GlitterJar": glitter_jar, "RubberStamp": rubber_stamp, "SprayCan": spray_can, "Quill": quill},
        "Pack64": {"FirstAidKit": first_aid_kit, "Bandage": bandage, "PillCapsule": pill_capsule, "Syringe": syringe,
                   "Stethoscope": stethoscope, "Tooth": tooth, "MedicineBottle": medicine_bottle, "FaceMask": face_mask},
        "Pack65": {"Flask": flask, "TestTubes": test_tubes, "Atom": atom, "MagnifyingGlass": magnifying_glass,
                   "DnaHelix": dna_helix, "Beaker": beaker, "BunsenBurner": bunsen_burner, "Molecule": molecule},
        "Pack66": {"SewingButton": sewing_button, "ThreadSpool": thread_spool, "YarnBall": yarn_ball,
                   "Thimble": thimble, "SewingMachine": sewing_machine, "Pincushion": pincushion,
                   "Knitting": knitting, "SafetyPin": safety_pin},
        "Pack67": {"Fishbowl": fishbowl, "Hamster": hamster, "Bunny": bunny, "Puppy": puppy, "Parakeet": parakeet,
                   "Mouse": mouse, "PetBowl": pet_bowl, "PetCollar": pet_collar},
        "Pack68": {"LilyPad": lily_pad, "Cattail": cattail, "Tadpole": tadpole, "KoiFish": koi_fish,
                   "WaterLily": water_lily, "Newt": newt, "Heron": heron, "Kingfisher": kingfisher},
        "Pack69": {"BabyBottle": baby_bottle, "Pacifier": pacifier, "Stroller": stroller, "Bib": bib, "Diaper": diaper,
                   "Crib": crib, "BabyShoe": baby_shoe, "Onesie": onesie},
        "Pack70": {"Shovel": shovel, "Trowel": trowel, "PruningShears": pruning_shears, "SeedPacket": seed_packet,
                   "GardenGlove": garden_glove, "Sprinkler": sprinkler, "Scarecrow": scarecrow, "Birdbath": birdbath},
        "Pack71": {"Motorcycle": motorcycle, "BulletTrain": bullet_train, "Excavator": excavator,
                   "DumpTruck": dump_truck, "CementMixer": cement_mixer, "GarbageTruck": garbage_truck,
                   "MonsterTruck": monster_truck, "Tram": tram},
        "Pack72": {"ConchShell": conch_shell, "SandDollar": sand_dollar, "Clam": clam, "Nautilus": nautilus,
                   "SeaGlass": sea_glass, "Driftwood": driftwood, "Seagull": seagull, "HermitCrab": hermit_crab},
        "Pack73": {"Venus": venus, "Uranus": uranus, "Pluto": pluto, "Mercury": mercury, "BlackHole": black_hole,
                   "Nebula": nebula, "Astronaut": astronaut, "SpaceProbe": space_probe},
        "Pack74": {"RosetteRibbon": rosette_ribbon, "LaurelWreath": laurel_wreath, "Plaque": plaque,
                   "Diploma": diploma, "SilverCup": silver_cup, "BronzeMedal": bronze_medal, "Statuette": statuette,
                   "Podium": podium},
        "Pack75": {"Monkey": monkey, "Tiger": tiger, "Elephant": elephant, "Giraffe": giraffe, "Zebra": zebra,
                   "Hippo": hippo, "Crocodile": crocodile, "Gorilla": gorilla},
    }
