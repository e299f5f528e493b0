// Stand-in for the ad mediation SDK: a local ad network that serves the game's own house ads. It
// offers the operations the game's adapter needs (initialise with an app key and ad units, load and
// show interstitials, rewarded-video availability and show, banner load/show/hide/destroy) and
// answers, like the real SDK, with notices delivered on its own thread, never inside the call.
//
// Its full-screen ads are real screens on a top drawing layer: an interstitial shows a countdown
// and then its close button ("CloseAd"); a rewarded video shows its countdown with the close button
// up from the start, and grants its reward only when the countdown has run out (closing early gives
// none). Its banner is a strip at the top or bottom edge of the screen. Every shown ad reports an
// impression with its revenue. Offline (the device's network unreachable) a banner is never filled.
//
// Behaviour comes from the settings section "mediation" of services.json (all optional):
//   "interstitialLoadSeconds": 2, "rewardedLoadSeconds": 3, "bannerLoadSeconds": 1   (real seconds)
//   "interstitialFillRate": 1, "rewardedFillRate": 1, "bannerFillRate": 1           (0..1)
//   "showFailRate": 0, "showFailCode": 509, "loadFailCode": 1158
//   "interstitialSeconds": 5, "rewardedSeconds": 15     (countdown of each full-screen ad)
//   "rewardBeforeClose": true    (false: the reward notice follows the close notice)
//   "ecpmInterstitial": 8, "ecpmRewarded": 14, "ecpmBanner": 0.6   (revenue per 1000 impressions)
//   "adQualityFail": false
// The view calls (Show*, banner show/hide) are main-thread calls, as on the real SDK.
#pragma once

#include <functional>
#include <string>
#include <vector>


namespace engine {
class GameObject;
}

namespace sdk::mediation {

struct AdError {
    int code = 0;
    std::string description;
};

struct Placement {
    std::string name;
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

enum class BannerEdge { Top, Bottom };

/// One paid impression: the unit, the network that filled it and its revenue (currency units).
struct Impression {
    std::string adUnit;  ///< "banner", "interstitial", "rewarded_video"
    std::string adNetwork = "house";
    std::string instanceName;
    std::string instanceId;
    std::string placement;
    std::string country;
    std::string precision = "BID";
    std::string segmentName;
    double revenue = 0;
    double lifetimeRevenue = 0;
};

/// The notices, one handler each; unset handlers are skipped. They run on the SDK's thread.
struct Listener {
    std::function<void()> rewardedVideoOpened;
    std::function<void()> rewardedVideoClosed;
    std::function<void(bool)> rewardedVideoAvailabilityChanged;
    std::function<void()> rewardedVideoStarted;
    std::function<void()> rewardedVideoEnded;
    std::function<void(const Placement&)> rewardedVideoRewarded;
    std::function<void(const AdError&)> rewardedVideoShowFailed;
    std::function<void(const Placement&)> rewardedVideoClicked;
    std::function<void()> interstitialReady;
    std::function<void(const AdError&)> interstitialLoadFailed;
    std::function<void()> interstitialShowSucceeded;
    std::function<void(const AdError&)> interstitialShowFailed;
    std::function<void()> interstitialClicked;
    std::function<void()> interstitialOpened;
    std::function<void()> interstitialClosed;
    std::function<void()> bannerLoaded;
    std::function<void(const AdError&)> bannerLoadFailed;
    std::function<void()> bannerClicked;
    std::function<void()> bannerScreenPresented;
    std::function<void()> bannerScreenDismissed;
    std::function<void()> bannerLeftApplication;
    std::function<void(const Impression&)> impressionData;
};

class MediationSdk {
public:
    static constexpr const char* REWARDED_VIDEO = "rewardedvideo";
    static constexpr const char* INTERSTITIAL = "interstitial";
    static constexpr const char* BANNER = "banner";
    /// Object names of the ad screens' parts.
    static constexpr const char* CLOSE_BUTTON = "CloseAd";
    static constexpr const char* INTERSTITIAL_VIEW = "InterstitialAd";
    static constexpr const char* REWARDED_VIEW = "RewardedVideoAd";
    static constexpr const char* BANNER_VIEW = "BannerAd";

    static std::string PluginVersion();

    /// Main thread. Where the SDK's screens live (their layers become its children).
    static void SetViewHost(engine::GameObject* host);
    /// Any thread. The handlers replace the previous ones.
    static void SetListener(Listener listener);
    static void ClearListener();

    /// Initialises the listed units (REWARDED_VIDEO, INTERSTITIAL, BANNER). An empty key is logged;
    /// the local network serves house ads anyway. A rewarded unit starts loading videos by itself.
    static void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
    static bool IsInitialized();

    static void LoadInterstitial();
    static bool IsInterstitialReady();
    /// Main thread: shows the ready interstitial, or reports a show failure.
    static void ShowInterstitial(const std::string& placement = {});

    static bool IsRewardedVideoAvailable();
    /// Main thread.
    static void ShowRewardedVideo(const std::string& placement = {});

    static void LoadBanner(BannerEdge edge);
    /// Main thread.
    static void DisplayBanner();
    static void HideBanner();
    static void DestroyBanner();
    /// A banner is loaded and displayed (the strip is up).
    static bool IsBannerShown();
    static BannerEdge BannerEdgeNow();

    static void OnApplicationPause(bool paused);
    static void ShouldTrackNetworkState(bool track);

    /// Blocks until every notice posted so far has been delivered (tests, tear-down). Pending loads
    /// are waited for too.
    static void Flush();
    /// Back to a fresh process: not initialised, nothing loaded, no screens, no listener (tests).
    static void Reset();

    // Called by the ad screens (main thread).
    static void OnFullScreenClosed(bool rewarded, bool watchedToEnd);
    static void OnFullScreenClicked(bool rewarded);
    static void OnRewardEarned();
    static void OnBannerClicked();
};

/// The ad-quality companion: initialised with the app key, told the user id.
class AdQuality {
public:
    enum class LogLevel { None, Error, Warning, Info, Verbose };
    struct InitCallback {
        std::function<void()> success;
        std::function<void(const std::string& errorKind, const std::string& message)> failure;
    };
    /// Answers on the SDK's thread; "adQualityFail" in the settings makes it fail.
    static void Initialize(const std::string& appKey, LogLevel level, InitCallback callback);
    static bool IsInitialized();
    static void ChangeUserId(const std::string& userId);
    static std::string UserId();
    static void Reset();
};

}  // namespace sdk::mediation
