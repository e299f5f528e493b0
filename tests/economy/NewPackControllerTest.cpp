#include "economy/NewPackController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "data/GameData.h"
#include "economy/EconomyStoreFixture.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class NewPackControllerTest : public EconomyStoreFixture {};

// The counting step after each cleared level, as the star claim runs it; true when the level
// completes a pack (which the progress popup then unlocks).
bool CountClearedLevel(int levelIndex)
{
    if (!NewPackController::HasPackToUnlock()) return false;
    NewPackController::IncreaseLevelProgressUnlockPack();
    if (NewPackController::GetLevelProgressUnlockPack() < NewPackController::LevelsToUnlockNewPack()) return false;
    NewPackController::ResetLevelProgressUnlockPack();
    NewPackController::IncreaseTotalPackUnlocked();
    NewPackController::OnPackUnlock(levelIndex);
    return true;
}

}  // namespace

// [SECTION] Names and keys

TEST(NewPackControllerNames, SeventyFivePacksWithTwentyThreeAndTwentyFourSwapped)
{
    const auto& names = NewPackController::packNames;
    ASSERT_EQ(names.size(), 75u);
    EXPECT_EQ(names[22], "Pack24") << "the 23rd pack to unlock";
    EXPECT_EQ(names[23], "Pack23") << "the 24th pack to unlock";
    std::set<std::string_view> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), 75u);
    for (int i = 0; i < 75; ++i) {
        if (i == 22 || i == 23) continue;
        char expected[16];
        std::snprintf(expected, sizeof expected, "Pack%02d", i + 1);
        EXPECT_EQ(names[static_cast<std::size_t>(i)], expected) << "position " << i;
    }
    EXPECT_EQ(NewPackController::totalPackUnlockKey, "totalPack");
    EXPECT_EQ(NewPackController::levelProgressUnlockPackKey, "levelProgressUnlockPack");
}

TEST(NewPackControllerNames, EveryPackHasItsObjectFolder)
{
    const char* assets = std::getenv("DUO_ASSETS");
    std::filesystem::path objects = std::filesystem::path(assets ? assets : "assets") / "objects";
    if (!std::filesystem::is_directory(objects)) GTEST_SKIP() << "no object catalogue at " << objects;
    for (std::string_view name : NewPackController::packNames)
        EXPECT_TRUE(std::filesystem::is_directory(objects / name)) << name;
}

// [SECTION] Start-up

TEST_F(NewPackControllerTest, OldPlayersStartWithTwelvePacksNewOnesWithNone)
{
    struct Case { const char* what; int level; int storedPacks; int expected; };
    constexpr int NONE = -1;
    for (auto [what, level, storedPacks, expected] : {
             Case{"new player", 0, NONE, 0},
             Case{"returning player", 5, NONE, 12},
             Case{"returning player with a count", 5, 3, 3},
             Case{"new player with a count", 0, 7, 7},
             Case{"count of zero is kept", 40, 0, 0},
         }) {
        Store().DeleteAll();
        if (level) GameData::ForceUpdateLevel(level);
        if (storedPacks != NONE) Store().SetInt("totalPack", storedPacks);
        NewPackController::UpdateNewPackForOldUser();
        EXPECT_TRUE(Store().HasKey("totalPack")) << what;
        EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), expected) << what;
        NewPackController::UpdateNewPackForOldUser();
        EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), expected) << what << ": a second start changes nothing";
    }
}

// [SECTION] Counting

TEST_F(NewPackControllerTest, LevelsNeededGrowWithThePacksUnlocked)
{
    struct Case { int packs, levels; };
    for (auto [packs, levels] :
         {Case{0, 2}, {1, 3}, {2, 5}, {3, 10}, {10, 10}, {19, 10}, {20, 20}, {50, 20}, {74, 20}, {-4, 2}}) {
        Store().SetInt("totalPack", packs);
        EXPECT_EQ(NewPackController::LevelsToUnlockNewPack(), levels) << packs << " packs";
    }
}

