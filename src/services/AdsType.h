// The kinds of advertisement and where a banner sits. The values are fixed: they index per-kind
// arrays and reach the analytics as numbers. Shared by the ads façade and the analytics, so kept
// on the analytics' side, which the façade reaches.
#pragma once

#include <cstdint>

namespace AFramework::Ads {

enum class AdsType : std::int32_t {
    Banner = 0,
    Interstitial = 1,
    RewardedVideo = 2,
    NUM = 3,  ///< the count of kinds, the bound of the per-kind arrays
};

enum class BannerPosition : std::int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

const char* ToString(AdsType type);
const char* ToString(BannerPosition position);

}  // namespace AFramework::Ads
