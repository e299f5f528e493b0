// The level flow on the board with the game's own screens. Sections: which pack a level draws
// from; starting; winning; the in-level ad break; time up, continue, pause; the app in the
// background; saved board.
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <functional>

#include "LevelFlowFixture.h"
#include "ads/AdsManager.h"
#include "ads/ScriptedAdapter.h"
#include "engine/device/DeviceClock.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "data/PlayableRanges.h"
#include "harness/TempDir.h"
#include "board/LevelManager.h"
#include "boosters/TutorialManager.h"
#include "data/SaveLoadManager.h"
#include "engine/ui/RectTransform.h"
#include "economy/NewPackController.h"
#include "sdk/games/PlayGames.h"
#include "services/GooglePlayerServiceMgr.h"

namespace board_test {
namespace {

using AFramework::Ads::AdsManager;
using Project::Scripts::Manager::LevelManager;
using State = GameManager::GamePlayState;

using LevelFlowTest = LevelFlowFixture;

/// Records every play-state change while alive.
struct StateLog {
    // Each entry is the pair the event passes on. To() reads its second half as the state entered.
    std::vector<std::pair<State, State>> changes;
    EventToken token;
    // The handler captures this, so the log must stay where it was built. A copy would share the
    // token, and its destructor would unsubscribe it too.
    StateLog() { token = GameManager::OnChangeGamePlayState.Subscribe([this](State a, State b) { changes.emplace_back(a, b); }); }
    ~StateLog() { GameManager::OnChangeGamePlayState.Unsubscribe(token); }
    // Gives the states entered, in order. Tests compare the whole list, so one extra or missing
    // change fails them as surely as a wrong state.
    std::vector<State> To() const
    {
        std::vector<State> out;
        for (auto& c : changes) out.push_back(c.second);
        return out;
    }
};

// [SECTION] Which pack a level draws from

TEST(LevelFlowRules, SpecialAndEggLevels)
{
    // The remote values are static and shared by the whole process. They are reset here so the
    // first table runs on the defaults, and again at the end so the changed strings don't reach
    // later tests.
    FirebaseRemoteConfigMgr::ResetToDefaults();
    struct Case {
        int levelNumber;
        int pack;
    };
    // The rows cover level numbers, which start at 1. Multiples of ten get the egg pack 0, numbers
    // ending in five from 15 up get one of packs 1 to 4, and the rest get -1.
    const Case cases[] = {{10, 0}, {15, 3}, {25, 1}, {35, 2}, {45, 4}, {125, 3}, {20, 0}, {30, 0},
                          {55, 3}, {65, 1}, {1, -1}, {9, -1}, {11, -1}, {16, -1}, {24, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::SpecificPackIndexForLevel(c.levelNumber), c.pack) << "level " << c.levelNumber;

    // A remote value without two whole numbers turns that kind of level off.
    struct Remote {
        const char* special;
        const char* egg;
        int levelNumber;
        int pack;
    };
    // Each string is start|interval. "5|5" covers 5, 10, 15, so level 10 is one step past the
    // start (k = 1) and gets pack 1, the same as level 25 under the defaults. "1|10" is tested at
    // 21 because 1 + 2 x 10 would hit it if a start of 1 were accepted.
    const Remote remotes[] = {
        {"abc", "10|10", 15, -1}, {"15", "10|10", 15, -1}, {"15|10", "", 10, -1},
        {"1|10", "10|10", 21, -1},  // a start below 2 is off
        {"15|0", "10|10", 15, -1},  // no interval
        {"5|5", "100|1", 10, 1},    // k = 1
        {"5|5", "5|5", 10, 0},      // the egg pack wins
    };
    // A row changes both strings, so no value carries over from the row before it.
    for (const Remote& r : remotes) {
        FirebaseRemoteConfigMgr::specialLevel = r.special;
        FirebaseRemoteConfigMgr::eggLevel = r.egg;
        EXPECT_EQ(GameManager::SpecificPackIndexForLevel(r.levelNumber), r.pack)
            << r.special << " / " << r.egg << " at level " << r.levelNumber;
    }
    FirebaseRemoteConfigMgr::ResetToDefaults();
}

TEST_F(LevelFlowTest, SpecialLevelDrawsItsPack)
{
    StartLevel(14);  // level number 15: special pack 3
    // Without this the loop below would pass on an empty board, having checked nothing.
    ASSERT_FALSE(gm->dragableObjects.empty());
    for (DragableObject* d : gm->dragableObjects) {
        EXPECT_EQ(d->FromSpecificPackIndex(), 3);
        EXPECT_EQ(d->name().substr(0, 3), "P3_");
        EXPECT_LT(d->Index(), PACK_SIZE) << "the index wraps with the pack";
    }
}

// [SECTION] Starting

TEST_F(LevelFlowTest, BottomOfTheAreaSitsAboveTheComboBar)
{
    ASSERT_NE(InLevelScreen()->comboRect, nullptr);
    Vec2 corner = InLevelScreen()->comboRect->GetWorldCorners()[0];
    // The bar's corner is a screen point. It is projected 20 units from the camera, and the limit
    // lies half a unit above it along world z.
    float expected = camera->ScreenToWorldPoint({corner.x, corner.y, 20}).z + 0.5f;
    EXPECT_NEAR(gm->BotLimit(), expected, 1e-4f);
    // The right-hand side is what the limit would be if the bar's corner read as the screen's
    // bottom edge. Only a strictly greater value shows that the bar's real position was used.
    EXPECT_GT(gm->BotLimit(), camera->ScreenToWorldPoint({0, 0, 20}).z + 0.5f) << "above the screen's bottom edge";
    // Placed when the board was first enabled, while the screens were still switched off.
    EXPECT_NEAR(walls[1]->transform().position().z, expected, 1e-4f);
    // The walls are in the order top, bottom, left, right. The first two are compared along z and
    // the last two along x.
    EXPECT_NEAR(walls[0]->transform().position().z, gm->TopLimit(), 1e-4f);
    EXPECT_NEAR(walls[2]->transform().position().x, gm->LeftLimit(), 1e-4f);
    EXPECT_NEAR(walls[3]->transform().position().x, gm->RightLimit(), 1e-4f);
}

// Follows one drop frame by frame from Play to landing. The checks before the loop must come
// first, because they describe the moment after the click, when no frame has run yet.
TEST_F(LevelFlowTest, NewLevelDropsThePileAndStartsTheClock)
{
    StateLog log;
    // The tables take the shown level number, while the stored level and currentLevel count from
    // zero. Hence n for LevelManager and n - 1 everywhere else.
    const int n = 3;  // level index 2
    GameData::ForceUpdateLevel(n - 1);
    manager->LoadState("Game");
    gm->OnPlayClicked();
    EXPECT_EQ(log.To(), std::vector<State>{State::play});
    EXPECT_TRUE(gm->isStarted);
    EXPECT_TRUE(gm->isSpawning) << "the drop blocks input from its first step";
    EXPECT_EQ(gm->currentLevel, n - 1);

    // A fifth of the table's count, cut to a whole number, is the number of pairs: a count of 52
    // gives 10.4, so 10 pairs and 20 objects. The float arithmetic matters, since rounding another
    // way could differ by one pair.
    const int pairs = static_cast<int>(static_cast<float>(LevelManager::GetObjectCountByLevel(n)) * 0.2f);
    const float time = LevelManager::GetTimeByLevel(n);
    EXPECT_FLOAT_EQ(clock->MAXTime(), time);
    EXPECT_FLOAT_EQ(clock->RemainTime(), time);

    // The chain comes down, the objects leave two a frame, the chain goes back up.
    const Vec3 rest = gm->OriginalPilePos;
    bool lowered = false;
    int maxPerFrame = 0;
    int shown = 0;
    int frames = 0;
    // The frame limit keeps a drop that never ends from hanging the test. In that case the loop
    // stops and the size and position checks below fail.
    while (gm->isSpawning && frames++ < 600) {
        RunFrame();
        if (Vec3::Distance(piles[0]->transform().position(), gm->ToPilePos) < 0.05f) lowered = true;
        int nowShown = 0;
        // Objects may be in the list before they are visible, so only the active ones count as
        // having left the pile.
        for (DragableObject* d : gm->dragableObjects) nowShown += d->gameObject()->activeSelf();
        // Keeps the largest growth between two frames. It must be computed before shown is
        // overwritten on the next line.
        maxPerFrame = std::max(maxPerFrame, nowShown - shown);
        shown = nowShown;
        // The last step of the drop clears isSpawning within the frame. The clock may run from
        // then on, so that frame is left out.
        if (gm->isSpawning) {
            EXPECT_FLOAT_EQ(clock->RemainTime(), time) << "no clock while dropping";
        }
    }
    EXPECT_TRUE(lowered);
    // An exact 2 rules out both a drop all at once and one object at a time.
    EXPECT_EQ(maxPerFrame, 2);
    EXPECT_EQ(static_cast<int>(gm->dragableObjects.size()), 2 * pairs);
    EXPECT_EQ(shown, 2 * pairs);
    EXPECT_EQ(gm->pairCount, pairs);
    EXPECT_FALSE(pileParent->activeSelf());
    EXPECT_LT(Vec3::Distance(piles[0]->transform().position(), rest), 0.05f);
    EXPECT_EQ(feedback.loops, std::vector<std::string>{"icon_drop_1"});
    // Three outcomes count as stopped: no loop object was made, it is no longer found in the
    // scene, or it is found but no longer alive. The order of the tests keeps the last one from
    // being asked of a null result.
    EXPECT_TRUE(feedback.loopObject == nullptr || !scene().Find("loop icon_drop_1") ||
                !scene().Find("loop icon_drop_1")->IsAlive())
        << "the drop sound stops";
    EXPECT_EQ(feedback.lightPulses, 2 * pairs) << "one pulse per object out of the pile";
    // Either event will do, as the test does not set whether there is a connection.
    EXPECT_TRUE(analytics->Find("PlayWithInternet") || analytics->Find("PlayWithoutInternet"));

    RunFor(1.0);
    // The tolerance of 0.05 s allows for time passing in whole frames and for the part of a frame
    // after the drop ended.
    EXPECT_NEAR(clock->RemainTime(), time - 1.0f, 0.05f);
    for (DragableObject* d : gm->dragableObjects) EXPECT_FALSE(d->IsOut()) << "landed inside the walls";
}

// Level index 0 takes a path of its own: a fixed board of four objects, a start event and a clock
// that stands still.
TEST_F(LevelFlowTest, FirstLevelIsTheTutorialBoardWithoutAClock)
{
    auto* tutorial = scene().CreateGameObject("TutorialManager")->AddComponent<TutorialManager>();
    // The two templates have to be set before the level starts. The board then holds each of them
    // twice, which makes the four objects.
    tutorial->TutorialObjects = {templates[0], templates[1]};
    // A known value is set beforehand, so the later checks show that neither starting the level
    // nor playing it touches the clock.
    clock->Init(50, 50);
    StartLevel(0);
    EXPECT_EQ(gm->dragableObjects.size(), 4u);
    EXPECT_EQ(analytics->Count("StartTutorial"), 1);
    EXPECT_TRUE(tutorial->IsStartTutorial());
    EXPECT_FLOAT_EQ(clock->RemainTime(), 50) << "the tutorial level never ticks the clock";
    RunFor(1.0);
    EXPECT_FLOAT_EQ(clock->RemainTime(), 50);

    // The first match ends the guided part.
    DragableObject* a = gm->dragableObjects[0];
    DragableObject* twin = gm->dragableObjects[1];
    // The taps below rely on the first two objects being twins. If the order changed, this stops
    // the test before it taps a wrong pair.
    ASSERT_EQ(a->name(), twin->name());
    pointer->Tap(ScreenOf(a));
    RunFrames(4);
    pointer->Tap(ScreenOf(twin));
    // Gives the match time to finish and remove both objects before the board is counted: 4 - 2 =
    // 2.
    RunFor(0.8);
    EXPECT_FALSE(tutorial->IsStartTutorial());
    EXPECT_EQ(gm->dragableObjects.size(), 2u);
}

TEST_F(LevelFlowTest, HeartPairWithTheRemoteSwitch)
{
    // A count factor of 100 % makes the 20 passed to the spawn exactly 20 pairs. The switch adds
    // one heart pair, so the board holds 21 pairs, or 42 objects.
    SetRemote({{"DifficultyByBooster", std::string(R"({"from0": [100, 100]})")}, {"Ukh", true}});
    gm->currentLevel = 4;
    // The spawn routine is started directly, without Play, so currentLevel has to be set by hand
    // first.
    engine::StartRoutine(gm, gm->SpawnDragableObject(20, 0, -1, 0));
    // The counts below hold only once the drop has finished, so a drop that takes over 10 s ends
    // the test here.
    ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning; }, 10.0));
    ASSERT_EQ(gm->dragableObjects.size(), 42u);
    int hearts = 0;
    for (DragableObject* d : gm->dragableObjects)
        if (d->name() == "Heart") {
            ++hearts;
            EXPECT_EQ(d->Index(), 21);
            EXPECT_EQ(d->FromSpecificPackIndex(), SpecialPack::HEART_PACK_INDEX);
        }
    EXPECT_EQ(hearts, 2);
    EXPECT_EQ(gm->pairCount, 21);
}

