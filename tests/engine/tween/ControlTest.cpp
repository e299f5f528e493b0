#include <gtest/gtest.h>

#include <memory>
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
struct Spinner : Component {};
}  // namespace

TEST_F(TweenTest, PausePlayKillByIntAndStringIds)
{
    Value a, b, c;
    Lin(a, 1, 1).SetId(7);
    Lin(b, 1, 1).SetId("fx");
    Lin(c, 1, 1).SetId("fx");
    EXPECT_EQ(DOTween::Pause("fx"), 2);
    EXPECT_EQ(DOTween::Pause("fx"), 0);  // already paused
    Step(0.5f);
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_FLOAT_EQ(b.v, 0);
    EXPECT_TRUE(DOTween::IsTweening("fx"));
    EXPECT_FALSE(DOTween::IsTweening("fx", true));
    EXPECT_EQ(DOTween::Play("fx"), 2);
    Step(0.25f);
    EXPECT_FLOAT_EQ(b.v, 0.25f);
    EXPECT_EQ(DOTween::Kill(7), 1);
    EXPECT_EQ(DOTween::Kill(8), 0);
    EXPECT_FALSE(DOTween::IsTweening(7));
    Step(0.25f);
    EXPECT_FLOAT_EQ(a.v, 0.75f);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 2);
}

TEST_F(TweenTest, ControlByTargetFindsTweensWithThatTargetOrId)
{
    Scene scene;
    GameObject* go = scene.CreateGameObject("cube");
    Transform& t = go->transform();
    DOMove(t, {1, 0, 0}, 1);
    DOScale(t, 2.0f, 1);
    Value v;
    Lin(v, 1, 1).SetId(&t);  // an object used as an id counts too
    Value other;
    Lin(other, 1, 1);
    EXPECT_EQ(DOPause(t), 3);
    Step(0.5f);
    EXPECT_EQ(t.position(), Vec3{});
    EXPECT_GT(other.v, 0);
    EXPECT_EQ(DOKill(t), 3);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndFiresCompletion)
{
    Value v;
    std::vector<std::string> log;
    Tween t = Lin(v, 4, 1).SetLoops(2, LoopType::Restart).SetId("x").OnComplete([&] { log.push_back("complete"); }).OnKill([&] {
        log.push_back("kill");
    });
    Step(0.25f);
    EXPECT_EQ(DOTween::Kill("x", true), 1);
    EXPECT_FLOAT_EQ(v.v, 4);
    std::vector<std::string> want{"complete", "kill"};
    EXPECT_EQ(log, want);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillWithCompleteOfAYoyoEndsWhereItsLastLoopEnds)
{
    Value v;
    Tween t = Lin(v, 1, 1).SetLoops(2, LoopType::Yoyo);
    Step(0.25f);
    t.Kill(true);
    EXPECT_FLOAT_EQ(v.v, 0);
}

TEST_F(TweenTest, CompleteBeforeTheFirstUpdateStillReadsTheStart)
{
    Value v;
    v.v = 3;
    bool done = false;
    Tween t = Lin(v, 5, 1).SetDelay(10).OnComplete([&] { done = true; });
    t.Complete();
    EXPECT_FLOAT_EQ(v.v, 5);
    EXPECT_TRUE(done);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, NonAutoKilledTweenStaysCompleteUntilKilled)
{
    Value v;
    Tween t = Lin(v, 1, 0.5f).SetAutoKill(false);
    Step(1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    Step(0.25f);
    EXPECT_FLOAT_EQ(v.v, 0.5f);
    t.Rewind();
    EXPECT_FLOAT_EQ(v.v, 0);
    t.Goto(0.375f);
    EXPECT_FLOAT_EQ(v.v, 0.75f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartReplaysTheDelay)
{
    Value v;
    Tween t = Lin(v, 1, 1).SetDelay(0.5f);
    Step(1);
    EXPECT_FLOAT_EQ(v.v, 0.5f);
    t.Restart();
    EXPECT_FLOAT_EQ(v.v, 0);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v.v, 0);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v.v, 0.25f);
}

