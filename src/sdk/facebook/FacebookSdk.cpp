#include "sdk/facebook/FacebookSdk.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "sdk/common/JsonLines.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/common/ServiceThread.h"

using engine::Log;

namespace sdk::facebook {
namespace {

std::atomic<bool> g_initialized{false};

ServiceThread& Thread()
{
    static ServiceThread thread("facebook");
    return thread;
}

void Record(nlohmann::json record)
{
    record["time"] = JsonLines::UtcStamp();
    std::string file = FB::EventsFile();
    std::string root = engine::DataFolder::Path();
    Thread().Post([file = std::move(file), root = std::move(root), record = std::move(record)] {
        JsonLines::Append(file, record, root);
    });
}

}  // namespace

std::string FB::EventsFile()
{
    return ServiceSettings::DataFile(ServiceSettings::Section("facebook"), "eventsFile", "analytics/facebook.jsonl");
}

bool FB::IsInitialized() { return g_initialized.load(); }

void FB::Init(std::function<void()> onInitComplete)
{
    double delay = ServiceSettings::Seconds(ServiceSettings::Section("facebook"), "initDelaySeconds", 0.05);
    if (IsInitialized()) delay = 0;
    Thread().Post(
        [done = std::move(onInitComplete)] {
            g_initialized = true;
            if (done) done();
        },
        delay);
}

void FB::ActivateApp()
{
    if (!IsInitialized()) {
        Log::Warning("Facebook stand-in: ActivateApp before initialisation is ignored");
        return;
    }
    Record({{"kind", "activate_app"}});
}

void FB::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum, const std::vector<Parameter>& parameters)
{
    if (!IsInitialized()) {
        Log::Warning("Facebook stand-in: \"" + eventName + "\" logged before initialisation is ignored");
        return;
    }
    nlohmann::json params = nlohmann::json::object();
    for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::json record = {{"kind", "event"}, {"event", eventName}, {"params", std::move(params)}};
    if (valueToSum) record["value_to_sum"] = *valueToSum;
    Record(std::move(record));
}

void FB::Flush() { Thread().WaitIdle(); }

void FB::Reset() { g_initialized = false; }

}  // namespace sdk::facebook
