// The anonymous sign-in that gives the player a stable user id (read by the home screen's one-time
// level grant and the support mail). One module under the service start-up: when first enabled it
// asks the readiness gate to sign in once the suite is ready. There is no retry.
//
// Threads: the sign-in's answer arrives on the sign-in service's thread and is taken in there, so
// the id is kept under a lock and read through UserId().
#pragma once

#include <mutex>
#include <string>

#include "engine/core/Object.h"

namespace AFramework::FirebaseService {

class FirebaseAuth : public engine::Cloneable<FirebaseAuth> {
public:
    /// The signed-in user's id; empty until the sign-in has succeeded (and for good if it failed).
    /// Any thread.
    static std::string UserId();
    /// Asks for the anonymous sign-in and takes its answer in (any thread; normally the gate's).
    static void SignInAnonymously();
    /// Forgets the id and the started sign-in (tests).
    static void Reset();

    void OnEnable() override;

private:
    static inline std::mutex s_lock;
    static inline std::string userID;
    static inline bool s_started = false;  // once per process
};

}  // namespace AFramework::FirebaseService
