// When waits end: the frame a routine goes on in, under game time, real time and time scales.
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/routine/RoutineWorld.h"

using namespace engine;
using namespace routine_test;

namespace {

enum class WaitOn { Frame, GameSeconds, RealSeconds };

Routine C_WaitOnce(WaitOn kind, float seconds, int* landed)
{
    switch (kind) {
    case WaitOn::Frame: co_await NextFrame(); break;
    case WaitOn::GameSeconds: co_await WaitForSeconds(seconds); break;
    case WaitOn::RealSeconds: co_await WaitForSecondsRealtime(seconds); break;
    }
    *landed = Time::Current().frameCount;
}

Routine C_Inner(std::vector<std::string>* log)
{
    Mark(log, "inner0");
    co_await NextFrame();
    Mark(log, "inner1");
}

Routine C_Outer(std::vector<std::string>* log)
{
    co_await NextFrame();
    Mark(log, "outer");
    StartRoutine(nullptr, C_Inner(log));
    Mark(log, "outer after start");
}

Routine C_Condition(bool until, std::function<bool()> condition, int* landed)
{
    if (until)
        co_await WaitUntil(std::move(condition));
    else
        co_await WaitWhile(std::move(condition));
    *landed = Time::Current().frameCount;
}

struct TimingCase {
    const char* name;
    double frameTime;
    float timeScale;
    WaitOn wait;
    float seconds;
    int framesLater;  ///< after the frame the wait began in; -1: not within 600 frames
};

const TimingCase kTimingCases[] = {
    {"NextFrame", 1.0 / 60, 1, WaitOn::Frame, 0, 1},
    {"ZeroSeconds", 1.0 / 60, 1, WaitOn::GameSeconds, 0, 1},
    {"NegativeSeconds", 1.0 / 60, 1, WaitOn::GameSeconds, -1, 1},
    {"LessThanAFrame", 1.0 / 60, 1, WaitOn::GameSeconds, 0.01f, 1},
    {"ExactlyOneFrame", 1.0 / 60, 1, WaitOn::GameSeconds, 1.0f / 60, 1},
    {"JustOverOneFrame", 1.0 / 60, 1, WaitOn::GameSeconds, 0.017f, 2},
    {"TenthAt60fps", 1.0 / 60, 1, WaitOn::GameSeconds, 0.1f, 6},
    {"JustOverATenthAt60fps", 1.0 / 60, 1, WaitOn::GameSeconds, 0.101f, 7},
    {"OneSecondAt60fps", 1.0 / 60, 1, WaitOn::GameSeconds, 1.0f, 60},
    // 0.1f summed three times falls a hair short of 0.3f; rounding must not cost a frame.
    {"WholeFramesAt10fps", 0.1, 1, WaitOn::GameSeconds, 0.3f, 3},
    {"HalfSpeed", 1.0 / 60, 0.5f, WaitOn::GameSeconds, 0.1f, 12},
    {"DoubleSpeed", 1.0 / 60, 2, WaitOn::GameSeconds, 0.1f, 3},
    {"FrozenGameTime", 1.0 / 60, 0, WaitOn::GameSeconds, 0.1f, -1},
    {"FrozenZeroSeconds", 1.0 / 60, 0, WaitOn::GameSeconds, 0, 1},
    {"FrozenNextFrame", 1.0 / 60, 0, WaitOn::Frame, 0, 1},
    {"RealTimeWhileFrozen", 1.0 / 60, 0, WaitOn::RealSeconds, 0.1f, 6},
    {"RealTimeAtHalfSpeed", 1.0 / 60, 0.5f, WaitOn::RealSeconds, 0.1f, 6},
    {"RealZeroSeconds", 1.0 / 60, 1, WaitOn::RealSeconds, 0, 1},
    // Two frames a second: game time is capped at a third of a second per frame, real time is not.
    {"LongFramesCapGameTime", 0.5, 1, WaitOn::GameSeconds, 1.0f, 3},
    {"LongFramesRealTime", 0.5, 1, WaitOn::RealSeconds, 1.0f, 2},
    {"NaNSecondsWaitsOneFrame", 1.0 / 60, 1, WaitOn::GameSeconds, std::numeric_limits<float>::quiet_NaN(), 1},
};

class WaitTiming : public ::testing::TestWithParam<TimingCase>, public RoutineWorld {};

}  // namespace

TEST_P(WaitTiming, LandsOnTheRightFrame)
{
    const TimingCase& c = GetParam();
    LogCapture quiet;  // the NaN case warns
    clock.SetFrameTime(c.frameTime);
    time.timeScale = c.timeScale;
    const int start = frame();
    int landed = -1;
    StartRoutine(nullptr, C_WaitOnce(c.wait, c.seconds, &landed));
    EXPECT_EQ(landed, -1) << "no wait ends inside the call that starts it";
    for (int i = 0; i < 600 && landed < 0; ++i) Frame();
    EXPECT_EQ(landed < 0 ? -1 : landed - start, c.framesLater);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitTiming, ::testing::ValuesIn(kTimingCases),
                         [](const ::testing::TestParamInfo<TimingCase>& i) { return std::string(i.param.name); });

