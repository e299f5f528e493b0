#include <gtest/gtest.h>

#include <string>

#include "board/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "harness/TempDir.h"
#include "services/FirebaseRemoteConfigMgr.h"

using namespace Project::Scripts::Manager;

namespace {

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        LevelManager::CustomLevelData.reset();
        LevelManager::CustomLevelDataLoaded = false;
        FirebaseRemoteConfigMgr::ResetToDefaults();
    }
    // As if the load had already happened and found no document: only the built-in rules answer.
    static void BuiltInOnly() { LevelManager::CustomLevelDataLoaded = true; }
    // As if the remote value had been fetched before the first level query.
    static void Remote(const std::string& json) { FirebaseRemoteConfigMgr::customLevel = json; }
};

}  // namespace

TEST_F(LevelManagerTest, BuiltInPairCounts)
{
    BuiltInOnly();
    struct Case { int level, pairs; };
    for (auto [level, pairs] : {Case{-5, 600}, {0, 600}, {1, 600}, {2, 15}, {3, 21}, {4, 18}, {5, 18}, {6, 24},
                                {7, 27}, {8, 30}, {9, 30}, {10, 45}, {11, 63}, {18, 30}, {16, 39}, {14, 50},
                                {12, 40}, {20, 42}, {44, 45}, {33, 51}, {22, 58}, {23, 63}, {50, 42}, {75, 90},
                                {72, 52}, {56, 61}, {77, 72}, {66, 63}, {55, 65}, {52, 67}, {51, 73}, {58, 81},
                                {59, 63}, {100, 90}, {225, 90}})
        EXPECT_EQ(LevelManager::GetObjectCountByLevel(level), pairs) << "level " << level;
}

TEST_F(LevelManagerTest, BuiltInTimesCycleEvery24Levels)
{
    BuiltInOnly();
    struct Case { int level; float seconds; };
    for (auto [level, seconds] : {Case{0, 1}, {1, 1}, {2, 480}, {3, 360}, {11, 620}, {19, 436}, {25, 470},
                                  {26, 480}, {27, 360}, {49, 470}, {50, 480}})
        EXPECT_EQ(LevelManager::GetTimeByLevel(level), seconds) << "level " << level;
}

TEST_F(LevelManagerTest, SingleRootCountAppliesToEveryLevelWithBuiltInTimes)
{
    Remote(R"({"level": {"count": [10]}})");
    struct Case { int level; float seconds; };
    for (auto [level, seconds] : {Case{2, 480}, {18, 700}, {75, 360}, {1000, 360}}) {
        EXPECT_EQ(LevelManager::GetObjectCountByLevel(level), 10) << "level " << level;
        EXPECT_EQ(LevelManager::GetTimeByLevel(level), seconds) << "level " << level;
    }
    EXPECT_EQ(LevelManager::GetObjectCountByLevel(1), 600) << "the tutorial level keeps its booking value";
    EXPECT_EQ(LevelManager::GetTimeByLevel(1), 1);
}

TEST_F(LevelManagerTest, ConfiguredZeroOrMissingAnswerFallsBackToBuiltIn)
{
    Remote(R"({"level": {"16": {"count": 0, "time": 0}, "17": {"count": -3, "time": 99}, "odd": {"count": 5, "time": [77]}}})");
    EXPECT_EQ(LevelManager::GetObjectCountByLevel(16), 39);
    EXPECT_EQ(LevelManager::GetTimeByLevel(16), 360);
    EXPECT_EQ(LevelManager::GetObjectCountByLevel(17), 63) << "a negative count is no answer either";
    EXPECT_EQ(LevelManager::GetTimeByLevel(17), 99);
    EXPECT_EQ(LevelManager::GetObjectCountByLevel(19), 5);
    EXPECT_EQ(LevelManager::GetTimeByLevel(19), 77);
    EXPECT_EQ(LevelManager::GetObjectCountByLevel(18), 30) << "root has no counts: built-in";
}

TEST_F(LevelManagerTest, ExampleDocumentThroughTheRemoteValue)
{
    Remote(R"({"level": {"count": [20, 24], "time": 300,
                         "from50": {"count": "40,45,50", "time": [420, 400], "odd": {"count": 44, "time": 380}},
                         "hard": {"count": [60], "time": [450]},
                         "12": {"count": 33, "time": 333}},
               "ignored": {"count": 1, "time": 1}})");
    struct Case { int level, pairs; float seconds; };
    for (auto [level, pairs, seconds] : {Case{12, 33, 333}, {20, 60, 450}, {53, 44, 380}, {54, 45, 420}, {7, 24, 300}}) {
        EXPECT_EQ(LevelManager::GetObjectCountByLevel(level), pairs) << "level " << level;
        EXPECT_EQ(LevelManager::GetTimeByLevel(level), seconds) << "level " << level;
    }
}

