// A routine belongs to its owner: it dies with it, stops when its object is switched off, and every
// way a routine can end frees its coroutine frame.
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/routine/RoutineWorld.h"

using namespace engine;
using namespace routine_test;

namespace {

using Log_ = std::vector<std::string>;

Routine C_Forever(std::string name, Log_* log, Probe probe)
{
    for (;;) {
        Mark(log, name);
        co_await NextFrame();
    }
}

/// The way game code uses routines: a member coroutine started from a hook, reading its fields.
struct Blinker : Component {
    int blinks = 0;
    int limit = 1000;
    RoutineHandle handle;
    void Start() override { handle = StartRoutine(this, C_Blink(limit)); }
    Routine C_Blink(int n)
    {
        for (int i = 0; i < n; ++i) {
            ++blinks;
            co_await WaitForSeconds(0.05f);
        }
    }
};

Routine C_SwitchesOwnerOff(GameObject* go, Log_* log, Probe probe)
{
    co_await NextFrame();
    go->SetActive(false);
    Mark(log, "switched off");
    co_await NextFrame();
    Mark(log, "never");
}

}  // namespace

TEST_F(RoutineTest, AMemberRoutineStartedFromStartRunsOnItsOwnFields)
{
    auto* b = scene.CreateGameObject("blinker")->AddComponent<Blinker>();
    b->limit = 4;
    Frame();  // Start: the first blink at once
    EXPECT_EQ(b->blinks, 1);
    Frames(3);
    EXPECT_EQ(b->blinks, 2);  // every three frames at 60 fps
    Frames(12);
    EXPECT_EQ(b->blinks, 4);
    EXPECT_FALSE(IsRunning(b->handle));
}

