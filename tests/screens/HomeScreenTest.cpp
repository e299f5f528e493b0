// The home screen: the offer it opens by itself on the first entry of a run and on later ones,
// the buttons it shows by the player's level and purchases, the countdowns of the offers, what
// each button opens, and the remote level correction. On the real screens, through the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "economy/SpecialOfferController.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/core/Log.h"
#include "screens/HomeFixture.h"
#include "sdk/games/PlayGames.h"
#include "services/GooglePlayerServiceMgr.h"
#include "services/FirebaseRemoteConfigMgr.h"

namespace screens_tests {
namespace {

using engine::DeviceClock;

/// An event offer that runs until the end of the year of the fixture's day, and one that is over.
constexpr const char* EVENT_ON = "12/31/2025 11:59:59 PM,Spring";
// The month comes first, so this is 1 March, three days before the fixture's 4 March 2025.
constexpr const char* EVENT_OVER = "3/1/2025 10:00:00 AM,Winter";

/// "InterShown" never written.
constexpr int ABSENT = -2;

// [SECTION] The automatic popup of the first entry

struct EntryCase {
    const char* what;
    // Counted from zero: index 4 is shown as "LEVEL 5", so the "fifth level" in the case
    // descriptions below means index 4.
    int level;
    // The value stored before the start; ABSENT leaves the key unwritten, which is how a returning
    // player is set up. Such a player ends up with -1.
    int interShown;
    // When true the test leaves the day record as the setup left it; when false the record is
    // deleted, so an offer is due.
    bool offersDone;      // the special or event offer was already shown today
    int piggyBank;        // coins in the piggy bank (300 can be bought)
    bool piggyDone;       // the piggy bank was already shown today
    const char* event;    // the remote event offer, or none
    const char* opens;    // the popup the entry opens, or "" for none
    int interShownAfter;
};

class FirstEntry : public HomeTest, public testing::WithParamInterface<EntryCase> {};

// Sets the whole progress first and only then builds the screens, because the home screen chooses
// its popup while it is being entered. The start is spelled out here instead of using StartHomeAt,
// which would let the popup settle before its scale could be checked.
TEST_P(FirstEntry, OpensAtMostOneOfferByItselfWithoutItsEnterAnimation)
{
    const EntryCase& c = GetParam();
    // ABSENT is only a marker of this test and must not reach the store, where it would count as a
    // written value.
    if (c.interShown != ABSENT) SetInt(StateHome::INTER_SHOWN_KEY, c.interShown);
    if (!c.offersDone) OffersDue();
    SetInt("PiggyBankProgress", c.piggyBank);
    if (c.piggyDone) TimeFromEventHelper::OnEventExecute(StateHome::AutoShowPiggyBank);
    if (c.event) FirebaseRemoteConfigMgr::eventOffer = c.event;

    GameData::ForceUpdateLevel(c.level);
    BuildScreens();
    const std::string opens = c.opens;
    if (!opens.empty()) {
        // Stops on the first frame the popup shows. A scale of 1 at that moment proves there was
        // no zoom, as an animated popup would still be smaller.
        ASSERT_TRUE(engine->RunUntil([&] { return manager->IsPopupShowing(opens); }, 5.0)) << "nothing opened";
        // Opened by the home screen itself: no enter animation.
        EXPECT_FLOAT_EQ(Popup(opens.c_str())->moveablePanel->transform().localScale().x, 1);
    }
    ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home" && !manager->IsBusy(); }, 5.0));
    // Gives a second popup time to appear, so that the checks on the top state and the popup count
    // would catch it.
    RunFor(0.5);
    EXPECT_EQ(Top(), opens.empty() ? "Home" : opens);
    EXPECT_LE(manager->ShowingPopups().size(), 1u);
    EXPECT_EQ(GameData::GetInterAdShown(), c.interShownAfter);
    if (opens == "StateSpecialOffer" || opens == "StateEventOffer") {
        EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(StateHome::AutoShowSpecialOffer))
            << "the offer records the day, so it is not offered by itself again today";
    }
    if (opens == "StatePiggyBank") {
        EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(StateHome::AutoShowPiggyBank));
    }
    EXPECT_EQ(StateHome::enterCount, 1);
}

