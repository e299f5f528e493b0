#include "sdk/firebase/AuthService.h"

#include <cctype>
#include <random>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "sdk/common/ServiceSettings.h"
#include "sdk/common/ServiceThread.h"

using engine::Log;

namespace sdk::firebase {
namespace {

constexpr std::size_t kUserIdLength = 28;

ServiceThread& Thread()
{
    static ServiceThread thread("firebase-auth");
    return thread;
}

bool IsUserId(const std::string& text)
{
    if (text.size() != kUserIdLength) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string NewUserId()
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937_64 rng((static_cast<std::uint64_t>(device()) << 32) ^ device());
    std::string id(kUserIdLength, 'A');
    for (char& c : id) c = alphabet[rng() % 62];
    return id;
}

}  // namespace

std::string Auth::UserIdFile() { return engine::DataFolder::File("firebase-auth-uid"); }

void Auth::SignInAnonymouslyAsync(std::function<void(AuthOutcome, AuthUser, std::string)> done)
{
    nlohmann::json section = ServiceSettings::Section("firebase");
    std::string result = ServiceSettings::String(section, "signInResult", "success");
    double delay = ServiceSettings::Seconds(section, "signInDelaySeconds", 0.1);
    std::string path = UserIdFile();
    Thread().Post(
        [result, path, done = std::move(done)] {
            AuthOutcome outcome = AuthOutcome::Success;
            AuthUser user;
            std::string error;
            if (result == "cancelled") {
                outcome = AuthOutcome::Cancelled;
            } else if (result != "success") {
                if (result != "failure")
                    Log::Warning("Sign-in stand-in: signInResult \"" + result + "\" is not success, failure or cancelled; the sign-in fails");
                outcome = AuthOutcome::Failure;
                error = "the sign-in service refused the request (settings)";
            } else {
                std::optional<std::string> stored = engine::Files::Read(path);
                if (stored && IsUserId(*stored)) {
                    user.userId = *stored;
                } else {
                    if (stored) Log::Warning("Sign-in stand-in: " + path + " holds no user id; a new one is made");
                    std::string made = NewUserId();
                    if (engine::Files::Write(path, made)) {
                        user.userId = made;
                    } else {
                        outcome = AuthOutcome::Failure;
                        error = "the user id could not be stored in " + path;
                    }
                }
            }
            if (done) done(outcome, user, error);
        },
        delay);
}

void Auth::WaitIdle() { Thread().WaitIdle(); }

}  // namespace sdk::firebase
