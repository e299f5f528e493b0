#include "ads/BaseAdsAdapter.h"

#include "engine/device/Network.h"

namespace AFramework::Ads {

using engine::WaitForSeconds;

void BaseAdsAdapter::Init(const std::vector<const BaseAdapterConfig*>& parameters) { mInited = true; }

void BaseAdsAdapter::StartAdsThread(const std::array<bool, KINDS>& status)
{
    if (!mConfig) return;
    for (int kind = 0; kind < KINDS; ++kind) {
        if (status[kind] == mAdsEnable[kind]) continue;
        mAdsEnable[kind] = status[kind];
        if (status[kind]) {
            mAdsThreadHolder[kind] = engine::StartRoutine(this, CRAutoRequestThread(static_cast<AdsType>(kind)));
        } else if (mAdsThreadHolder[kind]) {
            engine::StopRoutine(mAdsThreadHolder[kind]);
            mAdsThreadHolder[kind] = {};
        }
    }
}

bool BaseAdsAdapter::ShowAdsInterstitial(ResultCallback callback, const std::string& reason)
{
    mInterstitialEndCallback = std::move(callback);
    mIntersReason = reason;
    return false;
}

bool BaseAdsAdapter::ShowAdsReward(ResultCallback callback, const std::string& reason)
{
    mVideoRewardCallback = std::move(callback);
    mRewardReason = reason;
    return false;
}

void BaseAdsAdapter::AddRewardCallback(ResultCallback callback)
{
    if (!callback) return;
    if (!mVideoRewardCallback) {
        mVideoRewardCallback = std::move(callback);
        return;
    }
    mVideoRewardCallback = [first = std::move(mVideoRewardCallback), second = std::move(callback)](bool result) {
        first(result);
        second(result);
    };
}

bool BaseAdsAdapter::IsAdsEnabled(AdsType type) const
{
    int i = Index(type);
    return i >= 0 && i < KINDS && mAdsEnable[i];
}

bool BaseAdsAdapter::IsRequestRunning(AdsType type) const
{
    int i = Index(type);
    return i >= 0 && i < KINDS && engine::IsRunning(mAdsThreadHolder[i]);
}

void BaseAdsAdapter::OnDestroy()
{
    // The routines die with their owner anyway; the switches say so too.
    mAdsEnable = {false, false, false};
    mAdsThreadHolder = {};
}

engine::Routine BaseAdsAdapter::CRAutoRequestThread(AdsType type)
{
    // Banners and interstitials start after the configured delay, the interstitial 2 s after the
    // banner; rewarded videos start polling at once.
    if (type == AdsType::Banner || type == AdsType::Interstitial) {
        float firstDelay = mConfig ? mConfig->AdsFirstDelayTime : BaseAdapterConfig{}.AdsFirstDelayTime;
        co_await WaitForSeconds(firstDelay + 2.0f * static_cast<float>(Index(type)));
    }
    while (IsAdsEnabled(type)) {
        bool guarantee_sleep = false;
        switch (type) {
        case AdsType::Interstitial:
            while (mInterstitialShowing) {
                guarantee_sleep = true;
                co_await WaitForSeconds(preventTime);
            }
            while (IsInterstitialAvailable()) {
                guarantee_sleep = true;
                co_await WaitForSeconds(preventTime);
            }
            RequestInterstitialAds();
            while (InterstitialLoadState() == AdsLoadState::Downloading) {
                guarantee_sleep = true;
                co_await WaitForSeconds(preventTime);
            }
            if (InterstitialLoadState() == AdsLoadState::Error) {
                guarantee_sleep = true;
                co_await WaitForSeconds(waitTime);
            }
            break;
        case AdsType::RewardedVideo:
            while (mRewardedVideoShowing) co_await WaitForSeconds(REWARD_POLL_TIME);
            while (IsRewardedVideoAvailable()) co_await WaitForSeconds(REWARD_POLL_TIME);
            RequestRewardAds();
            while (RewardedVideoLoadState() == AdsLoadState::Downloading) co_await WaitForSeconds(REWARD_POLL_TIME);
            if (RewardedVideoLoadState() == AdsLoadState::Error) co_await WaitForSeconds(waitTime);
            break;
        case AdsType::Banner:
            RequestBannerAds();
            if (!engine::Network::IsReachable() && IsBannerStateLoadingOrLoaded()) {
                // Offline with a banner on its way or up: start it over once the network may be back.
                ResetBannerState();
                co_await WaitForSeconds(wait30s);
            } else {
                co_await WaitForSeconds(waitTime);
            }
            break;
        default:
            co_return;
        }
        // A pass that never waited must not spin: it rests before the next request.
        if (!guarantee_sleep) co_await WaitForSeconds(preventTime);
    }
}

}  // namespace AFramework::Ads
