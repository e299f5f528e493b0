#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/FadeIn.h"
#include "framework/FPSDisplay.h"
#include "framework/SafeAreaPanel.h"
#include "framework/ScreenScale.h"
#include "framework/SwipeScript.h"
#include "framework/UIChangeAdapterController.h"
#include "framework/UIShifter.h"
#include "framework/VemoraLibs/FPSDisplay.h"
#include "WidgetFixture.h"

namespace framework_tests {
namespace {

using engine::Screen;
using engine::Vec2;
using engine::ui::RectTransform;

class ScreenWidgets : public WidgetTest {
protected:
    void TearDown() override
    {
        AFramework::ScreenScale::_ratioScale = 1;
        Screen::dpi = 160;
        WidgetTest::TearDown();
    }
};

// [SECTION] Screen shapes

TEST_F(ScreenWidgets, ScreenScaleShrinksNarrowScreensAndLowersTheCamera)
{
    struct Case {
        int width, height;
        float ratio;
    };
    for (auto [width, height, ratio] : {Case{1080, 1920, 1.0f}, Case{1080, 2340, 0.8205128f}, Case{1536, 2048, 1.0f}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Screen::SetSize(width, height);
        engine::GameObject* camGo = scene().CreateGameObject("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform().SetPosition({0.3f, 20, -4});
        auto* cam = camGo->AddComponent<engine::Camera>();
        engine::GameObject* root = scene().CreateGameObject("Content");
        root->SetActive(false);
        root->AddComponent<AFramework::ScreenScale>();
        root->SetActive(true);

        EXPECT_NEAR(AFramework::ScreenScale::_ratioScale, ratio, 1e-6f);
        EXPECT_NEAR(root->transform().localScale().x, ratio, 1e-6f);
        EXPECT_NEAR(root->transform().localScale().z, ratio, 1e-6f);
        engine::Vec3 p = cam->transform().position();
        EXPECT_NEAR(p.y, ratio * 0.55f, 1e-6f);
        EXPECT_FLOAT_EQ(p.x, 0.3f);
        EXPECT_FLOAT_EQ(p.z, -4);
        scene().Destroy(camGo);
        scene().Destroy(root);
        RunFrame();
    }
}

TEST_F(ScreenWidgets, ATabletHasALongSideOfAtLeast800PixelsAndADiagonalOfAtLeast6AndAHalfInches)
{
    struct Case {
        int width, height;
        float dpi;
        bool tablet;
    };
    const Case cases[] = {
        {720, 1280, 320, false},   // 4.6 inches
        {1536, 2048, 264, true},   // 9.7 inches
        {600, 1024, 160, true},    // 7.4 inches
        {480, 780, 100, false},    // 9.2 inches, but under 800 pixels
        {1200, 1920, 0, false},    // unknown density
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::dpi = c.dpi;
        EXPECT_EQ(AFramework::ScreenScale::IsTablet(), c.tablet) << c.width << "x" << c.height << " at " << c.dpi;
    }
}

TEST_F(ScreenWidgets, SafeAreaPanelFitsThePanelToTheSafeAreaOnlyWhenTheScreenHasANotch)
{
    struct Case {
        engine::Screen::Rect safe;
        Vec2 min, max;
    };
    const Case cases[] = {
        {{0, 0, 1080, 2340}, {0, 0}, {1, 1}},
        {{0, 100, 1080, 2140}, {0, 100.0f / 2340}, {1, 2240.0f / 2340}},
        {{40, 0, 1000, 2300}, {40.0f / 1080, 0}, {1040.0f / 1080, 2300.0f / 2340}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(1080, 2340);
        Screen::SetSafeArea(c.safe);
        auto* panel = scene().CreateGameObject("Panel", canvas)->AddComponent<RectTransform>();
        panel->Stretch();
        panel->gameObject()->AddComponent<AFramework::SafeAreaPanel>();
        RunFrame();
        EXPECT_NEAR(panel->anchorMin().x, c.min.x, 1e-5f);
        EXPECT_NEAR(panel->anchorMin().y, c.min.y, 1e-5f);
        EXPECT_NEAR(panel->anchorMax().x, c.max.x, 1e-5f);
        EXPECT_NEAR(panel->anchorMax().y, c.max.y, 1e-5f);
        scene().Destroy(panel->gameObject());
    }
}

TEST_F(ScreenWidgets, UIShifterMovesItsElementsFurtherDownUnderANotch)
{
    for (auto [notch, shift] : {std::pair{false, 20.0f}, std::pair{true, 100.0f}}) {
        Screen::SetSize(1080, 2340);
        if (notch) Screen::SetSafeArea({0, 0, 1080, 2250});
        RectTransform* a = MakeRect("Title", canvas, {540, 2200}, {400, 100});
        RectTransform* b = MakeRect("Coins", canvas, {900, 2200}, {200, 100});
        auto* shifter = scene().CreateGameObject("Shifter")->AddComponent<AFramework::UIShifter>();
        shifter->uiNeedShift = {a, b, nullptr};
        RunFrames(2);
        EXPECT_FLOAT_EQ(a->anchoredPosition().y, 2200 - shift) << (notch ? "notch" : "no notch");
        EXPECT_FLOAT_EQ(b->anchoredPosition().y, 2200 - shift);
        EXPECT_FLOAT_EQ(b->anchoredPosition().x, 900);
        scene().Destroy(shifter->gameObject());
    }
}

// [SECTION] Fade-in

TEST_F(ScreenWidgets, FadeInStartsTransparentAndFadesInEachTimeItIsShown)
{
    RectTransform* rt = MakeRect("Glow", canvas, {540, 960}, {100, 100});
    rt->gameObject()->SetActive(false);
    auto* image = rt->gameObject()->AddComponent<engine::ui::Image>();
    auto* fade = rt->gameObject()->AddComponent<AFramework::FadeIn>();
    fade->image = image;
    fade->endValue = 0.8f;
    fade->fadeInTime = 0.5f;
    for (int round = 0; round < 2; ++round) {
        rt->gameObject()->SetActive(true);
        EXPECT_FLOAT_EQ(image->color().a, 0) << "round " << round;
        RunFor(0.25);
        EXPECT_GT(image->color().a, 0.1f);
        EXPECT_LT(image->color().a, 0.79f);
        RunFor(0.3);
        EXPECT_FLOAT_EQ(image->color().a, 0.8f);
        rt->gameObject()->SetActive(false);
        EXPECT_FLOAT_EQ(image->color().a, 0) << "hidden at once";
        RunFrames(2);
    }
    // Hidden half way through a fade: the fade does not go on behind the hidden image.
    rt->gameObject()->SetActive(true);
    RunFor(0.2);
    rt->gameObject()->SetActive(false);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(image->color().a, 0);
}

// [SECTION] Swipe

TEST_F(ScreenWidgets, OnlyAQuickLongMostlyHorizontalSwipeToTheRightShowsThePanel)
{
    engine::GameObject* panel = scene().CreateGameObject("Cheats");
    panel->SetActive(false);
    auto* swipe = scene().CreateGameObject("Swipe")->AddComponent<AFramework::SwipeScript>();
    swipe->panel = panel;
    struct Case {
        const char* what;
        Vec2 from, to;
        int frames;
        bool shows;
    };
    const Case cases[] = {
        {"quick to the right", {300, 900}, {500, 950}, 3, true},
        {"to the left", {500, 900}, {300, 900}, 3, false},
        {"mostly upwards", {300, 900}, {380, 1100}, 3, false},
        {"too short", {300, 900}, {340, 900}, 3, false},
        {"too slow", {300, 900}, {600, 900}, 10, false},
    };
    for (const Case& c : cases) {
        panel->SetActive(false);
        pointer->Press(c.from).MoveTo(c.to, c.frames).Release();
        RunFrames(c.frames + 4);
        EXPECT_EQ(panel->activeSelf(), c.shows) << c.what;
    }
}

// [SECTION] Visibility adapters

struct RecordingAdapter : engine::Component, AFramework::IuIChangeAdapter {
    std::vector<std::string>* calls = nullptr;
    void OnBecomeVisible() override { calls->push_back(name() + " visible"); }
    void OnBecomeInvisible() override { calls->push_back(name() + " invisible"); }
};

TEST_F(ScreenWidgets, TheAdapterControllerPassesBothCallsOnInListOrderSkippingObjectsWithoutAnAdapter)
{
    std::vector<std::string> calls;
    auto make = [&](const char* name) {
        engine::GameObject* go = scene().CreateGameObject(name);
        go->AddComponent<RecordingAdapter>()->calls = &calls;
        return go;
    };
    engine::GameObject* play = make("Play");
    engine::GameObject* chest = make("Chest");
    engine::GameObject* plain = scene().CreateGameObject("Plain");
    engine::LogCapture log;
    auto* controller = scene().CreateGameObject("Home")->AddComponent<AFramework::UIChangeAdapterController>();
    controller->adapters = {chest, plain, play};
    controller->OnBecomeVisible();  // a screen entered before the controller's first frame
    RunFrame();
    controller->OnBecomeInvisible();
    EXPECT_EQ(calls, (std::vector<std::string>{"Chest visible", "Play visible", "Chest invisible", "Play invisible"}));
    EXPECT_EQ(controller->Adapters().size(), 2u);
    EXPECT_TRUE(log.Contains("Plain", engine::LogLevel::Warning));

    calls.clear();
    scene().Destroy(chest);
    RunFrame();
    controller->OnBecomeVisible();
    EXPECT_EQ(calls, (std::vector<std::string>{"Play visible"})) << "a destroyed adapter is skipped";
}

// [SECTION] Frame-rate overlays

TEST_F(ScreenWidgets, TheFrameRateOverlayShowsTheSmoothedRateBelowThreeBlankLines)
{
    EXPECT_EQ(AFramework::FPSDisplay::Label(1.0f / 30), "\n\n\n(30 fps)");
    EXPECT_EQ(AFramework::FPSDisplay::Label(1.0f / 59.6f), "\n\n\n(60 fps)");
    EXPECT_EQ(AFramework::FPSDisplay::Label(0), "\n\n\n(0 fps)");

    auto* overlay = scene().CreateGameObject("Diagnostics")->AddComponent<AFramework::FPSDisplay>();
    RunFrame();
    EXPECT_NEAR(overlay->deltaTime, 1.0f / 60 * 0.1f, 1e-6f) << "a tenth of the way from 0";
    RunFor(3.0);
    EXPECT_NEAR(overlay->deltaTime, 1.0f / 60, 1e-5f);
    engine::ui::Text* text = overlay->text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "\n\n\n(60 fps)");
    EXPECT_FLOAT_EQ(text->fontSize, 1920.0f / 40);
    EXPECT_EQ(text->color(), engine::Color::White());
    EXPECT_EQ(text->alignment, engine::ui::TextAnchor::UpperLeft);
    ASSERT_NE(text->canvas(), nullptr);
    EXPECT_TRUE(text->canvas()->IsRootCanvas());
    EXPECT_EQ(text->canvas()->sortingOrder, AFramework::FPSDisplay::SORTING_ORDER);

    engine->simulatedClock()->SetFrameTime(1.0 / 20);
    RunFor(5.0);
    EXPECT_EQ(text->text(), "\n\n\n(20 fps)");
    engine->simulatedClock()->SetFrameTime(1.0 / 60);
}

TEST_F(ScreenWidgets, TheStudioFrameRateOverlayTakesItselfOff)
{
    engine::GameObject* go = scene().CreateGameObject("Diagnostics");
    go->AddComponent<VemoraLibs::FPSDisplay>();
    RunFrame();
    EXPECT_EQ(go->GetComponent<VemoraLibs::FPSDisplay>(), nullptr);
    EXPECT_TRUE(go->IsAlive()) << "only the component goes";
}

}  // namespace
}  // namespace framework_tests
