#include "services/AppsFlyerAnalytics.h"

#include <map>

#include "engine/core/Log.h"
#include "sdk/appsflyer/AppsFlyer.h"

using engine::Log;

namespace AFramework::Analytics {

using ::sdk::appsflyer::AppsFlyer;

AppsFlyerAnalytics::~AppsFlyerAnalytics()
{
    std::lock_guard lock(s_tokenLock);
    if (s_started == this) s_started = nullptr;
}

void AppsFlyerAnalytics::Init(const std::vector<std::string>& args)
{
    if (args.size() < 2 || args[0].empty() || args[1].empty()) return;
    AppsFlyer::InitSDK(args[0], PACKAGE_IDENTIFIER);
    AppsFlyer::StartSDK();
    Log::Info("Appsflyer - Initialized");
    _initSuccess = true;

    std::optional<std::string> known;
    {
        std::lock_guard lock(s_tokenLock);
        s_started = this;
        known = s_token;
    }
    if (known) AppsFlyer::UpdateServerUninstallToken(*known);
}

void AppsFlyerAnalytics::ReceiveMessagingToken(const std::string& token)
{
    bool handOver = false;
    {
        std::lock_guard lock(s_tokenLock);
        s_token = token;
        handOver = s_started != nullptr;
    }
    if (handOver) AppsFlyer::UpdateServerUninstallToken(token);
}

std::optional<std::string> AppsFlyerAnalytics::MessagingToken()
{
    std::lock_guard lock(s_tokenLock);
    return s_token;
}

void AppsFlyerAnalytics::ResetMessaging()
{
    std::lock_guard lock(s_tokenLock);
    s_token.reset();
    s_started = nullptr;
}

std::string AppsFlyerAnalytics::GetAppsFlyerId() const { return AppsFlyer::IsStarted() ? AppsFlyer::GetAppsFlyerId() : std::string(); }

void AppsFlyerAnalytics::TrackEvent(const std::string& eventName)
{
    AnalyticsParameters none;
    TrackEvent(eventName, none);
}

void AppsFlyerAnalytics::TrackEvent(const std::string& eventName, AnalyticsParameters& parameters)
{
    Log::Warning("--AF tracking: " + eventName);
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : parameters) values[name] = TextOf(value);
    AppsFlyer::SendEvent(eventName, values);
}

}  // namespace AFramework::Analytics
