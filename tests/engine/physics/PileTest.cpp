#include <cstring>

#include "PhysicsFixture.h"
#include "engine/camera/Camera.h"

namespace physics_test {
namespace {

using PileTest = PhysicsFixture;

TEST_F(PileTest, DroppedPileSettlesInsideTheWallsAndFallsAsleep)
{
    std::vector<Rigidbody*> pile = DropPile(64);
    ASSERT_EQ(world.bodyCount(), 64 + 5);
    RunSteps(25);
    EXPECT_EQ(world.awakeBodyCount(), 64) << "falling bodies are awake";

    int steps = RunUntilAsleep(1000);
    ASSERT_GT(steps, 0) << "the pile never fell asleep";
    EXPECT_GT(world.touchingPairCount(), 64) << "the bodies rest on the floor and on each other";
    for (Rigidbody* rb : pile) {
        Bounds b = rb->GetComponent<MeshCollider>()->bounds();
        EXPECT_GT(b.min.x, -3.03f) << rb->name();
        EXPECT_LT(b.max.x, 3.03f) << rb->name();
        EXPECT_GT(b.min.z, -3.03f) << rb->name();
        EXPECT_LT(b.max.z, 3.03f) << rb->name();
        EXPECT_GT(b.min.y, -0.03f) << rb->name() << " sank into the floor";
        EXPECT_LT(b.max.y, 3.5f) << rb->name() << " did not settle";
        EXPECT_TRUE(rb->IsSleeping()) << rb->name();
    }

    // Asleep, nothing moves or reports.
    std::vector<Vec3> before;
    for (Rigidbody* rb : pile) before.push_back(rb->transform().position());
    RunSteps(50);
    for (size_t i = 0; i < pile.size(); ++i) EXPECT_EQ(pile[i]->transform().position(), before[i]);
}

TEST_F(PileTest, IdenticalRunsGiveIdenticalPoses)
{
    auto run = [] {
        PhysicsRig rig;
        std::vector<Rigidbody*> pile = rig.DropPile(40, 3);
        rig.RunSteps(150);
        std::vector<std::pair<Vec3, Quat>> poses;
        for (Rigidbody* rb : pile) poses.emplace_back(rb->transform().position(), rb->transform().rotation());
        return poses;
    };
    auto a = run();
    auto b = run();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::memcmp(&a[i].first, &b[i].first, sizeof(Vec3)), 0) << "body " << i;
        EXPECT_EQ(std::memcmp(&a[i].second, &b[i].second, sizeof(Quat)), 0) << "body " << i;
    }
}

TEST_F(PileTest, PairsSearchedOnWorkerThreadsGiveTheSamePosesAsSearchedInTheStep)
{
    // Poses and touching pairs of each step while a pile lands, settles and is woken again.
    auto run = [](int threads, int* searchedAhead) {
        PhysicsRig rig;
        rig.world.SetPairSearchThreads(threads);
        std::vector<Rigidbody*> pile = rig.DropPile(120, 5);
        std::vector<std::pair<Vec3, Quat>> poses;
        std::vector<int> touching;
        *searchedAhead = 0;
        for (int step = 0; step < 260; ++step) {
            if (step == 200) pile[60]->AddForce({0, 8, 0}, ForceMode::VelocityChange);  // a push into the resting pile
            rig.RunSteps(1);
            *searchedAhead += rig.world.pairsSearchedAhead();
            touching.push_back(rig.world.touchingPairCount());
            for (Rigidbody* rb : pile) poses.emplace_back(rb->transform().position(), rb->transform().rotation());
        }
        return std::make_pair(poses, touching);
    };
    int inStep = 0, ahead = 0;
    const auto want = run(0, &inStep);
    const auto got = run(3, &ahead);
    EXPECT_EQ(inStep, 0);
    EXPECT_GT(ahead, 10000) << "the workers searched most pairs";
    EXPECT_EQ(got.second, want.second);
    ASSERT_EQ(got.first.size(), want.first.size());
    int differ = 0;
    for (size_t i = 0; i < want.first.size(); ++i)
        differ += std::memcmp(&got.first[i].first, &want.first[i].first, sizeof(Vec3)) != 0 ||
                  std::memcmp(&got.first[i].second, &want.first[i].second, sizeof(Quat)) != 0;
    EXPECT_EQ(differ, 0) << "poses that differ in any bit, over all bodies and steps";
}

