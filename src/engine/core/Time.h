// Game time (scaled) and real time (unscaled) of the frame loop, and the clocks that drive it.
#pragma once

#include <chrono>
#include <memory>

namespace engine {

/// Where real time comes from: the machine's steady clock, or a simulated one for tests and tools.
class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since an arbitrary origin.
    virtual double Now() = 0;
    /// Called once at the start of every frame; a simulated clock advances here.
    virtual void BeginFrame() {}
};

class RealClock : public Clock {
public:
    double Now() override;

private:
    std::chrono::steady_clock::time_point _origin = std::chrono::steady_clock::now();
};

/// Each frame lasts exactly frameTime seconds of real time, whatever the CPU takes.
class SimulatedClock : public Clock {
public:
    explicit SimulatedClock(double frameTime = 1.0 / 60.0) : _frameTime(frameTime) {}
    double Now() override { return _now; }
    void BeginFrame() override { _now += _frameTime; }
    void SetFrameTime(double t) { _frameTime = t; }
    double FrameTime() const { return _frameTime; }
    /// Moves real time on without a frame (time spent in the background, say).
    void Advance(double seconds) { _now += seconds; }

private:
    double _frameTime;
    double _now = 0;
};

/// The running engine's clock as threads off the frame loop see it (the outside services'
/// stand-ins): under a simulated clock their delays must follow it, not the machine's, or a fast
/// run would see every service answer late. The engine raises these on the frame loop's thread.
class ClockEvents {
public:
    enum class Kind { Started, Frame, Ended };
    /// simulated: the engine runs on a SimulatedClock; now: its Now() (meaningful when simulated).
    using Listener = void (*)(Kind kind, bool simulated, double now);
    /// One listener for the process; null removes it.
    static void SetListener(Listener listener);
    static void Raise(Kind kind, bool simulated, double now);
};

/// The frame's times. One instance per engine, reached through Time::Current() by game code.
class Time {
public:
    static Time& Current();
    static void SetCurrent(Time* t);

    float deltaTime = 0;           ///< game seconds of this frame (scaled, capped by maximumDeltaTime)
    float unscaledDeltaTime = 0;   ///< real seconds of this frame
    double time = 0;               ///< game seconds since start
    double unscaledTime = 0;       ///< real seconds since start
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  ///< the physics step: 50 Hz
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0;          ///< game time of the last fixed step
    int frameCount = 0;
    bool inFixedStep = false;

    /// Starts a frame: reads the clock and works out both deltas. Returns the game delta.
    void BeginFrame(double realNow);

private:
    double _lastReal = -1;
};

}  // namespace engine
