#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "harness/HeadlessEngine.h"
#include "sdk/common/ServiceThread.h"

namespace {

TEST(ServiceThreadTest, TasksRunOnTheServiceThreadInTheOrderPosted)
{
    sdk::ServiceThread thread("test");
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::atomic<int> notCurrent{0};
    for (int i = 0; i < 100; ++i)
        thread.Post([&, i] {
            order.push_back(i);
            ranOn.push_back(std::this_thread::get_id());
            if (!thread.IsCurrent()) ++notCurrent;
        });
    thread.WaitIdle();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_NE(ranOn.front(), std::this_thread::get_id());
    EXPECT_EQ(ranOn.front(), ranOn.back());
    EXPECT_EQ(notCurrent.load(), 0);
    EXPECT_FALSE(thread.IsCurrent());
}

TEST(ServiceThreadTest, ADelayedTaskRunsAfterUndelayedOnesPostedLaterAndWaitIdleWaitsForIt)
{
    sdk::ServiceThread thread("test");
    std::mutex m;
    std::vector<std::string> order;
    thread.Post([&] { std::lock_guard l(m); order.push_back("delayed"); }, 0.05);
    thread.Post([&] { std::lock_guard l(m); order.push_back("now"); });
    thread.WaitIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"now", "delayed"}));
}

TEST(ServiceThreadTest, DestructionDropsTasksThatAreNotDueAndDoesNotWaitForThem)
{
    std::atomic<bool> ran{false};
    {
        sdk::ServiceThread thread("test");
        thread.Post([&] { ran = true; }, 3600);
    }
    EXPECT_FALSE(ran.load());
}

TEST(ServiceThreadTest, WaitIdleFromItsOwnThreadIsRefusedInsteadOfHanging)
{
    engine::LogCapture log;
    sdk::ServiceThread thread("self");
    thread.Post([&] { thread.WaitIdle(); });
    thread.WaitIdle();
    EXPECT_TRUE(log.Contains("WaitIdle from its own thread", engine::LogLevel::Error));
}

// [SECTION] The game's clock

using ServiceThreadOnTheGameClock = testing_support::HeadlessEngineTest;

TEST_F(ServiceThreadOnTheGameClock, DelaysAreSimulatedSecondsAndTheFramePastThemSeesTheirWork)
{
    sdk::ServiceThread thread("test");
    // Posted between frames, as the game posts: due 0.505 simulated seconds from now.
    std::atomic<double> ranAt{-1};
    thread.Post([&] { ranAt = engine->clock().Now(); }, 0.505);
    // Real time passing changes nothing while the frames stand still.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(ranAt.load(), -1.0) << "a simulated delay ran on the machine's clock";
    int frames = 0;
    while (ranAt.load() < 0 && frames < 120) {
        RunFrame();
        ++frames;
    }
    // Frames run far faster than real time, yet the task ran in the very frame that passed its
    // due time, and before that frame did anything else.
    ASSERT_GE(ranAt.load(), 0.505);
    EXPECT_LT(ranAt.load(), 0.505 + engine->simulatedClock()->FrameTime());
    EXPECT_EQ(frames, 31);
}

TEST_F(ServiceThreadOnTheGameClock, ChainsOfAnswersDueAtOnceAllLandBeforeTheFrameGoesOn)
{
    sdk::ServiceThread first("first");
    sdk::ServiceThread second("second");
    std::atomic<int> step{0};
    first.Post([&] {
        step = 1;
        second.Post([&] {
            step = 2;
            first.Post([&] { step = 3; });
        });
    }, 0.1);
    RunFor(0.1);
    RunFrame();
    EXPECT_EQ(step.load(), 3);
}

TEST_F(ServiceThreadOnTheGameClock, ATaskWaitingOutsideTheServicesDoesNotHoldTheFramesUp)
{
    sdk::ServiceThread thread("test");
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<bool> done{false};
    thread.Post([&] {
        sdk::ServiceThread::OutsideWait outside;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        done = true;
    });
    RunFrames(10);  // would never return if the frames waited for it
    EXPECT_FALSE(done.load());
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    thread.WaitIdle();
    EXPECT_TRUE(done.load());
}

TEST_F(ServiceThreadOnTheGameClock, TasksLeftWaitingWhenTheEngineEndsKeepHowFarOffTheyAre)
{
    sdk::ServiceThread thread("test");
    std::atomic<bool> ran{false};
    RunFor(1.0);
    thread.Post([&] { ran = true; }, 0.2);
    pointer.reset();
    engine.reset();  // back to the machine's clock: 0.2 real seconds to go
    auto start = std::chrono::steady_clock::now();
    while (!ran.load() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ran.load());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

TEST_F(ServiceThreadOnTheGameClock, WaitIdleRunsWaitingTasksWithoutWaitingForTheirTime)
{
    sdk::ServiceThread thread("test");
    std::atomic<bool> ran{false};
    thread.Post([&] { ran = true; }, 3600);
    thread.WaitIdle();
    EXPECT_TRUE(ran.load());
}

}  // namespace
