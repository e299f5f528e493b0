// Stand-in for the attribution service: initialised with a dev key and an app id, started, then
// sent named events with text parameters. Everything it receives after the start is appended, on
// its own thread, as JSON lines to its channel file (default "analytics/appsflyer.jsonl"; settings
// section "appsflyer", key "eventsFile"):
//
//     {"time":"…Z","kind":"event","event":"ad_views_5","appsflyer_id":"…","params":{}}
//
// Its device id is made once per install and kept in the data folder ("appsflyer-id"). Events sent
// before the start, like the real SDK's, go nowhere.
#pragma once

#include <map>
#include <string>

namespace sdk::appsflyer {

class AppsFlyer {
public:
    /// Main thread. Both texts must be non-empty for the start to take.
    static void InitSDK(const std::string& devKey, const std::string& appId);
    static void StartSDK();
    static bool IsStarted();
    /// Any thread; fire and forget.
    static void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
    /// This install's id; the same on every run.
    static std::string GetAppsFlyerId();
    /// The messaging token that lets the service see an uninstall.
    static void UpdateServerUninstallToken(const std::string& token);

    static std::string EventsFile();
    /// Blocks until everything sent so far is written (tests).
    static void Flush();
    /// Back to a fresh process: not initialised, not started (tests).
    static void Reset();
};

}  // namespace sdk::appsflyer
