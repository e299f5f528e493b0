// The channel to the attribution service, which receives only the bare-named limited events. It
// stays silent unless both its dev key and app id are set.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/IAnalytic.h"

namespace AFramework::Analytics {

class AppsFlyerAnalytics : public IAnalytic {
public:
    /// The app's package identifier, which the service is initialised with beside the dev key.
    static constexpr const char* PACKAGE_IDENTIFIER = "com.vemora.duomira3d";

    ~AppsFlyerAnalytics() override;

    bool InitSuccess() const override { return _initSuccess.load(); }
    void SetInitSuccess(bool value) override { _initSuccess = value; }
    /// args = [dev key, app id]; either empty leaves the channel uninitialised. Otherwise starts the
    /// service and hands it the messaging token, now if known, else when it arrives.
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    /// Sends each key and value by its text form.
    void TrackEvent(const std::string& eventName, AnalyticsParameters& parameters) override;
    void ApplicationOnPause(bool paused) override {}

    /// The service's id for this device; empty before it has started.
    std::string GetAppsFlyerId() const;

    /// Where the messaging token reaches the channel: the messaging wrapper calls this with every
    /// token notice (any thread). A token that comes before the service has started waits for it.
    static void ReceiveMessagingToken(const std::string& token);
    /// The last token received, if any.
    static std::optional<std::string> MessagingToken();
    /// Forgets the token and the started channel (tests).
    static void ResetMessaging();

private:
    std::atomic<bool> _initSuccess{false};

    static inline std::mutex s_tokenLock;
    static inline std::optional<std::string> s_token;
    static inline AppsFlyerAnalytics* s_started = nullptr;  // the channel waiting for tokens
};

}  // namespace AFramework::Analytics
