// The channel to the suite's analytics service. It becomes useful once the suite's app is ready:
// until then every event is dropped, as the suite itself would not take it.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/IAnalytic.h"

namespace AFramework::Analytics {

class FirebaseAnalytics : public IAnalytic, public std::enable_shared_from_this<FirebaseAnalytics> {
public:
    bool InitSuccess() const override { return _initSuccess.load(); }
    void SetInitSuccess(bool value) override { _initSuccess = value; }
    /// Keeps the device id and asks the readiness gate to set the service up (user id, collection
    /// on, the "login" event), which then runs on the suite's thread.
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, AnalyticsParameters& parameters) override;
    void ApplicationOnPause(bool paused) override {}

    /// Sends one event to the service (also the way in for events meant for this service alone):
    /// dropped while the app is not ready; "ip" added when the public address is known; text stays
    /// text, floats become 64-bit floats, integers 64-bit integers, anything else its text form.
    static void Track(const std::string& eventName, AnalyticsParameters& parameters);
    static void Track(const std::string& eventName, AnalyticsParameters&& parameters) { Track(eventName, parameters); }

    /// The device's public address once the connectivity check has found it, else empty text.
    /// Connected by the address lookup when it starts; unset means no address is known.
    static inline std::function<std::string()> publicAddress;

    const std::string& UDID() const { return mUDID; }

private:
    void OnFirebaseReady();

    std::string mUDID;
    std::atomic<bool> _initSuccess{false};
};

}  // namespace AFramework::Analytics
