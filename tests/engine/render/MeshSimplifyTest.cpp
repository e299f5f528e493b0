// The renderer's lighter meshes: fewer triangles, a surface that stays within the bound, and the
// colours and creases of the original where they change.
#include "engine/render/MeshSimplify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/mesh/MeshBuilder.h"

using namespace engine;
using engine::render::SimplifyMesh;
using engine::render::SimplifyOptions;

namespace {

float PointTriangleDistance(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c)
{
    // Closest point on the triangle (Ericson's regions), then the distance to it.
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vec3::Dot(ab, ap), d2 = Vec3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return (p - a).Length();
    Vec3 bp = p - b;
    float d3 = Vec3::Dot(ab, bp), d4 = Vec3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return (p - b).Length();
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return (p - (a + ab * (d1 / (d1 - d3)))).Length();
    Vec3 cp = p - c;
    float d5 = Vec3::Dot(ab, cp), d6 = Vec3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return (p - c).Length();
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return (p - (a + ac * (d2 / (d2 - d6)))).Length();
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return (p - (b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6))))).Length();
    float denom = 1 / (va + vb + vc);
    return (p - (a + ab * (vb * denom) + ac * (vc * denom))).Length();
}

/// How far the farthest vertex of `from` lies from the surface of `to`.
float FarthestVertex(const Mesh& from, const Mesh& to)
{
    float worst = 0;
    for (const Vec3& p : from.positions) {
        float best = 1e9f;
        for (size_t t = 0; t + 2 < to.indices.size(); t += 3)
            best = std::min(best, PointTriangleDistance(p, to.positions[to.indices[t]], to.positions[to.indices[t + 1]],
                                                        to.positions[to.indices[t + 2]]));
        worst = std::max(worst, best);
    }
    return worst;
}

Mesh TwoColourToy()
{
    // A finely cut ball with a box of another colour on top: a smooth surface to thin out and a
    // colour border and creases that must stay.
    MeshRecipe recipe;
    MeshPart ball;
    ball.shape = MeshShape::Sphere;
    ball.size = {1.6f, 1.6f, 1.6f};
    ball.segments = 40;
    ball.color = {0.9f, 0.2f, 0.2f};
    MeshPart cap;
    cap.shape = MeshShape::Box;
    cap.size = {0.6f, 0.4f, 0.6f};
    cap.pos = {0, 0.85f, 0};
    cap.color = {0.2f, 0.3f, 0.9f};
    recipe.parts = {ball, cap};
    return BuildMesh(recipe);
}

}  // namespace

TEST(MeshSimplify, ALighterMeshKeepsItsSurfaceWithinTheBound)
{
    const Mesh mesh = TwoColourToy();
    ASSERT_GT(mesh.indices.size() / 3, 1000u);
    struct Case {
        float maxError;
        bool keepAttributes;
    };
    for (Case c : {Case{0.01f, true}, Case{0.03f, false}}) {
        Mesh light = SimplifyMesh(mesh, {c.maxError, c.keepAttributes, 0.05f});
        EXPECT_LT(light.indices.size(), mesh.indices.size() * 9 / 10) << "error " << c.maxError;
        EXPECT_GT(light.indices.size(), 0u);
        // Both ways: the original's vertices near the lighter surface, and back.
        EXPECT_LE(FarthestVertex(mesh, light), c.maxError * 1.5f) << "error " << c.maxError;
        EXPECT_LE(FarthestVertex(light, mesh), 1e-4f) << "its vertices are the original's";
        Vec3 lo, hi, lo2, hi2;
        mesh.Bounds(lo, hi);
        light.Bounds(lo2, hi2);
        EXPECT_NEAR((hi - lo).Length(), (hi2 - lo2).Length(), c.maxError * 2);
        for (size_t i = 0; i < light.indices.size(); i += 3) {
            Vec3 a = light.positions[light.indices[i]], b = light.positions[light.indices[i + 1]], cc = light.positions[light.indices[i + 2]];
            EXPECT_GT(Vec3::Cross(b - a, cc - a).Length(), 0.0f) << "no degenerate triangles";
        }
    }
}

TEST(MeshSimplify, ColoursAndCreasesStayWhereTheyChange)
{
    const Mesh mesh = TwoColourToy();
    Mesh light = SimplifyMesh(mesh, {0.01f, true, 0.05f});
    ASSERT_EQ(light.colors.size(), light.positions.size());
    ASSERT_EQ(light.normals.size(), light.positions.size());
    // Every vertex keeps the colour and normal it had at that point, and every triangle is of one
    // colour, as the original's are.
    std::set<std::tuple<float, float, float, float, float, float, float, float, float>> original;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 &p = mesh.positions[i], &n = mesh.normals[i];
        const Color& c = mesh.colors[i];
        original.insert({p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b});
    }
    for (size_t i = 0; i < light.positions.size(); ++i) {
        const Vec3 &p = light.positions[i], &n = light.normals[i];
        const Color& c = light.colors[i];
        EXPECT_TRUE(original.count({p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b})) << "vertex " << i;
    }
    for (size_t i = 0; i < light.indices.size(); i += 3) {
        const Color& a = light.colors[light.indices[i]];
        EXPECT_EQ(a, light.colors[light.indices[i + 1]]);
        EXPECT_EQ(a, light.colors[light.indices[i + 2]]);
    }
    // The box keeps its eight corners: creases are not cut.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    const Color blue = mesh.colors.back();  // the cap's, built last
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        if (mesh.colors[i] == blue) {
            const Vec3& p = mesh.positions[i];
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    for (int c = 0; c < 8; ++c) {
        Vec3 corner{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
        float nearest = 1e9f;
        for (size_t i = 0; i < light.positions.size(); ++i)
            if (light.colors[i] == blue) nearest = std::min(nearest, (light.positions[i] - corner).Length());
        EXPECT_LT(nearest, 0.05f) << "corner " << c;
    }
}

TEST(MeshSimplify, ABrokenOrTinyMeshComesBackWhole)
{
    Mesh broken;
    broken.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    broken.indices = {0, 1, 7};
    EXPECT_EQ(SimplifyMesh(broken, {}).indices, broken.indices);
    Mesh tiny;
    tiny.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    tiny.indices = {0, 1, 2};
    EXPECT_EQ(SimplifyMesh(tiny, {}).indices, tiny.indices);
}
