// The device's public address, learned once per launch from an address-lookup web service (an
// HTTP GET whose JSON answer holds the address in "query"), remembered in the preference
// "current_ip" and put on every event of the suite's analytics as "ip". The service's address is a
// setting (services.json, section "ipLookup": "url", "timeoutSeconds"); with none set the lookup
// takes the network-error path and the remembered address is used.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace sdk {
struct HttpResult;
}

namespace AFramework::Analytics {

class IPDetector {
public:
    static constexpr std::string_view CURRENT_IP_KEY = "current_ip";
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 5;

    static IPDetector& Instance();
    /// Points the fan-out's start-up lookup and the analytics channel's "ip" at this detector.
    static void Connect();

    /// Starts the lookup as a routine of `owner` (main thread): the request goes out on the web
    /// thread, the answer is taken in on the frame loop. Once per launch; later calls are ignored.
    void RequestIP(engine::Component* owner);
    /// The address when it parses as one, else empty text. Any thread.
    std::string GetIPAddress() const;
    /// Whether the held address parses as an IPv4 or IPv6 address. Any thread.
    bool IsIPAddress() const;
    /// Whether `text` is an IPv4 or IPv6 address (as text, nothing around it).
    static bool ParsesAsAddress(std::string_view text);

    /// Takes in the service's answer or network error (main thread; the lookup's last step).
    void OnAnswer(const sdk::HttpResult& answer);
    /// Whether a lookup was started in this process, and whether it has ended (answer or error).
    bool Requested() const;
    bool Answered() const;
    /// Back to a fresh process (tests).
    void Reset();

private:
    void UseRemembered(const std::string& why);

    mutable std::mutex _mutex;
    std::string _ipAddress;
    bool _requested = false;
    bool _answered = false;
};

}  // namespace AFramework::Analytics
