// The time-up and level-failed popups on the real board: continuing for coins or by a video,
// declining (twice when stars were earned), the counters, the fail popup's buttons by the failure
// record, skipping by coins or by a video, and restart or home past the interstitial gate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/PlayerFailData.h"
#include "data/SaveLoadManager.h"
#include "economy/StaticCoinPart.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "screens/ResultFlowFixture.h"
#include "screens/StateFail.h"
#include "screens/StateTimeUp.h"

namespace screens_tests {
namespace {

using State = GameManager::GamePlayState;
using SkipLevelOption = PlayerFailData::SkipLevelOption;

// Adds only typed access to the popup. The pointer is taken from the manager at each call, so the
// accessor needs a manager that is already built. The two milestone suites derive from this class
// to reuse it with parameters.
class TimeUpPopup : public ResultFlow {
protected:
    StateTimeUp* TimeUp() const { return manager->StateTimeUp; }
};

TEST_F(TimeUpPopup, OpensOnItsClockFaceOverTheCoinDisplayAndCountsTimeUps)
{
    // The count is stored before the level runs out, because opening the popup raises it. From 4
    // it becomes 5, one of the counts that are reported, so both lists must hold "TimeUp_5".
    SetInt("TimeUpCount", 4);
    SetCoins(250);
    TimeUpOn(5);
    EXPECT_TRUE(Shown("TimeUp", "ClockPart"));
    EXPECT_FALSE(Shown("TimeUp", "StarPart"));
    EXPECT_EQ(TimeUp()->TextCoinToContinue->text(), "100");
    EXPECT_TRUE(manager->coinDisplay->activeInHierarchy()) << "the popup deals in coins";
    EXPECT_EQ(CoinsShown(), "250");
    EXPECT_EQ(GameData::ReadInt("TimeUpCount", 0), 5);
    EXPECT_EQ(analytics->Count("TimeUp_5"), 1);
    EXPECT_EQ(limited->Count("TimeUp_5"), 1);
    const auto* end = analytics->Find("level_end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(std::get<std::string>(*end->parameters.Find("param_placement")), "time_up");
    // std::get throws if the parameter holds another type, so this also fixes that success is sent
    // as a bool and not as a number or a text.
    EXPECT_EQ(std::get<bool>(*end->parameters.Find("success")), false);
}

TEST_F(TimeUpPopup, ContinueForCoinsCountsTheCoinsOffThenGivesSixtySeconds)
{
    SetCoins(4999);
    TimeUpOn(5);
    // Follows one continue in time. At 0.05 s the number is on its way from 4999 to 4899 and
    // nothing is paid; by 0.35 s the count is over and the 100 coins are gone, with the popup
    // still open; by 0.55 s play is running again.
    Tap("TimeUp", "CoinContinue", 0.05);
    EXPECT_EQ(GameData::GetGem(), 4999) << "taken with the continue, not before";
    EXPECT_TRUE(manager->IsShieldRaised()) << "no touches while the coins count";
    EXPECT_NE(CoinsShown(), "4899") << "the number counts down rather than jumps";
    EXPECT_EQ(analytics->Count("CoinContinue"), 1);
    RunFor(0.3);
    EXPECT_EQ(CoinsShown(), "4899");
    EXPECT_EQ(GameData::GetGem(), 4899) << "taken once counted";
    EXPECT_TRUE(manager->IsPopupShowing("TimeUp"));
    RunFor(0.2);
    EXPECT_EQ(gm->currentState, State::play) << "0.1 s after the count the popup closes and play goes on";
    // The save is parsed back from the stored game data, not read off the running clock, so it
    // proves that the minute would survive a restart. The tolerance of 0.6 s allows for the time
    // the clock has run since play resumed.
    auto saved = SaveLoadManager::FromJson(GameData::GetGameData());
    ASSERT_TRUE(saved) << "the minute bought is kept in a board save";
    EXPECT_NEAR(saved->remainTime, 60, 0.6);
    EXPECT_FLOAT_EQ(clock->MAXTime(), 60) << "a fresh minute";
    EXPECT_NEAR(clock->RemainTime(), 60, 0.6);
    EXPECT_FALSE(clock->IsTimeUp());
    EXPECT_EQ(feedback.Count("Update Cut"), 1);
    EXPECT_EQ(GameData::ReadInt("ContinueCount", 0), 0) << "only the video continue counts";
    RunFor(0.5);
    EXPECT_TRUE(manager->ShowingPopups().empty());
}

// A kill at each write of the continue, or a failing disk there: the store holds the time-up (the
// coins, no board save) or the continue (the price paid, the board saved with its fresh minute),
// never the coins gone without the minute or the minute without the coins.
TEST_F(TimeUpPopup, ContinueForCoinsIsOneChangeOfTheStoreWhereverItIsCut)
{
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    ASSERT_TRUE(store.IsPersistent());
    const std::string file = store.FilePath();
    struct Stored {
        int coins;
        float saveSeconds;  // the saved clock; -1 without a save
        // The default comparison is exact for the float too. That works because the saved clock is
        // rounded to whole seconds when read, so 59.8 counts as 60, and a missing save is exactly
        // -1.
        bool operator==(const Stored&) const = default;
    };
    // Takes the store as a parameter, so the same two keys can be read from the store the game
    // uses and from a second one opened on its file.
    auto read = [](engine::PreferenceStore& s) {
        auto saved = SaveLoadManager::FromJson(s.GetString("gameData"));
        return Stored {s.GetInt("diamond"), saved ? std::round(saved->remainTime) : -1.0f};
    };
    const Stored before {500, -1};
    const Stored after {400, 60};
    int writes = 0;
    for (bool kill : {true, false}) {
        // Breaks the first write, then the second, and so on, until a round completes because the
        // continue makes fewer than nth writes. With two writes, rounds 1 and 2 are cut and round
        // 3 goes through. The bound of 20 only keeps the loop finite.
        for (int nth = 1; nth < 20; ++nth) {
            SCOPED_TRACE((kill ? "kill at write " : "failure at write ") + std::to_string(nth));
            SetCoins(before.coins);
            TimeUpOn(5);
            // Each round needs the same start. A completed round leaves 400 coins and a board save
            // behind, so the coins are set again, and this check makes sure that the new time-up
            // has removed the save.
            ASSERT_EQ(read(store), before) << "the time-up drops the board save";
            engine::LogCapture log;
            store.FailWriteForTest(nth, kill);
            bool cut = false;
            try {
                // Called directly and not through a tap, so the writes happen inside this call and
                // a simulated kill arrives in the catch below.
                TimeUp()->ContinueForCoins(100);
            } catch (const engine::PreferenceStore::StoreKilled&) {
                cut = true;
            }
            // Disarms the failure before anything else is written. In a round that completed, the
            // nth write has not happened yet and would otherwise strike the closing of the popup
            // or the next round's setup.
            store.FailWriteForTest(0);
            // The two kinds of failure show themselves differently: a kill throws, while a failing
            // disk lets the call return and can be told only by the error logged about the
            // rollback.
            const bool failed = cut || log.Contains("rolled back", engine::LogLevel::Error);
            // A second store on the same file sees just what reached the disk, as the game would
            // after a restart.
            engine::PreferenceStore reopened(file);
            const Stored onDisk = read(reopened);
            EXPECT_TRUE(onDisk == before || onDisk == after) << onDisk.coins << " coins, saved clock " << onDisk.saveSeconds;
            // Stricter than the check above: a cut continue must leave the old pair of values and
            // a completed one the new pair, so a failure that nevertheless took the coins is
            // caught.
            EXPECT_EQ(onDisk, failed ? before : after);
            EXPECT_EQ(read(store), onDisk) << "what the game reads matches the file";
            manager->ExitPopUpAll();
            RunFor(0.5);
            if (!failed) {
                // Only the kill rounds record the number. The completed round is one past the last
                // write, hence nth - 1: ending in round 3 means two writes.
                if (kill) writes = nth - 1;
                break;
            }
        }
    }
    EXPECT_GE(writes, 2) << "the coins and the board save are each a write";
}

TEST_F(TimeUpPopup, ContinueForCoinsWithTooFewOpensTheShopAndSpendsNothing)
{
    // One coin short of the price of 100, the closest amount that has to be refused.
    SetCoins(99);
    TimeUpOn(5);
    Tap("TimeUp", "CoinContinue");
    EXPECT_EQ(Top(), "Shop");
    EXPECT_TRUE(manager->IsPopupShowing("TimeUp")) << "the offer stays under the shop";
    EXPECT_EQ(GameData::GetGem(), 99);
    EXPECT_EQ(gm->currentState, State::pause);
}

TEST_F(TimeUpPopup, TheVideoContinueIsGreyWithoutAVideoAndContinuesWhenOneIsWatched)
{
    StartAds();
    // One continue is already stored, so the video makes it 2, a count that is reported; the check
    // for "Continue_2" depends on this start.
    SetInt("ContinueCount", 1);
    TimeUpOn(5);
    engine::ui::Button* video = TimeUp()->VideoContinue;
    auto* look = video->GetComponent<engine::ui::Image>();
    EXPECT_FALSE(video->interactable);
    EXPECT_EQ(look->sprite, TimeUp()->graySprite);
    Tap("TimeUp", "VideoContinue");
    EXPECT_TRUE(adapter->rewardShows.empty()) << "a grey button does nothing";

    // The popup is neither closed nor reopened here. It has to notice by itself, within two
    // frames, that a video has become ready, and then change both the button's state and its
    // sprite.
    RewardReady(true);
    RunFrames(2);
    EXPECT_TRUE(video->interactable);
    EXPECT_EQ(look->sprite, TimeUp()->videoSprite);
    Tap("TimeUp", "VideoContinue");
    // The tap only asks for the video. The popup, the clock and the counter may change only when
    // FinishReward reports that it was watched, which is why the popup must still be open at this
    // point.
    ASSERT_EQ(adapter->rewardShows, std::vector<std::string>{"MoreTime"});
    EXPECT_TRUE(manager->IsPopupShowing("TimeUp")) << "nothing before the reward";
    adapter->FinishReward(true);
    RunFor(0.5);
    EXPECT_FALSE(manager->IsPopupShowing("TimeUp"));
    EXPECT_EQ(gm->currentState, State::play);
    EXPECT_FLOAT_EQ(clock->MAXTime(), 60) << "a fresh minute";
    EXPECT_NEAR(clock->RemainTime(), 60, 0.6);
    EXPECT_EQ(GameData::ReadInt("ContinueCount", 0), 2);
    EXPECT_EQ(analytics->Count("Continue_2"), 1);
    EXPECT_EQ(analytics->Count("AdContinue"), 1);
    EXPECT_TRUE(TimeFromEventHelper::GetDateTimeExecuteEvent(StateTimeUp::FREE_CONTINUE).has_value());
}

TEST_F(TimeUpPopup, AVideoNotWatchedToTheEndChangesNothing)
{
    StartAds();
    TimeUpOn(5);
    RewardReady(true);
    RunFrames(2);
    Tap("TimeUp", "VideoContinue");
    adapter->FinishReward(false);
    RunFor(0.5);
    EXPECT_TRUE(manager->IsPopupShowing("TimeUp"));
    EXPECT_EQ(gm->currentState, State::pause);
    EXPECT_EQ(GameData::ReadInt("ContinueCount", 0), 0);
}

TEST_F(TimeUpPopup, DecliningWithStarsShowsWhatWillBeLostAndTheSecondDeclineFails)
{
    struct Case {
        int stars;
        float numberX, starX;
    };
    // The layout depends on the width of the number: with 12 stars the text and the star stand at
    // 115 and -112, with 3 stars closer together at 80 and -50. Running both cases on one popup
    // also shows that the second time-up resets what the first one left.
    for (auto c : {Case{12, 115, -112}, Case{3, 80, -50}}) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars");
        if (manager->CurrentStateName() != "Game") {
            manager->LoadState("Game");
            RunFor(0.4);
        }
        // The feedback log keeps growing over both cases, so the check below compares with the
        // count taken here instead of a fixed number.
        const int gameOvers = feedback.Count("GameOver");
        TimeUpOn(5, c.stars);
        Tap("TimeUp", "NoThanks");
        EXPECT_TRUE(manager->IsPopupShowing("TimeUp"));
        EXPECT_FALSE(manager->IsPopupShowing("Fail"));
        EXPECT_TRUE(TimeUp()->IsStarFaceShown());
        EXPECT_FALSE(Shown("TimeUp", "ClockPart"));
        EXPECT_EQ(TimeUp()->SadStarQuantity->text(), std::to_string(c.stars));
        EXPECT_FLOAT_EQ(TimeUp()->SadStarQuantity->rectTransform()->anchoredPosition().x, c.numberX);
        EXPECT_FLOAT_EQ(TimeUp()->StarImage->anchoredPosition().x, c.starX);
        EXPECT_FLOAT_EQ(TimeUp()->StarPart->transform().localScale().x, 1) << "grown in";
        EXPECT_EQ(feedback.Count("GameOver"), gameOvers + 1);

        Tap("TimeUp", "NoThanks");
        EXPECT_EQ(Top(), "Fail");
        EXPECT_FALSE(manager->IsPopupShowing("TimeUp"));
        EXPECT_EQ(gm->currentState, State::none);
        Tap("Fail", "Restart", 1.0);
    }
}

TEST_F(TimeUpPopup, DecliningWithoutStarsFailsAtOnceAndTheNextTimeUpStartsOnTheClockFace)
{
    TimeUpOn(5, 0);
    Tap("TimeUp", "NoThanks");
    EXPECT_EQ(Top(), "Fail");
    Tap("Fail", "Restart", 1.0);
    // The clock is set only once the restarted level has finished spawning, so the short time set
    // below applies to a board that is ready.
    ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning; }, 10));
    // Stars are given for the second time-up on purpose: the star face would have something to
    // show, yet it must wait for a decline.
    InLevelScreen()->StarCount = 2;
    clock->Init(0.3f, 300);
    ASSERT_TRUE(WaitForPopup("TimeUp"));
    EXPECT_TRUE(Shown("TimeUp", "ClockPart"));
    EXPECT_FALSE(TimeUp()->IsStarFaceShown());
}

