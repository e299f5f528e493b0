/*
 * Draws the interface's icons in code. Each icon function builds shapes from circles, boxes,
 * capsules and polygons in a unit square with y up, then lays them on a Painter from back to
 * front. Coloured icons usually give PaintBase the union of their parts first, so one outline
 * follows the whole silhouette, and paint the parts over it; symbols hand a single combined shape
 * to PaintGlyph. Table pairs names with these functions and is the one list of them: FindIcon
 * searches it and IconNames copies its names. Beyond those two lists, built on first use, nothing
 * is kept between calls.
 */
#include "engine/render/interface/Icons.h"

#include <cmath>
#include <utility>

namespace engine::render {
namespace {

// [SECTION] Palette

constexpr Color WHITE{1, 1, 1, 1};
// A colour with an _EDGE partner is a fill and the darker tone used for its outline. Several icons
// share each pair, so a change here recolours all of them.
constexpr Color GOLD{1.0f, 0.80f, 0.16f};
constexpr Color GOLD_EDGE{0.78f, 0.40f, 0.04f};
constexpr Color ORANGE{1.0f, 0.58f, 0.10f};
constexpr Color YELLOW{1.0f, 0.90f, 0.24f};
constexpr Color ICE{0.56f, 0.87f, 1.0f};
constexpr Color ICE_EDGE{0.10f, 0.42f, 0.82f};
constexpr Color RED{0.96f, 0.33f, 0.38f};
constexpr Color RED_EDGE{0.62f, 0.10f, 0.20f};
constexpr Color GREEN{0.38f, 0.82f, 0.30f};
constexpr Color GREEN_EDGE{0.13f, 0.45f, 0.12f};
constexpr Color PINK{1.0f, 0.62f, 0.74f};
constexpr Color PINK_EDGE{0.72f, 0.24f, 0.42f};
constexpr Color WOOD{0.84f, 0.50f, 0.24f};
constexpr Color WOOD_EDGE{0.36f, 0.17f, 0.07f};
constexpr Color STEEL{0.80f, 0.83f, 0.90f};
constexpr Color SLATE{0.22f, 0.20f, 0.34f};
constexpr Color CORAL{1.0f, 0.46f, 0.40f};
constexpr Color PURPLE{0.62f, 0.44f, 1.0f};

// Sets only the outline colour and the highlight; the other IconStyle fields keep their defaults.
// Callers that need another outline width or shadow change the returned copy.
IconStyle Edge(Color outline, float highlight = 0.4f)
{
    IconStyle s;
    s.outlineColor = outline;
    s.highlight = highlight;
    return s;
}

// Returns points * 2 corners, alternating outer and inner radius, counter-clockwise from the angle
// rotation. The step is 180 / points degrees: with 5 points it is 36, so the tips fall at 90, 162,
// 234, 306 and 378 (18) degrees and the first one points straight up.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points = 5, float rotation = 90)
{
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = (rotation + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * DEG2RAD;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return pts;
}

// The unit vector at an angle in degrees: 0 points right, 90 up, counter-clockwise.
Vec2 Dir(float degrees) { return {std::cos(degrees * DEG2RAD), std::sin(degrees * DEG2RAD)}; }

/// A small four-pointed twinkle.
Shape Twinkle(Vec2 c, float r) { return Polygon(StarPoints(c, r, r * 0.28f, 4, 90), r * 0.08f); }

// Leaves a light crescent along the upper left: the shape shrunk by 0.02, minus a copy moved right
// and down. For the coin's face, radius 0.345, the shrunk edge lies at 0.325 and the moved copy,
// about 0.054 away, reaches only 0.291 on that side, so the crescent is about 0.034 thick. On the
// opposite side the copy covers everything.
void Rim(Painter& p, const Shape& s, float alpha = 0.45f)
{
    p.Fill(Grow(s, -0.02f) - Move(s, {0.03f, -0.045f}), WithAlpha(WHITE, alpha));
}

// [SECTION] Rewards

void Coin(Painter& p)
{
    Shape edge = Circle({0.5f, 0.5f}, 0.40f);
    PaintBase(p, edge, GOLD, Edge(GOLD_EDGE));
    p.FillGradient(edge, Shade(GOLD, 0.96f), Shade(ORANGE, 0.92f));
    // The face sits 0.035 above the coin's centre, so the edge shows unevenly: 0.02 at the top and
    // 0.09 at the bottom, which reads as thickness.
    Shape face = Circle({0.5f, 0.535f}, 0.345f);
    p.FillGradient(face, Tint(GOLD, WHITE, 0.38f), GOLD);
    p.Fill(Ring({0.5f, 0.535f}, 0.265f, 0.02f), WithAlpha(Shade(ORANGE, 0.9f), 0.85f));
    Shape star = Polygon(StarPoints({0.5f, 0.535f}, 0.17f, 0.08f), 0.012f);
    // A darker copy, moved slightly right and down, goes on before the star so that only a sliver
    // of it shows as a shadow.
    p.Fill(Move(star, {0.008f, -0.014f}), WithAlpha(Shade(ORANGE, 0.8f), 0.9f));
    p.Fill(star, Tint(GOLD, WHITE, 0.6f));
    Rim(p, face, 0.5f);
}

void Star(Painter& p)
{
    // Centred below 0.5 because a five-pointed star reaches further up than down. Its tip is at
    // 0.87 and its two feet near 0.146, which puts the middle of its height at about 0.51.
    Shape s = Polygon(StarPoints({0.5f, 0.47f}, 0.40f, 0.2f), 0.045f);
    PaintBase(p, s, GOLD, Edge(GOLD_EDGE));
    p.FillGradient(s, Tint(YELLOW, WHITE, 0.2f), Shade(ORANGE, 0.98f));
    // A lighter inner star gives the facet look.
    Shape inner = Polygon(StarPoints({0.5f, 0.49f}, 0.2f, 0.1f), 0.02f);
    p.Soft(inner, 0.04f, WithAlpha(Tint(YELLOW, WHITE, 0.6f), 0.55f));
    Rim(p, s, 0.5f);
}

void Heart(Painter& p)
{
    // The lobes are joined by a plain union, which keeps the notch between them sharp; only their
    // joint with the triangle below is blended.
    Shape h = SmoothUnion(Circle({0.345f, 0.6f}, 0.2f) | Circle({0.655f, 0.6f}, 0.2f),
                          Polygon({{0.16f, 0.54f}, {0.84f, 0.54f}, {0.5f, 0.13f}}, 0.03f), 0.06f);
    PaintBold(p, h, RED, Edge(RED_EDGE, 0.5f));
}

void Trophy(Painter& p)
{
    // The box spans y 0.34 to 0.86 while the circle reaches 0.89, so the intersection cuts the top
    // of the bowl flat.
    Shape cup = Circle({0.5f, 0.64f}, 0.25f) & Box({0.5f, 0.6f}, {0.3f, 0.26f});
    // Each ring loses the side facing the cup, leaving a C open towards it. The left box starts at
    // x 0.26, just past the ring's centre at 0.25.
    Shape handles = (Ring({0.25f, 0.67f}, 0.1f, 0.032f) - Box({0.36f, 0.67f}, {0.1f, 0.2f})) |
                    (Ring({0.75f, 0.67f}, 0.1f, 0.032f) - Box({0.64f, 0.67f}, {0.1f, 0.2f}));
    Shape stem = Box({0.5f, 0.34f}, {0.05f, 0.08f}, 0.015f);
    Shape base = Box({0.5f, 0.17f}, {0.21f, 0.06f}, 0.03f) | Box({0.5f, 0.255f}, {0.12f, 0.035f}, 0.015f);
    Shape all = cup | handles | stem | base;
    PaintBase(p, all, GOLD, Edge(GOLD_EDGE));
    // Handles, stem and base come before the cup, so the cup covers the places where they join it.
    PaintBody(p, handles, GOLD, 0);
    PaintBody(p, stem | base, Shade(GOLD, 0.92f), 0.3f);
    PaintBody(p, cup, GOLD, 0.45f);
    Shape star = Polygon(StarPoints({0.5f, 0.66f}, 0.1f, 0.045f), 0.01f);
    p.Fill(Move(star, {0, -0.012f}), WithAlpha(Shade(ORANGE, 0.85f), 0.9f));
    p.Fill(star, Tint(GOLD, WHITE, 0.6f));
    p.Fill(Box({0.5f, 0.17f}, {0.12f, 0.018f}, 0.01f), WithAlpha(Shade(ORANGE, 0.8f), 0.6f));
}

/// The colours of a chest: its wood, the bands and lock, and the emblem on the lock.
struct ChestLook {
    // woodEdge is more than the outline: it also colours the plank lines, the keyhole and, shaded,
    // the inside of the open lid. The metal is GOLD for both looks.
    Color wood, woodEdge;
    bool starLock = false;  ///< a gold star on the lock instead of the keyhole
};
constexpr ChestLook LEVEL_CHEST{WOOD, WOOD_EDGE, false};
// The star chest: night-blue wood, the same gold, a star on its lock.
constexpr ChestLook STAR_CHEST{{0.42f, 0.40f, 0.96f}, {0.17f, 0.12f, 0.48f}, true};

// Draws both states of both chests. The body is the same in each state; open changes the lid, the
// length of the bands and the extras. The back-to-front order matters: lid, glow and coins, then
// body, bands and lock.
void Chest(Painter& p, bool open, const ChestLook& look)
{
    const Color wood = look.wood, woodEdge = look.woodEdge;
    Shape body = Box({0.5f, 0.33f}, {0.38f, 0.2f}, 0.045f);
    if (open) {
        // The lid stands back behind the body; gold shines out of the box.
        Shape lid = Polygon({{0.15f, 0.56f}, {0.85f, 0.56f}, {0.80f, 0.84f}, {0.20f, 0.84f}}, 0.035f);
        PaintBase(p, lid | body, wood, Edge(woodEdge));
        p.FillGradient(lid, Shade(wood, 0.9f), Shade(wood, 0.7f));
        p.Fill(Polygon({{0.21f, 0.58f}, {0.79f, 0.58f}, {0.75f, 0.78f}, {0.25f, 0.78f}}, 0.02f), Shade(woodEdge, 1.3f));
        // The bands continue up the raised lid at the same x as those on the body; the
        // intersection stops them at the lid's slanted outline.
        for (float x : {0.27f, 0.73f}) p.Fill(Box({x, 0.7f}, {0.032f, 0.13f}) & lid, Shade(GOLD, 0.85f));
        p.Soft(Ellipse({0.5f, 0.56f}, {0.3f, 0.1f}), 0.07f, WithAlpha(Tint(YELLOW, WHITE, 0.5f), 0.95f));
        // The coins are painted before the body, which hides their lower edge and makes them sit
        // in the box. The first spans y 0.49 to 0.63 and the body's top is at 0.53. With starLock
        // they are stars, 1.25 times larger because a star fills less of its radius than a disc.
        for (auto [c, r] : {std::pair{Vec2{0.35f, 0.56f}, 0.07f}, {Vec2{0.64f, 0.565f}, 0.07f}, {Vec2{0.5f, 0.6f}, 0.075f}}) {
            Shape coin = look.starLock ? Polygon(StarPoints(c, r * 1.25f, r * 0.6f), 0.01f) : Circle(c, r);
            // At this size the usual outline would be too heavy, so these get a thin one and no
            // shadow.
            PaintBase(p, coin, GOLD, [] { IconStyle s = Edge(GOLD_EDGE); s.outline = 0.018f; s.shadow = 0; return s; }());
            PaintBody(p, coin, GOLD, 0.5f);
        }
    } else {
        // The first box has strongly rounded corners for the domed top. The second squares off its
        // lower part, so the lid meets the body without notches at the sides.
        Shape lid = Box({0.5f, 0.62f}, {0.38f, 0.15f}, 0.12f) | Box({0.5f, 0.54f}, {0.38f, 0.07f}, 0.02f);
        PaintBase(p, lid | body, wood, Edge(woodEdge));
        PaintBody(p, lid, Tint(wood, WHITE, 0.08f), 0.35f);
    }
    PaintBody(p, body, wood, 0.25f);
    for (float y : {0.25f, 0.39f}) p.Fill(Box({0.5f, y}, {0.37f, 0.008f}) & body, WithAlpha(woodEdge, 0.35f));
    // Closed, the bands run from 0.13 to 0.77, over body and lid together; open, they stop at the
    // body's top, 0.53.
    Shape bands = Box({0.27f, open ? 0.33f : 0.45f}, {0.035f, open ? 0.2f : 0.32f}) |
                  Box({0.73f, open ? 0.33f : 0.45f}, {0.035f, open ? 0.2f : 0.32f});
    // The clipping area for the metal. It follows the rounded corners, so no band sticks out past
    // the chest's outline.
    Shape box = open ? body : (body | Box({0.5f, 0.62f}, {0.38f, 0.15f}, 0.12f));
    p.FillGradient(bands & box, Tint(GOLD, WHITE, 0.2f), Shade(GOLD, 0.85f));
    p.FillGradient(Box({0.5f, 0.51f}, {0.38f, 0.03f}) & box, Tint(GOLD, WHITE, 0.2f), Shade(GOLD, 0.8f));
    Shape plate = Box({0.5f, 0.47f}, {0.075f, 0.095f}, 0.03f);
    if (look.starLock) {
        Shape star = Polygon(StarPoints({0.5f, 0.47f}, 0.12f, 0.055f), 0.012f);
        p.Fill(Grow(star, 0.016f), GOLD_EDGE);
        PaintBody(p, star, Tint(GOLD, WHITE, 0.15f), 0.5f);
    } else {
        p.Fill(Grow(plate, 0.014f), GOLD_EDGE);
        PaintBody(p, plate, GOLD, 0.4f);
        p.Fill(Circle({0.5f, 0.485f}, 0.022f) | Box({0.5f, 0.45f}, {0.01f, 0.03f}, 0.005f), woodEdge);
    }
    if (open) {
        p.Fill(Twinkle({0.2f, 0.86f}, 0.07f), WHITE);
        p.Fill(Twinkle({0.84f, 0.9f}, 0.05f), WHITE);
    }
}

void ChestClosed(Painter& p) { Chest(p, false, LEVEL_CHEST); }
void ChestOpen(Painter& p) { Chest(p, true, LEVEL_CHEST); }
void StarChestClosed(Painter& p) { Chest(p, false, STAR_CHEST); }
void StarChestOpen(Painter& p) { Chest(p, true, STAR_CHEST); }

// The tail, far ear and legs are painted before the body, which covers their inner ends; the near
// ear, snout and face follow on top of it.
void Piggy(Painter& p)
{
    Shape body = Ellipse({0.46f, 0.46f}, {0.33f, 0.27f});
    Shape ear = Polygon({{0.58f, 0.66f}, {0.70f, 0.80f}, {0.74f, 0.62f}}, 0.04f);
    Shape farEar = Polygon({{0.47f, 0.68f}, {0.56f, 0.80f}, {0.62f, 0.66f}}, 0.04f);
    Shape snout = Ellipse({0.79f, 0.44f}, {0.085f, 0.11f});
    Shape legs = Box({0.30f, 0.2f}, {0.062f, 0.08f}, 0.03f) | Box({0.60f, 0.2f}, {0.062f, 0.08f}, 0.03f);
    Shape tail = Arc({0.16f, 0.56f}, 0.05f, 0.02f, -60, 200);
    PaintBase(p, body | ear | farEar | snout | legs | tail, PINK, Edge(PINK_EDGE));
    p.Fill(tail, Shade(PINK, 0.85f));
    p.Fill(farEar, Shade(PINK, 0.8f));
    PaintBody(p, legs, Shade(PINK, 0.88f), 0);
    PaintBody(p, body, PINK, 0.45f);
    // The near ear's line is drawn only where it crosses the body; elsewhere the outline from
    // PaintBase already borders it.
    p.Fill(Grow(ear, 0.014f) & body, WithAlpha(PINK_EDGE, 0.5f));
    PaintBody(p, ear, Shade(PINK, 0.92f), 0);
    p.Fill(Grow(snout, 0.012f), WithAlpha(PINK_EDGE, 0.6f));
    p.FillGradient(snout, Tint(PINK, WHITE, 0.15f), Shade(PINK, 0.88f));
    p.Fill(Ellipse({0.765f, 0.44f}, {0.018f, 0.03f}) | Ellipse({0.815f, 0.44f}, {0.018f, 0.03f}), PINK_EDGE);
    p.Fill(Circle({0.64f, 0.55f}, 0.032f), SLATE);
    p.Fill(Circle({0.65f, 0.56f}, 0.011f), WHITE);
    p.Fill(Capsule({0.36f, 0.69f}, {0.52f, 0.69f}, 0.02f), PINK_EDGE);
    p.Soft(Ellipse({0.58f, 0.42f}, {0.05f, 0.03f}), 0.03f, WithAlpha({1.0f, 0.4f, 0.55f}, 0.35f));
}

void Gift(Painter& p)
{
    Shape box = Box({0.5f, 0.32f}, {0.31f, 0.22f}, 0.04f);
    Shape lid = Box({0.5f, 0.58f}, {0.36f, 0.075f}, 0.04f);
    Shape bow = Ellipse({0.38f, 0.74f}, {0.13f, 0.08f}) | Ellipse({0.62f, 0.74f}, {0.13f, 0.08f});
    PaintBase(p, box | lid | bow, PURPLE, Edge({0.3f, 0.16f, 0.6f}));
    PaintBody(p, box, PURPLE, 0.2f);
    PaintBody(p, lid, Tint(PURPLE, WHITE, 0.1f), 0.35f);
    // The upright strip is taller than the present and is cut to box and lid, so its ends follow
    // their edges exactly. The bow and its knot then cover the top of it.
    Shape ribbon = (Box({0.5f, 0.4f}, {0.06f, 0.34f}) & (box | lid));
    p.FillGradient(ribbon, Tint(GOLD, WHITE, 0.25f), Shade(GOLD, 0.88f));
    PaintBody(p, bow, GOLD, 0.35f);
    p.Fill(Ellipse({0.38f, 0.74f}, {0.05f, 0.03f}) | Ellipse({0.62f, 0.74f}, {0.05f, 0.03f}), Shade(GOLD_EDGE, 1.1f));
    Shape knot = Circle({0.5f, 0.7f}, 0.05f);
    p.Fill(Grow(knot, 0.012f), GOLD_EDGE);
    PaintBody(p, knot, GOLD, 0);
}

void Rocket(Painter& p)
{
    // Drawn upright, then leaning to the upper right.
    const Vec2 c{0.5f, 0.5f};
    // Each part goes through this one transform: scaled to 0.8 about the middle, turned 35 degrees
    // clockwise, then shifted. A part added without it would stand upright and out of place.
    auto lean = [c](const Shape& s) { return Move(Rotate(Scale(s, c, 0.8f), c, -35), {-0.02f, 0.03f}); };
    Shape body = lean(SmoothUnion(Ellipse({0.5f, 0.56f}, {0.15f, 0.3f}), Box({0.5f, 0.36f}, {0.13f, 0.1f}, 0.05f), 0.05f));
    // Intersecting with the finished body gives the red tip the body's own curve, so the two edges
    // cannot drift apart.
    Shape nose = body & lean(Box({0.5f, 0.8f}, {0.3f, 0.12f}));
    Shape fins = lean(Polygon({{0.37f, 0.42f}, {0.2f, 0.24f}, {0.24f, 0.16f}, {0.38f, 0.28f}}, 0.03f) |
                      Polygon({{0.63f, 0.42f}, {0.8f, 0.24f}, {0.76f, 0.16f}, {0.62f, 0.28f}}, 0.03f));
    Shape flame = lean(SmoothUnion(Ellipse({0.5f, 0.17f}, {0.08f, 0.12f}), Circle({0.5f, 0.24f}, 0.06f), 0.03f));
    p.Soft(flame, 0.05f, WithAlpha(YELLOW, 0.8f));
    PaintBold(p, flame, ORANGE, Edge(Shade(ORANGE, 0.6f), 0.2f));
    p.Fill(lean(Ellipse({0.5f, 0.2f}, {0.04f, 0.07f})), Tint(YELLOW, WHITE, 0.4f));
    // The flame is already painted with an outline of its own. The rocket's base goes over it and
    // hides its upper end, so the flame seems to come from inside.
    PaintBase(p, body | fins, WHITE, Edge(RED_EDGE));
    PaintBody(p, fins, RED, 0.3f);
    PaintBody(p, body, {0.95f, 0.95f, 1.0f}, 0.35f);
    p.FillGradient(nose, Tint(RED, WHITE, 0.15f), Shade(RED, 0.85f));
    Shape window = lean(Circle({0.5f, 0.54f}, 0.075f));
    p.Fill(Grow(window, 0.022f), RED_EDGE);
    p.FillGradient(window, Tint(ICE, WHITE, 0.3f), ICE_EDGE);
    p.Fill(lean(Circle({0.48f, 0.565f}, 0.025f)), WithAlpha(WHITE, 0.85f));
}

void Calendar(Painter& p)
{
    Shape page = Box({0.5f, 0.43f}, {0.33f, 0.3f}, 0.07f);
    // Cut from the page, so the red strip takes over the page's rounded top corners.
    Shape head = page & Box({0.5f, 0.68f}, {0.4f, 0.1f});
    // The rings reach y 0.83, above the page's top at 0.73, and therefore have to be part of the
    // base shape to be outlined.
    Shape rings = Box({0.36f, 0.75f}, {0.03f, 0.08f}, 0.03f) | Box({0.64f, 0.75f}, {0.03f, 0.08f}, 0.03f);
    PaintBase(p, page | rings, WHITE, Edge(RED_EDGE));
    PaintBody(p, page, {0.97f, 0.96f, 1.0f}, 0.2f);
    p.FillGradient(head, Tint(RED, WHITE, 0.1f), Shade(RED, 0.88f));
    p.FillGradient(rings, STEEL, Shade(STEEL, 0.6f));
    Shape star = Polygon(StarPoints({0.5f, 0.37f}, 0.16f, 0.075f), 0.015f);
    p.Fill(Move(star, {0.006f, -0.014f}), WithAlpha(GOLD_EDGE, 0.5f));
    PaintBody(p, star, GOLD, 0.5f);
}

// Has no base or outline: just a soft glow with a white twinkle over it.
void Sparkle(Painter& p)
{
    p.Soft(Circle({0.5f, 0.5f}, 0.16f), 0.12f, WithAlpha(Tint(YELLOW, WHITE, 0.6f), 0.7f));
    p.Fill(Twinkle({0.5f, 0.5f}, 0.42f), WHITE);
}

// [SECTION] Boosters

void Bulb(Painter& p)
{
    // All parts are placed relative to c, the centre of the glass, so the bulb can be moved by
    // changing this point alone.
    const Vec2 c{0.5f, 0.6f};
    Shape glass = SmoothUnion(Circle(c, 0.27f), Box(c + Vec2{0, -0.23f}, {0.12f, 0.09f}, 0.04f), 0.09f);
    Shape screw = Box(c + Vec2{0, -0.36f}, {0.115f, 0.07f}, 0.035f);
    Shape tip = Circle(c + Vec2{0, -0.44f}, 0.045f);
    PaintBase(p, glass | screw | tip, YELLOW, Edge({0.74f, 0.42f, 0.04f}));
    p.FillGradient(glass, Tint(YELLOW, WHITE, 0.35f), Shade(ORANGE, 1.02f));
    p.Soft(Circle(c + Vec2{0, 0.02f}, 0.1f), 0.12f, WithAlpha(WHITE, 0.6f));
    p.Fill(Capsule(c + Vec2{-0.05f, -0.14f}, c + Vec2{-0.03f, 0}, 0.014f) |
               Capsule(c + Vec2{0.05f, -0.14f}, c + Vec2{0.03f, 0}, 0.014f),
           WithAlpha(Shade(ORANGE, 0.9f), 0.8f));
    // The tip is painted before the screw, which overlaps its upper half.
    p.Fill(tip, Shade(SLATE, 1.5f));
    p.FillGradient(screw, STEEL, Shade(STEEL, 0.7f));
    for (float y : {-0.38f, -0.34f})
        p.Fill(Capsule(c + Vec2{-0.1f, y}, c + Vec2{0.1f, y + 0.012f}, 0.008f), WithAlpha(SLATE, 0.45f));
    p.Fill(Rotate(Ellipse(c + Vec2{-0.13f, 0.1f}, {0.045f, 0.085f}), c + Vec2{-0.13f, 0.1f}, 35), WithAlpha(WHITE, 0.85f));
    // Three short rays above the glass. They start at 0.315 minus their radius 0.024, or 0.291
    // from c, clear of the glass at 0.27. The top one ends at y 0.974, so there is little room to
    // lengthen it.
    for (float a : {30.0f, 90.0f, 150.0f}) {
        Vec2 d = Dir(a);
        p.Fill(Capsule(c + d * 0.315f, c + d * 0.35f, 0.024f), {1.0f, 0.75f, 0.12f});
    }
}

void Snowflake(Painter& p)
{
    Vec2 c{0.5f, 0.5f};
    // Equal radii turn the star into a regular hexagon, with its corners in line with the six
    // arms.
    Shape flake = Polygon(StarPoints(c, 0.1f, 0.1f, 3, 90), 0.01f);
    for (int k = 0; k < 6; ++k) {
        float a = 90.0f + 60.0f * static_cast<float>(k);
        Vec2 d = Dir(a);
        flake = flake | Capsule(c, c + d * 0.37f, 0.043f);
        // Each arm forks 0.22 from the centre into two branches, 50 degrees to either side of it.
        Vec2 q = c + d * 0.22f;
        flake = flake | Capsule(q, q + Dir(a + 50) * 0.12f, 0.032f) | Capsule(q, q + Dir(a - 50) * 0.12f, 0.032f);
    }
    PaintBase(p, flake, ICE, Edge(ICE_EDGE));
    p.FillGradient(flake, Tint(ICE, WHITE, 0.55f), ICE);
    p.Fill(Circle(c, 0.045f), WithAlpha(WHITE, 0.9f));
}

void Lightning(Painter& p)
{
    Shape bolt = Polygon({{0.50f, 0.94f}, {0.22f, 0.47f}, {0.45f, 0.47f}, {0.34f, 0.06f}, {0.80f, 0.57f}, {0.56f, 0.57f},
                          {0.75f, 0.94f}},
                         0.03f);
    // Shrinks the bolt about the middle to leave a margin for the outline: its top moves from 0.94
    // to about 0.88 and its bottom from 0.06 to about 0.12.
    bolt = Scale(bolt, {0.5f, 0.5f}, 0.86f);
    PaintBase(p, bolt, YELLOW, Edge({0.80f, 0.40f, 0.04f}));
    p.FillGradient(bolt, Tint(YELLOW, WHITE, 0.3f), ORANGE);
    Rim(p, bolt, 0.55f);
}

/// The alarm clock: red bells and frame, white face, slate hands.
void DrawClock(Painter& p, Vec2 c, float s)
{
    // Every offset and radius below is multiplied by s, so the clock keeps its proportions about c
    // at another size.
    float R = 0.34f * s;
    Shape bells = Circle(c + Dir(128) * (0.36f * s), 0.1f * s) | Circle(c + Dir(52) * (0.36f * s), 0.1f * s);
    Shape legs = Capsule(c + Dir(235) * (0.3f * s), c + Dir(235) * (0.42f * s), 0.035f * s) |
                 Capsule(c + Dir(305) * (0.3f * s), c + Dir(305) * (0.42f * s), 0.035f * s);
    Shape knob = Box(c + Vec2{0, 0.37f * s}, Vec2{0.035f, 0.04f} * s, 0.01f * s);
    Shape body = Circle(c, R);
    IconStyle st = Edge(RED_EDGE);
    // The outline shrinks more slowly than the clock, so a smaller one keeps a firm edge: at s =
    // 0.9 its width is multiplied by about 0.95.
    st.outline *= std::sqrt(s);
    PaintBase(p, bells | legs | knob | body, RED, st);
    PaintBody(p, bells, RED, 0.4f);
    p.Fill(legs | knob, Shade(RED, 0.85f));
    // Painted after the bells, legs and knob because it covers their inner ends: the legs start at
    // 0.3 * s, inside the body's radius of 0.34 * s.
    PaintBody(p, body, RED, 0.35f);
    Shape face = Circle(c, R - 0.055f * s);
    p.FillGradient(face, WHITE, {0.9f, 0.92f, 1.0f});
    // Hour dots, clockwise from twelve: k = 3 gives 0 degrees, three o'clock. Every third dot is
    // larger.
    for (int k = 0; k < 12; ++k) {
        float r = (k % 3 == 0) ? 0.022f : 0.012f;
        p.Fill(Circle(c + Dir(90.0f - 30.0f * static_cast<float>(k)) * (R - 0.1f * s), r * s), WithAlpha(SLATE, 0.7f));
    }
    p.Fill(Capsule(c, c + Vec2{0, 0.16f * s}, 0.026f * s) | Capsule(c, c + Vec2{0.12f * s, -0.02f * s}, 0.026f * s), SLATE);
    p.Fill(Circle(c, 0.04f * s), RED);
}

void Clock(Painter& p) { DrawClock(p, {0.5f, 0.47f}, 1.0f); }

// The clock is smaller and set to the lower left to make room for the badge. The badge has its own
// PaintBase, after the clock, so its outline separates it from the red behind.
void TimePlus(Painter& p)
{
    DrawClock(p, {0.44f, 0.43f}, 0.9f);
    Shape badge = Circle({0.76f, 0.76f}, 0.17f);
    PaintBase(p, badge, GREEN, Edge(GREEN_EDGE));
    PaintBody(p, badge, GREEN, 0.45f);
    p.Fill(Box({0.76f, 0.76f}, {0.1f, 0.032f}, 0.02f) | Box({0.76f, 0.76f}, {0.032f, 0.1f}, 0.02f), WHITE);
}

// [SECTION] Shop and locks

void Bag(Painter& p)
{
    Shape bag = Polygon({{0.17f, 0.12f}, {0.83f, 0.12f}, {0.77f, 0.64f}, {0.23f, 0.64f}}, 0.04f);
    // The upper half of a ring centred on the bag's top edge; the bag is painted later and covers
    // its ends.
    Shape handle = Arc({0.5f, 0.64f}, 0.16f, 0.035f, 0, 180);
    PaintBase(p, bag | handle, CORAL, Edge({0.62f, 0.16f, 0.18f}));
    p.Fill(handle, Shade(CORAL, 0.75f));
    PaintBody(p, bag, CORAL, 0.4f);
    p.Fill(Box({0.5f, 0.6f}, {0.29f, 0.045f}) & bag, WithAlpha(Shade(CORAL, 0.8f), 0.7f));
    Shape star = Polygon(StarPoints({0.5f, 0.37f}, 0.13f, 0.06f), 0.015f);
    p.Fill(Move(star, {0, -0.012f}), WithAlpha(Shade(CORAL, 0.7f), 0.8f));
    p.Fill(star, WHITE);
}

void Lock(Painter& p)
{
    // The straight legs run down to y 0.44, below the body's top at 0.53, so no gap shows between
    // shackle and body. The body is painted second and hides them.
    Shape shackle = Arc({0.5f, 0.56f}, 0.17f, 0.05f, 0, 180) | Capsule({0.33f, 0.56f}, {0.33f, 0.44f}, 0.05f) |
                    Capsule({0.67f, 0.56f}, {0.67f, 0.44f}, 0.05f);
    Shape body = Box({0.5f, 0.32f}, {0.28f, 0.21f}, 0.07f);
    PaintBase(p, shackle | body, GOLD, Edge(GOLD_EDGE));
    p.FillGradient(shackle, STEEL, Shade(STEEL, 0.65f));
    PaintBody(p, body, GOLD, 0.45f);
    p.Fill(Circle({0.5f, 0.36f}, 0.048f) | Polygon({{0.47f, 0.35f}, {0.53f, 0.35f}, {0.55f, 0.22f}, {0.45f, 0.22f}}, 0.01f),
           WOOD_EDGE);
}

void Hand(Painter& p)
{
    // Drawn a little small about the middle so the fingertip and the cuff keep clear of the edge.
    auto fit = [](const Shape& s) { return Scale(s, {0.5f, 0.5f}, 0.9f); };
    Shape index = fit(Capsule({0.42f, 0.5f}, {0.42f, 0.86f}, 0.075f));
    Shape palm = fit(Box({0.54f, 0.36f}, {0.2f, 0.17f}, 0.1f));
    Shape folded = fit(Capsule({0.55f, 0.5f}, {0.55f, 0.46f}, 0.07f) | Capsule({0.67f, 0.48f}, {0.67f, 0.43f}, 0.066f) |
                       Capsule({0.77f, 0.44f}, {0.77f, 0.37f}, 0.06f));
    Shape thumb = fit(Capsule({0.29f, 0.43f}, {0.38f, 0.31f}, 0.065f));
    // Fingers are joined by a plain union, which keeps the creases between them; palm and thumb
    // are blended in softly.
    Shape hand = SmoothUnion(SmoothUnion(index | folded, palm, 0.05f), thumb, 0.05f);
    Shape cuff = fit(Box({0.56f, 0.13f}, {0.17f, 0.07f}, 0.03f));
    IconStyle st = Edge(SLATE, 0.0f);
    st.outline = 0.03f;
    PaintBase(p, hand | cuff, WHITE, st);
    p.FillGradient(cuff, Tint({0.3f, 0.6f, 1.0f}, WHITE, 0.2f), {0.2f, 0.45f, 0.9f});
    p.FillGradient(hand, WHITE, {0.88f, 0.88f, 0.96f});
    // Grooves between the folded fingers, placed between their centres at x 0.55, 0.67 and 0.77.
    // They pass through fit too, or they would miss the creases.
    for (float x : {0.61f, 0.72f}) p.Fill(fit(Capsule({x, 0.47f}, {x, 0.41f}, 0.008f)), WithAlpha(SLATE, 0.35f));
    p.Fill(fit(Capsule({0.42f, 0.79f}, {0.42f, 0.83f}, 0.03f)), {0.85f, 0.85f, 0.95f});
}

// [SECTION] Symbols (white, tinted by the image)

void PauseGlyph(Painter& p)
{
    PaintGlyph(p, Box({0.36f, 0.5f}, {0.085f, 0.26f}, 0.06f) | Box({0.64f, 0.5f}, {0.085f, 0.26f}, 0.06f));
}

void PlayGlyph(Painter& p) { PaintGlyph(p, Polygon({{0.34f, 0.22f}, {0.34f, 0.78f}, {0.78f, 0.5f}}, 0.06f)); }

void CloseGlyph(Painter& p)
{
    PaintGlyph(p, Capsule({0.28f, 0.28f}, {0.72f, 0.72f}, 0.085f) | Capsule({0.28f, 0.72f}, {0.72f, 0.28f}, 0.085f));
}

void CheckGlyph(Painter& p)
{
    PaintGlyph(p, Capsule({0.2f, 0.5f}, {0.41f, 0.29f}, 0.085f) | Capsule({0.41f, 0.29f}, {0.8f, 0.7f}, 0.085f));
}

void PlusGlyph(Painter& p)
{
    PaintGlyph(p, Box({0.5f, 0.5f}, {0.3f, 0.085f}, 0.07f) | Box({0.5f, 0.5f}, {0.085f, 0.3f}, 0.07f));
}

void BackGlyph(Painter& p)
{
    PaintGlyph(p, Polygon({{0.16f, 0.5f}, {0.46f, 0.8f}, {0.46f, 0.2f}}, 0.04f) | Box({0.6f, 0.5f}, {0.22f, 0.09f}, 0.06f));
}

void HomeGlyph(Painter& p)
{
    Shape roof = Polygon({{0.12f, 0.5f}, {0.5f, 0.86f}, {0.88f, 0.5f}}, 0.045f);
    Shape body = Box({0.5f, 0.32f}, {0.27f, 0.22f}, 0.05f);
    Shape chimney = Box({0.72f, 0.74f}, {0.05f, 0.1f}, 0.02f);
    Shape door = Box({0.5f, 0.2f}, {0.075f, 0.12f}, 0.04f);
    // The door is subtracted last, from the whole union, because in a one-colour symbol a detail
    // can only show as a hole.
    PaintGlyph(p, (roof | body | chimney) - door);
}

void RestartGlyph(Painter& p)
{
    Vec2 c{0.5f, 0.47f};
    float r = 0.28f;
    // Sweeps 280 degrees, from 140 to 420 (the same as 60), leaving a gap of 80 degrees at the
    // top. The end angle goes past 360 so that it stays larger than the start.
    Shape ring = Arc(c, r, 0.075f, 140, 420);
    // The arrowhead at the upper-left end, pointing the way the arrow turns (clockwise).
    Vec2 e = c + Dir(140) * r, t = {std::sin(140 * DEG2RAD), -std::cos(140 * DEG2RAD)}, n = Dir(140);
    // The tip lies 0.17 ahead of the ring's end along t; the two back corners lie 0.15 to each
    // side along n and 0.03 behind, overlapping the ring so the pieces join.
    Shape head = Polygon({e + t * 0.17f, e + n * 0.15f - t * 0.03f, e - n * 0.15f - t * 0.03f}, 0.02f);
    PaintGlyph(p, ring | head);
}

void GearGlyph(Painter& p)
{
    Vec2 c{0.5f, 0.5f};
    Shape gear = Circle(c, 0.27f);
    // Eight copies of the top tooth, 45 degrees apart. A tooth begins 0.24 from the centre, inside
    // the disc's radius of 0.27, so it is joined to the disc without a seam.
    for (int k = 0; k < 8; ++k) gear = gear | Rotate(Box(c + Vec2{0, 0.33f}, {0.075f, 0.09f}, 0.03f), c, 45.0f * static_cast<float>(k));
    PaintGlyph(p, gear - Circle(c, 0.11f));
}

// Shared by both sound symbols so that the speaker does not jump when one replaces the other. The
// cone's narrow end spans 0.38 to 0.62, the full height of the box.
Shape Speaker()
{
    return Box({0.24f, 0.5f}, {0.08f, 0.12f}, 0.03f) |
           Polygon({{0.24f, 0.62f}, {0.47f, 0.82f}, {0.47f, 0.18f}, {0.24f, 0.38f}}, 0.035f);
}

void SoundOnGlyph(Painter& p)
{
    // Both waves are quarter circles about the middle of the cone's wide end, so they spread
    // evenly from it.
    PaintGlyph(p, Speaker() | Arc({0.47f, 0.5f}, 0.16f, 0.045f, -45, 45) | Arc({0.47f, 0.5f}, 0.31f, 0.045f, -45, 45));
}

void SoundOffGlyph(Painter& p)
{
    PaintGlyph(p, Speaker() | Capsule({0.62f, 0.38f}, {0.84f, 0.62f}, 0.05f) | Capsule({0.62f, 0.62f}, {0.84f, 0.38f}, 0.05f));
}

// A frame with the screen cut out. The screen sits above the middle, leaving 0.14 below it and
// 0.08 above.
Shape Phone() { return Box({0.5f, 0.5f}, {0.17f, 0.3f}, 0.07f) - Box({0.5f, 0.53f}, {0.1f, 0.19f}, 0.025f); }

// A vertical zigzag from y 0.3 to 0.7 in four strokes. dir picks the side its outer corners point
// to: 1 puts them at x - 0.07, -1 at x + 0.07, so the two calls on either side of the phone mirror
// each other.
Shape Buzz(float x, float dir)
{
    Shape s = Capsule({x, 0.3f}, {x - dir * 0.07f, 0.4f}, 0.03f);
    s = s | Capsule({x - dir * 0.07f, 0.4f}, {x, 0.5f}, 0.03f) | Capsule({x, 0.5f}, {x - dir * 0.07f, 0.6f}, 0.03f) |
        Capsule({x - dir * 0.07f, 0.6f}, {x, 0.7f}, 0.03f);
    return s;
}

void VibrationOnGlyph(Painter& p) { PaintGlyph(p, Phone() | Buzz(0.22f, 1) | Buzz(0.78f, -1)); }

void VibrationOffGlyph(Painter& p)
{
    Shape slash = Capsule({0.18f, 0.14f}, {0.82f, 0.86f}, 0.045f);
    // A wider slash is cut out first and the real one is put in the gap. Without the 0.05 of empty
    // space on each side, the slash would merge with the phone, both being one colour.
    PaintGlyph(p, ((Phone() | Buzz(0.22f, 1) | Buzz(0.78f, -1)) - Grow(slash, 0.05f)) | slash);
}

void VideoGlyph(Painter& p)
{
    Shape body = Box({0.42f, 0.5f}, {0.28f, 0.22f}, 0.07f) | Polygon({{0.64f, 0.5f}, {0.88f, 0.72f}, {0.88f, 0.28f}}, 0.035f);
    PaintGlyph(p, body - Polygon({{0.35f, 0.38f}, {0.35f, 0.62f}, {0.53f, 0.5f}}, 0.015f));
}

// Built on the first call and kept for the rest of the program. A new icon needs an entry here to
// be found. Names have to be unique, since FindIcon stops at the first match, and their order is
// the one IconNames gives.
const std::vector<std::pair<std::string, IconPaint>>& Table()
{
    static const std::vector<std::pair<std::string, IconPaint>> table{
        {"icon_coin", Coin},
        {"icon_star", Star},
        {"icon_heart", Heart},
        {"icon_trophy", Trophy},
        {"icon_chest", ChestClosed},
        {"icon_chest_open", ChestOpen},
        {"icon_star_chest", StarChestClosed},
        {"icon_star_chest_open", StarChestOpen},
        {"icon_piggy_bank", Piggy},
        {"icon_gift", Gift},
        {"icon_rocket", Rocket},
        {"icon_calendar", Calendar},
        {"icon_sparkle", Sparkle},
        {"icon_hint", Bulb},
        {"icon_freeze", Snowflake},
        {"icon_lightning", Lightning},
        {"icon_clock", Clock},
        {"icon_time_plus", TimePlus},
        {"icon_shop", Bag},
        {"icon_lock", Lock},
        {"icon_hand", Hand},
        {"icon_pause", PauseGlyph},
        {"icon_play", PlayGlyph},
        {"icon_close", CloseGlyph},
        {"icon_check", CheckGlyph},
        {"icon_plus", PlusGlyph},
        {"icon_back", BackGlyph},
        {"icon_home", HomeGlyph},
        {"icon_restart", RestartGlyph},
        {"icon_settings", GearGlyph},
        {"icon_sound_on", SoundOnGlyph},
        {"icon_sound_off", SoundOffGlyph},
        {"icon_vibration_on", VibrationOnGlyph},
        {"icon_vibration_off", VibrationOffGlyph},
        {"icon_video", VideoGlyph},
    };
    return table;
}

}  // namespace

// Compares names exactly, case included, going through the table in order. An unknown name gives
// an empty result, so callers must test it before painting.
IconPaint FindIcon(std::string_view name)
{
    for (const auto& [n, f] : Table())
        if (n == name) return f;
    return nullptr;
}

// The list is copied from Table once, on the first call; the returned reference stays valid
// afterwards and later calls cost nothing more.
const std::vector<std::string>& IconNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& e : Table()) v.push_back(e.first);
        return v;
    }();
    return names;
}

}  // namespace engine::render