TEST_F(LevelFlowTest, FailBonusAddsTimeOnTheFailedLevelOnly)
{
    SetRemote({{"DifficultyByBooster", std::string(R"({"from0": [20, 100]})")}, {"OptionLevelFail", std::string("2|15|1")}});
    // The record is stored as "level,times": level index 7, failed five times.
    GameData::LevelFailData("7,5");
    PlayerFailData& fails = gm->PlayerFailData();
    EXPECT_EQ(fails.FailLevel, 7);
    EXPECT_EQ(fails.FailTimes, 5);
    // "2|15|1" is read in order as the number of failures per step, the seconds per step and the
    // skip option.
    EXPECT_EQ(fails.failValue, 2);
    EXPECT_EQ(fails.TimeBonus(), 30) << "(5 div 2) x 15";
    EXPECT_TRUE(fails.CanSkipLevel());
    EXPECT_EQ(fails.OptionSkipLevel(), PlayerFailData::SkipLevelOption::FirstTimeAds);

    // The record holds the level index, so index 7 matches it. The time table is asked for the
    // shown number 8.
    StartLevel(7);
    EXPECT_FLOAT_EQ(clock->MAXTime(), LevelManager::GetTimeByLevel(8) + 30);
    gm->OnGameToHome();
    // The record still names level 7 here, so starting index 6 must give the plain table time.
    StartLevel(6);
    EXPECT_FLOAT_EQ(clock->MAXTime(), LevelManager::GetTimeByLevel(7)) << "no bonus on another level";
}