// [SECTION] The failed popup

class FailPopup : public ResultFlow {
protected:
    /// Fails the running level through the time-up popup with the help options given.
    void FailWith(int failValue, SkipLevelOption option, int failuresBefore)
    {
        PlayerFailData& fails = gm->PlayerFailData();
        fails.failValue = failValue;
        fails.optionSkipLevel = static_cast<int>(option);
        fails.FailLevel = GameData::GetCurrentLevel();
        fails.FailTimes = failuresBefore;
        clock->Init(0.3f, 300);
        ASSERT_TRUE(WaitForPopup("TimeUp"));
        Tap("TimeUp", "NoThanks");
        ASSERT_EQ(Top(), "Fail");
    }
    /// The one of Home and the two skips the popup offers beside Restart.
    std::string Offered() const
    {
        // Joins the names of all the buttons shown. If two were offered at once the result would
        // be, for example, "BtnHome+BtnSkipByAds", which equals none of the expected values, and
        // with no button it is empty.
        std::string offered;
        for (const char* b : {"BtnHome", "BtnSkipByAds", "BtnSkipByCoin"})
            if (Shown("Fail", b)) offered += (offered.empty() ? "" : "+") + std::string(b);
        return offered;
    }
};

TEST_F(FailPopup, OffersHomeOrASkipByTheFailureRecord)
{
    struct Case {
        const char* why;
        SkipLevelOption option;
        int failuresBefore;
        bool videoSkipUsedToday;
        const char* offered;
    };
    // The order matters: the last case marks the day's video skip as used, and nothing in the loop
    // takes that back, so a FirstTimeAds case placed after it would be offered coins as well.
    const Case cases[] = {
        {"too few failures", SkipLevelOption::FullAds, 0, false, "BtnHome"},
        {"skipping off", SkipLevelOption::CantSkip, 1, false, "BtnHome"},
        {"videos only", SkipLevelOption::FullAds, 1, false, "BtnSkipByAds"},
        {"coins only", SkipLevelOption::FullCoin, 1, false, "BtnSkipByCoin"},
        {"first skip of the day by video", SkipLevelOption::FirstTimeAds, 1, false, "BtnSkipByAds"},
        {"the day's video skip used", SkipLevelOption::FirstTimeAds, 1, true, "BtnSkipByCoin"},
    };
    StartLevel(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.videoSkipUsedToday)
            TimeFromEventHelper::OnEventExecute(PlayerFailData::CANSKIPLEVELBYADS);
        FailWith(2, c.option, c.failuresBefore);
        EXPECT_EQ(Offered(), c.offered);
        EXPECT_TRUE(Shown("Fail", "Restart")) << "always";
        EXPECT_EQ(gm->PlayerFailData().FailTimes, c.failuresBefore + 1) << "this failure is recorded";
        // The stored form is the level, a comma and the number of failures, so one earlier failure
        // on level 5 gives "5,2".
        EXPECT_EQ(GameData::LevelFailData(), "5," + std::to_string(c.failuresBefore + 1));
        if (std::string(c.offered) == "BtnSkipByCoin") {
            EXPECT_EQ(dynamic_cast<StateFail*>(manager->FindPopupByName("Fail"))->SkipByCoinAmountText->text(), "100");
        }
        Tap("Fail", "Restart", 1.0);
        ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning; }, 10));
    }
    // The next UTC day the video skip is back.
    engine::DeviceClock::Advance(24 * 3600);
    // The arguments are those of the last case above, which offered the coin skip, so the new day
    // alone accounts for the different offer.
    FailWith(2, SkipLevelOption::FirstTimeAds, 1);
    EXPECT_EQ(Offered(), "BtnSkipByAds");
}

