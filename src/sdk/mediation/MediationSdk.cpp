/*
 * Runs a local ad network on one shared state: a load posts a delayed task to a service thread, a
 * show opens a screen on the caller's thread, and both report through listener notices. One mutex
 * guards the flags and is not recursive, so code holding it may call Fire and LoadRewardedLocked
 * but not MakeImpression. Listener handlers run on a copy taken under the lock and are called
 * after its release. Load tasks and notices carry generation numbers and give up once a reset or
 * newer banner load overtakes them. Shows need SetViewHost first, loads need Init.
 */
#include "sdk/mediation/MediationSdk.h"

#include <atomic>
#include <mutex>
#include <random>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/device/Network.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/common/ServiceThread.h"
#include "sdk/mediation/MediationViews.h"

using engine::Log;

namespace sdk::mediation {
namespace {

// A snapshot of the settings, taken at the start of an operation and copied into its delayed task,
// so a load finishes with the values it started with.
struct Settings {
    double interstitialLoad, rewardedLoad, bannerLoad;
    double interstitialFill, rewardedFill, bannerFill;
    double showFailRate;
    int showFailCode, loadFailCode;
    double interstitialSeconds, rewardedSeconds;
    bool rewardBeforeClose;
    double ecpmInterstitial, ecpmRewarded, ecpmBanner;
    bool adQualityFail;

