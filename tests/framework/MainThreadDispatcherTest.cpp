#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "framework/MainThreadDispatcher.h"
#include "harness/HeadlessEngine.h"

using AFramework::MainThreadDispatcher;

namespace {

class MainThreadDispatcherTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        MainThreadDispatcher::Clear();
        HeadlessEngineTest::SetUp();
        dispatcher = MainThreadDispatcher::Ensure();
        ASSERT_NE(dispatcher, nullptr);
    }
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        MainThreadDispatcher::Clear();
    }
    MainThreadDispatcher* dispatcher = nullptr;
};

TEST_F(MainThreadDispatcherTest, ActionsFromManyThreadsRunOnTheFrameLoopInTheOrderEachThreadQueuedThem)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // (thread, sequence), appended on the main thread only
    std::atomic<int> offMain{0};

    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                MainThreadDispatcher::Enqueue([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    ran.emplace_back(t, i);
                });
        });
    for (auto& p : producers) p.join();

    // Queued is not run: nothing happens until the frame loop drains the queue.
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), static_cast<std::size_t>(kThreads * kPerThread));

    RunFrame();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPerThread));
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
    std::vector<int> next(kThreads, 0);
    for (auto [t, i] : ran) {
        EXPECT_EQ(i, next[t]) << "thread " << t << " ran out of order";
        next[t] = i + 1;
    }
}

TEST_F(MainThreadDispatcherTest, InterleavedProducersAreRunInQueueOrder)
{
    // Two threads that take turns (each waits for the other's item) fix a single global order,
    // which the drain must keep.
    std::atomic<int> turn{0};
    std::vector<int> ran;
    auto producer = [&](int parity) {
        for (int n = parity; n < 200; n += 2) {
            while (turn.load() != n) std::this_thread::yield();
            MainThreadDispatcher::Enqueue([&ran, n] { ran.push_back(n); });
            turn.store(n + 1);
        }
    };
    std::thread even(producer, 0), odd(producer, 1);
    even.join();
    odd.join();
    RunFrame();
    ASSERT_EQ(ran.size(), 200u);
    for (int n = 0; n < 200; ++n) EXPECT_EQ(ran[static_cast<std::size_t>(n)], n);
}

TEST_F(MainThreadDispatcherTest, AnActionQueuedWhileDrainingRunsInTheSamePass)
{
    std::vector<std::string> ran;
    MainThreadDispatcher::Enqueue([&] {
        ran.push_back("first");
        MainThreadDispatcher::Enqueue([&] { ran.push_back("queued by first"); });
    });
    MainThreadDispatcher::Enqueue([&] { ran.push_back("second"); });
    RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued by first"}));
}

TEST_F(MainThreadDispatcherTest, AThrowingActionIsLoggedAndTheRestStillRun)
{
    engine::LogCapture log;
    int after = 0;
    MainThreadDispatcher::Enqueue([] { throw std::runtime_error("service exploded"); });
    MainThreadDispatcher::Enqueue([&] { ++after; });
    RunFrame();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("service exploded", engine::LogLevel::Error));
}

engine::Routine CountFrames(std::vector<int>* frames)
{
    frames->push_back(engine::Time::Current().frameCount);
    co_await engine::NextFrame{};
    frames->push_back(engine::Time::Current().frameCount);
}

TEST_F(MainThreadDispatcherTest, AQueuedRoutineStartsOnTheDispatcherAtItsNextUpdate)
{
    std::vector<int> frames;
    std::thread([&] { MainThreadDispatcher::Enqueue(CountFrames(&frames)); }).join();
    EXPECT_TRUE(frames.empty());

    RunFrame();
    ASSERT_EQ(frames.size(), 1u) << "the first step runs inside the dispatcher's Update";
    int started = frames[0];
    RunFrame();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], started + 1);
}

engine::Routine CountForever(int* steps)
{
    while (true) {
        ++*steps;
        co_await engine::NextFrame{};
    }
}

TEST_F(MainThreadDispatcherTest, AQueuedRoutineBelongsToTheDispatcherAndStopsWithIt)
{
    int steps = 0;
    MainThreadDispatcher::Enqueue(CountForever(&steps));
    RunFrames(2);
    EXPECT_EQ(steps, 2);
    scene().Destroy(dispatcher->gameObject());
    RunFrame();  // the destruction is carried out at the end of this frame
    int atDestruction = steps;
    RunFrames(3);
    EXPECT_EQ(steps, atDestruction) << "the routine died with its owner";
}

TEST_F(MainThreadDispatcherTest, TheDispatcherSurvivesASceneChangeAndKnowsTheMainThread)
{
    scene().UnloadNonPersistent();
    RunFrame();
    EXPECT_TRUE(MainThreadDispatcher::IsInstanceValid());
    EXPECT_EQ(MainThreadDispatcher::Ensure(), dispatcher);
    EXPECT_TRUE(MainThreadDispatcher::IsMainThread());
    bool other = true;
    std::thread([&] { other = MainThreadDispatcher::IsMainThread(); }).join();
    EXPECT_FALSE(other);
}

}  // namespace
