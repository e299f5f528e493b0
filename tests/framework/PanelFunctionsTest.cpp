// The panel functions on a live engine: start positions, real-time tweens, end states.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ExtensionMethods.h"
#include "framework/VemoraLibs/SpriteRenderer.h"
#include "harness/HeadlessEngine.h"

using namespace engine;
using namespace engine::ui;
using AFramework::eDirection;
using AFramework::ExtensionMethods;

namespace {

constexpr Vec2 REST_MIN{0.1f, 0.2f};
constexpr Vec2 REST_MAX{0.9f, 0.8f};

void ExpectNear(Vec2 a, Vec2 b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

class PanelFunctions : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        Screen::SetSize(1080, 1920);
        auto* canvas = scene().CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        panel = scene().CreateGameObject("Panel", canvas)->AddComponent<RectTransform>();
        panel->SetAnchors(REST_MIN, REST_MAX);
        panel->SetSizeDelta({0, 0});
    }
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        Screen::SetSize(540, 960);
    }

    RectTransform* panel = nullptr;
};

TEST_F(PanelFunctions, ShowStartsOneOffsetAwayOnTheGivenSideAndSlidesToRest)
{
    struct Case { eDirection side; Vec2 shift; };
    for (auto [side, shift] : {Case{eDirection::Left, {-1, 0}}, {eDirection::Right, {1, 0}},
                               {eDirection::Top, {0, 1}}, {eDirection::Bottom, {0, -1}}}) {
        SCOPED_TRACE(static_cast<int>(side));
        panel->gameObject()->SetActive(false);
        panel->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
        int called = 0;
        ExtensionMethods::Show(panel, side, REST_MIN, REST_MAX, [&] { ++called; }, {},
                               tween::Ease::OutQuad, 0.5f);
        EXPECT_TRUE(panel->gameObject()->activeSelf());
        EXPECT_EQ(panel->transform().localScale(), (Vec3{1, 1, 1}));
        ExpectNear(panel->anchorMin(), REST_MIN + shift, "min starts off to the side");
        ExpectNear(panel->anchorMax(), REST_MAX + shift, "max starts off to the side");
        RunFor(0.6);
        ExpectNear(panel->anchorMin(), REST_MIN, "min at rest");
        ExpectNear(panel->anchorMax(), REST_MAX, "max at rest");
        EXPECT_EQ(called, 1);
    }
}

TEST_F(PanelFunctions, ShowFromTopPlacesThePanelOneFullParentHeightAbove)
{
    const float restBottom = panel->ScreenRect().y;
    ExtensionMethods::Show(panel, eDirection::Top, REST_MIN, REST_MAX);
    EXPECT_NEAR(panel->ScreenRect().y - restBottom, static_cast<float>(Screen::height), 0.5f);
}

TEST_F(PanelFunctions, TweensRunOnRealTimeWhileTheGameIsFrozen)
{
    engine->time().timeScale = 0;
    ExtensionMethods::Hide(panel, eDirection::Left, REST_MIN, REST_MAX, {}, tween::Ease::Linear, {}, 0, 0.3f);
    RunFor(0.4);
    ExpectNear(panel->anchorMin(), REST_MIN + Vec2{-1, 0}, "hidden to the left");
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "a hidden panel stays active";
}

TEST_F(PanelFunctions, ShowHonoursItsDelayAndACurveReplacesTheEase)
{
    // A step curve: nothing moves until the very end, whatever the ease says.
    auto step = [](float x) { return x < 1 ? 0.0f : 1.0f; };
    ExtensionMethods::Show(panel, eDirection::Bottom, REST_MIN, REST_MAX, {}, step, tween::Ease::Linear, 0.5f, 0.2f);
    RunFor(0.6);
    ExpectNear(panel->anchorMin(), REST_MIN + Vec2{0, -1}, "0.2 s delay + 0.4 s of a step curve: still off");
    RunFor(0.2);
    ExpectNear(panel->anchorMin(), REST_MIN, "at rest once the curve ends");
}

