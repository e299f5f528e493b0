#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "board/FloatingObject.h"
#include "board/LightEffect.h"
#include "board/LightEffectNoLoop.h"
#include "board/RotateMe.h"
#include "board/RotateYoYo.h"
#include "engine/core/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/VemoraLibs/LightEffect.h"
#include "harness/HeadlessEngine.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;

/// The headless engine with one full-screen canvas at the reference resolution.
class DecorativeEffects : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        canvasGo = scene().CreateGameObject("Canvas");
        canvas = canvasGo->AddComponent<engine::ui::Canvas>();
        RunFrame();  // the first frame has no length
    }
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        engine::Screen::SetSize(540, 960);
    }
    /// An inactive element with a picture, for a component to be added and set up on.
    RectTransform* MakeElement(const char* name, Vec2 pos, Vec2 size)
    {
        engine::GameObject* go = scene().CreateGameObject(name, canvasGo);
        go->SetActive(false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        go->AddComponent<engine::ui::Image>();
        return rt;
    }
    double Now() const { return engine->time().unscaledTime; }

    engine::GameObject* canvasGo = nullptr;
    engine::ui::Canvas* canvas = nullptr;
};

// [SECTION] FloatingObject

TEST_F(DecorativeEffects, AFloatingElementTakes50FramesEachWayAtSpeedTwoHundredthsAndRestartsFromRest)
{
    RectTransform* rt = MakeElement("Badge", {300, 700}, {200, 100});
    auto* bob = rt->gameObject()->AddComponent<FloatingObject>();
    bob->_distanceA = bob->_distanceB = 0.5f;  // half the height: 50 units
    bob->_speedA = bob->_speedB = 0.02f;
    rt->gameObject()->SetActive(true);  // the first step runs at once

    std::vector<float> y{rt->anchoredPosition().y};  // y[k - 1] after step k
    for (int i = 0; i < 160; ++i) {
        RunFrame();
        y.push_back(rt->anchoredPosition().y);
    }
    EXPECT_FLOAT_EQ(bob->_orgPos.y, 700);
    EXPECT_FLOAT_EQ(bob->_realDistanceMove, 50);
    EXPECT_NEAR(y[0], 701, 1e-3f);
    EXPECT_NEAR(y[48], 749, 1e-3f) << "step 49";
    EXPECT_NEAR(y[49], 750, 1e-3f) << "the far end at step 50";
    EXPECT_NEAR(y[50], 749, 1e-3f) << "and straight back";
    EXPECT_NEAR(y[98], 701, 1e-3f);
    EXPECT_NEAR(y[99], 700, 1e-3f) << "at rest 50 frames later";
    EXPECT_NEAR(y[100], 701, 1e-3f);
    EXPECT_NEAR(y[149], 750, 1e-3f);
    for (float v : y) {
        EXPECT_GE(v, 700 - 1e-3f);
        EXPECT_LE(v, 750 + 1e-3f);
    }
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 300);

    RunFrames(7);  // somewhere on the way
    rt->gameObject()->SetActive(false);
    float stopped = rt->anchoredPosition().y;
    RunFrames(5);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, stopped) << "no bobbing while hidden";
    rt->gameObject()->SetActive(true);
    EXPECT_NEAR(rt->anchoredPosition().y, 701, 1e-3f) << "one step from the recorded rest position";
    RunFrame();
    EXPECT_NEAR(rt->anchoredPosition().y, 702, 1e-3f);
}

TEST_F(DecorativeEffects, ARandomDirectionFloatsUpOrDownAlongTheSameLine)
{
    bool sawUp = false, sawDown = false;
    for (int i = 0; i < 20 && !(sawUp && sawDown); ++i) {
        RectTransform* rt = MakeElement("Badge", {300, 700}, {200, 100});
        auto* bob = rt->gameObject()->AddComponent<FloatingObject>();
        bob->_randomDirection = true;
        bob->_distanceA = bob->_distanceB = 0.2f;
        bob->_speedA = bob->_speedB = 0.1f;
        rt->gameObject()->SetActive(true);
        RunFrames(3);
        float dy = rt->anchoredPosition().y - 700;
        EXPECT_NEAR(std::fabs(dy), 8, 1e-3f);
        (dy > 0 ? sawUp : sawDown) = true;
        scene().Destroy(rt->gameObject());
    }
    EXPECT_TRUE(sawUp && sawDown);
}

// [SECTION] Glints

