// The analytics fan-out: every measured game event goes through here to the channels. Ordinary
// events (with parameters) go to the main list, the social SDK then the suite's analytics; limited
// events (bare names) go only to the attribution service. Main thread, like the game code that
// raises the events.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <functional>

#include "framework/SingletonMono.h"
#include "services/AdsType.h"
#include "services/IAnalytic.h"

namespace AFramework::Analytics {

class TrackingManager : public SingletonMono<TrackingManager> {
public:
    // [SECTION] Fields
    std::string AppflyerKey;    ///< from AppsflyerSettings; empty when the record is missing
    std::string AppflyerAppId;
    std::vector<std::shared_ptr<IAnalytic>> Analytics;         ///< main channels, in order
    std::vector<std::shared_ptr<IAnalytic>> LimitedAnalytics;  ///< limited channels
    /// Authored: whether failed interstitial shows are reported.
    bool shoudTrackInterShowFail = false;
    // Preference keys of the ad counters.
    std::string interAdView = "InterAdView";
    std::string rewardAdView = "RewardAdView";
    std::string adClicks = "AdClicks";

    /// The attribution service's device id, known once it has started.
    const std::optional<std::string>& AppsflyerID() const { return _appsflyerID; }

    /// Start-up step "look up the public address", handed the requester. Connected by the
    /// address lookup; unset, no lookup runs and events carry no "ip".
    static inline std::function<void(engine::Component* requester)> requestPublicAddress;

    // [SECTION] Connectivity, for screens that react to it (the offline notice, house banners)
    /// Whether the device reports a network it could reach the internet through. Any thread.
    static bool HasInternet();
    /// The device's public address once the lookup has found it (or remembered it), else empty text.
    static std::string PublicAddress();

    // [SECTION] Life cycle
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    /// Creates the channels: attribution (limited), then social and the suite's analytics (main).
    void InitTracking();

    // [SECTION] Events
    void TrackEvent(const std::string& eventName);
    /// Adds "appsflyer_id" when known (in the caller's map), then every main channel in order.
    void TrackEvent(const std::string& eventName, AnalyticsParameters& parameters);
    void TrackEvent(const std::string& eventName, AnalyticsParameters&& parameters) { TrackEvent(eventName, parameters); }
    /// One text parameter.
    void TrackEvent(const std::string& eventName, const std::string& key, const std::string& value);
    void TrackLimitedEvent(const std::string& eventName);

    /// An ad shown (a banner: loaded), with the view counters and their milestones.
    void TrackAdsShow(Ads::AdsType adsType);
    void TrackAdsComplete(Ads::AdsType adsType, const std::string& reason);
    void TrackAdsClick(Ads::AdsType adsType);
    void TrackShowInterFail(const std::string& location);
    void TrackClickButton(const std::string& buttonName);
    void TrackPlaySpecialLevel(int index);
    void TrackSkipSpecialLevel(int index);

    // [SECTION] Channels added by hand (tools, tests)
    void AddChannel(std::shared_ptr<IAnalytic> channel) { Analytics.push_back(std::move(channel)); }
    void AddLimitedChannel(std::shared_ptr<IAnalytic> channel) { LimitedAnalytics.push_back(std::move(channel)); }

private:
    std::optional<std::string> _appsflyerID;
    bool _tracking = false;
};

}  // namespace AFramework::Analytics