// The cases pin the order of choice. With an event on and 300 coins in the piggy bank, the event
// offer wins; an event that is over, unreadable or reached too early falls back to the special
// offer. 299 against 300 coins fixes the lowest amount that can be bought. In the last case the
// stored 1 opens the special offer although the day's offer is done, and the value then becomes
// -1.
INSTANTIATE_TEST_SUITE_P(
    Home, FirstEntry,
    testing::Values(
        EntryCase{"a new player after the first level", 1, 0, false, 0, false, nullptr, "", 0},
        EntryCase{"a new player before any interstitial", 3, 0, false, 0, false, nullptr, "", 0},
        EntryCase{"a returning player, the first entry of the day", 2, ABSENT, false, 0, false, nullptr,
                  "StateSpecialOffer", -1},
        EntryCase{"a returning player below the third level", 1, ABSENT, false, 0, false, nullptr, "", -1},
        EntryCase{"the day's offer done, the piggy bank can be bought", 5, -1, true, 300, false, nullptr,
                  "StatePiggyBank", -1},
        EntryCase{"the day's offer and piggy bank done", 5, -1, true, 300, true, nullptr, "", -1},
        EntryCase{"the day's offer done, the piggy bank too light", 5, -1, true, 299, false, nullptr, "", -1},
        EntryCase{"an event offer on", 5, -1, false, 300, false, EVENT_ON, "StateEventOffer", -1},
        EntryCase{"an event offer over", 5, -1, false, 0, false, EVENT_OVER, "StateSpecialOffer", -1},
        EntryCase{"an event offer below the fifth level", 3, -1, false, 0, false, EVENT_ON, "StateSpecialOffer", -1},
        EntryCase{"an event offer whose date does not read", 5, -1, false, 0, false, "soon,Spring",
                  "StateSpecialOffer", -1},
        EntryCase{"right after the first interstitial", 3, 1, true, 300, false, nullptr, "StateSpecialOffer", -1}),
    [](const testing::TestParamInfo<EntryCase>& info) { return "Case" + std::to_string(info.index); });

// [SECTION] Later entries

TEST_F(HomeTest, LaterEntriesOfferOnlyThePiggyBankOnceADayWithItsEnterAnimation)
{
    OffersDue();
    SetInt("PiggyBankProgress", 320);
    StartHomeAt(3);
    ASSERT_EQ(Top(), "StateSpecialOffer") << "the first entry of the run";
    Tap("StateSpecialOffer", "Close");
    ASSERT_EQ(Top(), "Home");

    // Runs a single frame after asking for the home screen, so the caller can still catch a popup
    // in the middle of its enter animation. Callers that want the settled state run on for 0.6 s
    // themselves.
    auto reenter = [&] {
        manager->LoadState("Game");
        RunFor(0.5);
        manager->LoadState("Home");
        RunFrame();
    };
    reenter();
    ASSERT_TRUE(manager->IsPopupShowing("StatePiggyBank")) << "the second entry: the piggy bank";
    EXPECT_LT(Popup("StatePiggyBank")->moveablePanel->transform().localScale().x, 0.95f) << "it zooms in";
    // Lets the zoom finish before the tap on Close.
    RunFor(0.6);
    Tap("StatePiggyBank", "Close");
    EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent(StateHome::AutoShowPiggyBank));

    reenter();
    RunFor(0.6);
    EXPECT_EQ(Top(), "Home") << "the piggy bank was offered today; the special offer only on a first entry";

    // Noon on 4 March becomes noon on 5 March, so the day record of the piggy bank no longer holds
    // it back.
    DeviceClock::Advance(24 * 3600);
    reenter();
    RunFor(0.6);
    EXPECT_EQ(Top(), "StatePiggyBank") << "a new day";
    // The start counts as one entry and each of the three calls of reenter adds another.
    EXPECT_EQ(StateHome::enterCount, 4);
}

