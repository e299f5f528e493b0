/*
 * Pins down how GameData keeps the player's progress, stocks and switches in the preference store.
 * The fixture's tests run on a real store in a temporary folder, which SetUp opens and TearDown
 * closes, so what one test writes is gone for the next. Values go in through GameData's static
 * functions and are read back the same way or straight from the store under the raw key, which
 * fixes the stored names as well. Notifications are counted through scoped subscriptions and
 * analytics through recording hooks. The last section writes entries of the wrong type and checks
 * how reading repairs them.
 */
#include "data/GameData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "data/AnalyticsBridge.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/FeedbackSettings.h"
#include "harness/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using testing_support::TempDir;

namespace {

// A real store in a temporary folder; analytics events and sessions are recorded.
class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::Open(_dir.File("prefs.db"));
        // Both hooks are static and capture this fixture, so TearDown has to clear them before it
        // is destroyed; left in place they would write into dead vectors.
        AnalyticsBridge::trackEvent = [this](const std::string& name) { events.push_back(name); };
        AnalyticsBridge::logSession = [this](int n) { sessions.push_back(n); };
    }
    void TearDown() override
    {
        AnalyticsBridge::trackEvent = nullptr;
        AnalyticsBridge::logSession = nullptr;
        PreferenceStore::Close();
    }
    static PreferenceStore& Store() { return PreferenceStore::Current(); }
    // Closing and opening the same file makes later reads come from what was really saved, not
    // from values held in memory.
    void Reopen()
    {
        PreferenceStore::Close();
        PreferenceStore::Open(_dir.File("prefs.db"));
    }

    std::vector<std::string> events;
    std::vector<int> sessions;

private:
    // The folder lives as long as the fixture, so it is still there when TearDown closes the
    // store.
    TempDir _dir;
};

// Counts the calls of every notification while alive.
struct NotificationCounts {
    int gem = 0, hint = 0, freeze = 0, extraTime = 0, lightning = 0, level = 0;
    // Declared after the counters because members are destroyed in reverse order: the
    // subscriptions end first, and no callback can reach a counter that is gone. The callbacks
    // hold this, so an instance has to stay where it was built.
    engine::ScopedSubscription<> subs[6];
    NotificationCounts()
        : subs{{GameData::OnGemCountChanged, [this] { ++gem; }},
               {GameData::OnHintCountChanged, [this] { ++hint; }},
               {GameData::OnFreezeCountChanged, [this] { ++freeze; }},
               {GameData::OnExtraTimeCountChanged, [this] { ++extraTime; }},
               {GameData::OnLightningCountChanged, [this] { ++lightning; }},
               {GameData::OnLevelChanged, [this] { ++level; }}}
    {
    }
    int Total() const { return gem + hint + freeze + extraTime + lightning + level; }
};

}  // namespace

// [SECTION] The key table

