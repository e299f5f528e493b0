#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

using QueryTest = PhysicsFixture;

Ray Down(float x, float z) { return Ray({x, 10, z}, {0, -1, 0}); }

bool Contains(const std::vector<Collider*>& list, const Rigidbody* rb)
{
    return std::find(list.begin(), list.end(), rb->GetComponent<Collider>()) != list.end();
}

TEST_F(QueryTest, SphereFindsABodyTheRayMisses)
{
    Floor();
    Rigidbody* box = Box("box", {2, 0.5f, 0}, DRAGABLE);
    RunSteps(1);
    const int dragable = LayerMask::GetMask("Dragable");

    // The finger lands just beside the box: the ray goes past it...
    EXPECT_FALSE(Physics::Raycast(Down(2.8f, 0), Physics::Infinity, dragable));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down(2.8f, 0), hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject()->name(), "floor") << "only the floor is under the finger";
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);

    // ...and a sphere around the touch point finds it.
    std::vector<Collider*> found = Physics::OverlapSphere({2.8f, 0.5f, 0}, 0.5f, dragable);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->attachedRigidbody(), box);
    EXPECT_TRUE(Physics::OverlapSphere({2.8f, 0.5f, 0}, 0.25f, dragable).empty()) << "out of reach";
    std::vector<Collider*> all = Physics::OverlapSphere({2.8f, 0.5f, 0}, 0.6f);
    EXPECT_EQ(all.size(), 2u) << "the box and the floor";
}

TEST_F(QueryTest, LayerMasksFilterRaysAndSpheres)
{
    Floor();
    Rigidbody* dragable = Box("dragable", {-2, 0.5f, 0}, DRAGABLE);
    Rigidbody* held = Box("held", {2, 0.5f, 0}, HELD);
    Rigidbody* ignored = Box("ignored", {0, 0.5f, 3}, 2);  // "Ignore Raycast"
    RunSteps(1);
    ASSERT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);

    struct Case {
        int mask;
        bool hitsDragable, hitsHeld, hitsIgnored;
    };
    const Case cases[] = {
        {LayerMask::GetMask("Dragable"), true, false, false},
        {LayerMask::GetMask("Held"), false, true, false},
        {LayerMask::GetMask("Dragable", "Held"), true, true, false},
        {Physics::DefaultRaycastLayers, true, true, false},
        {Physics::AllLayers, true, true, true},
        {0, false, false, false},
    };
    for (const Case& c : cases) {
        auto rayHits = [&](Rigidbody* rb) {
            Vec3 p = rb->transform().position();
            RaycastHit hit;
            return Physics::Raycast(Down(p.x, p.z), hit, 20, c.mask) && hit.rigidbody == rb;
        };
        EXPECT_EQ(rayHits(dragable), c.hitsDragable) << "mask " << c.mask;
        EXPECT_EQ(rayHits(held), c.hitsHeld) << "mask " << c.mask;
        EXPECT_EQ(rayHits(ignored), c.hitsIgnored) << "mask " << c.mask;
        std::vector<Collider*> inSphere = Physics::OverlapSphere({0, 0.5f, 0}, 3.2f, c.mask);
        EXPECT_EQ(Contains(inSphere, dragable), c.hitsDragable) << "mask " << c.mask;
        EXPECT_EQ(Contains(inSphere, held), c.hitsHeld) << "mask " << c.mask;
        EXPECT_EQ(Contains(inSphere, ignored), c.hitsIgnored) << "mask " << c.mask;
    }

    // A layer change is seen by the next query.
    held->gameObject()->SetLayer(DRAGABLE);
    EXPECT_TRUE(Physics::Raycast(Down(2, 0), 20, LayerMask::GetMask("Dragable")));
    EXPECT_FALSE(Physics::Raycast(Down(2, 0), 20, LayerMask::GetMask("Held")));
}

TEST_F(QueryTest, RaysHitTriggersAndReportTheNearestColliderFirst)
{
    Floor();
    GameObject* zone = scene.CreateGameObject("zone");
    zone->transform().SetPosition({0, 3, 0});
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    Rigidbody* box = Box("box", {0, 0.5f, 0});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Down(0, 0), hit));
    EXPECT_EQ(hit.gameObject(), zone);
    EXPECT_NEAR(hit.point.y, 3.5f, 0.02f);
    ExpectNear(hit.normal, {0, 1, 0}, 1e-3f);

    std::vector<RaycastHit> all = Physics::RaycastAll(Down(0, 0));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject(), zone);
    EXPECT_EQ(all[1].rigidbody, box);
    EXPECT_EQ(all[2].gameObject()->name(), "floor");
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_LT(all[1].distance, all[2].distance);

    EXPECT_FALSE(Physics::Raycast(Down(0, 0), 6.0f)) << "the zone's top is 6.5 below the origin";
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0.5f, 0}, {1, 0, 0}), 5.0f, Physics::AllLayers))
        << "a ray starting inside a body does not report it";
}

