#include <gtest/gtest.h>

#include "engine/device/Network.h"

using namespace engine;
using Family = Network::Interface::Family;

TEST(Network, OverrideWinsUntilCleared)
{
    Network::SetOverride(false);
    EXPECT_FALSE(Network::IsReachable());
    Network::SetOverride(true);
    EXPECT_TRUE(Network::IsReachable());
    Network::SetOverride(std::nullopt);
    (void)Network::IsReachable();  // detection on this machine: either answer, but no crash
}

TEST(Network, OnlyAnUpNonLoopbackRoutableAddressCounts)
{
    auto make = [](bool up, bool running, bool loopback, Family family, bool linkLocal = false) {
        Network::Interface i;
        i.name = "if";
        i.up = up;
        i.running = running;
        i.loopback = loopback;
        i.family = family;
        i.linkLocal = linkLocal;
        return i;
    };
    struct Case {
        const char* what;
        std::vector<Network::Interface> interfaces;
        bool reachable;
    };
    for (const Case& c : {
             Case{"nothing", {}, false},
             Case{"loopback only", {make(true, true, true, Family::IPv4), make(true, true, true, Family::IPv6)}, false},
             Case{"cable unplugged", {make(true, false, false, Family::IPv4)}, false},
             Case{"interface down", {make(false, false, false, Family::IPv4)}, false},
             Case{"no address yet", {make(true, true, false, Family::None)}, false},
             Case{"link-local only", {make(true, true, false, Family::IPv4, true), make(true, true, false, Family::IPv6, true)}, false},
             Case{"wifi with IPv4", {make(true, true, true, Family::IPv4), make(true, true, false, Family::IPv4)}, true},
             Case{"IPv6 only", {make(true, true, false, Family::IPv6)}, true},
         })
        EXPECT_EQ(Network::AnyRoutable(c.interfaces), c.reachable) << c.what;
}
