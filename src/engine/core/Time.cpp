#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
Time* g_current = nullptr;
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