TEST_F(FailPopup, TheRemoteFailOptionsDecideFromTheFirstFailure)
{
    SetRemote({{"OptionLevelFail", std::string("1|15|2")}});
    gm->PlayerFailData().GetRemoteConfigData(FirebaseRemoteConfigMgr::OptionLevelFail());  // the new remote values
    StartLevel(5);
    // The level is failed by hand here, because FailWith would overwrite the threshold and the
    // option that have just been read from the remote value.
    clock->Init(0.3f, 300);
    ASSERT_TRUE(WaitForPopup("TimeUp"));
    Tap("TimeUp", "NoThanks");
    EXPECT_EQ(Offered(), "BtnSkipByCoin");
}

TEST_F(FailPopup, SkipByCoinsTakesTheCoinsWithTheCountAndWinsTheLevel)
{
    SetCoins(150);
    StartLevel(5);
    // With a threshold of 1 and no earlier failure, this first failure is already enough for the
    // skip. The price of 100 then leaves 50 of the 150 coins.
    FailWith(1, SkipLevelOption::FullCoin, 0);
    Tap("Fail", "BtnSkipByCoin", 0.05);
    // The price and the win are one change of the store, made once the coins are counted.
    EXPECT_EQ(GameData::GetGem(), 150);
    EXPECT_EQ(GameData::GetCurrentLevel(), 5) << "the level is won once the coins are counted";
    RunFor(0.5);
    EXPECT_EQ(CoinsShown(), "50");
    EXPECT_EQ(GameData::GetCurrentLevel(), 6);
    EXPECT_TRUE(gm->isComplete);
    EXPECT_TRUE(WaitForPopup("StatePiggyBankAnimation")) << "the winning sequence of level 6 takes over";
    EXPECT_FALSE(manager->IsPopupShowing("Fail"));
}

