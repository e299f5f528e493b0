/*
 * Checks the interface pictures that are drawn by code. A shape is a function of a point, negative
 * inside and positive outside, in coordinates where the square canvas runs from 0 to 1. Shapes are
 * combined with operators and filled onto a grid of pixels. Icons are paint functions looked up by
 * name, and sprites are definitions looked up by name that may in turn name an icon, so the sprite
 * test follows that link to its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/interface/Icons.h"
#include "engine/render/interface/SpriteLibrary.h"
#include "engine/render/interface/VectorArt.h"

namespace {

using namespace engine;
using namespace engine::render;

TEST(VectorArt, ShapesCoverTheirAreaWithASoftOnePixelEdge)
{
    Painter p(100);
    // The right edge lies at 0.5 + 0.305 = 0.805, which is 80.5 on a canvas of 100 pixels.
    p.Fill(Circle({0.5f, 0.5f}, 0.305f), {1, 0, 0, 1});  // the edge runs through the middle of pixel 80
    EXPECT_FLOAT_EQ(p.At(50, 50).a, 1);
    EXPECT_FLOAT_EQ(p.At(50, 50).r, 1);
    EXPECT_FLOAT_EQ(p.At(90, 50).a, 0);
    // The pixel straddling the edge is partly covered.
    float edge = p.At(80, 50).a;
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 0.8f);
    // Covered area ≈ π r².
    float area = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) area += p.At(x, y).a;
    // The radius is 30.5 pixels, giving an area of about 2922, so the tolerance of 15 is roughly
    // half a percent.
    EXPECT_NEAR(area, PI * 30.5f * 30.5f, 15);
}

TEST(VectorArt, CombinationsCutAndJoin)
{
    struct Case {
        const char* what;
        Shape shape;
        Vec2 inside, outside;
    };
    // The second argument is half the size, so this box spans 0.2 to 0.8 both ways.
    const Shape a = Box({0.5f, 0.5f}, {0.3f, 0.3f});
    const Shape hole = Circle({0.5f, 0.5f}, 0.1f);
    // Each outside point is picked to fail if the operation did nothing. The rotated bar, for
    // example, first spans 0.1 to 0.9 across, so (0.85, 0.5) lies in it until the quarter turn
    // stands it upright.
    const Case cases[] = {
        {"cut", a - hole, {0.25f, 0.5f}, {0.5f, 0.5f}},
        {"union", hole | Circle({0.1f, 0.1f}, 0.05f), {0.1f, 0.1f}, {0.3f, 0.3f}},
        {"intersection", a & Circle({0.8f, 0.5f}, 0.2f), {0.7f, 0.5f}, {0.9f, 0.5f}},
        {"moved", Move(hole, {0.3f, 0}), {0.8f, 0.5f}, {0.5f, 0.5f}},
        {"rotated", Rotate(Box({0.5f, 0.5f}, {0.4f, 0.05f}), {0.5f, 0.5f}, 90), {0.5f, 0.85f}, {0.85f, 0.5f}},
        {"polygon, either winding", Polygon({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.5f, 0.9f}}), {0.5f, 0.4f}, {0.1f, 0.8f}},
        {"polygon reversed", Polygon({{0.5f, 0.9f}, {0.9f, 0.1f}, {0.1f, 0.1f}}), {0.5f, 0.4f}, {0.1f, 0.8f}},
        {"arc", Arc({0.5f, 0.5f}, 0.3f, 0.05f, 0, 90), {0.5f, 0.8f}, {0.2f, 0.5f}},
    };
    for (const Case& c : cases) {
        EXPECT_LT(c.shape(c.inside), 0) << c.what;
        EXPECT_GT(c.shape(c.outside), 0) << c.what;
    }
}

TEST(Icons, EveryIconPaintsAPictureThatStaysInsideItsSquare)
{
    // An icon cut off at the edge of its square shows as a flat edge on screen: the border must
    // stay empty, and the picture must fill a fair part of the square.
    const int size = 96;
    for (const std::string& name : IconNames()) {
        IconPaint paint = FindIcon(name);
        // Stops the test here, since the paint function is called just below.
        ASSERT_NE(paint, nullptr) << name;
        Painter p(size);
        paint(p);
        float border = 0, total = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float a = p.At(x, y).a;
                total += a;
                // The border keeps its strongest alpha rather than a sum, so a single solid pixel
                // on the outer ring is enough to fail.
                if (x == 0 || y == 0 || x == size - 1 || y == size - 1) border = std::max(border, a);
            }
        EXPECT_LT(border, 0.05f) << name << " touches the edge of its square";
        // For 96 pixels a side the total alpha must exceed about 1382.
        EXPECT_GT(total, size * size * 0.15f) << name << " is nearly empty";
    }
}

TEST(Sprites, NamesAreUniqueAndEveryPictureTheyNameExists)
{
    std::set<std::string> seen;
    for (const std::string& name : SpriteNames()) {
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        const SpriteDef* def = FindSprite(name);
        ASSERT_NE(def, nullptr) << name;
        // The icon is optional, and a sprite without one has nothing to look up.
        if (!def->icon.empty()) {
            EXPECT_NE(FindIcon(def->icon), nullptr) << name << " names " << def->icon;
        }
    }
    // An unknown name gives null, which is what makes the checks against null below meaningful.
    EXPECT_EQ(FindSprite("no such sprite"), nullptr);
    // The names the game's screens use.
    for (const char* used : {"bg_loading", "bg_home", "bar_track", "bar_fill", "popup_dim", "panel_rounded", "btn_close",
                             "btn_round", "icon_lock", "badge", "badge_plus", "plate", "icon_clock", "frost_overlay",
                             "btn_pause", "star", "icon_hint", "icon_freeze", "icon_time_plus"})
        EXPECT_NE(FindSprite(used), nullptr) << used;
}

TEST(Sprites, ButtonDepthIsTheFullPressOnLargeButtonsAndLessOnSmallOnes)
{
    EXPECT_FLOAT_EQ(ButtonDepth(300), 22);
    // The values fit 0.16 of the size, capped at 22: 100 gives 16, while 140 would give 22.4 and
    // is held at the cap.
    EXPECT_FLOAT_EQ(ButtonDepth(140), 22);
    EXPECT_NEAR(ButtonDepth(100), 16, 1e-4);
    EXPECT_FLOAT_EQ(ButtonDepth(0), 0);
    // A negative size is clamped to zero, so the depth does not turn negative.
    EXPECT_FLOAT_EQ(ButtonDepth(-5), 0);
}

}  // namespace
