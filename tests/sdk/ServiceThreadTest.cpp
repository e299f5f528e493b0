#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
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

}  // namespace
