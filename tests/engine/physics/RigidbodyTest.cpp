#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, FreezeAllStopsAMovingBodyAtOnceAndReleasesIt)
{
    Rigidbody* rb = Ball("ball", {0, 10, 0});
    rb->SetVelocity({3, 0, 0});
    rb->SetAngularVelocity({0, 2, 0});
    RunSteps(10);
    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(rb->velocity(), Vec3{});
    EXPECT_EQ(rb->angularVelocity(), Vec3{});
    Vec3 held = rb->transform().position();
    Quat heldRot = rb->transform().rotation();
    RunSteps(50);
    EXPECT_EQ(rb->transform().position(), held) << "gravity and the old velocity are both gone";
    EXPECT_LT(Quat::Angle(rb->transform().rotation(), heldRot), 0.01f);
    rb->AddForce({100, 0, 0}, ForceMode::Impulse);
    RunSteps(1);
    EXPECT_EQ(rb->transform().position(), held) << "pushes are locked out too";

    rb->SetConstraints(RigidbodyConstraints::None);
    RunSteps(10);
    EXPECT_LT(rb->transform().position().y, held.y - 0.1f) << "falls again once released";
}

TEST_F(RigidbodyTest, SingleAxisLocksKeepTheOtherAxesFree)
{
    Rigidbody* rb = Ball("ball", {0, 10, 0});
    rb->SetVelocity({2, 0, 2});
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ);
    RunSteps(50);
    ExpectNear(rb->transform().position(), {2, 10, 0}, 1e-3f, "only x moves");
}

TEST_F(RigidbodyTest, GravitySwitchesAtRunTime)
{
    Rigidbody* rb = Ball("ball", {0, 50, 0});
    RunSteps(25);
    rb->SetUseGravity(false);
    Vec3 v = rb->velocity();
    EXPECT_LT(v.y, -4.0f);
    RunSteps(25);
    EXPECT_NEAR(rb->velocity().y, v.y, 1e-4f) << "keeps its speed without gravity";
    rb->SetUseGravity(true);
    RunSteps(25);
    EXPECT_NEAR(rb->velocity().y, v.y - 9.81f * 0.5f, 0.05f) << "accelerates again";
}

TEST_F(RigidbodyTest, AsleepInMidAirItFallsWhenGravityReturns)
{
    Rigidbody* rb = Ball("ball", {0, 5, 0});
    rb->SetUseGravity(false);
    ASSERT_GT(RunUntilAsleep(100), 0);
    EXPECT_TRUE(rb->IsSleeping());
    rb->SetUseGravity(true);
    RunSteps(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform().position().y, 4.9f);
}