TEST_F(FailPopup, SkipByCoinsWithTooFewOpensTheShop)
{
    SetCoins(99);
    StartLevel(5);
    FailWith(1, SkipLevelOption::FullCoin, 0);
    Tap("Fail", "BtnSkipByCoin");
    EXPECT_EQ(Top(), "Shop");
    EXPECT_TRUE(manager->IsPopupShowing("Fail"));
    EXPECT_EQ(GameData::GetGem(), 99);
    EXPECT_EQ(GameData::GetCurrentLevel(), 5);
}

TEST_F(FailPopup, SkipByVideoWinsTheLevelOnceWatchedAndUsesUpTheDaysFreeSkip)
{
    StartAds();
    StartLevel(5);
    FailWith(1, SkipLevelOption::FirstTimeAds, 0);
    RewardReady(true);
    Tap("Fail", "BtnSkipByAds");
    ASSERT_EQ(adapter->rewardShows, std::vector<std::string>{"SkipLevelByAd"});
    // The video is first broken off and then shown again from the same popup. This checks that an
    // unrewarded video costs nothing and also that the button can still be used afterwards.
    adapter->FinishReward(false);
    RunFor(0.5);
    EXPECT_TRUE(manager->IsPopupShowing("Fail")) << "no reward, no skip";
    EXPECT_EQ(GameData::GetCurrentLevel(), 5);

    Tap("Fail", "BtnSkipByAds");
    adapter->FinishReward(true);
    RunFor(0.5);
    EXPECT_EQ(GameData::GetCurrentLevel(), 6);
    EXPECT_FALSE(gm->PlayerFailData().CanSkipByAds()) << "the free video skip is used for today";
    EXPECT_TRUE(WaitForPopup("StatePiggyBankAnimation"));
}

