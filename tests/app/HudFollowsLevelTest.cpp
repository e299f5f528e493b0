// The head-up display shows the level it is played on, whichever way the level started: the next
// level after a win (the tutorial's included), a restart from the pause popup, a continue after
// the time ran out, a skipped level, and a board restored from its save.
#include <gtest/gtest.h>

#include <string>

#include "app/AutoPlayer.h"
#include "app/RealGameFixture.h"
#include "board/ClockController.h"
#include "data/GameData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app_tests {
namespace {

class HudFollowsLevel : public RealGame {
protected:
    /// The built-in player wins the level in play; runs until its result popup is up.
    void WinTheLevel()
    {
        app::AutoPlayer player(*engine, *pointer, 1, 11);
        ASSERT_TRUE(engine->RunUntil([&] {
            player.Tick();
            return player.Done();
        }, 900.0)) << "the level was never won";
        ASSERT_EQ(player.won(), 1);
        ASSERT_TRUE(engine->RunUntil([&] { return !States()->ShowingPopups().empty() && !States()->IsBusy(); }, 10.0));
    }
    /// What the pre-level popup's Play does for the next level, less its own touches on this
    /// screen: every popup closes, the in-level screen is asked for (it is current already) and
    /// the board starts half a second later.
    void PlayTheNextLevel()
    {
        States()->ExitPopUpAll();
        States()->LoadState("Game");
        RunFor(0.5);
        Board()->OnPlayClicked();
        WaitForPlay();
    }
    /// The clock runs out; the time-up popup opens.
    void RunOutOfTime()
    {
        Board()->ClockController->SetRemainTime(0.1f);
        ASSERT_TRUE(engine->RunUntil([&] { return States()->IsPopupShowing("TimeUp") && !States()->IsBusy(); }, 5.0));
    }
    /// Stars for a match the hint makes.
    void EarnStarsWithAHint()
    {
        ASSERT_TRUE(Tap("Game", "ButtonHint"));
        RunFor(2.5);
        ASSERT_GT(Game()->StarCount, 0);
    }

    void ExpectDisplayFor(int levelIndex, int stars)
    {
        SCOPED_TRACE("level index " + std::to_string(levelIndex));
        RunFor(1.2);  // the panels have slid in
        ::StateGame* g = Game();
        EXPECT_EQ(g->TextLevel->text(), "LEVEL " + std::to_string(levelIndex + 1));
        const float restY = g->TransformTimeProgressAnchorMin.y;
        EXPECT_NEAR(g->TransformTimeProgress->anchorMin().y, levelIndex == 0 ? restY + 1 : restY, 1e-3f)
            << "the time panel is " << (levelIndex == 0 ? "away" : "in");
        EXPECT_EQ(g->TRButton->activeSelf(), levelIndex != 0);
        EXPECT_EQ(g->Hints[1]->activeSelf(), levelIndex >= 4);
        EXPECT_EQ(g->Freeze[1]->activeSelf(), levelIndex >= 9);
        EXPECT_EQ(g->StarCount, stars);
        EXPECT_EQ(g->StarQuanlity->text(), std::to_string(stars));
        if (levelIndex != 0) {
            EXPECT_GT(Board()->ClockController->RemainTime(), 0);
        }
        EXPECT_EQ(Board()->currentLevel, levelIndex);
    }
};

TEST_F(HudFollowsLevel, TheLevelAfterTheTutorialShowsItsNumberAndItsClock)
{
    Launch(1);
    WaitForPlay();
    ExpectDisplayFor(0, 0);
    WinTheLevel();
    PlayTheNextLevel();
    ExpectDisplayFor(1, 0);
}

TEST_F(HudFollowsLevel, TheNextLevelAfterAWinStartsFromNoStars)
{
    Launch(3);
    PlayFromHome();
    WinTheLevel();
    ASSERT_GT(Game()->StarCount, 0);
    PlayTheNextLevel();
    ExpectDisplayFor(3, 0);
}

TEST_F(HudFollowsLevel, ARestartFromThePausePopupStartsTheSameLevelAfresh)
{
    Launch(6);
    PlayFromHome();
    EarnStarsWithAHint();
    ASSERT_TRUE(Tap("Game", "Pause"));
    RunFor(0.5);
    ASSERT_TRUE(Tap("Pause", "Restart"));
    RunFor(0.5);
    ASSERT_TRUE(States()->IsPopupShowing("Prebooster"));
    // The pre-level popup's Play in its restart mode.
    Board()->OnRestart();
    Board()->StartNewLevel();
    States()->ExitPopUpAll();
    WaitForPlay();
    ExpectDisplayFor(5, 0);
    EXPECT_EQ(Board()->ClockController->TimeText->text(),
              ClockController::FormatTime(Board()->ClockController->RemainTime()));
}

TEST_F(HudFollowsLevel, AContinueAfterTheTimeRanOutKeepsTheLevelAndItsStars)
{
    Launch(6);
    PlayFromHome();
    EarnStarsWithAHint();
    const int stars = Game()->StarCount;
    RunOutOfTime();
    // The time-up popup's continue.
    States()->ExitPopUp(true, true, true);
    Board()->OnContinue();
    ExpectDisplayFor(5, stars);
    EXPECT_EQ(Board()->CurrentState(), GameManager::GamePlayState::play);
    EXPECT_GT(Board()->ClockController->RemainTime(), 55);
}

TEST_F(HudFollowsLevel, ASkippedLevelLeadsToTheNextOneWithItsNumber)
{
    Launch(6);
    PlayFromHome();
    RunOutOfTime();
    // Declined, then the failed popup's skip: the level counts as won.
    States()->ExitPopUp(true, true, true);
    States()->LoadPopup("Fail", false, true, true);
    RunFor(0.5);
    Board()->CompleteLevel();
    States()->ExitPopupByName("Fail", true, false, true);
    ASSERT_TRUE(engine->RunUntil([&] { return States()->IsPopupShowing("StatePiggyBankAnimation"); }, 30.0));
    RunFor(0.5);
    PlayTheNextLevel();
    ExpectDisplayFor(6, 0);
}

TEST_F(HudFollowsLevel, ARestoredBoardShowsItsLevelAndTheStarsItHadEarned)
{
    Launch(6);
    PlayFromHome();
    EarnStarsWithAHint();
    const int stars = Game()->StarCount;
    ASSERT_TRUE(Tap("Game", "Pause"));  // the level is saved as the popup opens
    RunFor(0.5);
    ASSERT_TRUE(Tap("Pause", "Home"));
    RunFor(0.7);
    ASSERT_EQ(States()->CurrentStateName(), "Home");
    ASSERT_TRUE(GameData::HasSaveGame());
    // The home screen's Play with a saved board.
    States()->LoadState("Game");
    RunFor(0.5);
    Board()->OnPlayClicked();
    WaitForPlay();
    ExpectDisplayFor(5, stars);
}

}  // namespace
}  // namespace app_tests
