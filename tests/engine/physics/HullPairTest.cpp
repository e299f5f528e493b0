// Hull pairs that are plainly apart skip Bullet's distance search. Contacts, and with them every
// pile and every game of a seed, stay as they were only while the manifold after each step is the
// one Bullet's own algorithm leaves: same points, same depths, in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/PhysicsInternal.h"

namespace physics_test {
namespace {

using engine::physics::HullPairAlgorithm;
using engine::physics::TightHullShape;


/// A lumpy piece of about a unit, as the catalogue's are.
std::vector<btVector3> Piece(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<btVector3> out;
    for (int i = 0; i < 20; ++i) out.emplace_back(0.6f * u(rng), 0.3f * u(rng), 0.45f * u(rng));
    return out;
}

struct Side {
    std::unique_ptr<TightHullShape> shape;
    btCollisionObject object;
    explicit Side(unsigned seed) : Side(Piece(seed)) {}
    explicit Side(const std::vector<btVector3>& points)
    {
        shape = std::make_unique<TightHullShape>(points.data(), static_cast<int>(points.size()));
        shape->setMargin(engine::physics::CONVEX_MARGIN);
        object.setCollisionShape(shape.get());
    }
};

/// Runs one algorithm over the poses and writes what its manifold holds after each.
std::vector<std::string> Manifolds(btCollisionAlgorithmCreateFunc& create, btCollisionDispatcher& dispatcher, Side& a, Side& b,
                                   const std::vector<std::pair<btTransform, btTransform>>& poses)
{
    std::vector<std::string> out;
    btCollisionObjectWrapper w0(nullptr, a.shape.get(), &a.object, a.object.getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, b.shape.get(), &b.object, b.object.getWorldTransform(), -1, -1);
    btCollisionAlgorithmConstructionInfo ci(&dispatcher, 0);
    ci.m_manifold = nullptr;  // the constructor leaves it unset
    btCollisionAlgorithm* algorithm = create.CreateCollisionAlgorithm(ci, &w0, &w1);
    btDispatcherInfo info;
    for (const auto& [ta, tb] : poses) {
        a.object.setWorldTransform(ta);
        b.object.setWorldTransform(tb);
        btManifoldResult result(&w0, &w1);
        algorithm->processCollision(&w0, &w1, info, &result);
        btManifoldArray manifolds;
        algorithm->getAllContactManifolds(manifolds);
        std::string line;
        for (int m = 0; m < manifolds.size(); ++m)
            for (int i = 0; i < manifolds[m]->getNumContacts(); ++i) {
                const btManifoldPoint& p = manifolds[m]->getContactPoint(i);
                char buf[200];
                std::snprintf(buf, sizeof buf, "[%a %a %a | %a %a %a | %a | %d] ", p.m_positionWorldOnA.x(),
                              p.m_positionWorldOnA.y(), p.m_positionWorldOnA.z(), p.m_normalWorldOnB.x(),
                              p.m_normalWorldOnB.y(), p.m_normalWorldOnB.z(), p.m_distance1, p.m_lifeTime);
                line += buf;
            }
        out.push_back(line);
    }
    algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(algorithm);
    return out;
}

// Bullet's own algorithm for two hulls and ours over it, on one dispatcher.
class HullPair : public ::testing::Test {
protected:
    void SetUp() override
    {
        bullet = dynamic_cast<btConvexConvexAlgorithm::CreateFunc*>(
            config.getCollisionAlgorithmCreateFunc(TightHullShape::SHAPE_TYPE, TightHullShape::SHAPE_TYPE));
        ASSERT_TRUE(bullet);
        ours.bullet = bullet;
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btConvexConvexAlgorithm::CreateFunc* bullet = nullptr;
    HullPairAlgorithm::CreateFunc ours;
};

TEST_F(HullPair, TheManifoldIsBulletsOwnAtEveryStepNearAndFar)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    int touching = 0, apart = 0;
    for (unsigned pair = 0; pair < 40; ++pair) {
        Side a(pair * 2 + 1), b(pair * 2 + 2);
        // A walk from resting on each other to well apart and back, turning as it goes, so that
        // points are made, kept, aged and dropped; the gap crosses the contact distance slowly.
        std::vector<std::pair<btTransform, btTransform>> poses;
        btVector3 axis(u(rng), u(rng), u(rng));
        if (axis.length2() < 1e-4f) axis = {0, 1, 0};
        axis.normalize();
        btQuaternion qa(btVector3(u(rng), u(rng), u(rng)).normalized(), u(rng) * 3);
        btQuaternion qb(btVector3(u(rng), u(rng), u(rng)).normalized(), u(rng) * 3);
        for (int step = 0; step < 200; ++step) {
            const float along = 0.3f + 0.9f * std::fabs(std::sin(step * 0.016f));
            const btQuaternion turn(axis, step * 0.004f);
            poses.emplace_back(btTransform(qa, btVector3(0, 0, 0)), btTransform(turn * qb, axis * along));
        }
        const std::vector<std::string> want = Manifolds(*bullet, dispatcher, a, b, poses);
        const std::vector<std::string> got = Manifolds(ours, dispatcher, a, b, poses);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i], want[i]) << "pair " << pair << ", step " << i;
            (want[i].empty() ? apart : touching) += 1;
        }
    }
    // The walk must have met both kinds of step for the comparison to mean anything.
    EXPECT_GT(touching, 1000);
    EXPECT_GT(apart, 1000);
}

// Face to face along the line between the centres, the gap seen there is the hulls' distance:
// the pair is at the edge of getting a contact, step by step across it.
TEST_F(HullPair, FacesApproachingHeadOnGetTheirContactsAtTheSameStep)
{
    std::vector<btVector3> box;
    for (int i = 0; i < 8; ++i) box.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.3f : -0.3f, i & 4 ? 0.4f : -0.4f);
    for (float tilt : {0.0f, 0.02f, 0.06f}) {
        Side a(box), b(box);
        std::vector<std::pair<btTransform, btTransform>> poses;
        const btQuaternion q(btVector3(0, 1, 1).normalized(), tilt);
        for (int step = 0; step <= 240; ++step) {
            const float gap = 0.1f - step * 0.0005f;  // from apart to just pressed together
            poses.emplace_back(btTransform::getIdentity(), btTransform(q, btVector3(1.0f + gap, 0, 0)));
        }
        const std::vector<std::string> want = Manifolds(*bullet, dispatcher, a, b, poses);
        const std::vector<std::string> got = Manifolds(ours, dispatcher, a, b, poses);
        ASSERT_EQ(got.size(), want.size());
        int first = -1;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i], want[i]) << "tilt " << tilt << ", step " << i;
            if (first < 0 && !want[i].empty()) first = static_cast<int>(i);
        }
        EXPECT_GT(first, 0) << "the walk starts apart and ends touching";
    }
}

}  // namespace
}  // namespace physics_test
