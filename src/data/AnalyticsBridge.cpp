#include "data/AnalyticsBridge.h"

#include "engine/core/Log.h"

using engine::Log;

std::function<void(const std::string&)> AnalyticsBridge::trackEvent;
std::function<void(int)> AnalyticsBridge::logSession;

void AnalyticsBridge::TrackEvent(const std::string& eventName)
{
    if (trackEvent) {
        trackEvent(eventName);
        return;
    }
    Log::Info(Log::Format("Analytics not started; event \"", eventName, "\" only logged"));
}

void AnalyticsBridge::LogSession(int sessions)
{
    if (logSession) {
        logSession(sessions);
        return;
    }
    Log::Info(Log::Format("Analytics not started; session ", sessions, " only logged"));
}
