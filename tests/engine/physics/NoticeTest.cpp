#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using NoticeTest = PhysicsFixture;

using Lines = std::vector<std::string>;

TEST_F(NoticeTest, TriggerReportsEnterThenExitToBothObjects)
{
    GameObject* floor = Floor();
    GameObject* zone = scene.CreateGameObject("zone");
    zone->transform().SetPosition({0, 3, 0});
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->SetSize({2, 1, 2});
    zoneBox->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* ball = Ball("ball", {0, 5, 0});
    auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
    auto* floorLog = floor->AddComponent<Recorder>();

    RunSteps(70);
    EXPECT_EQ(zoneLog->events, (Lines{"trigger enter ball", "trigger exit ball"}));
    EXPECT_EQ(ballLog->events, (Lines{"trigger enter zone", "trigger exit zone", "collision enter floor"}));
    EXPECT_EQ(floorLog->events, (Lines{"collision enter ball"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f) << "the trigger did not stop the ball";
}

TEST_F(NoticeTest, CollisionEnterAndExitCarryTheOtherObject)
{
    GameObject* floor = Floor();
    Rigidbody* ball = Ball("ball", {0, 2, 0});
    auto* log = ball->gameObject()->AddComponent<Recorder>();
    auto* floorLog = floor->AddComponent<Recorder>();

    RunSteps(50);
    ASSERT_EQ(log->events, (Lines{"collision enter floor"})) << "once, not at every step of the rest";
    const Collision& hit = log->enters[0];
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.collider, floor->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &floor->transform());
    ASSERT_GT(hit.contactCount(), 0);
    ExpectNear(hit.contacts[0].normal, {0, 1, 0}, 1e-3f, "points from the floor to the ball");
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_EQ(hit.contacts[0].thisCollider, ball->GetComponent<Collider>());
    EXPECT_GT(hit.relativeVelocity.y, 4.0f) << "the floor rushes up at the falling ball";
    ASSERT_EQ(floorLog->enters.size(), 1u);
    EXPECT_EQ(floorLog->enters[0].rigidbody, ball);
    ExpectNear(floorLog->enters[0].contacts[0].normal, {0, -1, 0}, 1e-3f, "seen from the floor");

    ball->AddForce({0, 6, 0}, ForceMode::VelocityChange);
    RunSteps(5);
    EXPECT_EQ(log->events, (Lines{"collision enter floor", "collision exit floor"}));
    EXPECT_EQ(floorLog->events, (Lines{"collision enter ball", "collision exit ball"}));
    RunSteps(80);
    EXPECT_EQ(log->events.size(), 3u) << "landing again is a new contact";
}

/// Switches its own object off at its first contact, as a collected item would.
struct VanishOnContact : Component {
    int calls = 0;
    void OnCollisionEnter(const Collision&) override
    {
        ++calls;
        gameObject()->SetActive(false);
    }
};

TEST_F(NoticeTest, HooksMayRemoveBodiesWhileNoticesGoOut)
{
    GameObject* floor = Floor();
    auto* floorLog = floor->AddComponent<Recorder>();
    std::vector<VanishOnContact*> vanishers;
    for (int i = 0; i < 4; ++i) {
        Rigidbody* b = Box(("box " + std::to_string(i)).c_str(), {static_cast<float>(i) * 2, 1, 0});
        vanishers.push_back(b->gameObject()->AddComponent<VanishOnContact>());
    }
    RunSteps(40);
    for (auto* v : vanishers) EXPECT_EQ(v->calls, 1);
    EXPECT_EQ(floorLog->events.size(), 4u) << "every enter reached the floor, no exit for removed bodies";
    EXPECT_EQ(world.bodyCount(), 1);
    EXPECT_EQ(world.touchingPairCount(), 0);
}

TEST_F(NoticeTest, DisabledComponentsAndInactiveObjectsHearNothing)
{
    Floor();
    Rigidbody* ball = Ball("ball", {0, 1, 0});
    auto* on = ball->gameObject()->AddComponent<Recorder>();
    auto* off = ball->gameObject()->AddComponent<Recorder>();
    off->SetEnabled(false);
    RunSteps(30);
    EXPECT_EQ(on->events.size(), 1u);
    EXPECT_TRUE(off->events.empty());
}

}  // namespace
}  // namespace physics_test
