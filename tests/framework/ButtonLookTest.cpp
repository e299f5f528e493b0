#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "framework/FeedbackSettings.h"
#include "framework/GButton.h"
#include "framework/GButtonRealShadowHelper.h"
#include "framework/VemoraLibs/AdvancedButton.h"
#include "WidgetFixture.h"

namespace framework_tests {
namespace {

using AFramework::GButton;
using AFramework::GButtonRealShadowHelper;
using engine::Vec2;
using engine::ui::RectTransform;
using VemoraLibs::UIComponent::AdvancedButton;

constexpr Vec2 CENTRE{540, 960};
constexpr Vec2 OFF_BUTTON{540, 1500};

class GButtonTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        button = MakeButton("Play", CENTRE, &face);
        look = button->gameObject()->AddComponent<GButton>();
        look->graphic = face;
        RunFrame();  // the first frame reads the resting position
    }
    engine::ui::Button* button = nullptr;
    RectTransform* face = nullptr;
    GButton* look = nullptr;
};

TEST_F(GButtonTest, AnInteractableButtonSinksWithItsSoundAndPulseARefusedOneDeclines)
{
    struct Case {
        bool interactable;
        float sunkY;
        const char* sound;
        int pulses;
    };
    for (auto [interactable, sunkY, sound, pulses] : {Case{true, 11 - 22, "Button2", 1}, Case{false, 11, "ui_decline", 0}}) {
        SCOPED_TRACE(interactable ? "interactable" : "not interactable");
        button->interactable = interactable;
        engine::Haptics::ResetCounts();
        RunFor(2.0);  // earlier sounds have ended
        ASSERT_EQ(Sounds("Button2") + Sounds("ui_decline"), 0);

        pointer->Press(CENTRE);
        RunFrames(2);
        EXPECT_FLOAT_EQ(face->anchoredPosition().y, sunkY);
        EXPECT_EQ(face->anchoredPosition().x, 0);
        EXPECT_EQ(Sounds(sound), 1);
        EXPECT_EQ(Sounds("Button2") + Sounds("ui_decline"), 1) << "one sound per press";
        EXPECT_EQ(LightPulses(), pulses);

        pointer->Release();
        RunFrames(2);
        EXPECT_FLOAT_EQ(face->anchoredPosition().y, 11) << "back at rest after the release";
    }
}

TEST_F(GButtonTest, AFaceSunkByAPressComesBackEvenIfTheButtonWasSwitchedOffMeanwhile)
{
    pointer->Press(CENTRE);
    RunFrames(2);
    ASSERT_FLOAT_EQ(face->anchoredPosition().y, -11);
    button->interactable = false;
    pointer->Release();
    RunFrames(2);
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 11);
}

TEST_F(GButtonTest, SwitchesLeaveOutTheSoundsThePulseAndTheSink)
{
    look->canPlaySoundActive = false;
    look->canVibrate = false;
    look->isShadowLike = false;
    pointer->Press(CENTRE);
    RunFrames(2);
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 11);
    EXPECT_EQ(Sounds("Button2"), 0);
    EXPECT_EQ(LightPulses(), 0);
    pointer->Release();
    RunFrames(2);
    button->interactable = false;
    look->canPlaySoundInActive = false;
    pointer->Press(CENTRE);
    RunFrames(2);
    EXPECT_EQ(Sounds("ui_decline"), 0);
}

TEST_F(GButtonTest, TheShadowHidesWhileAnInteractableButtonIsPressed)
{
    auto* shadowImage = MakeRect("Shadow", canvas, CENTRE, {300, 120})->gameObject()->AddComponent<engine::ui::Image>();
    shadowImage->raycastTarget = false;
    auto* helper = button->gameObject()->AddComponent<GButtonRealShadowHelper>();
    helper->shadow = shadowImage;

    pointer->Press(CENTRE);
    RunFrames(2);
    EXPECT_FALSE(shadowImage->enabled());
    pointer->Release();
    RunFrames(2);
    EXPECT_TRUE(shadowImage->enabled());

    button->interactable = false;
    pointer->Press(CENTRE);
    RunFrames(2);
    EXPECT_TRUE(shadowImage->enabled()) << "a refused press leaves the shadow";
    pointer->Release();
    RunFrames(2);
    EXPECT_TRUE(shadowImage->enabled());
}

class AdvancedButtonTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        button = MakeButton("Claim", CENTRE, &face);
        look = button->gameObject()->AddComponent<AdvancedButton>();
        look->graphic = face;
        look->tintColor = {0.5f, 0.5f, 0.5f, 0.8f};
        RunFrame();
    }
    engine::Color FaceColor() const { return face->GetComponent<engine::ui::Image>()->color(); }
    static void ExpectColor(engine::Color actual, engine::Color expected)
    {
        EXPECT_NEAR(actual.r, expected.r, 1e-4f);
        EXPECT_NEAR(actual.g, expected.g, 1e-4f);
        EXPECT_NEAR(actual.b, expected.b, 1e-4f);
        EXPECT_NEAR(actual.a, expected.a, 1e-4f);
    }
    static constexpr engine::Color FACE{1, 0.5f, 0.5f, 1};
    static constexpr engine::Color FACE_TINTED{0.5f, 0.25f, 0.25f, 0.8f};
    engine::ui::Button* button = nullptr;
    RectTransform* face = nullptr;
    AdvancedButton* look = nullptr;
};

