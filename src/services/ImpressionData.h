// One paid ad impression as the mediation SDK reports it. Any field may be missing; the revenue
// is in currency units (not micros).
#pragma once

#include <optional>
#include <string>

namespace AFramework::Analytics {

struct ImpressionData {
    std::optional<std::string> adUnit;  ///< "banner", "interstitial", "rewarded_video"
    std::optional<std::string> adNetwork;
    std::optional<std::string> country;
    std::optional<std::string> instanceName;
    std::optional<std::string> instanceId;
    std::optional<std::string> placement;
    std::optional<std::string> precision;
    std::optional<std::string> ab;
    std::optional<std::string> encryptedCPM;
    std::optional<std::string> segmentName;
    std::optional<double> lifetimeRevenue;
    std::optional<int> conversionValue;
    std::optional<double> revenue;
};

}  // namespace AFramework::Analytics
