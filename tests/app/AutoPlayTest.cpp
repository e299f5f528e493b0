#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "app/Profile.h"
#include "board/ClockController.h"
#include "board/GameManager.h"
#include "board/LevelManager.h"
#include "data/GameData.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/ExtensionMethods.h"
#include "harness/HeadlessEngine.h"
#include "scenes/GameScenes.h"
#include "screens/Constant.h"
#include "screens/StateLoading.h"

#include <algorithm>

using testing_support::HeadlessEngineTest;

namespace {
class AutoPlay : public HeadlessEngineTest {
protected:
    /// Starts the game as a launch does (the splash, then the main scene) and lets the built-in
    /// player play `levels` levels; returns what it reported.
    std::vector<app::AutoPlayer::LevelResult> Play(int levels, std::uint64_t seed)
    {
        AFramework::ExtensionMethods::SeedRng(static_cast<std::uint32_t>(seed));
        scenes::RegisterGameScenes();
        engine->scenes().LoadScene(Constant::SplashSceneIndex);
        app::AutoPlayer player(*engine, *pointer, levels, seed);
        std::vector<app::AutoPlayer::LevelResult> results;
        player.onLevelEnd = [&](const app::AutoPlayer::LevelResult& r) { results.push_back(r); };
        player.onPress = [&](const std::string& state, const std::string& button) {
            presses.push_back(state + "/" + button);
        };
        engine->RunUntil([&] {
            player.Tick();
            return player.Done();
        }, 600.0 * levels);
        return results;
    }
    void TearDown() override
    {
        StateLoading::playAtOnce = false;
        HeadlessEngineTest::TearDown();
    }
    bool Pressed(const std::string& what) const
    {
        return std::find(presses.begin(), presses.end(), what) != presses.end();
    }
    std::vector<std::string> presses;  ///< "State/Button", in the order the player pressed them
};
}  // namespace

TEST_F(AutoPlay, ANewPlayerGoesThroughTheTutorialBoardAndOnToTheNextLevels)
{
    auto results = Play(3, 1);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].level, 1);
    EXPECT_EQ(results[0].pairs, 4) << "the tutorial board";
    EXPECT_EQ(results[1].level, 2);
    EXPECT_EQ(results[1].pairs, 15);
    EXPECT_EQ(results[2].level, 3);
    for (auto& r : results) EXPECT_TRUE(r.won) << "level " << r.level;
    // Three clears: the tutorial moves the catalogue on by 300, each level by half its pairs.
    EXPECT_EQ(GameData::GetCurrentLevel(), 3);
    using Project::Scripts::Manager::LevelManager;
    EXPECT_EQ(GameData::GetCurrentStartIndex(),
              300 + LevelManager::GetObjectCountByLevel(2) / 2 + LevelManager::GetObjectCountByLevel(3) / 2);
    // Between levels it went on only through the buttons a person presses: the first launch's
    // welcome, then Next on each cleared level and Play on the pre-level popup.
    ASSERT_FALSE(presses.empty());
    EXPECT_EQ(presses.front(), "FirstSplash/Accept");
    EXPECT_TRUE(Pressed("Clear/ButtonNext"));
    EXPECT_TRUE(Pressed("Prebooster/Play"));
    EXPECT_FALSE(Pressed("Home/Play")) << "a new player never sees the home screen on the way";
}

TEST_F(AutoPlay, AReturningPlayerStartsFromTheHomeScreenAtTheirLevel)
{
    app::StartProfileAtLevel(10);  // level 10 is an egg level
    auto results = Play(1, 4);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].level, 10);
    EXPECT_TRUE(results[0].won);
    EXPECT_EQ(GameData::GetCurrentLevel(), 10);
    // Before playing: an offer the home screen opened by itself is closed, the level chest that
    // is due at level 10 (none was claimed on the way) is opened and claimed, and the shop's free
    // coins, ready on a first run, are taken.
    auto play = std::find(presses.begin(), presses.end(), "Home/Play");
    ASSERT_NE(play, presses.end());
    ASSERT_NE(play + 1, presses.end());
    EXPECT_EQ(*(play + 1), "Prebooster/Play");
    auto chest = std::find(presses.begin(), play, "Home/ButtonLevelChest");
    ASSERT_NE(chest, play) << "the due chest is opened first";
    ASSERT_NE(chest + 1, play);
    EXPECT_EQ(*(chest + 1), "OpenChest/Claim");
    auto free = std::find(presses.begin(), play, "Shop/FreeReward");
    ASSERT_NE(free, play) << "the badge says free coins wait";
    for (auto p = presses.begin(); p != play; ++p) {
        if (p != chest && p != chest + 1 && p != free && *p != "Home/Shop") {
            EXPECT_NE(p->find("/Close"), std::string::npos) << *p;
        }
    }
}

