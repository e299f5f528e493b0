// The remote-configuration service as start-up talks to it: the suite's remote configuration, with
// its answers (which come on the suite's thread) handed to the frame loop through the main-thread
// dispatcher. Start-up points FirebaseRemoteConfigMgr::service at Default().
#pragma once

#include "services/FirebaseRemoteConfigMgr.h"

namespace AFramework::FirebaseService {

class FirebaseRemoteConfigService : public IRemoteConfigService {
public:
    /// The one connection of the process.
    static FirebaseRemoteConfigService& Default();

    /// Defaults are kept as text, the way the service holds every value: floats in their shortest
    /// exact form ("100", "2.5"), booleans as "true" / "false", integers in decimal.
    void SetDefaults(std::vector<std::pair<std::string, DefaultValue>> defaults, std::function<void()> done) override;
    void Fetch(double cacheLifetimeSeconds, std::function<void(FetchOutcome)> done) override;
    void ActivateFetched() override;

    bool GetBoolean(std::string_view key) const override;
    std::int64_t GetLong(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;

    static std::string TextOf(const DefaultValue& value);
};

}  // namespace AFramework::FirebaseService
