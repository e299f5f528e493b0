#include "engine/device/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>
#include <mutex>

namespace engine {
namespace {

std::mutex g_mutex;
std::optional<bool> g_override;
std::optional<bool> g_lastAnswer;
std::chrono::steady_clock::time_point g_lastCheck;

std::vector<Network::Interface> ReadInterfaces()
{
    std::vector<Network::Interface> found;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return found;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        Network::Interface i;
        i.name = a->ifa_name ? a->ifa_name : "";
        i.up = a->ifa_flags & IFF_UP;
        i.running = a->ifa_flags & IFF_RUNNING;
        i.loopback = a->ifa_flags & IFF_LOOPBACK;
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET) {
            i.family = Network::Interface::Family::IPv4;
            auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            std::uint32_t host = ntohl(in->sin_addr.s_addr);
            i.linkLocal = (host >> 16) == 0xa9fe;
        } else if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET6) {
            i.family = Network::Interface::Family::IPv6;
            auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
            const std::uint8_t* b = in6->sin6_addr.s6_addr;
            i.linkLocal = b[0] == 0xfe && (b[1] & 0xc0) == 0x80;
        }
        found.push_back(std::move(i));
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

bool Network::AnyRoutable(const std::vector<Interface>& interfaces)
{
    for (const Interface& i : interfaces)
        if (i.up && i.running && !i.loopback && i.family != Interface::Family::None && !i.linkLocal) return true;
    return false;
}

bool Network::IsReachable()
{
    std::lock_guard lock(g_mutex);
    if (g_override) return *g_override;
    auto now = std::chrono::steady_clock::now();
    if (!g_lastAnswer || now - g_lastCheck > std::chrono::seconds(2)) {
        g_lastAnswer = AnyRoutable(ReadInterfaces());
        g_lastCheck = now;
    }
    return *g_lastAnswer;
}

void Network::SetOverride(std::optional<bool> reachable)
{
    std::lock_guard lock(g_mutex);
    g_override = reachable;
}

}  // namespace engine
