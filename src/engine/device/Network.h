// Whether the device could reach the internet, as a phone reports it: a guess from the network
// interfaces, not a round trip to a server.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Network {
public:
    /// True when an interface other than loopback is up with a routable address (or the
    /// override says so). Cheap enough to ask every frame: the answer is kept for two seconds.
    static bool IsReachable();
    /// Forces the answer (tests, the studio's offline switch); nullopt returns to detection.
    static void SetOverride(std::optional<bool> reachable);

    /// What detection looks at in one interface address.
    struct Interface {
        std::string name;
        bool up = false;
        bool running = false;
        bool loopback = false;
        enum class Family { None, IPv4, IPv6 } family = Family::None;
        bool linkLocal = false;  ///< 169.254/16 or fe80::/10: reaches the local link only
    };
    /// The detection rule on a list of addresses (tests).
    static bool AnyRoutable(const std::vector<Interface>& interfaces);
};

}  // namespace engine
