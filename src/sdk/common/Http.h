// Plain HTTP(S) GET for the services that ask a web server (the remote values, the address
// lookup), through libcurl. Only http:// and https:// addresses are fetched (redirects included);
// certificates and host names are always verified; an answer is capped in size and in time.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sdk {

struct HttpResult {
    bool ok = false;   ///< a 2xx answer arrived in full
    long status = 0;   ///< the HTTP status; 0 when no answer came
    std::string body;
    std::string error;  ///< why not ok, for the log
};

class Http {
public:
    static constexpr std::size_t MAX_BODY_BYTES = 1 << 20;

    /// Whether `url` starts with http:// or https:// (any case) and has something after it.
    static bool IsWebAddress(std::string_view url);
    /// `url` without its query and credentials, for log lines (an access key may ride in either).
    static std::string ForLog(std::string_view url);

    /// Blocks until the answer, a network error or `timeoutSeconds` (real seconds) have passed.
    /// Any thread; the services call it on their own threads, never on the frame loop.
    static HttpResult Get(const std::string& url, double timeoutSeconds);
    /// Get on the web thread; `done` runs there.
    static void GetAsync(std::string url, double timeoutSeconds, std::function<void(HttpResult)> done);
    /// Blocks until every GetAsync so far has answered (tests, tear-down).
    static void WaitIdle();
};

}  // namespace sdk