TEST_F(PanelFunctions, AShowStopsARunningHide)
{
    ExtensionMethods::Hide(panel, eDirection::Right, REST_MIN, REST_MAX, {}, tween::Ease::Linear, {}, 0, 1.0f);
    RunFor(0.3);
    ExtensionMethods::Show(panel, eDirection::Left, REST_MIN, REST_MAX, {}, {}, tween::Ease::Linear, 0.2f);
    RunFor(1.2);
    ExpectNear(panel->anchorMin(), REST_MIN, "the hide no longer pulls it away");
}

TEST_F(PanelFunctions, HideNoAnimGoBackAndMoveAlitte)
{
    ExtensionMethods::HideNoAnim(panel, eDirection::Top, REST_MIN, REST_MAX);
    ExpectNear(panel->anchorMax(), REST_MAX + Vec2{0, 1}, "hidden above at once");

    ExtensionMethods::GoBack(panel, REST_MIN, REST_MAX, 0.3f, tween::Ease::OutBack);
    RunFor(0.4);
    ExpectNear(panel->anchorMax(), REST_MAX, "back at rest");

    ExtensionMethods::MoveAlitte(panel, eDirection::Right, REST_MIN, REST_MAX, 0.2f, tween::Ease::Linear, 0.25f);
    RunFor(0.3);
    ExpectNear(panel->anchorMin(), REST_MIN + Vec2{0.25f, 0}, "a little to the right");
}

TEST_F(PanelFunctions, ScaleAndFadePopsEndActiveOrInactive)
{
    panel->transform().SetLocalScale({0, 0, 0});
    panel->gameObject()->SetActive(false);
    ExtensionMethods::ShowByScale(panel);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    RunFor(0.2);
    EXPECT_NEAR(panel->transform().localScale().x, 1, 1e-4f);

    ExtensionMethods::HideByScale(panel, 0.1f);
    RunFor(0.15);
    EXPECT_TRUE(panel->gameObject()->activeSelf()) << "still within the delay and the pop";
    RunFor(0.15);
    EXPECT_NEAR(panel->transform().localScale().x, 0, 1e-4f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());

    auto* label = scene().CreateGameObject("Label", panel->gameObject())->AddComponent<Text>();
    label->SetColor({0.2f, 0.4f, 0.6f, 0.3f});
    label->gameObject()->SetActive(false);
    ExtensionMethods::ShowByFade(label);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(label->color().a, 0);
    RunFor(0.45);
    EXPECT_NEAR(label->color().a, 1, 1e-4f);
    EXPECT_FLOAT_EQ(label->color().g, 0.4f) << "only alpha fades";

    ExtensionMethods::HideByFade(label);
    EXPECT_FLOAT_EQ(label->color().a, 1);
    RunFor(0.45);
    EXPECT_NEAR(label->color().a, 0, 1e-4f);
    EXPECT_FALSE(label->gameObject()->activeSelf());
}

TEST_F(PanelFunctions, ColourHelpersKeepTheOtherChannels)
{
    auto* image = panel->gameObject()->AddComponent<Image>();
    image->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    ExtensionMethods::SetAlpha(image, 0.9f);
    EXPECT_EQ(image->color(), (Color{0.1f, 0.2f, 0.3f, 0.9f}));
    ExtensionMethods::SetColorWithOutAlpha(image, {1, 0, 0, 0});
    EXPECT_EQ(image->color(), (Color{1, 0, 0, 0.9f}));

    VemoraLibs::SpriteRenderer sprite;
    sprite.color = {0.5f, 0.5f, 0.5f, 1};
    ExtensionMethods::SetAlpha(&sprite, 0.25f);
    ExtensionMethods::SetColorWithOutAlpha(&sprite, {0, 1, 0, 1});
    EXPECT_EQ(sprite.color, (Color{0, 1, 0, 0.25f}));

    panel->SetAnchoredPosition({10, 50});
    ExtensionMethods::UpdateAnchorPosY(panel, 30);
    EXPECT_EQ(panel->anchoredPosition(), (Vec2{10, 20}));
}

TEST_F(PanelFunctions, MissingTargetsAreLoggedNotFollowed)
{
    LogCapture log;
    ExtensionMethods::Show(nullptr, eDirection::Top, REST_MIN, REST_MAX);
    ExtensionMethods::HideByFade(nullptr);
    ExtensionMethods::SetAlpha(static_cast<Graphic*>(nullptr), 1);
    EXPECT_EQ(log.Count("no target given"), 3);
}

}  // namespace
