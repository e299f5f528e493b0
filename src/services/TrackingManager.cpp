/*
 * Sets up the analytics channels, connects the hooks through which other code raises events, and
 * turns what happens in the game into named events. The main events all end in the TrackEvent
 * overload that takes a parameter map, which walks the main list; limited ones walk their own
 * list. Ad views and clicks are also counted in the preference store, so their milestones run on
 * from one launch to the next. Awake has to come first: until InitTracking has filled the lists,
 * an event reaches only channels added by hand.
 */
#include "services/TrackingManager.h"

#include <algorithm>
#include <initializer_list>

#include "data/AnalyticsBridge.h"
#include "engine/core/Log.h"
#include "engine/device/Network.h"
#include "engine/storage/PreferenceStore.h"
#include "services/AppsFlyerAnalytics.h"
#include "services/AppsflyerSettings.h"
#include "services/FacebookAnalytics.h"
#include "services/FirebaseAnalytics.h"
#include "services/GameEventLog.h"
#include "services/IPDetector.h"

using engine::Log;

namespace AFramework::Analytics {
namespace {

bool OneOf(int value, std::initializer_list<int> milestones)
{
    return std::find(milestones.begin(), milestones.end(), value) != milestones.end();
}

}  // namespace

// [SECTION] Connectivity

bool TrackingManager::HasInternet() { return engine::Network::IsReachable(); }

std::string TrackingManager::PublicAddress() { return IPDetector::Instance().GetIPAddress(); }

// [SECTION] Life cycle

void TrackingManager::Awake()
{
    // The hook is optional, and calling an unset std::function throws, hence the test.
    if (requestPublicAddress) requestPublicAddress(this);

    // Has to come before InitTracking, which passes the key and the app id to the attribution
    // channel. Without a settings record both fields keep what they held.
    if (std::optional<AppsflyerSettings> settings = AppsflyerSettings::Load()) {
        AppflyerAppId = settings->iOSAppId;
        AppflyerKey = settings->appsflyerDevKey;
    }
    _appsflyerID.reset();
    InitTracking();

    // Only a root object is carried across scene loads here; one that has a parent is left to its
    // parent's lifetime.
    engine::GameObject* host = gameObject();
    if (host && host->scene() && !host->transform().parent()) host->scene()->DontDestroyOnLoad(host);

    // The progress store raises its milestones through this bridge, which starts before us.
    AnalyticsBridge::trackEvent = [](const std::string& eventName) {
        // The manager is looked up at the moment of the call and not captured, so an event raised
        // while none exists is dropped and no dead pointer is used.
        if (TrackingManager* tracking = TrackingManager::instance()) tracking->TrackEvent(eventName);
    };
    AnalyticsBridge::logSession = [](int sessions) { GameEventLog::LogSession(sessions); };
}

void TrackingManager::OnDestroy()
{
    // A duplicate that is destroyed while another instance is registered must leave the hooks
    // alone, or the survivor would lose its events.
    if (singleton.Get() == this || !singleton.Get()) {
        AnalyticsBridge::trackEvent = nullptr;
        AnalyticsBridge::logSession = nullptr;
    }
}

void TrackingManager::InitTracking()
{
    // A second call would add every channel again, and each event would then be delivered twice.
    if (_tracking) return;
    _tracking = true;

    auto appsFlyer = std::make_shared<AppsFlyerAnalytics>();
    LimitedAnalytics.push_back(appsFlyer);
    appsFlyer->Init({AppflyerKey, AppflyerAppId});
    // The id is kept only after a successful start; otherwise it stays empty and events go out
    // without "appsflyer_id".
    if (appsFlyer->InitSuccess()) _appsflyerID = appsFlyer->GetAppsFlyerId();

    auto facebook = std::make_shared<FacebookAnalytics>();
    Analytics.push_back(facebook);
    facebook->Init({});

    auto firebase = std::make_shared<FirebaseAnalytics>();
    Analytics.push_back(firebase);
    firebase->Init({});
}

void TrackingManager::OnApplicationPause(bool paused)
{
    // Only the main channels hear of a pause; the limited list is not told.
    for (auto& channel : Analytics)
        if (channel) channel->ApplicationOnPause(paused);
}

// [SECTION] Events

void TrackingManager::TrackEvent(const std::string& eventName)
{
    // A fresh map for each event, because the overload called next may write the device id into
    // it.
    AnalyticsParameters none;
    TrackEvent(eventName, none);
}

void TrackingManager::TrackEvent(const std::string& eventName, AnalyticsParameters& parameters)
{
    // Set before the loop so that every channel sees the id, the first one included.
    if (_appsflyerID) parameters.Set("appsflyer_id", *_appsflyerID);
    for (auto& channel : Analytics)
        if (channel) channel->TrackEvent(eventName, parameters);
}

void TrackingManager::TrackEvent(const std::string& eventName, const std::string& key, const std::string& value)
{
    AnalyticsParameters parameters;
    parameters.Set(key, value);
    TrackEvent(eventName, parameters);
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName)
{
    for (auto& channel : LimitedAnalytics)
        if (channel) channel->TrackEvent(eventName);
}

void TrackingManager::TrackAdsShow(Ads::AdsType adsType)
{
    using Ads::AdsType;
    auto& prefs = engine::PreferenceStore::Current();
    // Both counters are read up front because the total below needs both, whichever kind was
    // shown. The cases increment these local copies as they save them, so the milestones are
    // tested against the new values.
    int inters = prefs.GetInt(interAdView, 0);
    int rewards = prefs.GetInt(rewardAdView, 0);
    switch (adsType) {
    case AdsType::RewardedVideo:
        TrackEvent("ADS_REWARD_SHOW");
        prefs.SetInt(rewardAdView, ++rewards);
        break;
    case AdsType::Interstitial:
        TrackEvent("ADS_INTERSTITIAL_SHOW");
        prefs.SetInt(interAdView, ++inters);
        break;
    case AdsType::Banner:
        TrackEvent("ADS_BANNER_SHOW");
        break;
    default:
        Log::Warning(Log::Format("TrackAdsShow: not a kind of ad: ", static_cast<int>(adsType)));
        return;
    }

    // Banners do not count, but a banner load while the total sits on a milestone repeats it.
    int total = inters + rewards;
    // With 3 interstitials and 1 rewarded video stored, a second rewarded video makes the total 5:
    // the main channels get "ad_view_5" and the limited ones "ad_views_5". The two prefixes differ
    // by one letter, and reports may depend on each.
    if (OneOf(total, {5, 10, 15, 20, 25, 30, 35})) {
        TrackEvent("ad_view_" + std::to_string(total));
        TrackLimitedEvent("ad_views_" + std::to_string(total));
    }
    // The test of the kind keeps an interstitial from sending the reward milestone again while the
    // reward count rests on it.
    if (adsType == AdsType::RewardedVideo && OneOf(rewards, {5, 10, 15, 20, 25, 30, 35, 40})) {
        std::string name = "ad_views_reward_" + std::to_string(rewards);
        TrackEvent(name);
        TrackLimitedEvent(name);
    }
    if (adsType == AdsType::Interstitial && OneOf(inters, {5, 10, 15, 20, 25, 30, 35})) {
        std::string name = "ad_views_inters_" + std::to_string(inters);
        TrackEvent(name);
        TrackLimitedEvent(name);
    }
}

void TrackingManager::TrackAdsComplete(Ads::AdsType adsType, const std::string& reason)
{
    using Ads::AdsType;
    const char* name = nullptr;
    switch (adsType) {
    case AdsType::Banner: name = "ADS_BANNER_COMPLETE"; break;
    case AdsType::Interstitial: name = "ADS_INTERSTITIAL_COMPLETE"; break;
    case AdsType::RewardedVideo: name = "ADS_REWARD_COMPLETE"; break;
    default:
        Log::Warning(Log::Format("TrackAdsComplete: not a kind of ad: ", static_cast<int>(adsType)));
        return;
    }
    TrackEvent(name, "location", reason);
}

void TrackingManager::TrackAdsClick(Ads::AdsType adsType)
{
    using Ads::AdsType;
    // The name is chosen first, so an unknown kind returns before the click counter is touched.
    const char* name = nullptr;
    switch (adsType) {
    case AdsType::RewardedVideo: name = "ADS_REWARD_CLICK"; break;
    case AdsType::Interstitial: name = "ADS_INTERSTITIAL_CLICK"; break;
    case AdsType::Banner: name = "ADS_BANNER_CLICK"; break;
    default:
        Log::Warning(Log::Format("TrackAdsClick: not a kind of ad: ", static_cast<int>(adsType)));
        return;
    }
    auto& prefs = engine::PreferenceStore::Current();
    // One counter serves all three kinds of ad. With 4 clicks stored, the next one saves 5 and
    // sends "ad_clicks_5" ahead of the event for the click itself.
    int clicks = prefs.GetInt(adClicks, 0) + 1;
    prefs.SetInt(adClicks, clicks);
    if (OneOf(clicks, {1, 5, 8, 10, 15, 20, 25, 30})) TrackEvent("ad_clicks_" + std::to_string(clicks));
    TrackEvent(name);
}

void TrackingManager::TrackShowInterFail(const std::string& location)
{
    if (!shoudTrackInterShowFail) return;
    TrackEvent("ShowInterFail", "reason", location);
}

void TrackingManager::TrackClickButton(const std::string& buttonName) { TrackEvent("BUTTON_TAP", "name", buttonName); }

void TrackingManager::TrackPlaySpecialLevel(int index)
{
    // The temporary map picks the rvalue overload in the header, which forwards to the one that
    // may add the device id.
    TrackEvent("PLAY_SPECIAL_LEVEL", AnalyticsParameters{{"index", std::int32_t{index}}});
}

void TrackingManager::TrackSkipSpecialLevel(int index)
{
    TrackEvent("SKIP_SPECIAL_LEVEL", AnalyticsParameters{{"index", std::int32_t{index}}});
}

}  // namespace AFramework::Analytics
