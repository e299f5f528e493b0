#include "sdk/firebase/FirebaseAnalyticsService.h"

#include <cctype>
#include <mutex>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "sdk/common/JsonLines.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/common/ServiceThread.h"

using engine::Log;

namespace sdk::firebase {
namespace {

constexpr std::size_t kMaxNameLength = 40;
constexpr std::size_t kMaxParameters = 25;
constexpr std::size_t kMaxTextLength = 100;
constexpr const char* kInstanceIdFile = "firebase-instance-id";

struct State {
    std::mutex mutex;
    std::string userId;
    bool collectionEnabled = true;
};

State& S()
{
    static State state;
    return state;
}

ServiceThread& Thread()
{
    static ServiceThread thread("firebase-analytics");
    return thread;
}

bool IsValidParameterName(std::string_view name) { return Analytics::IsValidEventName(name); }

std::string CutText(std::string text)
{
    if (text.size() <= kMaxTextLength) return text;
    // Cut at a character boundary: never in the middle of a UTF-8 sequence.
    std::size_t end = kMaxTextLength;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

std::string NewInstanceId()
{
    std::random_device device;
    std::mt19937_64 rng((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static const char* hex = "0123456789abcdef";
    std::string id(32, '0');
    for (char& c : id) c = hex[rng() & 15];
    return id;
}

}  // namespace

bool Analytics::IsValidEventName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength) return false;
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    for (std::string_view reserved : {"firebase_", "google_", "ga_"})
        if (name.substr(0, reserved.size()) == reserved) return false;
    return true;
}

std::string Analytics::EventsFile()
{
    return ServiceSettings::DataFile(ServiceSettings::Section("firebase"), "analyticsFile", "analytics/firebase.jsonl");
}

void Analytics::SetUserId(std::string userId)
{
    std::lock_guard lock(S().mutex);
    S().userId = std::move(userId);
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled)
{
    std::lock_guard lock(S().mutex);
    S().collectionEnabled = enabled;
}

void Analytics::LogEvent(std::string name, std::vector<Parameter> parameters)
{
    std::string userId;
    {
        std::lock_guard lock(S().mutex);
        if (!S().collectionEnabled) return;
        userId = S().userId;
    }
    if (!IsValidEventName(name)) {
        Log::Error("Firebase Analytics: event name \"" + name + "\" is not valid; the event is dropped");
        return;
    }
    nlohmann::json params = nlohmann::json::object();
    std::size_t kept = 0;
    for (auto& p : parameters) {
        if (!IsValidParameterName(p.name)) {
            Log::Warning("Firebase Analytics: parameter \"" + p.name + "\" of " + name + " is not valid; dropped");
            continue;
        }
        if (kept == kMaxParameters) {
            Log::Warning(Log::Format("Firebase Analytics: ", name, " has more than ", kMaxParameters,
                                     " parameters; the rest are dropped"));
            break;
        }
        ++kept;
        if (auto* text = std::get_if<std::string>(&p.value)) params[p.name] = CutText(std::move(*text));
        else if (auto* whole = std::get_if<std::int64_t>(&p.value)) params[p.name] = *whole;
        else params[p.name] = std::get<double>(p.value);
    }
    nlohmann::json record = {{"time", JsonLines::UtcStamp()}, {"event", name}};
    if (!userId.empty()) record["user_id"] = userId;
    record["params"] = std::move(params);
    // The file is chosen now: an event belongs to the data folder it was logged in.
    std::string file = EventsFile();
    std::string root = engine::DataFolder::Path();
    Thread().Post([file = std::move(file), root = std::move(root), record = std::move(record)] {
        JsonLines::Append(file, record, root);
    });
}

void Analytics::GetAnalyticsInstanceIdAsync(std::function<void(std::optional<std::string>)> done)
{
    bool fail = ServiceSettings::Bool(ServiceSettings::Section("firebase"), "failInstanceId", false);
    std::string path = engine::DataFolder::File(kInstanceIdFile);
    Thread().Post([fail, path = std::move(path), done = std::move(done)] {
        std::optional<std::string> id;
        if (!fail) {
            if (auto stored = engine::Files::Read(path); stored && stored->size() == 32) {
                id = *stored;
            } else {
                std::string made = NewInstanceId();
                if (engine::Files::Write(path, made)) id = made;
            }
        }
        if (done) done(id);
    });
}

void Analytics::Flush() { Thread().WaitIdle(); }

void Analytics::Reset()
{
    std::lock_guard lock(S().mutex);
    S().userId.clear();
    S().collectionEnabled = true;
}

}  // namespace sdk::firebase
