// The home screen's Play, the pre-level popup in its two modes, the buy-booster popup, the coin
// display's rules, and the touch shield, on the real board and through the pointer.
#include <gtest/gtest.h>

#include <string>

#include "boosters/BoosterInfo.h"
#include "economy/StaticCoinPart.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "screens/Constant.h"
#include "screens/ResultFlowFixture.h"
#include "screens/StateBuyBooster.h"
#include "screens/StateGame.h"
#include "screens/StatePrebooster.h"

namespace screens_tests {
namespace {

using Booster = StateBuyBooster::Booster;
using State = GameManager::GamePlayState;

// Adds nothing to the base fixture and gives these tests a suite of their own. They begin on the
// home screen with no level running.
class PreLevel : public ResultFlow {};

TEST_F(PreLevel, HomePlayOpensThePreLevelPopupWithCloseWhichLeadsBackHome)
{
    ASSERT_EQ(manager->CurrentStateName(), "Home");
    // Labels count levels from one while the board counts from zero: "LEVEL 4" here is
    // currentLevel 3 once it is played.
    EXPECT_EQ(ButtonLabelText("Home", "Play"), "LEVEL 4");
    Tap("Home", "Play");
    EXPECT_EQ(Top(), "Prebooster");
    EXPECT_TRUE(Shown("Prebooster", "Close"));
    EXPECT_EQ(manager->StatePrebooster->title->text(), "Level 4");
    EXPECT_FALSE(manager->coinDisplay->activeInHierarchy()) << "the pre-level popup deals in no coins";
    Tap("Prebooster", "Close");
    EXPECT_TRUE(manager->ShowingPopups().empty());
    EXPECT_EQ(manager->CurrentStateName(), "Home");
    EXPECT_TRUE(manager->coinDisplay->activeInHierarchy()) << "back on the home screen";
    EXPECT_FALSE(gm->isStarted);
}

TEST_F(PreLevel, PlayFromHomeOpensTheInLevelScreenAndStartsTheLevelHalfASecondLater)
{
    Tap("Home", "Play");
    // 0.35 seconds stops short of the half-second start, so the screen is already open while the
    // board still has no state. The 0.2 seconds that follow carry it past that point.
    Tap("Prebooster", "Play", 0.35);
    EXPECT_EQ(manager->CurrentStateName(), "Game");
    EXPECT_EQ(gm->currentState, State::none);
    EXPECT_EQ(InLevelScreen()->TextLevel->text(), "LEVEL 4");
    EXPECT_EQ(clock->TimeText->text(), "00:00") << "the clock shows nothing of the last level";
    RunFor(0.2);
    EXPECT_EQ(gm->currentState, State::play);
    EXPECT_EQ(gm->currentLevel, 3);
    EXPECT_TRUE(gm->isStarted);
    // Placement reads where the start event says it was launched from, which tells a start from
    // home apart from a restart.
    EXPECT_EQ(Placement("level_start"), "play_home");
    // Spawning goes on after the level has started, so the test waits for its end, ten seconds at
    // most.
    ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning; }, 10));
    EXPECT_TRUE(manager->ShowingPopups().empty());
}

TEST_F(PreLevel, HomePlayWithASavedLevelGoesStraightBackIntoIt)
{
    StartLevel(5);
    // A pair is taken off first, so the saved board is not simply a full pile.
    MatchAPair();
    InLevelScreen()->OnPauseClicked();  // pausing saves the level
    ASSERT_TRUE(GameData::HasSaveGame());
    RunFor(0.5);
    // Counted once the pause has settled, as the number the restored board has to match.
    const size_t objects = gm->dragableObjects.size();
    // Goes home by direct calls, in order: popups closed, the board told it is leaving, then the
    // home screen loaded.
    manager->ExitPopUpAll();
    gm->OnGameToHome();
    manager->LoadState("Home");
    RunFor(1.0);

    // With a save present the same button skips the pre-level popup, so the timing is that of the
    // popup's own Play.
    Tap("Home", "Play", 0.35);
    EXPECT_FALSE(manager->IsPopupShowing("Prebooster"));
    EXPECT_EQ(manager->CurrentStateName(), "Game");
    RunFor(0.2);
    EXPECT_EQ(gm->currentState, State::play);
    EXPECT_EQ(gm->dragableObjects.size(), objects) << "the saved board came back";
}

