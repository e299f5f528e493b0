// The games service as the game uses it: signs the player in (remembered through "isLoginLB"),
// reports the level reached to the total-level leaderboard and opens the leaderboard screen. The
// service's answers come on its own thread and are taken back to the frame loop before they touch
// the player's store.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/SingletonMono.h"

class GooglePlayerServiceMgr : public AFramework::SingletonMono<GooglePlayerServiceMgr> {
public:
    /// The settings file in the data folder that may name the total-level leaderboard
    /// ({"leaderboard_total_level": "<id>"}); the local board's own id otherwise.
    static constexpr std::string_view SETTINGS_FILE = "gpgs.json";
    static constexpr std::string_view DEFAULT_TOTAL_LEVEL_ID = "leaderboard_total_level";

    /// Signed in during this process.
    static inline bool isSignIn = false;

    /// The id of the total-level leaderboard, from the settings file when it names one.
    static std::string LeaderboardTotalLevelId();

    /// Signs in; the outcome sets `isSignIn` and "isLoginLB".
    static void SignIn();
    /// Signs in through the service's prompt; the outcome sets "isLoginLB" only.
    static void SignIn01();
    /// The leaderboard buttons: a player who signed in before sees the board; otherwise this press
    /// only signs in, and the next one shows it.
    static void ShowLeaderboardsUI();
    /// Reports a score; 0 and below are never sent. A failed report is only logged.
    static void AddScoreToLeaderboard(std::string_view leaderboardId, std::int64_t score);
    /// Reports totalLevel to the total-level leaderboard.
    static void PostTotalLevel(std::int64_t totalLevel);
    /// The best score the service keeps for the player on a board, none before the first.
    static std::optional<std::int64_t> BestScore(std::string_view leaderboardId);

    /// Lives across scene loads, activates the service, signs a returning player in.
    void OnEnable() override;

private:
    static void Authenticate(bool interactive, bool setSignIn, std::function<void()> afterSuccess);
    bool _started = false;
};