TEST_F(RigidbodyTest, WorldGravityReachesSleepingBodies)
{
    Rigidbody* rb = Ball("ball", {0, 5, 0});
    world.SetGravity({0, 0, 0});
    ASSERT_GT(RunUntilAsleep(100), 0);
    world.SetGravity({0, -9.81f, 0});
    rb->WakeUp();
    RunSteps(10);
    EXPECT_LT(rb->transform().position().y, 4.9f) << "woke with the new gravity, not the stale zero";
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented)
{
    struct Case {
        ForceMode mode;
        float afterOneStep;  // x velocity, mass 2, force 4
    };
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 4.0f * 0.02f},
        {ForceMode::Impulse, 4.0f / 2},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = Ball("ball", {0, 0, 0});
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        rb->SetMass(2);
        rb->AddForce({4, 0, 0}, c.mode);
        RunSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.afterOneStep, 1e-5f) << static_cast<int>(c.mode);
        RunSteps(1);
        EXPECT_NEAR(rb->velocity().x, c.afterOneStep, 1e-5f) << "forces last one step: " << static_cast<int>(c.mode);
        scene.DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, TorqueOfOneStepSpinsByTorqueOverInertiaTimesTheStep)
{
    Rigidbody* rb = Ball("ball", {0, 0, 0});  // radius 0.5, mass 1: inertia 0.4·m·r² = 0.1
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->AddTorque({0, 1, 0});
    RunSteps(1);
    EXPECT_NEAR(rb->angularVelocity().y, 1.0f / 0.1f * 0.02f, 1e-4f);
    RunSteps(1);
    EXPECT_NEAR(rb->angularVelocity().y, 0.2f, 1e-4f) << "the torque acted once";
    rb->AddTorque({0, 0.5f, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->angularVelocity().y, 0.7f, 1e-4f);
}

TEST_F(RigidbodyTest, SpinIsCappedAtTheMaximumAngularVelocity)
{
    Rigidbody* rb = Ball("ball", {0, 0, 0});
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity({0, 50, 0});
    RunSteps(1);
    EXPECT_NEAR(rb->angularVelocity().Length(), 7.0f, 1e-3f);
}

TEST_F(RigidbodyTest, DragScalesVelocityEachStep)
{
    struct Case { float drag, after1s; };
    for (auto [drag, expected] : {Case{1, 10 * std::pow(0.98f, 50.0f)}, Case{10, 10 * std::pow(0.8f, 50.0f)}, Case{0, 10}, Case{80, 0}}) {
        Rigidbody* rb = Ball("ball", {0, 0, 0});
        rb->SetUseGravity(false);
        rb->SetDrag(drag);
        rb->SetVelocity({10, 0, 0});
        RunSteps(50);
        EXPECT_NEAR(rb->velocity().x, expected, 1e-3f + expected * 1e-3f) << "drag " << drag;
        scene.DestroyImmediate(rb->gameObject());
    }
}

TEST_F(RigidbodyTest, KinematicBodyPushesAndFallsOnceDynamic)
{
    Floor();
    Rigidbody* pusher = Box("pusher", {-2, 0.5f, 0});
    pusher->SetIsKinematic(true);
    Rigidbody* crate = Box("crate", {0, 0.5f, 0});
    RunSteps(5);
    for (int i = 1; i <= 50; ++i) {
        pusher->MovePosition({-2 + 0.05f * static_cast<float>(i), 0.5f, 0});
        RunSteps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.5f, 1e-4f) << "a kinematic body goes where it is sent";
    EXPECT_GT(crate->transform().position().x, 0.9f) << "and pushes what is in the way";

    pusher->SetPosition({-2, 3, 0});
    RunSteps(10);
    EXPECT_NEAR(pusher->transform().position().y, 3.0f, 1e-4f) << "no gravity while kinematic";
    pusher->SetIsKinematic(false);
    RunSteps(60);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 0.05f) << "falls once dynamic";
}

TEST_F(RigidbodyTest, WithoutCollisionDetectionItFallsThroughAndIsNotFound)
{
    Floor();
    Rigidbody* rb = Box("ghost", {0, 0.5f, 0});
    rb->SetDetectCollisions(false);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 4.7f));
    RunSteps(30);
    EXPECT_LT(rb->transform().position().y, -1.0f);
    rb->SetDetectCollisions(true);
    rb->SetPosition({0, 0.5f, 0});
    EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 4.7f));
}

TEST_F(RigidbodyTest, SleepAndWakeUp)
{
    Floor();
    Rigidbody* rb = Box("box", {0, 2, 0});
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    RunSteps(10);
    EXPECT_EQ(rb->transform().position().y, 2.0f) << "asleep in mid-air until woken";
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    RunSteps(10);
    EXPECT_LT(rb->transform().position().y, 2.0f);
    ASSERT_GT(RunUntilAsleep(200), 0);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, WhatRestsOnABodyFallsWhenItLeavesOrJumps)
{
    struct Case {
        const char* how;
        void (*act)(Rigidbody* support);
    };
    const Case cases[] = {
        {"switched off", [](Rigidbody* s) { s->gameObject()->SetActive(false); }},
        {"teleported", [](Rigidbody* s) { s->SetPosition({5, 0.5f, 0}); }},
        {"moved by its transform", [](Rigidbody* s) { s->transform().SetPosition({-5, 0.5f, 0}); }},
        {"made a trigger", [](Rigidbody* s) { s->GetComponent<Collider>()->SetIsTrigger(true); }},
    };
    Floor();
    for (const Case& c : cases) {
        Rigidbody* support = Box("support", {0, 0.5f, 0});
        Rigidbody* top = Box("top", {0, 1.5f, 0});
        ASSERT_GT(RunUntilAsleep(300), 0) << c.how;
        c.act(support);
        RunSteps(50);
        EXPECT_NEAR(top->transform().position().y, 0.5f, 0.05f) << "the top box fell when its support was " << c.how;
        scene.DestroyImmediate(support->gameObject());
        scene.DestroyImmediate(top->gameObject());
    }
}

