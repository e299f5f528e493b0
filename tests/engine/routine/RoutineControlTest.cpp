// Starting, nesting, stopping, suspending and resuming routines, and handles that outlive them.
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/routine/RoutineWorld.h"

using namespace engine;
using namespace routine_test;

namespace {

using Log_ = std::vector<std::string>;

Routine C_TwoSteps(Log_* log)
{
    Mark(log, "a");
    co_await NextFrame();
    Mark(log, "b");
}

Routine C_NeverWaits(Log_* log)
{
    Mark(log, "only");
    co_return;
}

/// Marks every frame until stopped.
Routine C_Forever(std::string name, Log_* log, Probe probe)
{
    for (;;) {
        Mark(log, name);
        co_await NextFrame();
    }
}

Routine C_Child(Log_* log, Probe probe)
{
    Mark(log, "c0");
    co_await NextFrame();
    Mark(log, "c1");
    co_await WaitForSeconds(0.1f);
    Mark(log, "c2");
}

Routine C_Parent(Log_* log, Probe probe)
{
    Mark(log, "p0");
    co_await C_Child(log, probe);
    Mark(log, "p1");
    co_await NextFrame();
    Mark(log, "p2");
}

Routine C_ParentOfInstant(Log_* log)
{
    Mark(log, "p0");
    co_await C_NeverWaits(log);
    Mark(log, "p1");
    co_await NextFrame();
    Mark(log, "p2");
}

Routine C_Grandchild(Log_* log, Probe probe)
{
    Mark(log, "g0");
    co_await WaitForSeconds(10);
    Mark(log, "g1");
}

Routine C_Middle(Log_* log, Probe probe)
{
    co_await C_Grandchild(log, probe);
    Mark(log, "m1");
}

Routine C_Top(Log_* log, Probe probe)
{
    co_await C_Middle(log, probe);
    Mark(log, "t1");
}

Routine C_ThrowsAfterAFrame(Log_* log, Probe probe)
{
    co_await NextFrame();
    Mark(log, "before throw");
    throw std::runtime_error("bad board");
}

Routine C_ParentOfThrower(Log_* log, Probe probe)
{
    co_await C_ThrowsAfterAFrame(log, probe);
    Mark(log, "parent went on");
}

Routine C_WaitGame(float seconds, int* landed)
{
    co_await WaitForSeconds(seconds);
    *landed = Time::Current().frameCount;
}

Routine C_WaitFrame(int* landed)
{
    co_await NextFrame();
    *landed = Time::Current().frameCount;
}

}  // namespace

