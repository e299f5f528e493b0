// Stand-in for the suite's cloud messaging: token and message notices. Once something listens for
// tokens, the install's registration token (made once, kept in the data folder as
// "firebase-messaging-token") is announced on the service's thread after a delay. The settings can
// keep it from coming:
//
//     "firebase": { "messagingToken": true,          // false: no token is ever announced
//                   "tokenDelaySeconds": 0.2 }
//
// Messages come only from SendTestMessage (tools, tests): there is no server to send them.
#pragma once

#include <functional>
#include <string>

namespace sdk::firebase {

struct TokenNotice {
    std::string token;
};
struct MessageNotice {
    std::string from;
    std::string body;
};

class Messaging {
public:
    /// Any thread; the handlers run on the service's thread. The first token handler starts the
    /// registration; a later one hears the token already known soon after it subscribes.
    static void SubscribeTokenReceived(std::function<void(const TokenNotice&)> handler);
    static void SubscribeMessageReceived(std::function<void(const MessageNotice&)> handler);
    /// Delivers a message notice to the handlers (tools, tests).
    static void SendTestMessage(MessageNotice message);
    static std::string TokenFile();
    /// Blocks until every notice so far has been delivered (tests, tear-down).
    static void WaitIdle();
    /// No handlers, no registration (tests).
    static void Reset();
};

}  // namespace sdk::firebase