TEST_F(TweenTest, HandlesGoInertOnceTheTweenHasEnded)
{
    Value v;
    Tween t = Lin(v, 1, 0.25f);
    Tween copy = t;
    EXPECT_TRUE(copy == t);
    Step(0.5f);
    Step(0.5f);  // removed from the manager by now
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(static_cast<bool>(copy));
    t.Kill(true);
    t.Pause();
    t.Restart();
    t.SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL() << "an ended tween never calls back"; });
    Step(1);
    EXPECT_EQ(t.Elapsed(), 0);
    Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, HandlesOutliveTheirManager)
{
    Tween t;
    {
        TweenManager local;
        TweenManager::SetCurrent(&local);
        Value v;
        t = Lin(v, 1, 1).OnKill([] { FAIL() << "tear-down fires no callback"; });
        local.Update(0.5f, 0.5f);
        EXPECT_TRUE(t.IsActive());
    }
    TweenManager::SetCurrent(&manager);
    EXPECT_FALSE(t.IsActive());
    t.Kill();
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsTargetObject)
{
    Scene scene;
    GameObject* go = scene.CreateGameObject("cube");
    bool called = false;
    Tween t = DOMove(go->transform(), {0, 5, 0}, 1).OnComplete([&] { called = true; }).OnKill([&] { called = true; });
    Step(0.25f);
    scene.Destroy(go);
    Step(0.25f);  // destruction waits for the end of the frame: still playing
    EXPECT_TRUE(t.IsActive());
    scene.FlushDestroyed();
    EXPECT_FALSE(t.IsActive());
    Step(0.25f);
    t.Complete();
    EXPECT_FALSE(called);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ControlAfterTheTargetDiedStaysSilent)
{
    Scene scene;
    GameObject* go = scene.CreateGameObject("cube");
    bool called = false;
    auto never = [&] { called = true; };
    Tween a = DOScale(go->transform(), 2.0f, 1).SetId("a").OnKill(never).OnComplete(never);
    Tween b = DOMove(go->transform(), {1, 1, 1}, 1).OnPause(never).OnKill(never);
    Sequence s = DOTween::Sequence().Append(DOMoveX(go->transform(), 3, 1).OnKill(never)).AppendInterval(1);
    scene.Destroy(go);
    scene.FlushDestroyed();  // no update has seen the death yet
    EXPECT_EQ(DOTween::Kill("a", true), 1);
    b.Pause();
    s.Kill();
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, TweenTargetedAtAComponentDiesWithTheComponent)
{
    Scene scene;
    GameObject* go = scene.CreateGameObject("spinner");
    auto* spinner = go->AddComponent<Spinner>();
    Value v;
    Tween t = Lin(v, 1, 1).SetTarget(spinner);
    Step(0.25f);
    scene.Destroy(spinner);
    scene.FlushDestroyed();
    Step(0.25f);
    EXPECT_FLOAT_EQ(v.v, 0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(go->IsAlive());
}

TEST_F(TweenTest, LinkedSequenceDiesWithItsOwnerBeforeItsCallbacksCanRun)
{
    Scene scene;
    GameObject* owner = scene.CreateGameObject("owner");
    bool called = false;
    Value v;
    Sequence s = DOTween::Sequence().Append(Lin(v, 1, 1)).AppendCallback([&] { called = true; }).SetLink(owner);
    Step(0.5f);
    scene.Destroy(owner);
    scene.FlushDestroyed();
    Step(1);
    EXPECT_FALSE(called);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FLOAT_EQ(v.v, 0.5f);
}

TEST_F(TweenTest, SequenceDropsAChildWhoseTargetDiedAndPlaysOn)
{
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    GameObject* b = scene.CreateGameObject("b");
    bool done = false;
    Sequence s = DOTween::Sequence()
                     .Append(DOMoveX(a->transform(), 1, 1).SetEase(Ease::Linear))
                     .Join(DOMoveX(b->transform(), 1, 1).SetEase(Ease::Linear))
                     .OnComplete([&] { done = true; });
    Step(0.25f);
    scene.Destroy(a);
    scene.FlushDestroyed();
    Step(0.75f);
    EXPECT_FLOAT_EQ(b->transform().position().x, 1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceWithOnlyADeadChildAndNoCallbacksEnds)
{
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    Sequence s = DOTween::Sequence().Append(DOMoveX(a->transform(), 1, 1));
    Step(0.25f);
    scene.Destroy(a);
    scene.FlushDestroyed();
    Step(0.25f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillAllWithCompleteFinishesEveryFiniteTween)
{
    Value a, b;
    int completes = 0;
    Lin(a, 1, 1).OnComplete([&] { ++completes; });
    Lin(b, 1, 1).SetLoops(-1).OnComplete([&] { ++completes; });
    Step(0.25f);
    EXPECT_EQ(manager.KillAll(true), 2);
    EXPECT_FLOAT_EQ(a.v, 1);
    EXPECT_FLOAT_EQ(b.v, 0.25f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, KillByIdFromInsideACallbackDuringTheWalk)
{
    Value a, b, c;
    int bKills = 0;
    Lin(a, 1, 0.25f).OnComplete([&] { DOTween::Kill("group", true); });
    Lin(b, 2, 1).SetId("group").OnKill([&] { ++bKills; });
    Lin(c, 3, 1).SetId("group");
    Step(0.25f);
    EXPECT_FLOAT_EQ(b.v, 2);  // completed at once by the kill
    EXPECT_FLOAT_EQ(c.v, 3);
    EXPECT_EQ(bKills, 1);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}