TEST_F(PreLevel, RestartModeHasNoCloseAndRestartsTheLevelClosingEveryPopup)
{
    StartLevel(5);
    MatchAPair();
    // The count with a pair gone; a restarted level has to exceed it, which a resumed one would
    // not.
    const size_t fewer = gm->dragableObjects.size();
    InLevelScreen()->OnPauseClicked();
    RunFor(0.5);
    // What the pause popup's Restart does.
    gm->OnFailed();
    // The mode is set before the popup is loaded, so that it opens without Close and with Play
    // meaning restart.
    manager->StatePrebooster->SetIsPlay(false);
    manager->LoadPopup("Prebooster", false, true, false);
    RunFor(0.5);
    EXPECT_EQ(Top(), "Prebooster");
    EXPECT_FALSE(Shown("Prebooster", "Close"));
    // Level index 5 again shows as one more.
    EXPECT_EQ(manager->StatePrebooster->title->text(), "Level 6");

    // Capturing starts just before the tap, so the check for errors covers the restart and not the
    // setup.
    engine::LogCapture log;
    Tap("Prebooster", "Play");
    EXPECT_TRUE(manager->ShowingPopups().empty()) << "the pause popup went with it";
    EXPECT_EQ(gm->currentState, State::play);
    EXPECT_EQ(gm->currentLevel, 5);
    ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning; }, 10));
    EXPECT_GT(gm->dragableObjects.size(), fewer) << "a fresh pile";
    EXPECT_EQ(Placement("level_start"), "restart");
    EXPECT_FALSE(log.Contains("Game", engine::LogLevel::Error));
    EXPECT_TRUE(manager->StatePrebooster->shouldShowClose) << "back to its default on leaving";
}

// [SECTION] Buying boosters

class BuyBooster : public ResultFlow {
protected:
    /// The offer opened over a running level, as the in-level buttons open it.
    void OpenOffer(Booster booster, int price)
    {
        // The level has to be running before the offer opens, or there would be nothing for it to
        // pause.
        StartLevel(5);
        ASSERT_EQ(gm->currentState, State::play);
        // Price, amount, booster and grant callback are handed over before the popup loads. The
        // callback counts its runs and adds 3 to the extra time whichever booster is offered, so
        // the tests can check both the number of grants and their effect.
        manager->StateBuyBooster->SetUpData(price, 3, BoosterInfo::Of(booster), [this] {
            ++granted;
            GameData::IncreaseExtraTime(3);
        });
        manager->LoadPopup("BuyBooster", false, true, true);
        ASSERT_TRUE(WaitForPopup("BuyBooster"));
    }
    // How many times the offer has called its grant callback; it stays 0 unless something is
    // bought.
    int granted = 0;
};

TEST_F(BuyBooster, ShowsTheOfferAndPausesTheLevelUnderIt)
{
    OpenOffer(Booster::time, Constant::TIME_PRICE);
    StateBuyBooster* offer = manager->StateBuyBooster;
    EXPECT_EQ(offer->title->text(), "EXTRA TIME");
    EXPECT_EQ(offer->amountToBuy->text(), "x3");
    // The price passed in as TIME_PRICE, shown as plain digits.
    EXPECT_EQ(offer->coinToBuy->text(), "290");
    EXPECT_EQ(offer->icon->sprite, "icon_time_plus");
    EXPECT_FALSE(offer->description->text().empty());
    EXPECT_EQ(gm->currentState, State::pause);
    EXPECT_TRUE(manager->coinDisplay->activeInHierarchy());
    EXPECT_FALSE(manager->IsAvailableToResumeGameplay());
}

TEST_F(BuyBooster, WithTooFewCoinsBuyOpensTheShopAndNothingIsBought)
{
    // 100 coins are less than the 290 asked.
    SetCoins(100);
    // Stock is compared with its value from before, so the test does not depend on how many the
    // player starts with.
    const int stock = GameData::GetExtraTime();
    OpenOffer(Booster::time, Constant::TIME_PRICE);
    engine::LogCapture log;
    Tap("BuyBooster", "Buy");
    EXPECT_EQ(Top(), "Shop");
    EXPECT_TRUE(log.Contains("not built yet", engine::LogLevel::Warning)) << "the plain shop says so";
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(GameData::GetExtraTime(), stock);
    EXPECT_EQ(GameData::GetGem(), 100);

    // The shop lies over the offer, so closing it only uncovers the offer. The level resumes when
    // the last popup has gone.
    Tap("Shop", "Close");
    EXPECT_EQ(Top(), "BuyBooster");
    EXPECT_EQ(gm->currentState, State::pause) << "still over the offer";
    Tap("BuyBooster", "Close");
    EXPECT_TRUE(manager->ShowingPopups().empty());
    EXPECT_EQ(gm->currentState, State::play) << "closing over the level resumes it";
}

