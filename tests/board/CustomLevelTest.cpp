#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/CustomLevel.h"
#include "board/CustomLevelCondition.h"
#include "engine/core/Log.h"

using namespace Project::Scripts::Manager;
using nlohmann::ordered_json;

namespace {

std::unique_ptr<CustomLevel> Build(const char* rootValue)
{
    return CustomLevel::CreateCustomLevelFromJson("level", ordered_json::parse(rootValue));
}

// The document of the studio's worked example: from50 (with odd inside), hard and 12 under the root.
const char* EXAMPLE = R"({
    "count": [20, 24], "time": 300,
    "from50": { "count": "40,45,50", "time": [420, 400], "odd": { "count": 44, "time": 380 } },
    "hard": { "count": [60], "time": [450] },
    "12": { "count": 33, "time": 333 }
})";

}  // namespace

TEST(CustomLevel, ExampleDocumentAnswersPerLevel)
{
    auto root = Build(EXAMPLE);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->subCustomLevels.size(), 3u) << "children kept in document order";
    EXPECT_EQ(root->ObjectCounts, (std::vector<int>{20, 24}));
    EXPECT_EQ(root->subCustomLevels[1]->ObjectCounts, (std::vector<int>{60}));

    struct Case { int level, pairs, seconds; };
    for (auto [level, pairs, seconds] : {Case{12, 33, 333}, {20, 60, 450}, {53, 44, 380}, {54, 45, 420},
                                         {7, 24, 300}, {6, 20, 300}, {50, 40, 420}, {52, 50, 420}}) {
        const CustomLevel& node = root->GetCustomLevel(level);
        EXPECT_EQ(node.GetObjectCountByLevel(level), pairs) << "level " << level;
        EXPECT_EQ(node.GetTimeByLevel(level), seconds) << "level " << level;
    }
}

TEST(CustomLevel, FirstApplyingChildWinsEvenWhenALaterOneIsMoreSpecific)
{
    auto root = Build(R"({"to20": {"count": 11, "time": 100}, "20": {"count": 99, "time": 999},
                          "from20": {"count": 22, "time": 200}})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetCustomLevel(20).GetObjectCountByLevel(20), 11) << "upper bound includes 20 and comes first";
    EXPECT_EQ(root->GetCustomLevel(21).GetObjectCountByLevel(21), 22) << "lower bound 20 covers 21";
    EXPECT_EQ(&root->GetCustomLevel(21), root->subCustomLevels[2].get());
}

TEST(CustomLevel, NestedConditionsDescendAndIndexWithTheirOwnCondition)
{
    auto root = Build(R"({"from10": {"count": [1, 2, 3], "time": [100],
                              "even": {"count": [40, 41, 42], "time": [400, 401],
                                       "%4": {"count": [7, 8], "time": [70]}}}})");
    ASSERT_NE(root, nullptr);
    struct Case { int level, pairs, seconds; };
    // 11: from10 only, index 1 → 2. 14: even (index 6 mod 3 = 0 → 40; 6 mod 2 = 0 → 400).
    // 18: even, index 8 → 42 and 400. 12: %4 (index 12/4-1 = 2 mod 2 = 0 → 7). 16: %4 index 3 → 8.
    for (auto [level, pairs, seconds] : {Case{11, 2, 100}, {14, 40, 400}, {18, 42, 400}, {12, 7, 70}, {16, 8, 70}}) {
        const CustomLevel& node = root->GetCustomLevel(level);
        EXPECT_EQ(node.GetObjectCountByLevel(level), pairs) << "level " << level;
        EXPECT_EQ(node.GetTimeByLevel(level), seconds) << "level " << level;
    }
    EXPECT_EQ(&root->GetCustomLevel(9), root.get());
    EXPECT_EQ(root->GetCustomLevel(9).GetObjectCountByLevel(9), -1) << "root without counts answers -1";
}

TEST(CustomLevel, NodeWithoutCountsOrTimesIsDroppedWithItsSubtree)
{
    engine::LogCapture log;
    auto root = Build(R"({"from10": {"count": 30, "12": {"count": 5, "time": 50}},
                          "odd": {"count": 44, "time": 380},
                          "hard": 7,
                          "to5": {"count": [], "time": [1]}})");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->subCustomLevels.size(), 1u) << "only the complete sibling stays";
    EXPECT_EQ(root->GetCustomLevel(12).GetObjectCountByLevel(12), -1) << "the dropped subtree no longer answers";
    EXPECT_EQ(root->GetCustomLevel(13).GetObjectCountByLevel(13), 44);
    EXPECT_TRUE(log.Contains("\"from10\"", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("\"hard\"", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("\"to5\"", engine::LogLevel::Warning));
}

TEST(CustomLevel, RootMayLackCountsAndTimes)
{
    auto root = Build(R"({"count": 10})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetObjectCountByLevel(30), 10);
    EXPECT_EQ(root->GetTimeByLevel(30), -1);
    ASSERT_NE(Build("{}"), nullptr);
    ASSERT_NE(Build("[1, 2]"), nullptr) << "a root that is no object has nothing, yet is kept";
}

TEST(CustomLevel, ValuesReadAsNumbersArraysOrSeparatedStrings)
{
    struct Case {
        const char* json;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"44", {44}},
        {"[20, 24]", {20, 24}},
        {"\"40,45,50\"", {40, 45, 50}},
        {"\"1/2?3;4:5!6@7#8$9%10\"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"\"40, 45 ,, 50,\"", {40, 45, 50}},
        {"[[1, 2], [3]]", {1, 2, 3}},
        {"[\"7\", 8]", {7, 8}},
        {"[2.5, 3.5, 4.4, 4.6, -2.5]", {2, 4, 4, 5, -2}},
        {"\"1e2\"", {100}},
        {"[]", {}},
        {"\"\"", {}},
        {"0", {0}},
    };
    for (const Case& c : cases) {
        std::string text = ordered_json::parse(c.json).dump();
        EXPECT_EQ(CustomLevel::ReadNumbers(text, "test"), c.numbers) << c.json;
    }
}

TEST(CustomLevel, PiecesThatAreNotNumbersAreSkippedWithAWarning)
{
    struct Case {
        const char* json;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"\"40,4x5,50\"", {40, 50}},
        {"true", {}},
        {"null", {}},
        {"\"abc\"", {}},
        {"[1e300, 5]", {5}},
        {"\"nan,inf,6\"", {6}},
        {"{\"a\": 3}", {}},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        std::string text = ordered_json::parse(c.json).dump();
        EXPECT_EQ(CustomLevel::ReadNumbers(text, "count of \"x\""), c.numbers) << c.json;
        EXPECT_TRUE(log.Contains("is not a number", engine::LogLevel::Warning)) << c.json;
        EXPECT_TRUE(log.Contains("count of \"x\"")) << c.json;
    }
}

TEST(CustomLevel, ANegativeLevelNeverIndexesOutsideTheArray)
{
    auto root = Build(R"({"count": [1, 2, 3], "time": [4, 5]})");
    ASSERT_NE(root, nullptr);
    for (int level : {-1, -2, -3, -7, -100}) {
        int c = root->GetObjectCountByLevel(level);
        EXPECT_TRUE(c >= 1 && c <= 3) << level;
        int t = root->GetTimeByLevel(level);
        EXPECT_TRUE(t == 4 || t == 5) << level;
    }
}
