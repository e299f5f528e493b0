#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::tween;
using tween_test::TweenTest;
using tween_test::Value;

TEST_F(TweenTest, StartValueIsReadAtTheFirstUpdateWhichAlreadyAdvances)
{
    Value v;
    DOTween::To(v.Get(), v.Set(), 10.0f, 1).SetEase(Ease::Linear);
    v.v = 6;  // changed after creation: the tween must start from here
    Step(0.25f);
    EXPECT_FLOAT_EQ(v.v, 7);  // 6 + (10 − 6) · 0.25
    Step(0.75f);
    EXPECT_FLOAT_EQ(v.v, 10);
}

TEST_F(TweenTest, DelayHoldsTheStartUntilItEndsAndTheRestOfTheFramePlays)
{
    Value v;
    Tween t = DOTween::To(v.Get(), v.Set(), 10.0f, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v.v, 0);
    v.v = 2;  // during the delay
    Step(0.5f);  // 0.25 of delay left, 0.25 of play
    EXPECT_FLOAT_EQ(v.v, 4);  // 2 + 8 · 0.25
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
}

TEST_F(TweenTest, DelayAppliesOnceNotPerLoop)
{
    Value v;
    DOTween::To(v.Get(), v.Set(), 1.0f, 1).SetEase(Ease::Linear).SetDelay(1).SetLoops(2);
    Step(1.5f);
    EXPECT_FLOAT_EQ(v.v, 0.5f);
    Step(0.75f);  // into the second loop with no second delay
    EXPECT_FLOAT_EQ(v.v, 0.25f);
}

TEST_F(TweenTest, YoyoLoopsPlayOddLoopsMirroredInTime)
{
    Value lin, quad;
    Tween a = DOTween::To(lin.Get(), lin.Set(), 1.0f, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo);
    DOTween::To(quad.Get(), quad.Set(), 1.0f, 1).SetLoops(3, LoopType::Yoyo);  // OutQuad
    // Time, linear value, OutQuad value: the way back replays the ease backwards.
    struct Row { float t, linear, outQuad; };
    const Row rows[] = {
        {0.25f, 0.25f, 0.4375f}, {0.5f, 0.5f, 0.75f},   {1.0f, 1, 1},         {1.25f, 0.75f, 0.9375f},
        {1.5f, 0.5f, 0.75f},     {1.75f, 0.25f, 0.4375f}, {2.0f, 0, 0},        {2.5f, 0.5f, 0.75f},
        {3.0f, 1, 1},
    };
    float now = 0;
    for (const Row& r : rows) {
        Step(r.t - now);
        now = r.t;
        EXPECT_NEAR(lin.v, r.linear, 1e-5f) << "t=" << r.t;
        EXPECT_NEAR(quad.v, r.outQuad, 1e-5f) << "t=" << r.t;
    }
    EXPECT_FALSE(a.IsActive());
}

TEST_F(TweenTest, IncrementalLoopsCarryOnFromTheLastEnd)
{
    Value v;
    DOTween::To(v.Get(), v.Set(), 2.0f, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Step(1.5f);
    EXPECT_FLOAT_EQ(v.v, 3);
    Step(1.5f);
    EXPECT_FLOAT_EQ(v.v, 6);
}

TEST_F(TweenTest, EndlessLoopsStepEachLoopAndNeverComplete)
{
    Value v;
    int steps = 0, completes = 0;
    Tween t = DOTween::To(v.Get(), v.Set(), 1.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; });
    Step(0.25f, 9);  // 2.25 s: four loops done
    EXPECT_EQ(steps, 4);
    EXPECT_NEAR(v.v, 0.5f, 1e-5f);
    Step(1.5f);  // one long frame over three loop ends
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t.IsPlaying());
    t.Kill(true);  // completing an endless tween is impossible: it is only killed
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbackOrderOverALoopedTween)
{
    Value v;
    std::vector<std::string> log;
    DOTween::To(v.Get(), v.Set(), 1.0f, 0.5f)
        .SetLoops(2)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { log.push_back("update"); })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Step(0.5f, 2);
    std::vector<std::string> want{"start", "update", "step", "update", "step", "complete", "kill"};
    EXPECT_EQ(log, want);
}

TEST_F(TweenTest, ZeroLengthTweenLandsOnItsEndAtTheFirstUpdate)
{
    Value v;
    bool done = false;
    DOTween::To(v.Get(), v.Set(), 5.0f, 0).OnComplete([&] { done = true; });
    EXPECT_FLOAT_EQ(v.v, 0);
    Step(1 / 60.0f);
    EXPECT_FLOAT_EQ(v.v, 5);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, IndependentTweensPlayOnRealTimeWhileTheGameIsStopped)
{
    Value game, real;
    DOTween::To(game.Get(), game.Set(), 1.0f, 1).SetEase(Ease::Linear);
    DOTween::To(real.Get(), real.Set(), 1.0f, 1).SetEase(Ease::Linear).SetUpdate(true);
    manager.Update(0, 0.25f);  // time scale 0
    manager.Update(0, 0.25f);
    EXPECT_FLOAT_EQ(game.v, 0);
    EXPECT_FLOAT_EQ(real.v, 0.5f);
    manager.Update(0.5f, 0);
    EXPECT_FLOAT_EQ(game.v, 0.5f);
    EXPECT_FLOAT_EQ(real.v, 0.5f);
}

