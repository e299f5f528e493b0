#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

TEST(Event, SubscribeAndUnsubscribeDuringACall)
{
    Event<int> e;
    std::vector<std::string> calls;
    EventToken second = 0;
    EventToken first = e.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Unsubscribe(second);                                                 // removed: not called now
        e.Subscribe([&](int w) { calls.push_back("added " + std::to_string(w)); });  // waits
    });
    second = e.Subscribe([&](int) { calls.push_back("second"); });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    e.Unsubscribe(first);
    calls.clear();
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"added 2"}));
}

TEST(Event, CallbackUnsubscribingItselfIsSafe)
{
    Event<> e;
    int n = 0;
    EventToken t = 0;
    t = e.Subscribe([&] { ++n; e.Unsubscribe(t); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(n, 1);
}

TEST(Time, GameAndRealTimeDivergeUnderScaleZero)
{
    SimulatedClock clock(0.1);
    Time t;
    auto frame = [&] { clock.BeginFrame(); t.BeginFrame(clock.Now()); };
    frame();  // first frame has no delta
    frame();
    EXPECT_NEAR(t.deltaTime, 0.1, 1e-6);
    t.timeScale = 0;
    frame();
    frame();
    EXPECT_EQ(t.deltaTime, 0);
    EXPECT_NEAR(t.unscaledDeltaTime, 0.1, 1e-6);
    EXPECT_NEAR(t.time, 0.1, 1e-6);
    EXPECT_NEAR(t.unscaledTime, 0.3, 1e-6);
    t.timeScale = 2;
    frame();
    EXPECT_NEAR(t.deltaTime, 0.2, 1e-6);
}

TEST(Input, DownAndUpInOneFrameBothShow)
{
    Input in;
    in.QueuePointerDown({5, 5});
    in.QueuePointerUp({6, 6});
    in.QueuePointerDown({7, 7});
    in.BeginFrame();
    EXPECT_TRUE(in.PointerDown());
    EXPECT_TRUE(in.PointerUp());
    EXPECT_FALSE(in.PointerHeld());
    in.BeginFrame();
    EXPECT_TRUE(in.PointerDown());
    EXPECT_FALSE(in.PointerUp());
    EXPECT_EQ(in.PointerPosition(), Vec2(7, 7));
    in.BeginFrame();
    EXPECT_FALSE(in.PointerDown());
    EXPECT_TRUE(in.PointerHeld());
}

TEST(Log, OffSwitchSilencesDiagnosticsOnly)
{
    LogCapture cap;
    Log::SetEnabled(false);
    Log::Debug("quiet");
    Log::Info("quiet too");
    Log::Error("loud");
    Log::SetEnabled(true);
    EXPECT_FALSE(cap.Contains("quiet"));
    EXPECT_TRUE(cap.Contains("loud", LogLevel::Error));
}
