// Pictures of the head-up display and the small popups for review, drawn offscreen as the
// --screenshot mode draws them. Written only when DUO_SHOTS_DIR names a folder; skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/RealGameFixture.h"
#include "data/GameData.h"
#include "app/ScreenshotCapture.h"
#include "board/ComboBar.h"
#include "engine/core/Input.h"

namespace app_tests {
namespace {

class ScreenShots : public RealGame {
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("DUO_SHOTS_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "DUO_SHOTS_DIR is not set";
        folder = dir;
        RealGame::SetUp();
        ASSERT_TRUE(capture.Open(engine::Screen::width, engine::Screen::height));
    }
    void Shoot(const std::string& name) { EXPECT_TRUE(capture.CaptureFrame(*engine, folder + "/" + name)); }

    std::string folder;
    app::ScreenshotCapture capture;
};

TEST_F(ScreenShots, HeadUpDisplayOnLevel1)
{
    Launch(1);
    WaitForPlay();
    RunFor(3);
    Shoot("hud-level1.png");
}

TEST_F(ScreenShots, HeadUpDisplayOnLevel5)
{
    Launch(5);
    GameData::SetShowTut(Constant::HINT_TUT, 0);  // the hint lesson of this level has its own tests
    PlayFromHome();
    RunFor(8);
    Shoot("hud-level5.png");
}

TEST_F(ScreenShots, HeadUpDisplayOnLevel12WithStarsInFlight)
{
    Launch(12);
    PlayFromHome();
    RunFor(8);
    Shoot("hud-level12.png");
    Game()->ComboBar->comboIndex = 20;
    Game()->OnMatch({0, 0, 0});
    RunFor(0.75);
    Shoot("hud-level12_combo20.png");
}

TEST_F(ScreenShots, PausePopup)
{
    Launch(6);
    PlayFromHome();
    ASSERT_TRUE(Tap("Game", "Pause"));
    RunFor(0.6);
    Shoot("hud-pause.png");
}

TEST_F(ScreenShots, SettingsPopup)
{
    Launch(5);
    GameData::SetShowTut(Constant::HINT_TUT, 0);  // the hint lesson of this level has its own tests
    ASSERT_TRUE(Tap("Home", "Setting"));
    RunFor(0.6);
    Shoot("hud-settings.png");
}

TEST_F(ScreenShots, RatingAdBreakAndStarterPopups)
{
    Launch(5);
    GameData::SetShowTut(Constant::HINT_TUT, 0);  // the hint lesson of this level has its own tests
    for (const char* name : {"Rating", "Starter", "StateAdbreak"}) {
        States()->LoadPopup(name, false, true, false);
        RunFor(name == std::string("StateAdbreak") ? 0.9 : 0.6);
        Shoot(std::string("hud-popup-") + name + ".png");
        States()->ExitPopUpAll();
        RunFor(0.6);
    }
}

}  // namespace
}  // namespace app_tests
