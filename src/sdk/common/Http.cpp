#include "sdk/common/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>

#include "sdk/common/ServiceThread.h"

namespace sdk {
namespace {

ServiceThread& WebThread()
{
    static ServiceThread thread("web");
    return thread;
}

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

struct Sink {
    std::string body;
    bool tooLarge = false;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    std::size_t bytes = size * count;
    if (sink->body.size() + bytes > Http::MAX_BODY_BYTES) {
        sink->tooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    sink->body.append(data, bytes);
    return bytes;
}

}  // namespace

bool Http::IsWebAddress(std::string_view url)
{
    if (url.find_first_of(" \t\r\n") != std::string_view::npos) return false;
    if (StartsWithNoCase(url, "http://")) return url.size() > 7;
    if (StartsWithNoCase(url, "https://")) return url.size() > 8;
    return false;
}

std::string Http::ForLog(std::string_view url)
{
    std::size_t cut = url.find_first_of("?#");
    std::string shown(url.substr(0, cut));
    // user:password@ after the scheme
    std::size_t scheme = shown.find("://");
    std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    std::size_t hostEnd = shown.find('/', start);
    std::size_t at = shown.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
    if (at != std::string::npos && at >= start) shown.erase(start, at + 1 - start);
    if (cut != std::string_view::npos) shown += "?…";
    return shown;
}

HttpResult Http::Get(const std::string& url, double timeoutSeconds)
{
    HttpResult result;
    if (!IsWebAddress(url)) {
        result.error = "not an http:// or https:// address";
        return result;
    }
    if (!std::isfinite(timeoutSeconds) || timeoutSeconds <= 0) timeoutSeconds = 5;
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "libcurl could not start a transfer";
        return result;
    }
    Sink sink;
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeoutMs = static_cast<long>(std::min(timeoutSeconds, 3600.0) * 1000.0);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: other threads run
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "duomira3d");
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    if (code != CURLE_OK) {
        result.error = sink.tooLarge ? "the answer is larger than 1 MiB" : (errorText[0] ? errorText : curl_easy_strerror(code));
        result.status = 0;
        return result;
    }
    if (result.status < 200 || result.status > 299) {
        result.error = "HTTP status " + std::to_string(result.status);
        return result;
    }
    result.ok = true;
    result.body = std::move(sink.body);
    return result;
}

void Http::GetAsync(std::string url, double timeoutSeconds, std::function<void(HttpResult)> done)
{
    WebThread().Post([url = std::move(url), timeoutSeconds, done = std::move(done)] {
        HttpResult result = Get(url, timeoutSeconds);
        if (done) done(std::move(result));
    });
}

void Http::WaitIdle() { WebThread().WaitIdle(); }

}  // namespace sdk
