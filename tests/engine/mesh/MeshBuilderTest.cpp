#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"

#include "engine/mesh/MeshBuilder.h"
#include "engine/mesh/MeshRecipe.h"
#include "engine/mesh/MeshChecks.h"

using namespace engine;
using mesh_checks::CheckMesh;
using mesh_checks::Extents;

namespace {

MeshPart Part(const char* json)
{
    std::optional<MeshRecipe> r = ParseMeshRecipe(std::string(R"({"name": "T", "parts": [)") + json + "]}");
    EXPECT_TRUE(r) << json;
    return r ? r->parts[0] : MeshPart{};
}

void ExpectNear(const Vec3& a, const Vec3& b, float tol, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace

// Every shape, including awkward settings (flat discs, full rounding, open arcs, concave outlines),
// gives a closed, outward-facing shell that fills the size it was given.
TEST(MeshBuilder, EveryShapeIsAClosedShellFillingItsSize)
{
    const char* cases[] = {
        R"({"shape": "sphere", "size": [1, 1, 1]})",
        R"({"shape": "ellipsoid", "size": [1.2, 0.4, 0.8]})",
        R"({"shape": "box", "size": [1, 0.5, 0.25]})",
        R"({"shape": "roundbox", "size": [1, 0.5, 0.8], "radius": 0.5})",
        R"({"shape": "roundbox", "size": [1, 0.4, 0.4], "radius": 1})",
        R"({"shape": "roundbox", "size": [0.6, 0.6, 0.6], "radius": 0})",
        R"({"shape": "cylinder", "size": [1, 0.3, 1]})",
        R"({"shape": "cylinder", "size": [1, 0.2, 1], "bevel": 0.5})",
        R"({"shape": "cylinder", "size": [0.5, 1, 0.8], "bevel": 0})",
        R"({"shape": "cone", "size": [1, 1, 1]})",
        R"({"shape": "cone", "size": [1, 0.6, 1], "top": 0.5, "bevel": 0.2})",
        R"({"shape": "capsule", "size": [0.4, 1.2, 0.4]})",
        R"({"shape": "capsule", "size": [1, 0.6, 1]})",
        R"({"shape": "egg", "size": [0.8, 1.1, 0.8], "sharp": 0.4})",
        R"({"shape": "teardrop", "size": [0.8, 1, 0.6]})",
        R"({"shape": "torus", "size": [1, 0.3, 1]})",
        R"({"shape": "torus", "size": [1.2, 0.25, 0.9], "tube": 0.2, "arc": 180})",
        R"({"shape": "torus", "size": [1, 0.3, 1], "arc": 20})",
        R"({"shape": "lathe", "size": [0.8, 1, 0.8], "profile": [[0, -0.5], [0.4, -0.5], [0.2, 0], [0.5, 0.3], [0, 0.5]]})",
        R"({"shape": "lathe", "size": [1, 1, 1], "profile": [[0.3, -0.5], [0.5, 0.5]]})",
        R"({"shape": "lathe", "size": [1, 0.4, 1], "profile": [[0, 0.5], [0.5, 0.2], [0.4, -0.5], [0, -0.3]]})",
        R"({"shape": "star", "size": [1, 1, 0.3]})",
        R"({"shape": "star", "size": [1, 1, 0.4], "points": 8, "inner": 0.8, "bevel": 0.5})",
        R"({"shape": "heart", "size": [1, 0.9, 0.35]})",
        R"({"shape": "crescent", "size": [0.7, 1, 0.3], "inner": 0.9})",
        R"({"shape": "crescent", "size": [0.7, 1, 0.3], "inner": 0.5, "bevel": 0})",
        R"({"shape": "polygon", "size": [1, 1, 0.3], "points": 3})",
        R"({"shape": "polygon", "size": [1, 1, 0.5], "points": 12, "flat": true})",
        R"({"shape": "extrude", "size": [1, 0.8, 0.3], "outline": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [0.2, 0.5], [0.2, -0.2], [-0.2, -0.2], [-0.2, 0.5], [-0.5, 0.5]]})",
        R"({"shape": "sphere", "size": [0.6, 0.6, 0.6], "flat": true, "segments": 8})",
    };
    for (const char* c : cases) {
        MeshPart part = Part(c);
        Mesh m = BuildPart(part);
        EXPECT_EQ(CheckMesh(m), "") << c;
        if (part.shape == MeshShape::Torus && part.arc < 360) continue;  // size is that of the whole ring
        Vec3 e = Extents(m);
        ExpectNear(e, part.size, 0.02f * std::max({part.size.x, part.size.y, part.size.z}) + 1e-3f, c);
    }
}

TEST(MeshBuilder, ShapesEncloseTheirExpectedVolume)
{
    struct Case { const char* json; float volume; };
    const float pi = PI;
    const Case cases[] = {
        {R"({"shape": "sphere", "size": [1, 1, 1]})", pi / 6},
        {R"({"shape": "ellipsoid", "size": [1, 0.5, 2]})", pi / 6},
        {R"({"shape": "box", "size": [1, 0.5, 2]})", 1.0f},
        {R"({"shape": "cylinder", "size": [1, 1, 1], "bevel": 0})", pi / 4},
        {R"({"shape": "cone", "size": [1, 1, 1], "bevel": 0})", pi / 12},
        {R"({"shape": "torus", "size": [1, 0.2, 1], "tube": 0.2})", 2 * pi * pi * 0.4f * 0.1f * 0.1f},
        {R"({"shape": "polygon", "size": [1, 1, 0.5], "points": 4, "bevel": 0})", 0.25f},  // a diamond
    };
    for (const Case& c : cases) {
        Mesh m = BuildPart(Part(c.json));
        EXPECT_NEAR(MeshVolume(m), c.volume, 0.1f * c.volume) << c.json;  // tessellation loses a little
    }
}

TEST(MeshBuilder, PartsArePlacedAndTurned)
{
    MeshPart p = Part(R"({"shape": "box", "size": [1, 0.2, 0.4], "pos": [2, 0, 0], "rot": [0, 0, 90]})");
    Mesh m = BuildPart(p);
    Vec3 lo, hi;
    m.Bounds(lo, hi);
    ExpectNear(lo, {1.9f, -0.5f, -0.2f}, 1e-4f, "lo");
    ExpectNear(hi, {2.1f, 0.5f, 0.2f}, 1e-4f, "hi");
    for (const Color& c : m.colors) EXPECT_EQ(c, Color::White());
}

TEST(MeshBuilder, FlatPartsHaveFaceNormals)
{
    Mesh m = BuildPart(Part(R"({"shape": "sphere", "flat": true, "segments": 6})"));
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vec3& a = m.positions[m.indices[t]];
        Vec3 face = Vec3::Cross(m.positions[m.indices[t + 1]] - a, m.positions[m.indices[t + 2]] - a).Normalized();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(Vec3::Dot(face, m.normals[m.indices[t + k]]), 1.0f, 1e-3f);
    }
}

TEST(MeshBuilder, WholeRecipeIsTurnedScaledAndCentredOnItsMass)
{
    // A big ball and a small one beside it: the centre of mass sits inside the big one.
    std::optional<MeshRecipe> r = ParseMeshRecipe(R"({"name": "Pair", "rot": [0, 90, 0], "scale": 2, "parts": [
        {"shape": "sphere", "size": [1, 1, 1], "pos": [0, 0, 0], "color": "#FF0000"},
        {"shape": "sphere", "size": [0.5, 0.5, 0.5], "pos": [0.75, 0, 0], "color": "#00FF00"}]})");
    ASSERT_TRUE(r);
    Mesh m = BuildMesh(*r);
    EXPECT_EQ(m.name, "Pair");
    EXPECT_EQ(CheckMesh(m), "");
    Vec3 centre;
    MeshVolume(m, &centre);
    ExpectNear(centre, {}, 1e-3f, "centred");
    Vec3 e = Extents(m);
    // The turn about y puts the pair along z; scale 2 doubles it: 1.5 * 2 long, 1 * 2 wide.
    ExpectNear(e, {2, 2, 3}, 0.02f, "extents");
    // Mass ratio 8:1 at distance 0.75 (x2): the big ball's centre is 1.5/9 from the mass centre, on
    // the side away from the small ball (which the turn took to -z).
    Vec3 lo, hi;
    m.Bounds(lo, hi);
    EXPECT_NEAR(hi.z, 1 + 1.5f / 9, 0.02f);
    // Colours follow their parts: the far end at -z is the small green ball, +z the big red one.
    size_t minZ = 0, maxZ = 0;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        if (m.positions[i].z < m.positions[minZ].z) minZ = i;
        if (m.positions[i].z > m.positions[maxZ].z) maxZ = i;
    }
    EXPECT_EQ(m.colors[minZ], Color(0, 1, 0, 1));
    EXPECT_EQ(m.colors[maxZ], Color(1, 0, 0, 1));
}