TEST_F(AutoPlay, AFullPiggyBankIsBoughtThroughTheStoresConfirmation)
{
    app::StartProfileAtLevel(9);
    engine::PreferenceStore::Current().SetInt("PiggyBankProgress", 600);
    const int coins = GameData::GetGem();
    auto results = Play(1, 3);
    ASSERT_EQ(results.size(), 1u);
    auto play = std::find(presses.begin(), presses.end(), "Home/Play");
    // Opened by the home screen itself or by its button, it is bought with one request.
    auto buy = std::find(presses.begin(), play, "StatePiggyBank/IAPPiggyBank");
    ASSERT_NE(buy, play);
    EXPECT_EQ(std::count(presses.begin(), presses.end(), "StatePiggyBank/IAPPiggyBank"), 1) << "asked once";
    ASSERT_NE(buy + 1, play);
    EXPECT_EQ(*(buy + 1), "StatePiggyBank/Confirm");
    EXPECT_GE(GameData::GetGem() - coins, 600) << "the content paid out";
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("PiggyBankProgress", 0), 0) << "emptied";
}

TEST_F(AutoPlay, LevelReviewOpensTheLevelPastTheHomeScreen)
{
    app::StartProfileAtLevel(7);
    StateLoading::playAtOnce = true;  // what --play sets
    auto results = Play(1, 2);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].level, 7);
    EXPECT_FALSE(Pressed("Home/Play")) << "nothing to press before the level";
    EXPECT_FALSE(Pressed("Prebooster/Play"));
}

struct LessonCase {
    int level;            // the level number the player sees
    const char* key;
    const char* press;    // the lifted button the player taps
    const char* before;   // a press that must come after it, or ""
};

class AutoPlayLesson : public AutoPlay, public testing::WithParamInterface<LessonCase> {};

TEST_P(AutoPlayLesson, FollowsTheBoosterLessonByTappingTheLiftedButton)
{
    const LessonCase c = GetParam();
    app::StartProfileAtLevel(c.level);
    auto results = Play(1, 4);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].won) << "the lesson never held the player for good";
    EXPECT_EQ(GameData::CanShowTut(c.key), 0);
    auto at = std::find(presses.begin(), presses.end(), std::string(c.press));
    ASSERT_NE(at, presses.end()) << "never tapped " << c.press;
    if (*c.before) {
        auto next = std::find(presses.begin(), presses.end(), std::string(c.before));
        EXPECT_LT(at, next) << "the lesson comes before Play";
    }
}

INSTANTIATE_TEST_SUITE_P(EachLesson, AutoPlayLesson,
                         testing::Values(LessonCase{5, "hint_tut", "Game/ButtonHint", ""},
                                         LessonCase{10, "freeze_tut", "Game/ButtonFreeze", ""},
                                         LessonCase{15, "lightning_tut", "Prebooster/Lightning", "Prebooster/Play"},
                                         LessonCase{20, "time_tut", "Prebooster/Time", "Prebooster/Play"}),
                         [](const testing::TestParamInfo<LessonCase>& i) { return std::string(i.param.key); });

TEST_F(AutoPlay, StopsTheClockOnceWhenItRunsLow)
{
    app::StartProfileAtLevel(13);
    AFramework::ExtensionMethods::SeedRng(4);
    scenes::RegisterGameScenes();
    engine->scenes().LoadScene(Constant::SplashSceneIndex);
    app::AutoPlayer player(*engine, *pointer, 1, 4);
    player.onPress = [&](const std::string& state, const std::string& button) { presses.push_back(state + "/" + button); };
    bool lowered = false;
    int freezesAtLow = -1;
    engine->RunUntil([&] {
        player.Tick();
        GameManager* gm = engine->scene().FindObjectOfType<GameManager>();
        // Once the player is at it, the clock is wound down to a tenth: as a slow player finds it.
        if (!lowered && gm && gm->ClockController && gm->currentState == GameManager::GamePlayState::play &&
            !gm->isSpawning && engine->time().time > 20) {
            lowered = true;
            freezesAtLow = GameData::GetFreeze();
            gm->ClockController->SetRemainTime(gm->ClockController->MAXTime() * 0.1f);
        }
        return player.Done();
    }, 600.0);
    ASSERT_TRUE(lowered);
    EXPECT_EQ(std::count(presses.begin(), presses.end(), std::string("Game/ButtonFreeze")), 1) << "one freeze a level";
    EXPECT_EQ(GameData::GetFreeze(), freezesAtLow - 1);
}
