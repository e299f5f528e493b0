#include "sdk/firebase/FirebaseApp.h"

#include <condition_variable>
#include <mutex>

#include "engine/core/Log.h"
#include "sdk/common/ServiceSettings.h"

using engine::Log;

namespace sdk::firebase {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable released;
    std::optional<App::Options> override;
    bool hold = false;
    int answered = 0;
    int pending = 0;
    int onHold = 0;  // checks waiting for the hold to end
    std::condition_variable idle;
};

State& S()
{
    static State state;
    return state;
}

constexpr const char* kStatusNames[] = {
    "Available",           "UnavailableDisabled",       "UnavailableInvalid",  "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther",
};

App::Options ReadOptions()
{
    {
        std::lock_guard lock(S().mutex);
        if (S().override) return *S().override;
    }
    nlohmann::json section = ServiceSettings::Section("firebase");
    App::Options o;
    std::string status = ServiceSettings::String(section, "dependencyStatus", "Available");
    if (auto parsed = DependencyStatusFromString(status)) {
        o.status = *parsed;
    } else {
        Log::Warning("Firebase stand-in: unknown dependencyStatus \"" + status + "\"; UnavailableOther is answered");
        o.status = DependencyStatus::UnavailableOther;
    }
    o.failedChecks = static_cast<int>(ServiceSettings::Integer(section, "failedChecks", 0));
    o.checkDelaySeconds = ServiceSettings::Seconds(section, "checkDelaySeconds", 0.05);
    return o;
}

}  // namespace

const char* ToString(DependencyStatus status)
{
    auto i = static_cast<int>(status);
    return i >= 0 && i < 8 ? kStatusNames[i] : "UnavailableOther";
}

std::optional<DependencyStatus> DependencyStatusFromString(std::string_view name)
{
    for (int i = 0; i < 8; ++i)
        if (name == kStatusNames[i]) return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

ServiceThread& App::Thread()
{
    static ServiceThread thread("firebase");
    return thread;
}

App* App::DefaultInstance()
{
    static App app("[DEFAULT]");
    return &app;
}

void App::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done)
{
    // Settings are read when the check is asked for, on the caller's thread.
    Options options = ReadOptions();
    {
        std::lock_guard lock(S().mutex);
        ++S().pending;
    }
    Thread().Post(
        [options, done = std::move(done)] {
            DependencyStatus status;
            {
                std::unique_lock lock(S().mutex);
                if (S().hold) {
                    ++S().onHold;
                    {
                        // The hold is the test's: frames go on meanwhile.
                        ServiceThread::OutsideWait outside;
                        S().released.wait(lock, [] { return !S().hold; });
                    }
                    --S().onHold;
                    S().idle.notify_all();
                }
                int index = S().answered++;
                status = index < options.failedChecks ? DependencyStatus::UnavailableOther : options.status;
            }
            if (done) done(status);
            std::lock_guard lock(S().mutex);
            --S().pending;
            S().idle.notify_all();
        },
        options.checkDelaySeconds);
}

void App::Configure(std::optional<Options> options)
{
    std::lock_guard lock(S().mutex);
    S().override = options;
}

void App::HoldChecks(bool hold)
{
    std::unique_lock lock(S().mutex);
    S().hold = hold;
    S().released.notify_all();
    // Released checks are under way again before the caller's next frame, which then waits for
    // them as for any answer due.
    if (!hold) S().idle.wait(lock, [] { return S().onHold == 0; });
}

int App::ChecksAnswered()
{
    std::lock_guard lock(S().mutex);
    return S().answered;
}

void App::ResetCheckCount()
{
    std::lock_guard lock(S().mutex);
    S().answered = 0;
}

void App::WaitIdle()
{
    // Checks not yet due are answered now rather than at their time on the game's clock.
    Thread().WaitIdle();
    std::unique_lock lock(S().mutex);
    S().idle.wait(lock, [] { return S().pending == 0; });
}

}  // namespace sdk::firebase
