#include <cmath>

#include "GameManagerFixture.h"

namespace board_test {
namespace {

using physics::RigidbodyConstraints;

void ExpectVecNear(Vec3 a, Vec3 b, float eps, const std::string& what = {})
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

using DragableObjectTest = BoardFixture;

TEST_F(DragableObjectTest, RestScaleFollowsTheDeviceFactor)
{
    struct Case {
        float safeHeight;
        bool isPhone;
        float templateScale;
        float restScale;
    };
    const Case cases[] = {
        {SCREEN_H, true, 1, 1.21f},        // safe area as tall as the screen
        {SCREEN_H - 80, true, 1, 1.1f},    // a notch shortens the safe area
        {SCREEN_H - 80, false, 1, 1.21f},  // not a phone: no notch rule
        {SCREEN_H, true, 2, 2.42f},
    };
    for (const Case& c : cases) {
        Screen::SetSafeArea({0, 0, static_cast<float>(SCREEN_W), c.safeHeight});
        GameManager::isPhone = c.isPhone;
        GameObject* copy = AFramework::GPoolManager::instance()->Spawn(templates[0]);
        copy->transform().SetLocalScale(Vec3::One() * c.templateScale);
        auto* d = copy->AddComponent<DragableObject>();
        d->OnFirstSpawn(3);
        ExpectVecNear(d->OriginScale(), Vec3::One() * c.restScale, 1e-5f, "safe height " + std::to_string(c.safeHeight));
        EXPECT_EQ(d->FromSpecificPackIndex(), 3);
        d->InitStep1(0);
        ExpectVecNear(copy->transform().localScale(), Vec3::One() * c.restScale, 1e-5f, "rests at the rest scale");
    }
}

TEST_F(DragableObjectTest, ThrownFromThePileHeadAndGrowingIn)
{
    struct Case {
        Vec3 headEuler;
    };
    for (Case c : {Case{{0, 0, 0}}, Case{{90, 0, 0}}, Case{{0, 0, 45}}}) {
        piles.back()->transform().SetEulerAngles(c.headEuler);
        Vec3 up = piles.back()->transform().up().Normalized();
        DragableObject* d = Place(0, 0, {0, 3, 0});
        d->InitStep1(0);
        d->InitStep2({0, 6, 0}, {}, piles.back(), false);
        ExpectVecNear(d->Rig()->velocity(), Vec3{0, 0, -8} - up * 10.0f, 1e-4f, "thrown out of the pile");
        ExpectVecNear(d->transform().localScale(), d->OriginScale() * 0.3f, 1e-5f, "starts small");
        RunFor(0.15);
        float halfway = d->transform().localScale().x;
        EXPECT_GT(halfway, d->OriginScale().x * 0.3f);
        EXPECT_LT(halfway, d->OriginScale().x);
        RunFor(0.2);
        ExpectVecNear(d->transform().localScale(), d->OriginScale(), 1e-4f, "full size after 0.3 s");
    }
    // The head's own up (0, 1, 0): the example velocity.
    piles.back()->transform().SetEulerAngles({0, 0, 0});
    DragableObject* d = Place(1, 1, {0, 3, 0});
    d->InitStep1(1);
    d->InitStep2({0, 6, 0}, {}, piles.back(), false);
    ExpectVecNear(d->Rig()->velocity(), {0, -10, -8}, 1e-4f);
}

TEST_F(DragableObjectTest, RecycledCopyStartsAgainHiddenAtRestScaleAndFrozen)
{
    DragableObject* d = Place(0, 4, {0, 1, 0});
    RunFor(0.5);
    d->OnDrag();
    d->EndDrag(false);
    d->isMatching = true;
    d->canUseForHint = false;
    d->transform().SetLocalScale({3, 3, 3});
    AFramework::GPoolManager::instance()->Despawn(d->gameObject());

    GameObject* again = AFramework::GPoolManager::instance()->Spawn(templates[0]);
    ASSERT_EQ(again, d->gameObject()) << "the pool hands the same copy back";
    ASSERT_EQ(again->GetComponents<DragableObject>().size(), 1u) << "the component stays with the copy";
    d->InitStep1(9);
    EXPECT_FALSE(again->activeSelf()) << "hidden until shown";
    EXPECT_EQ(d->Index(), 9);
    EXPECT_FALSE(d->IsMatching());
    EXPECT_TRUE(d->canUseForHint);
    ExpectVecNear(again->transform().localScale(), d->OriginScale(), 1e-6f);
    EXPECT_EQ(d->Rig()->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(again->layer(), DragableObject::DRAGABLE_LAYER);
    EXPECT_EQ(again->tag(), "Dragable");
    EXPECT_FALSE(d->MeshCollider()->IsTrigger());
    EXPECT_TRUE(d->MeshCollider()->enabled());
    EXPECT_TRUE(d->Rig()->useGravity());
    EXPECT_FLOAT_EQ(d->Rig()->drag(), 1);
    EXPECT_FLOAT_EQ(d->Rig()->angularDrag(), 10);
}

TEST_F(DragableObjectTest, AddedParts)
{
    // A copy of a template without a collider gets a convex one made from its mesh.
    GameObject* bare = scene().CreateGameObject("Bare", templateHolder);
    bare->AddComponent<MeshRenderer>()->mesh = CubeMesh(1);
    bare->AddComponent<Outline>();
    DragableObject* d = Place(bare, 0, {0, 1, 0});
    ASSERT_NE(d->MeshCollider(), nullptr);
    EXPECT_GT(d->MeshCollider()->hullVertexCount(), 0);
    ASSERT_NE(d->Rig(), nullptr);
    EXPECT_EQ(d->Rig()->constraints(), RigidbodyConstraints::None) << "in the pile after being shown";
}

TEST_F(DragableObjectTest, HeldPieceSpinsTwoDegreesEveryFrameWhateverTheFrameTime)
{
    StartPlaying();
    DragableObject* d = Place(0, 0, {0, 3.5f, 0});
    gm->SetCurrentDragableObject(d);
    d->OnDrag();
    for (double frameTime : {1.0 / 60, 1.0 / 30, 1.0 / 20}) {
        engine->simulatedClock()->SetFrameTime(frameTime);
        Quat before = d->transform().rotation();
        RunFrames(10);
        EXPECT_NEAR(Quat::Angle(before, d->transform().rotation()), 20.0f, 0.05f) << "frame time " << frameTime;
        Vec3 axisCheck = d->transform().rotation() * Vec3{0, 1, 0};
        EXPECT_NEAR(axisCheck.y, (before * Vec3{0, 1, 0}).y, 1e-4f) << "about the vertical";
    }
}

TEST_F(DragableObjectTest, CandidateOutline)
{
    StartPlaying();
    DragableObject* held = Place(0, 0, {-2, 3.5f, 0});
    DragableObject* twin = Place(0, 0, {0, 1, 0});
    DragableObject* other = Place(1, 1, {2, 1, 0});
    RunFor(0.5);
    gm->SetCurrentDragableObject(held);
    held->OnDrag();

    // A wrong candidate turns red without showing its outline.
    other->OnSelect();
    EXPECT_EQ(other->_outline->OutlineColor, gm->Red);
    EXPECT_FALSE(other->_outline->enabled());
    EXPECT_FLOAT_EQ(other->_outline->OutlineWidth, 0);

    // The twin shows a blue outline that grows in after a short delay.
    twin->OnSelect();
    EXPECT_TRUE(twin->_outline->enabled());
    EXPECT_EQ(twin->_outline->OutlineColor, gm->Blue);
    RunFor(0.15);
    EXPECT_FLOAT_EQ(twin->_outline->OutlineWidth, 0) << "still waiting out the 0.18 s";
    RunFor(0.2);
    EXPECT_FLOAT_EQ(twin->_outline->OutlineWidth, DragableObject::OUTLINE_WIDTH);

    // Deselecting shrinks it and switches it off.
    twin->OnDeselect(false);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(twin->_outline->OutlineWidth, 0);
    EXPECT_FALSE(twin->_outline->enabled());
}

TEST_F(DragableObjectTest, TwinUnderTheHeldPiecePulsesUntilLeft)
{
    StartPlaying();
    DragableObject* held = Place(0, 0, {-2, 3.5f, 0});
    DragableObject* twin = Place(0, 0, {0, 1, 0});
    RunFor(0.5);
    gm->SetCurrentDragableObject(held);
    held->OnDrag();

    twin->OnHoverTwin();
    EXPECT_TRUE(twin->_outline->enabled());
    EXPECT_EQ(twin->_outline->OutlineColor, gm->Blue);
    RunFor(0.1);
    EXPECT_GT(twin->_outline->OutlineWidth, DragableObject::OUTLINE_WIDTH * 0.8f) << "in at once, not after the rest";
    // Then it breathes: thinner and lighter, and full again, over and over.
    float thinnest = DragableObject::OUTLINE_WIDTH, widest = 0;
    for (int i = 0; i < 60; ++i) {
        RunFrame();
        thinnest = std::min(thinnest, twin->_outline->OutlineWidth);
        widest = std::max(widest, twin->_outline->OutlineWidth);
    }
    EXPECT_LT(thinnest, DragableObject::OUTLINE_WIDTH * 0.65f);
    EXPECT_GT(widest, DragableObject::OUTLINE_WIDTH * 0.95f);
    EXPECT_LE(widest, DragableObject::OUTLINE_WIDTH + 1e-4f) << "never past the full width";

    // Selected after the rest: it settles at full width, without blinking out first.
    twin->OnSelect();
    EXPECT_GT(twin->_outline->OutlineWidth, 0);
    RunFor(0.15);
    EXPECT_FLOAT_EQ(twin->_outline->OutlineWidth, DragableObject::OUTLINE_WIDTH);

    // Left: the pulse stops and the outline goes.
    twin->OnHoverTwin();
    RunFor(0.3);
    twin->OnDeselect(false);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(twin->_outline->OutlineWidth, 0);
    EXPECT_FALSE(twin->_outline->enabled());
}

TEST_F(DragableObjectTest, PouredPieceFliesThroughEverythingAndLandsAsABody)
{
    DragableObject* below = Place(1, 1, {0, 0.6f, 0});
    RunFor(0.5);
    GameObject* copy = AFramework::GPoolManager::instance()->Spawn(templates[0]);
    auto* d = copy->AddComponent<DragableObject>();
    d->OnFirstSpawn(-1);
    d->InitStep1(0);
    const Vec3 from{0, 2.8f, 12}, to{0, 1.3f, 0};
    d->PourIn(from, to, 0.6f);
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_TRUE(d->IsPouring());
    EXPECT_NEAR(d->transform().localScale().x, d->OriginScale().x * 0.3f, 1e-4f) << "grows in as from the pile";
    float highest = 0;
    while (d->IsPouring() && engine::Time::Current().time < 5) {
        RunFrame();
        highest = std::max(highest, d->transform().position().y);
    }
    EXPECT_LT(highest, 3.5f) << "a low arc";
    EXPECT_NEAR(d->transform().position().x, to.x, 1e-3f);
    EXPECT_NEAR(d->transform().position().z, to.z, 1e-3f);
    EXPECT_NEAR(d->transform().localScale().x, d->OriginScale().x, 1e-4f);
    EXPECT_EQ(d->Rig()->constraints(), RigidbodyConstraints::None);
    EXPECT_LT(d->Rig()->velocity().y, 0) << "let go downwards";
    RunFor(2);
    EXPECT_GT(d->transform().position().y, below->transform().position().y + 0.3f) << "it landed on the piece below";
    EXPECT_LT(d->transform().position().y, 2.5f);
}

TEST_F(DragableObjectTest, HeldAndDroppedBack)
{
    DragableObject* d = Place(0, 0, {0, 1, 0});
    RunFor(0.5);
    d->OnDrag();
    EXPECT_EQ(d->gameObject()->layer(), DragableObject::LIFTED_LAYER) << "out of the pick";
    EXPECT_EQ(d->Rig()->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(d->_outline->enabled());
    EXPECT_EQ(d->_outline->OutlineColor, gm->Blue);
    EXPECT_TRUE(d->MeshCollider()->IsTrigger());
    RunFor(0.25);
    EXPECT_FALSE(d->MeshCollider()->IsTrigger()) << "solid again once the scale tween is done";
    EXPECT_NEAR(d->transform().localScale().x, d->OriginScale().x * DragableObject::HELD_SCALE, 1e-4f)
        << "held a little bigger, so it reads as lifted";
    RunFor(0.3);
    EXPECT_FLOAT_EQ(d->_outline->OutlineWidth, DragableObject::OUTLINE_WIDTH);

    d->EndDrag(false);
    EXPECT_TRUE(d->IsFlying());
    EXPECT_EQ(d->gameObject()->layer(), DragableObject::DRAGABLE_LAYER);
    EXPECT_EQ(d->Rig()->constraints(), RigidbodyConstraints::None);
    EXPECT_TRUE(d->Rig()->useGravity());
    RunFrames(2);
    EXPECT_GT(std::fabs(d->Rig()->angularVelocity().y), 0.5f) << "the one-step torque set it turning";
    RunFor(0.25);
    EXPECT_FALSE(d->_outline->enabled());
    EXPECT_FLOAT_EQ(d->_outline->OutlineWidth, 0);
    EXPECT_NEAR(d->transform().localScale().x, d->OriginScale().x, 1e-4f) << "back to its rest scale";
    RunFor(3.0);
    EXPECT_FALSE(d->IsFlying()) << "flying ends after 3 s";
}

TEST_F(DragableObjectTest, WallStopsAFlyingPieceOnlyWithinThreeSeconds)
{
    StartPlaying();
    RunFrame();
    const float right = gm->RightLimit();

    // Dropped back at the holding height and thrown at the wall at once: stopped dead.
    DragableObject* fresh = Place(0, 0, {right - 1.5f, 3.5f, 0});
    fresh->OnDrag();
    RunFor(0.3);
    fresh->EndDrag(false);
    fresh->Rig()->SetVelocity({4, 0, 8});
    for (int i = 0; i < 30 && fresh->IsFlying(); ++i) RunFrame();
    ASSERT_FALSE(fresh->IsFlying()) << "the wall was reached";
    EXPECT_NEAR(fresh->Rig()->velocity().x, 0, 0.05f);
    EXPECT_NEAR(fresh->Rig()->velocity().z, 0, 0.05f) << "no sliding along the wall";

    // After 3 s the same throw slides along the wall.
    DragableObject* late = Place(1, 1, {right - 1.5f, 3.5f, -3});
    late->OnDrag();
    RunFor(0.3);
    late->EndDrag(false);
    RunFor(3.1);
    ASSERT_FALSE(late->IsFlying());
    late->Rig()->SetVelocity({4, 0, 8});
    RunFor(0.3);
    EXPECT_GT(late->Rig()->velocity().z, 1.0f) << "a wall contact no longer stops it";
}

TEST_F(DragableObjectTest, OutOfTheAreaTest)
{
    StartPlaying();
    RunFrame();
    struct Case {
        const char* where;
        Vec3 pos;
        bool out;
    };
    const Case cases[] = {
        {"inside", {0, 1, 0}, false},
        {"beyond the right limit", {gm->RightLimit() + 0.1f, 1, 0}, true},
        {"beyond the left limit", {gm->LeftLimit() - 0.1f, 1, 0}, true},
        {"beyond the top limit", {0, 1, gm->TopLimit() + 0.1f}, true},
        {"beyond the bottom limit", {0, 1, gm->BotLimit() - 0.1f}, true},
        {"fallen through the floor", {0, -10.5f, 0}, true},
        {"just above -10", {0, -9.5f, 0}, false},
    };
    DragableObject* d = Place(0, 0, {0, 1, 0});
    for (const Case& c : cases) {
        d->transform().SetPosition(c.pos);
        EXPECT_EQ(d->IsOut(), c.out) << c.where;
    }
    // A hidden piece is never out, wherever it is.
    d->InitStep1(0);
    d->transform().SetPosition({100, -50, 100});
    EXPECT_FALSE(d->IsOut());
}

TEST_F(DragableObjectTest, RelocatePutsALostPieceBackInside)
{
    StartPlaying();
    RunFrame();
    DragableObject* d = Place(0, 0, {0, 1, 0});
    for (int i = 0; i < 20; ++i) {
        d->transform().SetPosition({50, -20, 50});
        d->Rig()->SetVelocity({3, -9, 1});
        d->Relocate();
        Vec3 p = d->transform().position();
        EXPECT_GE(p.x, -5);
        EXPECT_LE(p.x, 5);
        EXPECT_FLOAT_EQ(p.y, 4);
        EXPECT_GE(p.z, gm->BotLimit() + 8 - 3 - 1e-4f);
        EXPECT_LE(p.z, gm->TopLimit() - 3 + 1e-4f);
        ExpectVecNear(d->Rig()->velocity(), {}, 1e-6f);
        EXPECT_FALSE(d->IsOut());
    }
}

TEST_F(DragableObjectTest, MatchingPieceIsFrozenAndTurnedBack)
{
    DragableObject* d = Place(0, 0, {0, 1, 0});
    d->transform().SetEulerAngles({30, 40, 50});
    RunFor(0.3);
    d->OnDropToTarget();
    EXPECT_EQ(d->gameObject()->layer(), DragableObject::LIFTED_LAYER);
    EXPECT_EQ(d->Rig()->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(d->Rig()->useGravity());
    EXPECT_TRUE(d->MeshCollider()->IsTrigger());
    RunFor(0.35);
    EXPECT_NEAR(Quat::Angle(d->transform().rotation(), Quat::Euler(d->originRot)), 0, 0.1f);
    EXPECT_FLOAT_EQ(d->_outline->OutlineWidth, DragableObject::OUTLINE_WIDTH);

    // The hint's raise: up to height 4 with gravity off.
    DragableObject* h = Place(1, 1, {2, 1, 0});
    RunFor(0.5);
    h->PrepareDropToTarget();
    EXPECT_FALSE(h->canUseForHint);
    RunFor(0.35);
    EXPECT_NEAR(h->transform().position().y, 4, 1e-3f);
}

}  // namespace
}  // namespace board_test