// Remote values that would deal a level out of memory, an empty board or an endless clock: the level
// is dealt within what can be played, the change is logged, and the level can still end.
TEST_F(LevelFlowTest, RemoteValuesOutOfRangeStillDealALevelThatCanEnd)
{
    struct Case {
        const char* what;
        const char* difficulty;
        // With one failure, "2|15|1" adds nothing, as 1 div 2 is 0. "1|100000000|1" gives one full
        // step of 10^8 seconds, which has to be capped.
        const char* failOption;  // with the level failed once before
        int minPairs, maxPairs;
        float maxClock;
        bool logged;
    };
    // The first row is the control: usual values must be dealt without a warning. In the others
    // only one value is out of range, so a warning can be traced to it. Even a count factor of 0 %
    // must leave at least one pair, or the level could not be won.
    const Case cases[] = {
        {"usual", R"({"from0": [20, 100]})", "2|15|1", 1, 30, playable::MAX_LEVEL_SECONDS, false},
        {"count factor 2147483647 %", R"({"from0": [2147483647, 100]})", "2|15|1", 1, playable::MAX_PAIRS,
         playable::MAX_LEVEL_SECONDS, true},
        {"count factor 0 %", R"({"from0": [0, 100]})", "2|15|1", 1, 10, playable::MAX_LEVEL_SECONDS, true},
        {"time factor 2147483647 %", R"({"from0": [20, 2147483647]})", "2|15|1", 1, 30, playable::MAX_LEVEL_SECONDS, true},
        {"fail bonus 10^8 s", R"({"from0": [20, 100]})", "1|100000000|1", 1, 30,
         playable::MAX_LEVEL_SECONDS + playable::MAX_FAIL_BONUS_SECONDS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case looks for its own warning, so the record of what was already logged must not
        // carry over from the case before.
        playable::ResetLogged();
        SetRemote({{"DifficultyByBooster", std::string(c.difficulty)}, {"OptionLevelFail", std::string(c.failOption)}});
        GameData::LevelFailData("7,1");
        // The fail data object lives as long as the game manager. It has to read the new record
        // and option again, or it would keep the values of the previous case.
        gm->PlayerFailData().InitPlayerData();
        gm->PlayerFailData().GetRemoteConfigData(c.failOption);
        // With a stored board, Play would restore that board instead of dealing one from the
        // remote values under test.
        GameData::SaveGame("");
        engine::LogCapture log;
        StartLevel(7);
        EXPECT_GE(gm->pairCount, c.minPairs);
        EXPECT_LE(gm->pairCount, c.maxPairs);
        EXPECT_EQ(static_cast<int>(gm->dragableObjects.size()), 2 * gm->pairCount);
        EXPECT_GT(clock->MAXTime(), 0.0f);
        EXPECT_LE(clock->MAXTime(), c.maxClock);
        // Compares for equality, so a warning on the usual values fails just as a missing one
        // does.
        EXPECT_EQ(log.Contains("Out of the playable range", engine::LogLevel::Warning), c.logged);
        // The level ends: every pair matched wins it.
        while (!gm->isComplete && gm->pairCount > 0) MatchAPair();
        EXPECT_TRUE(gm->isComplete);
        RunFor(1);
        gm->OnGameToHome();
    }
}

// Stored progress and board saves from outside: read within range, never a crash or a hang.
TEST_F(LevelFlowTest, StoredValuesAndSavesOutOfRangeAreBroughtIntoRange)
{
    // The values go straight into the store, past the GameData setters, so the range has to be
    // enforced when they are read.
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    struct Level {
        const char* what;
        std::function<void()> write;
        int expected;
    };
    // -5 reads as 0 and the largest int as MAX_LEVEL. The text "12.7" reads as 13, so fractions
    // are rounded, not cut off.
    const Level levels[] = {
        {"-5", [&] { store.SetInt("level", -5); }, 0},
        {"2147483647", [&] { store.SetInt("level", 2147483647); }, playable::MAX_LEVEL},
        {"text 12.7", [&] { store.SetString("level", "12.7"); }, 13},
    };
    for (const Level& c : levels) {
        SCOPED_TRACE(c.what);
        c.write();
        EXPECT_EQ(GameData::GetCurrentLevel(), c.expected);
        // The step starts from the value brought into range: -5 becomes 1 and not -4, and at
        // MAX_LEVEL the level stays where it is.
        GameData::IncreaseLevel();
        EXPECT_EQ(GameData::GetCurrentLevel(), std::min(c.expected + 1, playable::MAX_LEVEL)) << "+ 1 never overflows";
    }

    // A real written by another tool, read at the next opening of the file.
    const std::string file = store.FilePath();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // The last row above left the level at 14, so reading 13 afterwards can only come from
        // this value. It is read through a second store, since the one in use need not look at the
        // file again.
        sqlite3_exec(db, "UPDATE prefs SET value = 12.7 WHERE key = 'level'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        EXPECT_EQ(engine::PreferenceStore(file).GetInt("level"), 13);
    }

    struct Save {
        const char* what;
        std::string text;
        size_t maxObjects;
    };
    std::string many = R"({"remainTime": 100, "maxTime": 200, "dragableObjs": [)";
    // Dividing i by 2 gives each index twice, so the 20,000 objects form 10,000 proper pairs and
    // the save is wrong only in its size.
    for (int i = 0; i < 20000; ++i) many += std::string(i ? "," : "") + R"({"posx": 0.5, "posy": 1, "index": )" + std::to_string(i / 2) + "}";
    many += "]}";
    // 1e999 is too large for a double, while 1e300 fits a double but not a float. The two reach
    // the limits in different ways: one at parsing, the other at conversion.
    const Save saves[] = {
        {"positions 1e300, time 1e999",
         R"({"remainTime": 1e999, "maxTime": 1e999, "timeToComplete": -1e300, "dragableObjs": [)"
         R"({"posx": 1e300, "posy": -1e300, "posz": 0, "rotx": 1e300, "index": 0}, {"posx": 0, "index": 0}]})",
         2},
        {"20,000 objects", many, static_cast<size_t>(playable::MAX_SAVED_OBJECTS)},
    };
    for (const Save& c : saves) {
        SCOPED_TRACE(c.what);
        GameData::ForceUpdateLevel(5);
        // The save must be stored after the level and before Play, which is the point where it is
        // read.
        GameData::SaveGame(c.text);
        manager->LoadState("Game");
        const auto started = std::chrono::steady_clock::now();
        gm->OnPlayClicked();
        RunFor(0.5);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << "a guard against a hang, not a speed target";
        // Only an upper limit is checked, as a restore may drop objects.
        EXPECT_LE(gm->dragableObjects.size(), c.maxObjects);
        EXPECT_LE(clock->RemainTime(), playable::MAX_SAVED_CLOCK_SECONDS);
        EXPECT_LE(clock->MAXTime(), playable::MAX_SAVED_CLOCK_SECONDS);
        for (DragableObject* d : gm->dragableObjects) {
            engine::Vec3 p = d->transform().position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            // The position is read half a second after Play, so the limit leaves room for movement
            // since the restore.
            EXPECT_LE(std::fabs(p.x), 2 * playable::MAX_COORDINATE);
        }
        // The clock runs out in bounded time: the level ends.
        ASSERT_TRUE(engine->RunUntil([&] { return clock->IsTimeUp(); }, playable::MAX_SAVED_CLOCK_SECONDS + 10));
        gm->OnGameToHome();
        GameData::SaveGame("");
    }
}

// Runs without the board fixture, on a temporary data folder. The folder setting is global, so the
// test has to clear it at the end.
TEST(LevelFlowRules, FailRecord)
{
    testing_support::TempDir dir;
    engine::DataFolder::Set(dir.path());
    struct Case {
        const char* stored;
        int level, times;
    };
    // The two halves are read independently. A half that is missing or not a number becomes 0 and
    // leaves the other as it is: "x,3" gives level 0 with 3 failures.
    for (Case c : {Case{"", 0, 0}, Case{"7,5", 7, 5}, Case{"x,3", 0, 3}, Case{"12", 12, 0}, Case{"4,y", 4, 0}}) {
        GameData::LevelFailData(c.stored);
        PlayerFailData f;
        f.InitPlayerData();
        EXPECT_EQ(f.FailLevel, c.level) << c.stored;
        EXPECT_EQ(f.FailTimes, c.times) << c.stored;
    }
    struct Bonus {
        int failValue, bonus, times, expected;
    };
    // The bonus grows in whole steps: 5 failures at 2 per step make 2 steps, so 2 x 15 = 30 s. 99
    // failures at 100 per step make none.
    for (Bonus b : {Bonus{2, 15, 5, 30}, Bonus{2, 15, 1, 0}, Bonus{2, 15, 2, 15}, Bonus{100, 10, 99, 0}, Bonus{3, 10, 9, 30}}) {
        PlayerFailData f;
        f.failValue = b.failValue;
        f.timeBonusValue = b.bonus;
        f.FailTimes = b.times;
        EXPECT_EQ(f.TimeBonus(), b.expected) << b.failValue << "/" << b.bonus << "/" << b.times;
    }
    PlayerFailData f;
    // Failing the same level again counts up. Failing another level replaces the record and starts
    // at 1, so only one level is remembered at a time.
    f.SavePlayerData(4);
    f.SavePlayerData(4);
    EXPECT_EQ(GameData::LevelFailData(), "4,2");
    f.SavePlayerData(5);
    EXPECT_EQ(GameData::LevelFailData(), "5,1");

    // Skipping by video is allowed once a calendar day.
    engine::DeviceClock::SetOverride(engine::DeviceClock::FromParts(2024, 3, 10, 9));
    EXPECT_TRUE(f.CanSkipByAds());
    f.OnSkipLevelByAds();
    EXPECT_FALSE(f.CanSkipByAds());
    engine::DeviceClock::Advance(12 * 3600.0);
    EXPECT_FALSE(f.CanSkipByAds()) << "still the same day";
    engine::DeviceClock::Advance(3 * 3600.0);
    EXPECT_TRUE(f.CanSkipByAds()) << "the next day";
    // The override is global, so later tests would otherwise run on this date.
    engine::DeviceClock::ClearOverride();

    engine::LogCapture log;
    PlayerFailData bad;
    // Two parts instead of three are refused as a whole: a message is logged and failValue stays
    // at 100 rather than taking the 2.
    bad.GetRemoteConfigData("2|15");
    EXPECT_TRUE(log.Contains("Option Skip Level Remote Config possible wrong format :2|15"));
    EXPECT_EQ(bad.failValue, 100);
    // 0 cannot serve as a divisor. It is replaced by 1000000, so no realistic number of failures
    // completes a step, and the bonus is 0 as well. The unknown option 9 becomes 0.
    bad.GetRemoteConfigData("0|15|9");
    EXPECT_EQ(bad.failValue, 1000000) << "help switched off";
    EXPECT_EQ(bad.timeBonusValue, 0);
    EXPECT_EQ(bad.optionSkipLevel, 0);
    engine::DataFolder::Set("");
}

// [SECTION] Winning

TEST_F(LevelFlowTest, WinReportsMilestonesTimeAndLeaderboard)
{
    // The time played is reported to the nearest 30 s, with exact halves going down: 45 gives 30,
    // 46 gives 60, 15 gives 0 and 100 gives 90.
    struct Case {
        int level;
        float played;
        float left;
        int timeComplete;
        bool main, limitedToo;
    };
    const Case cases[] = {
        {5, 45, 75.8f, 30, true, false}, {5, 46, 10.2f, 60, true, false}, {1, 15, 3, 0, true, true},
        {12, 16, 40, 30, true, true},     {60, 100, 5, 90, false, true},
    };
    std::int64_t best = 0;
    // The games service takes scores from a signed-in player only.
    sdk::games::PlayGames::Reset();
    sdk::games::PlayGames::Activate(false);
    sdk::games::PlayGames::Authenticate(false, {});
    // The sign-in finishes only when its pending callbacks are run, so this must come before the
    // check below.
    sdk::games::PlayGames::Flush();
    ASSERT_TRUE(sdk::games::PlayGames::IsAuthenticated());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The win is called without playing, so the stored level and the manager's own level must
        // both be set. isComplete is still true from the previous case and has to be cleared.
        GameData::ForceUpdateLevel(c.level);
        gm->currentLevel = c.level;
        gm->isComplete = false;
        clock->Init(c.left, 300);
        GameEventLog::TimeToComplete = c.played;
        analytics->events.clear();
        limited->events.clear();
        // Read before the win, which moves the start index on by one per pair of the table's
        // count.
        const int startIndex = GameData::GetCurrentStartIndex();

        gm->CompleteLevel();
        const int count = LevelManager::GetObjectCountByLevel(c.level + 1);
        const auto* report = analytics->Find("Level" + std::to_string(count) + "ObjectsComplete");
        ASSERT_NE(report, nullptr);
        const auto* duration = report->parameters.Find("Duration");
        const auto* timeComplete = report->parameters.Find("TimeComplete");
        ASSERT_TRUE(duration && timeComplete);
        // Duration is the time left, cut to whole seconds: 75.8 is reported as 75.
        EXPECT_EQ(std::get<std::int32_t>(*duration), static_cast<int>(c.left));
        EXPECT_EQ(std::get<std::int32_t>(*timeComplete), c.timeComplete);
        EXPECT_EQ(analytics->Count("CompleteLeve" + std::to_string(c.level)), c.main ? 1 : 0);
        EXPECT_EQ(limited->Count("CompleteLevel" + std::to_string(c.level)), c.limitedToo ? 1 : 0);
        EXPECT_EQ(analytics->Count("level_end"), 1);
        EXPECT_EQ(GameData::GetCurrentLevel(), c.level + 1);
        EXPECT_EQ(GameData::GetCurrentStartIndex(), startIndex + count / 2);
        // Winning index 5 leads to index 6, shown as level 7, so the score is 7. The third case
        // scores only 3 and the best must stay at 7.
        best = std::max<std::int64_t>(best, c.level + 2);
        // Scores are handed over asynchronously as well, so the queue is emptied before the
        // leaderboard is read.
        sdk::games::PlayGames::Flush();
        EXPECT_EQ(GooglePlayerServiceMgr::BestScore(GooglePlayerServiceMgr::LeaderboardTotalLevelId()).value_or(0), best)
            << "the level reached (shown number) goes to the leaderboard, which keeps the best";
        EXPECT_EQ(gm->currentState, State::none);
        EXPECT_TRUE(gm->disableTouch);
        RunFor(0.1);
    }
    sdk::games::PlayGames::Reset();
}

