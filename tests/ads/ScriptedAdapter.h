// An ad network whose answers the test sets: what is available, which load state each kind
// reports, whether shows are accepted. It records every request with the game time it came at.
#pragma once

#include <string>
#include <vector>

#include "ads/BaseAdsAdapter.h"
#include "engine/core/Time.h"

namespace ads_tests {

using AFramework::Ads::AdsType;
using AFramework::Ads::BannerPosition;
using AFramework::Ads::BaseAdapterConfig;
using AFramework::Ads::BaseAdsAdapter;

class ScriptedAdapter : public BaseAdsAdapter {
public:
    struct Request {
        AdsType type;
        double time;
    };

    void Init(const std::vector<const BaseAdapterConfig*>& parameters) override
    {
        BaseAdsAdapter::Init(parameters);
        initParameters = parameters;
        mConfig = parameters.empty() ? nullptr : parameters[0];
    }
    void SetBannerPosition(BannerPosition position) override
    {
        BaseAdsAdapter::SetBannerPosition(position);
        bannerPosition = position;
    }
    bool ShowAdsInterstitial(ResultCallback callback, const std::string& reason) override
    {
        interstitialShows.push_back(reason);
        if (!acceptInterstitial) return false;
        mInterstitialEndCallback = std::move(callback);
        mIntersReason = reason;
        mInterstitialShowing = true;
        return true;
    }
    bool ShowAdsReward(ResultCallback callback, const std::string& reason) override
    {
        rewardShows.push_back(reason);
        if (!rewardAvailable) return false;
        mVideoRewardCallback = std::move(callback);
        mRewardReason = reason;
        mRewardedVideoShowing = true;
        return true;
    }
    bool IsInterstitialAvailable() override { return interstitialAvailable; }
    AdsLoadState InterstitialLoadState() override
    {
        if (downloadingPolls > 0) {
            --downloadingPolls;
            return AdsLoadState::Downloading;
        }
        return interstitialState;
    }
    bool IsRewardedVideoAvailable() override { return rewardAvailable; }
    void RequestBannerAds() override { requests.push_back({AdsType::Banner, engine::Time::Current().time}); }
    void RequestInterstitialAds() override { requests.push_back({AdsType::Interstitial, engine::Time::Current().time}); }
    void RequestRewardAds() override { requests.push_back({AdsType::RewardedVideo, engine::Time::Current().time}); }
    void ResetBannerState() override
    {
        ++bannerResets;
        bannerLoadingOrLoaded = false;
    }
    bool IsBannerStateLoadingOrLoaded() override { return bannerLoadingOrLoaded; }
    void ShowAdsBanner() override
    {
        BaseAdsAdapter::ShowAdsBanner();
        bannerCalls.push_back("show");
    }
    void HideAdsBanner() override
    {
        BaseAdsAdapter::HideAdsBanner();
        bannerCalls.push_back("hide");
    }

    // What the network would do when an ad ends.
    void FinishInterstitial(bool watched)
    {
        mInterstitialShowing = false;
        if (auto cb = std::move(mInterstitialEndCallback)) cb(watched);
    }
    void FinishReward(bool rewarded)
    {
        mRewardedVideoShowing = false;
        if (auto cb = std::move(mVideoRewardCallback)) cb(rewarded);
    }
    void SetRewardedVideoShowing(bool showing) { mRewardedVideoShowing = showing; }

    std::vector<double> TimesOf(AdsType type) const
    {
        std::vector<double> times;
        for (const auto& r : requests)
            if (r.type == type) times.push_back(r.time);
        return times;
    }

    // Script
    bool interstitialAvailable = false;
    bool acceptInterstitial = true;
    bool rewardAvailable = false;
    AdsLoadState interstitialState = AdsLoadState::Idle;
    int downloadingPolls = 0;
    bool bannerLoadingOrLoaded = false;

    // Record
    std::vector<const BaseAdapterConfig*> initParameters;
    BannerPosition bannerPosition = BannerPosition::Top;
    std::vector<Request> requests;
    std::vector<std::string> interstitialShows;
    std::vector<std::string> rewardShows;
    std::vector<std::string> bannerCalls;
    int bannerResets = 0;
};

}  // namespace ads_tests
