// The one readiness gate of the outside service suite. Every module that needs the suite asks
// ChecAndTryInit to run its set-up once the suite's app is ready; one dependency check serves all
// of them, and a failed check is tried again by the next caller.
//
// Threads: the check completes on the suite's own thread and the waiting callbacks run there, as
// they would on the real suite. The gate's state (the app, the waiting list, the checking flag) is
// guarded by one lock; callbacks always run outside it, so a callback may itself ask the gate.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "sdk/firebase/FirebaseApp.h"

namespace AFramework::FirebaseService {

class FirebaseInstance {
public:
    /// Runs `callback` once the app is ready: at once, on the caller's thread, when it already is;
    /// otherwise on the thread that completes the check, after every callback queued before it.
    static void ChecAndTryInit(std::function<void()> callback);

    /// True once a check has succeeded (for the rest of the process).
    static bool HasInstance();
    /// The ready app, or null.
    static sdk::firebase::App* sInstance();
    /// A dependency check is running.
    static bool IsInitializing();
    /// Callbacks waiting for readiness (those left by failed checks included).
    static std::size_t WaitingCount();

    /// Back to a fresh process: no app, nothing waiting (tests). Waits for a running check to end
    /// first, so a check held by the stand-in must be released before.
    static void Reset();

private:
    static void OnCheckCompleted(sdk::firebase::DependencyStatus status);

    static inline std::mutex s_lock;
    static inline sdk::firebase::App* s_instance = nullptr;
    static inline std::vector<std::function<void()>> EventOnInitSuccess;
    static inline bool sIsInitializing = false;
};

}  // namespace AFramework::FirebaseService
