// Hull colliders find their support points and bounds with a loop of their own. Contacts, and with
// them every pile and every game of a seed, stay as they were only while it answers exactly what
// Bullet's own hull answers: the same point among equal ones, the same bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/PhysicsInternal.h"

namespace physics_test {
namespace {

using engine::physics::TightHullShape;

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a.x(), &b.x(), 3 * sizeof(btScalar)) == 0; }

std::string Show(const btVector3& v)
{
    return "(" + std::to_string(v.x()) + ", " + std::to_string(v.y()) + ", " + std::to_string(v.z()) + ")";
}

std::vector<btVector3> Cloud(int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<btVector3> out;
    for (int i = 0; i < count; ++i) out.emplace_back(u(rng), u(rng), u(rng));
    return out;
}

/// Points on the axis planes: a direction with an infinite part gives them no dot product at all.
std::vector<btVector3> OnTheAxisPlanes()
{
    std::vector<btVector3> out = Cloud(11, 5);
    for (size_t i = 0; i < out.size(); i += 2) out[i].setX(0);
    for (size_t i = 1; i < out.size(); i += 3) out[i].setY(0);
    return out;
}

std::vector<btVector3> Box()
{
    std::vector<btVector3> out;
    for (int i = 0; i < 8; ++i) out.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.25f : -0.25f, i & 4 ? 1.0f : -1.0f);
    out.push_back(out.front());  // a repeated corner: two points with the same dot product
    return out;
}

/// Directions that tie on whole faces and edges of a box, random ones, and degenerate ones.
std::vector<btVector3> Directions()
{
    std::vector<btVector3> out;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z) out.emplace_back(btScalar(x), btScalar(y), btScalar(z));
    for (const btVector3& d : Cloud(300, 7)) out.push_back(d);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    out.emplace_back(1e-30f, 0, 0);
    out.emplace_back(1e30f, -1e30f, 1e30f);
    out.emplace_back(inf, 0, 0);
    out.emplace_back(-inf, 1, 0);
    out.emplace_back(nan, 1, 0);
    out.emplace_back(nan, nan, nan);
    return out;
}

TEST(HullSupport, EveryDirectionGetsBulletsOwnPointAtEveryScale)
{
    struct Case {
        const char* name;
        std::vector<btVector3> points;
    };
    const Case cases[] = {
        {"box with a repeated corner", Box()},
        {"3 points (less than one group of four)", Cloud(3, 1)},
        {"23 points", Cloud(23, 2)},
        {"42 points", Cloud(42, 3)},
        {"points on the axis planes", OnTheAxisPlanes()},
        {"70 points (past the buffered size)", Cloud(70, 4)},
    };
    const btVector3 scales[] = {{1, 1, 1}, {2, 0.5f, 1.5f}, {0.3f, 0.3f, 0.3f}};
    for (const Case& c : cases)
        for (const btVector3& scale : scales) {
            const int n = static_cast<int>(c.points.size());
            TightHullShape ours(c.points.data(), n);
            btConvexHullShape bullet(&c.points[0].x(), n, sizeof(btVector3));
            ours.setLocalScaling(scale);
            bullet.setLocalScaling(scale);
            for (const btVector3& d : Directions()) {
                const btVector3 a = ours.localGetSupportVertexWithoutMarginNonVirtual(d);
                const btVector3 b = bullet.localGetSupportVertexWithoutMarginNonVirtual(d);
                EXPECT_TRUE(SameBits(a, b)) << c.name << " at scale " << Show(scale) << ", direction " << Show(d) << ": "
                                            << Show(a) << " instead of " << Show(b);
            }
        }
}

TEST(HullSupport, BoundsAreThoseOfTheHullsTurnedPoints)
{
    const std::vector<btVector3> points = Cloud(23, 9);
    TightHullShape hull(points.data(), static_cast<int>(points.size()));
    hull.setMargin(0.01f);
    hull.setLocalScaling(btVector3(1.5f, 0.5f, 1));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-3, 3);
    for (int k = 0; k < 100; ++k) {
        btQuaternion q(u(rng), u(rng), u(rng), u(rng));
        q.normalize();
        const btTransform t(q, btVector3(u(rng), u(rng), u(rng)));
        btVector3 lo, hi;
        hull.getAabb(t, lo, hi);
        // What the bound was before it took four points at a time: each point turned, one by one.
        const btMatrix3x3& basis = t.getBasis();
        const btVector3& s = hull.getLocalScaling();
        const btVector3 r0 = basis[0] * s, r1 = basis[1] * s, r2 = basis[2] * s;
        btVector3 wantLo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), wantHi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
        for (const btVector3& p : points) {
            const btVector3 w(r0.dot(p), r1.dot(p), r2.dot(p));
            wantLo.setMin(w);
            wantHi.setMax(w);
        }
        const btVector3 m(0.01f, 0.01f, 0.01f);
        wantLo = t.getOrigin() + wantLo - m;
        wantHi = t.getOrigin() + wantHi + m;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(lo[i], wantLo[i]) << "turn " << k << ", axis " << i;
            EXPECT_EQ(hi[i], wantHi[i]) << "turn " << k << ", axis " << i;
        }
    }
}

}  // namespace
}  // namespace physics_test
