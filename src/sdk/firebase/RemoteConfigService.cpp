/*
 * Keeps remote configuration as text in three maps: the registered defaults, the last fetched
 * document and the active values that reads see. A fetch gathers its settings on the caller's
 * thread, then a job on the service's thread reads the file or web address into the fetched map.
 * Nothing fetched is visible until an activation copies it over the active map. Reads look in the
 * active map first, then in the defaults, and text turns into a number or truth value only when
 * asked. One mutex guards the shared state, and callbacks run without it, so they may call back
 * into the service.
 */
#include "sdk/firebase/RemoteConfigService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/device/Network.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "sdk/common/Http.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/common/ServiceThread.h"

using engine::Log;

namespace sdk::firebase {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;

// The mutex guards all the other fields. Fetched and active are kept apart so that a fetch
// finishing in mid-game changes no value until the game activates it.
struct State {
    std::mutex mutex;
    Values defaults;
    Values fetched;
    Values active;
    // True from a successful read until the next activation, so one document is activated once.
    bool hasFetched = false;
    std::optional<double> lastFetch;  // ServiceThread::Now() seconds: the game's clock
};

State& S()
{
    static State state;
    return state;
}

// Built on first use; C++ makes that initialisation happen once even when several threads arrive
// together.
ServiceThread& Thread()
{
    static ServiceThread thread("firebase-remote-config");
    return thread;
}

// Narrows the view from both ends before copying, so text made only of blanks gives an empty
// string.
std::string Trimmed(std::string_view text)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Accepts the text only if strtod consumes all of it: "2.5" gives 2.5, "12px" gives nothing. The
// finite check also drops "nan", "inf" and overflows such as "1e999".
std::optional<double> ParseDouble(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// The server's JSON value as the text the service keeps.
std::string TextOf(const nlohmann::json& v)
{
    // Strings are taken directly because dump() would put JSON quotes around them.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    return v.dump();  // decimal numbers, objects and arrays
}

// The server's document: a JSON object, key → value. Null members are no value.
bool ParseDocument(const std::string& text, const std::string& origin, Values& values)
{
    // With exceptions switched off, a syntax error yields a discarded value, which the object
    // check below rejects too.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        Log::Error("Remote config stand-in: " + origin + " is not a JSON object; the fetch fails");
        return false;
    }
    // A null member is left out of the map, so a read of that key falls through to its default.
    for (auto& [key, value] : parsed.items())
        if (!value.is_null()) values[key] = TextOf(value);
    return true;
}

// A missing file is a server with no values.
bool ReadFile(const std::string& file, Values& values)
{
    // Asked before reading, so that an absent file (success, no values) is told apart from one
    // that exists but cannot be read (failure).
    if (!engine::Files::Exists(file)) return true;
    std::optional<std::string> text = engine::Files::Read(file);
    if (!text) {
        Log::Error("Remote config stand-in: " + file + " could not be read; the fetch fails");
        return false;
    }
    return ParseDocument(*text, file, values);
}

// Waits for the answer on the calling thread, which is the service's thread here, so the game's
// frame loop is not held up. The body then goes through the same parser as the file.
bool ReadUrl(const std::string& url, double timeout, Values& values)
{
    if (!Http::IsWebAddress(url)) {
        Log::Error("Remote config stand-in: remoteConfigUrl \"" + Http::ForLog(url) +
                   "\" is not an http:// or https:// address; the fetch fails");
        return false;
    }
    HttpResult answer = Http::Get(url, timeout);
    if (!answer.ok) {
        Log::Warning("Remote config stand-in: " + Http::ForLog(url) + " did not answer: " + answer.error +
                     "; the fetch fails");
        return false;
    }
    return ParseDocument(answer.body, Http::ForLog(url), values);
}

}  // namespace

// Blanks and case are ignored: " Yes " becomes "yes" and is true, while "2" or empty text is
// false.
bool ConfigValue::BooleanValue() const
{
    std::string t = Trimmed(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

// Tries an exact integer first, because going through a double would lose digits above 2^53. "3.9"
// stops the integer parser at the dot, parses as 3.9 and is cut to 3; "-3.9" gives -3.
std::int64_t ConfigValue::LongValue() const
{
    std::string t = Trimmed(text);
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec == std::errc() && end == t.data() + t.size()) return n;
    // The limit stays below the largest 64-bit integer, about 9.22e18, because converting a double
    // outside the range is undefined. "9.1e18" therefore gives 0.
    if (auto d = ParseDouble(t); d && std::abs(*d) < 9.0e18) return static_cast<std::int64_t>(*d);
    return 0;
}

double ConfigValue::DoubleValue() const { return ParseDouble(Trimmed(text)).value_or(0.0); }

std::string RemoteConfig::ValuesFile()
{
    return ServiceSettings::DataFile(ServiceSettings::Section("firebase"), "remoteConfigFile", "remote_config.json");
}

void RemoteConfig::SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults, std::function<void()> done)
{
    {
        // Registered at once, as the real service does: a read right after the call sees them.
        std::lock_guard lock(S().mutex);
        // Keys missing from the new list lose their old default; a key listed twice keeps its last
        // value.
        S().defaults.clear();
        for (auto& [key, value] : defaults) S().defaults[key] = value;
    }
    Thread().Post([done = std::move(done)] {
        if (done) done();
    });
}

