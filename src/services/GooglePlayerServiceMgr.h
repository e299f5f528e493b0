// The games service's leaderboard as the game reports to it: the level reached goes to the
// total-level board. On this platform the board is kept locally, as a JSON file in the data
// folder holding the best score reported to each leaderboard id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/SingletonMono.h"

class GooglePlayerServiceMgr : public AFramework::SingletonMono<GooglePlayerServiceMgr> {
public:
    /// The local leaderboard file in the data folder.
    static constexpr std::string_view LEADERBOARD_FILE = "leaderboard.json";
    /// The settings file in the data folder that may name the total-level leaderboard
    /// ({"leaderboard_total_level": "<id>"}); the local board's own id otherwise.
    static constexpr std::string_view SETTINGS_FILE = "gpgs.json";
    static constexpr std::string_view DEFAULT_TOTAL_LEVEL_ID = "leaderboard_total_level";

    static inline bool isSignIn = false;

    /// The id of the total-level leaderboard, from the settings file when it names one.
    static std::string LeaderboardTotalLevelId();
    /// Reports a score; 0 and below are never sent. The board keeps the best score per id.
    static void AddScoreToLeaderboard(std::string_view leaderboardId, std::int64_t score);
    /// Reports totalLevel to the total-level leaderboard.
    static void PostTotalLevel(std::int64_t totalLevel);
    /// The best score the local board holds for an id, none when it has no entry.
    static std::optional<std::int64_t> BestScore(std::string_view leaderboardId);

    void OnEnable() override;
};