TEST_F(FailPopup, RestartAndHomeShowAnInterstitialOnlyPastTheGate)
{
    StartAds();
    struct Case {
        const char* button;
        bool gate;
        const char* placement;
    };
    // Each button is tried with the gate closed and then open. A null placement means that no
    // interstitial may be asked for; otherwise the name is the placement the ad must be shown
    // under.
    for (auto c : {Case{"Restart", false, nullptr}, Case{"Restart", true, "LoseRestart"}, Case{"BtnHome", false, nullptr},
                   Case{"BtnHome", true, "LoseHome"}}) {
        SCOPED_TRACE(testing::Message() << c.button << (c.gate ? " past the gate" : ""));
        // A round that ended with BtnHome leaves the home screen current, so the next one has to
        // return to the game first. The 0.4 s cover the 0.3 s a screen change takes.
        if (manager->CurrentStateName() != "Game") {
            manager->LoadState("Game");
            RunFor(0.4);
        }
        StartLevel(5);
        // A single failure stays far below the threshold of 100 and skipping is off as well, so
        // Home is the button offered beside Restart, as the BtnHome rounds need.
        FailWith(100, SkipLevelOption::CantSkip, 0);
        adapter->interstitialShows.clear();
        // An interstitial shown in an earlier round changes this number, so it goes back to 0 to
        // let every round start as if none had been shown.
        SetInt("InterShown", 0);
        GateOpen(c.gate);
        Tap("Fail", c.button, 1.0);
        if (c.placement) {
            ASSERT_EQ(adapter->interstitialShows, std::vector<std::string>{c.placement});
            EXPECT_TRUE(manager->IsPopupShowing("Fail")) << "waits for the ad";
            // While the ad is up, the level must be neither restarted nor left. Only
            // FinishInterstitial lets the chosen button's action go on.
            EXPECT_EQ(gm->currentState, State::none);
            adapter->FinishInterstitial(true);
            RunFor(0.6);
            // Remembered; the home screen then follows the first interstitial with the special
            // offer, once.
            const bool home = std::string(c.button) == "BtnHome";
            EXPECT_EQ(GameData::GetInterAdShown(), home ? -1 : 1);
            EXPECT_EQ(manager->IsPopupShowing("StateSpecialOffer"), home);
        } else {
            EXPECT_TRUE(adapter->interstitialShows.empty());
        }
        EXPECT_FALSE(manager->IsPopupShowing("Fail"));
        if (std::string(c.button) == "Restart") {
            EXPECT_EQ(manager->CurrentStateName(), "Game");
            EXPECT_EQ(gm->currentState, State::play);
            EXPECT_EQ(gm->currentLevel, 5) << "the same level again, without the pre-level popup";
            EXPECT_FALSE(manager->IsPopupShowing("Prebooster"));
        } else {
            EXPECT_EQ(manager->CurrentStateName(), "Home");
            EXPECT_EQ(gm->currentState, State::none);
            EXPECT_TRUE(gm->dragableObjects.empty());
        }
        ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning; }, 10));
    }
}