TEST_F(DecorativeEffects, AGlintOnAHiddenLayerNeverPlaysAndItsCounterStandsStill)
{
    RectTransform* rt = MakeElement("Glint", {500, 900}, {80, 80});
    auto* glint = rt->gameObject()->AddComponent<LightEffect>();
    glint->_canvas = canvas;
    rt->gameObject()->SetActive(true);
    RunFrame();
    EXPECT_EQ(rt->sizeDelta(), (Vec2{0, 0})) << "hidden until its first glint";
    EXPECT_EQ(glint->originalDeltaSize, (Vec2{80, 80}));
    EXPECT_GE(glint->loopTime, 2);
    EXPECT_LE(glint->loopTime, 3);

    canvas->SetEnabled(false);
    float counter = glint->timeCounter;
    RunFor(10);
    EXPECT_FLOAT_EQ(glint->timeCounter, counter);
    EXPECT_EQ(rt->sizeDelta(), (Vec2{0, 0}));

    canvas->SetEnabled(true);
    float biggest = 0;
    int glints = 0;
    bool wasShowing = false;
    for (double end = Now() + 10; Now() < end;) {
        RunFrame();
        float w = rt->sizeDelta().x;
        biggest = std::max(biggest, w);
        if (w > 0 && !wasShowing) {
            ++glints;
            EXPECT_LE(Vec2::Distance(rt->anchoredPosition(), {500, 900}), 50 + 1e-3f);
        }
        wasShowing = w > 0;
    }
    EXPECT_GE(glints, 3) << "every 2 to 3 s once shown";
    EXPECT_LE(biggest, 80 + 1e-3f);
    EXPECT_GE(biggest, 40 * 0.9f);
}

TEST_F(DecorativeEffects, ASecondOneShotGlintRestartsItAndTheElementHidesOnlyWhenThatOneEnds)
{
    RectTransform* rt = MakeElement("TimeGlint", {500, 900}, {80, 80});
    auto* glint = rt->gameObject()->AddComponent<LightEffectNoLoop>();
    glint->duration = 0.3f;  // the first glint is over within 0.6 s
    glint->DoAnim();
    EXPECT_TRUE(rt->gameObject()->activeSelf());
    EXPECT_EQ(glint->originalDeltaSize, (Vec2{80, 80}));
    RunFor(0.1);
    glint->duration = 2;  // the second one lasts at least 2 s
    glint->DoAnim();
    const double second = Now();
    bool grew = false;
    while (Now() < second + 1.95) {
        RunFrame();
        grew = grew || rt->sizeDelta().x > 0;
        ASSERT_TRUE(rt->gameObject()->activeSelf()) << "hidden by the first glint at " << Now() - second;
    }
    EXPECT_TRUE(grew);
    RunFor(2.1);
    EXPECT_FALSE(rt->gameObject()->activeSelf());
    EXPECT_EQ(rt->sizeDelta(), (Vec2{0, 0}));

    glint->DoAnim();  // and it plays again from hidden
    EXPECT_TRUE(rt->gameObject()->activeSelf());
    RunFor(4.1);
    EXPECT_FALSE(rt->gameObject()->activeSelf());
}

