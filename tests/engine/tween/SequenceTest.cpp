#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::tween;
using tween_test::TweenTest;
using tween_test::Value;

namespace {
Tweener<float> Lin(Value& v, float end, float duration)
{
    return DOTween::To(v.Get(), v.Set(), end, duration).SetEase(Ease::Linear);
}
}  // namespace

TEST_F(TweenTest, SequenceLayoutAppendJoinInsert)
{
    Value a, b, c, d, e, f;
    Sequence s = DOTween::Sequence()
                     .Append(Lin(a, 1, 1))            // [0, 1]
                     .Join(Lin(b, 1, 0.5f))           // with a: [0, 0.5]
                     .Append(Lin(c, 1, 1))            // [1, 2]
                     .Insert(0.25f, Lin(d, 1, 0.5f))  // [0.25, 0.75]
                     .Join(Lin(e, 1, 0.5f))           // with the inserted one
                     .Append(Lin(f, 1, 0.5f).SetDelay(0.5f));  // its delay is part of its place: [2.5, 3]
    EXPECT_FLOAT_EQ(s.Duration(), 3);
    struct Row { float t, a, b, c, d, e, f; };
    const Row rows[] = {
        {0.5f, 0.5f, 1, 0, 0.5f, 0.5f, 0},
        {1.5f, 1, 1, 0.5f, 1, 1, 0},
        {2.5f, 1, 1, 1, 1, 1, 0},
        {2.75f, 1, 1, 1, 1, 1, 0.5f},
    };
    float now = 0;
    for (const Row& r : rows) {
        Step(r.t - now);
        now = r.t;
        EXPECT_FLOAT_EQ(a.v, r.a) << r.t;
        EXPECT_FLOAT_EQ(b.v, r.b) << r.t;
        EXPECT_FLOAT_EQ(c.v, r.c) << r.t;
        EXPECT_FLOAT_EQ(d.v, r.d) << r.t;
        EXPECT_FLOAT_EQ(e.v, r.e) << r.t;
        EXPECT_FLOAT_EQ(f.v, r.f) << r.t;
    }
    Step(0.25f);
    EXPECT_FLOAT_EQ(f.v, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequencePrependMovesEverythingLater)
{
    Value a, b;
    bool first = false;
    Sequence s = DOTween::Sequence().Append(Lin(a, 1, 1)).PrependInterval(0.5f).Prepend(Lin(b, 1, 0.5f));
    s.PrependCallback([&] { first = true; });
    EXPECT_FLOAT_EQ(s.Duration(), 2);
    Step(0.25f);
    EXPECT_TRUE(first);
    EXPECT_FLOAT_EQ(b.v, 0.5f);
    EXPECT_FLOAT_EQ(a.v, 0);
    Step(1.25f);  // a runs [1, 2]
    EXPECT_FLOAT_EQ(a.v, 0.5f);
}

TEST_F(TweenTest, SequenceCallbacksFireWhenThePlayheadPassesThem)
{
    std::vector<std::string> log;
    int frame = 0;
    auto note = [&](const char* what) { return [&, what] { log.push_back(std::to_string(frame) + what); }; };
    DOTween::Sequence()
        .AppendCallback(note(":at0"))
        .AppendInterval(1)
        .InsertCallback(0.5f, note(":at0.5"))
        .AppendCallback(note(":at1"))
        .OnComplete(note(":complete"));
    for (frame = 1; frame <= 5; ++frame) Step(0.25f);
    std::vector<std::string> want{"1:at0", "2:at0.5", "4:at1", "4:complete"};
    EXPECT_EQ(log, want);
}

TEST_F(TweenTest, ChainedTweensOfOneValueStartWhereThePreviousEnded)
{
    Value x;
    DOTween::Sequence().Append(Lin(x, 1, 0.5f)).Append(Lin(x, 3, 0.5f));
    Step(0.25f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    Step(0.5f);  // one frame over the seam: the second starts from the first's end
    EXPECT_FLOAT_EQ(x.v, 2);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x.v, 3);
}

TEST_F(TweenTest, RestartLoopsReplayEveryLoopAndItsCallbacks)
{
    Value x;
    int calls = 0, steps = 0, completes = 0;
    DOTween::Sequence()
        .Append(Lin(x, 1, 1))
        .InsertCallback(0.5f, [&] { ++calls; })
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    const float want[] = {0.5f, 1, 0.5f, 1};
    for (float w : want) {
        Step(0.5f);
        EXPECT_FLOAT_EQ(x.v, w);
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(steps, 2);
    Step(0.75f);  // over a loop end in one frame: the rewind does not fire callbacks, the replay does
    EXPECT_FLOAT_EQ(x.v, 0.75f);
    EXPECT_EQ(calls, 3);
    Step(0.25f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, RestartedLoopRewindsChildrenNotYetReached)
{
    Value x, y;
    DOTween::Sequence().Append(Lin(x, 1, 1)).Append(Lin(y, 1, 1)).SetLoops(2);
    Step(1.75f);
    EXPECT_FLOAT_EQ(y.v, 0.75f);
    Step(0.75f);  // 0.5 into the second loop: y is back at its start until its turn comes again
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    EXPECT_FLOAT_EQ(y.v, 0);
}

TEST_F(TweenTest, YoyoSequencePlaysBackAndFiresCallbacksBothWays)
{
    Value x;
    int calls = 0;
    DOTween::Sequence().Append(Lin(x, 1, 1)).InsertCallback(0.5f, [&] { ++calls; }).SetLoops(2, LoopType::Yoyo);
    const float want[] = {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0};
    int i = 0;
    for (float w : want) {
        Step(0.25f);
        EXPECT_FLOAT_EQ(x.v, w) << "frame " << ++i;
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, NestedSequencesPlayInsideTheirParent)
{
    Value x, y;
    bool innerCall = false, innerDone = false;
    Sequence inner = DOTween::Sequence().Append(Lin(x, 1, 0.5f)).AppendCallback([&] { innerCall = true; });
    inner.OnComplete([&] { innerDone = true; });
    Sequence outer = DOTween::Sequence().AppendInterval(0.5f).Append(inner).Append(Lin(y, 1, 0.5f));
    Step(0.75f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    EXPECT_FALSE(innerCall);
    Step(0.25f);
    EXPECT_FLOAT_EQ(x.v, 1);
    EXPECT_TRUE(innerCall);
    EXPECT_TRUE(innerDone);
    Step(0.5f);
    EXPECT_FLOAT_EQ(y.v, 1);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, NestedTweensLoseTheirIdsForGlobalControl)
{
    LogCapture cap;
    Value x;
    Tween t = Lin(x, 1, 1).SetId("child");
    Sequence s = DOTween::Sequence().Append(t).SetId("parent");
    EXPECT_EQ(DOTween::Kill("child"), 0);
    EXPECT_EQ(DOTween::Pause("child"), 0);
    t.Kill();  // direct control is the sequence's
    EXPECT_TRUE(cap.Contains("sequence", LogLevel::Warning));
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsNested());
    Step(0.5f);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    EXPECT_EQ(DOTween::Kill("parent"), 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillingASequenceKillsItsChildrenAndFiresTheirKillCallbacks)
{
    Value x;
    std::vector<std::string> log;
    Sequence s = DOTween::Sequence().Append(Lin(x, 1, 1).OnKill([&] { log.push_back("child"); }));
    s.OnKill([&] { log.push_back("sequence"); });
    Step(0.25f);
    s.Kill();
    std::vector<std::string> want{"sequence", "child"};
    EXPECT_EQ(log, want);
}

TEST_F(TweenTest, CompletingASequenceSkipsItsCallbacksUnlessAsked)
{
    for (bool withCallbacks : {false, true}) {
        Value x, y;
        int calls = 0, completes = 0;
        Sequence s = DOTween::Sequence()
                         .Append(Lin(x, 1, 1))
                         .AppendCallback([&] { ++calls; })
                         .Append(Lin(y, 2, 1))
                         .OnComplete([&] { ++completes; });
        Step(0.25f);
        s.Complete(withCallbacks);
        EXPECT_FLOAT_EQ(x.v, 1);
        EXPECT_FLOAT_EQ(y.v, 2);
        EXPECT_EQ(calls, withCallbacks ? 1 : 0);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(TweenTest, DelayedCallRunsOnRealTimeByDefault)
{
    int real = 0, game = 0;
    DOVirtual::DelayedCall(1, [&] { ++real; });
    DOVirtual::DelayedCall(1, [&] { ++game; }, false);
    manager.Update(0, 0.5f);  // game time stopped
    EXPECT_EQ(real, 0);
    manager.Update(0, 0.5f);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    manager.Update(1, 0);
    EXPECT_EQ(game, 1);
    manager.Update(1, 1);
    EXPECT_EQ(real, 1);  // once only
    EXPECT_EQ(game, 1);
}

TEST_F(TweenTest, DelayedCallWithLoopsRepeats)
{
    int calls = 0;
    Sequence s = DOVirtual::DelayedCall(0.5f, [&] { ++calls; }).SetLoops(3);
    Step(0.25f, 6);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, EmptySequenceEndsAndOneWithOnlyACallbackFiresIt)
{
    bool done = false;
    Sequence empty = DOTween::Sequence().AppendInterval(1);
    DOTween::Sequence().OnComplete([&] { done = true; });
    Step(0.1f);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, SequenceRefusesChangesOnceStartedAndTweensTwice)
{
    LogCapture cap;
    Value x, y;
    Tween t = Lin(x, 1, 1);
    Sequence s = DOTween::Sequence().Append(t);
    Sequence other = DOTween::Sequence().Append(t);  // already taken
    EXPECT_TRUE(cap.Contains("already belongs", LogLevel::Warning));
    s.Append(s);
    EXPECT_TRUE(cap.Contains("itself", LogLevel::Warning));
    Step(0.25f);
    s.Append(Lin(y, 1, 1));
    EXPECT_TRUE(cap.Contains("already started", LogLevel::Warning));
    EXPECT_FLOAT_EQ(s.Duration(), 1);
    EXPECT_FALSE(other.IsActive());  // nothing in it
}
