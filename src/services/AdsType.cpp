#include "services/AdsType.h"

namespace AFramework::Ads {

const char* ToString(AdsType type)
{
    switch (type) {
    case AdsType::Banner: return "Banner";
    case AdsType::Interstitial: return "Interstitial";
    case AdsType::RewardedVideo: return "RewardedVideo";
    case AdsType::NUM: return "NUM";
    }
    return "Unknown";
}

const char* ToString(BannerPosition position)
{
    switch (position) {
    case BannerPosition::Top: return "Top";
    case BannerPosition::Bottom: return "Bottom";
    case BannerPosition::TopLeft: return "TopLeft";
    case BannerPosition::TopRight: return "TopRight";
    case BannerPosition::BottomLeft: return "BottomLeft";
    case BannerPosition::BottomRight: return "BottomRight";
    case BannerPosition::Center: return "Center";
    }
    return "Unknown";
}

}  // namespace AFramework::Ads