TEST_F(BuyBooster, BuyGrantsAtOnceCountsTheCoinsOffAndClosesJustAfter)
{
    // 300 less the price of 290 leaves 10.
    SetCoins(300);
    const int stock = GameData::GetExtraTime();
    OpenOffer(Booster::time, Constant::TIME_PRICE);
    // The short wait looks at the moment right after the press: the grant and the new balance are
    // already stored, and the shield is up while the display catches up.
    Tap("BuyBooster", "Buy", 0.05);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(GameData::GetExtraTime(), stock + 3) << "granted before the coins go";
    EXPECT_EQ(GameData::GetGem(), 10);
    EXPECT_TRUE(manager->IsShieldRaised());
    // About 0.35 seconds after the tap the display has counted down to 10 with the popup still
    // open; 0.6 seconds later it has closed.
    RunFor(0.3);
    EXPECT_EQ(CoinsShown(), "10");
    EXPECT_TRUE(manager->IsPopupShowing("BuyBooster"));
    RunFor(0.6);
    EXPECT_FALSE(manager->IsPopupShowing("BuyBooster"));
    EXPECT_EQ(gm->currentState, State::play);
}

TEST_F(BuyBooster, OverTheHomeScreenClosingResumesNothing)
{
    ASSERT_EQ(manager->CurrentStateName(), "Home");
    // Nothing is bought here, so the grant callback is empty.
    manager->StateBuyBooster->SetUpData(Constant::LIGHTNING_PRICE, 3, BoosterInfo::Of(Booster::lightning), [] {});
    manager->LoadPopup("BuyBooster", false, true, true);
    ASSERT_TRUE(WaitForPopup("BuyBooster"));
    // No level lies under the popup, so neither opening nor closing it may change the board's
    // state.
    EXPECT_EQ(gm->currentState, State::none);
    Tap("BuyBooster", "Close");
    EXPECT_EQ(gm->currentState, State::none);
    EXPECT_EQ(manager->StateBuyBooster->title->text(), "LIGHTNING");
}

// [SECTION] Coin display and shield

TEST_F(PreLevel, TheCoinDisplayShowsTheBalanceOnHomeAndItsPlusOpensTheShop)
{
    SetCoins(1234);
    // One frame lets the display take up the new balance before it is read.
    RunFrame();
    ASSERT_TRUE(manager->coinDisplay->activeInHierarchy());
    EXPECT_EQ(CoinsShown(), "1234");
    // The Shop button is looked up from two levels above the coin display, not from within it.
    engine::GameObject* layer = manager->coinDisplay->transform().parent()->parent()->gameObject();
    // Tap finds its root by state name, so this one is queued by hand with the layer as root. It
    // returns a message when the tap cannot be made, and the tap itself plays out in the RunFor
    // below.
    auto problem = testing_support::QueueTap(*pointer, *layer, "Shop");
    ASSERT_FALSE(problem) << *problem;
    RunFor(0.6);
    EXPECT_EQ(Top(), "Shop");
    EXPECT_TRUE(manager->coinDisplay->activeInHierarchy()) << "the shop deals in coins";
}

TEST_F(PreLevel, TheRaisedShieldSwallowsEveryTouch)
{
    Tap("Home", "Play");
    ASSERT_EQ(Top(), "Prebooster");
    manager->EnableShield();
    engine::GameObject* prebooster = StateObject("Prebooster");
    auto centre = testing_support::CentreOf(*prebooster, "Close");
    ASSERT_TRUE(centre);
    // At the centre of Close the topmost thing a tap meets is the shield and not the button.
    EXPECT_EQ(testing_support::WhatATapReaches(scene(), *centre), manager->Shield->gameObject());
    // The last argument says the button may be covered; otherwise Tap would itself report the
    // shield as a failure.
    Tap("Prebooster", "Close", 0.5, true);
    EXPECT_EQ(Top(), "Prebooster") << "the tap never reached the button";

    // The same tap works once the shield is down, so the shield alone had kept it from the button.
    manager->DisableShield();
    EXPECT_TRUE(testing_support::TapWouldReach(scene(), *prebooster, "Close"));
    Tap("Prebooster", "Close");
    EXPECT_EQ(Top(), "Home");
}

}  // namespace
}  // namespace screens_tests