// [SECTION] The counters' milestones, by the count this time-up or continue makes

struct CounterRow {
    int before;     // the stored count before
    bool reported;  // the new count is a milestone
};

// The fixture is already a test class through its base, so only the parameter interface is added.
// Deriving from TestWithParam too would bring in a second testing::Test base.
class TimeUpMilestones : public TimeUpPopup, public ::testing::WithParamInterface<CounterRow> {};

// The stored count is always expected to rise by one, whether it is reported or not. On a
// milestone the event appears exactly once in each list, and in between it appears in neither.
TEST_P(TimeUpMilestones, TheTimeUpCountIsReportedToBothListsOnlyOnItsMilestones)
{
    const CounterRow row = GetParam();
    SetInt("TimeUpCount", row.before);
    TimeUpOn(5);
    const std::string name = "TimeUp_" + std::to_string(row.before + 1);
    EXPECT_EQ(GameData::ReadInt("TimeUpCount", 0), row.before + 1);
    EXPECT_EQ(analytics->Count(name), row.reported ? 1 : 0);
    EXPECT_EQ(limited->Count(name), row.reported ? 1 : 0);
}

// Rows name the count before the time-up, so the reported number is one higher: {4, true} stands
// for the fifth time-up. The table expects reports at 5, 7, 9, 10, 12, 15, 17, 18, 20, 22 and 25,
// and checks 1, 6, 11, 16, 19 and 26 as silent neighbours.
INSTANTIATE_TEST_SUITE_P(Counts, TimeUpMilestones,
                         ::testing::Values(CounterRow{0, false}, CounterRow{4, true}, CounterRow{5, false}, CounterRow{6, true},
                                           CounterRow{8, true}, CounterRow{9, true}, CounterRow{10, false},
                                           CounterRow{11, true}, CounterRow{14, true}, CounterRow{15, false},
                                           CounterRow{16, true}, CounterRow{17, true}, CounterRow{18, false},
                                           CounterRow{19, true}, CounterRow{21, true}, CounterRow{24, true},
                                           CounterRow{25, false}));

