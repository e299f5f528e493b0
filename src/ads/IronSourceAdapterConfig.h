// The mediation adapter's configuration. The app key is a per-app secret of the studio: it comes from
// the service settings in the data folder, never from code:
//
//     "IronSourceAdapterConfig": { "AdsFirstDelayTime": 10,
//                                  "Android": { "AppId": "…" }, "iOS": { "AppId": "…" } }
#pragma once

#include <string>

#include "ads/BaseAdapterConfig.h"

namespace AFramework::Ads {

struct IronSourceAdapterConfig : BaseAdapterConfig {
    struct PlatformConfig {
        std::string AppId;  ///< the mediation app key
    };
    PlatformConfig Android;
    PlatformConfig iOS;

    /// The record of the platform the game runs on (the Android one).
    const PlatformConfig& Platform() const { return Android; }

    /// The configuration from the settings, each missing value at its built-in default.
    static IronSourceAdapterConfig Load();
};

}  // namespace AFramework::Ads