TEST_F(GameDataTest, EmptyStoreReadsEveryDefaultAndWritesNothing)
{
    // std::function takes both GameData's plain getters and the lambdas that turn a bool or a text
    // length into an int, so one table holds them all. The name is just the label printed on a
    // failure.
    struct Case { const char* name; std::function<int()> read; int expected; };
    // The four stocks start at 5, 5, 3 and 3, which makes the 16 of the booster total. A tutorial
    // name that nobody defined reads as 1, so a new tutorial counts as not yet shown without any
    // setup.
    const std::vector<Case> cases = {
        {"level", GameData::GetCurrentLevel, 0},
        {"startIndex", GameData::GetCurrentStartIndex, 0},
        {"diamond", GameData::GetGem, 0},
        {"hint", GameData::GetHint, 5},
        {"freeze", GameData::GetFreeze, 5},
        {"xtime", GameData::GetExtraTime, 3},
        {"lightning", GameData::GetLightning, 3},
        {"all boosters", GameData::GetAllBoosterCount, 16},
        {"LevelChestReward", GameData::GetLevelChestRewardNext, 1},
        {"StarChestProgress", GameData::GetStarChestProgress, 0},
        {"StarMultipleCount", GameData::GetStarMultipleCount, 3},
        {"session", GameData::GetSessions, 0},
        {"sound", [] { return int(GameData::GetIsSound()); }, 1},
        {"vibrate", [] { return int(GameData::GetIsVibrate()); }, 1},
        {"firstSplash", [] { return int(GameData::IsFirstSplash()); }, 1},
        {"isLoginLB", [] { return int(GameData::IsLoginedLB()); }, 0},
        {"InterShown", GameData::GetInterAdShown, 0},
        {"HasInterAdShownKey", [] { return int(GameData::HasInterAdShownKey()); }, 0},
        {"HintBoosterAnim", [] { return int(GameData::ShouldShowHintBoosterAnim()); }, 1},
        {"FreezeBoosterAnim", [] { return int(GameData::ShouldShowFreezeBoosterAnim()); }, 1},
        {"hint_tut", [] { return GameData::CanShowTut(GameData::HINT_TUT); }, 1},
        {"freeze_tut", [] { return GameData::CanShowTut(GameData::FREEZE_TUT); }, 1},
        {"lightning_tut", [] { return GameData::CanShowTut(GameData::LIGHTNING_TUT); }, 1},
        {"time_tut", [] { return GameData::CanShowTut(GameData::TIME_TUT); }, 1},
        {"a tutorial never named", [] { return GameData::CanShowTut("no_such_tut"); }, 1},
        {"gameData", [] { return int(GameData::HasSaveGame()); }, 0},
        {"gameData text", [] { return int(GameData::GetGameData().size()); }, 0},
        {"LevelFailData", [] { return int(GameData::LevelFailData().size()); }, 0},
        {"isOld", [] { return int(GameData::IsOldUser()); }, 0},
        {"autoFill", [] { return int(GameData::IsAutoFill()); }, 1},
        {"liveMode", [] { return int(GameData::IsLiveMode()); }, 1},
        {"finishTut", [] { return int(GameData::IsFinishTutorial()); }, 0},
        {"sharedFacebook", [] { return int(GameData::IsSharedFacebook()); }, 0},
        {"sharedTwitter", [] { return int(GameData::IsShareTwitter()); }, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.read(), c.expected) << c.name;
    EXPECT_TRUE(Store().Keys().empty()) << "a read must not write its default back";
}

TEST_F(GameDataTest, TutorialFlagNamesAreTheStoredKeys)
{
    // These strings are the keys on disk. Changing one would leave a saved flag unread, and a
    // tutorial already seen would read as 1 again.
    EXPECT_EQ(GameData::HINT_TUT, "hint_tut");
    EXPECT_EQ(GameData::FREEZE_TUT, "freeze_tut");
    EXPECT_EQ(GameData::LIGHTNING_TUT, "lightning_tut");
    EXPECT_EQ(GameData::TIME_TUT, "time_tut");
}

TEST_F(GameDataTest, EveryWriteLandsUnderItsKey)
{
    struct Case { const char* key; std::function<void()> write; int stored; };
    // Stored values start from the default, not from 0: hint goes 5 + 2 = 7 and xtime 3 + 1 = 4.
    // The two animation entries store 1 once shown, the opposite sense of the ShouldShow
    // questions.
    const std::vector<Case> cases = {
        {"level", [] { GameData::ForceUpdateLevel(7); }, 7},
        {"startIndex", [] { GameData::IncreaseStartIndex(12); }, 12},
        {"diamond", [] { GameData::IncreaseGem(250); }, 250},
        {"hint", [] { GameData::IncreaseHint(2); }, 7},
        {"freeze", [] { GameData::IncreaseFreeze(-5); }, 0},
        {"xtime", [] { GameData::IncreaseExtraTime(1); }, 4},
        {"lightning", [] { GameData::IncreaseLightning(-1); }, 2},
        {"LevelChestReward", [] { GameData::ResetLevelChestProgress(); }, 1},
        {"StarChestProgress", [] { GameData::IncreaseStarChestProgress(40); }, 40},
        {"StarMultipleCount", [] { GameData::IncreaseStarMultipleCount(-1); }, 2},
        {"session", [] { GameData::IncreaseSession(); }, 1},
        {"sound", [] { GameData::SetIsSound(false); }, 0},
        {"vibrate", [] { GameData::SetIsViBrate(false); }, 0},
        {"firstSplash", [] { GameData::FirstSplash(); }, 0},
        {"isLoginLB", [] { GameData::LoginLB(); }, 1},
        {"InterShown", [] { GameData::SetInterAdShown(-1); }, -1},
        {"HintBoosterAnim", [] { GameData::ShowHintBoosterAnim(); }, 1},
        {"FreezeBoosterAnim", [] { GameData::ShowFreezeBoosterAnim(); }, 1},
        {"lightning_tut", [] { GameData::SetShowTut(GameData::LIGHTNING_TUT, 0); }, 0},
        {"isOld", [] { GameData::SetOldUser(); }, 1},
        {"autoFill", [] { GameData::SetAutoFill(false); }, 0},
        {"liveMode", [] { GameData::SetLiveMode(false); }, 0},
        {"finishTut", [] { GameData::FinishTutorial(); }, 1},
        {"sharedFacebook", [] { GameData::ShareFacebook(); }, 1},
        {"sharedTwitter", [] { GameData::ShareTwitter(); }, 1},
    };
    for (const auto& c : cases) {
        // Each row needs an empty store, since the check wants exactly one key. No row expects
        // INT_MIN, so as the fallback it makes a missing entry fail.
        Store().DeleteAll();
        c.write();
        EXPECT_EQ(Store().Keys(), std::vector<std::string>{c.key}) << c.key << ": one entry, under exactly this key";
        EXPECT_EQ(Store().GetInt(c.key, INT_MIN), c.stored) << c.key;
    }

    Store().DeleteAll();
    GameData::SaveGame("{\"remainTime\":12.5}");
    // LevelFailData has two forms: with a text it writes, without one it reads.
    GameData::LevelFailData("3,2");
    EXPECT_EQ(Store().GetString("gameData"), "{\"remainTime\":12.5}");
    EXPECT_EQ(Store().GetString("LevelFailData"), "3,2");
}

TEST_F(GameDataTest, ValuesSurviveReopeningTheStore)
{
    GameData::IncreaseLevel();
    GameData::IncreaseGem(120);
    GameData::IncreaseHint(-2);
    GameData::SetIsSound(false);
    GameData::SetShowTut(GameData::HINT_TUT, 0);
    GameData::SaveGame("{\"starCount\":4}");
    Reopen();
    EXPECT_EQ(GameData::GetCurrentLevel(), 1);
    EXPECT_EQ(GameData::GetGem(), 120);
    EXPECT_EQ(GameData::GetHint(), 3);
    EXPECT_FALSE(GameData::GetIsSound());
    EXPECT_EQ(GameData::CanShowTut(GameData::HINT_TUT), 0);
    EXPECT_EQ(GameData::GetGameData(), "{\"starCount\":4}");
}

// [SECTION] Counters and their notifications

TEST_F(GameDataTest, EachCounterRaisesOnlyItsOwnNotificationAfterTheWrite)
{
    struct Case {
        const char* name;
        void (*increase)(int);
        int (*get)();
        engine::Event<>* event;
        // Points at the counter this row should move; counts.*c.count reads it, so one loop serves
        // five counters.
        int NotificationCounts::*count;
        int defaultValue;
    };
    const Case cases[] = {
        {"gem", GameData::IncreaseGem, GameData::GetGem, &GameData::OnGemCountChanged, &NotificationCounts::gem, 0},
        {"hint", GameData::IncreaseHint, GameData::GetHint, &GameData::OnHintCountChanged, &NotificationCounts::hint, 5},
        {"freeze", GameData::IncreaseFreeze, GameData::GetFreeze, &GameData::OnFreezeCountChanged, &NotificationCounts::freeze, 5},
        {"extra time", GameData::IncreaseExtraTime, GameData::GetExtraTime, &GameData::OnExtraTimeCountChanged,
         &NotificationCounts::extraTime, 3},
        {"lightning", GameData::IncreaseLightning, GameData::GetLightning, &GameData::OnLightningCountChanged,
         &NotificationCounts::lightning, 3},
    };
    for (const auto& c : cases) {
        Store().DeleteAll();
        NotificationCounts counts;
        int seenInside = INT_MIN;
        // Reads the stock from inside the notification. Had the event been raised before the
        // write, this would see the old value, and INT_MIN would remain if it never came.
        engine::ScopedSubscription<> reader(*c.event, [&] { seenInside = c.get(); });

        c.increase(-1);  // spending one from the starting stock
        EXPECT_EQ(c.get(), c.defaultValue - 1) << c.name;
        EXPECT_EQ(seenInside, c.defaultValue - 1) << c.name << ": a subscriber reads the new value";
        EXPECT_EQ(counts.*c.count, 1) << c.name;
        EXPECT_EQ(counts.Total(), 1) << c.name << ": no other notification";

        c.increase(10);
        EXPECT_EQ(c.get(), c.defaultValue + 9) << c.name;
        EXPECT_EQ(counts.*c.count, 2) << c.name;
    }
}

TEST_F(GameDataTest, IncreasingByZeroStillWritesAndNotifies)
{
    NotificationCounts counts;
    // An unchanged amount is not skipped: the default 0 becomes a stored 0, and subscribers are
    // told.
    GameData::IncreaseGem(0);
    EXPECT_TRUE(Store().HasKey("diamond"));
    EXPECT_EQ(counts.gem, 1);
}

TEST_F(GameDataTest, SpendingBelowZeroIsStoredAsIs)
{
    GameData::IncreaseGem(30);
    GameData::IncreaseGem(-50);
    EXPECT_EQ(GameData::GetGem(), -20) << "the spending screens check the balance, the store does not";
}

TEST_F(GameDataTest, ForcedLevelIsSilentIncreasedLevelNotifiesOnce)
{
    NotificationCounts counts;
    GameData::ForceUpdateLevel(7);
    EXPECT_EQ(GameData::GetCurrentLevel(), 7);
    EXPECT_EQ(counts.level, 0);
    GameData::IncreaseLevel();
    EXPECT_EQ(GameData::GetCurrentLevel(), 8);
    EXPECT_EQ(counts.level, 1);
    // A forced level stays silent even when it is out of range, so the total below is still the
    // one from IncreaseLevel.
    GameData::ForceUpdateLevel(-3);
    EXPECT_EQ(GameData::GetCurrentLevel(), 0) << "a level below the first reads as the first";
    EXPECT_EQ(counts.Total(), 1);
}

TEST_F(GameDataTest, StartIndexGrowsByTheAmountAndRaisesNothing)
{
    NotificationCounts counts;
    GameData::IncreaseStartIndex(15);
    GameData::IncreaseStartIndex(18);
    EXPECT_EQ(GameData::GetCurrentStartIndex(), 33);
    EXPECT_EQ(counts.Total(), 0);
}

TEST_F(GameDataTest, AllBoosterCountSumsTheFourStocks)
{
    GameData::IncreaseHint(-5);
    GameData::IncreaseLightning(4);
    // In order: hint 5 - 5, freeze untouched at 5, extra time untouched at 3, lightning 3 + 4.
    EXPECT_EQ(GameData::GetAllBoosterCount(), 0 + 5 + 3 + 7);
    GameData::IncreaseGem(1000);
    EXPECT_EQ(GameData::GetAllBoosterCount(), 15) << "coins are not boosters";
}

TEST_F(GameDataTest, BalancePastTheIntegerRangeStopsAtTheEdge)
{
    struct Case { int start, amount, expected; };
    // INT_MAX - 1 + 5 does not fit in 32 bits, so the sum has to stop at INT_MAX and log a
    // warning. The last row stays in range and must not warn. The test adds in long long, so its
    // own sum cannot overflow, and it expects a warning just where the true sum differs from the
    // result.
    for (auto [start, amount, expected] : {Case{INT_MAX - 1, 5, INT_MAX}, {INT_MIN + 2, -10, INT_MIN}, {INT_MAX, -1, INT_MAX - 1}}) {
        Store().SetInt("diamond", start);
        LogCapture log;
        GameData::IncreaseGem(amount);
        EXPECT_EQ(GameData::GetGem(), expected) << start << " + " << amount;
        EXPECT_EQ(log.Contains("32-bit range", LogLevel::Warning), expected != start + static_cast<long long>(amount));
    }
}

// [SECTION] Chests and stars

TEST_F(GameDataTest, StarChestProgressIsCappedAtAFullChest)
{
    // 990 + 30 would be 1020; the amount over a full chest is dropped, and further stars leave it
    // at 1000.
    Store().SetInt("StarChestProgress", 990);
    GameData::IncreaseStarChestProgress(30);
    EXPECT_EQ(GameData::GetStarChestProgress(), 1000);
    GameData::IncreaseStarChestProgress(5);
    EXPECT_EQ(GameData::GetStarChestProgress(), 1000);
    EXPECT_EQ(GameData::GetStarChestProgress(), GameData::STAR_CHEST_REWARD_TIME);
}

TEST_F(GameDataTest, ClaimedLevelChestWaitsForTheNextMultipleOfFive)
{
    struct Case { int level, next; };
    // level index → ordinal of the next chest (ready once level + 1 >= 5 × ordinal)
    for (auto [level, next] : {Case{4, 2}, {8, 2}, {9, 3}, {12, 3}, {13, 3}, {14, 4}, {99, 21}}) {
        // After a claim the next ordinal is (level + 1) / 5 + 1 in whole numbers: index 8 gives 9
        // / 5 + 1 = 2, index 9 gives 3, index 99 gives 21. It follows the level and not the number
        // of claims, so one claim can jump over several chests.
        GameData::ForceUpdateLevel(level);
        GameData::OnClaimLevelChest();
        EXPECT_EQ(GameData::GetLevelChestRewardNext(), next) << "level index " << level;
    }
}

TEST_F(GameDataTest, LevelChestClaimsReportEveryEvenClaimUpToTen)
{
    // Twelve claims go past the last reported one: the 12th is even but silent, while the stored
    // counter goes on to 12.
    for (int i = 0; i < 12; ++i) GameData::OnClaimLevelChest();
    EXPECT_EQ(Store().GetInt("ClaimLevelChestTime"), 12);
    EXPECT_EQ(events, (std::vector<std::string>{"ua_claim_level_chest_2", "ua_claim_level_chest_4", "ua_claim_level_chest_6",
                                                 "ua_claim_level_chest_8", "ua_claim_level_chest_10"}));
}

TEST_F(GameDataTest, StarChestClaimsEmptyTheChestAndReportEveryFourthUpToTwenty)
{
    // The chest is refilled each round because a claim empties it. Claim 24 is a fourth one again,
    // yet beyond 20 it is counted without an event.
    for (int i = 0; i < 24; ++i) {
        GameData::IncreaseStarChestProgress(1000);
        GameData::ResetStarChestProgress();
        EXPECT_EQ(GameData::GetStarChestProgress(), 0);
    }
    EXPECT_EQ(Store().GetInt("ClaimStarChestTime"), 24);
    EXPECT_EQ(events, (std::vector<std::string>{"ua_claim_star_chest_4", "ua_claim_star_chest_8", "ua_claim_star_chest_12",
                                                 "ua_claim_star_chest_16", "ua_claim_star_chest_20"}));
}

TEST_F(GameDataTest, StarMultipleCountCountsAndRestartsAtThree)
{
    GameData::IncreaseStarMultipleCount(2);
    EXPECT_EQ(GameData::GetStarMultipleCount(), 5);
    // A reset writes the default 3 rather than removing the entry, as the key check shows.
    GameData::ResetStarMultipleCount();
    EXPECT_EQ(GameData::GetStarMultipleCount(), 3);
    EXPECT_TRUE(Store().HasKey("StarMultipleCount"));
}

// [SECTION] Settings, flags, sessions

TEST_F(GameDataTest, SettingsToggleByWritingTheNegation)
{
    GameData::SetIsSound(!GameData::GetIsSound());
    GameData::SetIsViBrate(!GameData::GetIsVibrate());
    EXPECT_FALSE(GameData::GetIsSound());
    EXPECT_FALSE(GameData::GetIsVibrate());
    // Sound is switched twice and vibration once, so a mix-up of the two entries would show.
    GameData::SetIsSound(!GameData::GetIsSound());
    EXPECT_TRUE(GameData::GetIsSound());
    EXPECT_FALSE(GameData::GetIsVibrate());
}

TEST_F(GameDataTest, TheFrameworkHearsTheSwitchesOnceConnected)
{
    using AFramework::FeedbackSettings;
    // The hooks are static and may still be set from elsewhere in the process, so the unconnected
    // state is made here and put back at the end.
    FeedbackSettings::isSoundOn = nullptr;
    FeedbackSettings::isVibrateOn = nullptr;
    GameData::SetIsSound(false);
    GameData::SetIsViBrate(false);
    EXPECT_TRUE(FeedbackSettings::SoundOn()) << "unconnected, a switch reads as on";
    EXPECT_TRUE(FeedbackSettings::VibrateOn());

    GameData::ConnectFeedbackSettings();
    EXPECT_FALSE(FeedbackSettings::SoundOn());
    EXPECT_FALSE(FeedbackSettings::VibrateOn());
    GameData::SetIsSound(true);
    EXPECT_TRUE(FeedbackSettings::SoundOn()) << "read at each ask, never copied";
    EXPECT_FALSE(FeedbackSettings::VibrateOn());
    FeedbackSettings::isSoundOn = nullptr;
    FeedbackSettings::isVibrateOn = nullptr;
}

TEST_F(GameDataTest, FlagsCountOnlyAStoredOneAsSet)
{
    // These flags are on only at exactly 1. Sound reads as on when nothing is stored, yet a stored
    // 2 reads as off: the default covers a missing entry, not an odd value.
    Store().SetInt("sound", 2);
    Store().SetInt("isLoginLB", -1);
    EXPECT_FALSE(GameData::GetIsSound());
    EXPECT_FALSE(GameData::IsLoginedLB());
    GameData::LoginLB();
    EXPECT_TRUE(GameData::IsLoginedLB());
    GameData::NotLoginLB();
    EXPECT_FALSE(GameData::IsLoginedLB());
}

TEST_F(GameDataTest, BoosterAnimationsShowOnceForGood)
{
    GameData::ShowHintBoosterAnim();
    EXPECT_FALSE(GameData::ShouldShowHintBoosterAnim());
    EXPECT_TRUE(GameData::ShouldShowFreezeBoosterAnim()) << "the two are separate";
    GameData::ShowHintBoosterAnim();
    Reopen();
    EXPECT_FALSE(GameData::ShouldShowHintBoosterAnim());
}

TEST_F(GameDataTest, TutorialFlagsAreIndependent)
{
    GameData::SetShowTut(GameData::HINT_TUT, 0);
    EXPECT_EQ(GameData::CanShowTut(GameData::HINT_TUT), 0);
    EXPECT_EQ(GameData::CanShowTut(GameData::FREEZE_TUT), 1);
    EXPECT_EQ(GameData::CanShowTut(GameData::LIGHTNING_TUT), 1);
    EXPECT_EQ(GameData::CanShowTut(GameData::TIME_TUT), 1);
}

TEST_F(GameDataTest, SessionsCountUpAndEveryNewCountGoesToTheSessionLogger)
{
    for (int i = 0; i < 3; ++i) GameData::IncreaseSession();
    EXPECT_EQ(GameData::GetSessions(), 3);
    // The logger gets the count after the increase, so the first session is 1 and not 0.
    EXPECT_EQ(sessions, (std::vector<int>{1, 2, 3}));
}

TEST_F(GameDataTest, InterstitialMarkerKnowsWhetherItWasEverWritten)
{
    EXPECT_FALSE(GameData::HasInterAdShownKey());
    // 0 is also what an unwritten marker reads as, so the value alone cannot tell the two apart
    // and the key check is needed.
    GameData::SetInterAdShown(0);
    EXPECT_TRUE(GameData::HasInterAdShownKey()) << "written as 0 is not the same as never written";
    EXPECT_EQ(GameData::GetInterAdShown(), 0);
    GameData::SetInterAdShown(1);
    EXPECT_EQ(GameData::GetInterAdShown(), 1);
}

TEST_F(GameDataTest, AnEmptyBoardTextMeansNoSave)
{
    GameData::SaveGame("{\"maxTime\":120}");
    EXPECT_TRUE(GameData::HasSaveGame());
    GameData::SaveGame("");
    EXPECT_FALSE(GameData::HasSaveGame());
    EXPECT_TRUE(Store().HasKey("gameData")) << "cleared by writing the empty text, never deleted";
}

TEST(AnalyticsBridge, UnwiredMilestonesAreLoggedNotLost)
{
    // Runs without the fixture, as no store is needed. With the hooks empty, the event name and
    // the session number go to the log instead.
    AnalyticsBridge::trackEvent = nullptr;
    AnalyticsBridge::logSession = nullptr;
    LogCapture log;
    AnalyticsBridge::TrackEvent("ua_claim_level_chest_2");
    AnalyticsBridge::LogSession(5);
    EXPECT_TRUE(log.Contains("ua_claim_level_chest_2"));
    EXPECT_TRUE(log.Contains("session 5"));
}

// [SECTION] Damaged entries

TEST_F(GameDataTest, TextUnderANumberKeyIsLoggedOnceAndRepaired)
{
    struct Case { const char* key; const char* text; std::function<int()> read; int expected; };
    // Text that reads as a 32-bit whole number keeps its value, even with spaces around it. The
    // other rows give the key's default: 99999999999 is above 2147483647 and becomes 0, and 0x0 is
    // not taken as hexadecimal, so the tutorial reads 1.
    const std::vector<Case> cases = {
        {"diamond", "42", GameData::GetGem, 42},             // a number written as text keeps its value
        {"level", " 17 ", GameData::GetCurrentLevel, 17},
        {"hint", "lots", GameData::GetHint, 5},              // unreadable: the default
        {"xtime", "", GameData::GetExtraTime, 3},
        {"diamond", "99999999999", GameData::GetGem, 0},     // beyond 32 bits
        {"sound", "off", [] { return int(GameData::GetIsSound()); }, 1},
        {"hint_tut", "0x0", [] { return GameData::CanShowTut(GameData::HINT_TUT); }, 1},
    };
    for (const auto& c : cases) {
        Store().DeleteAll();
        Store().SetString(c.key, c.text);
        LogCapture log;
        // The first read warns and stores a proper number over the text, so the second finds
        // nothing to repair. That is why two reads leave a single log line.
        EXPECT_EQ(c.read(), c.expected) << c.key << " = \"" << c.text << "\"";
        EXPECT_EQ(c.read(), c.expected) << c.key << " read again";
        EXPECT_EQ(log.Count(std::string("\"") + c.key + "\" holds the text"), 1) << c.key << ": warned once";
        EXPECT_EQ(Store().GetInt(c.key, INT_MIN), c.expected) << c.key << ": rewritten as a number";
    }
}

TEST_F(GameDataTest, DamagedCounterStillCountsOnFromItsFallback)
{
    Store().SetString("freeze", "five");
    NotificationCounts counts;
    LogCapture log;
    // The unreadable text falls back to 5 before the change is applied, so 5 - 1 = 4 is stored and
    // one notification is raised.
    GameData::IncreaseFreeze(-1);
    EXPECT_EQ(GameData::GetFreeze(), 4);
    EXPECT_EQ(counts.freeze, 1);
    EXPECT_TRUE(log.Contains("\"freeze\" holds the text", LogLevel::Warning));
}

TEST_F(GameDataTest, NumberUnderATextKeyReadsAsEmpty)
{
    Store().SetInt("gameData", 3);
    Store().SetInt("LevelFailData", 1);
    LogCapture log;
    EXPECT_FALSE(GameData::HasSaveGame());
    EXPECT_EQ(GameData::GetGameData(), "");
    EXPECT_EQ(GameData::LevelFailData(), "");
    // gameData was read twice but repaired by the first read, which put an empty text in place of
    // the 3. The fallback "?" in the last check tells that stored empty text from a missing entry.
    EXPECT_EQ(log.Count("\"gameData\" holds the number 3"), 1);
    EXPECT_EQ(log.Count("\"LevelFailData\" holds the number 1"), 1);
    EXPECT_EQ(Store().GetString("gameData", "?"), "");
}

TEST_F(GameDataTest, NumbersEqualToTheDefaultAreNotMistakenForDamage)
{
    // Reading back a default is no proof of damage, so the type of the entry has to decide: these
    // three hold the right type and must not be logged.
    Store().SetInt("hint", 5);
    Store().SetInt("diamond", 0);
    Store().SetString("gameData", "");
    LogCapture log;
    EXPECT_EQ(GameData::GetHint(), 5);
    EXPECT_EQ(GameData::GetGem(), 0);
    EXPECT_FALSE(GameData::HasSaveGame());
    EXPECT_FALSE(log.Contains("holds the"));
}