// Kept apart from the time-up suite because its milestones differ and its reports go to one list
// only; the row type is shared.
class ContinueMilestones : public TimeUpPopup, public ::testing::WithParamInterface<CounterRow> {};

// Continues by a video are the ones counted.
TEST_P(ContinueMilestones, TheContinueCountIsReportedOnlyOnItsMilestones)
{
    const CounterRow row = GetParam();
    StartAds();
    SetInt("ContinueCount", row.before);
    TimeUpOn(5);
    RewardReady(true);
    RunFrames(2);
    Tap("TimeUp", "VideoContinue");
    adapter->FinishReward(true);
    RunFor(0.5);
    // Asserted first, because the counter checks mean something only if the video really led to a
    // continue.
    ASSERT_FALSE(manager->IsPopupShowing("TimeUp"));
    const std::string name = "Continue_" + std::to_string(row.before + 1);
    EXPECT_EQ(GameData::ReadInt("ContinueCount", 0), row.before + 1);
    EXPECT_EQ(analytics->Count(name), row.reported ? 1 : 0);
    EXPECT_EQ(limited->Count(name), 0) << "continues go to the main list only";
    // This event comes with each video continue, so it is expected in the silent rows too; only
    // the numbered event depends on the milestones.
    EXPECT_EQ(analytics->Count("AdContinue"), 1);
}

// As above, the new count is one higher than the row's: reports are expected at 2, 4, 6, 8 and 10,
// and none at 1, 3, 9 and 11. The last row shows that the tenth continue is not followed by a
// report for the eleventh.
INSTANTIATE_TEST_SUITE_P(Counts, ContinueMilestones,
                         ::testing::Values(CounterRow{0, false}, CounterRow{1, true}, CounterRow{2, false}, CounterRow{3, true},
                                           CounterRow{5, true}, CounterRow{7, true}, CounterRow{8, false},
                                           CounterRow{9, true}, CounterRow{10, false}));

}  // namespace
}  // namespace screens_tests
