#include "services/FacebookAnalytics.h"

#include "framework/MainThreadDispatcher.h"
#include "sdk/facebook/FacebookSdk.h"

namespace AFramework::Analytics {

using ::sdk::facebook::FB;

namespace {

std::vector<::sdk::facebook::Parameter> Convert(const AnalyticsParameters& parameters)
{
    std::vector<::sdk::facebook::Parameter> out;
    for (const auto& [name, value] : parameters) {
        ::sdk::facebook::Parameter p{name, std::string()};
        if (auto* text = std::get_if<std::string>(&value)) p.value = *text;
        else if (auto* i = std::get_if<std::int32_t>(&value)) p.value = static_cast<std::int64_t>(*i);
        else if (auto* l = std::get_if<std::int64_t>(&value)) p.value = *l;
        else if (auto* f = std::get_if<float>(&value)) p.value = static_cast<double>(*f);
        else if (auto* d = std::get_if<double>(&value)) p.value = *d;
        else p.value = TextOf(value);
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

void FacebookAnalytics::Init(const std::vector<std::string>& args)
{
    if (FB::IsInitialized()) {
        OnSdkReady();
        return;
    }
    MainThreadDispatcher::Ensure();
    std::weak_ptr<FacebookAnalytics> self = weak_from_this();
    FB::Init([self] {
        // The SDK answers on its own thread; the activation belongs to the frame loop.
        MainThreadDispatcher::Enqueue([self] {
            if (auto channel = self.lock()) channel->OnSdkReady();
        });
    });
}

void FacebookAnalytics::OnSdkReady()
{
    FB::ActivateApp();
    _initSuccess = true;
}

void FacebookAnalytics::TrackEvent(const std::string& eventName)
{
    AnalyticsParameters none;
    TrackEvent(eventName, none);
}

void FacebookAnalytics::TrackEvent(const std::string& eventName, AnalyticsParameters& parameters)
{
    if (!enableTrack) return;
    FB::LogAppEvent(eventName, std::nullopt, Convert(parameters));
}

void FacebookAnalytics::ApplicationOnPause(bool paused)
{
    if (!paused && FB::IsInitialized()) FB::ActivateApp();
}

void FacebookAnalytics::LogSpendCreditsEvent(const std::string& reason, float totalValue)
{
    if (!enableTrack) return;
    FB::LogAppEvent("fb_mobile_spent_credits", totalValue, {{"reason", reason}});
}

}  // namespace AFramework::Analytics
