/*
 * Checks how a JSON table of booster thresholds becomes the percentages that scale a level's count
 * and time. A lookup walks the entries in their listed order, and the entry it picks is marked
 * with the level, so later calls for that level give the same entry and the order of calls
 * matters. The first tests build tables directly, while the later ones go through a read-back of
 * the remote values, after which Current() gives one shared table. The percent lookups take the
 * level from the preference store, which must therefore be open. Text that cannot be read yields
 * an empty, invalid table with neutral factors.
 */
#include <gtest/gtest.h>

#include <string>

#include "boosters/CountAndTimeByBooster.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/TempDir.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/RemoteValues.h"

namespace {

// The higher threshold is listed first because the first match wins: 20 boosters or more give 120
// and 90, fewer give 100 and 100.
const char* TWO_STEPS = R"({"from20": [120, 90], "from0": [100, 100]})";

}  // namespace

TEST(CountAndTimeByBooster, HighestThresholdReachedDecides)
{
    CountAndTimeByBooster table(TWO_STEPS);
    ASSERT_TRUE(table.IsValid());
    ASSERT_EQ(table.CountAndTimeByBoosterList().size(), 2u);
    // Entries keep the order of the text, and the number after "from" becomes the threshold.
    EXPECT_EQ(table.CountAndTimeByBoosterList()[0].BoosterAmount(), 20);
    // Each booster count below comes with a level of its own (4, 5, 6), as a repeated level would
    // return the earlier choice and not test the threshold.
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
    // The choice is stored in the chosen entry itself: index 1 is "from0", which was picked with
    // 10 boosters.
    EXPECT_EQ(table.CountAndTimeByBoosterList()[1].Level, 7);
    EXPECT_FLOAT_EQ(table.GetCountByBooster(30, 8), 120) << "the next level chooses afresh";
    // Five boosters alone would pick "from0" and a time of 100. Level 8 is already marked on
    // "from20", so the time is 90.
    EXPECT_FLOAT_EQ(table.GetTimeByBooster(5, 8), 90) << "and keeps that choice for its time too";
}

TEST(CountAndTimeByBooster, FirstListedThresholdAtOrBelowTheCountWinsInAnyOrder)
{
    // With 25 boosters both thresholds are reached, but "from0" is listed first, so the count is
    // 100 and not 150. The table does not sort its entries.
    CountAndTimeByBooster table(R"({"from0": [100, 100], "from20": [150, 80]})");
    EXPECT_FLOAT_EQ(table.GetCountByBooster(25, 3), 100) << "thresholds listed upwards: the first always wins";
    CountAndTimeByBooster high(R"({"from10": [110, 95], "fromno": [1, 1]})");
    // One bad key spoils the whole table, even though "from10" reads well.
    EXPECT_FALSE(high.IsValid());
}

TEST(CountAndTimeByBooster, BelowEveryThresholdOrEmptyGivesFullFactors)
{
    CountAndTimeByBooster table(R"({"from20": [120, 90]})");
    // Five is below the only threshold, so no entry applies and 100 percent leaves the count as it
    // is.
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
    // The percent lookups below have no level argument, so the store must be open and hold the
    // level first.
    auto& prefs = engine::PreferenceStore::Open(dir.File("prefs.db"));
    prefs.SetInt("level", 12);
    CountAndTimeByBooster table(TWO_STEPS);
    // Level 12 with 25 boosters picks "from20", and 120 percent is returned as the factor 1.2.
    EXPECT_FLOAT_EQ(table.GetCountPercentByBooster(25), 1.2f);
    EXPECT_FLOAT_EQ(table.GetTimePercentByBooster(25), 0.9f);
    EXPECT_EQ(table.CountAndTimeByBoosterList()[0].Level, 12);
    EXPECT_FLOAT_EQ(table.GetCountPercentByBooster(0), 1.2f) << "same level: the choice holds";
    prefs.SetInt("level", 13);
    // The mark for level 12 no longer applies at level 13, so zero boosters pick "from0" and the
    // factor is 1.0.
    EXPECT_FLOAT_EQ(table.GetCountPercentByBooster(0), 1.0f);
    // Closed by hand while the directory still exists, since dir is destroyed at the end of this
    // test.
    engine::PreferenceStore::Close();
}

TEST(CountAndTimeByBooster, MalformedTextIsLoggedAndAppliesNoFactors)
{
    // The texts fail at different depths: the document is no JSON object, a key lacks a whole
    // number after "from", or a value is not a list starting with two whole numbers. 99999999999
    // is beyond a 32-bit int, whose limit is 2147483647. In the last text a good entry comes
    // first, and it must be dropped with the bad one.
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
        // A new capture for each text, opened before the table is built, so a warning about an
        // earlier text cannot satisfy the check.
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
    // An object without entries is valid, unlike unreadable text, yet it gives the same neutral
    // 100.
    EXPECT_TRUE(none.IsValid());
    EXPECT_FLOAT_EQ(none.GetCountByBooster(5, 2), 100);
}

