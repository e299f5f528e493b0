#include "engine/runtime/Engine.h"

#include <cassert>

#include "engine/core/FrameProfile.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routine.h"
#include "engine/storage/DataFolder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {
namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(EngineOptions options) : _options(std::move(options))
{
    assert(!g_engine && "one engine at a time");
    g_engine = this;
    if (_options.simulatedClock) {
        auto sim = std::make_unique<SimulatedClock>(_options.frameTime);
        _simulated = sim.get();
        _clock = std::move(sim);
    } else {
        _clock = std::make_unique<RealClock>();
    }
    Random::InitState(_options.seed);
    if (!_options.dataDir.empty()) DataFolder::Set(_options.dataDir);

    Time::SetCurrent(&_time);
    Input::SetCurrent(&_input);
    _physics = std::make_unique<physics::PhysicsWorld>();
    physics::PhysicsWorld::SetCurrent(_physics.get());
    _routines = std::make_unique<RoutineScheduler>();
    RoutineScheduler::SetCurrent(_routines.get());
    _tweens = std::make_unique<tween::TweenManager>();
    tween::TweenManager::SetCurrent(_tweens.get());
    _scene = std::make_unique<Scene>();
    Scene::SetActive(_scene.get());
    _scenes = std::make_unique<SceneManager>(*_scene);
    SceneManager::SetCurrent(_scenes.get());
    ClockEvents::Raise(ClockEvents::Kind::Started, _simulated != nullptr, _clock->Now());
}

Engine::~Engine()
{
    // Routines and tweens go first: their frames and callbacks may point at scene objects.
    _routines->Clear();
    _tweens->KillAll();
    _scenes.reset();
    SceneManager::SetCurrent(nullptr);
    _scene.reset();
    Scene::SetActive(nullptr);
    _tweens.reset();
    tween::TweenManager::SetCurrent(nullptr);
    _routines.reset();
    RoutineScheduler::SetCurrent(nullptr);
    _physics.reset();
    physics::PhysicsWorld::SetCurrent(nullptr);
    Input::SetCurrent(nullptr);
    Time::SetCurrent(nullptr);
    g_engine = nullptr;
    ClockEvents::Raise(ClockEvents::Kind::Ended, _simulated != nullptr, _clock->Now());
}

Engine& Engine::Current()
{
    assert(g_engine && "no engine is running");
    return *g_engine;
}

void Engine::RunFrame()
{
    using P = FrameProfile;
    // Input.
    {
        P::Scope scope(P::Input);
        _clock->BeginFrame();
        // Work the outside services had due by now is done before the frame looks for their answers.
        ClockEvents::Raise(ClockEvents::Kind::Frame, _simulated != nullptr, _clock->Now());
        _time.BeginFrame(_clock->Now());
        if (inputHook) inputHook();
        _input.BeginFrame();
    }
    // The interface takes its touches first: a press on a button never reaches the board.
    {
        P::Scope scope(P::Interface);
        ui::UIEventSystem::ProcessCurrent();
    }
    {
        P::Scope scope(P::Starts);
        _scene->RunPendingStarts();
    }

    // Fixed physics steps: catch game time up in 50 Hz steps. deltaTime is capped per frame, which
    // bounds the steps of a long frame.
    const float frameDelta = _time.deltaTime;
    _fixedAccumulator += frameDelta;
    while (_fixedAccumulator >= _time.fixedDeltaTime - 1e-6) {
        _fixedAccumulator -= _time.fixedDeltaTime;
        _time.inFixedStep = true;
        _time.deltaTime = _time.fixedDeltaTime;  // as FixedUpdate hooks expect
        {
            P::Scope scope(P::FixedHooks);
            _scene->RunFixedUpdate();
        }
        {
            P::Scope scope(P::Physics);
            _physics->Step(_time.fixedDeltaTime);
        }
        if (P* profile = P::Current()) ++profile->fixedSteps;
        _time.fixedTime += _time.fixedDeltaTime;
        _time.inFixedStep = false;
    }
    if (_fixedAccumulator < 0) _fixedAccumulator = 0;
    _time.deltaTime = frameDelta;

    // Per-frame hooks, routines, tweens, late hooks.
    {
        P::Scope scope(P::Starts);
        _scene->RunPendingStarts();
    }
    {
        P::Scope scope(P::Update);
        _scene->RunUpdate();
    }
    {
        P::Scope scope(P::Routines);
        _routines->Tick();
    }
    {
        P::Scope scope(P::Tweens);
        _tweens->Update(_time.deltaTime, _time.unscaledDeltaTime);
    }
    {
        P::Scope scope(P::LateUpdate);
        _scene->RunLateUpdate();
    }

    if (renderHook) {
        P::Scope scope(P::Render);
        renderHook();
    }
    {
        P::Scope scope(P::Destroyed);
        _scene->FlushDestroyed();
    }
    {
        P::Scope scope(P::SceneLoads);
        _scenes->EndOfFrame();
    }
}

void Engine::RunFrames(int n)
{
    for (int i = 0; i < n; ++i) RunFrame();
}

void Engine::RunFor(double seconds)
{
    double end = _clock->Now() + seconds - 1e-9;
    while (_clock->Now() < end) RunFrame();
}

bool Engine::RunUntil(const std::function<bool()>& pred, double maxSeconds)
{
    double end = _clock->Now() + maxSeconds;
    while (!pred()) {
        if (_clock->Now() >= end) return pred();
        RunFrame();
    }
    return true;
}

void Engine::SetApplicationPaused(bool paused) { _scene->BroadcastApplicationPause(paused); }

}  // namespace engine
