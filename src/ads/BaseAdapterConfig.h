// What every ad-network adapter is configured with.
#pragma once

namespace AFramework::Ads {

struct BaseAdapterConfig {
    virtual ~BaseAdapterConfig() = default;
    /// Seconds before the first request of a kind (the interstitial waits 2 s more).
    float AdsFirstDelayTime = 10;
};

}  // namespace AFramework::Ads