TEST_F(TweenTest, IntTweensRoundToNearest)
{
    int n = 0;
    DOTween::To([&] { return n; }, [&](int x) { n = x; }, 10, 1).SetEase(Ease::Linear);
    Step(0.34f);
    EXPECT_EQ(n, 3);
    Step(0.32f);  // 6.6
    EXPECT_EQ(n, 7);
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAtOnce)
{
    Value a, b;
    a.v = 4;
    DOTween::To(a.Get(), a.Set(), 10.0f, 1).SetEase(Ease::Linear).From(2);  // an int literal will do
    EXPECT_FLOAT_EQ(a.v, 2);  // written at once
    b.v = 4;
    DOTween::To(b.Get(), b.Set(), 10.0f, 1).SetEase(Ease::Linear).From();  // from 10 back to 4
    EXPECT_FLOAT_EQ(b.v, 10);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.v, 6);
    EXPECT_FLOAT_EQ(b.v, 7);
}

TEST_F(TweenTest, RelativeEndCountsFromTheStart)
{
    Value v;
    v.v = 3;
    DOTween::To(v.Get(), v.Set(), 2.0f, 1).SetRelative();
    Step(1);
    EXPECT_FLOAT_EQ(v.v, 5);
}

TEST_F(TweenTest, KillInsideACallbackOnlyMarksAndOnKillWaitsForTheEndOfTheWalk)
{
    Value a, b;
    std::vector<std::string> log;
    Tween tb;
    DOTween::To(a.Get(), a.Set(), 1.0f, 1).OnUpdate([&] {
        log.push_back("a update");
        tb.Kill();
        EXPECT_FALSE(tb.IsActive());  // inert at once
        log.push_back("a after kill");
    });
    tb = DOTween::To(b.Get(), b.Set(), 1.0f, 1).OnUpdate([&] { log.push_back("b update"); }).OnKill([&] {
        log.push_back("b kill");
    });
    Step(0.5f);
    EXPECT_FLOAT_EQ(b.v, 0);  // never played
    std::vector<std::string> want{"a update", "a after kill", "b kill"};
    EXPECT_EQ(log, want);
}

TEST_F(TweenTest, KillOutsideTheWalkFiresOnKillAtOnce)
{
    Value v;
    bool killed = false;
    Tween t = DOTween::To(v.Get(), v.Set(), 1.0f, 1).OnKill([&] { killed = true; });
    t.Kill();
    EXPECT_TRUE(killed);
}

TEST_F(TweenTest, TweenKillingItselfInItsUpdateGetsNoCompletion)
{
    Value v;
    bool completed = false;
    Tween t;
    t = DOTween::To(v.Get(), v.Set(), 1.0f, 0.5f).OnUpdate([&] { t.Kill(); }).OnComplete([&] { completed = true; });
    Step(1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TweensMadeDuringTheWalkStartNextFrame)
{
    Value a, b;
    DOTween::To(a.Get(), a.Set(), 1.0f, 0.5f).OnComplete([&] {
        DOTween::To(b.Get(), b.Set(), 1.0f, 1).SetEase(Ease::Linear);
    });
    Step(0.5f);
    EXPECT_FLOAT_EQ(b.v, 0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(b.v, 0.25f);
}

TEST_F(TweenTest, CallbackMayReplaceItsOwnCallback)
{
    Value v;
    int first = 0, second = 0;
    Tween t;
    t = DOTween::To(v.Get(), v.Set(), 1.0f, 1).OnUpdate([&] {
        ++first;
        t.OnUpdate([&] { ++second; });
    });
    Step(0.25f, 3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(TweenTest, BadSettingsAreLoggedAndFallBack)
{
    LogCapture cap;
    Value v;
    Tween t = DOTween::To(v.Get(), v.Set(), 1.0f, -1).SetLoops(0).SetDelay(-2);
    EXPECT_TRUE(cap.Contains("duration", LogLevel::Warning));
    EXPECT_TRUE(cap.Contains("loop", LogLevel::Warning));
    EXPECT_TRUE(cap.Contains("delay", LogLevel::Warning));
    Step(0.1f);
    EXPECT_FLOAT_EQ(v.v, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(DOTween::To(std::function<float()>{}, v.Set(), 1.0f, 1).IsActive());
}