TEST_F(RoutineTest, ARoutineDiesWithItsOwner)
{
    struct Case {
        const char* name;
        std::function<void(Scene&, GameObject* parent, GameObject* child, Holder* owner)> destroy;
        bool parentSurvives;
    };
    const Case cases[] = {
        {"the owner component", [](Scene& s, GameObject*, GameObject*, Holder* h) { s.Destroy(h); }, true},
        {"the owner's object", [](Scene& s, GameObject*, GameObject* c, Holder*) { s.Destroy(c); }, true},
        {"a parent of the object", [](Scene& s, GameObject* p, GameObject*, Holder*) { s.Destroy(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_ log;
        int alive = 0;
        GameObject* parent = scene.CreateGameObject("parent");
        GameObject* child = scene.CreateGameObject("child", parent);
        Holder* owner = child->AddComponent<Holder>();
        RoutineHandle h = StartRoutine(owner, C_Forever("x", &log, Probe(&alive)));
        RoutineHandle free = StartRoutine(nullptr, C_Forever("free", &log, Probe(&alive)));
        Frame();
        c.destroy(scene, parent, child, owner);
        Frame();  // the destruction is carried out at the end of this frame
        EXPECT_FALSE(IsRunning(h));
        const size_t steps = log.size();
        Frame();
        EXPECT_EQ(alive, 1) << "the dead owner's frame is freed; the unowned one lives on";
        EXPECT_EQ(log.size(), steps + 1);
        EXPECT_EQ(log.back(), At("free", frame()));
        StopRoutine(h);  // stale: harmless
        StopRoutine(free);
        EXPECT_EQ(alive, 0);
        if (c.parentSurvives) scene.DestroyImmediate(parent);
    }
}

TEST_F(RoutineTest, ARoutineStopsWhenItsOwnersObjectIsSwitchedOff)
{
    struct Case {
        const char* name;
        std::function<void(GameObject* parent, GameObject* child, GameObject* sleeper)> act;
    };
    const Case cases[] = {
        {"off", [](GameObject*, GameObject* c, GameObject*) { c->SetActive(false); }},
        {"off and on again in one frame",
         [](GameObject*, GameObject* c, GameObject*) {
             c->SetActive(false);
             c->SetActive(true);
         }},
        {"parent off", [](GameObject* p, GameObject*, GameObject*) { p->SetActive(false); }},
        {"moved under an inactive object",
         [](GameObject*, GameObject* c, GameObject* sleeper) { c->transform().SetParent(&sleeper->transform()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_ log;
        int alive = 0;
        GameObject* parent = scene.CreateGameObject("parent");
        GameObject* child = scene.CreateGameObject("child", parent);
        GameObject* sleeper = scene.CreateGameObject("sleeper");
        sleeper->SetActive(false);
        Holder* owner = child->AddComponent<Holder>();
        RoutineHandle h = StartRoutine(owner, C_Forever("x", &log, Probe(&alive)));
        Frame();
        c.act(parent, child, sleeper);
        EXPECT_FALSE(IsRunning(h)) << "stopped at once";
        parent->SetActive(true);
        child->SetActive(true);
        sleeper->SetActive(true);
        ASSERT_TRUE(child->activeInHierarchy());
        const size_t steps = log.size();
        Frames(3);
        EXPECT_EQ(log.size(), steps) << "switching back on does not revive it";
        EXPECT_EQ(alive, 0);
        EXPECT_EQ(scheduler.Count(), 0u);
        scene.DestroyImmediate(parent);
        scene.DestroyImmediate(sleeper);
    }
}

TEST_F(RoutineTest, DisablingTheOwnerComponentAloneKeepsItsRoutinesRunning)
{
    Log_ log;
    int alive = 0;
    Holder* owner = scene.CreateGameObject("o")->AddComponent<Holder>();
    RoutineHandle h = StartRoutine(owner, C_Forever("x", &log, Probe(&alive)));
    owner->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(IsRunning(h));
    EXPECT_EQ(log.size(), 3u);
    StopRoutine(h);
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, ARoutineSwitchingItsOwnObjectOffFinishesTheStepThenGoes)
{
    Log_ log;
    int alive = 0;
    GameObject* go = scene.CreateGameObject("o");
    Holder* owner = go->AddComponent<Holder>();
    RoutineHandle h = StartRoutine(owner, C_SwitchesOwnerOff(go, &log, Probe(&alive)));
    Frame();
    EXPECT_EQ(log, (Log_{At("switched off", frame())}));
    EXPECT_FALSE(IsRunning(h));
    EXPECT_EQ(alive, 0) << "freed as soon as the step returned";
}

TEST_F(RoutineTest, StartingOnAnOwnerThatCannotRunIsRefused)
{
    GameObject* inactive = scene.CreateGameObject("sleeper");
    inactive->SetActive(false);
    Holder* onInactive = inactive->AddComponent<Holder>();
    Holder detached;  // on no object
    struct Case {
        const char* name;
        Component* owner;
        const char* message;
    };
    const Case cases[] = {
        {"inactive object", onInactive, "'sleeper': its owner's object is inactive"},
        {"no object", &detached, "its owner is on no object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        Log_ log;
        int alive = 0;
        RoutineHandle h = StartRoutine(c.owner, C_Forever("x", &log, Probe(&alive)));
        EXPECT_FALSE(h);
        EXPECT_TRUE(log.empty()) << "not a line of it runs";
        EXPECT_EQ(alive, 0);
        EXPECT_TRUE(capture.Contains(c.message, LogLevel::Error));
    }
}

TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatOwnersRoutines)
{
    Log_ log;
    int alive = 0;
    Holder* a = scene.CreateGameObject("a")->AddComponent<Holder>();
    Holder* b = scene.CreateGameObject("b")->AddComponent<Holder>();
    StartRoutine(a, C_Forever("a1", &log, Probe(&alive)));
    StartRoutine(b, C_Forever("b", &log, Probe(&alive)));
    StartRoutine(a, C_Forever("a2", &log, Probe(&alive)));
    StartRoutine(nullptr, C_Forever("free", &log, Probe(&alive)));
    StopAllRoutines(a);
    EXPECT_EQ(alive, 2);
    StopAllRoutines(nullptr);  // names no owner: nothing happens
    EXPECT_EQ(alive, 2);
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log_{At("b", frame()), At("free", frame())}));
    scheduler.Clear();
    EXPECT_EQ(alive, 0);
}

// [SECTION] Every way to end frees the frame

namespace {

Routine C_Ends(Probe probe)
{
    co_await NextFrame();
}

Routine C_Throws(Probe probe)
{
    co_await NextFrame();
    throw std::runtime_error("oops");
}

Routine C_ParentOf(Log_* log, Probe probe)
{
    co_await C_Forever("child", log, probe);
}

}  // namespace

TEST(RoutineFrames, EveryWayARoutineEndsFreesItsFrame)
{
    Log_ sink;
    struct Case {
        const char* name;
        std::function<void(RoutineWorld&, int* alive)> run;
    };
    const Case cases[] = {
        {"ends by itself",
         [](RoutineWorld& w, int* alive) {
             StartRoutine(nullptr, C_Ends(Probe(alive)));
             w.Frame();
         }},
        {"stopped while waiting",
         [&](RoutineWorld&, int* alive) { StopRoutine(StartRoutine(nullptr, C_Forever("x", &sink, Probe(alive)))); }},
        {"owner destroyed",
         [&](RoutineWorld& w, int* alive) {
             Holder* h = w.scene.CreateGameObject("o")->AddComponent<Holder>();
             StartRoutine(h, C_Forever("x", &sink, Probe(alive)));
             w.scene.Destroy(h->gameObject());
             w.Frames(2);
         }},
        {"owner switched off",
         [&](RoutineWorld& w, int* alive) {
             Holder* h = w.scene.CreateGameObject("o")->AddComponent<Holder>();
             StartRoutine(h, C_Forever("x", &sink, Probe(alive)));
             h->gameObject()->SetActive(false);
             w.Frame();
         }},
        {"cleared",
         [&](RoutineWorld& w, int* alive) {
             StartRoutine(nullptr, C_Forever("x", &sink, Probe(alive)));
             w.scheduler.Clear();
         }},
        {"scheduler destroyed",
         [&](RoutineWorld&, int* alive) {
             auto own = std::make_unique<RoutineScheduler>();
             own->StartRoutine(nullptr, C_Forever("x", &sink, Probe(alive)));
             own.reset();
         }},
        {"start refused",
         [&](RoutineWorld& w, int* alive) {
             GameObject* go = w.scene.CreateGameObject("off");
             go->SetActive(false);
             LogCapture quiet;
             StartRoutine(go->AddComponent<Holder>(), C_Forever("x", &sink, Probe(alive)));
         }},
        {"nested child stopped with its parent",
         [&](RoutineWorld&, int* alive) { StopRoutine(StartRoutine(nullptr, C_ParentOf(&sink, Probe(alive)))); }},
        {"threw",
         [](RoutineWorld& w, int* alive) {
             LogCapture quiet;
             StartRoutine(nullptr, C_Throws(Probe(alive)));
             w.Frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int alive = 0;
        {
            RoutineWorld world;
            c.run(world, &alive);
            EXPECT_EQ(alive, 0);
            EXPECT_EQ(world.scheduler.Count(), 0u);
        }
        EXPECT_EQ(alive, 0);
    }
}
