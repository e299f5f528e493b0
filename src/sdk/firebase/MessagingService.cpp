#include "sdk/firebase/MessagingService.h"

#include <mutex>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/common/ServiceThread.h"

using engine::Log;

namespace sdk::firebase {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::function<void(const TokenNotice&)>> tokenHandlers;
    std::vector<std::function<void(const MessageNotice&)>> messageHandlers;
    std::optional<std::string> token;
    bool registering = false;
};

State& S()
{
    static State state;
    return state;
}

ServiceThread& Thread()
{
    static ServiceThread thread("firebase-messaging");
    return thread;
}

std::string NewToken()
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device device;
    std::mt19937_64 rng((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::string token(22, 'A');
    for (char& c : token) c = alphabet[rng() % 64];
    token += ":APA91b";
    for (int i = 0; i < 120; ++i) token += alphabet[rng() % 64];
    return token;
}

void Announce(const std::string& token)
{
    std::vector<std::function<void(const TokenNotice&)>> handlers;
    {
        std::lock_guard lock(S().mutex);
        handlers = S().tokenHandlers;
    }
    TokenNotice notice{token};
    for (auto& handler : handlers)
        if (handler) handler(notice);
}

}  // namespace

std::string Messaging::TokenFile() { return engine::DataFolder::File("firebase-messaging-token"); }

void Messaging::SubscribeTokenReceived(std::function<void(const TokenNotice&)> handler)
{
    nlohmann::json section = ServiceSettings::Section("firebase");
    bool give = ServiceSettings::Bool(section, "messagingToken", true);
    double delay = ServiceSettings::Seconds(section, "tokenDelaySeconds", 0.2);
    std::optional<std::string> known;
    bool start = false;
    {
        std::lock_guard lock(S().mutex);
        if (handler) S().tokenHandlers.push_back(handler);
        known = S().token;
        if (!known && !S().registering && give) S().registering = start = true;
    }
    if (known && handler) {
        Thread().Post([handler, token = *known] { handler(TokenNotice{token}); });
        return;
    }
    if (!start) return;
    std::string path = TokenFile();
    Thread().Post(
        [path] {
            std::optional<std::string> stored = engine::Files::Read(path);
            std::string token = stored && !stored->empty() ? *stored : NewToken();
            if (!stored || stored->empty()) {
                if (!engine::Files::Write(path, token)) Log::Warning("Messaging stand-in: the token could not be kept in " + path);
            }
            {
                std::lock_guard lock(S().mutex);
                S().token = token;
            }
            Announce(token);
        },
        delay);
}

void Messaging::SubscribeMessageReceived(std::function<void(const MessageNotice&)> handler)
{
    if (!handler) return;
    std::lock_guard lock(S().mutex);
    S().messageHandlers.push_back(std::move(handler));
}

void Messaging::SendTestMessage(MessageNotice message)
{
    Thread().Post([message = std::move(message)] {
        std::vector<std::function<void(const MessageNotice&)>> handlers;
        {
            std::lock_guard lock(S().mutex);
            handlers = S().messageHandlers;
        }
        for (auto& handler : handlers) handler(message);
    });
}

void Messaging::WaitIdle() { Thread().WaitIdle(); }

void Messaging::Reset()
{
    Thread().WaitIdle();
    std::lock_guard lock(S().mutex);
    S().tokenHandlers.clear();
    S().messageHandlers.clear();
    S().token.reset();
    S().registering = false;
}

}  // namespace sdk::firebase