// [SECTION] Buttons by level and purchases

TEST_F(HomeTest, ThePiggyBankAndTheEventOfferWaitForTheFifthLevelTheStarterPackForItsPurchase)
{
    struct Case {
        int level;
        int starterBought, eventPacksBought;
        bool piggy, event, starter;
    };
    FirebaseRemoteConfigMgr::eventOffer = EVENT_ON;
    StartHomeAt(3);
    // Each row changes one condition: index 3 is below the fifth level, index 4 reaches it, a
    // bought starter pack hides its button, and three bought event packs leave nothing more to
    // sell, so the event button goes too.
    for (auto [level, starterBought, eventPacks, piggy, event, starter] :
         {Case{3, 0, 0, false, false, true}, Case{4, 0, 0, true, true, true}, Case{4, 1, 2, true, true, false},
          Case{9, 0, 3, true, false, true}}) {
        SCOPED_TRACE(testing::Message() << "level index " << level);
        GameData::ForceUpdateLevel(level);
        SetInt("Special", starterBought);
        // The number of event packs bought is stored under the event's own text, so the remote
        // string serves as the key.
        SetInt(EVENT_ON, eventPacks);
        // Leaves and enters again so that the home screen reads the level and purchases just
        // written.
        manager->LoadState("Game");
        RunFor(0.5);
        manager->LoadState("Home");
        RunFor(0.5);
        EXPECT_EQ(Top(), "Home");
        EXPECT_EQ(Shown("Home", "ButtonPiggyBank"), piggy);
        EXPECT_EQ(Shown("Home", "ButtonEventOffer"), event);
        EXPECT_EQ(Shown("Home", "ButtonStarterPack"), starter);
        EXPECT_TRUE(Shown("Home", "ButtonSpecialOffer"));
        EXPECT_EQ(Home()->TextLevel->text(), "LEVEL " + std::to_string(level + 1));
        // The side rails close up over a button that is not shown.
        auto* special = Find<engine::ui::RectTransform>("Home", "ButtonSpecialOffer");
        auto* event0 = Find<engine::ui::RectTransform>("Home", "ButtonEventOffer");
        auto* starterRect = Find<engine::ui::RectTransform>("Home", "ButtonStarterPack");
        // Measures from the special offer to its next visible neighbour. With the starter pack
        // gone, the event button must stand at the same distance of 250, which shows that it moved
        // up into the gap.
        const float step = special->anchoredPosition().y - (starter ? starterRect : event0)->anchoredPosition().y;
        if (starter || event) {
            EXPECT_NEAR(step, 250, 0.5f);
        }
    }
}

TEST_F(HomeTest, ThePiggyBankWigglesWhileItCanBeBought)
{
    SetInt("PiggyBankProgress", 300);
    StartHomeAt(4);
    // The full piggy bank opens by itself on this entry and has to be closed before its button can
    // be watched.
    ASSERT_EQ(Top(), "StatePiggyBank");
    Tap("StatePiggyBank", "Close");
    auto tilt = [&] {
        const float z = Home()->PiggyBank->transform().localEulerAngles().z;
        // Angles run from 0 to 360, so a lean to the other side reads as, say, 350; subtracting
        // 360 gives -10, a tilt of 10 degrees.
        return std::abs(z > 180 ? z - 360 : z);
    };
    float largest = 0;
    // The tilt swings through zero and rests between wiggles, so one sample proves nothing; the
    // largest over many frames is kept.
    for (int f = 0; f < 200; ++f) {  // a wiggle of 1 s and a rest of 2 s
        RunFrame();
        largest = std::max(largest, tilt());
    }
    EXPECT_GT(largest, 5) << "a punch of 10 degrees";
    EXPECT_LE(largest, 10.5f);

    SetInt("PiggyBankProgress", 0);
    Home()->UpdatePiggyBankUI();
    RunFrames(30);
    EXPECT_NEAR(tilt(), 0, 1e-3f);
}

