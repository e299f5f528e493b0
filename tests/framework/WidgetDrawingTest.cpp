// The widgets as the interface pass draws them: the frame-rate overlay's white line at the top
// left, and a pressed button's face drawn lower by its 22 units.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/interface/UiRenderFixture.h"
#include "engine/ui/PointerEvents.h"
#include "framework/FPSDisplay.h"
#include "framework/GButton.h"

namespace ui_render_test {
namespace {

class WidgetDrawing : public UiRenderTest {
protected:
    void SetUp() override
    {
        UiRenderTest::SetUp();
        engine::Time::SetCurrent(&time);
    }
    void TearDown() override
    {
        engine::Time::SetCurrent(nullptr);
        UiRenderTest::TearDown();
    }
    /// The lowest and highest rows (from the bottom) with a pixel near `c` in a column range.
    std::pair<int, int> RowsNear(Color c, int x0, int x1) const
    {
        int lo = H, hi = -1;
        for (int y = 0; y < H; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y).a > 0.5f && At(x, y).DistanceTo(c) <= 0.02f) {
                    lo = std::min(lo, y);
                    hi = std::max(hi, y);
                }
        return {lo, hi};
    }
    engine::Time time;
};

TEST_F(WidgetDrawing, TheFrameRateOverlayDrawsWhiteTextAtTheTopLeftBelowThreeBlankLines)
{
    engine::GameObject* holder = scene.CreateGameObject("Diagnostics");
    auto* overlay = holder->AddComponent<AFramework::FPSDisplay>();
    time.unscaledDeltaTime = 1.0f / 60;
    for (int i = 0; i < 200; ++i) overlay->Update();
    ASSERT_EQ(overlay->text()->text(), "\n\n\n(60 fps)");
    Render();
    Save("fps_overlay");
    const int line = H / 40;  // the font's height in pixels
    EXPECT_GT(CountNear(Color::White(), 0.1f, 0, 0, W / 2, H), 40) << "white text in the left half";
    EXPECT_EQ(CountDrawn(W / 2, 0, W, H), 0) << "a short line";
    EXPECT_EQ(CountDrawn(0, H - 3 * line, W, H), 0) << "three blank lines first";
    EXPECT_GT(CountDrawn(0, H - 6 * line, W, H - 3 * line), 0) << "then the rate";
    EXPECT_EQ(CountDrawn(0, 0, W, H - 6 * line), 0);
}

TEST_F(WidgetDrawing, APressedButtonDrawsItsFaceLowerByItsSink)
{
    constexpr Color FACE{0.2f, 0.8f, 0.3f};
    auto* canvas = MakeCanvas("Canvas");
    RectTransform* rt = MakeRect("Play", canvas, {540, 960}, {600, 240});
    auto* face = MakeImage("Face", rt->gameObject(), {300, 131}, {600, 200}, "", FACE)->rectTransform();
    auto* look = rt->gameObject()->AddComponent<AFramework::GButton>();
    look->graphic = face;
    look->canPlaySoundActive = look->canVibrate = false;
    look->Start();

    Render();
    auto [restLow, restHigh] = RowsNear(FACE, 0, W);
    engine::ui::PointerEventData press;
    look->OnPointerDown(press);
    Render();
    Save("gbutton_pressed");
    auto [pressedLow, pressedHigh] = RowsNear(FACE, 0, W);
    // 22 layout units at a third of a pixel each.
    EXPECT_NEAR(restLow - pressedLow, 22.0 / 3, 1);
    EXPECT_NEAR(restHigh - pressedHigh, 22.0 / 3, 1);
    look->OnPointerUp(press);
    Render();
    EXPECT_EQ(RowsNear(FACE, 0, W), std::make_pair(restLow, restHigh));
}

}  // namespace
}  // namespace ui_render_test
