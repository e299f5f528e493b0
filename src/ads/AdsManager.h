// The one façade through which every screen asks for advertisements. It owns the network adapter
// (made through `createAdapter` once the saved record has been applied), starts the request loops
// that keep ads loaded, shows interstitials and rewarded videos and reports each outcome through the
// caller's callback, keeps the banner's show/hide stack, pauses audio around full-screen ads and
// counts watched rewarded videos in its saved record. Main thread.
//
// With no adapter every show fails at once: an interstitial request answers callback(false) and
// resumes audio, a rewarded-video request resumes audio and never calls back, nothing is available,
// and banner calls only touch the strip behind the banner.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdBannerActionList.h"
#include "ads/BaseAdsAdapter.h"
#include "ads/IronSourceAdapterConfig.h"
#include "data/ISaveData.h"
#include "engine/core/Event.h"
#include "framework/SingletonMono.h"
#include "services/AdsType.h"

namespace AFramework::Ads {

class AdsManager : public SingletonMono<AdsManager>, public ISaveData {
public:
    using ResultCallback = BaseAdsAdapter::ResultCallback;

    /// The record kept among the mandatory save entries under "ads".
    struct SaveData {
        std::int32_t RewardAdsViewed = 0;

        std::string ToJson() const;
        /// nullopt when `text` is not a JSON object; a missing or mistyped field keeps its default.
        static std::optional<SaveData> FromJson(std::string_view text);
    };
    static constexpr const char* SAVE_NAME = "ads";

    // [SECTION] Links to the rest of the game
    /// What the façade drives outside advertising, each connected by its owner when it starts (the
    /// board's interstitial timers, the strip behind the banner, the loading overlay, the audio).
    /// A link that is not connected is skipped; an overlay that is not connected is never up.
    struct Environment {
        std::function<void()> resetInterTimeCounter;
        std::function<void()> showBannerBackground;
        std::function<void()> hideBannerBackground;
        std::function<void(const std::string& text)> showLoading;
        std::function<void()> hideLoading;
        std::function<bool()> isLoadingShown;
        std::function<void()> pauseAudio;
        std::function<void()> resumeAudio;
    };
    static inline Environment environment;

    /// Makes the network adapter on the given child object; set by the mediation module. Unset,
    /// the façade runs without ads.
    static inline std::function<BaseAdsAdapter*(engine::GameObject& host)> createAdapter;
    /// Puts a record into the mandatory save set under a name; set by the save files.
    static inline std::function<void(const std::string& name, AdsManager& record)> registerMandatoryData;

    // [SECTION] Process-wide state
    /// The placement of the last full-screen ad started; read by the impression report.
    static inline std::string LastLocationShowAds;
    /// A full-screen ad takes the screen / gives it back.
    static inline engine::Event<> EventPauseGameOnBackground;
    static inline engine::Event<> EventResumeGame;
    /// Raised by the adapter when the banner is hidden (false) or shown while loaded (true).
    static inline engine::Event<bool> EventOnBannerAdsChanged;

    // [SECTION] Authored fields
    IronSourceAdapterConfig _config;
    BannerPosition _defaultBannerPosition = BannerPosition::Bottom;
    /// True when the record differs from what was last written.
    bool DataChanged = false;

    const IronSourceAdapterConfig& CurrentConfig() const { return _config; }
    BaseAdsAdapter* Adapter() const { return _adapter.Get(); }
    /// The banner action list; null until the saved data has been applied with an adapter.
    AdBannerActionList* AdBannerActOnPopupInOut() const { return _adBannerActOnPopupInOut.get(); }
    bool IsInited() const { return mInited; }

    // [SECTION] Life cycle
    void Awake() override;
    void OnDestroy() override;

    // [SECTION] Save entry
    /// Registers the façade under "ads" in the mandatory save set, before the save files load.
    void RegisterSaveData() override;
    const SaveData& GetData() const { return mSaveData; }
    std::string GetDataJson() const override { return mSaveData.ToJson(); }
    /// Applies the stored record (empty text: a fresh one) and starts the ad system.
    void SetData(const std::string& text) override;
    bool GetDataChanged() const override { return DataChanged; }
    void SetDataChanged(bool changed) override { DataChanged = changed; }

    // [SECTION] Operations
    /// Creates and initialises the adapter, once.
    void Init();
    /// Shows an interstitial if one is ready; `callback` always receives the outcome.
    void ShowInterstitial(ResultCallback callback, const std::string& reason, bool showLoading);
    /// Hands a ready interstitial to the adapter; always answers false, the outcome goes to `callback`.
    bool ShowInterstitial01(ResultCallback callback, const std::string& reason);
    bool IsInterstitialAvailabie() const;
    /// Shows a rewarded video if one is ready; `callback` later hears true for an earned reward and
    /// false for a video that failed to show, and nothing at all when none was ready.
    void ShowRewardVideo(ResultCallback callback, const std::string& reason);
    bool IsRewardAvailable() const;
    bool IsRewardShowing() const;
    int GetRewardAdsViewNumber() const { return mSaveData.RewardAdsViewed; }
    void OnRewardAdsViewed(bool viewed);
    void ShowBanner();
    void HideBanner();
    void PerformBannerAction(AdBannerAction action);

private:
    void FailInterstitial(const ResultCallback& callback);

    engine::WeakRef<BaseAdsAdapter> _adapter;
    bool mInited = false;
    // Reported where the SDK raises it (possibly its own thread), read on the main thread.
    std::atomic<bool> isRewardedVideoAvailable{false};
    std::unique_ptr<AdBannerActionList> _adBannerActOnPopupInOut;
    SaveData mSaveData;
    engine::EventToken _rewardToken = 0;
    bool _rewardSubscribed = false;
};

}  // namespace AFramework::Ads
