// The games service's stand-in: sign-in with its failures, scores kept per board and refused from a
// player who is not signed in, a damaged board file moved aside, and the board as loaded.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "harness/TempDir.h"
#include "sdk/games/PlayGames.h"

namespace {

using sdk::games::LeaderboardScores;
using sdk::games::PlayGames;

class PlayGamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::DataFolder::Set(dir.path());
        PlayGames::Reset();
        Settings(R"({"signInSeconds": 0, "loadSeconds": 0})");
    }
    void TearDown() override
    {
        PlayGames::Reset();
        engine::DataFolder::Set("");
    }
    void Settings(const std::string& games)
    {
        ASSERT_TRUE(engine::Files::Write(dir.File("services.json"), R"({"games": )" + games + "}"));
    }
    /// A silent sign-in, answered; its outcome.
    bool SignIn()
    {
        PlayGames::Activate(false);
        std::atomic<int> answer{-1};
        PlayGames::Authenticate(false, [&](bool ok) { answer = ok ? 1 : 0; });
        PlayGames::Flush();
        return answer == 1;
    }
    bool Report(const std::string& board, std::int64_t score)
    {
        std::atomic<bool> ok{false};
        PlayGames::ReportScore(board, score, [&](bool accepted) { ok = accepted; });
        PlayGames::Flush();
        return ok;
    }
    LeaderboardScores Load(const std::string& board, int rows)
    {
        LeaderboardScores result;
        PlayGames::LoadScores(board, rows, [&](LeaderboardScores s) { result = std::move(s); });
        PlayGames::Flush();
        return result;
    }
    testing_support::TempDir dir;
};

TEST_F(PlayGamesTest, SignInAnswersOnTheServiceThreadAndFailsWhenSetTo)
{
    EXPECT_TRUE(SignIn());
    EXPECT_TRUE(PlayGames::IsAuthenticated());
    Settings(R"({"signInSeconds": 0, "signInFails": true})");
    EXPECT_FALSE(SignIn());
    EXPECT_FALSE(PlayGames::IsAuthenticated()) << "a failed attempt leaves the player signed out";
}

TEST_F(PlayGamesTest, ScoresNeedASignedInPlayerAndTheBoardKeepsTheBest)
{
    EXPECT_FALSE(Report("total", 5)) << "refused before sign-in";
    EXPECT_FALSE(PlayGames::StoredBest("total").has_value());
    ASSERT_TRUE(SignIn());
    struct Case {
        const char* board;
        std::int64_t score;
        std::int64_t bestAfter;
    };
    const Case cases[] = {{"total", 3, 3}, {"total", 9, 9}, {"total", 5, 9}, {"other", 2, 2}, {"total", 10, 10}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Report(c.board, c.score)) << c.board << " " << c.score;
        EXPECT_EQ(PlayGames::StoredBest(c.board).value_or(-1), c.bestAfter) << c.board << " " << c.score;
    }
    EXPECT_EQ(PlayGames::StoredBest("other").value_or(-1), 2) << "boards are kept apart";
    Settings(R"({"signInSeconds": 0, "submitFails": true})");
    EXPECT_FALSE(Report("total", 50));
    EXPECT_EQ(PlayGames::StoredBest("total").value_or(-1), 10);
}

TEST_F(PlayGamesTest, ADamagedBoardFileIsMovedAsideAndANewBoardStarted)
{
    ASSERT_TRUE(engine::Files::Write(dir.File("leaderboard.json"), "not json"));
    ASSERT_TRUE(SignIn());
    EXPECT_FALSE(PlayGames::StoredBest("total").has_value());
    EXPECT_TRUE(Report("total", 7));
    EXPECT_EQ(PlayGames::StoredBest("total").value_or(-1), 7);
    int kept = 0;
    for (const std::string& name : engine::Files::List(dir.path())) {
        if (name.rfind("leaderboard.json.corrupt-", 0) != 0) continue;
        ++kept;
        EXPECT_EQ(engine::Files::Read(dir.File(name)).value_or(""), "not json");
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(PlayGamesTest, TheLoadedBoardRanksThePlayerAmongTheOthers)
{
    Settings(R"({"signInSeconds": 0, "loadSeconds": 0, "playerName": "Ana",
                 "players": [{"name": "Mia", "score": 30}, {"name": "Leo", "score": 12}, {"name": "Bad", "score": 0}]})");
    EXPECT_FALSE(Load("total", 8).ok) << "refused before sign-in";
    ASSERT_TRUE(SignIn());

    LeaderboardScores none = Load("total", 8);
    ASSERT_TRUE(none.ok);
    EXPECT_FALSE(none.player.has_value()) << "no score yet";
    EXPECT_EQ(none.top.size(), 2u) << "a player without a positive score is skipped";

    ASSERT_TRUE(Report("total", 12));  // equal to Leo: Leo got there first
    LeaderboardScores ranked = Load("total", 8);
    ASSERT_TRUE(ranked.ok);
    ASSERT_TRUE(ranked.player.has_value());
    EXPECT_EQ(ranked.player->rank, 3);
    EXPECT_EQ(ranked.player->playerName, "Ana");
    EXPECT_EQ(ranked.playerCount, 3);
    ASSERT_EQ(ranked.top.size(), 3u);
    EXPECT_EQ(ranked.top[0].playerName, "Mia");
    EXPECT_EQ(ranked.top[2].isPlayer, true);

    LeaderboardScores firstOnly = Load("total", 1);
    EXPECT_EQ(firstOnly.top.size(), 1u);
    EXPECT_EQ(firstOnly.player->rank, 3) << "the player's rank is given even off the listed rows";

    Settings(R"({"signInSeconds": 0, "loadSeconds": 0, "loadFails": true})");
    LeaderboardScores failed = Load("total", 8);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.empty());
}

}  // namespace
