// Stand-in for the service suite's app object: the dependency check that every service of the
// suite waits for, and the default app it then hands out. The check is answered from the suite's
// own thread after a short delay; the settings section "firebase" can make it slow or failing:
//
//     "firebase": { "dependencyStatus": "Available",  // the answer once the failures below are used
//                   "failedChecks": 0,                // this many checks fail first (UnavailableOther)
//                   "checkDelaySeconds": 0.05 }
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/common/ServiceThread.h"

namespace sdk::firebase {

/// The check's answer; 0 means every dependency is there.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);
std::optional<DependencyStatus> DependencyStatusFromString(std::string_view name);

class App {
public:
    /// Checks (and would fix) the suite's dependencies. `done` runs on the suite's thread, never
    /// inside this call. Any thread.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    /// The default app. The handle exists from the start, as on the real suite; using the services
    /// before a successful check is the caller's mistake to avoid.
    static App* DefaultInstance();
    const std::string& Name() const { return _name; }

    /// Settings that replace the file's (tests, tools); nullopt returns to the file.
    struct Options {
        DependencyStatus status = DependencyStatus::Available;
        int failedChecks = 0;
        double checkDelaySeconds = 0;
    };
    static void Configure(std::optional<Options> options);
    /// While held, checks that come due wait unanswered until the hold is released. Lets a test
    /// put several callers in front of one pending check without racing the clock.
    static void HoldChecks(bool hold);
    /// Checks answered so far in this process (failed ones included).
    static int ChecksAnswered();
    /// Starts counting failed checks from zero again (tests).
    static void ResetCheckCount();
    /// Blocks until every posted check has been answered (tests, tear-down). Releases no hold.
    static void WaitIdle();

private:
    /// The thread the checks are answered on; a held check blocks only this one.
    static ServiceThread& Thread();
    explicit App(std::string name) : _name(std::move(name)) {}
    std::string _name;
};

}  // namespace sdk::firebase
