// The mediation SDK's adapter behind the ads façade: turns the SDK's notices into load states,
// the flags that say a full-screen ad is up, the result callbacks of interstitials and rewarded
// videos, availability reports and analytics events. Every notice but the two availability ones
// reaches the frame loop through MainThreadDispatcher before it touches any state here.
#pragma once

#include <string>

#include "ads/BaseAdsAdapter.h"
#include "ads/IronSourceAdapterConfig.h"

namespace sdk::mediation {
struct AdError;
struct Impression;
}  // namespace sdk::mediation

namespace AFramework::Ads {

class IronSourceAdapter : public BaseAdsAdapter {
public:
    /// The alert shown when a rewarded video cannot play (title, message, button); set by the app.
    static inline std::function<void(const std::string&, const std::string&, const std::string&)> showAlert;
    /// Seconds (real time) before the clean-ups after a close or a failure.
    static constexpr float CLEANUP_DELAY = 0.2f;

    IronSourceAdapterConfig Config;

    void Init(const std::vector<const BaseAdapterConfig*>& parameters) override;
    void StartAdsThread(const std::array<bool, KINDS>& status) override;
    void SetBannerPosition(BannerPosition position) override;
    void ShowAdsBanner() override;
    void HideAdsBanner() override;
    bool ShowAdsInterstitial(ResultCallback callback, const std::string& reason) override;
    bool ShowAdsReward(ResultCallback callback, const std::string& reason) override;
    bool IsInterstitialAvailable() override;
    bool IsRewardedVideoAvailable() override;
    void AdsRequestCallback(AdsType type, bool result) override {}
    void RequestBannerAds() override;
    void RequestInterstitialAds() override;
    void RequestRewardAds() override {}
    void ResetBannerState() override;
    bool IsBannerStateLoadingOrLoaded() override;
    void InitBanner() override;

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    /// False when the longer side is under 800 px; else whether the diagonal is at least 6.5 in.
    static bool IsTablet(int width, int height, float dpi);
    static bool IsTablet();

    AdsLoadState BannerLoadState() const { return mBannerLoadState; }
    AdsLoadState InterstitialState() const { return mInterstitialLoadState; }
    int DownloadingCount() const { return downloadingCount; }
    bool HaveRewarded() const { return mHaveRewarded; }

    // [SECTION] Notice handlers, on the main thread (public for the tests that deliver notices)
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent();
    void RewardedVideoAdShowFailedEvent(int code);
    void InterstitialAdShowFailedEvent(int code);
    void InterstitialAdClosedEvent();

private:
    void SubscribeNotices();
    void AwardRewardToUser();
    void ResumeAudio();
    void Later(std::function<void(IronSourceAdapter&)> work);

    AdsLoadState mBannerLoadState = AdsLoadState::Idle;
    AdsLoadState mInterstitialLoadState = AdsLoadState::Idle;
    bool mRvAdRewardedTriggered = false;
    bool mRvAdClosedTriggered = false;
    int downloadingCount = 0;
    bool mHaveRewarded = false;
};

}  // namespace AFramework::Ads