// A kill at each write of the win, or a failing disk there: the store holds the level before the
// win (with its save) or after it (without), never a mix of the two.
TEST_F(LevelFlowTest, WinIsOneChangeOfTheStoreWhereverItIsCut)
{
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    ASSERT_TRUE(store.IsPersistent());
    const std::string file = store.FilePath();
    const int level = 6;
    const int count = LevelManager::GetObjectCountByLevel(level + 1);
    // Inside this test the name State means the stored progress and hides the play-state alias
    // from the top of the file.
    struct State {
        int level, startIndex;
        std::string save;
        // The default comparison covers all three fields, so a store with the new level but the
        // old save equals neither before nor after.
        bool operator==(const State&) const = default;
    };
    auto read = [](engine::PreferenceStore& s) {
        return State {s.GetInt("level"), s.GetInt("startIndex"), s.GetString("gameData")};
    };
    const State before {level, 30, R"({"remainTime":20})"};
    const State after {level + 1, 30 + count / 2, ""};
    int writes = 0;
    // A kill throws StoreKilled out of the win. A failing write lets the win return and shows only
    // as a logged rollback.
    for (bool kill : {true, false}) {
        // The failure moves one write further each round until the win passes untouched, which
        // ends the inner loop. This way the test needs no fixed number of writes.
        for (int nth = 1; nth < 40; ++nth) {
            SCOPED_TRACE((kill ? "kill at write " : "failure at write ") + std::to_string(nth));
            // Everything is put back each round, since the previous one may have ended before or
            // after the win. It must be done before the failure is armed, or these writes would
            // count towards nth.
            GameData::ForceUpdateLevel(before.level);
            store.SetInt("startIndex", before.startIndex);
            GameData::SaveGame(before.save);
            gm->currentLevel = level;
            gm->isComplete = false;
            clock->Init(20, 300);
            engine::LogCapture log;
            store.FailWriteForTest(nth, kill);
            bool cut = false;
            try {
                gm->CompleteLevel();
            } catch (const engine::PreferenceStore::StoreKilled&) {
                cut = true;
            }
            // Disarms the failure before the store is used again, so it cannot hit a later write.
            store.FailWriteForTest(0);
            const bool failed = cut || log.Contains("rolled back", engine::LogLevel::Error);
            // A second store opened on the same file shows what is really on disk, without the
            // values the running store may hold in memory.
            engine::PreferenceStore reopened(file);
            const State onDisk = read(reopened);
            EXPECT_TRUE(onDisk == before || onDisk == after)
                << "level " << onDisk.level << ", start index " << onDisk.startIndex << ", save '" << onDisk.save << "'";
            // Stricter than the check above: a failed win must leave the old state, not just one
            // of the two.
            EXPECT_EQ(onDisk, failed ? before : after);
            EXPECT_EQ(read(store), onDisk) << "what the game reads matches the file";
            RunFor(0.1);
            if (!failed) {
                // The first round without a failure is one past the last write: if round 4 passes,
                // the win made 3 writes. Should no round pass, writes stays 0 and the check below
                // fails.
                if (kill) writes = nth - 1;
                break;
            }
        }
    }
    EXPECT_GE(writes, 3) << "the save, the level and the start index are each a write";
}