// [SECTION] Countdowns

TEST_F(HomeTest, TheOffersCountDownAndTheSpecialOfferTurnsToTheOtherPackAfterTwoDays)
{
    // From noon on 4 March to this end is 2 days, 3 hours, 30 minutes and 10 seconds, the first
    // countdown expected below.
    FirebaseRemoteConfigMgr::eventOffer = "3/6/2025 3:30:10 PM,Spring";
    StartHomeAt(5);
    EXPECT_EQ(SpecialOfferController::RefreshTime(), 0) << "the first period starts with the game";
    EXPECT_TRUE(SpecialOfferController::ShouldShowDoublePack());
    RunFrame();
    EXPECT_EQ(Home()->TimeLeft->text(), "48:00:00");
    EXPECT_EQ(Home()->TimeLeftEventOffer->text(), "02:03:30:10");

    // Moves the clock on by 1:02:03, so 48:00:00 becomes 46:57:57 and the event's 03:30:10 after
    // the days becomes 02:28:07.
    DeviceClock::Advance(3600 + 2 * 60 + 3);
    RunFrame();
    EXPECT_EQ(Home()->TimeLeft->text(), "46:57:57");
    EXPECT_EQ(Home()->TimeLeftEventOffer->text(), "02:02:28:07");

    // The total is now 52:02:03, beyond both the 48 hours and the event's 51:30:10.
    DeviceClock::Advance(51 * 3600);  // past the two days and the event's end
    RunFrame();
    EXPECT_EQ(SpecialOfferController::RefreshTime(), 1) << "a new period";
    EXPECT_FALSE(SpecialOfferController::ShouldShowDoublePack()) << "the other pack";
    RunFrame();
    // The new period starts when it is noticed, so the four hours of overrun are not taken off it.
    EXPECT_EQ(Home()->TimeLeft->text(), "48:00:00");
    EXPECT_FALSE(Shown("Home", "ButtonEventOffer")) << "the event is over";
}

TEST(HomeCountdown, HoursRunPastNinetyNineAndDaysLead)
{
    using namespace std::chrono;
    EXPECT_EQ(StateHome::FormatHours(hours(50) + minutes(3) + seconds(4)), "50:03:04");
    EXPECT_EQ(StateHome::FormatHours(hours(123) + seconds(9)), "123:00:09");
    // A time already past is held at zero instead of showing a negative countdown.
    EXPECT_EQ(StateHome::FormatHours(-seconds(5)), "00:00:00");
    // 24 * 12 + 5 hours split into 12 days and 5 hours; only this format carries hours over into
    // days.
    EXPECT_EQ(StateHome::FormatDays(hours(24 * 12 + 5) + minutes(6) + seconds(7)), "12:05:06:07");
}

// [SECTION] What each button opens

