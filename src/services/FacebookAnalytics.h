// The channel to the social SDK. The game reports app activations to it but sends it no events:
// the switch that would let events through is off and nothing turns it on.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "services/IAnalytic.h"

namespace AFramework::Analytics {

class FacebookAnalytics : public IAnalytic, public std::enable_shared_from_this<FacebookAnalytics> {
public:
    /// Events reach the SDK only while this is on.
    static inline bool enableTrack = false;

    bool InitSuccess() const override { return _initSuccess.load(); }
    void SetInitSuccess(bool value) override { _initSuccess = value; }
    /// Initialises the SDK when needed; once it is, reports an app activation and sets InitSuccess
    /// (on the frame loop: the SDK's answer is handed over by the main-thread dispatcher).
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, AnalyticsParameters& parameters) override;
    /// A return to the app (not a pause) is an activation, once the SDK is up.
    void ApplicationOnPause(bool paused) override;

    /// The SDK's standard spent-credits event, with `totalValue` as the value to sum.
    static void LogSpendCreditsEvent(const std::string& reason, float totalValue);

private:
    void OnSdkReady();
    std::atomic<bool> _initSuccess{false};
};

}  // namespace AFramework::Analytics
