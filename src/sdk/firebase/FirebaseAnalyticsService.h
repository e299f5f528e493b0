// Stand-in for the suite's analytics service: events with typed parameters, a user id and a
// collection switch. Every event that passes the service's own rules is appended, on the service's
// thread, as one JSON line to the channel file (default "analytics/firebase.jsonl" in the data
// folder; settings section "firebase", key "analyticsFile"):
//
//     {"time":"…Z","event":"level_start","user_id":"…","params":{"level":3,"param_coin":120}}
//
// Like the real service it drops events whose name is not 1–40 letters, digits and underscores
// starting with a letter (or uses a reserved prefix), keeps the first 25 parameters, and cuts text
// values to 100 characters. The app-instance id is a random id made once per install and kept in
// the data folder ("firebase-instance-id").
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk::firebase {

struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

class Analytics {
public:
    // Any thread; the work happens on the service's thread.
    static void SetUserId(std::string userId);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    /// Fire and forget.
    static void LogEvent(std::string name, std::vector<Parameter> parameters = {});
    /// The install's instance id, answered on the service's thread; nullopt when it could not be
    /// read or made (settings "failInstanceId": true makes it fail).
    static void GetAnalyticsInstanceIdAsync(std::function<void(std::optional<std::string>)> done);

    /// Whether `name` is an event name the service accepts.
    static bool IsValidEventName(std::string_view name);
    /// The channel file in the current data folder.
    static std::string EventsFile();
    /// Blocks until every event logged so far has been written (tests, tear-down).
    static void Flush();
    /// Back to a fresh process: no user id, collection on (tests).
    static void Reset();
};

}  // namespace sdk::firebase