TEST_F(NewPackControllerTest, ProgressCountsUpAndResets)
{
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);
    NewPackController::IncreaseLevelProgressUnlockPack();
    NewPackController::IncreaseLevelProgressUnlockPack();
    EXPECT_EQ(Store().GetInt("levelProgressUnlockPack"), 2);
    Reopen();
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 2);
    NewPackController::ResetLevelProgressUnlockPack();
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0);
}

TEST_F(NewPackControllerTest, LastUnlockReportsOutOfPackOnceAndTheCountStops)
{
    Store().SetInt("totalPack", 73);
    NewPackController::IncreaseTotalPackUnlocked();
    EXPECT_TRUE(NewPackController::HasPackToUnlock());
    EXPECT_TRUE(events.empty());
    NewPackController::IncreaseTotalPackUnlocked();
    EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 75);
    EXPECT_FALSE(NewPackController::HasPackToUnlock());
    EXPECT_EQ(events, std::vector<std::string>{"OutOfPack"});

    LogCapture log;
    NewPackController::IncreaseTotalPackUnlocked();
    EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 75);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_TRUE(log.Contains("already unlocked", LogLevel::Warning));
}

TEST_F(NewPackControllerTest, UnlockScheduleOverAWholeCareer)
{
    // Cleared level (1-based count) at which each pack unlocks: 2, then 3, 5, 10 ... more.
    std::vector<int> unlockedAt;
    for (int cleared = 1; cleared <= 1400; ++cleared)
        if (CountClearedLevel(cleared - 1)) unlockedAt.push_back(cleared);

    ASSERT_EQ(unlockedAt.size(), 75u);
    EXPECT_EQ(std::vector<int>(unlockedAt.begin(), unlockedAt.begin() + 5), (std::vector<int>{2, 5, 10, 20, 30}));
    EXPECT_EQ(unlockedAt[19], 2 + 3 + 5 + 17 * 10) << "the twentieth pack";
    EXPECT_EQ(unlockedAt[20], 180 + 20) << "the first that needs 20 levels";
    EXPECT_EQ(unlockedAt.back(), 180 + 55 * 20);
    EXPECT_EQ(events, std::vector<std::string>{"OutOfPack"});
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 0) << "counting stops once everything is unlocked";
}

TEST_F(NewPackControllerTest, LastUnlockedPackNameFollowsTheUnlockOrder)
{
    struct Case { int packs; const char* name; };
    for (auto [packs, name] : {Case{1, "Pack01"}, {12, "Pack12"}, {23, "Pack24"}, {24, "Pack23"}, {75, "Pack75"}}) {
        Store().SetInt("totalPack", packs);
        EXPECT_EQ(NewPackController::LastUnlockedPackName(), name) << packs << " packs";
    }
    for (int packs : {0, -1, 76}) {
        Store().SetInt("totalPack", packs);
        LogCapture log;
        EXPECT_EQ(NewPackController::LastUnlockedPackName(), "") << packs << " packs";
        EXPECT_TRUE(log.Contains("no last pack", LogLevel::Warning)) << packs << " packs";
    }
}

// [SECTION] Mixing the new pack into the next levels

TEST_F(NewPackControllerTest, NewPackObjectsJoinTheSixLevelsAfterTheUnlock)
{
    struct Case { int level; bool mixed; };
    for (auto [level, mixed] : {Case{0, false}, {-5, true}, {3, false}}) {
        EXPECT_EQ(NewPackController::NeedPackObjectInLevel(level), mixed) << "level " << level << " before any unlock";
    }
    NewPackController::OnPackUnlock(20);
    EXPECT_EQ(Store().GetInt("NearestLevelUnlockPack"), 20);
    for (auto [level, mixed] : {Case{20, true}, {21, true}, {25, true}, {26, false}, {40, false}})
        EXPECT_EQ(NewPackController::NeedPackObjectInLevel(level), mixed) << "level " << level;
}

TEST_F(NewPackControllerTest, DamagedCountFallsBackAndIsReported)
{
    Store().SetString("totalPack", "many");
    LogCapture log;
    EXPECT_EQ(NewPackController::GetTotalPackUnlocked(), 0);
    EXPECT_TRUE(NewPackController::HasPackToUnlock());
    EXPECT_TRUE(log.Contains("\"totalPack\" holds the text \"many\"", LogLevel::Warning));
}
