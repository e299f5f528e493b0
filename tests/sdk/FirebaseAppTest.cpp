#include "sdk/firebase/FirebaseApp.h"

#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/SdkFixture.h"

using sdk::firebase::App;
using sdk::firebase::DependencyStatus;

namespace {

class FirebaseAppTest : public sdk_tests::SdkTest {
protected:
    struct Answer {
        DependencyStatus status;
        std::thread::id thread;
    };
    void Check()
    {
        App::CheckAndFixDependenciesAsync([this](DependencyStatus s) {
            std::lock_guard lock(mutex);
            answers.push_back({s, std::this_thread::get_id()});
        });
    }
    std::mutex mutex;
    std::vector<Answer> answers;
};

TEST_F(FirebaseAppTest, TheCheckIsAnsweredLaterOnTheSuitesOwnThread)
{
    WriteSettings({{"firebase", {{"checkDelaySeconds", 0}}}});
    App::HoldChecks(true);  // so that nothing can answer before the look below
    Check();
    {
        std::lock_guard lock(mutex);
        EXPECT_TRUE(answers.empty()) << "never inside the call";
    }
    App::HoldChecks(false);
    App::WaitIdle();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, DependencyStatus::Available);
    EXPECT_NE(answers[0].thread, std::this_thread::get_id());
    EXPECT_EQ(App::DefaultInstance()->Name(), "[DEFAULT]");
}

TEST_F(FirebaseAppTest, TheFirstFailedChecksFailThenTheConfiguredStatusIsAnswered)
{
    WriteSettings({{"firebase", {{"failedChecks", 2}, {"checkDelaySeconds", 0}}}});
    for (int i = 0; i < 3; ++i) {
        Check();
        App::WaitIdle();
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].status, DependencyStatus::UnavailableOther);
    EXPECT_EQ(answers[1].status, DependencyStatus::UnavailableOther);
    EXPECT_EQ(answers[2].status, DependencyStatus::Available);
    EXPECT_EQ(App::ChecksAnswered(), 3);
}

TEST_F(FirebaseAppTest, TheStatusComesFromTheSettingsAndAnUnknownNameFails)
{
    WriteSettings({{"firebase", {{"dependencyStatus", "UnavailableMissing"}, {"checkDelaySeconds", 0}}}});
    Check();
    App::WaitIdle();
    WriteSettings({{"firebase", {{"dependencyStatus", "Sideways"}, {"checkDelaySeconds", 0}}}});
    engine::LogCapture log;
    Check();
    App::WaitIdle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].status, DependencyStatus::UnavailableMissing);
    EXPECT_EQ(answers[1].status, DependencyStatus::UnavailableOther);
    EXPECT_TRUE(log.Contains("unknown dependencyStatus \"Sideways\""));
}

TEST_F(FirebaseAppTest, HeldChecksAreAnsweredInOrderOnceReleased)
{
    App::Configure(App::Options{DependencyStatus::Available, 1, 0});
    App::HoldChecks(true);
    Check();
    Check();
    App::HoldChecks(false);
    App::WaitIdle();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].status, DependencyStatus::UnavailableOther);
    EXPECT_EQ(answers[1].status, DependencyStatus::Available);
}

TEST_F(FirebaseAppTest, StatusNamesReadBack)
{
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
        auto status = static_cast<DependencyStatus>(i);
        EXPECT_EQ(sdk::firebase::DependencyStatusFromString(sdk::firebase::ToString(status)), status);
    }
    EXPECT_EQ(sdk::firebase::DependencyStatusFromString("available"), std::nullopt);
}

}  // namespace