TEST_F(AdvancedButtonTest, APressSinksAndTintsEveryGraphicAndTheReleaseRestoresThem)
{
    ASSERT_EQ(look->tints.size(), 2u) << "the button's picture and the face";
    ASSERT_EQ(look->originPos, (Vec2{0, 11}));
    pointer->Press(CENTRE);
    RunFrames(2);
    EXPECT_TRUE(look->pressedDown);
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, -11);
    RunFor(0.15);  // the 0.1 s cross-fade
    ExpectColor(FaceColor(), FACE_TINTED);
    ExpectColor(button->GetComponent<engine::ui::Image>()->color(), {0.1f, 0.4f, 0.15f, 0.8f});

    pointer->Release();
    RunFrames(2);
    EXPECT_FALSE(look->pressedDown);
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 11);
    RunFor(0.15);
    ExpectColor(FaceColor(), FACE);
    ExpectColor(button->GetComponent<engine::ui::Image>()->color(), {0.2f, 0.8f, 0.3f, 1});
}

TEST_F(AdvancedButtonTest, SlidingOffAndBackOnRestoresThePressedLookWithoutARelease)
{
    int clicks = 0;
    button->onClick += [&] { ++clicks; };
    pointer->Press(CENTRE);
    RunFor(0.15);
    pointer->MoveTo(OFF_BUTTON, 3);
    RunFor(0.2);
    EXPECT_TRUE(look->pressedDown) << "still the press that began on the button";
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 11);
    ExpectColor(FaceColor(), FACE);

    pointer->MoveTo(CENTRE, 3);
    RunFrames(4);
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, -11) << "pressed again on the way back";
    RunFor(0.15);
    ExpectColor(FaceColor(), FACE_TINTED);
    EXPECT_EQ(clicks, 0);

    pointer->Release();
    RunFor(0.15);
    EXPECT_FALSE(look->pressedDown);
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 11);
    ExpectColor(FaceColor(), FACE);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdvancedButtonTest, ThePulseFollowsThePlayersVibrationSetting)
{
    for (int vibrate : {1, 0}) {
        AFramework::FeedbackSettings::isVibrateOn = [vibrate] { return vibrate == 1; };
        engine::Haptics::ResetCounts();
        pointer->Press(CENTRE);
        RunFrames(2);
        pointer->Release();
        RunFrames(2);
        EXPECT_EQ(LightPulses(), vibrate) << "vibrate " << vibrate;
    }
    AFramework::FeedbackSettings::isVibrateOn = nullptr;
}

TEST_F(AdvancedButtonTest, ARefusedPressNeitherSinksNorTintsNorPulses)
{
    button->interactable = false;
    pointer->Press(CENTRE);
    RunFor(0.15);
    EXPECT_FALSE(look->pressedDown);
    EXPECT_FLOAT_EQ(face->anchoredPosition().y, 11);
    ExpectColor(FaceColor(), FACE);
    EXPECT_EQ(LightPulses(), 0);
}

TEST_F(AdvancedButtonTest, AScalableGraphicGrowsToItsPressedScaleAndBack)
{
    auto* other = MakeButton("Scaled", {540, 400}, &face);
    auto* scaled = other->gameObject()->AddComponent<AdvancedButton>();
    scaled->graphic = face;
    scaled->isScalable = true;
    scaled->initScale = 0.9f;
    scaled->scaleTo = 1.1f;
    RunFrame();
    EXPECT_FLOAT_EQ(face->transform().localScale().x, 0.9f) << "the first frame sets the resting scale";
    pointer->Press({540, 400});
    RunFor(0.2);
    EXPECT_FLOAT_EQ(face->transform().localScale().x, 1.1f);
    pointer->Release();
    RunFor(0.2);
    EXPECT_FLOAT_EQ(face->transform().localScale().y, 0.9f);
}

TEST_F(AdvancedButtonTest, AShadowLikeButtonWithoutAGraphicIsReportedWithItsParentsName)
{
    engine::LogCapture log;
    auto* holder = scene().CreateGameObject("ShopPanel", canvas);
    auto* rt = MakeRect("Buy", holder, {540, 400}, {200, 100});
    rt->gameObject()->AddComponent<engine::ui::Image>();
    rt->gameObject()->AddComponent<engine::ui::Button>();
    rt->gameObject()->AddComponent<AdvancedButton>();
    RunFrame();
    EXPECT_TRUE(log.Contains("ShopPanel", engine::LogLevel::Error));
    pointer->Press({540, 400});
    RunFor(0.2);
    pointer->Release();
    RunFor(0.2);  // and presses do no harm
}

}  // namespace
}  // namespace framework_tests
