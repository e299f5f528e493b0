#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameProfile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/tween/DOVirtual.h"
#include "harness/HeadlessEngine.h"

using namespace engine;
using testing_support::HeadlessEngineTest;

namespace {
std::vector<std::string>* g_log = nullptr;
void Say(const std::string& s) { if (g_log) g_log->push_back(s); }

struct PhaseProbe : Component {
    void FixedUpdate() override { Say("fixed"); }
    void Update() override
    {
        Say("update");
        if (!started) {
            started = true;
            StartRoutine(this, Loop());
            tween::DOVirtual::DelayedCall(0, [] { Say("delayed call"); }, false).SetLoops(-1);
        }
    }
    void LateUpdate() override { Say("late"); }
    void OnDestroy() override { Say("destroyed"); }
    Routine Loop()
    {
        for (;;) {
            co_await NextFrame();
            Say("routine");
        }
    }
    bool started = false;
};
}  // namespace

using Frame = HeadlessEngineTest;

TEST_F(Frame, PhasesRunInTheirFixedOrder)
{
    std::vector<std::string> log;
    g_log = &log;
    engine->simulatedClock()->SetFrameTime(0.02);  // exactly one 50 Hz step per frame
    auto* probe = scene().CreateGameObject("probe")->AddComponent<PhaseProbe>();
    engine->renderHook = [] { Say("render"); };
    RunFrames(2);  // the first frame has no time step; the second starts the routine and the call
    log.clear();
    RunFrame();
    scene().Destroy(probe->gameObject());
    engine->RunFrame();
    g_log = nullptr;
    // Once its destruction is asked for, the object's hooks are skipped, while its routine lives
    // until the destruction is carried out at the end of the frame.
    std::vector<std::string> want{"fixed", "update", "routine", "delayed call", "late", "render",
                                  "routine", "delayed call", "render", "destroyed"};
    EXPECT_EQ(log, want);
}

TEST_F(Frame, FixedStepsCatchUpWithGameTime)
{
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* c = scene().CreateGameObject("c")->AddComponent<Counter>();
    engine->simulatedClock()->SetFrameTime(1.0 / 60.0);
    RunFor(3.0);
    EXPECT_NEAR(c->fixed, 150, 1);  // 50 Hz for 3 s
    engine->time().timeScale = 0;
    int before = c->fixed;
    RunFor(1.0);
    EXPECT_EQ(c->fixed, before) << "no physics while game time stands still";
    engine->time().timeScale = 1;
    engine->simulatedClock()->SetFrameTime(2.0);  // a stall: the frame delta is capped
    RunFrame();
    EXPECT_LE(c->fixed - before, 17);
}

TEST_F(Frame, SceneLoadReplacesEverythingButKeptObjects)
{
    SceneManager::Register(90, "A", [](Scene& s) { s.CreateGameObject("fromA"); });
    SceneManager::Register(91, "B", [](Scene& s) { s.CreateGameObject("fromB"); });
    engine->scenes().LoadScene(90);
    RunFrame();
    ASSERT_NE(scene().Find("fromA"), nullptr);
    scene().DontDestroyOnLoad(scene().CreateGameObject("kept"));
    auto op = engine->scenes().LoadSceneAsync(91);
    op->allowSceneActivation = false;
    RunFrames(10);
    EXPECT_FALSE(op->isDone);
    EXPECT_NEAR(op->progress, 0.9f, 1e-6);
    EXPECT_NE(scene().Find("fromA"), nullptr) << "held back until activation is allowed";
    op->allowSceneActivation = true;
    RunFrame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(scene().Find("fromA"), nullptr);
    EXPECT_NE(scene().Find("fromB"), nullptr);
    EXPECT_NE(scene().Find("kept"), nullptr);
    EXPECT_EQ(engine->scenes().ActiveSceneName(), "B");
}

TEST_F(Frame, PointerScriptPressesMovesAndReleasesOnFramesOfTheirOwn)
{
    struct Watch : Component {
        std::vector<std::string> seen;
        void Update() override
        {
            auto& in = Input::Current();
            if (in.PointerDown()) seen.push_back("down");
            if (in.PointerHeld() && !in.PointerDown()) seen.push_back("held " + std::to_string(int(in.PointerPosition().x)));
            if (in.PointerUp()) seen.push_back("up");
        }
    };
    auto* w = scene().CreateGameObject("w")->AddComponent<Watch>();
    pointer->Press({0, 0}).MoveTo({30, 0}, 3).Release();
    RunFrames(7);
    EXPECT_TRUE(pointer->Done());
    std::vector<std::string> want{"down", "held 10", "held 20", "held 30", "up"};
    EXPECT_EQ(w->seen, want);
}

TEST_F(Frame, ProfileTellsWhichPhaseTookTheTimeAndHowManyStepsRan)
{
    // An Update that burns a millisecond of this thread's CPU.
    struct Busy : Component {
        void Update() override
        {
            const double end = FrameProfile::ThreadCpuMs() + 1.0;
            while (FrameProfile::ThreadCpuMs() < end) {
            }
        }
    };
    scene().CreateGameObject("busy")->AddComponent<Busy>();
    RunFrame();
    FrameProfile profile;
    FrameProfile::SetCurrent(&profile);
    std::vector<int> steps;
    for (int i = 0; i < 6; ++i) {
        profile.Clear();
        RunFrame();
        steps.push_back(profile.fixedSteps);
        EXPECT_GE(profile.phaseMs[FrameProfile::Update], 1.0);
        EXPECT_LT(profile.phaseMs[FrameProfile::Physics], profile.phaseMs[FrameProfile::Update]);
    }
    FrameProfile::SetCurrent(nullptr);
    int total = 0;
    for (int n : steps) total += n;
    EXPECT_EQ(total, 5) << "50 Hz steps over six 60 Hz frames";
    for (int n : steps) EXPECT_LE(n, 1);
    profile.Clear();
    RunFrame();
    EXPECT_EQ(profile.phaseMs[FrameProfile::Update], 0) << "nothing is measured without a current profile";
}
