#include "engine/core/Time.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace engine {
namespace {
Time* g_current = nullptr;
std::atomic<ClockEvents::Listener> g_clockListener{nullptr};
}  // namespace

void ClockEvents::SetListener(Listener listener) { g_clockListener = listener; }

void ClockEvents::Raise(Kind kind, bool simulated, double now)
{
    if (Listener listener = g_clockListener.load()) listener(kind, simulated, now);
}

double RealClock::Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - _origin).count();
}

Time& Time::Current()
{
    assert(g_current && "no engine is running");
    return *g_current;
}

void Time::SetCurrent(Time* t) { g_current = t; }

void Time::BeginFrame(double realNow)
{
    double real = _lastReal < 0 ? 0.0 : std::max(0.0, realNow - _lastReal);
    _lastReal = realNow;
    unscaledDeltaTime = static_cast<float>(real);
    unscaledTime += real;
    float capped = std::min(unscaledDeltaTime, maximumDeltaTime);
    deltaTime = capped * std::max(0.0f, timeScale);
    time += deltaTime;
    ++frameCount;
}

}  // namespace engine
