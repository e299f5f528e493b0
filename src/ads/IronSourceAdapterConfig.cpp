#include "ads/IronSourceAdapterConfig.h"

#include "sdk/common/ServiceSettings.h"

namespace AFramework::Ads {

IronSourceAdapterConfig IronSourceAdapterConfig::Load()
{
    using ::sdk::ServiceSettings;
    nlohmann::json section = ServiceSettings::Section("IronSourceAdapterConfig");
    IronSourceAdapterConfig config;
    config.AdsFirstDelayTime = static_cast<float>(ServiceSettings::Seconds(section, "AdsFirstDelayTime", config.AdsFirstDelayTime));
    auto platform = [&](const char* name) {
        auto it = section.find(name);
        nlohmann::json sub = it != section.end() && it->is_object() ? *it : nlohmann::json::object();
        return PlatformConfig{ServiceSettings::String(sub, "AppId", "")};
    };
    config.Android = platform("Android");
    config.iOS = platform("iOS");
    return config;
}

}  // namespace AFramework::Ads
