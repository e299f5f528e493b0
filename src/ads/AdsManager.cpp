#include "ads/AdsManager.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/tween/DOVirtual.h"
#include "services/GameEventLog.h"
#include "services/TrackingManager.h"

using engine::Log;

namespace AFramework::Ads {
namespace {

constexpr float LOADING_DELAY = 0.75f;  // real seconds between the overlay and the ad

void TrackShowInterFail(const std::string& reason)
{
    if (auto* tracking = Analytics::TrackingManager::instance()) tracking->TrackShowInterFail(reason);
}

template <class F>
void Call(const F& f)
{
    if (f) f();
}

}  // namespace

// [SECTION] Record

std::string AdsManager::SaveData::ToJson() const { return nlohmann::json{{"RewardAdsViewed", RewardAdsViewed}}.dump(); }

std::optional<AdsManager::SaveData> AdsManager::SaveData::FromJson(std::string_view text)
{
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    SaveData data;
    auto it = parsed.find("RewardAdsViewed");
    if (it != parsed.end()) {
        if (it->is_number_integer() && it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
            it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max())
            data.RewardAdsViewed = static_cast<std::int32_t>(it->get<std::int64_t>());
        else
            Log::Warning("AdsManager: RewardAdsViewed " + it->dump() + " is not a 32-bit count; starting from 0");
    }
    return data;
}

// [SECTION] Life cycle

void AdsManager::Awake()
{
    // The revenue event of an impression names the placement the façade last started.
    GameEventLog::lastAdPlacement = [] { return LastLocationShowAds; };
    _config = IronSourceAdapterConfig::Load();
    engine::GameObject* host = gameObject();
    if (host && host->scene() && !host->transform().parent()) host->scene()->DontDestroyOnLoad(host);
}

void AdsManager::OnDestroy()
{
    if (_rewardSubscribed) BaseAdsAdapter::InternalEventOnRewardAdsChanged.Unsubscribe(_rewardToken);
    _rewardSubscribed = false;
}

// [SECTION] Save entry

void AdsManager::RegisterSaveData()
{
    if (!registerMandatoryData) {
        Log::Warning("AdsManager: no save files to register the ads record with; it lasts this run only");
        return;
    }
    registerMandatoryData(SAVE_NAME, *this);
}

void AdsManager::SetData(const std::string& text)
{
    if (text.empty()) {
        mSaveData = SaveData{};
        DataChanged = true;
    } else if (std::optional<SaveData> parsed = SaveData::FromJson(text)) {
        mSaveData = *parsed;
    } else {
        Log::Error("AdsManager: the stored ads record is not JSON; starting from a fresh one");
        mSaveData = SaveData{};
        DataChanged = true;
    }

    Init();
    if (BaseAdsAdapter* adapter = Adapter()) {
        _adBannerActOnPopupInOut = std::make_unique<AdBannerActionList>([this](AdBannerAction a) { PerformBannerAction(a); });
        _adBannerActOnPopupInOut->Add(AdBannerAction::ShowBanner);
        adapter->StartAdsThread({true, true, true});
    }
}

// [SECTION] Operations

void AdsManager::Init()
{
    Log::Warning("Init");
    if (mInited) return;
    mInited = true;
    if (!createAdapter) {
        Log::Warning("AdsManager: no ad network is connected; no ads will be shown");
        return;
    }
    engine::Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene) return;
    engine::GameObject* child = scene->CreateGameObject("AdsAdapter", gameObject());
    BaseAdsAdapter* adapter = createAdapter(*child);
    if (!adapter) {
        Log::Error("AdsManager: the ad network made no adapter; no ads will be shown");
        scene->Destroy(child);
        return;
    }
    _adapter = adapter;
    // Listening first: a network may report a video ready while it is still being initialised.
    _rewardToken = BaseAdsAdapter::InternalEventOnRewardAdsChanged.Subscribe(
        [this](bool available) { isRewardedVideoAvailable = available; });
    _rewardSubscribed = true;
    adapter->Init({&_config});
    adapter->SetBannerPosition(_defaultBannerPosition);
}

