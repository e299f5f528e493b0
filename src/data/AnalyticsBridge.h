// Where the progress store and the pack counter send their analytics milestones. The analytics
// fan-out sits in the services folder and starts later than the store; start-up points these two
// hooks at TrackingManager::TrackEvent and GameEventLog::LogSession. Until then a milestone is
// only logged, so nothing is lost silently and no caller has to check.
#pragma once

#include <functional>
#include <string>

class AnalyticsBridge {
public:
    /// An ordinary event with no parameters ("ua_claim_level_chest_6", "OutOfPack").
    static std::function<void(const std::string& eventName)> trackEvent;
    /// Every new session count; the session logger picks the counts it reports.
    static std::function<void(int sessions)> logSession;

    static void TrackEvent(const std::string& eventName);
    static void LogSession(int sessions);
};
