#include <gtest/gtest.h>

#include "boosters/CountAndTimeByBooster.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/TempDir.h"

namespace {

const char* TWO_STEPS = R"({"from20": [120, 90], "from0": [100, 100]})";

}  // namespace

TEST(CountAndTimeByBooster, HighestThresholdReachedDecides)
{
    CountAndTimeByBooster table(TWO_STEPS);
    ASSERT_TRUE(table.IsValid());
    ASSERT_EQ(table.CountAndTimeByBoosterList().size(), 2u);
    EXPECT_EQ(table.CountAndTimeByBoosterList()[0].BoosterAmount(), 20);
    EXPECT_FLOAT_EQ(table.GetCountByBooster(25, 4), 120);
    EXPECT_FLOAT_EQ(table.GetTimeByBooster(25, 4), 90);
    EXPECT_FLOAT_EQ(table.GetCountByBooster(10, 5), 100);
    EXPECT_FLOAT_EQ(table.GetTimeByBooster(10, 5), 100);
    EXPECT_FLOAT_EQ(table.GetCountByBooster(20, 6), 120) << "the threshold itself counts as reached";
}

TEST(CountAndTimeByBooster, ReplayingALevelKeepsTheFirstChoice)
{
    CountAndTimeByBooster table(TWO_STEPS);
    EXPECT_FLOAT_EQ(table.GetCountByBooster(10, 7), 100);
    EXPECT_FLOAT_EQ(table.GetCountByBooster(30, 7), 100) << "bought boosters, same level: same entry";
    EXPECT_FLOAT_EQ(table.GetTimeByBooster(30, 7), 100);
    EXPECT_EQ(table.CountAndTimeByBoosterList()[1].Level, 7);
    EXPECT_FLOAT_EQ(table.GetCountByBooster(30, 8), 120) << "the next level chooses afresh";
    EXPECT_FLOAT_EQ(table.GetTimeByBooster(5, 8), 90) << "and keeps that choice for its time too";
}

TEST(CountAndTimeByBooster, FirstListedThresholdAtOrBelowTheCountWinsInAnyOrder)
{
    CountAndTimeByBooster table(R"({"from0": [100, 100], "from20": [150, 80]})");
    EXPECT_FLOAT_EQ(table.GetCountByBooster(25, 3), 100) << "thresholds listed upwards: the first always wins";
    CountAndTimeByBooster high(R"({"from10": [110, 95], "fromno": [1, 1]})");
    EXPECT_FALSE(high.IsValid());
}

TEST(CountAndTimeByBooster, BelowEveryThresholdOrEmptyGivesFullFactors)
{
    CountAndTimeByBooster table(R"({"from20": [120, 90]})");
    EXPECT_FLOAT_EQ(table.GetCountByBooster(5, 3), 100);
    EXPECT_FLOAT_EQ(table.GetTimeByBooster(5, 3), 100);
    EXPECT_EQ(table.CountAndTimeByBoosterList()[0].Level, 0) << "nothing chosen, nothing marked";

    CountAndTimeByBooster empty("");
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(empty.CountAndTimeByBoosterList().empty());
    EXPECT_FLOAT_EQ(empty.GetCountByBooster(50, 3), 100);
}

TEST(CountAndTimeByBooster, FactorsAreForTheCurrentLevel)
{
    testing_support::TempDir dir;
    auto& prefs = engine::PreferenceStore::Open(dir.File("prefs.db"));
    prefs.SetInt("level", 12);
    CountAndTimeByBooster table(TWO_STEPS);
    EXPECT_FLOAT_EQ(table.GetCountPercentByBooster(25), 1.2f);
    EXPECT_FLOAT_EQ(table.GetTimePercentByBooster(25), 0.9f);
    EXPECT_EQ(table.CountAndTimeByBoosterList()[0].Level, 12);
    EXPECT_FLOAT_EQ(table.GetCountPercentByBooster(0), 1.2f) << "same level: the choice holds";
    prefs.SetInt("level", 13);
    EXPECT_FLOAT_EQ(table.GetCountPercentByBooster(0), 1.0f);
    engine::PreferenceStore::Close();
}

TEST(CountAndTimeByBooster, MalformedTextIsLoggedAndAppliesNoFactors)
{
    const char* bad[] = {
        "{",
        "not json",
        "[120, 90]",
        "42",
        R"({"fromx": [120, 90]})",
        R"({"from": [120, 90]})",
        R"({"from2.5": [120, 90]})",
        R"({"from20": [120]})",
        R"({"from20": 120})",
        R"({"from20": "120,90"})",
        R"({"from20": [120.5, 90]})",
        R"({"from20": ["120", 90]})",
        R"({"from20": [120, null]})",
        R"({"from20": [120, 99999999999]})",
        R"({"from20": {"count": 120, "time": 90}})",
        R"({"from20": [120, 90], "from10": [110]})",
    };
    for (const char* text : bad) {
        engine::LogCapture log;
        CountAndTimeByBooster table(text);
        EXPECT_FALSE(table.IsValid()) << text;
        EXPECT_TRUE(table.CountAndTimeByBoosterList().empty()) << text;
        EXPECT_FLOAT_EQ(table.GetCountByBooster(25, 3), 100) << text;
        EXPECT_FLOAT_EQ(table.GetTimeByBooster(25, 3), 100) << text;
        EXPECT_TRUE(log.Contains("Difficulty by booster", engine::LogLevel::Warning)) << text;
    }
}

TEST(CountAndTimeByBooster, LenientFormsStillRead)
{
    CountAndTimeByBooster spaced(R"({"from 5": [130, 70, 999]})");
    ASSERT_TRUE(spaced.IsValid()) << "blanks around the number and extra elements are tolerated";
    EXPECT_FLOAT_EQ(spaced.GetCountByBooster(5, 2), 130);
    EXPECT_FLOAT_EQ(spaced.GetTimeByBooster(5, 2), 70);
    CountAndTimeByBooster none("{}");
    EXPECT_TRUE(none.IsValid());
    EXPECT_FLOAT_EQ(none.GetCountByBooster(5, 2), 100);
}
