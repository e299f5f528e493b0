// Stand-in for the social SDK's app events: initialisation (answered later, on its own thread),
// app activations and logged events. Each is appended, on its own thread, as a JSON line to its
// channel file (default "analytics/facebook.jsonl"; settings section "facebook", keys "eventsFile"
// and "initDelaySeconds"):
//
//     {"time":"…Z","kind":"activate_app"}
//     {"time":"…Z","kind":"event","event":"fb_mobile_spent_credits","value_to_sum":40,"params":{…}}
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sdk::facebook {

struct Parameter {
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

class FB {
public:
    static bool IsInitialized();
    /// `onInitComplete` runs on the SDK's thread once it is initialised. A second call while
    /// initialised answers at once, again on that thread.
    static void Init(std::function<void()> onInitComplete);
    /// Reports that the app came to the front. Ignored before initialisation, as by the SDK.
    static void ActivateApp();
    static void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                            const std::vector<Parameter>& parameters);

    static std::string EventsFile();
    /// Blocks until every answer and record so far is done (tests).
    static void Flush();
    /// Back to a fresh process: not initialised (tests).
    static void Reset();
};

}  // namespace sdk::facebook