// Settings and network state are read now and captured by value, so the delayed job works with
// what held at the time of the call.
void RemoteConfig::FetchAsync(double cacheLifetimeSeconds, std::function<void(FetchStatus)> done)
{
    nlohmann::json section = ServiceSettings::Section("firebase");
    double delay = ServiceSettings::Seconds(section, "fetchDelaySeconds", 0.2);
    std::string result = ServiceSettings::String(section, "fetchResult", "success");
    std::string file = ValuesFile();
    std::string url = ServiceSettings::String(section, "remoteConfigUrl", "");
    double timeout = ServiceSettings::Seconds(section, "fetchTimeoutSeconds", 5);
    bool reachable = engine::Network::IsReachable();
    // Zero means that no earlier fetch counts as fresh, since an age is never below 0. An infinite
    // lifetime also becomes zero and so reads the server again.
    if (!std::isfinite(cacheLifetimeSeconds) || cacheLifetimeSeconds < 0) cacheLifetimeSeconds = 0;

    Thread().Post(
        [=, done = std::move(done)] {
            FetchStatus status = FetchStatus::Success;
            if (result == "cancelled") {
                status = FetchStatus::Cancelled;
            } else if (result == "failure") {
                status = FetchStatus::Failure;
            } else if (result != "success") {
                Log::Warning("Remote config stand-in: fetchResult \"" + result + "\" is not success, failure or cancelled; the fetch fails");
                status = FetchStatus::Failure;
            } else if (!reachable) {
                Log::Warning("Remote config stand-in: no network; the fetch fails");
                status = FetchStatus::Failure;
            } else {
                bool fresh = false;
                {
                    std::lock_guard lock(S().mutex);
                    // A negative age is a fetch made on another clock (another engine): not fresh.
                    double age = S().lastFetch ? ServiceThread::Now() - *S().lastFetch : -1;
                    // With a lifetime of 3600, a fetch made 12 seconds ago is fresh: the job
                    // reports success without reading and leaves the fetched map as it is.
                    fresh = age >= 0 && age < cacheLifetimeSeconds;
                }
                if (!fresh) {
                    // Read into a local map without the lock, so GetValue is not held up by a slow
                    // server and a failed read leaves the earlier values whole.
                    Values values;
                    bool ok = url.empty() ? ReadFile(file, values) : ReadUrl(url, timeout, values);
                    if (ok) {
                        std::lock_guard lock(S().mutex);
                        S().fetched = std::move(values);
                        S().hasFetched = true;
                        // Set only after a successful read, so a failed fetch does not delay the
                        // next attempt.
                        S().lastFetch = ServiceThread::Now();
                    } else {
                        status = FetchStatus::Failure;
                    }
                }
            }
            if (done) done(status);
        },
        delay);
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done)
{
    // The swap itself is immediate, as in the real service's memory; only the answer comes later.
    // So a read right after the request already sees the fetched values.
    bool changed = false;
    {
        std::lock_guard lock(S().mutex);
        if (S().hasFetched) {
            // Compared before the copy, since afterwards the maps are equal. Without a pending
            // fetch the active values stay and the answer is false.
            changed = S().active != S().fetched;
            S().active = S().fetched;
            S().hasFetched = false;
        }
    }
    Thread().Post([changed, done = std::move(done)] {
        if (done) done(changed);
    });
}

// The text is copied out under the lock, so the result stays valid when a later activation
// replaces the map.
ConfigValue RemoteConfig::GetValue(std::string_view key)
{
    std::lock_guard lock(S().mutex);
    if (auto it = S().active.find(key); it != S().active.end()) return {it->second, ValueSource::Remote};
    if (auto it = S().defaults.find(key); it != S().defaults.end()) return {it->second, ValueSource::Default};
    // An unknown key gives empty text with source Static, which converts to false, 0 and 0.0.
    return {};
}

void RemoteConfig::WaitIdle() { Thread().WaitIdle(); }

// Posted requests are not withdrawn: a fetch that finishes later fills the state again, so wait
// for idle first.
void RemoteConfig::Reset()
{
    std::lock_guard lock(S().mutex);
    S().defaults.clear();
    S().fetched.clear();
    S().active.clear();
    S().hasFetched = false;
    S().lastFetch.reset();
}

}  // namespace sdk::firebase
