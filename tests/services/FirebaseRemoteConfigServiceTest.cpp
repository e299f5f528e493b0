#include "services/FirebaseRemoteConfigService.h"

#include "services/FirebaseRemoteConfigMgr.h"
#include "services/ServicesFixture.h"

using AFramework::FirebaseService::FirebaseRemoteConfigService;
using Mgr = FirebaseRemoteConfigMgr;

namespace {

class FirebaseRemoteConfigServiceTest : public services_tests::ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        Mgr::ResetToDefaults();
    }
    void TearDown() override
    {
        ServicesTest::TearDown();
        Mgr::ResetToDefaults();
    }
    void WriteServer(const nlohmann::json& values)
    {
        ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("remote_config.json"), values.dump()));
    }
};

TEST_F(FirebaseRemoteConfigServiceTest, DefaultsAreHeldAsTheServiceHoldsText)
{
    EXPECT_EQ(FirebaseRemoteConfigService::TextOf(100.0f), "100");
    EXPECT_EQ(FirebaseRemoteConfigService::TextOf(2.5f), "2.5");
    EXPECT_EQ(FirebaseRemoteConfigService::TextOf(true), "true");
    EXPECT_EQ(FirebaseRemoteConfigService::TextOf(std::int32_t{-4}), "-4");
    EXPECT_EQ(FirebaseRemoteConfigService::TextOf(std::string("10|10")), "10|10");
}

TEST_F(FirebaseRemoteConfigServiceTest, StartUpReadsTheServersValuesBackOnTheFrameLoop)
{
    WriteServer({{"TimeBetween2IntersGeneral", 45}, {"CoinToContinue", 250}, {"EnableCombo", false},
                 {"EggLevel", "12|8"}});
    FirebaseRemoteConfigService& service = FirebaseRemoteConfigService::Default();
    Mgr::StartUp(service);
    EXPECT_EQ(service.GetLong(Mgr::COIN_TO_CONTINUE), 100) << "the defaults are registered at once";

    // The answers wait on the suite's thread and then in the dispatcher: nothing is read back
    // until frames run.
    sdk_tests::DrainStandIns();
    EXPECT_FALSE(Mgr::isFinish);
    Settle();  // the defaults' completion lands and the fetch is asked for
    Settle();  // the fetch's completion lands and the values are read back
    EXPECT_TRUE(Mgr::isFinish);
    EXPECT_FLOAT_EQ(Mgr::timeBetween2IntersGeneral, 45.0f);
    EXPECT_EQ(Mgr::coinToContinue, 250);
    EXPECT_FALSE(Mgr::EnableCombo);
    EXPECT_EQ(Mgr::eggLevel, "12|8");
    EXPECT_FLOAT_EQ(Mgr::timeBetween2IntersGameplay, 100.0f) << "a key the server lacks keeps its default";
}

TEST_F(FirebaseRemoteConfigServiceTest, AFailedFetchStillEndsTheReadBackWithTheDefaults)
{
    WriteServer({{"CoinToContinue", 250}});
    engine::Network::SetOverride(false);
    Mgr::StartUp(FirebaseRemoteConfigService::Default());
    Settle();
    Settle();
    EXPECT_TRUE(Mgr::isFinish);
    EXPECT_EQ(Mgr::coinToContinue, 100);
    EXPECT_EQ(Mgr::eggLevel, "10|10");
}

}  // namespace