TEST_F(LevelManagerTest, LoadsOnceAtTheFirstRealLevelQuery)
{
    Remote(R"({"level": {"count": 10, "time": 100}})");
    EXPECT_EQ(LevelManager::GetObjectCountByLevel(1), 600);
    EXPECT_FALSE(LevelManager::CustomLevelDataLoaded) << "the tutorial level does not load the document";
    EXPECT_EQ(LevelManager::GetObjectCountByLevel(5), 10);
    EXPECT_TRUE(LevelManager::CustomLevelDataLoaded);

    Remote(R"({"level": {"count": 20, "time": 200}})");
    EXPECT_EQ(LevelManager::GetObjectCountByLevel(5), 10) << "a later remote value waits for the next start";
    EXPECT_EQ(LevelManager::GetTimeByLevel(5), 100);
}

TEST_F(LevelManagerTest, UnusableRemoteValueFallsBackToTheShippedDocument)
{
    for (const char* remote : {"", "{not json", "[1, 2", "  "}) {
        Reset();
        Remote(remote);
        engine::LogCapture log;
        LevelManager::LoadLevelDataIfNeed();
        ASSERT_NE(LevelManager::CustomLevelData, nullptr) << "remote \"" << remote << "\": DefaultLevel loaded";
        // The shipped document: every 25th level from 75 on gets a longer clock; the rest is built in.
        EXPECT_EQ(LevelManager::GetObjectCountByLevel(75), 90) << remote;
        EXPECT_EQ(LevelManager::GetTimeByLevel(75), 600) << remote;
        EXPECT_EQ(LevelManager::GetTimeByLevel(100), 600) << remote;
        EXPECT_EQ(LevelManager::GetObjectCountByLevel(76), 67) << remote;
        EXPECT_EQ(LevelManager::GetTimeByLevel(76), 430) << remote;
        EXPECT_EQ(LevelManager::GetTimeByLevel(50), 480) << remote;
        EXPECT_EQ(LevelManager::GetObjectCountByLevel(18), 30) << remote;
        if (*remote) { EXPECT_TRUE(log.Contains("cannot be read as JSON", engine::LogLevel::Warning)) << remote; }
    }
}

TEST_F(LevelManagerTest, WithoutAnyUsableDocumentTheBuiltInRulesAnswer)
{
    testing_support::TempDir assets;
    engine::Resources::SetRoot(assets.path());  // no text/DefaultLevel.* in this folder
    Remote("{broken");
    engine::LogCapture log;
    EXPECT_EQ(LevelManager::GetObjectCountByLevel(75), 90);
    EXPECT_EQ(LevelManager::GetTimeByLevel(75), 360);
    EXPECT_EQ(LevelManager::CustomLevelData, nullptr);
    EXPECT_TRUE(log.Contains("built-in levels apply", engine::LogLevel::Warning));
    engine::Resources::SetRoot("");
}

TEST_F(LevelManagerTest, GetCustomLevelDataAnswersWhetherTheTextIsJson)
{
    struct Case {
        const char* json;
        bool result;
        bool holdsTree;
    };
    const Case cases[] = {
        {"", false, false},
        {"{", false, false},
        {"{\"level\": {\"count\": 3}} trailing", false, false},
        {"\"just text\"", true, false},
        {"42", true, false},
        {"{}", true, false},
        {"{\"Level\": {\"count\": 3}}", true, false},
        {"{\"level\": 5}", true, true},
        {"{\"level\": {\"count\": 3}}", true, true},
    };
    for (const Case& c : cases) {
        LevelManager::CustomLevelData.reset();
        engine::LogCapture log;
        EXPECT_EQ(LevelManager::GetCustomLevelData(c.json), c.result) << c.json;
        EXPECT_EQ(LevelManager::CustomLevelData != nullptr, c.holdsTree) << c.json;
        if (*c.json && !c.holdsTree) { EXPECT_TRUE(log.Contains("Custom level", engine::LogLevel::Warning)) << c.json; }
    }
}

TEST_F(LevelManagerTest, DeeplyNestedDocumentIsRefusedNotFollowed)
{
    std::string deep = "{\"level\": ";
    for (int i = 0; i < 5000; ++i) deep += "{\"from1\": ";
    deep += "{}";
    for (int i = 0; i < 5001; ++i) deep += "}";
    engine::LogCapture log;
    EXPECT_FALSE(LevelManager::GetCustomLevelData(deep));
    EXPECT_TRUE(log.Contains("nested deeper", engine::LogLevel::Warning));
}