TEST_F(LevelFlowTest, AfterTheStarsTheResultPopupDependsOnTheLevel)
{
    struct Case {
        int level;
        const char* popup;
    };
    // Levels are given by index. Each row waits for the popup that comes first after the stars, so
    // the rows do not depend on each other's order.
    for (Case c : {Case{4, "StatePiggyBankAnimation"}, Case{2, "StarMultiple"}, Case{3, "StarMultiple"}, Case{1, "Clear"}}) {
        SCOPED_TRACE(c.level);
        // A popup left from the previous row could satisfy the wait below, as two rows expect the
        // same one.
        manager->ExitPopUpAll();
        RunFor(0.5);
        gm->currentLevel = c.level;
        gm->isComplete = false;
        clock->Init(35, 100);
        InLevelScreen()->StarCount = 4;
        // Read before the win, so the check below sees only what this win added to the chest.
        const int chest = GameData::GetStarChestProgress();
        // Progress towards a new pack from the previous win must not change which popup comes
        // next.
        NewPackController::ResetLevelProgressUnlockPack();
        gm->CompleteLevel();
        ASSERT_TRUE(engine->RunUntil([&] { return manager->IsPopupShowing(c.popup); }, 5.0)) << c.popup;
        if (c.level <= 1) {
            EXPECT_EQ(GameData::GetStarChestProgress(), chest + InLevelScreen()->StarCount);
        }
    }
}

TEST_F(LevelFlowTest, LastPairWinsEvenWithUnpairedObjectsLeft)
{
    StartLevel(5);
    // Keep one pair and three loose objects.
    auto [a, b] = SomePair();
    // The list ends up with five objects: one pair and three singles. A candidate is taken only if
    // its index is not in the list yet, so the singles cannot form a pair with anything kept.
    std::vector<DragableObject*> keep = {a, b};
    for (DragableObject* d : gm->dragableObjects)
        if (d->Index() != a->Index() && keep.size() < 5 &&
            std::none_of(keep.begin(), keep.end(), [&](DragableObject* k) { return k->Index() == d->Index(); }))
            keep.push_back(d);
    // Walks a copy, because the loop erases from the board's own list.
    for (DragableObject* d : std::vector<DragableObject*>(gm->dragableObjects))
        if (std::find(keep.begin(), keep.end(), d) == keep.end()) {
            AFramework::GPoolManager::instance()->Despawn(d->gameObject());
            std::erase(gm->dragableObjects, d);
        }
    // The objects were removed behind the board's back, so it has to count its pairs again.
    // Otherwise the next match would not be seen as the last one.
    gm->UpdatePairCount();
    ASSERT_EQ(gm->pairCount, 1);
    MatchAPair();
    EXPECT_TRUE(gm->isComplete);
    EXPECT_EQ(gm->dragableObjects.size(), 3u);
    EXPECT_EQ(analytics->Count("LackObject"), 1);
    EXPECT_FALSE(GameData::HasSaveGame()) << "a won level keeps no save";
}

