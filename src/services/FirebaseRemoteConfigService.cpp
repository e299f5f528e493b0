#include "services/FirebaseRemoteConfigService.h"

#include <charconv>

#include "framework/MainThreadDispatcher.h"
#include "sdk/firebase/RemoteConfigService.h"

namespace AFramework::FirebaseService {

namespace suite = ::sdk::firebase;

FirebaseRemoteConfigService& FirebaseRemoteConfigService::Default()
{
    static FirebaseRemoteConfigService service;
    return service;
}

std::string FirebaseRemoteConfigService::TextOf(const DefaultValue& value)
{
    if (auto* f = std::get_if<float>(&value)) {
        char text[32];
        auto [end, ec] = std::to_chars(text, text + sizeof text, *f);
        return ec == std::errc() ? std::string(text, end) : std::string("0");
    }
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    return std::get<std::string>(value);
}

void FirebaseRemoteConfigService::SetDefaults(std::vector<std::pair<std::string, DefaultValue>> defaults,
                                              std::function<void()> done)
{
    std::vector<std::pair<std::string, std::string>> texts;
    texts.reserve(defaults.size());
    for (auto& [key, value] : defaults) texts.emplace_back(key, TextOf(value));
    MainThreadDispatcher::Ensure();
    suite::RemoteConfig::SetDefaultsAsync(std::move(texts), [done = std::move(done)] {
        if (done) MainThreadDispatcher::Enqueue(done);
    });
}

void FirebaseRemoteConfigService::Fetch(double cacheLifetimeSeconds, std::function<void(FetchOutcome)> done)
{
    MainThreadDispatcher::Ensure();
    suite::RemoteConfig::FetchAsync(cacheLifetimeSeconds, [done = std::move(done)](suite::FetchStatus status) {
        if (!done) return;
        FetchOutcome outcome = status == suite::FetchStatus::Success     ? FetchOutcome::Success
                               : status == suite::FetchStatus::Cancelled ? FetchOutcome::Cancelled
                                                                         : FetchOutcome::Failure;
        MainThreadDispatcher::Enqueue([done, outcome] { done(outcome); });
    });
}

void FirebaseRemoteConfigService::ActivateFetched() { suite::RemoteConfig::ActivateAsync(); }

bool FirebaseRemoteConfigService::GetBoolean(std::string_view key) const
{
    return suite::RemoteConfig::GetValue(key).BooleanValue();
}

std::int64_t FirebaseRemoteConfigService::GetLong(std::string_view key) const
{
    return suite::RemoteConfig::GetValue(key).LongValue();
}

std::string FirebaseRemoteConfigService::GetString(std::string_view key) const
{
    return suite::RemoteConfig::GetValue(key).StringValue();
}

}  // namespace AFramework::FirebaseService