    static Settings Read()
    {
        nlohmann::json s = ServiceSettings::Section("mediation");
        Settings r{};
        r.interstitialLoad = ServiceSettings::Seconds(s, "interstitialLoadSeconds", 2);
        r.rewardedLoad = ServiceSettings::Seconds(s, "rewardedLoadSeconds", 3);
        r.bannerLoad = ServiceSettings::Seconds(s, "bannerLoadSeconds", 1);
        r.interstitialFill = ServiceSettings::Number(s, "interstitialFillRate", 1);
        r.rewardedFill = ServiceSettings::Number(s, "rewardedFillRate", 1);
        r.bannerFill = ServiceSettings::Number(s, "bannerFillRate", 1);
        r.showFailRate = ServiceSettings::Number(s, "showFailRate", 0);
        r.showFailCode = static_cast<int>(ServiceSettings::Integer(s, "showFailCode", 509));
        r.loadFailCode = static_cast<int>(ServiceSettings::Integer(s, "loadFailCode", 1158));
        r.interstitialSeconds = ServiceSettings::Seconds(s, "interstitialSeconds", 5);
        r.rewardedSeconds = ServiceSettings::Seconds(s, "rewardedSeconds", 15);
        r.rewardBeforeClose = ServiceSettings::Bool(s, "rewardBeforeClose", true);
        r.ecpmInterstitial = ServiceSettings::Number(s, "ecpmInterstitial", 8);
        r.ecpmRewarded = ServiceSettings::Number(s, "ecpmRewarded", 14);
        r.ecpmBanner = ServiceSettings::Number(s, "ecpmBanner", 0.6);
        r.adQualityFail = ServiceSettings::Bool(s, "adQualityFail", false);
        return r;
    }
};

// Which ad holds the screen. A show is accepted only while this is None, so two full-screen ads
// cannot overlap.
enum class FullScreen { None, Interstitial, Rewarded };

// Everything the game's calls, the ad screens and the service thread share. Tasks look it up again
// through S() when they run and check their generation before they change it.
struct State {
    std::mutex mutex;
    std::atomic<std::uint64_t> generation{1};  // a Reset makes older deliveries stale
    bool initialized = false;
    // Grows with each Init and is emptied only by Reset; a unit listed twice counts once.
    std::set<std::string> units;
    bool interReady = false, interLoading = false;
    bool rvAvailable = false, rvLoading = false;
    // The strip is up only when loaded and displayed are both true. Displayed starts true, so a
    // first load shows its banner without a DisplayBanner call.
    bool bannerLoaded = false, bannerLoading = false, bannerDisplayed = true;
    BannerEdge bannerEdge = BannerEdge::Bottom;
    // Raised by each accepted LoadBanner and each DestroyBanner; a banner task whose number no
    // longer matches is dropped.
    std::uint64_t bannerGeneration = 0;
    FullScreen showing = FullScreen::None;
    // Set when a show is accepted and read again for the reward and click notices, which come
    // later from the ad screen.
    std::string placement;
    bool rewardPending = false;  // earned, its notice waits for the close
    // Running sum over all impressions since the start or the last Reset.
    double lifetimeRevenue = 0;
    Listener listener;
    // Has no lock of its own, so it is drawn from only while the mutex is held.
    std::mt19937 rng{std::random_device{}()};
    // The scene owns these objects, so the result of Get() is tested before use.
    engine::WeakRef<engine::GameObject> host;
    engine::WeakRef<BannerAdView> banner;
    // Ad quality
    bool aqInitialized = false;
    std::string aqUserId;
};

// Built on first use, which the language makes thread-safe for a local static, so no start-up
// order has to be arranged.
State& S()
{
    static State state;
    return state;
}

ServiceThread& Thread()
{
    static ServiceThread thread("mediation");
    return thread;
}

// Decides one chance by its rate; the caller holds the lock because of the shared generator. Rates
// of 1 and above always succeed and rates of 0 and below always fail, without using a random
// number. A rate of 0.25 succeeds in about one call of four.
bool Draw(State& s, double rate)
{
    if (rate >= 1) return true;
    if (rate <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(s.rng) < rate;
}

/// Delivers a notice on the SDK's thread, unless the SDK was reset meanwhile.
void Notify(std::function<void(const Listener&)> call, double delay = 0)
{
    // Read without the lock: notices are fired from inside locked sections too.
    std::uint64_t generation = S().generation.load();
    Thread().Post(
        [call = std::move(call), generation] {
            Listener listener;
            {
                // The listener is looked up at delivery, not when the notice was posted, so a
                // handler set in between receives it. Calling it after the lock is released lets a
                // handler call back into the SDK without a deadlock.
                std::lock_guard lock(S().mutex);
                if (S().generation != generation) return;
                listener = S().listener;
            }
            call(listener);
        },
        delay);
}

// Posts one listener notice by its member pointer. It takes no lock itself, so it can be called
// with or without the mutex held.
template <class... A, class F>
void Fire(F member, A... args)
{
    // The arguments are captured by value because the caller's variables are gone when the task
    // runs.
    Notify([member, args...](const Listener& l) {
        if (l.*member) (l.*member)(args...);
    });
}

// Builds the impression record and adds its revenue to the lifetime sum. It locks the mutex, so it
// must be called without it; the show methods and the banner task call it after their locked
// blocks.
Impression MakeImpression(const char* unit, const std::string& placement, double ecpm)
{
    Impression i;
    i.adUnit = unit;
    i.instanceName = std::string("house_") + unit;
    i.instanceId = "0";
    i.placement = placement.empty() ? "DefaultPlacement" : placement;
    i.country = "ZZ";
    // The eCPM is revenue per 1000 impressions, so a value of 8 gives 0.008 for this one.
    i.revenue = ecpm / 1000.0;
    std::lock_guard lock(S().mutex);
    S().lifetimeRevenue += i.revenue;
    // Read under the same lock as the addition, so two impressions made at once cannot report the
    // same sum.
    i.lifetimeRevenue = S().lifetimeRevenue;
    return i;
}

void ReportImpression(const Impression& impression)
{
    Notify([impression](const Listener& l) {
        if (l.impressionData) l.impressionData(impression);
    });
}

/// Rewarded videos load by themselves, as the real SDK's do: after start-up and after each show.
void LoadRewardedLocked(State& s, const Settings& settings)
{
    // The caller holds the lock. Calling this at any time is harmless: it does nothing without the
    // rewarded unit, while a video is ready, or while a load is under way.
    if (!s.units.count(MediationSdk::REWARDED_VIDEO) || s.rvAvailable || s.rvLoading) return;
    s.rvLoading = true;
    std::uint64_t generation = s.generation;
    Thread().Post(
        [generation, settings] {
            Listener listener;
            bool filled;
            {
                std::lock_guard lock(S().mutex);
                // A reset has already cleared the loading flag, and a later session may have set
                // it again, so a stale task leaves everything alone.
                if (S().generation != generation) return;
                // Must be cleared before the retry below, which would otherwise return at its own
                // guard and end the loading for good.
                S().rvLoading = false;
                filled = Draw(S(), settings.rewardedFill);
                if (!filled) {
                    // No fill: try again a while later, as the real SDK does on its own.
                    LoadRewardedLocked(S(), Settings::Read());
                    return;
                }
                S().rvAvailable = true;
                listener = S().listener;
            }
            // Called directly, since this already runs on the service thread, and outside the
            // lock.
            if (listener.rewardedVideoAvailabilityChanged) listener.rewardedVideoAvailabilityChanged(true);
        },
        settings.rewardedLoad);
}

// Opens the ad screen under the host, or returns false when there is no host or it is in no scene.
// The caller must then undo the showing state it set.
bool OpenFullScreen(bool rewarded, const std::string& placement, const Settings& settings)
{
    engine::GameObject* host = S().host.Get();
    if (!host || !host->scene()) return false;
    FullScreenAdView::Create(*host, rewarded,
                             static_cast<float>(rewarded ? settings.rewardedSeconds : settings.interstitialSeconds), placement);
    return true;
}

}  // namespace

// [SECTION] Set-up

std::string MediationSdk::PluginVersion() { return "7.9.0-local"; }

void MediationSdk::SetViewHost(engine::GameObject* host)
{
    S().host = host;
    // The banner view is made once and then follows the SDK's flags by itself. A later call makes
    // a new one only if the old one no longer exists.
    if (host && host->scene() && !S().banner.Get()) S().banner = BannerAdView::Create(*host);
}

void MediationSdk::SetListener(Listener listener)
{
    std::lock_guard lock(S().mutex);
    S().listener = std::move(listener);
}

void MediationSdk::ClearListener() { SetListener({}); }

// Can be called again to add units: earlier ones stay, and a rewarded load already running or
// finished is not repeated.
void MediationSdk::Init(const std::string& appKey, const std::vector<std::string>& adUnits)
{
    // A real network would refuse an empty key; the local one serves its house ads regardless.
    if (appKey.empty()) Log::Warning("Mediation: init without an app key; serving house ads only");
    Settings settings = Settings::Read();
    std::lock_guard lock(S().mutex);
    S().initialized = true;
    for (const std::string& unit : adUnits) S().units.insert(unit);
    LoadRewardedLocked(S(), settings);
}

bool MediationSdk::IsInitialized()
{
    std::lock_guard lock(S().mutex);
    return S().initialized;
}

// [SECTION] Interstitial

void MediationSdk::LoadInterstitial()
{
    // Read before the lock is taken, so the mutex is not held during the settings lookup.
    Settings settings = Settings::Read();
    std::uint64_t generation;
    {
        std::lock_guard lock(S().mutex);
        if (!S().initialized || !S().units.count(INTERSTITIAL)) {
            Fire(&Listener::interstitialLoadFailed, AdError{508, "Interstitial - init not complete"});
            return;
        }
        // Returns without a notice: a ready ad was already announced, and a running load will
        // announce its own result.
        if (S().interReady || S().interLoading) return;
        S().interLoading = true;
        generation = S().generation;
    }
    Thread().Post(
        [generation, settings] {
            Listener listener;
            bool filled;
            {
                std::lock_guard lock(S().mutex);
                if (S().generation != generation) return;
                S().interLoading = false;
                filled = Draw(S(), settings.interstitialFill);
                // The flag is set before the handler runs, so a handler that asks
                // IsInterstitialReady or shows the ad at once finds it ready.
                S().interReady = filled;
                listener = S().listener;
            }
            if (filled) {
                if (listener.interstitialReady) listener.interstitialReady();
            } else if (listener.interstitialLoadFailed) {
                listener.interstitialLoadFailed(AdError{settings.loadFailCode, "No Fill"});
            }
        },
        settings.interstitialLoad);
}

bool MediationSdk::IsInterstitialReady()
{
    std::lock_guard lock(S().mutex);
    return S().interReady;
}

// Takes the loaded ad, opens its screen and posts opened, show succeeded and the impression in
// that order. Nothing reloads afterwards; the game has to call LoadInterstitial again.
void MediationSdk::ShowInterstitial(const std::string& placement)
{
    Settings settings = Settings::Read();
    {
        std::lock_guard lock(S().mutex);
        bool ready = S().interReady && S().showing == FullScreen::None;
        // The loaded ad is used up even when the show fails, so the next LoadInterstitial is not
        // turned away by the ready flag.
        S().interReady = false;
        if (!ready || Draw(S(), settings.showFailRate)) {
            // With no ad to show the code is 509; the configured code is used only when an ad was
            // ready and the failure draw hit.
            int code = ready ? settings.showFailCode : 509;
            Fire(&Listener::interstitialShowFailed, AdError{code, "Show Fail - " + std::string(ready ? "ad failed to play" : "No ads to show")});
            return;
        }
        // Claimed before the screen is opened, so another show is refused from here on.
        S().showing = FullScreen::Interstitial;
        S().placement = placement;
    }
    if (!OpenFullScreen(false, placement, settings)) {
        std::lock_guard lock(S().mutex);
        // Without this the screen would count as taken and every later show would fail.
        S().showing = FullScreen::None;
        Fire(&Listener::interstitialShowFailed, AdError{520, "Show Fail - no screen to show on"});
        return;
    }
    Fire(&Listener::interstitialOpened);
    Fire(&Listener::interstitialShowSucceeded);
    ReportImpression(MakeImpression("interstitial", placement, settings.ecpmInterstitial));
}

// [SECTION] Rewarded video

bool MediationSdk::IsRewardedVideoAvailable()
{
    std::lock_guard lock(S().mutex);
    return S().rvAvailable;
}

// Works like ShowInterstitial, but also reports the loss of availability and starts the next load
// itself after a failure. After a successful show that load waits for OnFullScreenClosed.
void MediationSdk::ShowRewardedVideo(const std::string& placement)
{
    Settings settings = Settings::Read();
    {
        std::lock_guard lock(S().mutex);
        // Worked out before the flag is cleared below, because the decision needs the old value.
        bool available = S().rvAvailable && S().showing == FullScreen::None;
        if (S().rvAvailable) {
            S().rvAvailable = false;
            // Posted only when the value really changes from true to false, and ahead of any show
            // failure.
            Fire(&Listener::rewardedVideoAvailabilityChanged, false);
        }
        if (!available || Draw(S(), settings.showFailRate)) {
            int code = available ? settings.showFailCode : 509;
            Fire(&Listener::rewardedVideoShowFailed, AdError{code, "Show Fail - " + std::string(available ? "ad failed to play" : "No ads to show")});
            LoadRewardedLocked(S(), settings);
            return;
        }
        S().showing = FullScreen::Rewarded;
        S().placement = placement;
        // Drops a reward left over from an earlier video, so it cannot be paid out for this one.
        S().rewardPending = false;
    }
    if (!OpenFullScreen(true, placement, settings)) {
        std::lock_guard lock(S().mutex);
        S().showing = FullScreen::None;
        Fire(&Listener::rewardedVideoShowFailed, AdError{520, "Show Fail - no screen to show on"});
        LoadRewardedLocked(S(), settings);
        return;
    }
    Fire(&Listener::rewardedVideoOpened);
    Fire(&Listener::rewardedVideoStarted);
    ReportImpression(MakeImpression("rewarded_video", placement, settings.ecpmRewarded));
}

// [SECTION] Events from the ad screens

void MediationSdk::OnRewardEarned()
{
    Settings settings = Settings::Read();
    std::lock_guard lock(S().mutex);
    // The SDK may have been reset while the video was on screen; then no reward is due.
    if (S().showing != FullScreen::Rewarded) return;
    Fire(&Listener::rewardedVideoEnded);
    if (settings.rewardBeforeClose) Fire(&Listener::rewardedVideoRewarded, Placement{S().placement});
    else S().rewardPending = true;
}

// Frees the screen for the next show. The watchedToEnd value matters only for rewarded videos.
void MediationSdk::OnFullScreenClosed(bool rewarded, bool watchedToEnd)
{
    Settings settings = Settings::Read();
    std::lock_guard lock(S().mutex);
    S().showing = FullScreen::None;
    if (!rewarded) {
        Fire(&Listener::interstitialClosed);
        return;
    }
    Fire(&Listener::rewardedVideoClosed);
    // Posted after the close notice, which is the order chosen by a false rewardBeforeClose. With
    // true, the reward went out in OnRewardEarned and nothing is pending here.
    if (watchedToEnd && S().rewardPending) Fire(&Listener::rewardedVideoRewarded, Placement{S().placement});
    S().rewardPending = false;
    LoadRewardedLocked(S(), settings);
}

void MediationSdk::OnFullScreenClicked(bool rewarded)
{
    std::lock_guard lock(S().mutex);
    if (rewarded) Fire(&Listener::rewardedVideoClicked, Placement{S().placement});
    else Fire(&Listener::interstitialClicked);
}

// No screen is opened for a banner click, so presented and dismissed follow it at once.
void MediationSdk::OnBannerClicked()
{
    Fire(&Listener::bannerClicked);
    Fire(&Listener::bannerScreenPresented);
    Fire(&Listener::bannerScreenDismissed);
}

// [SECTION] Banner

void MediationSdk::LoadBanner(BannerEdge edge)
{
    Settings settings = Settings::Read();
    std::uint64_t generation, bannerGeneration;
    {
        std::lock_guard lock(S().mutex);
        if (!S().initialized || !S().units.count(BANNER)) {
            Fire(&Listener::bannerLoadFailed, AdError{508, "Banner - init not complete"});
            return;
        }
        if (S().bannerLoading) return;  // one load at a time, as the real SDK
        S().bannerLoading = true;
        // Takes effect at once: a banner already up moves to this edge before the new load ends. A
        // call refused above leaves the edge as it was.
        S().bannerEdge = edge;
        generation = S().generation;
        bannerGeneration = ++S().bannerGeneration;
    }
    Thread().Post(
        [generation, bannerGeneration, settings] {
            Listener listener;
            bool filled;
            {
                std::lock_guard lock(S().mutex);
                // Example: a load numbered 1 is destroyed, which makes the counter 2, and the next
                // load gets 3. When the first task runs, 1 does not match 3, so it cannot clear
                // the newer load's flag.
                if (S().generation != generation || S().bannerGeneration != bannerGeneration) return;
                S().bannerLoading = false;
                // A network's banner needs the connection; offline the game's own banners show.
                filled = engine::Network::IsReachable() && Draw(S(), settings.bannerFill);
                S().bannerLoaded = filled;
                listener = S().listener;
            }
            if (filled) {
                if (listener.bannerLoaded) listener.bannerLoaded();
                // Needs the lock to be free, as MakeImpression takes it. The impression is posted
                // as a separate task after the loaded handler has run.
                ReportImpression(MakeImpression("banner", "DefaultBanner", settings.ecpmBanner));
            } else if (listener.bannerLoadFailed) {
                listener.bannerLoadFailed(AdError{settings.loadFailCode, "No Fill"});
            }
        },
        settings.bannerLoad);
}

void MediationSdk::DisplayBanner()
{
    std::lock_guard lock(S().mutex);
    S().bannerDisplayed = true;
}

// Only clears a flag, which the banner view reads on its next update. The banner stays loaded, so
// DisplayBanner brings it back without a new load.
void MediationSdk::HideBanner()
{
    std::lock_guard lock(S().mutex);
    S().bannerDisplayed = false;
}

void MediationSdk::DestroyBanner()
{
    std::lock_guard lock(S().mutex);
    S().bannerLoaded = false;
    // Lets a new LoadBanner start at once instead of waiting for the abandoned task. The displayed
    // flag is kept, so a hidden banner stays hidden after the next load.
    S().bannerLoading = false;
    ++S().bannerGeneration;  // a load on its way lands nowhere
}

bool MediationSdk::IsBannerShown()
{
    std::lock_guard lock(S().mutex);
    return S().bannerLoaded && S().bannerDisplayed;
}

BannerEdge MediationSdk::BannerEdgeNow()
{
    std::lock_guard lock(S().mutex);
    return S().bannerEdge;
}

void MediationSdk::OnApplicationPause(bool paused) { Log::Debug(std::string("Mediation: app ") + (paused ? "paused" : "resumed")); }

void MediationSdk::ShouldTrackNetworkState(bool track) { Log::Debug(std::string("Mediation: network tracking ") + (track ? "on" : "off")); }

void MediationSdk::Flush() { Thread().WaitIdle(); }

void MediationSdk::Reset()
{
    std::lock_guard lock(S().mutex);
    // Raised under the lock that tasks take before comparing, so a task runs its check either
    // wholly before the reset or finds itself stale.
    ++S().generation;
    S().initialized = false;
    S().units.clear();
    S().interReady = S().interLoading = false;
    S().rvAvailable = S().rvLoading = false;
    S().bannerLoaded = S().bannerLoading = false;
    S().bannerDisplayed = true;
    S().bannerEdge = BannerEdge::Bottom;
    S().showing = FullScreen::None;
    S().rewardPending = false;
    S().lifetimeRevenue = 0;
    S().listener = {};
    S().host = nullptr;
    S().banner = nullptr;
    S().aqInitialized = false;
    S().aqUserId.clear();
}

// [SECTION] Ad quality

void AdQuality::Initialize(const std::string& appKey, LogLevel level, InitCallback callback)
{
    // The outcome is fixed at the time of the call; the task only reports it.
    bool fail = Settings::Read().adQualityFail;
    // Like the network itself, the local companion works without a key.
    if (appKey.empty()) Log::Warning("AdQuality: init without an app key");
    Thread().Post([appKey, fail, callback = std::move(callback)] {
        if (fail) {
            if (callback.failure) callback.failure("INIT_FAILED", "the ad-quality service did not start");
            return;
        }
        {
            std::lock_guard lock(S().mutex);
            // Set before the callback, so a callback that asks IsInitialized gets true. The lock
            // is released first, as that question takes it again.
            S().aqInitialized = true;
        }
        if (callback.success) callback.success();
    });
    (void)level;
}

bool AdQuality::IsInitialized()
{
    std::lock_guard lock(S().mutex);
    return S().aqInitialized;
}

void AdQuality::ChangeUserId(const std::string& userId)
{
    std::lock_guard lock(S().mutex);
    S().aqUserId = userId;
}

std::string AdQuality::UserId()
{
    std::lock_guard lock(S().mutex);
    return S().aqUserId;
}

// Clears the companion alone; MediationSdk::Reset clears these two fields together with its own.
void AdQuality::Reset()
{
    std::lock_guard lock(S().mutex);
    S().aqInitialized = false;
    S().aqUserId.clear();
}

}  // namespace sdk::mediation
