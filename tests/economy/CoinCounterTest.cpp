/*
 * Checks the coin counter from the stored balance to the number on screen. The tests ask the hub
 * for an animation, then step frames and compare the store, which changes at once, with the
 * number, the flying coins, the sound and the touch shield, which follow on a fixed schedule.
 * While an animation runs it owns the number, and its end brings back the stored balance and
 * lowers the shield. Later tests cover the registry that leads the hub to the counter, and the
 * shine on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CoinCounterFixture.h"
#include "engine/core/Log.h"

namespace {

using engine::Vec2;

// A visible counter redraws on each store change; a hidden one keeps its old number and reads the
// balance again when it is shown.
TEST_F(CoinCounterTest, TheCounterShowsTheBalanceAndFollowsItsChanges)
{
    EXPECT_EQ(Shown(), "0");
    GameData::IncreaseGem(1234);
    EXPECT_EQ(Shown(), "1234") << "plain digits, no separators";
    counter->gameObject()->SetActive(false);
    GameData::IncreaseGem(-34);
    EXPECT_EQ(Shown(), "1234") << "a hidden counter is not told";
    counter->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(), "1200") << "and catches up when shown";
}

TEST_F(CoinCounterTest, AGainFliesOneCoinPerCoinUpToTenIntoTheIconAndCountsUp)
{
    struct Case {
        int gain, coins;
    };
    // 3 stays below the limit and gives three coins; 500 is held to ten.
    for (auto [gain, coins] : {Case{3, 3}, Case{500, 10}}) {
        SCOPED_TRACE("a gain of " + std::to_string(gain));
        SetBalance(100);
        engine::Haptics::ResetCounts();
        RunFor(3);  // earlier sounds have ended
        int calls = 0;
        const double start = Now();
        ASSERT_TRUE(hub.AnimateChangeGem(gain, true, [&] { ++calls; }));
        EXPECT_TRUE(Shielded());
        EXPECT_EQ(GameData::GetGem(), 100 + gain) << "the store changes at once";
        EXPECT_EQ(Shown(), "100") << "the number does not";

        RunFor(0.05);
        EXPECT_EQ(FlyingCoins(), 0) << "the burst waits 0.1 s";
        RunFor(0.1);
        EXPECT_EQ(FlyingCoins(), coins);
        RunFor(0.22);  // scattering around the container's origin, before the flight
        std::vector<engine::GameObject*> copies;
        AFramework::GPoolManager::instance()->FindPool(counter->target->gameObject())->GetSpawned(copies);
        for (engine::GameObject* c : copies) {
            EXPECT_EQ(c->transform().parent(), &counter->parent->transform());
            Vec2 p = c->GetComponent<engine::ui::RectTransform>()->anchoredPosition();
            EXPECT_LE(std::max(std::fabs(p.x), std::fabs(p.y)), 150.0f);
        }
        EXPECT_EQ(Shown(), "100");
        EXPECT_EQ(Sounds("Coin Fountain"), 0);

        // Runs up to 0.82 s after the start, whatever the earlier steps used, to land just past
        // the start of the count.
        RunFor(0.8 - (Now() - start) + 0.02);
        EXPECT_EQ(Sounds("Coin Fountain"), 1) << "the sound marks the start of the count";
        while (FlyingCoins() > 0 && Now() - start < 3) RunFrame();
        EXPECT_EQ(FlyingCoins(), 0);
        // The latest landing is the 0.1 s wait, 0.3 s of scattering, 0.02 s between one coin and
        // the next and 0.5 s of flight, plus 0.05 s of tolerance. For ten coins that is 0.1 + 0.3
        // + 0.18 + 0.5 + 0.05 = 1.13 s.
        EXPECT_LT(Now() - start, 0.1 + 0.3 + 0.02 * (coins - 1) + 0.5 + 0.05) << "every coin has landed";
        EXPECT_EQ(engine::Haptics::PulseCount(engine::HapticKind::Light), coins) << "a pulse per landing";
        // Each landed where the icon is.
        auto* probe = scene().CreateGameObject("Probe", counter->parent->gameObject())->AddComponent<engine::ui::RectTransform>();
        // The pointers were collected in flight and are still usable, because a landed coin goes
        // back to the pool instead of being destroyed.
        for (engine::GameObject* c : copies) {
            auto* rect = c->GetComponent<engine::ui::RectTransform>();
            // An anchored position depends on anchors and pivot, so the probe takes over the
            // coin's before it is placed on the icon. The two positions can then be compared
            // directly.
            probe->SetAnchors(rect->anchorMin(), rect->anchorMax());
            probe->SetPivot(rect->pivot());
            probe->SetScreenPosition(counter->target->screenPosition());
            EXPECT_NEAR(Vec2::Distance(rect->anchoredPosition(), probe->anchoredPosition()), 0, 0.01f);
        }
        scene().Destroy(probe->gameObject());

        while (calls == 0 && Now() - start < 3) RunFrame();
        EXPECT_NEAR(Now() - start, 0.8 + 0.3, 0.05);
        EXPECT_EQ(Shown(), std::to_string(100 + gain));
        EXPECT_FALSE(Shielded());
        EXPECT_TRUE(counter->coinShiny->IsPlaying());
        // The animation has given the number back, so store changes may redraw it again.
        EXPECT_TRUE(counter->_ableToChange);
        // Another second of frames would reveal a callback that runs twice.
        RunFor(1);
        EXPECT_EQ(calls, 1);
    }
}

// A gain of zero keeps the timing of a real one: the sound still comes at 0.8 s and the shine
// follows, but no coin leaves the pool.
TEST_F(CoinCounterTest, AGainOfNothingWaitsPlaysTheSoundAndShinesWithoutCoins)
{
    SetBalance(70);
    bool done = false;
    const double start = Now();
    hub.AnimateChangeGem(0, true, [&] { done = true; });
    bool sawCoin = false;
    double soundAt = -1;
    while (!done && Now() - start < 3) {
        RunFrame();
        sawCoin = sawCoin || FlyingCoins() > 0;
        // Records the first frame with the sound; the -1 marks that it has not been heard yet.
        if (soundAt < 0 && Sounds("Coin Fountain") > 0) soundAt = Now() - start;
        EXPECT_EQ(Shown(), "70");
    }
    EXPECT_FALSE(sawCoin);
    EXPECT_NEAR(soundAt, 0.8, 1.5 / 60);
    EXPECT_TRUE(done);
    EXPECT_TRUE(counter->coinShiny->IsPlaying());
    EXPECT_FALSE(Shielded());
}

TEST_F(CoinCounterTest, ASpendCountsDownOverAThirdOfASecondWithNoCoinsSoundOrShine)
{
    SetBalance(100);
    // Lets sounds from earlier end, so the check for zero sounds below concerns the spend alone.
    RunFor(3);
    bool done = false;
    const double start = Now();
    hub.AnimateChangeGem(-90, true, [&] { done = true; });
    EXPECT_TRUE(Shielded());
    std::vector<int> shown{ShownNumber()};
    while (!done && Now() - start < 2) {
        RunFrame();
        shown.push_back(ShownNumber());
        EXPECT_EQ(FlyingCoins(), 0);
        // The shield must drop in the same frame in which the callback runs, not one later.
        EXPECT_EQ(Shielded(), !done);
    }
    ASSERT_TRUE(done);
    EXPECT_NEAR(Now() - start, 0.3, 1.5 / 60);
    EXPECT_EQ(shown.front(), 100);
    EXPECT_EQ(shown.back(), 10);
    // Read from the back the values must rise, which means that from 100 to 10 they never go up;
    // equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "only down";
    // 0.3 s at 60 frames a second is 18 frames, plus the value taken before the first; 17 leaves a
    // little slack.
    EXPECT_GE(shown.size(), 17u) << "a value a frame";
    EXPECT_EQ(Sounds("Coin Fountain"), 0);
    EXPECT_FALSE(counter->coinShiny->IsPlaying());
    EXPECT_FALSE(Shielded());
}

// The change from elsewhere must neither show at once nor get lost: the end reads the store and
// shows 200 + 50 + 7 = 257, not the 250 the animation was asked for.
TEST_F(CoinCounterTest, WhileAnAnimationOwnsTheNumberStoreChangesDoNotRedrawIt)
{
    SetBalance(200);
    bool done = false;
    hub.AnimateChangeGem(50, true, [&] { done = true; });
    EXPECT_EQ(Shown(), "200");
    RunFor(0.4);
    GameData::IncreaseGem(7);  // a change from elsewhere during the animation
    EXPECT_EQ(Shown(), "200");
    int last = 200;
    while (!done) {
        RunFrame();
        EXPECT_GE(ShownNumber(), last) << "no jumps back";
        EXPECT_LE(ShownNumber(), 257);
        last = ShownNumber();
    }
    EXPECT_EQ(Shown(), "257") << "the end shows the stored balance";
    GameData::IncreaseGem(3);
    EXPECT_EQ(Shown(), "260") << "and notifications redraw it again";
}

// With false as the second argument the hub leaves the store alone and works back to the start: 70
// - 40 = 30.
TEST_F(CoinCounterTest, CoinsAddedByTheCallerCountFromTheBalanceBeforeThem)
{
    SetBalance(30);
    GameData::IncreaseGem(40);  // the chest grants its coins itself
    bool done = false;
    hub.AnimateChangeGem(40, false, [&] { done = true; });
    std::vector<int> shown;
    bool counting = false;
    while (!done) {
        RunFrame();
        // Values are recorded from the frame of the sound on, as the count starts there. The first
        // one must therefore be the balance before the grant.
        counting = counting || Sounds("Coin Fountain") > 0;
        if (counting) shown.push_back(ShownNumber());
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 30);
    EXPECT_EQ(shown.back(), 70);
    EXPECT_EQ(GameData::GetGem(), 70) << "nothing added twice";
}

// Hiding and destroying differ: a hidden counter still finishes and calls back, while a destroyed
// one drops the callback. Both lower the shield. The store was changed at the request, so it ends
// at 100 - 40 + 25 = 85 either way.
TEST_F(CoinCounterTest, AHiddenCounterStillEndsItsAnimationAndADestroyedOneReleasesTheShield)
{
    SetBalance(100);
    bool done = false;
    hub.AnimateChangeGem(-40, true, [&] { done = true; });
    RunFrames(3);
    counter->gameObject()->SetActive(false);  // a popup closing its coin display
    RunFor(0.5);
    EXPECT_TRUE(done) << "the caller's follow-up ran";
    EXPECT_FALSE(Shielded());
    // Showing the counter again also registers it again, which the next request through the hub
    // needs.
    counter->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(), "60");

    bool destroyedDone = false;
    hub.AnimateChangeGem(25, true, [&] { destroyedDone = true; });
    RunFor(0.2);
    EXPECT_GT(FlyingCoins(), 0);
    scene().Destroy(counter->gameObject());
    RunFor(2);
    EXPECT_FALSE(Shielded()) << "input is never left blocked";
    EXPECT_FALSE(destroyedDone) << "the screens it served are gone";
    EXPECT_EQ(GameData::GetGem(), 85);
}

// The spend starts 0.2 s into the gain and, being shorter, ends first. The number must still
// settle on 100 + 20 - 50 = 70, and the shield must come down once both are over.
TEST_F(CoinCounterTest, TwoAnimationsAtOnceBothRunAndTheLastToEndShowsTheBalance)
{
    SetBalance(100);
    int calls = 0;
    hub.AnimateChangeGem(20, true, [&] { ++calls; });
    RunFor(0.2);
    hub.AnimateChangeGem(-50, true, [&] { ++calls; });
    EXPECT_EQ(counter->RunningAnimations(), 2);
    RunFor(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Shown(), "70");
    EXPECT_EQ(counter->RunningAnimations(), 0);
    EXPECT_FALSE(Shielded());
}

TEST_F(CoinCounterTest, TheCountersButtonOpensTheShopWithTheCoinDisplay)
{
    counter->ToShop();
    RunFor(1);
    EXPECT_TRUE(states->IsPopupShowing("Shop"));
    // Asserted first, since back() on an empty list is undefined.
    ASSERT_FALSE(states->DisplayCoinActions().empty());
    EXPECT_TRUE(states->DisplayCoinActions().back());
}

// [SECTION] Registry

TEST_F(CoinCounterTest, WithNoCounterRegisteredTheHubChangesNothing)
{
    SetBalance(100);
    counter->gameObject()->SetActive(false);  // its linker takes it out of the registry
    engine::LogCapture log;
    bool called = false;
    // The hub looks for the counter before it touches the store, so a refused request takes no
    // coins and never runs its callback. A caller has to look at the returned value.
    EXPECT_FALSE(hub.AnimateChangeGem(-30, true, [&] { called = true; }));
    EXPECT_TRUE(log.Contains("This type of service not added: StaticCoinPart", engine::LogLevel::Error));
    EXPECT_EQ(GameData::GetGem(), 100);
    EXPECT_FALSE(Shielded());
    RunFor(1);
    EXPECT_FALSE(called);
}

// The first counter keeps its place until its own linker takes it out. A refused one can register
// later, but only by being activated again once the place is free.
TEST_F(CoinCounterTest, OnlyOneCounterIsRegisteredAtATime)
{
    engine::LogCapture log;
    StaticCoinPart* second = MakeCounter("PopupCoinBar");
    EXPECT_TRUE(log.Contains("This type of service already added: StaticCoinPart", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Doesn't exist game service", engine::LogLevel::Error));
    EXPECT_EQ(hub.GetService<StaticCoinPart>(), counter) << "the first stays";

    second->gameObject()->SetActive(false);
    EXPECT_EQ(hub.GetService<StaticCoinPart>(), counter) << "the refused one takes nothing away";
    counter->gameObject()->SetActive(false);
    EXPECT_FALSE(hub.Has(typeid(StaticCoinPart)));
    second->gameObject()->SetActive(true);
    EXPECT_EQ(hub.GetService<StaticCoinPart>(), second);
    // Removal names the component as well as the type, which keeps a refused counter from taking
    // out the registered one.
    EXPECT_FALSE(hub.Remove(typeid(StaticCoinPart), counter)) << "only the component it holds is removed";
    EXPECT_EQ(hub.GetService<StaticCoinPart>(), second);
}

TEST_F(CoinCounterTest, ALinkerWithNoServiceBesideItSaysSo)
{
    engine::LogCapture log;
    engine::GameObject* go = scene().CreateGameObject("Lonely");
    go->AddComponent<GameServiceLinker>();
    EXPECT_TRUE(log.Contains("Doesn't exist game service", engine::LogLevel::Error));
    // Clears the error from activation, so the check below sees just what deactivation logs.
    log.Clear();
    go->SetActive(false);
    EXPECT_FALSE(log.Contains("Doesn't exist game service")) << "nothing was added, nothing to take out";
    EXPECT_EQ(hub.GetService<StaticCoinPart>(), counter);
}

// [SECTION] Shine

TEST_F(CoinCounterTest, TheShineSweepsAcrossOnceAndIsInvisibleOtherwise)
{
    AFramework::UIShiny* shine = counter->coinShiny;
    auto* glow = shine->GetComponent<engine::ui::Image>();
    EXPECT_FLOAT_EQ(glow->color().a, 0);
    // The sweep lasts one second: the first look is at its middle, where the glow is bright, and
    // the second at 1.05 s, just after its end.
    shine->Play(1);
    RunFor(0.5);
    EXPECT_TRUE(shine->IsPlaying());
    EXPECT_GT(glow->color().a, 0.7f);
    RunFor(0.55);
    EXPECT_FALSE(shine->IsPlaying());
    EXPECT_FLOAT_EQ(glow->color().a, 0);
    // The glow stays at the end of its path and is hidden by its alpha alone.
    EXPECT_EQ(shine->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), shine->to);
}

}  // namespace