TEST_F(RoutineTest, NaNSecondsAreReported)
{
    LogCapture log;
    int landed = -1;
    StartRoutine(nullptr, C_WaitOnce(WaitOn::GameSeconds, std::nanf(""), &landed));
    EXPECT_TRUE(log.Contains("WaitForSeconds(NaN)", LogLevel::Warning));
}

TEST_F(RoutineTest, TimeScaleZeroPausesGameTimeWaitsAndRealTimeWaitsGoOn)
{
    const int start = frame();
    int game = -1, real = -1;
    StartRoutine(nullptr, C_WaitOnce(WaitOn::GameSeconds, 0.1f, &game));
    StartRoutine(nullptr, C_WaitOnce(WaitOn::RealSeconds, 0.1f, &real));
    Frames(3);  // half the wait
    time.timeScale = 0;
    Frames(100);
    EXPECT_EQ(real, start + 6);
    EXPECT_EQ(game, -1);
    time.timeScale = 1;
    Frames(10);
    EXPECT_EQ(game, start + 106) << "the frozen frames did not count";
}

TEST_F(RoutineTest, ResumesBetweenUpdateAndLateUpdate)
{
    struct PhaseProbe : Component {
        const int* landed = nullptr;
        int seenInUpdate = -1, seenInLateUpdate = -1;
        void Update() override { seenInUpdate = *landed; }
        void LateUpdate() override { seenInLateUpdate = *landed; }
    };
    int landed = -1;
    auto* probe = scene.CreateGameObject("probe")->AddComponent<PhaseProbe>();
    probe->landed = &landed;
    Frame();
    const int start = frame();
    StartRoutine(nullptr, C_WaitOnce(WaitOn::Frame, 0, &landed));
    Frame();
    EXPECT_EQ(landed, start + 1);
    EXPECT_EQ(probe->seenInUpdate, -1) << "Update runs before the routines";
    EXPECT_EQ(probe->seenInLateUpdate, start + 1) << "LateUpdate runs after them";
}

TEST_F(RoutineTest, AWaitBegunInUpdateEndsNextFrameNotInTheSameRoutinesPhase)
{
    struct Starter : Component {
        int* landed = nullptr;
        int startedIn = -1;
        void Update() override
        {
            if (startedIn >= 0) return;
            startedIn = Time::Current().frameCount;
            StartRoutine(this, C_WaitOnce(WaitOn::Frame, 0, landed));
        }
    };
    int landed = -1;
    auto* s = scene.CreateGameObject("starter")->AddComponent<Starter>();
    s->landed = &landed;
    Frame();  // Update starts the routine, the routines phase follows
    ASSERT_EQ(s->startedIn, frame());
    EXPECT_EQ(landed, -1);
    Frame();
    EXPECT_EQ(landed, s->startedIn + 1);
}

TEST_F(RoutineTest, ARoutineStartedByAnotherDuringTheRoutinesPhaseWaitsForTheNextFrame)
{
    std::vector<std::string> log;
    const int start = frame();
    StartRoutine(nullptr, C_Outer(&log));
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{At("outer", start + 1), At("inner0", start + 1),
                                             At("outer after start", start + 1), At("inner1", start + 2)}));
}

TEST_F(RoutineTest, ConditionsAreAskedOncePerFrameFromTheNextFrameOn)
{
    struct Case {
        const char* name;
        bool until;
        bool holdsFromStart;
        int flipAfterFrames;  // the condition's value flips after this many frames
        int framesLater;
    };
    const Case cases[] = {
        {"UntilBecomesTrue", true, false, 3, 4},
        {"UntilAlreadyTrue", true, true, 1000, 1},
        {"WhileBecomesFalse", false, true, 3, 4},
        {"WhileAlreadyFalse", false, false, 1000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool value = c.holdsFromStart;
        int calls = 0, landed = -1;
        const int start = frame();
        StartRoutine(nullptr, C_Condition(c.until, [&] { ++calls; return value; }, &landed));
        EXPECT_EQ(calls, 0) << "not asked in the frame the wait began in";
        for (int i = 1; i <= 10 && landed < 0; ++i) {
            if (i == c.flipAfterFrames + 1) value = !value;
            Frame();
            EXPECT_EQ(calls, i);
        }
        EXPECT_EQ(landed - start, c.framesLater);
        Frames(2);
        EXPECT_EQ(calls, c.framesLater) << "not asked once the wait is over";
    }
}

TEST_F(RoutineTest, WaitsWithoutAConditionWarnAndWaitOneFrame)
{
    LogCapture log;
    const int start = frame();
    int until = -1, whileLanded = -1;
    StartRoutine(nullptr, C_Condition(true, nullptr, &until));
    StartRoutine(nullptr, C_Condition(false, std::function<bool()>{}, &whileLanded));
    EXPECT_TRUE(log.Contains("WaitUntil without a condition", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("WaitWhile without a condition", LogLevel::Warning));
    Frame();
    EXPECT_EQ(until, start + 1);
    EXPECT_EQ(whileLanded, start + 1);
}