void AdsManager::FailInterstitial(const ResultCallback& callback)
{
    if (callback) callback(false);
    EventResumeGame.Invoke();
    Call(environment.resumeAudio);
}

void AdsManager::ShowInterstitial(ResultCallback callback, const std::string& reason, bool showLoading)
{
    if (environment.isLoadingShown && environment.isLoadingShown()) {
        // Another full-screen flow owns the overlay; starting an ad under it would strand both.
        TrackShowInterFail("LoadingIsStarted");
        FailInterstitial(callback);
        return;
    }
    BaseAdsAdapter* adapter = Adapter();
    if (adapter && adapter->IsInterstitialAvailable()) {
        LastLocationShowAds = reason;
        if (!showLoading) {
            ShowInterstitial01(std::move(callback), reason);
            return;
        }
        if (environment.showLoading) environment.showLoading("LOADING...");
        engine::WeakRef<AdsManager> self = this;
        engine::tween::DOVirtual::DelayedCall(
            LOADING_DELAY,
            [self, callback = std::move(callback), reason] {
                Call(environment.hideLoading);
                if (AdsManager* ads = self.Get()) {
                    ads->ShowInterstitial01(callback, reason);
                } else if (callback) {
                    callback(false);  // the façade went away meanwhile; the caller still hears
                }
            },
            true);
        return;
    }
    FailInterstitial(callback);
}

bool AdsManager::ShowInterstitial01(ResultCallback callback, const std::string& reason)
{
    BaseAdsAdapter* adapter = Adapter();
    if (adapter && adapter->ShowAdsInterstitial(callback, reason)) {
        Call(environment.resetInterTimeCounter);
        EventPauseGameOnBackground.Invoke();
        Call(environment.pauseAudio);
    } else {
        TrackShowInterFail("Adapter");
        FailInterstitial(callback);
    }
    return false;
}

bool AdsManager::IsInterstitialAvailabie() const
{
    BaseAdsAdapter* adapter = Adapter();
    return adapter && adapter->IsInterstitialAvailable();
}

void AdsManager::ShowRewardVideo(ResultCallback callback, const std::string& reason)
{
    EventPauseGameOnBackground.Invoke();
    Call(environment.pauseAudio);
    BaseAdsAdapter* adapter = Adapter();
    if (adapter && adapter->ShowAdsReward(callback, reason)) {
        LastLocationShowAds = reason;
        Call(environment.resetInterTimeCounter);
        engine::WeakRef<AdsManager> self = this;
        adapter->AddRewardCallback([self](bool viewed) {
            if (AdsManager* ads = self.Get()) ads->OnRewardAdsViewed(viewed);
        });
        return;
    }
    EventResumeGame.Invoke();
    Call(environment.resumeAudio);
}

bool AdsManager::IsRewardAvailable() const { return Adapter() && isRewardedVideoAvailable.load(); }

bool AdsManager::IsRewardShowing() const
{
    BaseAdsAdapter* adapter = Adapter();
    return adapter && adapter->RewardedVideoShowing();
}

void AdsManager::OnRewardAdsViewed(bool viewed)
{
    if (!viewed) return;
    ++mSaveData.RewardAdsViewed;
    DataChanged = true;
}

void AdsManager::ShowBanner()
{
    Call(environment.showBannerBackground);
    if (BaseAdsAdapter* adapter = Adapter()) adapter->ShowAdsBanner();
}

void AdsManager::HideBanner()
{
    Call(environment.hideBannerBackground);
    if (BaseAdsAdapter* adapter = Adapter()) adapter->HideAdsBanner();
}

void AdsManager::PerformBannerAction(AdBannerAction action)
{
    if (action == AdBannerAction::ShowBanner) ShowBanner();
    else HideBanner();
}

}  // namespace AFramework::Ads