// [SECTION] The table of the remote values

namespace {

class CountAndTimeByBoosterFromRemote : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::PreferenceStore::Open(dir.File("prefs.db"));
        engine::Log::SetEnabled(false);  // the read-back's info lines; captures switch it back on
        FirebaseRemoteConfigMgr::ResetToDefaults();
    }
    void TearDown() override
    {
        // Resetting also drops the shared table, so the next test starts without one. The store is
        // closed last.
        FirebaseRemoteConfigMgr::ResetToDefaults();
        engine::Log::SetEnabled(true);
        engine::PreferenceStore::Close();
    }
    // Feeds one remote value through the read-back. The values object dies on return, so whatever
    // the table needs must be taken over during the call.
    static void ReadBack(const char* text, IRemoteConfigService::FetchOutcome outcome = IRemoteConfigService::FetchOutcome::Success)
    {
        testing_support::RemoteValues values({{"DifficultyByBooster", std::string(text)}});
        FirebaseRemoteConfigMgr::ReadBack(values, outcome);
    }

    // As a member it outlives TearDown, which closes the store whose file lies in it.
    testing_support::TempDir dir;
};

}  // namespace

TEST_F(CountAndTimeByBoosterFromRemote, NoTableBeforeTheFirstReadBackNorAfterAReset)
{
    // Users of Current() meet two separate cases: a null pointer before a read-back, and
    // afterwards a table that may be invalid but can still be asked for factors.
    EXPECT_EQ(CountAndTimeByBooster::Current(), nullptr);
    ReadBack("");
    ASSERT_NE(CountAndTimeByBooster::Current(), nullptr);
    EXPECT_FALSE(CountAndTimeByBooster::Current()->IsValid()) << "no text: no scaling";
    EXPECT_FLOAT_EQ(CountAndTimeByBooster::Current()->GetCountPercentByBooster(40), 1.0f);
    FirebaseRemoteConfigMgr::ResetToDefaults();
    EXPECT_EQ(CountAndTimeByBooster::Current(), nullptr);
}

TEST_F(CountAndTimeByBoosterFromRemote, EachReadBackMakesTheTableOnceWhateverTheFetchOutcome)
{
    for (auto outcome : {IRemoteConfigService::FetchOutcome::Success, IRemoteConfigService::FetchOutcome::Failure,
                         IRemoteConfigService::FetchOutcome::Cancelled}) {
        engine::PreferenceStore::Current().SetInt("level", 5);
        ReadBack(TWO_STEPS, outcome);
        CountAndTimeByBooster* table = CountAndTimeByBooster::Current();
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->IsValid());
        EXPECT_FLOAT_EQ(table->GetCountPercentByBooster(25), 1.2f);
        EXPECT_FLOAT_EQ(table->GetTimePercentByBooster(25), 0.9f);
        // Had the table been made anew on each call, the mark for level 5 would be lost and the
        // lookup with zero boosters below would give 1.0.
        EXPECT_EQ(CountAndTimeByBooster::Current(), table) << "the same table until the next read-back";
        EXPECT_FLOAT_EQ(CountAndTimeByBooster::Current()->GetCountPercentByBooster(0), 1.2f) << "its choice holds";
    }
    ReadBack(R"({"from0": [150, 100]})");
    // The level is still 5. A mark carried over from the old table would give 1.2, while the new
    // table picks its own "from0" and gives 1.5.
    EXPECT_FLOAT_EQ(CountAndTimeByBooster::Current()->GetCountPercentByBooster(0), 1.5f) << "replaced, choices gone";
}

TEST_F(CountAndTimeByBoosterFromRemote, AMalformedValueGivesAnInvalidTableWithFullFactors)
{
    for (const char* text : {"{", "[1]", R"({"from20": [120]})", R"({"fromA": [120, 90]})"}) {
        ReadBack(text);
        // Opened after the read-back, so the warning has to be logged by Current() or a later
        // call: the text is parsed when the table is first asked for.
        engine::LogCapture log;
        CountAndTimeByBooster* table = CountAndTimeByBooster::Current();
        ASSERT_NE(table, nullptr) << text;
        EXPECT_FALSE(table->IsValid()) << text;
        EXPECT_FLOAT_EQ(table->GetCountPercentByBooster(30), 1.0f) << text;
        EXPECT_FLOAT_EQ(table->GetTimePercentByBooster(30), 1.0f) << text;
        EXPECT_TRUE(log.Contains("Difficulty by booster:", engine::LogLevel::Warning)) << text;
    }
}
