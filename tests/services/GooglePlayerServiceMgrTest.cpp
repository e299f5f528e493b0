#include <gtest/gtest.h>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "harness/TempDir.h"
#include "services/GooglePlayerServiceMgr.h"

namespace {

class LocalLeaderboard : public ::testing::Test {
protected:
    void SetUp() override { engine::DataFolder::Set(dir.path()); }
    void TearDown() override { engine::DataFolder::Set(""); }
    testing_support::TempDir dir;
};

TEST_F(LocalLeaderboard, KeepsTheBestPositiveScorePerBoard)
{
    struct Report {
        const char* board;
        std::int64_t score;
        std::int64_t bestAfter;
    };
    const Report reports[] = {
        {"total", 0, -1},  // never sent
        {"total", -4, -1},
        {"total", 3, 3},
        {"total", 9, 9},
        {"total", 5, 9},  // accepted, not a new best
        {"other", 2, 2},
        {"total", 10, 10},
    };
    for (const Report& r : reports) {
        GooglePlayerServiceMgr::AddScoreToLeaderboard(r.board, r.score);
        EXPECT_EQ(GooglePlayerServiceMgr::BestScore(r.board).value_or(-1), r.bestAfter) << r.board << " " << r.score;
    }
    EXPECT_EQ(GooglePlayerServiceMgr::BestScore("other").value_or(-1), 2) << "boards are kept apart";
}

TEST_F(LocalLeaderboard, TotalLevelBoardIdComesFromTheSettings)
{
    EXPECT_EQ(GooglePlayerServiceMgr::LeaderboardTotalLevelId(), GooglePlayerServiceMgr::DEFAULT_TOTAL_LEVEL_ID);
    engine::Files::Write(dir.File("gpgs.json"), R"({"leaderboard_total_level": "CgkI_total"})");
    EXPECT_EQ(GooglePlayerServiceMgr::LeaderboardTotalLevelId(), "CgkI_total");
    GooglePlayerServiceMgr::PostTotalLevel(41);
    EXPECT_EQ(GooglePlayerServiceMgr::BestScore("CgkI_total").value_or(-1), 41);
}

TEST_F(LocalLeaderboard, DamagedFileStartsANewBoard)
{
    engine::Files::Write(dir.File("leaderboard.json"), "not json");
    EXPECT_FALSE(GooglePlayerServiceMgr::BestScore("total").has_value());
    GooglePlayerServiceMgr::AddScoreToLeaderboard("total", 7);
    EXPECT_EQ(GooglePlayerServiceMgr::BestScore("total").value_or(-1), 7);
    // The damaged file is kept beside the new one, under a time stamp, not overwritten.
    int kept = 0;
    for (const std::string& name : engine::Files::List(dir.path())) {
        if (name.rfind("leaderboard.json.corrupt-", 0) != 0) continue;
        ++kept;
        EXPECT_EQ(engine::Files::Read(dir.File(name)).value_or(""), "not json");
    }
    EXPECT_EQ(kept, 1);
}

}  // namespace