TEST_F(QueryTest, TeleportedBodyIsFoundInTheSameFrame)
{
    Floor();
    Rigidbody* viaTransform = Box("moved by transform", {-2, 0.5f, 0}, DRAGABLE);
    Rigidbody* viaBody = Box("moved by body", {2, 0.5f, 0}, DRAGABLE);
    ASSERT_GT(RunUntilAsleep(200), 0);
    const int mask = LayerMask::GetMask("Dragable");

    viaTransform->transform().SetPosition({-2, 0.5f, 4});
    viaBody->SetPosition({2, 0.5f, 4});
    for (Rigidbody* rb : {viaTransform, viaBody}) {
        float x = rb == viaTransform ? -2.0f : 2.0f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Down(x, 4), hit, 20, mask)) << rb->name();
        EXPECT_EQ(hit.rigidbody, rb);
        EXPECT_FALSE(Physics::Raycast(Down(x, 0), 20, mask)) << rb->name() << " is no longer at the old place";
        ASSERT_EQ(Physics::OverlapSphere({x, 0.5f, 4}, 0.1f, mask).size(), 1u) << rb->name();
    }
    ExpectNear(viaBody->transform().position(), {2, 0.5f, 4}, 1e-5f, "the object follows its body");
    EXPECT_FALSE(viaBody->IsSleeping()) << "a teleport wakes the body";
}

TEST_F(QueryTest, DisabledOrDestroyedCollidersLeaveTheWorld)
{
    Floor();
    Rigidbody* box = Box("box", {0, 0.5f, 0}, DRAGABLE);
    const int mask = LayerMask::GetMask("Dragable");
    ASSERT_TRUE(Physics::Raycast(Down(0, 0), 20, mask));

    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), 20, mask));
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Down(0, 0), 20, mask));

    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), 20, mask));
    EXPECT_EQ(world.bodyCount(), 1) << "only the floor is left";
    box->gameObject()->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Down(0, 0), 20, mask));

    scene.Destroy(box->gameObject());
    scene.FlushDestroyed();
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), 20, mask));
    EXPECT_EQ(world.bodyCount(), 1);
    RunSteps(2);  // stepping after the removal is safe
}

TEST_F(QueryTest, BadQueriesAreLoggedAndFindNothing)
{
    Floor();
    LogCapture log;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1, 0}, {0, 0, 0})));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, NAN, 0}, 1).empty());
    EXPECT_EQ(log.Count("Physics:"), 3);
    EXPECT_FALSE(Physics::Raycast(Down(0, 0), 0.0f)) << "a zero-length ray";
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0).size(), 1u) << "a point on the floor touches it";
}

// [SECTION] Layers

TEST(LayerMaskTest, NamesAndMasks)
{
    LayerMask::SetLayerName(9, "Dragable");
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Dragable"), 9);
    EXPECT_EQ(LayerMask::LayerToName(9), "Dragable");
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_EQ(LayerMask::GetMask("Default", "Dragable"), 1 | (1 << 9));

    LogCapture log;
    EXPECT_EQ(LayerMask::GetMask("Dragable", "Nope"), 1 << 9);
    LayerMask::SetLayerName(32, "Too far");
    EXPECT_EQ(log.Count("LayerMask:"), 2);
}

TEST_F(QueryTest, IgnoredLayerPairsPassThroughEachOther)
{
    Floor();
    Rigidbody* below = Box("below", {0, 0.5f, 0}, DRAGABLE);
    Rigidbody* above = Box("above", {0, 1.6f, 0}, HELD);
    Physics::IgnoreLayerCollision(DRAGABLE, HELD);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(HELD, DRAGABLE)) << "the matrix is symmetric";
    RunSteps(60);
    EXPECT_NEAR(above->transform().position().y, 0.5f, 0.05f) << "fell through onto the floor";
    EXPECT_NEAR(below->transform().position().y, 0.5f, 0.05f);

    // Collisions back on: dropped again, it lands on the lower box.
    Physics::IgnoreLayerCollision(DRAGABLE, HELD, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(DRAGABLE, HELD));
    above->SetPosition({0, 1.6f, 0});
    RunSteps(60);
    EXPECT_NEAR(above->transform().position().y, 1.5f, 0.05f) << "rests on the lower box";

    // Moving it to a layer that ignores the lower one lets it drop at the next step.
    Physics::IgnoreLayerCollision(DRAGABLE, 11);
    above->gameObject()->SetLayer(11);
    RunSteps(60);
    EXPECT_NEAR(above->transform().position().y, 0.5f, 0.05f);
    Physics::IgnoreLayerCollision(DRAGABLE, 11, false);
}

}  // namespace
}  // namespace physics_test
