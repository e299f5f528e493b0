// The attribution service's keys, authored per app. They are secrets of the studio, so they live in
// the service settings of the data folder (section "AppsflyerSettings"), never in code:
//
//     "AppsflyerSettings": { "appsflyerDevKey": "…", "iOSAppId": "…" }
#pragma once

#include <optional>
#include <string>

namespace AFramework::Analytics {

struct AppsflyerSettings {
    std::string appsflyerDevKey;
    std::string iOSAppId;

    /// The record, or nullopt when the settings hold none.
    static std::optional<AppsflyerSettings> Load();
};

}  // namespace AFramework::Analytics