TEST_F(RigidbodyTest, ADisabledRigidbodyLeavesAStaticCollider)
{
    Rigidbody* rb = Box("box", {0, 5, 0});
    RunSteps(10);
    rb->SetEnabled(false);
    Vec3 held = rb->transform().position();
    RunSteps(20);
    EXPECT_EQ(rb->transform().position(), held) << "static while its Rigidbody is off";
    EXPECT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}))) << "the collider is still there";
    rb->SetEnabled(true);
    RunSteps(10);
    EXPECT_LT(rb->transform().position().y, held.y - 0.1f);
}

TEST_F(RigidbodyTest, ChildCollidersMoveWithTheBodyWithoutHittingIt)
{
    Rigidbody* rb = Box("carrier", {0, 5, 0});
    rb->SetUseGravity(false);
    rb->SetVelocity({2, 0, 0});
    GameObject* sensor = scene.CreateGameObject("sensor", rb->gameObject());
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* log = rb->gameObject()->AddComponent<Recorder>();
    RunSteps(25);
    ExpectNear(rb->transform().position(), {1, 5, 0}, 1e-3f, "the carrier is not pushed by its own sensor");
    EXPECT_TRUE(log->events.empty());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({1, 10, 0}, {0, -1, 0}), hit));
    EXPECT_TRUE(hit.gameObject() == sensor || hit.gameObject() == rb->gameObject()) << "the sensor travelled along";
    EXPECT_EQ(Physics::OverlapSphere({1, 5, 0}, 0.1f).size(), 2u);
}

TEST_F(RigidbodyTest, SlidingContactReportsOneEnterAndNoFlicker)
{
    Floor();
    Rigidbody* rb = Box("box", {0, 0.5f, 0});
    auto* log = rb->gameObject()->AddComponent<Recorder>();
    for (int i = 0; i < 100; ++i) {
        rb->SetVelocity({1, rb->velocity().y, 0});
        RunSteps(1);
    }
    EXPECT_EQ(log->events, (std::vector<std::string>{"collision enter floor"}));
}

TEST_F(RigidbodyTest, SettingsBeforeTheBodyExistsApplyWhenItJoins)
{
    GameObject* g = scene.CreateGameObject("late");
    g->SetActive(false);
    g->AddComponent<SphereCollider>();
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({2, 0, 1});
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ);
    EXPECT_EQ(world.bodyCount(), 0);
    g->SetActive(true);
    RunSteps(50);
    ExpectNear(g->transform().position(), {2, 0, 0}, 1e-3f);
}

TEST_F(RigidbodyTest, CopiesTakeTheTemplatesSettingsAndStartAtRest)
{
    Rigidbody* tmpl = Box("template", {0, 0, 0});
    tmpl->SetMass(3);
    tmpl->SetDrag(2);
    tmpl->SetUseGravity(false);
    tmpl->SetVelocity({5, 0, 0});
    tmpl->GetComponent<BoxCollider>()->SetSize({2, 1, 1});
    GameObject* copy = scene.Instantiate(*tmpl->gameObject());
    auto* rb = copy->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_EQ(rb->drag(), 2.0f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_EQ(rb->velocity(), Vec3{});
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), (Vec3{2, 1, 1}));
    EXPECT_EQ(world.bodyCount(), 2);
}

TEST_F(RigidbodyTest, BadValuesAreLoggedAndIgnored)
{
    Rigidbody* rb = Ball("ball", {0, 0, 0});
    rb->SetUseGravity(false);
    LogCapture log;
    rb->SetMass(-1);
    rb->SetMass(0);
    rb->SetDrag(-2);
    rb->AddForce({NAN, 0, 0});
    rb->SetVelocity({0, INFINITY, 0});
    rb->GetComponent<SphereCollider>()->SetRadius(0);
    EXPECT_EQ(log.Count("'ball'"), 6);
    EXPECT_EQ(rb->mass(), 1.0f);
    EXPECT_EQ(rb->drag(), 0.0f);
    RunSteps(2);
    EXPECT_EQ(rb->transform().position(), Vec3{}) << "nothing poisoned the body";
    world.Step(-1);
    world.Step(NAN);
    EXPECT_EQ(world.stepCount(), 2u);
}

}  // namespace
}  // namespace physics_test
