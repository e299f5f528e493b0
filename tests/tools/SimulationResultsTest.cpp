#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "harness/TempDir.h"
#include "tools/RunRecord.h"
#include "tools/SimulationReport.h"

using tools::RunRecord;

namespace {
RunRecord Row(int level, const std::string& skill, int run, bool won, double left)
{
    RunRecord r;
    r.level = level;
    r.skill = skill;
    r.run = run;
    r.seed = tools::RunSeed(1, level, skill, run);
    r.won = won;
    r.timeLeft = left;
    r.pairs = 20;
    r.matches = won ? 20 : 12;
    r.gameTime = 100;
    r.wallTime = 1.5;
    return r;
}
}  // namespace

TEST(SimulationResults, ARowReadsBackAsWritten)
{
    RunRecord r = Row(12, "casual", 3, true, 41.25);
    r.stars = 17;
    r.mistakes = 4;
    r.boostersUsed = 2;
    std::string error;
    auto back = tools::FromCsv(tools::ToCsv(r), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(tools::ToCsv(*back), tools::ToCsv(r));
    EXPECT_EQ(back->skill, "casual");
    EXPECT_EQ(back->mistakes, 4);

    EXPECT_FALSE(tools::FromCsv("1,casual,0", error));
    EXPECT_EQ(error, "expected 13 fields, found 3");
    EXPECT_FALSE(tools::FromCsv("1,casual,0,5,2,1.0,0,0,0,0,0,1.0,1.0", error));
    EXPECT_EQ(error, "the field won does not read");
}

TEST(SimulationResults, RunSeedsDependOnTheRunAloneAndDiffer)
{
    EXPECT_EQ(tools::RunSeed(7, 12, "casual", 3), tools::RunSeed(7, 12, "casual", 3));
    EXPECT_NE(tools::RunSeed(7, 12, "casual", 3), tools::RunSeed(7, 12, "casual", 4));
    EXPECT_NE(tools::RunSeed(7, 12, "casual", 3), tools::RunSeed(7, 13, "casual", 3));
    EXPECT_NE(tools::RunSeed(7, 12, "casual", 3), tools::RunSeed(7, 12, "expert", 3));
    EXPECT_NE(tools::RunSeed(7, 12, "casual", 3), tools::RunSeed(8, 12, "casual", 3));
}

TEST(SimulationResults, ShardsMergeIntoTheSweepsOrder)
{
    testing_support::TempDir dir;
    // Two shards of a sweep of levels 1-2, skills expert then casual, two runs: every other row.
    std::vector<RunRecord> all;
    for (int level = 1; level <= 2; ++level)
        for (const char* skill : {"expert", "casual"})
            for (int run = 0; run < 2; ++run) all.push_back(Row(level, skill, run, run == 0, 10.0 * run));
    std::vector<RunRecord> a, b;
    for (size_t i = 0; i < all.size(); ++i) (i % 2 ? b : a).push_back(all[i]);
    std::string error;
    ASSERT_TRUE(tools::WriteResults(dir.File("a.csv"), a, error)) << error;
    ASSERT_TRUE(tools::WriteResults(dir.File("b.csv"), b, error)) << error;

    std::vector<RunRecord> merged;
    ASSERT_TRUE(tools::ReadResults(dir.File("b.csv"), merged, error)) << error;
    ASSERT_TRUE(tools::ReadResults(dir.File("a.csv"), merged, error)) << error;
    ASSERT_TRUE(tools::ReadResults(dir.File("a.csv"), merged, error)) << error;  // one shard given twice
    tools::SortAndDeduplicate(merged, {"expert", "casual"});
    ASSERT_EQ(merged.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(tools::ToCsv(merged[i]), tools::ToCsv(all[i])) << i;

    std::ofstream(dir.File("bad.csv")) << tools::CsvHeader() << "\n1,casual,0\n";
    EXPECT_FALSE(tools::ReadResults(dir.File("bad.csv"), merged, error));
    EXPECT_EQ(error, dir.File("bad.csv") + ": line 2: expected 13 fields, found 3");
    std::ofstream(dir.File("other.csv")) << "a,b\n";
    EXPECT_FALSE(tools::ReadResults(dir.File("other.csv"), merged, error));
}

TEST(SimulationResults, ALevelMuchHarderThanItsNeighboursIsFlagged)
{
    std::vector<RunRecord> records;
    for (int level = 1; level <= 9; ++level)
        for (int run = 0; run < 4; ++run) {
            const bool dip = level == 5;
            records.push_back(Row(level, "average", run, dip ? run == 0 : true, dip ? 0 : 120 + level));
            // Time left halves at level 7 for the expert while every run is still won.
            records.push_back(Row(level, "expert", run, true, level == 7 ? 30 : 200));
        }
    const auto stats = tools::Summarize(records, {"average", "expert"});
    ASSERT_EQ(stats.size(), 18u);
    for (const auto& s : stats) {
        const bool expected = (s.skill == "average" && s.level == 5) || (s.skill == "expert" && s.level == 7);
        EXPECT_EQ(s.harder, expected) << s.skill << " level " << s.level << ": " << s.why;
    }
    EXPECT_EQ(stats[4].why, "won 25% of runs against 100% around it");
    auto hardest = tools::Hardest(stats, "average", 3);
    ASSERT_EQ(hardest.size(), 3u);
    EXPECT_EQ(hardest[0].level, 5);
    EXPECT_EQ(hardest[1].level, 1) << "then the least time left";
    EXPECT_EQ(tools::Hardest(stats, "expert", 1)[0].level, 7);
}

TEST(SimulationResults, TheReportHoldsItsPlotsInThePage)
{
    testing_support::TempDir dir;
    std::vector<RunRecord> records;
    for (int level = 1; level <= 6; ++level)
        for (int run = 0; run < 3; ++run) records.push_back(Row(level, "casual", run, level != 4, 50));
    std::string notice, error;
    ASSERT_TRUE(tools::WriteReport(dir.File("report.html"), records, {{"casual", "find_seconds_one_pair 7"}}, "Balance <test>",
                                   notice, error))
        << error;
    EXPECT_EQ(notice, "") << "gnuplot draws the plots";
    std::ifstream in(dir.File("report.html"));
    std::stringstream page;
    page << in.rdbuf();
    const std::string html = page.str();
    EXPECT_NE(html.find("<title>Balance &lt;test&gt;</title>"), std::string::npos);
    size_t svgs = 0;
    for (size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) ++svgs;
    EXPECT_EQ(svgs, 2u) << "the win-rate and time-left plots, inline";
    EXPECT_EQ(html.find("<?xml"), std::string::npos);
    EXPECT_NE(html.find("casual: harder than its neighbours"), std::string::npos) << "level 4 is marked on the plot";
}

TEST(SimulationResults, ALevelWithoutAClockIsNeitherFlaggedNorTheHardest)
{
    std::vector<RunRecord> records;
    for (int level = 1; level <= 5; ++level)
        for (int run = 0; run < 3; ++run) records.push_back(Row(level, "casual", run, true, level == 1 ? 0 : 200 + level));
    const auto stats = tools::Summarize(records, {"casual"});
    EXPECT_FALSE(stats[0].timed);
    EXPECT_FALSE(stats[0].harder) << stats[0].why;
    EXPECT_EQ(tools::Hardest(stats, "casual", 1)[0].level, 2) << "the least time left among levels with a clock";
}