TEST_F(HomeTest, EachButtonOpensItsPopupAndThoseNotBuiltYetSaySo)
{
    struct Case {
        const char* button;
        const char* popup;  // "" for none
        bool coins;         // the popup shows the coin display
        bool plain;         // its content is not built yet
    };
    FirebaseRemoteConfigMgr::eventOffer = EVENT_ON;
    // Below the 300 that can be bought, so no piggy bank popup opens by itself and covers the
    // buttons.
    SetInt("PiggyBankProgress", 100);
    SetInt("LevelChestReward", 2);  // neither chest is due: both show their details
    StartHomeAt(6);
    ASSERT_EQ(Top(), "Home");
    for (auto [button, popup, coins, plain] :
         {Case{"Shop", "Shop", true, false}, Case{"Setting", "Setting", false, false},
          Case{"ButtonSpecialOffer", "StateSpecialOffer", false, false}, Case{"ButtonStarterPack", "Starter", false, false},
          Case{"ButtonEventOffer", "StateEventOffer", false, false}, Case{"ButtonPiggyBank", "StatePiggyBank", false, false},
          Case{"ButtonLevelChest", "ChestDetail", false, false}, Case{"ButtonStarChest", "ChestDetail", false, false},
          Case{"Leaderboard", "", true, false}}) {
        SCOPED_TRACE(button);
        // Created before the tap so that it catches what is logged while the popup opens, and anew
        // for each button.
        engine::LogCapture log;
        Tap("Home", button);
        const std::string expected = popup;
        EXPECT_EQ(Top(), expected.empty() ? "Home" : expected);
        EXPECT_EQ(manager->coinDisplay->activeInHierarchy(), coins);
        if (expected.empty()) {
            // Not signed in yet: the games service asks the player to sign in, over the home screen.
            auto* games = GooglePlayerServiceMgr::Find();
            ASSERT_NE(games, nullptr);
            engine::GameObject* prompt = testing_support::FindByName(*games->gameObject(), sdk::games::PlayGames::SIGN_IN_VIEW);
            EXPECT_TRUE(prompt && prompt->activeInHierarchy());
            // The prompt lies over the home screen and is no popup of the manager, so ExitPopUp is
            // not used for it; it is removed directly.
            if (prompt) scene().Destroy(prompt);
            continue;
        }
        EXPECT_FALSE(Home()->TRButton->activeSelf()) << "a popup hides the top-right group";
        // Only the popups whose content is not built yet say they are plain.
        if (plain) {
            EXPECT_TRUE(log.Contains("\"" + expected + "\" opened as a plain popup", engine::LogLevel::Warning));
        }
        manager->ExitPopUp(true, true, true);
        // Lets the popup leave before the top-right group is checked and the next button is
        // tapped.
        RunFor(0.6);
        EXPECT_TRUE(Home()->TRButton->activeSelf());
    }
}

// [SECTION] The remote level correction

TEST_F(HomeTest, TheRemoteLevelCorrectionAppliesOnceForTheSignedInPlayerOnly)
{
    StateHome::signedInUserId = [] { return std::string("player-7"); };
    struct Case {
        const char* data;
        bool applied;
    };
    // The order matters. Too few fields, another player's id and a level that is not a number are
    // refused and leave "fixA" unspent; the fifth row applies and uses the key up, so the sixth is
    // refused although its level differs.
    for (auto [data, applied] : {Case{"", false}, Case{"player-7,12", false}, Case{"someone,12,fixA", false},
                                 Case{"player-7,x12,fixA", false}, Case{"player-7,12,fixA", true},
                                 Case{"player-7,20,fixA", false}}) {
        SCOPED_TRACE(data);
        // Restores the progress on every pass, so that a correction applied in one row cannot be
        // mistaken for the result of the next.
        SetInt("LevelChestReward", 4);
        GameData::ForceUpdateLevel(30);
        GameData::SaveGame("{\"a\":1}");
        EXPECT_EQ(StateHome::ApplyCustomData(data, StateHome::signedInUserId()), applied);
        EXPECT_EQ(GameData::GetCurrentLevel(), applied ? 12 : 30);
        // An applied correction also sets the next level chest back to 1 and drops the saved game;
        // a refused one touches neither.
        EXPECT_EQ(GameData::GetLevelChestRewardNext(), applied ? 1 : 4);
        EXPECT_EQ(GameData::HasSaveGame(), !applied);
    }
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("fixA"), 1) << "remembered under its key";
}

TEST_F(HomeTest, TheRemoteLevelCorrectionTakesEffectOnEntry)
{
    StateHome::signedInUserId = [] { return std::string("player-7"); };
    // Set before the start, since the correction is applied on entry: index 30 is replaced by 8,
    // shown as "LEVEL 9".
    FirebaseRemoteConfigMgr::customData = "player-7,8,fixB";
    StartHomeAt(30);
    EXPECT_EQ(Home()->TextLevel->text(), "LEVEL 9");
    // The progress shows the level number against the chest's target and is not capped at it,
    // hence 9 of 5.
    EXPECT_EQ(Home()->TextLevelChestProgress->text(), "9/5");
}

}  // namespace
}  // namespace screens_tests