// [SECTION] Starting

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall)
{
    Log_ log;
    const int start = frame();
    RoutineHandle h = StartRoutine(nullptr, C_TwoSteps(&log));
    EXPECT_EQ(log, (Log_{At("a", start)}));
    EXPECT_TRUE(IsRunning(h));
    Frame();
    EXPECT_EQ(log, (Log_{At("a", start), At("b", start + 1)}));
    EXPECT_FALSE(IsRunning(h));
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsEndsInsideTheStartCall)
{
    Log_ log;
    RoutineHandle h = StartRoutine(nullptr, C_NeverWaits(&log));
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(h) << "a handle is given even so";
    EXPECT_FALSE(IsRunning(h));
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatIsNotStartedRunsNothing)
{
    Log_ log;
    int alive = 0;
    {
        Routine r = C_Forever("x", &log, Probe(&alive));
        EXPECT_EQ(alive, 1);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, StartingAnEmptyRoutineWarns)
{
    LogCapture log;
    Log_ steps;
    Routine r = C_TwoSteps(&steps);
    Routine taken = std::move(r);
    EXPECT_FALSE(StartRoutine(nullptr, std::move(r)));
    EXPECT_TRUE(log.Contains("empty", LogLevel::Warning));
}

TEST_F(RoutineTest, StartingWithoutASchedulerLogsAndRunsNothing)
{
    RoutineScheduler::SetCurrent(nullptr);
    LogCapture log;
    Log_ steps;
    EXPECT_FALSE(StartRoutine(nullptr, C_TwoSteps(&steps)));
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(log.Contains("no routine scheduler", LogLevel::Error));
    StopRoutine(RoutineHandle{1, 1});  // the other calls do nothing
    EXPECT_FALSE(IsRunning(RoutineHandle{1, 1}));
    RoutineScheduler::SetCurrent(&scheduler);
}

// [SECTION] Nested routines

TEST_F(RoutineTest, ANestedRoutineRunsToItsEndBeforeTheParentGoesOn)
{
    Log_ log;
    int alive = 0;
    const int s = frame();
    StartRoutine(nullptr, C_Parent(&log, Probe(&alive)));
    EXPECT_EQ(log, (Log_{At("p0", s), At("c0", s)})) << "the child's first step runs at once";
    Frames(10);
    EXPECT_EQ(log, (Log_{At("p0", s), At("c0", s), At("c1", s + 1), At("c2", s + 7), At("p1", s + 7),
                         At("p2", s + 8)}));
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, AParentGoesOnAtOnceAfterAChildThatNeverWaits)
{
    Log_ log;
    const int s = frame();
    StartRoutine(nullptr, C_ParentOfInstant(&log));
    EXPECT_EQ(log, (Log_{At("p0", s), At("only", s), At("p1", s)}));
    Frame();
    EXPECT_EQ(log.back(), At("p2", s + 1));
}

TEST_F(RoutineTest, StoppingAParentFreesTheWholeChainAndTheChildrenNeverGoOn)
{
    Log_ log;
    int alive = 0;
    RoutineHandle h = StartRoutine(nullptr, C_Top(&log, Probe(&alive)));
    EXPECT_EQ(log.size(), 1u);  // g0
    EXPECT_GE(alive, 1);
    Frames(3);
    SuspendRoutine(h);  // suspending the top suspends the child it waits on
    Frames(700);
    EXPECT_EQ(log.size(), 1u);
    ResumeRoutine(h);
    Frames(3);
    StopRoutine(h);
    EXPECT_EQ(alive, 0) << "three frames freed at the stop";
    Frames(700);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, AThrowingRoutineIsReportedAndStoppedWithItsParent)
{
    LogCapture capture;
    Log_ log;
    int alive = 0;
    RoutineHandle h = StartRoutine(nullptr, C_ParentOfThrower(&log, Probe(&alive)));
    Frame();
    EXPECT_TRUE(capture.Contains("bad board", LogLevel::Error));
    EXPECT_FALSE(IsRunning(h));
    EXPECT_EQ(alive, 0);
    Frames(2);
    EXPECT_EQ(log.size(), 1u) << "the parent does not go on after a child that threw";
}

// [SECTION] Stop, suspend, resume by handle

TEST_F(RoutineTest, AStoppedRoutineNeverGoesOnAndItsFrameIsFreedAtOnce)
{
    Log_ log;
    int alive = 0;
    RoutineHandle h = StartRoutine(nullptr, C_Forever("x", &log, Probe(&alive)));
    Frame();
    StopRoutine(h);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(IsRunning(h));
    Frames(3);
    EXPECT_EQ(log.size(), 2u);
    StopRoutine(h);  // a second stop does nothing
}

TEST_F(RoutineTest, ASuspendedWaitDoesNotCountDown)
{
    int landed = -1;
    const int s = frame();
    RoutineHandle h = StartRoutine(nullptr, C_WaitGame(0.1f, &landed));
    Frames(2);
    SuspendRoutine(h);
    EXPECT_TRUE(IsSuspended(h));
    EXPECT_TRUE(IsRunning(h)) << "suspended is not ended";
    Frames(10);
    EXPECT_EQ(landed, -1);
    ResumeRoutine(h);
    EXPECT_FALSE(IsSuspended(h));
    Frames(10);
    EXPECT_EQ(landed, s + 16);
}

TEST_F(RoutineTest, ASuspendedFrameWaitGoesOnInTheFrameAfterItsResume)
{
    int landed = -1;
    RoutineHandle h = StartRoutine(nullptr, C_WaitFrame(&landed));
    SuspendRoutine(h);
    Frames(5);
    EXPECT_EQ(landed, -1);
    ResumeRoutine(h);
    Frame();
    EXPECT_EQ(landed, frame());
}

TEST_F(RoutineTest, AStaleHandleDoesNothingEvenWhenItsSlotIsReused)
{
    Log_ log;
    int alive = 0;
    int landed = -1;
    RoutineHandle old = StartRoutine(nullptr, C_WaitFrame(&landed));
    Frame();
    ASSERT_FALSE(IsRunning(old));
    RoutineHandle fresh = StartRoutine(nullptr, C_Forever("x", &log, Probe(&alive)));
    EXPECT_EQ(fresh.index, old.index) << "the test needs the slot reused";
    EXPECT_NE(fresh, old);
    StopRoutine(old);
    SuspendRoutine(old);
    EXPECT_FALSE(IsRunning(old));
    EXPECT_FALSE(scheduler.IsSuspended(fresh));
    Frame();
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(IsRunning(fresh));

    RoutineHandle none;  // the empty handle is harmless too
    StopRoutine(none);
    SuspendRoutine(none);
    ResumeRoutine(none);
    EXPECT_FALSE(IsRunning(none));
    EXPECT_FALSE(IsRunning(RoutineHandle{999, 1}));
    EXPECT_TRUE(IsRunning(fresh));
    StopRoutine(fresh);
    EXPECT_EQ(alive, 0);
}

namespace {

Routine C_StopsItself(RoutineHandle* self, Log_* log, Probe probe)
{
    co_await NextFrame();
    StopRoutine(*self);
    Mark(log, "rest of the step");  // runs: a step is never cut short
    co_await NextFrame();
    Mark(log, "never");
}

Routine C_StopsOther(RoutineHandle* other, Log_* log)
{
    co_await NextFrame();
    Mark(log, "stopper");
    StopRoutine(*other);
    co_await NextFrame();
    Mark(log, "stopper again");
}

Routine C_StopsItsStarter(RoutineHandle* starter, Log_* log, Probe probe)
{
    Mark(log, "starts and stops its starter");
    StopRoutine(*starter);
    co_await NextFrame();
    Mark(log, "starter's victim goes on");
}

Routine C_StartsAStopper(RoutineHandle* self, Log_* log, Probe victim, Probe probe)
{
    co_await NextFrame();
    StartRoutine(nullptr, C_StopsItsStarter(self, log, victim));
    Mark(log, "starter finishes its step");
    co_await NextFrame();
    Mark(log, "never");
}

Routine C_Clears(Log_* log)
{
    co_await NextFrame();
    RoutineScheduler::Current().Clear();
    Mark(log, "cleared");
    co_await NextFrame();
    Mark(log, "never");
}

Routine C_TicksInside()
{
    co_await NextFrame();
    RoutineScheduler::Current().Tick();
}

}  // namespace

TEST_F(RoutineTest, ARoutineCanStopItself)
{
    Log_ log;
    int alive = 0;
    RoutineHandle self;
    self = StartRoutine(nullptr, C_StopsItself(&self, &log, Probe(&alive)));
    const int s = frame();
    Frame();
    EXPECT_EQ(log, (Log_{At("rest of the step", s + 1)}));
    EXPECT_FALSE(IsRunning(self));
    EXPECT_EQ(alive, 0) << "freed when the step returned";
    Frames(2);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, ARoutineCanStopOneDueLaterInTheSamePass)
{
    Log_ log;
    int alive = 0;
    RoutineHandle victim;
    StartRoutine(nullptr, C_StopsOther(&victim, &log));
    victim = StartRoutine(nullptr, C_Forever("victim", &log, Probe(&alive)));
    const int s = frame();
    Frames(2);
    EXPECT_EQ(log, (Log_{At("victim", s), At("stopper", s + 1), At("stopper again", s + 2)}));
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, ARoutineStoppedByOneItStartedFinishesItsStepThenGoes)
{
    Log_ log;
    int starterAlive = 0, victimAlive = 0;
    RoutineHandle starter;
    starter = StartRoutine(nullptr, C_StartsAStopper(&starter, &log, Probe(&victimAlive), Probe(&starterAlive)));
    const int s = frame();
    Frame();
    EXPECT_EQ(log, (Log_{At("starts and stops its starter", s + 1), At("starter finishes its step", s + 1)}));
    EXPECT_FALSE(IsRunning(starter));
    EXPECT_EQ(starterAlive, 0);
    Frames(2);
    EXPECT_EQ(log.back(), At("starter's victim goes on", s + 2));
    EXPECT_EQ(victimAlive, 0);
}

TEST_F(RoutineTest, ClearFromInsideARoutineStopsEverythingSafely)
{
    Log_ log;
    int alive = 0;
    StartRoutine(nullptr, C_Forever("a", &log, Probe(&alive)));
    StartRoutine(nullptr, C_Clears(&log));
    StartRoutine(nullptr, C_Forever("b", &log, Probe(&alive)));
    const int s = frame();
    Frames(3);
    EXPECT_EQ(log, (Log_{At("a", s), At("b", s), At("a", s + 1), At("cleared", s + 1)}));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(RoutineTest, TickingFromInsideARoutineIsRefused)
{
    LogCapture log;
    StartRoutine(nullptr, C_TicksInside());
    Frame();
    EXPECT_TRUE(log.Contains("Tick called from inside a routine", LogLevel::Error));
    EXPECT_EQ(scheduler.Count(), 0u);
}

TEST_F(RoutineTest, RoutinesGoOnInTheOrderTheyStarted)
{
    Log_ log;
    int alive = 0;
    RoutineHandle first = StartRoutine(nullptr, C_Forever("1", &log, Probe(&alive)));
    StartRoutine(nullptr, C_Forever("2", &log, Probe(&alive)));
    StopRoutine(first);
    StartRoutine(nullptr, C_Forever("3", &log, Probe(&alive)));  // takes the first one's slot
    log.clear();
    Frame();
    EXPECT_EQ(log, (Log_{At("2", frame()), At("3", frame())}));
    scheduler.Clear();
    EXPECT_EQ(alive, 0);
}
