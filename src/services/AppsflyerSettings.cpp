#include "services/AppsflyerSettings.h"

#include "sdk/common/ServiceSettings.h"

namespace AFramework::Analytics {

std::optional<AppsflyerSettings> AppsflyerSettings::Load()
{
    nlohmann::json section = ::sdk::ServiceSettings::Section("AppsflyerSettings");
    if (section.empty()) return std::nullopt;
    AppsflyerSettings s;
    s.appsflyerDevKey = ::sdk::ServiceSettings::String(section, "appsflyerDevKey", "");
    s.iOSAppId = ::sdk::ServiceSettings::String(section, "iOSAppId", "");
    return s;
}

}  // namespace AFramework::Analytics
