#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/SdkFixture.h"

using sdk::appsflyer::AppsFlyer;
using sdk::facebook::FB;

namespace {

class AppsFlyerTest : public sdk_tests::SdkTest {
protected:
    std::vector<nlohmann::json> Records()
    {
        AppsFlyer::Flush();
        return Lines(AppsFlyer::EventsFile());
    }
};

TEST_F(AppsFlyerTest, NothingIsSentBeforeTheServiceHasStartedWithBothKeys)
{
    engine::LogCapture log;
    AppsFlyer::SendEvent("early", {});
    AppsFlyer::InitSDK("dev-key", "");
    AppsFlyer::StartSDK();
    AppsFlyer::SendEvent("still_not", {});
    EXPECT_FALSE(AppsFlyer::IsStarted());
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(log.Contains("without a dev key and an app id"));
}

TEST_F(AppsFlyerTest, AStartedServiceRecordsTheStartAndEachEventWithTextParameters)
{
    AppsFlyer::InitSDK("dev-key", "com.example.app");
    AppsFlyer::StartSDK();
    AppsFlyer::SendEvent("CompleteLevel10", {});
    AppsFlyer::SendEvent("ad_views_5", {{"level", "3"}});
    auto records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["kind"], "start");
    EXPECT_EQ(records[0]["app_id"], "com.example.app");
    EXPECT_EQ(records[1]["event"], "CompleteLevel10");
    EXPECT_TRUE(records[1]["params"].empty());
    EXPECT_EQ(records[2]["params"]["level"], "3");
    EXPECT_EQ(records[2]["appsflyer_id"], AppsFlyer::GetAppsFlyerId());
}

TEST_F(AppsFlyerTest, TheDeviceIdIsTheSameOnEveryRunOfTheInstall)
{
    std::string first = AppsFlyer::GetAppsFlyerId();
    EXPECT_NE(first.find('-'), std::string::npos);
    AppsFlyer::Reset();  // a new process
    EXPECT_EQ(AppsFlyer::GetAppsFlyerId(), first);
    EXPECT_EQ(engine::Files::Read(engine::DataFolder::File("appsflyer-id")), first);
}

TEST_F(AppsFlyerTest, TheUninstallTokenIsRecordedWithoutItsValue)
{
    AppsFlyer::InitSDK("k", "a");
    AppsFlyer::StartSDK();
    AppsFlyer::UpdateServerUninstallToken("secret-token");
    auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["kind"], "uninstall_token");
    EXPECT_EQ(records[1]["length"], 12);
    EXPECT_EQ(records[1].dump().find("secret-token"), std::string::npos);
}

class FacebookTest : public sdk_tests::SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        WriteSettings({{"facebook", {{"initDelaySeconds", 0}}}});
    }
    std::vector<nlohmann::json> Records()
    {
        FB::Flush();
        return Lines(FB::EventsFile());
    }
};

TEST_F(FacebookTest, InitialisationIsAnsweredOnTheSdksThreadAndOnlyThenAreCallsRecorded)
{
    engine::LogCapture log;
    FB::ActivateApp();
    EXPECT_FALSE(FB::IsInitialized());

    std::atomic<bool> offMain{false};
    const auto main = std::this_thread::get_id();
    FB::Init([&] { offMain = std::this_thread::get_id() != main; });
    FB::Flush();
    EXPECT_TRUE(FB::IsInitialized());
    EXPECT_TRUE(offMain.load());

    FB::ActivateApp();
    FB::LogAppEvent("fb_mobile_spent_credits", 40.0f, {{"reason", std::string("hint")}});
    auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["kind"], "activate_app");
    EXPECT_EQ(records[1]["event"], "fb_mobile_spent_credits");
    EXPECT_EQ(records[1]["value_to_sum"], 40.0);
    EXPECT_EQ(records[1]["params"]["reason"], "hint");
    EXPECT_TRUE(log.Contains("ActivateApp before initialisation is ignored"));
}

}  // namespace