// [SECTION] The in-level ad break

TEST_F(LevelFlowTest, AdBreakOnlyAfterLongPlayWithPlentyLeft)
{
    struct Case {
        const char* what;
        float played;
        float clockLeft;
        // The size of the pile before the match, which takes two away: 10 leaves 8 and allows the
        // break, 8 leaves 6 and does not.
        int keepObjects;
        bool breaks;
    };
    const Case cases[] = {
        {"long play, plenty left", 101, 200, 10, true},
        {"not past the pause", 99, 200, 10, false},  // the match's 0.7 s still leaves it short of 100
        {"six objects left", 101, 200, 8, false},
        {"30 s on the clock", 101, 30, 10, false},
    };
    // A count factor of 50 % deals a pile large enough to be cut down to ten objects.
    SetRemote({{"DifficultyByBooster", std::string(R"({"from0": [50, 100]})")}});
    StartLevel(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A match leaves two objects fewer than the case began with. The second and fourth cases
        // need 10 and find 8, so they deal anew, while the third needs just those 8 and plays on.
        if (static_cast<int>(gm->dragableObjects.size()) < c.keepObjects) {
            gm->OnGameToHome();
            GameData::SaveGame("");  // a fresh pile, not the level saved after the last match
            StartLevel(5);
        }
        // Objects go in whole pairs, so what remains can still be matched, and an even pile lands
        // exactly on the wanted number.
        while (static_cast<int>(gm->dragableObjects.size()) > c.keepObjects) {
            auto [a, b] = SomePair();
            for (DragableObject* d : {a, b}) {
                AFramework::GPoolManager::instance()->Despawn(d->gameObject());
                std::erase(gm->dragableObjects, d);
            }
        }
        ASSERT_EQ(static_cast<int>(gm->dragableObjects.size()), c.keepObjects);
        gm->intersTimeCounter = c.played;
        manager->intersGeneralTimeCounter = 100;
        clock->Init(c.clockLeft, 300);
        // The log starts only after the setup, so it holds nothing but the changes caused by the
        // match.
        StateLog log;
        MatchAPair();
        if (c.breaks) {
            EXPECT_EQ(log.To(), (std::vector<State>{State::pause, State::play})) << "no interstitial ready: play goes on";
        } else {
            EXPECT_TRUE(log.changes.empty());
        }
        EXPECT_FALSE(gm->disableTouch);
    }
}

/// The ad façade with a network that always has an interstitial ready.
class AdBreakTest : public LevelFlowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines after it work on the engine it builds.
        LevelFlowTest::SetUp();
        // The factory is static and captures this test object. It must be in place before the ads
        // manager is set up below, so that the scripted network is the one created.
        AdsManager::createAdapter = [this](engine::GameObject& host) {
            // The host object holds the component. The pointer kept here is only borrowed and is
            // valid as long as the host is.
            adapter = host.AddComponent<ads_tests::ScriptedAdapter>();
            adapter->interstitialAvailable = true;
            return adapter;
        };
        AdsManager::instance()->SetData("");
    }
    void TearDown() override
    {
        LevelFlowTest::TearDown();
        // Left in place, the factory would call into a destroyed test object the next time an
        // adapter is made.
        AdsManager::createAdapter = nullptr;
    }
    /// Every condition of the break holds: long play, plenty of objects and time left.
    void ReadyForABreak()
    {
        SetRemote({{"DifficultyByBooster", std::string(R"({"from0": [50, 100]})")}});
        StartLevel(5);
        // The board saves itself once the pile rests (at the latest 3 s in): that save is not the
        // break's, which the test looks for.
        RunFor(3.5);
        // The board's save is removed so that a save found after the match can only be the one
        // made for the break.
        if (SaveLoadManager* save = SaveLoadManager::instance()) save->ClearSaveGame();
        ASSERT_GT(gm->dragableObjects.size(), 8u);
        gm->intersTimeCounter = 101;
        manager->intersGeneralTimeCounter = 100;
        clock->Init(200, 300);
        ASSERT_FALSE(GameData::HasSaveGame());
    }
    ads_tests::ScriptedAdapter* adapter = nullptr;
};

TEST_F(AdBreakTest, WithAnInterstitialReadyTheBoardPausesSavesAndOpensTheBreakUntilItEnds)
{
    ReadyForABreak();
    GameData::SetInterAdShown(0);
    StateLog log;
    MatchAPair();
    // Only the pause is logged. Without an interstitial the same match would log play right after
    // it, as the previous test shows.
    EXPECT_EQ(log.To(), std::vector<State>{State::pause});
    EXPECT_TRUE(gm->disableTouch);
    EXPECT_TRUE(manager->IsPopupShowing("StateAdbreak")) << "the break opens when every condition holds";
    EXPECT_TRUE(GameData::HasSaveGame()) << "the board is saved before the ad";
    RunFor(3);
    EXPECT_EQ(gm->currentState, State::pause) << "play waits for the break's end";

    // The test reports the end of the break itself. Until that call nothing else resumes play, as
    // the 3 s above show.
    gm->OnAdBreakEnd(true);
    EXPECT_EQ(log.To(), (std::vector<State>{State::pause, State::play}));
    EXPECT_FALSE(gm->disableTouch);
    EXPECT_EQ(GameData::GetInterAdShown(), 1) << "the first interstitial is counted";
}

