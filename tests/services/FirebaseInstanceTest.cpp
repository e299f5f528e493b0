#include "services/FirebaseInstance.h"

#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "services/ServicesFixture.h"

using AFramework::FirebaseService::FirebaseInstance;
using sdk::firebase::App;
using sdk::firebase::DependencyStatus;

namespace {

class FirebaseInstanceTest : public services_tests::ServicesTest {
protected:
    std::function<void()> Recorder(std::string name)
    {
        return [this, name] {
            std::lock_guard lock(mutex);
            ran.push_back(name);
            threads.push_back(std::this_thread::get_id());
        };
    }
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
};

TEST_F(FirebaseInstanceTest, ThreeCallersBeforeTheCheckCompletesShareOneCheckAndRunInCallOrder)
{
    App::HoldChecks(true);
    FirebaseInstance::ChecAndTryInit(Recorder("analytics"));
    FirebaseInstance::ChecAndTryInit(Recorder("auth"));
    FirebaseInstance::ChecAndTryInit(Recorder("messaging"));
    EXPECT_TRUE(FirebaseInstance::IsInitializing());
    EXPECT_FALSE(FirebaseInstance::HasInstance());
    EXPECT_EQ(FirebaseInstance::WaitingCount(), 3u);

    App::HoldChecks(false);
    App::WaitIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"analytics", "auth", "messaging"}));
    EXPECT_EQ(App::ChecksAnswered(), 1);
    EXPECT_TRUE(FirebaseInstance::HasInstance());
    EXPECT_EQ(FirebaseInstance::sInstance(), App::DefaultInstance());
    EXPECT_FALSE(FirebaseInstance::IsInitializing());
    EXPECT_EQ(FirebaseInstance::WaitingCount(), 0u);
    // They ran where the check completed: the suite's thread, not the callers'.
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[0], threads[2]);
}

TEST_F(FirebaseInstanceTest, AfterReadinessTheCallbackRunsAtOnceOnTheCallersThread)
{
    FirebaseInstance::ChecAndTryInit({});
    App::WaitIdle();
    ASSERT_TRUE(FirebaseInstance::HasInstance());

    FirebaseInstance::ChecAndTryInit(Recorder("main"));
    ASSERT_EQ(ran.size(), 1u) << "ran inside the call";
    EXPECT_EQ(threads[0], std::this_thread::get_id());

    std::thread::id worker;
    std::thread([&] {
        worker = std::this_thread::get_id();
        FirebaseInstance::ChecAndTryInit(Recorder("worker"));
    }).join();
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(threads[1], worker);
    EXPECT_EQ(App::ChecksAnswered(), 1) << "no second check once ready";
}

TEST_F(FirebaseInstanceTest, AFailedCheckKeepsItsCallbacksAndTheNextCallerRetries)
{
    App::Configure(App::Options{DependencyStatus::Available, 1, 0});
    engine::LogCapture log;
    FirebaseInstance::ChecAndTryInit(Recorder("first"));
    App::WaitIdle();
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableOther", engine::LogLevel::Error));
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(FirebaseInstance::HasInstance());
    EXPECT_FALSE(FirebaseInstance::IsInitializing());
    EXPECT_EQ(FirebaseInstance::WaitingCount(), 1u);

    FirebaseInstance::ChecAndTryInit(Recorder("second"));
    App::WaitIdle();
    EXPECT_EQ(App::ChecksAnswered(), 2);
    EXPECT_TRUE(FirebaseInstance::HasInstance());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FirebaseInstanceTest, ACallbackMayAskTheGateAgainWithoutDeadlocking)
{
    FirebaseInstance::ChecAndTryInit([this] { FirebaseInstance::ChecAndTryInit(Recorder("nested")); });
    App::WaitIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"nested"}));
}

}  // namespace
