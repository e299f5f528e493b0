// Cloud messaging: the registration token (handed on to the attribution channel as its uninstall
// token) and message notices. One module under the service start-up: when first enabled it asks the
// readiness gate to subscribe once the suite is ready.
//
// Threads: notices arrive on the messaging service's thread and the callbacks run there; the token
// and the callback lists are kept under a lock.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "sdk/firebase/MessagingService.h"

namespace AFramework::FirebaseService {

class FirebaseMessaging : public engine::Cloneable<FirebaseMessaging> {
public:
    using TokenCallback = std::function<void(const sdk::firebase::TokenNotice&)>;
    using MessageCallback = std::function<void(const sdk::firebase::MessageNotice&)>;

    /// The last registration token, if one has come. Any thread.
    static std::optional<std::string> FirebaseMessagingToken();
    /// Any thread; callbacks run on the messaging service's thread.
    static void AddTokenReceived(TokenCallback callback);
    static void AddMessageReceived(MessageCallback callback);

    /// Subscribes to the service's notices (normally from the readiness gate).
    static void Init();
    /// Forgets the token, the callbacks and the subscription (tests).
    static void Reset();

    void OnEnable() override;

private:
    static void OnTokenReceived(const sdk::firebase::TokenNotice& notice);
    static void OnMessageReceived(const sdk::firebase::MessageNotice& notice);

    static inline std::mutex s_lock;
    static inline std::optional<std::string> s_token;
    static inline std::vector<TokenCallback> EventOnTokenReceived;
    static inline std::vector<MessageCallback> EventOnMessageReceived;
    static inline bool s_started = false;
};

}  // namespace AFramework::FirebaseService
