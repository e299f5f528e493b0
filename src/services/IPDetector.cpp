#include "services/IPDetector.h"

#include <arpa/inet.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/storage/PreferenceStore.h"
#include "sdk/common/Http.h"
#include "sdk/common/ServiceSettings.h"
#include "services/FirebaseAnalytics.h"
#include "services/TrackingManager.h"

using engine::Log;

namespace AFramework::Analytics {
namespace {

struct Pending {
    std::mutex mutex;
    bool done = false;
    sdk::HttpResult answer;
};

engine::Routine C_Lookup(std::shared_ptr<Pending> pending)
{
    while (true) {
        {
            std::lock_guard lock(pending->mutex);
            if (pending->done) break;
        }
        co_await engine::NextFrame{};
    }
    sdk::HttpResult answer;
    {
        std::lock_guard lock(pending->mutex);
        answer = pending->answer;
    }
    IPDetector::Instance().OnAnswer(answer);
}

}  // namespace

IPDetector& IPDetector::Instance()
{
    static IPDetector detector;
    return detector;
}

void IPDetector::Connect()
{
    TrackingManager::requestPublicAddress = [](engine::Component* requester) { Instance().RequestIP(requester); };
    FirebaseAnalytics::publicAddress = [] { return Instance().GetIPAddress(); };
}

bool IPDetector::ParsesAsAddress(std::string_view text)
{
    if (text.empty() || text.size() > 64) return false;
    std::string s(text);
    unsigned char buffer[16];
    return inet_pton(AF_INET, s.c_str(), buffer) == 1 || inet_pton(AF_INET6, s.c_str(), buffer) == 1;
}

bool IPDetector::IsIPAddress() const
{
    std::lock_guard lock(_mutex);
    return ParsesAsAddress(_ipAddress);
}

std::string IPDetector::GetIPAddress() const
{
    std::lock_guard lock(_mutex);
    return ParsesAsAddress(_ipAddress) ? _ipAddress : std::string();
}

bool IPDetector::Requested() const
{
    std::lock_guard lock(_mutex);
    return _requested;
}

bool IPDetector::Answered() const
{
    std::lock_guard lock(_mutex);
    return _answered;
}

void IPDetector::Reset()
{
    std::lock_guard lock(_mutex);
    _ipAddress.clear();
    _requested = false;
    _answered = false;
}

void IPDetector::RequestIP(engine::Component* owner)
{
    {
        std::lock_guard lock(_mutex);
        if (_requested) return;
        _requested = true;
    }
    nlohmann::json section = sdk::ServiceSettings::Section("ipLookup");
    std::string url = sdk::ServiceSettings::String(section, "url", "");
    double timeout = sdk::ServiceSettings::Seconds(section, "timeoutSeconds", DEFAULT_TIMEOUT_SECONDS);
    if (url.empty() || !sdk::Http::IsWebAddress(url) || !owner) {
        sdk::HttpResult none;
        none.error = url.empty()              ? "no address-lookup service is set"
                     : !owner                 ? "no component to run the lookup"
                                              : "the lookup address is not http:// or https://";
        OnAnswer(none);
        return;
    }
    auto pending = std::make_shared<Pending>();
    sdk::Http::GetAsync(url, timeout, [pending](sdk::HttpResult answer) {
        std::lock_guard lock(pending->mutex);
        pending->answer = std::move(answer);
        pending->done = true;
    });
    engine::StartRoutine(owner, C_Lookup(pending));
}

void IPDetector::UseRemembered(const std::string& why)
{
    std::string remembered = engine::PreferenceStore::Current().GetString(CURRENT_IP_KEY, "");
    {
        std::lock_guard lock(_mutex);
        _ipAddress = remembered;
        _answered = true;
    }
    Log::Info(why + remembered);
}

void IPDetector::OnAnswer(const sdk::HttpResult& answer)
{
    if (!answer.ok) {
        Log::Warning("IP lookup: " + answer.error);
        UseRemembered("Get IP from player data: ");
        return;
    }
    Log::Info("IP lookup answered: " + answer.body.substr(0, 512));
    nlohmann::json parsed = nlohmann::json::parse(answer.body, nullptr, false);
    std::string address;
    if (parsed.is_object()) {
        auto it = parsed.find("query");
        if (it != parsed.end() && it->is_string()) address = it->get<std::string>();
    }
    if (!ParsesAsAddress(address)) {
        UseRemembered("IP get from API not correct. Get IP from player data: ");
        return;
    }
    if (address.find(':') != std::string::npos) Log::Info("we have IPv6");
    else Log::Info("we have IPv4");
    auto& prefs = engine::PreferenceStore::Current();
    if (prefs.GetString(CURRENT_IP_KEY, "") != address) {
        prefs.SetString(CURRENT_IP_KEY, address);
        Log::Info("Set ip " + address + " to player data");
    }
    {
        std::lock_guard lock(_mutex);
        _ipAddress = address;
        _answered = true;
    }
    Log::Info("IP address: " + address);
}

}  // namespace AFramework::Analytics
