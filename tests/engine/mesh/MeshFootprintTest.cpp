// What a recipe covers seen from above: extents, the part that shows, the thickest point of a part,
// what stands out against the floor, and how alike two outlines are whichever way they lie.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/mesh/MeshFootprint.h"
#include "engine/mesh/MeshRecipe.h"

using namespace engine;

namespace {

constexpr float CELLS = 200;  // cells per unit: 0.005-unit cells

MeshPart Part(MeshShape shape, Vec3 size, Vec3 pos = {}, Color color = Color::White())
{
    MeshPart p;
    p.shape = shape;
    p.size = size;
    p.pos = pos;
    p.color = color;
    return p;
}

MeshRecipe Recipe(std::vector<MeshPart> parts, Vec3 rot = {})
{
    MeshRecipe r;
    r.name = "Probe";
    r.rot = rot;
    r.parts = std::move(parts);
    return r;
}

const Color RED{0.9f, 0.2f, 0.2f}, BLUE{0.2f, 0.3f, 0.9f};

}  // namespace

TEST(MeshFootprint, ABoxCoversItsTopFaceAndIsAsThickAsItsNarrowSide)
{
    // 1 wide (x), 0.3 tall (y, towards the camera), 0.4 deep (z, up the screen).
    MeshFootprint f = MeasureFootprint(Recipe({Part(MeshShape::Box, {1, 0.3f, 0.4f})}), CELLS);
    Vec2 e = f.Extent();
    EXPECT_NEAR(e.x, 1.0f, 0.02f);
    EXPECT_NEAR(e.y, 0.4f, 0.02f);
    EXPECT_NEAR(static_cast<float>(f.Cells()) / (CELLS * CELLS), 0.4f, 0.01f);
    ASSERT_EQ(f.parts.size(), 1u);
    EXPECT_NEAR(f.parts[0].thickness, 0.4f, 0.02f);
    EXPECT_NEAR(f.parts[0].length, std::hypot(1.0f, 0.4f), 0.05f);
    EXPECT_EQ(f.parts[0].exposedCells, f.Cells());
}

TEST(MeshFootprint, TheRecipesTurnDecidesWhatTheCameraSees)
{
    // Laid face up (the catalogue's turn), a picture's y runs up the screen.
    MeshFootprint f = MeasureFootprint(Recipe({Part(MeshShape::Box, {1, 0.3f, 0.4f})}, {-90, 180, 0}), CELLS);
    Vec2 e = f.Extent();
    EXPECT_NEAR(e.x, 1.0f, 0.02f);
    EXPECT_NEAR(e.y, 0.3f, 0.02f);
}

TEST(MeshFootprint, APartOnTopHidesWhatIsBelowButStandsOutOnlyBeyondIt)
{
    // A red slab with a blue rod lying on it, poking out on both sides.
    MeshFootprint f = MeasureFootprint(Recipe({Part(MeshShape::Box, {0.6f, 0.2f, 0.6f}, {}, RED),
                                               Part(MeshShape::Box, {1.0f, 0.1f, 0.05f}, {0, 0.2f, 0}, BLUE)}),
                                       CELLS);
    const FootprintPart& slab = f.parts[0];
    const FootprintPart& rod = f.parts[1];
    EXPECT_EQ(slab.visibleCells + rod.visibleCells, f.Cells());
    EXPECT_NEAR(static_cast<float>(rod.visibleCells) / (CELLS * CELLS), 0.05f, 0.003f);
    // Only the 0.4 units of rod beyond the slab show against the floor.
    EXPECT_NEAR(static_cast<float>(rod.exposedCells) / (CELLS * CELLS), 0.4f * 0.05f, 0.002f);
    EXPECT_NEAR(rod.thickness, 0.05f, 0.011f);
    EXPECT_NEAR(rod.length, 1.0f, 0.02f);
    EXPECT_EQ(f.DominantColor(), RED);
    EXPECT_GT(f.DominantShare(), 0.85f);
}

TEST(MeshFootprint, ARingIsAsThickAsItsTubeNotAsWideAsItsHole)
{
    MeshPart ring = Part(MeshShape::Torus, {1, 0.1f, 1});
    ring.tube = 0.1f;  // tube 0.1 of the outer radius: 0.05 units thick
    MeshFootprint f = MeasureFootprint(Recipe({ring}), CELLS);
    EXPECT_NEAR(f.parts[0].thickness, 0.1f, 0.02f);
    EXPECT_NEAR(f.Extent().x, 1.0f, 0.02f);
    // The hole is not covered.
    EXPECT_FALSE(f.Covered(f.width / 2, f.height / 2));
}

TEST(MeshFootprint, SilhouettesCompareWhicheverWayTheyLie)
{
    auto silhouette = [](Vec3 size, Vec3 rot) {
        MeshPart p = Part(MeshShape::Box, size);
        p.rot = rot;
        return SilhouetteOf(MeasureFootprint(Recipe({p}), CELLS), 0.02f);
    };
    const Silhouette bar = silhouette({1, 0.2f, 0.3f}, {});
    const Silhouette turned = silhouette({1, 0.2f, 0.3f}, {0, 57, 0});  // about the camera's axis
    const Silhouette square = silhouette({0.55f, 0.2f, 0.55f}, {});
    const Silhouette smaller = silhouette({0.8f, 0.2f, 0.24f}, {});
    // Turns are tried in 10-degree steps on 0.02-unit cells: a turned copy comes close, not exact.
    EXPECT_GT(SilhouetteOverlap(bar, turned), 0.85f);
    EXPECT_GT(SilhouetteOverlap(turned, bar), 0.85f);
    EXPECT_GT(SilhouetteOverlap(bar, bar), 0.999f);
    EXPECT_LT(SilhouetteOverlap(bar, square), 0.6f);
    // The same shape a fifth smaller overlaps by the ratio of the areas.
    EXPECT_NEAR(SilhouetteOverlap(bar, smaller), 0.64f, 0.05f);
}

TEST(MeshFootprint, AnEmptyRecipeCoversNothing)
{
    MeshFootprint f = MeasureFootprint(Recipe({}), CELLS);
    EXPECT_EQ(f.Cells(), 0);
    EXPECT_EQ(f.Extent().x, 0.0f);
    Silhouette s = SilhouetteOf(f, 0.02f);
    EXPECT_EQ(SilhouetteOverlap(s, s), 0.0f);
}