TEST_F(AdBreakTest, ItsEndResumesPlayWhateverTheAdDidAndCountsOnlyTheFirstInterstitial)
{
    struct Case {
        bool shown;
        int interShownBefore, interShownAfter;
    };
    // Together with the test above these rows show that the counter moves only from 0 to 1, and
    // only if an ad was shown. Without an ad 0 stays 0, and both -1 and 1 stay as they are.
    for (auto [shown, before, after] : {Case{false, 0, 0}, {true, -1, -1}, {true, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "shown " << shown << ", InterShown " << before);
        ReadyForABreak();
        GameData::SetInterAdShown(before);
        MatchAPair();
        ASSERT_TRUE(manager->IsPopupShowing("StateAdbreak"));
        gm->OnAdBreakEnd(shown);
        EXPECT_EQ(gm->currentState, State::play);
        EXPECT_FALSE(gm->disableTouch);
        EXPECT_EQ(GameData::GetInterAdShown(), after);
        // The popup and the board must be gone before the next row. The save is cleared too, or
        // the next start would restore this pile instead of dealing a new one.
        manager->ExitPopUpAll();
        RunFor(0.5);
        gm->OnGameToHome();
        GameData::SaveGame("");
    }
}

// [SECTION] Time up, continue, pause

TEST_F(LevelFlowTest, TimeUpDropsTheHeldObjectAndContinueGivesAMinute)
{
    StartLevel(5);
    auto [a, b] = SomePair();
    (void)b;
    // The object is picked up by direct calls, so the test does not depend on what lies on top of
    // the pile.
    gm->SetCurrentDragableObject(a);
    a->OnDrag();
    // Half a second on the clock and 0.6 s of play bring the time-up, with a little to spare for
    // whole frames.
    clock->Init(0.5f, 300);
    StateLog log;
    RunFor(0.6);
    EXPECT_TRUE(clock->IsTimeUp());
    EXPECT_EQ(log.To(), std::vector<State>{State::pause});
    EXPECT_EQ(gm->CurrentDragableObject(), nullptr);
    EXPECT_TRUE(a->IsFlying()) << "dropped back into the pile";
    EXPECT_TRUE(gm->disableTouch);
    EXPECT_EQ(feedback.Count("ClockEnd"), 1);
    EXPECT_TRUE(manager->IsPopupShowing("TimeUp"));
    EXPECT_FALSE(GameData::HasSaveGame());

    gm->OnContinue();
    EXPECT_EQ(gm->currentState, State::play);
    EXPECT_FALSE(gm->disableTouch);
    // Continuing sets the clock to 60 s, whatever the level's full time was.
    EXPECT_FLOAT_EQ(clock->RemainTime(), 60);
    EXPECT_FALSE(clock->IsTimeUp());
}

TEST_F(LevelFlowTest, PauseAndResume)
{
    StartLevel(5);
    DragableObject* d = gm->dragableObjects.front();
    InLevelScreen()->OnPauseClicked();
    EXPECT_EQ(gm->currentState, State::pause);
    EXPECT_TRUE(gm->disableTouch);
    EXPECT_TRUE(GameData::HasSaveGame()) << "pausing saves the level";
    float left = clock->RemainTime();
    // The same tap is made twice in this test: here it must do nothing, and after the resume it
    // must pick something up. This shows that the pause blocked it, not a bad position.
    pointer->Tap(ScreenOf(d));
    RunFor(1.0);
    EXPECT_FLOAT_EQ(clock->RemainTime(), left) << "the clock stands";
    EXPECT_EQ(gm->CurrentDragableObject(), nullptr);

    // Closing the popup and resuming are separate steps. The state is checked only after both.
    manager->ExitPopupByName("Pause", true, true, false);
    gm->OnResume();
    EXPECT_EQ(gm->currentState, State::play);
    RunFor(0.5);
    EXPECT_NEAR(clock->RemainTime(), left - 0.5f, 0.05f);
    pointer->Tap(ScreenOf(d));
    RunFrames(4);
    EXPECT_NE(gm->CurrentDragableObject(), nullptr) << "a tap holds what lies on top there";
}

TEST_F(LevelFlowTest, LeavingClearsTheBoard)
{
    StartLevel(5);
    // A copy, because leaving empties the board's list and the objects must still be checked for
    // being switched off.
    std::vector<DragableObject*> was = gm->dragableObjects;
    // A freeze is running when the level ends, so the check below shows that leaving stops it and
    // the next level does not start frozen.
    clock->StartFreeze();
    StateLog log;
    gm->OnGameToHome();
    EXPECT_EQ(log.To(), std::vector<State>{State::none});
    EXPECT_TRUE(gm->dragableObjects.empty());
    for (DragableObject* d : was) EXPECT_FALSE(d->gameObject()->activeSelf());
    EXPECT_FALSE(clock->IsFreeze());

    StartLevel(5);
    clock->StartFreeze();
    // Failing resets the state and the freeze as leaving does, but the objects stay.
    gm->OnFailed();
    EXPECT_EQ(gm->currentState, State::none);
    EXPECT_FALSE(clock->IsFreeze());
    EXPECT_FALSE(gm->dragableObjects.empty()) << "failing keeps the board for the result screens";
}

// [SECTION] The app in the background

TEST_F(LevelFlowTest, BackgroundSavesAndReturnResumes)
{
    StartLevel(5);
    pointer->Press(ScreenOf(gm->dragableObjects.front()));
    RunFrames(2);
    // The press takes whatever lies on top at that point, which need not be the front object, so
    // the held one is read back from the manager.
    DragableObject* d = gm->CurrentDragableObject();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->gameObject()->layer(), DragableObject::LIFTED_LAYER) << "held with the finger down";
    const int sessions = GameData::GetSessions();

    StateLog log;
    engine->SetApplicationPaused(true);
    EXPECT_EQ(log.To(), std::vector<State>{State::pause});
    EXPECT_TRUE(gm->disableTouch);
    EXPECT_EQ(d->gameObject()->layer(), DragableObject::DRAGABLE_LAYER) << "the held object is pickable again";
    EXPECT_TRUE(GameData::HasSaveGame());
    float left = clock->RemainTime();
    RunFor(0.5);
    EXPECT_FLOAT_EQ(clock->RemainTime(), left);

    engine->SetApplicationPaused(false);
    EXPECT_EQ(GameData::GetSessions(), sessions + 1) << "a new session";
    EXPECT_EQ(gm->currentState, State::play);
    EXPECT_FALSE(gm->disableTouch);

    // Back from an ad the game itself showed: not a new session.
    engine->SetApplicationPaused(true);
    // The flag is cleared while the app is in the background. The next return then counts no
    // session and sets the flag again, so it holds for one return only.
    GameEventLog::sessionFlag = false;
    engine->SetApplicationPaused(false);
    EXPECT_EQ(GameData::GetSessions(), sessions + 1);
    EXPECT_TRUE(GameEventLog::sessionFlag);
    EXPECT_EQ(gm->currentState, State::play);

    // With the pause popup open, the return leaves the game paused.
    InLevelScreen()->OnPauseClicked();
    // The popup has to be open before the app goes away, since the return decides by it whether
    // play goes on.
    RunFor(0.5);
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(gm->currentState, State::pause);
    EXPECT_TRUE(gm->disableTouch);
}

TEST_F(LevelFlowTest, BackgroundDuringTheDropSavesNothingAndTheDropGoesOn)
{
    GameData::ForceUpdateLevel(5);
    manager->LoadState("Game");
    gm->OnPlayClicked();
    // Stops in the middle of the drop. The check below guards this moment, should the timing of
    // the drop change.
    RunFor(1.1);
    ASSERT_TRUE(gm->isSpawning);
    engine->SetApplicationPaused(true);
    EXPECT_EQ(gm->currentState, State::pause);
    // Half a pile must not be stored: the next start would restore it as if it were the whole
    // level.
    EXPECT_FALSE(GameData::HasSaveGame());
    engine->SetApplicationPaused(false);
    ASSERT_TRUE(engine->RunUntil([&] { return !gm->isSpawning; }, 10.0));
    // The drop finishes with the whole pile: every object has its twin although the app was away
    // in between.
    EXPECT_EQ(gm->pairCount * 2, static_cast<int>(gm->dragableObjects.size()));
}

// [SECTION] Saved board

