// Pictures of the boosters for review, drawn offscreen as the --screenshot mode draws them: the
// pre-level popup with both holders, a lightning run half-way and each booster lesson. Written only
// when DUO_SHOTS_DIR names a folder; skipped otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/RealGameFixture.h"
#include "app/ScreenshotCapture.h"
#include "boosters/BoosterManager.h"
#include "boosters/TutorialManager.h"
#include "data/GameData.h"
#include "engine/core/Input.h"

namespace app_tests {
namespace {

// Tests that drive the real game by taps to a booster moment and save the frame as a PNG. SetUp
// must have set the folder and opened the capture before Shoot can write. The tests mainly check
// that each moment is reached and its file written; how the picture looks is left to the eye.
class BoosterShots : public RealGame {
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("DUO_SHOTS_DIR");
        // The skip returns from SetUp, so neither the game nor the capture is started and the test
        // body doesn't run. An empty value counts as unset.
        if (!dir || !*dir) GTEST_SKIP() << "DUO_SHOTS_DIR is not set";
        folder = dir;
        RealGame::SetUp();
        ASSERT_TRUE(capture.Open(engine::Screen::width, engine::Screen::height));
    }
    void Shoot(const std::string& name) { EXPECT_TRUE(capture.CaptureFrame(*engine, folder + "/" + name)); }
    void OpenPreLevel()
    {
        ASSERT_TRUE(Tap("Home", "Play"));
        // Waiting for the manager to be idle as well as the popup to show keeps later taps from
        // landing mid-transition.
        ASSERT_TRUE(engine->RunUntil([&] { return States()->IsPopupShowing("Prebooster") && !States()->IsBusy(); }, 5.0));
        RunFor(0.5);
    }

    std::string folder;
    app::ScreenshotCapture capture;
};

TEST_F(BoosterShots, PreLevelPopupWithBothHoldersAndALightningRun)
{
    Launch(22);
    OpenPreLevel();
    ASSERT_TRUE(Tap("Prebooster", "Lightning"));
    RunFor(0.3);
    Shoot("boost-prelevel.png");
    ASSERT_TRUE(Tap("Prebooster", "Play"));
    BoosterManager* boosters = BoosterManager::instance();
    GameManager* gm = Board();
    ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning && gm->currentState == GameManager::GamePlayState::play; }, 30));
    // Counted only once spawning has ended, since a board still filling would give too low a
    // start.
    const size_t before = gm->dragableObjects.size();
    // Adding 5 on the left avoids unsigned wrap-around from subtracting: with 60 pieces before,
    // the wait ends at 55 or fewer.
    ASSERT_TRUE(engine->RunUntil([&] { return gm->dragableObjects.size() + 5 <= before; }, 5));
    Shoot("boost-lightning.png");
    EXPECT_TRUE(boosters->UseLightning);
}

struct LessonShot {
    int level;
    // True waits for the lesson on the board; false pictures the pre-level popup.
    bool inLevel;
    const char* file;
};

class BoosterLessonShots : public BoosterShots, public testing::WithParamInterface<LessonShot> {};

TEST_P(BoosterLessonShots, EachLesson)
{
    const LessonShot s = GetParam();
    Launch(s.level);
    if (s.inLevel) {
        PlayFromHome();
        TutorialManager* tut = TutorialManager::Find();
        ASSERT_TRUE(tut);
        ASSERT_TRUE(engine->RunUntil([&] { return tut->IsBoosterTutorialShown(); }, 5));
    } else {
        OpenPreLevel();
    }
    RunFor(0.7);
    Shoot(s.file);
}

// Test names end in the index of the value, so reordering these renames them: level 15 is /2.
INSTANTIATE_TEST_SUITE_P(Each, BoosterLessonShots,
                         testing::Values(LessonShot{5, true, "boost-tut-hint.png"}, LessonShot{10, true, "boost-tut-freeze.png"},
                                         LessonShot{15, false, "boost-tut-lightning.png"},
                                         LessonShot{20, false, "boost-tut-time.png"}));

}  // namespace
}  // namespace app_tests
