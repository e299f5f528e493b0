// The contract of an ad-network adapter and the request loop they share. The base answers as a
// network with nothing to show: no ad is ever available and every show is refused. A concrete
// adapter (the mediation SDK's) overrides the operations it serves; the ads façade talks to it only
// through this class.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ads/BaseAdapterConfig.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "services/AdsType.h"

namespace AFramework::Ads {

class BaseAdsAdapter : public engine::Component {
public:
    enum class AdsLoadState { Idle = 0, Downloading = 1, Loaded = 2, Error = 3 };
    using ResultCallback = std::function<void(bool)>;
    static constexpr int KINDS = static_cast<int>(AdsType::NUM);

    /// Rewarded-video availability changed. Raised where the SDK reports it (any thread).
    static inline engine::Event<bool> InternalEventOnRewardAdsChanged;

    // [SECTION] Overridable operations, with the base behaviour
    /// Marks the adapter initialised. `parameters[0]` is the configuration for adapters that use one.
    virtual void Init(const std::vector<const BaseAdapterConfig*>& parameters);
    /// Starts or stops the request routine of each kind whose switch changes. Needs a configuration.
    virtual void StartAdsThread(const std::array<bool, KINDS>& status);
    virtual void SetBannerPosition(BannerPosition position) { mBannerPosition = position; }
    virtual void ShowAdsBanner() { mBannerVisibility = true; }
    virtual void HideAdsBanner() { mBannerVisibility = false; }
    /// Keeps the callback and reason; answers whether the ad was handed to the network.
    virtual bool ShowAdsInterstitial(ResultCallback callback, const std::string& reason);
    virtual bool ShowAdsReward(ResultCallback callback, const std::string& reason);
    virtual bool IsInterstitialAvailable() { return false; }
    virtual AdsLoadState InterstitialLoadState() { return AdsLoadState::Idle; }
    virtual bool IsRewardedVideoAvailable() { return false; }
    virtual AdsLoadState RewardedVideoLoadState() { return AdsLoadState::Idle; }
    virtual void ResetRewardReason() { mRewardReason.clear(); }
    virtual void ResetIntersReason() { mIntersReason.clear(); }
    virtual void AdsRequestCallback(AdsType type, bool result) {}
    /// The request loop of one kind, resumed by the frame loop (game time).
    virtual engine::Routine CRAutoRequestThread(AdsType type);
    virtual void RequestBannerAds() {}
    virtual void RequestInterstitialAds() {}
    virtual void RequestRewardAds() {}
    virtual void ResetBannerState() {}
    virtual bool IsBannerStateLoadingOrLoaded() { return false; }
    virtual void InitBanner() {}

    // [SECTION] Shared helpers
    /// Chains one more result callback behind the rewarded one: all are called, in the order
    /// added, with the same result.
    void AddRewardCallback(ResultCallback callback);
    bool RewardedVideoShowing() const { return mRewardedVideoShowing; }
    bool InterstitialShowing() const { return mInterstitialShowing; }
    bool MBannerVisibility() const { return mBannerVisibility; }
    bool IsInited() const { return mInited; }
    bool IsAdsEnabled(AdsType type) const;
    /// Whether the request routine of `type` is running.
    bool IsRequestRunning(AdsType type) const;

    void OnDestroy() override;

protected:
    static int Index(AdsType type) { return static_cast<int>(type); }

    bool mInited = false;
    const BaseAdapterConfig* mConfig = nullptr;
    BannerPosition mBannerPosition = BannerPosition::Bottom;
    std::array<bool, KINDS> mAdsEnable{false, false, false};
    std::array<engine::RoutineHandle, KINDS> mAdsThreadHolder{};
    bool mBannerVisibility = true;
    ResultCallback mVideoRewardCallback;
    ResultCallback mInterstitialEndCallback;
    std::string mIntersReason;
    std::string mRewardReason;
    bool mInterstitialShowing = false;
    bool mRewardedVideoShowing = false;

    // Fixed waits of the request loop, in game seconds.
    float waitTime = 6;
    float preventTime = 2;
    float wait30s = 30;
    static constexpr float REWARD_POLL_TIME = 2.3f;
};

}  // namespace AFramework::Ads
