#include "services/FirebaseAnalytics.h"

#include "engine/core/Log.h"
#include "framework/Utility.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "services/FirebaseInstance.h"

namespace AFramework::Analytics {

using FirebaseService::FirebaseInstance;
namespace suite = ::sdk::firebase;

void FirebaseAnalytics::Init(const std::vector<std::string>& args)
{
    mUDID = Utility::GetUDID();
    // The channel may be gone by the time the suite is ready (a test, a shut-down); then there is
    // nothing to set up.
    std::weak_ptr<FirebaseAnalytics> self = weak_from_this();
    FirebaseInstance::ChecAndTryInit([self] {
        if (auto channel = self.lock()) channel->OnFirebaseReady();
    });
}

void FirebaseAnalytics::OnFirebaseReady()
{
    suite::Analytics::SetUserId(mUDID);
    suite::Analytics::SetAnalyticsCollectionEnabled(true);
    suite::Analytics::LogEvent("login");
    _initSuccess = true;
}

void FirebaseAnalytics::TrackEvent(const std::string& eventName)
{
    AnalyticsParameters none;
    Track(eventName, none);
}

void FirebaseAnalytics::TrackEvent(const std::string& eventName, AnalyticsParameters& parameters)
{
    Track(eventName, parameters);
}

void FirebaseAnalytics::Track(const std::string& eventName, AnalyticsParameters& parameters)
{
    if (!FirebaseInstance::HasInstance()) return;
    if (publicAddress) {
        std::string ip = publicAddress();
        if (!ip.empty()) parameters.Set("ip", ip);
    }
    std::vector<suite::Parameter> converted;
    converted.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        suite::Parameter p{name, std::string()};
        if (auto* text = std::get_if<std::string>(&value)) p.value = *text;
        else if (auto* f = std::get_if<float>(&value)) p.value = static_cast<double>(*f);
        else if (auto* d = std::get_if<double>(&value)) p.value = *d;
        else if (auto* i = std::get_if<std::int32_t>(&value)) p.value = static_cast<std::int64_t>(*i);
        else if (auto* l = std::get_if<std::int64_t>(&value)) p.value = *l;
        else p.value = TextOf(value);
        converted.push_back(std::move(p));
    }
    suite::Analytics::LogEvent(eventName, std::move(converted));
}

}  // namespace AFramework::Analytics
