#include "services/FirebaseAuth.h"

#include "engine/core/Log.h"
#include "sdk/firebase/AuthService.h"
#include "services/FirebaseInstance.h"

using engine::Log;

namespace AFramework::FirebaseService {

namespace suite = ::sdk::firebase;

std::string FirebaseAuth::UserId()
{
    std::lock_guard lock(s_lock);
    return userID;
}

void FirebaseAuth::Reset()
{
    suite::Auth::WaitIdle();
    std::lock_guard lock(s_lock);
    userID.clear();
    s_started = false;
}

void FirebaseAuth::OnEnable()
{
    {
        std::lock_guard lock(s_lock);
        if (s_started) return;
        s_started = true;
    }
    FirebaseInstance::ChecAndTryInit(&FirebaseAuth::SignInAnonymously);
}

void FirebaseAuth::SignInAnonymously()
{
    suite::Auth::SignInAnonymouslyAsync([](suite::AuthOutcome outcome, suite::AuthUser user, std::string error) {
        switch (outcome) {
        case suite::AuthOutcome::Cancelled:
            Log::Error("SignInAnonymouslyAsync was canceled.");
            return;
        case suite::AuthOutcome::Failure:
            Log::Error("SignInAnonymouslyAsync encountered an error: " + error);
            return;
        case suite::AuthOutcome::Success:
            break;
        }
        {
            std::lock_guard lock(s_lock);
            userID = user.userId;
        }
        Log::Info(Log::Format("User signed in successfully: ", user.displayName, " (", user.userId, ")"));
    });
}

}  // namespace AFramework::FirebaseService
