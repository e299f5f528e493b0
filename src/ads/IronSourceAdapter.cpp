#include "ads/IronSourceAdapter.h"

#include <cmath>

#include "ads/AdsManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/tween/DOVirtual.h"
#include "framework/MainThreadDispatcher.h"
#include "sdk/mediation/MediationSdk.h"
#include "services/GameEventLog.h"
#include "services/NoInternetController.h"
#include "services/TrackingManager.h"

using engine::Log;
namespace med = sdk::mediation;

namespace AFramework::Ads {
namespace {

Analytics::TrackingManager* Tracking() { return Analytics::TrackingManager::instance(); }

const char* StateName(BaseAdsAdapter::AdsLoadState s)
{
    switch (s) {
    case BaseAdsAdapter::AdsLoadState::Idle: return "Idle";
    case BaseAdsAdapter::AdsLoadState::Downloading: return "Downloading";
    case BaseAdsAdapter::AdsLoadState::Loaded: return "Loaded";
    case BaseAdsAdapter::AdsLoadState::Error: return "Error";
    }
    return "Idle";
}

med::BannerEdge AdapterBannerPosition(BannerPosition p)
{
    switch (p) {
    case BannerPosition::Top:
    case BannerPosition::TopLeft:
    case BannerPosition::TopRight: return med::BannerEdge::Top;
    default: return med::BannerEdge::Bottom;
    }
}

Analytics::ImpressionData ToImpression(const med::Impression& i)
{
    Analytics::ImpressionData d;
    d.adUnit = i.adUnit;
    d.adNetwork = i.adNetwork;
    d.country = i.country;
    d.instanceName = i.instanceName;
    d.instanceId = i.instanceId;
    d.placement = i.placement;
    d.precision = i.precision;
    d.segmentName = i.segmentName;
    d.lifetimeRevenue = i.lifetimeRevenue;
    d.revenue = i.revenue;
    return d;
}

}  // namespace

// [SECTION] Set-up

void IronSourceAdapter::Init(const std::vector<const BaseAdapterConfig*>& parameters)
{
    Log::Info("IronSource version : " + med::MediationSdk::PluginVersion());
    const auto* config = parameters.empty() ? nullptr : dynamic_cast<const IronSourceAdapterConfig*>(parameters[0]);
    if (!config) {
        Log::Error("IronSourceAdapter: no mediation configuration was given; no ads will load");
        return;
    }
    Config = *config;
    mConfig = &Config;
    med::MediationSdk::SetViewHost(gameObject());
    // The notices are subscribed before the units start, so a quick first load is not missed.
    SubscribeNotices();
    med::MediationSdk::Init(Config.Platform().AppId,
                            {med::MediationSdk::REWARDED_VIDEO, med::MediationSdk::INTERSTITIAL, med::MediationSdk::BANNER});
    med::MediationSdk::HideBanner();
    med::MediationSdk::ShouldTrackNetworkState(true);
    mInited = true;
}

void IronSourceAdapter::SubscribeNotices()
{
    engine::LifeToken life = Token();
    // Every notice but availability is handled on the frame loop, in the order the SDK sent it.
    auto main = [this, life](void (IronSourceAdapter::*work)()) {
        return [this, life, work] {
            MainThreadDispatcher::Enqueue([this, life, work] {
                if (!life.expired()) (this->*work)();
            });
        };
    };
    auto onMain = [this, life](std::function<void(IronSourceAdapter&)> work) {
        MainThreadDispatcher::Enqueue([this, life, work = std::move(work)] {
            if (!life.expired()) work(*this);
        });
    };
    med::Listener l;
    l.impressionData = [](const med::Impression& i) {
        Analytics::ImpressionData data = ToImpression(i);
        GameEventLog::ImpressionSuccessEvent(&data);
    };
    l.rewardedVideoOpened = main(&IronSourceAdapter::RewardedVideoAdOpenedEvent);
    l.rewardedVideoClosed = main(&IronSourceAdapter::RewardedVideoAdClosedEvent);
    // Raised on the frame loop too: the façade subscribes and unsubscribes there, and a list of
    // subscribers is never walked on one thread while another changes it.
    l.rewardedVideoAvailabilityChanged = [onMain](bool available) {
        onMain([available](IronSourceAdapter& a) { a.RewardedVideoAvailabilityChangedEvent(available); });
    };
    l.rewardedVideoStarted = [] {};
    l.rewardedVideoEnded = main(&IronSourceAdapter::RewardedVideoAdEndedEvent);
    l.rewardedVideoRewarded = [main](const med::Placement&) { main(&IronSourceAdapter::RewardedVideoAdRewardedEvent)(); };
    l.rewardedVideoShowFailed = [onMain](const med::AdError& e) {
        onMain([code = e.code](IronSourceAdapter& a) { a.RewardedVideoAdShowFailedEvent(code); });
    };
    l.rewardedVideoClicked = [onMain](const med::Placement&) {
        onMain([](IronSourceAdapter&) {
            if (auto* t = Tracking()) t->TrackAdsClick(AdsType::RewardedVideo);
        });
    };
    l.interstitialReady = [onMain] { onMain([](IronSourceAdapter& a) { a.mInterstitialLoadState = AdsLoadState::Loaded; }); };
    l.interstitialLoadFailed = [onMain](const med::AdError&) {
        onMain([](IronSourceAdapter& a) { a.mInterstitialLoadState = AdsLoadState::Error; });
    };
    l.interstitialShowSucceeded = [onMain] {
        onMain([](IronSourceAdapter&) {
            if (auto* t = Tracking()) t->TrackAdsShow(AdsType::Interstitial);
        });
    };
    l.interstitialShowFailed = [onMain](const med::AdError& e) {
        onMain([code = e.code](IronSourceAdapter& a) { a.InterstitialAdShowFailedEvent(code); });
    };
    l.interstitialClicked = [onMain] {
        onMain([](IronSourceAdapter&) {
            if (auto* t = Tracking()) t->TrackAdsClick(AdsType::Interstitial);
        });
    };
    l.interstitialOpened = [onMain] { onMain([](IronSourceAdapter& a) { a.mInterstitialShowing = true; }); };
    l.interstitialClosed = main(&IronSourceAdapter::InterstitialAdClosedEvent);
    l.bannerLoaded = [onMain] {
        onMain([](IronSourceAdapter& a) {
            NoInternetController::OnBannerLoaded();
            if (auto* t = Tracking()) t->TrackAdsShow(AdsType::Banner);
            Log::Info("BannerAdLoadedEvent");
            a.mBannerLoadState = AdsLoadState::Loaded;
            Log::Info(std::string("mBannerVisibility:") + (a.mBannerVisibility ? "True" : "False"));
            if (a.mBannerVisibility) a.ShowAdsBanner();
        });
    };
    l.bannerLoadFailed = [onMain](const med::AdError&) {
        onMain([](IronSourceAdapter& a) { a.mBannerLoadState = AdsLoadState::Error; });
    };
    l.bannerClicked = [onMain] {
        onMain([](IronSourceAdapter&) {
            GameEventLog::sessionFlag = true;
            if (auto* t = Tracking()) t->TrackAdsClick(AdsType::Banner);
        });
    };
    l.bannerScreenPresented = [] {};
    l.bannerScreenDismissed = [onMain] { onMain([](IronSourceAdapter&) { Log::Info("ad banner dismissed"); }); };
    l.bannerLeftApplication = [] {};
    med::MediationSdk::SetListener(std::move(l));
    MainThreadDispatcher::Ensure();
}

void IronSourceAdapter::OnDestroy()
{
    med::MediationSdk::ClearListener();
    BaseAdsAdapter::OnDestroy();
}

void IronSourceAdapter::OnApplicationPause(bool paused) { med::MediationSdk::OnApplicationPause(paused); }

void IronSourceAdapter::StartAdsThread(const std::array<bool, KINDS>& status)
{
    BaseAdsAdapter::StartAdsThread(status);
    // Rewarded videos load inside the SDK; the adapter hears of them from its availability notices.
    mAdsEnable[Index(AdsType::RewardedVideo)] = false;
}

// [SECTION] Banner

void IronSourceAdapter::SetBannerPosition(BannerPosition position) { mBannerPosition = position; }

void IronSourceAdapter::RequestBannerAds()
{
    Log::Info(std::string("RequestBannerAds: ") + StateName(mBannerLoadState));
    if (mBannerLoadState == AdsLoadState::Downloading) {
        // A load that never answers is rebuilt on the third request that finds it so.
        if (downloadingCount++ != 2) return;
        med::MediationSdk::DestroyBanner();
        InitBanner();
        mBannerLoadState = AdsLoadState::Idle;
        downloadingCount = 0;
    }
    if (mBannerLoadState == AdsLoadState::Idle || mBannerLoadState == AdsLoadState::Error) {
        med::MediationSdk::LoadBanner(AdapterBannerPosition(mBannerPosition));
        mBannerLoadState = AdsLoadState::Downloading;
    }
}

void IronSourceAdapter::InitBanner()
{
    med::MediationSdk::Init(Config.Platform().AppId, {med::MediationSdk::BANNER});
    med::MediationSdk::HideBanner();
}

void IronSourceAdapter::ResetBannerState() { mBannerLoadState = AdsLoadState::Idle; }

bool IronSourceAdapter::IsBannerStateLoadingOrLoaded()
{
    return mBannerLoadState == AdsLoadState::Downloading || mBannerLoadState == AdsLoadState::Loaded;
}

void IronSourceAdapter::ShowAdsBanner()
{
    mBannerVisibility = true;
    med::MediationSdk::DisplayBanner();
    if (mBannerLoadState == AdsLoadState::Loaded) AdsManager::EventOnBannerAdsChanged.Invoke(true);
}

void IronSourceAdapter::HideAdsBanner()
{
    mBannerVisibility = false;
    med::MediationSdk::HideBanner();
    AdsManager::EventOnBannerAdsChanged.Invoke(false);
}

// [SECTION] Interstitial

bool IronSourceAdapter::IsInterstitialAvailable() { return med::MediationSdk::IsInterstitialReady(); }

void IronSourceAdapter::RequestInterstitialAds()
{
    if (IsInterstitialAvailable() || mInterstitialLoadState == AdsLoadState::Downloading) return;
    mInterstitialLoadState = AdsLoadState::Downloading;
    med::MediationSdk::LoadInterstitial();
}

bool IronSourceAdapter::ShowAdsInterstitial(ResultCallback callback, const std::string& reason)
{
    if (!IsInterstitialAvailable()) {
        AdsManager::EventResumeGame.Invoke();
        ResumeAudio();
        return false;
    }
    mInterstitialEndCallback = std::move(callback);
    mIntersReason = reason;
    mInterstitialShowing = true;
    med::MediationSdk::ShowInterstitial(reason);
    GameEventLog::sessionFlag = false;
    return true;
}

void IronSourceAdapter::InterstitialAdShowFailedEvent(int code)
{
    if (mInterstitialEndCallback) mInterstitialEndCallback(false);
    if (auto* t = Tracking()) t->TrackShowInterFail("AdShowFail_" + std::to_string(code) + "_" + std::to_string(code));
    Later([](IronSourceAdapter& a) {
        AdsManager::EventResumeGame.Invoke();
        a.ResumeAudio();
        a.mInterstitialLoadState = AdsLoadState::Downloading;
        a.mInterstitialShowing = false;
        a.mInterstitialEndCallback = nullptr;
        med::MediationSdk::LoadInterstitial();
    });
}

void IronSourceAdapter::InterstitialAdClosedEvent()
{
    // Taken out first: the caller's callback may well show the next ad.
    if (mInterstitialEndCallback) mInterstitialEndCallback(true);
    Later([](IronSourceAdapter& a) {
        if (auto* t = Tracking()) t->TrackAdsComplete(AdsType::Interstitial, a.mIntersReason);
        a.mInterstitialLoadState = AdsLoadState::Idle;
        a.mInterstitialShowing = false;
        a.mInterstitialEndCallback = nullptr;
        AdsManager::EventResumeGame.Invoke();
        a.ResumeAudio();
    });
}

// [SECTION] Rewarded video

bool IronSourceAdapter::IsRewardedVideoAvailable() { return med::MediationSdk::IsRewardedVideoAvailable(); }

bool IronSourceAdapter::ShowAdsReward(ResultCallback callback, const std::string& reason)
{
    if (!IsRewardedVideoAvailable()) return false;
    mVideoRewardCallback = std::move(callback);
    mRewardReason = reason;
    // Up from the moment the network took it, not only once its opening notice has come a frame
    // later: callers ask right after the call whether a video started.
    mInterstitialShowing = true;
    mRewardedVideoShowing = true;
    med::MediationSdk::ShowRewardedVideo(reason);
    GameEventLog::sessionFlag = false;
    return true;
}

void IronSourceAdapter::RewardedVideoAdOpenedEvent()
{
    // A new video: nothing of the previous one may grant this one.
    mRvAdRewardedTriggered = false;
    mRvAdClosedTriggered = false;
    mHaveRewarded = false;
    if (auto* t = Tracking()) t->TrackAdsShow(AdsType::RewardedVideo);
    mInterstitialShowing = true;
    mRewardedVideoShowing = true;
}

void IronSourceAdapter::RewardedVideoAdClosedEvent()
{
    mRvAdClosedTriggered = true;
    AdsManager::EventResumeGame.Invoke();
    ResumeAudio();
    if (mRvAdRewardedTriggered) AwardRewardToUser();
}

void IronSourceAdapter::RewardedVideoAvailabilityChangedEvent(bool available)
{
    Log::Warning(std::string("RewardedVideoAvailabilityChangedEvent ") + (available ? "True" : "False"));
    InternalEventOnRewardAdsChanged.Invoke(available);
}

void IronSourceAdapter::RewardedVideoAdEndedEvent() { mHaveRewarded = true; }

void IronSourceAdapter::RewardedVideoAdRewardedEvent()
{
    mRvAdRewardedTriggered = true;
    mHaveRewarded = true;
    if (mRvAdClosedTriggered) AwardRewardToUser();
}

void IronSourceAdapter::RewardedVideoAdShowFailedEvent(int code)
{
    Log::Warning("IronSourceAdapter: rewarded video failed to show (" + std::to_string(code) + ")");
    if (showAlert) showAlert("Oops!", "There is no rewarded video available at this moment.", "OK");
    AdsManager::EventResumeGame.Invoke();
    ResumeAudio();
    if (mVideoRewardCallback) {
        ResultCallback callback = std::move(mVideoRewardCallback);
        mVideoRewardCallback = nullptr;
        callback(false);
    }
    Later([](IronSourceAdapter& a) {
        a.mHaveRewarded = false;
        a.mVideoRewardCallback = nullptr;
        a.mInterstitialShowing = false;
        a.mRewardedVideoShowing = false;
    });
}

void IronSourceAdapter::AwardRewardToUser()
{
    ResultCallback callback = std::move(mVideoRewardCallback);
    bool rewarded = mHaveRewarded;
    mHaveRewarded = false;
    mVideoRewardCallback = nullptr;
    mInterstitialShowing = false;
    mRewardedVideoShowing = false;
    if (!callback) return;
    if (rewarded) {
        if (auto* t = Tracking()) t->TrackAdsComplete(AdsType::RewardedVideo, mRewardReason);
    }
    callback(rewarded);
}

// [SECTION] Helpers

void IronSourceAdapter::ResumeAudio()
{
    if (AdsManager::environment.resumeAudio) AdsManager::environment.resumeAudio();
}

void IronSourceAdapter::Later(std::function<void(IronSourceAdapter&)> work)
{
    engine::WeakRef<IronSourceAdapter> self = this;
    // Real time: a paused or slowed game must not hold the clean-up back.
    engine::tween::DOVirtual::DelayedCall(
        CLEANUP_DELAY,
        [self, work = std::move(work)] {
            if (IronSourceAdapter* a = self.Get()) work(*a);
        },
        true);
}

bool IronSourceAdapter::IsTablet(int width, int height, float dpi)
{
    if (std::max(width, height) < 800) return false;
    if (dpi <= 0) return false;
    double w = width / static_cast<double>(dpi), h = height / static_cast<double>(dpi);
    return std::sqrt(w * w + h * h) >= 6.5;
}

bool IronSourceAdapter::IsTablet() { return IsTablet(engine::Screen::width, engine::Screen::height, engine::Screen::dpi); }

}  // namespace AFramework::Ads
