// A scene, its clock and time, and a routine scheduler, driven by hand one frame at a time in the
// engine's order: start hooks, Update, routines, LateUpdate, deferred destruction.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace routine_test {

struct RoutineWorld {
    engine::SimulatedClock clock{1.0 / 60.0};
    engine::Time time;
    engine::Scene scene;
    engine::RoutineScheduler scheduler;  // declared last: its frames go before the scene they point at

    RoutineWorld()
    {
        engine::Time::SetCurrent(&time);
        engine::Scene::SetActive(&scene);
        engine::RoutineScheduler::SetCurrent(&scheduler);
        // The first frame has no delta (there is no previous one); start the tests after it so that
        // every frame they see lasts the clock's frame time.
        Frame();
    }
    ~RoutineWorld()
    {
        scheduler.Clear();
        engine::RoutineScheduler::SetCurrent(nullptr);
        engine::Scene::SetActive(nullptr);
        engine::Time::SetCurrent(nullptr);
    }
    RoutineWorld(const RoutineWorld&) = delete;
    RoutineWorld& operator=(const RoutineWorld&) = delete;

    void Frame()
    {
        clock.BeginFrame();
        time.BeginFrame(clock.Now());
        scene.RunPendingStarts();
        scene.RunUpdate();
        scheduler.Tick();
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Frame();
    }
    int frame() const { return time.frameCount; }
};

class RoutineTest : public ::testing::Test, public RoutineWorld {};

/// Counts its live copies: a routine frame holding one shows whether the frame was freed.
struct Probe {
    explicit Probe(int* alive) : alive(alive) { ++*alive; }
    Probe(const Probe& o) : alive(o.alive) { ++*alive; }
    Probe& operator=(const Probe&) = delete;
    ~Probe() { --*alive; }
    int* alive;
};

/// An owner that does nothing by itself.
struct Holder : engine::Component {};

/// "label@frame": where each step of a routine ran.
inline void Mark(std::vector<std::string>* log, const std::string& label)
{
    log->push_back(label + "@" + std::to_string(engine::Time::Current().frameCount));
}
inline std::string At(const std::string& label, int frame) { return label + "@" + std::to_string(frame); }

}  // namespace routine_test