TEST_F(LevelFlowTest, PlayAfterLeavingRestoresTheSavedBoard)
{
    StartLevel(5);
    // One match makes the board differ from a freshly dealt one, so a new deal could not pass for
    // a restore.
    MatchAPair();
    InLevelScreen()->StarCount = 6;
    // These odd values must be set before the pause, because pausing writes the save. A fresh
    // level would not show them by chance.
    clock->Init(123.5f, 200);
    GameEventLog::TimeToComplete = 42;
    InLevelScreen()->OnPauseClicked();
    ASSERT_TRUE(GameData::HasSaveGame());
    // Plain copies, as the objects themselves go when the level is left.
    struct Saved {
        std::string name;
        int index;
        Vec3 pos;
    };
    std::vector<Saved> before;
    for (DragableObject* d : gm->dragableObjects) before.push_back({d->name(), d->Index(), d->transform().position()});

    manager->ExitPopUpAll();
    gm->OnGameToHome();
    manager->LoadState("Home");
    RunFor(1.0);
    ASSERT_TRUE(gm->dragableObjects.empty());

    manager->LoadState("Game");
    gm->OnPlayClicked();
    // A restored board is there at once, without the drop.
    EXPECT_FALSE(gm->isSpawning);
    EXPECT_TRUE(gm->isStarted);
    ASSERT_EQ(gm->dragableObjects.size(), before.size());
    // Compares place by place, so the save has to keep the order of the objects as well as their
    // data.
    for (size_t i = 0; i < before.size(); ++i) {
        DragableObject* d = gm->dragableObjects[i];
        EXPECT_EQ(d->name(), before[i].name);
        EXPECT_EQ(d->Index(), before[i].index);
        EXPECT_LT(Vec3::Distance(d->transform().position(), before[i].pos), 1e-3f);
    }
    EXPECT_FLOAT_EQ(clock->RemainTime(), 123.5f);
    EXPECT_FLOAT_EQ(clock->MAXTime(), 200);
    EXPECT_FLOAT_EQ(GameEventLog::TimeToComplete, 42);
    EXPECT_EQ(InLevelScreen()->StarCount, 6);
    EXPECT_EQ(gm->pairCount * 2, static_cast<int>(before.size()));
}

// A kill (no background step, no pause) loses nothing but the last moments: the board is saved once
// the pile rests and after each match, and the next start goes on with that level.
TEST_F(LevelFlowTest, AKilledGameResumesItsLevelAtTheNextStart)
{
    StartLevel(5);
    ASSERT_TRUE(engine->RunUntil([] { return GameData::HasSaveGame(); }, 4.0)) << "saved once the pile rests";
    const int pairsAtStart = gm->pairCount;
    int matched = 0;
    for (int attempt = 0; attempt < 100 && matched < 2; ++attempt) {
        // A different first pick each attempt: a twin buried under the pile cannot be tapped.
        DragableObject* held = nullptr;
        const size_t count = gm->dragableObjects.size();
        for (size_t k = 0; k < count && !held; ++k) {
            // Each attempt starts seven objects further on and wraps round: with 40 objects,
            // attempt 6 starts at 42 % 40 = 2. Moving the start keeps the loop from trying the
            // same blocked pair again and again.
            pointer->Tap(ScreenOf(gm->dragableObjects[(k + static_cast<size_t>(attempt) * 7) % count]));
            RunFrames(4);
            held = gm->CurrentDragableObject();
        }
        ASSERT_NE(held, nullptr);
        DragableObject* twin = nullptr;
        // Both index and name must agree, the same test for twins as in the other cases.
        for (DragableObject* d : gm->dragableObjects)
            if (d != held && d->Index() == held->Index() && d->name() == held->name()) twin = d;
        ASSERT_NE(twin, nullptr);
        pointer->Tap(ScreenOf(twin));
        RunFrames(3);
        // Must be read while the match is still running. After the 0.8 s below a matched object
        // has left the board.
        if (held->IsMatching()) ++matched;
        RunFor(0.8);
    }
    ASSERT_EQ(matched, 2);
    const int remaining = gm->pairCount;
    ASSERT_EQ(remaining, pairsAtStart - 2);

    // What a kill leaves is what is in the file now.
    const std::string file = engine::PreferenceStore::Current().FilePath();
    {
        // Opened on the file to see only what a killed process would leave. The block closes it
        // again before the restart below.
        engine::PreferenceStore onDisk(file);
        std::optional<BoardSnapshot> saved = SaveLoadManager::FromJson(onDisk.GetString("gameData"));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->pieces.size(), static_cast<size_t>(remaining * 2));
    }

    // The next start: a new engine on the same data folder. The fixture's set-up makes a returning
    // player of level 3; the stored level of the killed game is put back.
    TearDown();
    // Both lists still point at objects of the engine that was just torn down, so they are emptied
    // before the set-up runs again.
    templates.clear();
    piles.clear();
    SetUp();
    GameData::ForceUpdateLevel(5);
    engine::LogCapture log;
    manager->LoadState("Game");
    gm->OnPlayClicked();
    RunFor(0.5);
    EXPECT_EQ(gm->pairCount, remaining);
    EXPECT_EQ(static_cast<int>(gm->dragableObjects.size()), remaining * 2);
    // The message uses the shown number, so index 5 appears as level 6. It also shows that the
    // board was resumed and not dealt anew with the same number of pairs.
    EXPECT_TRUE(log.Contains("resumed level 6 with " + std::to_string(remaining) + " pairs"));
}

TEST_F(LevelFlowTest, BoardSaveFormat)
{
    StartLevel(14);  // special pack 3
    // The first object is made an ordinary one, so a single save holds both forms: false with -1,
    // and true with pack 3.
    gm->dragableObjects.front()->SetFromSpecificPackIndex(-1);
    SaveLoadManager* save = SaveLoadManager::instance();
    ASSERT_NE(save, nullptr);
    save->UpdateGameData();
    // The ordered type keeps the keys as written. The plain json type sorts them, and the check of
    // their order would then say nothing.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(GameData::GetGameData());
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"timeToComplete", "remainTime", "maxTime", "starCount", "dragableObjs"}));
    ASSERT_EQ(j["dragableObjs"].size(), gm->dragableObjects.size());
    auto first = j["dragableObjs"][0];
    EXPECT_EQ(first["fromSpecificPack"], false);
    EXPECT_EQ(first["fromSpecificPackIndex"], -1);
    EXPECT_EQ(j["dragableObjs"][1]["fromSpecificPack"], true);
    EXPECT_EQ(j["dragableObjs"][1]["fromSpecificPackIndex"], 3);
    // JSON numbers are read as double. Cast back to float, the value must equal the original bit
    // for bit, so the save has to write enough digits.
    EXPECT_EQ(static_cast<float>(j["dragableObjs"][1]["posx"].get<double>()),
              gm->dragableObjects[1]->transform().position().x)
        << "floats read back exactly";

    // An empty board saves no object list.
    gm->ClearObjectOnBoard();
    save->UpdateGameData();
    // The key is left out altogether, not written as an empty list, so a reader must cope with it
    // missing.
    EXPECT_FALSE(nlohmann::json::parse(GameData::GetGameData()).contains("dragableObjs"));
}

}  // namespace
}  // namespace board_test
