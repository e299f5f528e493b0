// The games service as the game uses it: what reaches the leaderboard, and the sign-in remembered
// through "isLoginLB" on success and failure, at a first launch and a returning one.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "framework/MainThreadDispatcher.h"
#include "harness/HeadlessEngine.h"
#include "sdk/games/PlayGames.h"
#include "services/GooglePlayerServiceMgr.h"

namespace {

using sdk::games::PlayGames;

class GamesService : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        PlayGames::Reset();
        GooglePlayerServiceMgr::isSignIn = false;
        scene().CreateGameObject("MainThreadDispatcher")->AddComponent<AFramework::MainThreadDispatcher>();
        Settings(R"({"signInSeconds": 0, "loadSeconds": 0})");
    }
    void TearDown() override
    {
        PlayGames::Reset();
        AFramework::MainThreadDispatcher::Clear();
        GooglePlayerServiceMgr::isSignIn = false;
        HeadlessEngineTest::TearDown();
    }
    void Settings(const std::string& games)
    {
        ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("services.json"), R"({"games": )" + games + "}"));
    }
    /// The service answers, and its answer lands on the frame loop.
    void Settle()
    {
        PlayGames::Flush();
        RunFrames(2);
        PlayGames::Flush();
    }
    GooglePlayerServiceMgr* Start()
    {
        auto* mgr = scene().CreateGameObject("GooglePlayerServiceMgr")->AddComponent<GooglePlayerServiceMgr>();
        Settle();
        return mgr;
    }
};

TEST_F(GamesService, TheLeaderboardNeverReceivesZeroOrLess)
{
    GameData::LoginLB();
    Start();
    ASSERT_TRUE(GooglePlayerServiceMgr::isSignIn);
    const std::string board = GooglePlayerServiceMgr::LeaderboardTotalLevelId();
    struct Report {
        std::int64_t score;
        std::int64_t bestAfter;  ///< -1: nothing on the board
    };
    const Report reports[] = {{0, -1}, {-4, -1}, {3, 3}, {0, 3}, {9, 9}, {5, 9}, {-1, 9}};
    for (const Report& r : reports) {
        GooglePlayerServiceMgr::AddScoreToLeaderboard(board, r.score);
        Settle();
        EXPECT_EQ(GooglePlayerServiceMgr::BestScore(board).value_or(-1), r.bestAfter) << "after " << r.score;
    }
    // The board's file never holds a score of 0, even for a board that got only zeros.
    GooglePlayerServiceMgr::AddScoreToLeaderboard("zeros", 0);
    Settle();
    EXPECT_FALSE(GooglePlayerServiceMgr::BestScore("zeros").has_value());
}

TEST_F(GamesService, TotalLevelBoardIdComesFromTheSettings)
{
    GameData::LoginLB();
    Start();
    EXPECT_EQ(GooglePlayerServiceMgr::LeaderboardTotalLevelId(), GooglePlayerServiceMgr::DEFAULT_TOTAL_LEVEL_ID);
    engine::Files::Write(engine::DataFolder::File("gpgs.json"), R"({"leaderboard_total_level": "CgkI_total"})");
    EXPECT_EQ(GooglePlayerServiceMgr::LeaderboardTotalLevelId(), "CgkI_total");
    GooglePlayerServiceMgr::PostTotalLevel(41);
    Settle();
    EXPECT_EQ(GooglePlayerServiceMgr::BestScore("CgkI_total").value_or(-1), 41);
}

TEST_F(GamesService, SignInOutcomesAreRememberedForTheNextLaunch)
{
    struct Case {
        const char* name;
        bool signedInBefore;
        bool fails;
        bool signedIn;       ///< isSignIn after the start
        bool rememberedAfter;  ///< "isLoginLB" after the start
    };
    const Case cases[] = {
        {"a first launch does not sign in", false, false, false, false},
        {"a returning player is signed in quietly", true, false, true, true},
        {"a failed sign-in is not tried at the next launch", true, true, false, false},
    };
    for (const Case& c : cases) {
        PlayGames::Reset();
        GooglePlayerServiceMgr::isSignIn = false;
        if (c.signedInBefore) {
            GameData::LoginLB();
        } else {
            GameData::NotLoginLB();
        }
        Settings(c.fails ? R"({"signInSeconds": 0, "signInFails": true})" : R"({"signInSeconds": 0})");
        GooglePlayerServiceMgr* mgr = Start();
        EXPECT_EQ(GooglePlayerServiceMgr::isSignIn, c.signedIn) << c.name;
        EXPECT_EQ(GameData::IsLoginedLB(), c.rememberedAfter) << c.name;
        scene().Destroy(mgr->gameObject());
        RunFrame();
    }
}

TEST_F(GamesService, AFailedSignInFromTheButtonShowsNoBoardAndIsRememberedAsSignedOut)
{
    Start();
    Settings(R"({"signInSeconds": 0, "signInFails": true})");
    GooglePlayerServiceMgr::SignIn();
    Settle();
    EXPECT_FALSE(GooglePlayerServiceMgr::isSignIn);
    EXPECT_FALSE(GameData::IsLoginedLB());
    GooglePlayerServiceMgr::PostTotalLevel(12);
    Settle();
    EXPECT_FALSE(GooglePlayerServiceMgr::BestScore(GooglePlayerServiceMgr::LeaderboardTotalLevelId()).has_value())
        << "a score from a player who is not signed in is refused by the service, and only logged";
    EXPECT_FALSE(PlayGames::IsLeaderboardShown());
}

}  // namespace
