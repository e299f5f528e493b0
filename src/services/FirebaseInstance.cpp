#include "services/FirebaseInstance.h"

#include <exception>

#include "engine/core/Log.h"

using engine::Log;

namespace AFramework::FirebaseService {

void FirebaseInstance::ChecAndTryInit(std::function<void()> callback)
{
    bool runNow = false;
    bool startCheck = false;
    {
        std::lock_guard lock(s_lock);
        if (s_instance) {
            runNow = true;
        } else {
            if (callback) EventOnInitSuccess.push_back(std::move(callback));
            if (!sIsInitializing) {
                sIsInitializing = true;
                startCheck = true;
            }
        }
    }
    // Both calls are made outside the lock: the callback may ask the gate again, and the check's
    // completion takes the lock on its own thread.
    if (runNow) {
        if (callback) callback();
        return;
    }
    if (startCheck) sdk::firebase::App::CheckAndFixDependenciesAsync(&FirebaseInstance::OnCheckCompleted);
}

void FirebaseInstance::OnCheckCompleted(sdk::firebase::DependencyStatus status)
{
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(s_lock);
        sIsInitializing = false;
        if (status != sdk::firebase::DependencyStatus::Available) {
            // The waiting callbacks stay for the next check, which the next caller starts.
            Log::Error(Log::Format("Could not resolve all Firebase dependencies: ", sdk::firebase::ToString(status)));
            return;
        }
        s_instance = sdk::firebase::App::DefaultInstance();
        ready.swap(EventOnInitSuccess);
    }
    for (auto& cb : ready) {
        try {
            cb();
        } catch (const std::exception& e) {
            // One module's failed set-up must not keep the others from theirs.
            Log::Error(Log::Format("Firebase readiness callback failed: ", e.what()));
        }
    }
}

bool FirebaseInstance::HasInstance()
{
    std::lock_guard lock(s_lock);
    return s_instance != nullptr;
}

sdk::firebase::App* FirebaseInstance::sInstance()
{
    std::lock_guard lock(s_lock);
    return s_instance;
}

bool FirebaseInstance::IsInitializing()
{
    std::lock_guard lock(s_lock);
    return sIsInitializing;
}

std::size_t FirebaseInstance::WaitingCount()
{
    std::lock_guard lock(s_lock);
    return EventOnInitSuccess.size();
}

void FirebaseInstance::Reset()
{
    sdk::firebase::App::WaitIdle();
    std::lock_guard lock(s_lock);
    s_instance = nullptr;
    EventOnInitSuccess.clear();
    sIsInitializing = false;
}

}  // namespace AFramework::FirebaseService
