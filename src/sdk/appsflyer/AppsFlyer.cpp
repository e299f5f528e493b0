#include "sdk/appsflyer/AppsFlyer.h"

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "sdk/common/JsonLines.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/common/ServiceThread.h"

using engine::Log;

namespace sdk::appsflyer {
namespace {

struct State {
    std::mutex mutex;
    std::string devKey;
    std::string appId;
    bool started = false;
    std::string id;
    std::uint64_t idGeneration = 0;  // the data folder the id was read from
};

State& S()
{
    static State state;
    return state;
}

ServiceThread& Thread()
{
    static ServiceThread thread("appsflyer");
    return thread;
}

std::string MakeId()
{
    // The service's own shape: creation time in milliseconds, a dash, a long random number.
    std::random_device device;
    std::mt19937_64 rng((static_cast<std::uint64_t>(device()) << 32) ^ device());
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string digits;
    for (int i = 0; i < 19; ++i) digits += static_cast<char>('0' + rng() % 10);
    if (digits[0] == '0') digits[0] = '1';
    return std::to_string(ms) + "-" + digits;
}

void Record(nlohmann::json record)
{
    record["time"] = JsonLines::UtcStamp();
    std::string file = AppsFlyer::EventsFile();
    std::string root = engine::DataFolder::Path();
    Thread().Post([file = std::move(file), root = std::move(root), record = std::move(record)] {
        JsonLines::Append(file, record, root);
    });
}

}  // namespace

std::string AppsFlyer::EventsFile()
{
    return ServiceSettings::DataFile(ServiceSettings::Section("appsflyer"), "eventsFile", "analytics/appsflyer.jsonl");
}

void AppsFlyer::InitSDK(const std::string& devKey, const std::string& appId)
{
    std::lock_guard lock(S().mutex);
    S().devKey = devKey;
    S().appId = appId;
}

void AppsFlyer::StartSDK()
{
    std::string appId;
    {
        std::lock_guard lock(S().mutex);
        if (S().devKey.empty() || S().appId.empty()) {
            Log::Warning("AppsFlyer stand-in: start without a dev key and an app id; nothing will be sent");
            return;
        }
        if (S().started) return;
        S().started = true;
        appId = S().appId;
    }
    Record({{"kind", "start"}, {"app_id", appId}, {"appsflyer_id", GetAppsFlyerId()}});
}

bool AppsFlyer::IsStarted()
{
    std::lock_guard lock(S().mutex);
    return S().started;
}

void AppsFlyer::SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values)
{
    if (!IsStarted()) {
        Log::Debug("AppsFlyer stand-in: not started; \"" + eventName + "\" goes nowhere");
        return;
    }
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [key, value] : values) params[key] = value;
    Record({{"kind", "event"}, {"event", eventName}, {"appsflyer_id", GetAppsFlyerId()}, {"params", std::move(params)}});
}

std::string AppsFlyer::GetAppsFlyerId()
{
    std::lock_guard lock(S().mutex);
    std::uint64_t generation = engine::DataFolder::Generation();
    if (!S().id.empty() && S().idGeneration == generation) return S().id;
    std::string path = engine::DataFolder::File("appsflyer-id");
    std::optional<std::string> stored = engine::Files::Read(path);
    if (stored && !stored->empty() && stored->size() < 64) {
        S().id = *stored;
    } else {
        S().id = MakeId();
        engine::Files::Write(path, S().id);  // a failed write is logged; the id then lasts this run
    }
    S().idGeneration = generation;
    return S().id;
}

void AppsFlyer::UpdateServerUninstallToken(const std::string& token)
{
    if (!IsStarted()) {
        Log::Debug("AppsFlyer stand-in: not started; the uninstall token goes nowhere");
        return;
    }
    // The token itself is a secret of the messaging service: only its arrival is recorded.
    Record({{"kind", "uninstall_token"}, {"length", token.size()}});
}

void AppsFlyer::Flush() { Thread().WaitIdle(); }

void AppsFlyer::Reset()
{
    std::lock_guard lock(S().mutex);
    S().devKey.clear();
    S().appId.clear();
    S().started = false;
    S().id.clear();
    S().idGeneration = 0;
}

}  // namespace sdk::appsflyer
