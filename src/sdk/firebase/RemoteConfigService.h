// Stand-in for the suite's remote configuration: defaults registered by the game, values fetched
// from "the server", activated on request. The server is a JSON object, key → text, number,
// true/false, or an object/array that is handed over as its JSON text. It is read from a web
// address when the settings give one (http:// or https:// only, fetched on the service's thread,
// given up after "fetchTimeoutSeconds"), else from a file in the data folder (default
// "remote_config.json"; a name that leaves the folder is refused). Answers come on the service's
// thread after a delay. Settings:
//
//     "firebase": { "remoteConfigFile": "remote_config.json",
//                   "remoteConfigUrl": "",           // e.g. "https://example.com/config.json"
//                   "fetchTimeoutSeconds": 5,
//                   "fetchDelaySeconds": 0.2,
//                   "fetchResult": "success" }   // or "failure" / "cancelled"
//
// A missing file is a server with no values (the fetch succeeds); a document that is not a JSON
// object, a server that does not answer 2xx in time, or no network fails the fetch and keeps what
// was fetched before.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sdk::firebase {

enum class FetchStatus { Success, Failure, Cancelled };
enum class ValueSource { Static, Default, Remote };

/// One value as the service converts it. Every value is text underneath.
struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::Static;

    /// "1", "true", "t", "yes", "y", "on" (any case) are true; everything else is false.
    bool BooleanValue() const;
    /// A whole number; a decimal number is cut to its whole part; anything else is 0.
    std::int64_t LongValue() const;
    double DoubleValue() const;
    const std::string& StringValue() const { return text; }
};

class RemoteConfig {
public:
    /// Replaces the defaults; `done` runs on the service's thread.
    static void SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults, std::function<void()> done);
    /// Reads the server unless the last successful fetch is younger than `cacheLifetimeSeconds`;
    /// `done` runs on the service's thread. Fetched values wait for an activation.
    static void FetchAsync(double cacheLifetimeSeconds, std::function<void(FetchStatus)> done);
    /// Makes the last fetched values the active ones at once (a read right after sees them);
    /// `done` (optional) hears on the service's thread whether anything changed.
    static void ActivateAsync(std::function<void(bool changed)> done = {});
    /// The active value of `key`, else its default, else empty text. Any thread.
    static ConfigValue GetValue(std::string_view key);

    static std::string ValuesFile();
    /// Blocks until every request so far has been answered (tests, tear-down).
    static void WaitIdle();
    /// Forgets defaults, fetched and active values (tests).
    static void Reset();
};

}  // namespace sdk::firebase
