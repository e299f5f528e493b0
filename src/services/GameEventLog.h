// The game's own layer over the analytics fan-out: level and booster events carry the coin balance
// and the level, ad impressions become revenue events, session milestones go to the suite's
// analytics alone. Process-wide; main thread (an impression reported from another thread is
// handed to the frame loop first).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "services/IAnalytic.h"
#include "services/ImpressionData.h"

class GameEventLog {
public:
    GameEventLog() = delete;

    /// False while the game itself has sent the player out of the app (a full-screen ad, the
    /// consent form, a leaderboard), so the return is not taken for a new session.
    static inline bool sessionFlag = true;
    /// The session counts that are reported.
    static constexpr std::array<int, 15> sessions = {5, 10, 20, 25, 30, 35, 40, 50, 60, 70, 80, 90, 100, 200, 500};
    /// Seconds the level clock has run in this level (not while frozen); reset at level start and
    /// kept in the board save.
    static inline float TimeToComplete = 0;
    /// The placement of the last full-screen ad started, for the revenue event: connected by the
    /// ads façade, which keeps it. Unset, impressions carry no placement.
    static inline std::function<std::string()> lastAdPlacement;

    /// Adds "param_coin" (coins held) and "level" (stored level + 1) and sends the event.
    static void TrackWithCoinAndLevel(const std::string& name, AFramework::Analytics::AnalyticsParameters* parameters = nullptr);
    static void TrackWithCoinAndLevel(const std::string& name, AFramework::Analytics::AnalyticsParameters&& parameters)
    {
        TrackWithCoinAndLevel(name, &parameters);
    }
    /// "level_start", with "param_placement" when `placement` is not empty.
    static void TrackEventLevelStart(const std::string& placement);
    /// "level_end" with "success", and "param_placement" when `placement` is not empty.
    static void TrackEventLevelEnd(bool success, const std::string& placement);
    static void TrackAdContinue();
    static void TrackCoinContinue();
    /// "user_play_SS" + value to the suite's analytics alone, when value is one of `sessions`.
    static void LogSession(int value);
    /// Marks the first interstitial ever shown ("InterShown" 0 → 1).
    static void LogFirstInterAdShown();
    /// The revenue event of one paid impression; nothing for a missing one.
    static void ImpressionSuccessEvent(const AFramework::Analytics::ImpressionData* impression);

    // [SECTION] The level-clear report, kept with the rest of the event table
    /// "CompleteLeve" + L (main) and "CompleteLevel" + L (limited) for the levels that have them.
    static void TrackLevelMilestones(int level);
    /// "Level" + N + "ObjectsComplete" with "Duration" (whole seconds left) and "TimeComplete"
    /// (TimeToComplete to a multiple of 30 s); N is `objectCount`, or 8 for the first level.
    static void TrackLevelReport(int level, int objectCount, float secondsLeft);
    /// t rounded to a multiple of 30: down when the remainder is 15 s or less, else up.
    static int RoundTimeComplete(float seconds);
};