TEST(MeshBuilder, HullPointsAreBoundedMeshVerticesOnTheOutside)
{
    std::optional<MeshRecipe> r = ParseMeshRecipe(R"({"name": "Snowman", "parts": [
        {"shape": "sphere", "size": [1, 1, 1], "pos": [0, -0.4, 0]},
        {"shape": "sphere", "size": [0.7, 0.7, 0.7], "pos": [0, 0.4, 0]},
        {"shape": "cone", "size": [0.15, 0.4, 0.15], "pos": [0, 0.4, 0.45], "rot": [90, 0, 0]}]})");
    ASSERT_TRUE(r);
    Mesh m = BuildMesh(*r);
    for (int maxPoints : {1, 4, 16, 48, 200}) {
        std::vector<Vec3> pts = ConvexHullPoints(m, maxPoints);
        EXPECT_LE(static_cast<int>(pts.size()), std::max(maxPoints, 4));
        EXPECT_GE(pts.size(), 4u);
        for (const Vec3& p : pts) {
            bool isVertex = false;
            for (const Vec3& v : m.positions) isVertex = isVertex || v == p;
            EXPECT_TRUE(isVertex);
        }
    }
    // With enough directions the reduced hull keeps nearly the whole extent, nose included.
    std::vector<Vec3> pts = ConvexHullPoints(m, 48);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f}, mlo, mhi;
    for (const Vec3& p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    m.Bounds(mlo, mhi);
    ExpectNear(hi - lo, mhi - mlo, 0.12f, "hull extent");
    EXPECT_TRUE(ConvexHullPoints(Mesh{}, 16).empty());
}

TEST(MeshBuilder, PartsThatCannotBeBuiltAreLeftOutWithAWarning)
{
    MeshRecipe r;
    r.name = "Hand made";
    MeshPart good;
    good.shape = MeshShape::Box;
    MeshPart flat = good;
    flat.size = {1, 0, 1};
    MeshPart lathe;
    lathe.shape = MeshShape::Lathe;  // no profile
    MeshPart nan = good;
    nan.pos.x = std::nanf("");
    r.parts = {flat, good, lathe, nan};
    LogCapture log;
    Mesh m = BuildMesh(r);
    EXPECT_EQ(CheckMesh(m), "");
    EXPECT_EQ(m.positions.size(), BuildPart(good).positions.size());
    EXPECT_EQ(log.Count("is left out"), 3);
    EXPECT_TRUE(log.Contains("part 0", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("part 2", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("part 3", LogLevel::Warning));

    r.parts = {flat};
    Mesh empty = BuildMesh(r);  // nothing left: an empty mesh, not a crash
    EXPECT_TRUE(empty.positions.empty());
    EXPECT_TRUE(ConvexHullPoints(empty, 16).empty());
}
