#include "services/FirebaseMessaging.h"

#include "engine/core/Log.h"
#include "services/AppsFlyerAnalytics.h"
#include "services/FirebaseInstance.h"

using engine::Log;

namespace AFramework::FirebaseService {

namespace suite = ::sdk::firebase;

std::optional<std::string> FirebaseMessaging::FirebaseMessagingToken()
{
    std::lock_guard lock(s_lock);
    return s_token;
}

void FirebaseMessaging::AddTokenReceived(TokenCallback callback)
{
    if (!callback) return;
    std::lock_guard lock(s_lock);
    EventOnTokenReceived.push_back(std::move(callback));
}

void FirebaseMessaging::AddMessageReceived(MessageCallback callback)
{
    if (!callback) return;
    std::lock_guard lock(s_lock);
    EventOnMessageReceived.push_back(std::move(callback));
}

void FirebaseMessaging::Reset()
{
    suite::Messaging::Reset();
    std::lock_guard lock(s_lock);
    s_token.reset();
    EventOnTokenReceived.clear();
    EventOnMessageReceived.clear();
    s_started = false;
}

void FirebaseMessaging::OnEnable()
{
    {
        std::lock_guard lock(s_lock);
        if (s_started) return;
        s_started = true;
    }
    FirebaseInstance::ChecAndTryInit(&FirebaseMessaging::Init);
}

void FirebaseMessaging::Init()
{
    suite::Messaging::SubscribeTokenReceived(&FirebaseMessaging::OnTokenReceived);
    suite::Messaging::SubscribeMessageReceived(&FirebaseMessaging::OnMessageReceived);
}

void FirebaseMessaging::OnTokenReceived(const suite::TokenNotice& notice)
{
    std::vector<TokenCallback> callbacks;
    {
        std::lock_guard lock(s_lock);
        s_token = notice.token;
        callbacks = EventOnTokenReceived;
    }
    // The token itself is not logged: it addresses this device.
    Log::Info("Received Registration Token");
    // The attribution channel takes it as its uninstall-tracking token.
    Analytics::AppsFlyerAnalytics::ReceiveMessagingToken(notice.token);
    for (auto& cb : callbacks) cb(notice);
}

void FirebaseMessaging::OnMessageReceived(const suite::MessageNotice& notice)
{
    std::vector<MessageCallback> callbacks;
    {
        std::lock_guard lock(s_lock);
        callbacks = EventOnMessageReceived;
    }
    Log::Info("Received a new message from: " + notice.from);
    for (auto& cb : callbacks) cb(notice);
}

}  // namespace AFramework::FirebaseService
