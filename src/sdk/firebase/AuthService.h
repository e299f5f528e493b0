// Stand-in for the suite's sign-in service: anonymous sign-in only. The anonymous user id is made
// once per install and kept in the data folder ("firebase-auth-uid"), so the same player keeps the
// same id from launch to launch, as the real service's cached user does. The answer comes on the
// service's thread after a delay; the settings can make it fail:
//
//     "firebase": { "signInResult": "success",      // or "failure" / "cancelled"
//                   "signInDelaySeconds": 0.1 }
#pragma once

#include <functional>
#include <string>

namespace sdk::firebase {

struct AuthUser {
    std::string displayName;  ///< empty for an anonymous user
    std::string userId;
};

enum class AuthOutcome { Success, Failure, Cancelled };

class Auth {
public:
    /// `done` runs on the service's thread with the outcome, the user (on success) and the error
    /// text (on failure).
    static void SignInAnonymouslyAsync(std::function<void(AuthOutcome, AuthUser, std::string error)> done);
    /// The file that keeps the install's anonymous id.
    static std::string UserIdFile();
    /// Blocks until every sign-in so far has been answered (tests, tear-down).
    static void WaitIdle();
};

}  // namespace sdk::firebase
