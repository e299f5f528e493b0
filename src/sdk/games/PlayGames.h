// Stand-in for the games service (sign-in and leaderboards). It signs the player in, accepts scores
// for a leaderboard id, answers a leaderboard's scores and draws the leaderboard screen, a real
// screen of the game on a top layer ("CloseLeaderboard" closes it). An interactive sign-in shows
// the service's sign-in prompt ("SignIn", "CancelSignIn"); a silent one (a returning player) does
// not. Every answer comes on the service's own thread, never inside the call.
//
// Scores are kept in the data folder (leaderboard.json: id → {"best": score}); a file that is not
// a JSON object is moved aside and a new board is started. A score is accepted only from a signed-in
// player, as on the real service. The other players on the board are the service's own entries
// (settings "players", else a built-in list).
//
// Settings section "games" of services.json (all optional):
//   "signInSeconds": 0.5, "signInFails": false     (a failing sign-in answers false)
//   "submitFails": false, "loadFails": false, "loadSeconds": 0.3
//   "playerName": "You", "players": [{"name": "Mia", "score": 120}, ...]
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace sdk::games {

struct ScoreEntry {
    int rank = 0;  ///< 1 = best
    std::string playerName;
    std::int64_t score = 0;
    bool isPlayer = false;
};

/// A leaderboard as loaded: its best entries and the player's own (none before a first score).
struct LeaderboardScores {
    bool ok = false;
    std::string error;
    std::vector<ScoreEntry> top;
    std::optional<ScoreEntry> player;
    int playerCount = 0;
};

class PlayGames {
public:
    static constexpr const char* LEADERBOARD_FILE = "leaderboard.json";
    /// Object names of the service's screens.
    static constexpr const char* SIGN_IN_VIEW = "PlayGamesSignIn";
    static constexpr const char* SIGN_IN_BUTTON = "SignIn";
    static constexpr const char* CANCEL_SIGN_IN_BUTTON = "CancelSignIn";
    static constexpr const char* LEADERBOARD_VIEW = "PlayGamesLeaderboard";
    static constexpr const char* CLOSE_LEADERBOARD_BUTTON = "CloseLeaderboard";
    /// Rows the leaderboard screen lists.
    static constexpr int SHOWN_ROWS = 8;

    /// Main thread. Where the service's screens live (their layers become its children).
    static void SetViewHost(engine::GameObject* host);
    /// Initialises the client with the default configuration and makes it the social service.
    static void Activate(bool debugLogging);
    static bool IsActivated();

    /// Main thread. Signs the player in; `done(success)` runs on the service's thread. Interactive:
    /// the sign-in prompt is shown and the answer follows the player's choice.
    static void Authenticate(bool interactive, std::function<void(bool success)> done);
    static bool IsAuthenticated();
    static void SignOut();

    /// Any thread. Reports a score; `done(success)` on the service's thread (may be empty).
    static void ReportScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> done);
    /// Any thread. The board's best `maxRows` entries and the player's own, on the service's thread.
    static void LoadScores(const std::string& leaderboardId, int maxRows, std::function<void(LeaderboardScores)> done);
    /// Main thread. Opens the leaderboard screen, which loads the board and lists it.
    static void ShowLeaderboardUI(const std::string& leaderboardId);
    /// The leaderboard screen is open.
    static bool IsLeaderboardShown();

    /// The player's best score kept for a board, none before the first accepted one. Any thread.
    static std::optional<std::int64_t> StoredBest(const std::string& leaderboardId);

    /// Blocks until every answer posted so far has been delivered (tests, tear-down).
    static void Flush();
    /// Back to a fresh process: not activated, signed out, no screens (tests). Stored scores stay.
    static void Reset();
};

}  // namespace sdk::games
