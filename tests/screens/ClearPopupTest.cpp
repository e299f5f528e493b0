// The level-won popup and what leads to it: the popup the board opens by the level won, the way on
// through the rating request, the interstitial or the pre-level popup, the chest-ready variant and
// the pack-unlock bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/NewPackController.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "screens/ResultFlowFixture.h"
#include "screens/StateClear.h"
#include "screens/StatePrebooster.h"

namespace screens_tests {
namespace {

using engine::DeviceClock;
using State = GameManager::GamePlayState;

class ClearPopup : public ResultFlow {
protected:
    StateClear* Clear() const { return dynamic_cast<StateClear*>(manager->FindPopupByName("Clear")); }
};

TEST_F(ClearPopup, TheBoardOpensThePopupOfTheLevelJustWonOnceTheStarsAreCounted)
{
    struct Case {
        int level;
        int packProgressBefore;
        const char* popup;
    };
    for (auto c : {Case{1, 0, "Clear"}, Case{1, 1, "NewPackProgress"}, Case{2, 0, "StarMultiple"},
                   Case{3, 0, "StarMultiple"}, Case{4, 0, "StatePiggyBankAnimation"},
                   Case{6, 0, "StatePiggyBankAnimation"}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", pack progress " << c.packProgressBefore);
        SetInt(NewPackController::levelProgressUnlockPackKey, c.packProgressBefore);
        const int chest = GameData::GetStarChestProgress();
        WinLevel(c.level);
        EXPECT_EQ(gm->currentState, State::none);
        std::vector<std::string> opened;
        ASSERT_TRUE(engine->RunUntil(
            [&] {
                for (GameState* p : manager->ShowingPopups())
                    if (opened.empty() || opened.back() != p->StateName()) opened.push_back(p->StateName());
                return !opened.empty() && !manager->IsBusy();
            },
            5));
        EXPECT_EQ(opened, std::vector<std::string>{c.popup}) << "the first popup after the win, and only it";
        EXPECT_FALSE(manager->IsShieldRaised()) << "its buttons can be pressed";
        EXPECT_EQ(GameData::GetStarChestProgress(), c.level <= 1 ? chest + InLevelScreen()->StarCount : chest)
            << "levels 0 and 1 add their stars at once; later ones through the star bonus";
        EXPECT_EQ(GameData::GetCurrentLevel(), c.level + 1);
        manager->ExitPopUpAll();
        RunFor(0.5);
    }
}

TEST_F(ClearPopup, TheTutorialLevelLeadsStraightToTheWonPopup)
{
    SetInt("rate", 1);
    GameData::ForceUpdateLevel(0);
    gm->currentLevel = 0;
    gm->isComplete = false;
    gm->CompleteLevel();  // the tutorial board wins the same way
    ASSERT_TRUE(WaitForPopup("Clear"));
    EXPECT_EQ(manager->ShowingPopups().size(), 1u);
}

TEST_F(ClearPopup, ShowsTheStarsTheLevelEarned)
{
    SetInt("rate", 1);
    OpenClearAfterWinning(5, 12);
    EXPECT_EQ(Clear()->starCountText->text(), "12");
    EXPECT_TRUE(Shown("Clear", "ButtonNext"));
    EXPECT_TRUE(Shown("Clear", "ButtonHome"));
    EXPECT_FALSE(Shown("Clear", "ButtonHomeGreen"));
    EXPECT_FALSE(Shown("Clear", "RewardReady"));
}

TEST_F(ClearPopup, NextOpensThePreLevelPopupWithoutCloseAndPlayStartsTheNextLevelOnTheSameScreen)
{
    SetInt("rate", 1);
    OpenClearAfterWinning(5, 4);
    engine::LogCapture log;
    Tap("Clear", "ButtonNext");
    EXPECT_EQ(Top(), "Prebooster");
    EXPECT_FALSE(manager->IsPopupShowing("Clear"));
    EXPECT_FALSE(Shown("Prebooster", "Close")) << "no way back home from here";
    auto* prebooster = manager->StatePrebooster;
    EXPECT_EQ(prebooster->title->text(), "Level 7");
    EXPECT_TRUE(gm->dragableObjects.empty()) << "the board was cleared for the next level";

    Tap("Prebooster", "Play", 0.2);
    EXPECT_EQ(InLevelScreen()->StarCount, 0);
    EXPECT_EQ(gm->currentState, State::none) << "the board starts half a second later";
    RunFor(0.4);
    EXPECT_TRUE(manager->ShowingPopups().empty());
    EXPECT_EQ(gm->currentState, State::play);
    EXPECT_EQ(gm->currentLevel, 6);
    EXPECT_EQ(manager->CurrentStateName(), "Game");
    EXPECT_EQ(Placement("level_start"), "play_next");
    EXPECT_FALSE(log.Contains("Game", engine::LogLevel::Error)) << "no change to the screen already shown";
}

TEST_F(ClearPopup, TheRatingRequestComesAfterTheSecondLevelOncePerUtcDay)
{
    // 23:30 UTC: the next calendar day is half an hour away.
    DeviceClock::SetOverride(DeviceClock::FromParts(2025, 3, 4, 23, 30, 0));
    struct Step {
        double advanceHours;
        const char* next;
    };
    for (auto [hours, next] : {Step{0, "Rating"}, Step{0.2, "Prebooster"}, Step{0.5, "Rating"}}) {
        SCOPED_TRACE(testing::Message() << "after " << hours << " h: " << next);
        DeviceClock::Advance(hours * 3600);
        OpenClearAfterWinning(1);
        Tap("Clear", "ButtonNext");
        EXPECT_EQ(Top(), next);
        EXPECT_FALSE(manager->IsPopupShowing("Clear"));
        EXPECT_TRUE(TimeFromEventHelper::GetDateTimeExecuteEvent(StateClear::RATING_KEY).has_value());
        manager->ExitPopUpAll();
        RunFor(0.5);
    }
}

TEST_F(ClearPopup, TheRatingRequestAlsoComesOnTheSecondWinOfARunAndNeverOnceRated)
{
    OpenClearAfterWinning(5);
    Tap("Clear", "ButtonNext");
    EXPECT_EQ(Top(), "Prebooster") << "first win of the run, level 6: no request";
    manager->ExitPopUpAll();
    RunFor(0.5);
    OpenClearAfterWinning(6);
    Tap("Clear", "ButtonNext");
    EXPECT_EQ(Top(), "Rating") << "the second entry of the popup in this run";
    manager->ExitPopUpAll();
    RunFor(0.5);

    DeviceClock::Advance(24 * 3600);
    SetInt("rate", 1);
    OpenClearAfterWinning(1);
    Tap("Clear", "ButtonNext");
    EXPECT_EQ(Top(), "Prebooster") << "a player who rated is not asked again";
}

TEST_F(ClearPopup, InterstitialsOnTheWayOnOnlyPastTheGateAndNotAfterTheFirstLevels)
{
    SetInt("rate", 1);
    StartAds();
    struct Case {
        const char* button;
        int level;
        bool gate;
        const char* placement;  // null: none shown
        const char* then;
    };
    for (auto c : {Case{"ButtonNext", 5, true, "WinNext", "Prebooster"}, Case{"ButtonNext", 5, false, nullptr, "Prebooster"},
                   Case{"ButtonHome", 5, true, "WinHome", "StateSpecialOffer"}, Case{"ButtonHome", 1, true, nullptr, "Home"},
                   Case{"ButtonHome", 5, false, nullptr, "Home"}}) {
        SCOPED_TRACE(testing::Message() << c.button << " after level " << c.level << (c.gate ? ", gate open" : ""));
        if (manager->CurrentStateName() != "Game") {
            manager->LoadState("Game");
            RunFor(0.4);
        }
        OpenClearAfterWinning(c.level);
        SetInt("InterShown", 0);
        adapter->interstitialShows.clear();
        GateOpen(c.gate);
        Tap("Clear", c.button, 1.0);
        if (c.placement) {
            ASSERT_EQ(adapter->interstitialShows, std::vector<std::string>{c.placement});
            EXPECT_TRUE(manager->IsPopupShowing("Clear")) << "the popup waits for the ad";
            adapter->FinishInterstitial(true);
            RunFor(0.6);
            // The first interstitial is remembered, and the home screen follows it with the special
            // offer, once.
            const bool home = std::string(c.button) == "ButtonHome";
            EXPECT_EQ(GameData::GetInterAdShown(), home ? -1 : 1) << "the first interstitial is remembered";
        } else {
            EXPECT_TRUE(adapter->interstitialShows.empty());
        }
        EXPECT_EQ(Top(), c.then);
        if (std::string(c.button) == "ButtonHome") {
            EXPECT_EQ(manager->CurrentStateName(), "Home");
            EXPECT_EQ(gm->currentState, State::none);
        }
        manager->ExitPopUpAll();
        RunFor(0.5);
    }
}

TEST_F(ClearPopup, WithAChestReadyOnlyTheGreenHomeIsOffered)
{
    SetInt("rate", 1);
    struct Case {
        const char* why;
        int level;
        int stars;
    };
    for (auto c : {Case{"star chest full", 5, 1000}, Case{"level chest reached", 3, 0}}) {
        SCOPED_TRACE(c.why);
        // Level index 3 won: the stored level is 4, and chest 1 opens at level 5 shown.
        SetInt("LevelChestReward", c.stars ? 4 : 1);
        if (manager->CurrentStateName() != "Game") {
            manager->LoadState("Game");
            RunFor(0.4);
        }
        GameData::ResetStarChestProgress();
        GameData::IncreaseStarChestProgress(c.stars);
        OpenClearAfterWinning(c.level);
        EXPECT_FALSE(Shown("Clear", "ButtonNext"));
        EXPECT_FALSE(Shown("Clear", "ButtonHome"));
        EXPECT_FALSE(Shown("Clear", "Title")) << "the caption gives way to the badge";
        EXPECT_TRUE(Shown("Clear", "RewardReady"));
        ASSERT_TRUE(Shown("Clear", "ButtonHomeGreen"));
        EXPECT_TRUE(testing_support::TapWouldReach(scene(), *StateObject("Clear"), "ButtonHomeGreen"));
        Tap("Clear", "ButtonHomeGreen");
        EXPECT_EQ(Top(), "Home");
    }
}

TEST_F(ClearPopup, PackProgressThreeOfFiveMovesFromFortyToSixtyPerCentAndHoldsTouchesMeanwhile)
{
    SetInt("rate", 1);
    SetInt(NewPackController::totalPackUnlockKey, 2);  // the third pack takes five levels
    ASSERT_EQ(NewPackController::LevelsToUnlockNewPack(), 5);
    WinLevel(5);
    engine->RunUntil([&] { return !manager->ShowingPopups().empty() && !manager->IsBusy(); }, 5);
    manager->ExitPopUpAll();
    RunFor(0.5);
    SetInt(NewPackController::levelProgressUnlockPackKey, 3);
    manager->LoadPopup("Clear", false, true, false);
    StateClear* clear = Clear();
    EXPECT_TRUE(Shown("Clear", "HasPackToUnlockPart"));
    EXPECT_FALSE(Shown("Clear", "NoPackToUnlockPart"));
    EXPECT_TRUE(Shown("Clear", "NewPackPart"));
    EXPECT_FLOAT_EQ(clear->ProgressImage->fillAmount(), 0.4f);
    EXPECT_EQ(clear->ProgressText->text(), "%40");
    RunFor(0.3);
    EXPECT_EQ(clear->ProgressText->text(), "%40") << "the bar waits 0.3 s";
    ASSERT_TRUE(WaitForPopup("Clear"));

    Tap("Clear", "ButtonNext", 0.1);
    EXPECT_TRUE(manager->IsPopupShowing("Clear")) << "no touches while the bar moves";
    RunFor(1.2);
    EXPECT_FLOAT_EQ(clear->ProgressImage->fillAmount(), 0.6f);
    EXPECT_EQ(clear->ProgressText->text(), "%60");
    Tap("Clear", "ButtonNext");
    EXPECT_EQ(Top(), "Prebooster");
}

TEST(ClearPopupLabel, RoundsHalvesToEven)
{
    struct Case {
        float fraction;
        const char* text;
    };
    for (auto [fraction, text] : {Case{0.125f, "%12"}, Case{0.135f, "%14"}, Case{2.0f / 3, "%67"}, Case{0, "%0"}, Case{1, "%100"}})
        EXPECT_EQ(StateClear::ProgressLabel(fraction), text) << fraction;
}

TEST_F(ClearPopup, WithEveryPackUnlockedTheBarMakesWayAndTouchesAreTakenAtOnce)
{
    SetInt("rate", 1);
    SetInt(NewPackController::totalPackUnlockKey, static_cast<int>(NewPackController::packNames.size()));
    OpenClearAfterWinning(5);
    EXPECT_FALSE(Shown("Clear", "HasPackToUnlockPart"));
    EXPECT_TRUE(Shown("Clear", "NoPackToUnlockPart"));
    Tap("Clear", "ButtonNext");
    EXPECT_EQ(Top(), "Prebooster");
}

}  // namespace
}  // namespace screens_tests