TEST_F(PileTest, RayThroughTheScreenHitsTheTopBodyAndTheSphereFindsItsNeighbours)
{
    std::vector<Rigidbody*> pile = DropPile(64);
    ASSERT_GT(RunUntilAsleep(1000), 0);
    // One more body, dropped onto the highest point of the pile.
    Rigidbody* highest = pile[0];
    for (Rigidbody* rb : pile)
        if (rb->GetComponent<Collider>()->bounds().max.y > highest->GetComponent<Collider>()->bounds().max.y) highest = rb;
    Bounds peak = highest->GetComponent<Collider>()->bounds();
    Rigidbody* top = Lump("top", {peak.center().x, peak.max.y + 0.7f, peak.center().z}, LumpMesh(99, 1.0f));
    ASSERT_GT(RunUntilAsleep(1000), 0);
    ASSERT_GT(top->GetComponent<Collider>()->bounds().min.y, 0.3f) << "the top body rests on the pile";

    GameObject* camObj = scene.CreateGameObject("camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({0, 20, 0});
    camObj->transform().SetEulerAngles({90, 0, 0});
    Camera* cam = camObj->AddComponent<Camera>();
    ASSERT_EQ(Camera::Main(), cam);

    Vec3 screen = cam->WorldToScreenPoint(top->transform().position());
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, LayerMask::GetMask("Dragable")));
    EXPECT_EQ(hit.gameObject(), top->gameObject());
    EXPECT_EQ(hit.rigidbody, top);
    EXPECT_EQ(hit.collider, top->GetComponent<MeshCollider>());
    EXPECT_GT(hit.normal.y, 0.0f) << "the ray meets the body's upper side";
    ExpectNear(ray.GetPoint(hit.distance), hit.point, 1e-3f, "distance along the ray");

    // The bodies under and around the top one are in a sphere around the hit point.
    std::vector<Collider*> near = Physics::OverlapSphere(hit.point, 1.5f, LayerMask::GetMask("Dragable"));
    EXPECT_GT(near.size(), 2u);
    EXPECT_NE(std::find(near.begin(), near.end(), hit.collider), near.end());
    for (size_t i = 0; i < near.size(); ++i)
        for (size_t k = i + 1; k < near.size(); ++k) EXPECT_NE(near[i], near[k]) << "listed once";
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

using RestingTest = PhysicsFixture;

TEST_F(RestingTest, BodiesFallAsleepOnTheirOwnWhileAnotherPartOfThePileStillMoves)
{
    Floor();
    // A row of boxes side by side on the floor: one touching group from end to end.
    std::vector<Rigidbody*> row;
    for (int i = 0; i < 6; ++i) row.push_back(Box("box", {-2.5f + 1.0f * static_cast<float>(i), 0.5f, 0}));
    ASSERT_GT(RunUntilAsleep(500), 0);
    // The first box is kept sliding away from the row: the far end no longer touches anything moving.
    for (int step = 0; step < 60; ++step) {
        row[0]->SetVelocity({-1.5f, 0, 0});
        RunSteps(1);
    }
    EXPECT_FALSE(row[0]->IsSleeping());
    for (size_t i = 2; i < row.size(); ++i) EXPECT_TRUE(row[i]->IsSleeping()) << "box " << i << " rests and touches nothing moving";
}

TEST_F(RestingTest, ASleepingBodyWakesWhenStruckAndOneOnAMovingBodyStaysAwake)
{
    Floor();
    Rigidbody* below = Box("below", {0, 0.5f, 0});
    ASSERT_GT(RunUntilAsleep(500), 0);
    Rigidbody* falling = Box("falling", {0, 4, 0});
    RunSteps(60);
    EXPECT_GT(falling->transform().position().y, 1.3f) << "it landed on the box, not through it";
    ASSERT_GT(RunUntilAsleep(500), 0);

    // Carried along on a box that keeps sliding, the top box is never left asleep in mid-air.
    for (int step = 0; step < 100; ++step) {
        below->SetVelocity({0.6f, below->velocity().y, 0});
        RunSteps(1);
        ASSERT_FALSE(below->IsSleeping());
        EXPECT_FALSE(falling->IsSleeping()) << "step " << step;
    }
    const Vec3 top = falling->transform().position(), under = below->transform().position();
    EXPECT_NEAR(top.x, under.x, 0.3f) << "the top box rode along";
    EXPECT_GT(top.y, 1.3f);
}

}  // namespace
}  // namespace physics_test
