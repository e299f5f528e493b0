// The engine instance: owns the scene and every platform module, and runs the frame in its fixed
// phases. Tests and headless tools run it on a simulated clock as fast as the CPU allows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runtime/SceneManager.h"

namespace engine {

class RoutineScheduler;
namespace tween { class TweenManager; }
namespace physics { class PhysicsWorld; }

struct EngineOptions {
    bool simulatedClock = true;
    double frameTime = 1.0 / 60.0;  ///< simulated clock only
    std::uint64_t seed = 1;
    std::string dataDir;            ///< empty: the XDG data home
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();

    /// One frame: input (the interface first) → fixed physics steps (with contact notices) → per-frame hooks →
    /// routines → tweens and delayed calls → late hooks → render → deferred destruction →
    /// scene loads that are due.
    void RunFrame();
    void RunFrames(int n);
    /// Runs frames until `seconds` of real (clock) time have passed.
    void RunFor(double seconds);
    /// Runs frames until pred() holds or `maxSeconds` of real time pass; returns pred().
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds);

    /// The app goes to the background (true) or comes back (false): OnApplicationPause hooks.
    void SetApplicationPaused(bool paused);

    Scene& scene() { return *_scene; }
    Time& time() { return _time; }
    Input& input() { return _input; }
    Clock& clock() { return *_clock; }
    /// Null when the engine runs on the real clock.
    SimulatedClock* simulatedClock() { return _simulated; }
    RoutineScheduler& routines() { return *_routines; }
    tween::TweenManager& tweens() { return *_tweens; }
    physics::PhysicsWorld& physics() { return *_physics; }
    SceneManager& scenes() { return *_scenes; }
    const EngineOptions& options() const { return _options; }

    /// Called at the start of each frame, before input is read: a device or a script queues
    /// its pointer events here.
    std::function<void()> inputHook;
    /// Called in the render phase when a renderer is attached (the window or the offscreen one).
    std::function<void()> renderHook;

private:
    EngineOptions _options;
    std::unique_ptr<Clock> _clock;
    SimulatedClock* _simulated = nullptr;
    Time _time;
    Input _input;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<RoutineScheduler> _routines;
    std::unique_ptr<tween::TweenManager> _tweens;
    std::unique_ptr<physics::PhysicsWorld> _physics;
    std::unique_ptr<SceneManager> _scenes;
    double _fixedAccumulator = 0;
};

}  // namespace engine
