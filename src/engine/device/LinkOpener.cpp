#include "engine/device/LinkOpener.h"

#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::mutex g_mutex;
LinkOpener::Handler g_handler;

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

bool LinkOpener::IsSafeLink(std::string_view url)
{
    if (!StartsWith(url, "mailto:") && !StartsWith(url, "https://") && !StartsWith(url, "http://")) return false;
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7f) return false;
        if (c == '"' || c == '\'' || c == '<' || c == '>' || c == '`' || c == '\\') return false;
    }
    return true;
}

void LinkOpener::SetHandler(Handler handler)
{
    std::lock_guard lock(g_mutex);
    g_handler = std::move(handler);
}

bool LinkOpener::HasHandler()
{
    std::lock_guard lock(g_mutex);
    return static_cast<bool>(g_handler);
}

bool LinkOpener::Open(const std::string& url)
{
    if (!IsSafeLink(url)) {
        Log::Error("LinkOpener: refused a link that is not a plain mail or web address: " + url.substr(0, 80));
        return false;
    }
    Handler handler;
    {
        std::lock_guard lock(g_mutex);
        handler = g_handler;
    }
    if (!handler) {
        Log::Info("LinkOpener: nothing here opens links; not opened: " + url);
        return false;
    }
    if (!handler(url)) {
        Log::Warning("LinkOpener: the platform could not open " + url);
        return false;
    }
    return true;
}

}  // namespace engine