TEST_F(DecorativeEffects, TheStudioGlintScalesUpAndBackAboveAndRightOfItsRest)
{
    RectTransform* rt = MakeElement("Glint", {500, 900}, {80, 80});
    rt->gameObject()->AddComponent<VemoraLibs::LightEffect>();
    rt->gameObject()->SetActive(true);
    RunFrame();
    EXPECT_EQ(rt->transform().localScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(rt->sizeDelta(), (Vec2{80, 80})) << "this one scales, its size stays";
    float biggest = 0;
    int glints = 0;
    bool wasShowing = false;
    for (double end = Now() + 10; Now() < end;) {
        RunFrame();
        float s = rt->transform().localScale().x;
        biggest = std::max(biggest, s);
        if (s > 0 && !wasShowing) {
            ++glints;
            Vec2 off = rt->anchoredPosition() - Vec2{500, 900};
            EXPECT_GE(off.x, 0);
            EXPECT_GE(off.y, 0);
            EXPECT_LE(off.x, 15 + 1e-3f);
            EXPECT_LE(off.y, 15 + 1e-3f);
        }
        wasShowing = s > 0;
    }
    EXPECT_GE(glints, 3);
    EXPECT_LE(biggest, 1 + 1e-4f);
    EXPECT_GE(biggest, 0.45f);
}

// [SECTION] Wobble and tumble

/// The local z angle in (-180, 180].
float AngleZ(const engine::Transform& t)
{
    float z = t.localEulerAngles().z;
    while (z > 180) z -= 360;
    while (z <= -180) z += 360;
    return z;
}

TEST_F(DecorativeEffects, ALabelWobblesHalfASecondAfterItIsShownThenOnceEvery2Point875Seconds)
{
    RectTransform* rt = MakeElement("NewLabel", {500, 900}, {200, 80});
    rt->transform().SetLocalEulerAngles({0, 0, 12});
    rt->gameObject()->AddComponent<RotateYoYo>();
    rt->gameObject()->SetActive(true);
    RunFrame();  // the first frame: the label is set upright and the sequence is made
    const double shown = Now();
    EXPECT_FLOAT_EQ(AngleZ(rt->transform()), 0);

    // A wobble starts when the label leaves upright after a rest of at least half a second (it
    // also passes upright between swings, for a frame at most).
    std::vector<double> starts, rests;
    double restSince = shown;
    float lowest = 0, highest = 0;
    while (Now() < shown + 9) {
        RunFrame();
        float z = AngleZ(rt->transform());
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
        if (std::fabs(z) < 1e-3f) {
            if (restSince < 0) restSince = Now();
        } else {
            if (restSince >= 0 && (starts.empty() || Now() - restSince > 0.5)) {
                if (!starts.empty()) rests.push_back(Now() - restSince);
                starts.push_back(Now());
            }
            restSince = -1;
        }
    }
    ASSERT_GE(rests.size(), 2u);
    for (double r : rests) EXPECT_NEAR(r, RotateYoYo::REST, 1.5 / 60) << "a second's rest";
    ASSERT_GE(starts.size(), 3u);
    const double frame = 1.0 / 60;
    EXPECT_NEAR(starts[0] - shown, RotateYoYo::START_DELAY, 1.5 * frame);
    EXPECT_NEAR(starts[1] - starts[0], RotateYoYo::WOBBLE_SECONDS + RotateYoYo::REST, 1.5 * frame);
    EXPECT_NEAR(starts[2] - starts[1], RotateYoYo::WOBBLE_SECONDS + RotateYoYo::REST, 1.5 * frame);
    EXPECT_DOUBLE_EQ(RotateYoYo::WOBBLE_SECONDS, 1.875);
    EXPECT_NEAR(lowest, -28, 0.5f);
    EXPECT_NEAR(highest, 28, 0.5f);
}

TEST_F(DecorativeEffects, AModelTumblesAboutTheCentreOfItsRenderers)
{
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}};
    engine::GameObject* model = scene().CreateGameObject("Chest");
    model->transform().SetPosition({5, 0, 0});
    engine::GameObject* lid = scene().CreateGameObject("Lid", model);
    lid->transform().SetLocalPosition({0, 2, 0});
    lid->AddComponent<engine::MeshRenderer>()->mesh = mesh;
    engine::GameObject* body = scene().CreateGameObject("Body", model);
    body->transform().SetLocalPosition({0, -1, 0});
    body->AddComponent<engine::MeshRenderer>()->mesh = mesh;
    auto* tumble = model->AddComponent<RotateMe>();
    RunFrame();  // the first frame finds the centre, then turns by one frame
    EXPECT_NEAR(tumble->center_to_ratate.x, 5, 1e-5f);
    EXPECT_NEAR(tumble->center_to_ratate.y, 0.5f, 1e-5f);
    EXPECT_NEAR(tumble->center_to_ratate.z, 0, 1e-5f);

    const engine::Quat before = model->transform().rotation();
    const Vec3 lidBefore = lid->transform().position();
    RunFrame();
    const float dt = engine->time().deltaTime;
    const engine::Quat expected =
        engine::Quat::AngleAxis(15 * dt, {0, 0, 1}) * engine::Quat::AngleAxis(10 * dt, {0, 1, 0}) * before;
    const engine::Quat got = model->transform().rotation();
    EXPECT_NEAR(std::fabs(got.x * expected.x + got.y * expected.y + got.z * expected.z + got.w * expected.w), 1, 1e-6f);
    EXPECT_NE(lid->transform().position(), lidBefore);

    RunFor(20);
    // The centre stays put: the mean of the parts' centres is where it was.
    Vec3 centre = (lid->transform().TransformPoint({0, 0, 0}) + body->transform().TransformPoint({0, 0, 0})) * 0.5f;
    EXPECT_NEAR(centre.x, 5, 1e-3f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-3f);
    EXPECT_NEAR(centre.z, 0, 1e-3f);
}

}  // namespace
