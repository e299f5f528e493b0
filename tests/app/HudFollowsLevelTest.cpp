// The head-up display shows the level it is played on, whichever way the level started: the next
// level after a win (the tutorial's included), a restart from the pause popup, a continue after
// the time ran out, a skipped level, and a board restored from its save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/RealGameFixture.h"
#include "board/ClockController.h"
#include "data/GameData.h"
#include "sdk/mediation/MediationViews.h"
#include "screens/StatePrebooster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"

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
    /// From the popups after a win to the next level in play, pressing on as a player does: Next
    /// (or home and Play there when a chest is ready), the star bonus's claim, the piggy bank's and
    /// the pack's Continue, no rating, Play.
    void PressOnToTheNextLevel()
    {
        struct Way { const char* popup; std::vector<const char*> buttons; };
        // A ready chest sends the player home from the won popup; Play there goes on.
        const std::vector<Way> ways{{"Clear", {"ButtonNext", "ButtonHomeGreen"}}, {"Home", {"Play"}},
                                    {"StarMultiple", {"Claim"}},
                                    {"StatePiggyBankAnimation", {"Continue"}}, {"NewPackProgress", {"Continue"}},
                                    {"NewPack", {"Continue", "Claim"}},  {"Rating", {"Close"}},
                                    {"Prebooster", {"Play"}}};
        // Enough steps of half a second to sit through a rewarded video (15 s of game time) too.
        for (int step = 0; step < 80; ++step) {
            // The star multiplier's video: watched to the end, then closed as a player closes it.
            if (auto* ad = engine->scene().FindObjectOfType<sdk::mediation::FullScreenAdView>()) {
                if (ad->remaining <= 0) ad->Close();
                RunFor(0.5);
                continue;
            }
            ASSERT_TRUE(engine->RunUntil([&] { return !States()->IsBusy() && !States()->IsShieldRaised(); }, 10.0));
            if (States()->ShowingPopups().empty() && States()->CurrentStateName() == "Game") break;
            GameState* popup = States()->ShowingPopups().empty() ? States()->CurrentGameState()
                                                                 : States()->ShowingPopups().back();
            const std::string top = popup->StateName();
            const char* press = nullptr;
            for (const Way& way : ways)
                if (top == way.popup)
                    for (const char* button : way.buttons)
                        if (!press && Pressable(*popup->gameObject(), button)) press = button;
            if (press) {
                ASSERT_TRUE(Tap(top.c_str(), press));
            } else {
                RunFor(0.5);  // the popup's own animation runs first
            }
        }
        WaitForPlay();
    }
    /// Shown, uncovered and taking presses now.
    bool Pressable(const engine::GameObject& root, const char* name)
    {
        if (!testing_support::TapWouldReach(engine->scene(), root, name)) return false;
        auto* button = testing_support::FindByName(root, name)->GetComponent<engine::ui::Button>();
        return button && button->IsInteractable();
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
    PressOnToTheNextLevel();
    ExpectDisplayFor(1, 0);
}

TEST_F(HudFollowsLevel, TheNextLevelAfterAWinStartsFromNoStars)
{
    Launch(3);
    PlayFromHome();
    WinTheLevel();
    ASSERT_GT(Game()->StarCount, 0);
    PressOnToTheNextLevel();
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
    EXPECT_FALSE(States()->StatePrebooster->isPlay) << "the pre-level popup restarts the level";
    ASSERT_TRUE(Tap("Prebooster", "Play"));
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
    GameData::IncreaseGem(1000);
    ASSERT_TRUE(Tap("TimeUp", "CoinContinue"));
    ASSERT_TRUE(engine->RunUntil([&] { return States()->ShowingPopups().empty() && !States()->IsBusy(); }, 10.0));
    ExpectDisplayFor(5, stars);
    EXPECT_EQ(Board()->currentState, GameManager::GamePlayState::play);
    EXPECT_GT(Board()->ClockController->RemainTime(), 55);
}

TEST_F(HudFollowsLevel, ASkippedLevelLeadsToTheNextOneWithItsNumber)
{
    Launch(6);
    PlayFromHome();
    RunOutOfTime();
    ASSERT_TRUE(Tap("TimeUp", "NoThanks"));
    ASSERT_TRUE(engine->RunUntil([&] { return States()->IsPopupShowing("Fail") && !States()->IsBusy(); }, 10.0));
    // The failed popup's skip (offered after repeated failures): the level counts as won.
    Board()->CompleteLevel();
    States()->ExitPopupByName("Fail", true, false, true);
    ASSERT_TRUE(engine->RunUntil([&] { return States()->IsPopupShowing("StatePiggyBankAnimation"); }, 30.0));
    PressOnToTheNextLevel();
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
    RunFor(0.5);
    ASSERT_TRUE(Tap("Home", "Play"));  // a saved board: straight back into it
    WaitForPlay();
    ExpectDisplayFor(5, stars);
}

}  // namespace
}  // namespace app_tests
