#include "sdk/firebase/RemoteConfigService.h"

#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "sdk/SdkFixture.h"

using sdk::firebase::ConfigValue;
using sdk::firebase::FetchStatus;
using sdk::firebase::RemoteConfig;
using sdk::firebase::ValueSource;

namespace {

class RemoteConfigServiceTest : public sdk_tests::SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        WriteSettings({{"firebase", {{"fetchDelaySeconds", 0}}}});
    }
    void WriteServer(const std::string& text)
    {
        ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("remote_config.json"), text));
    }
    FetchStatus Fetch(double cacheLifetime = 0)
    {
        std::optional<FetchStatus> status;
        std::thread::id thread;
        RemoteConfig::FetchAsync(cacheLifetime, [&](FetchStatus s) {
            status = s;
            thread = std::this_thread::get_id();
        });
        RemoteConfig::WaitIdle();
        EXPECT_TRUE(status.has_value());
        EXPECT_NE(thread, std::this_thread::get_id()) << "answered on the service's thread";
        return status.value_or(FetchStatus::Cancelled);
    }
    void Activate()
    {
        RemoteConfig::ActivateAsync();
        RemoteConfig::WaitIdle();
    }
};

TEST_F(RemoteConfigServiceTest, DefaultsAreReadAtOnceAndAnUnknownKeyIsEmptyText)
{
    bool done = false;
    RemoteConfig::SetDefaultsAsync({{"CoinToContinue", "100"}, {"EnableCombo", "true"}}, [&] { done = true; });
    EXPECT_EQ(RemoteConfig::GetValue("CoinToContinue").LongValue(), 100);
    EXPECT_EQ(RemoteConfig::GetValue("CoinToContinue").source, ValueSource::Default);
    RemoteConfig::WaitIdle();
    EXPECT_TRUE(done);
    ConfigValue missing = RemoteConfig::GetValue("Nothing");
    EXPECT_EQ(missing.StringValue(), "");
    EXPECT_EQ(missing.source, ValueSource::Static);
    EXPECT_FALSE(missing.BooleanValue());
    EXPECT_EQ(missing.LongValue(), 0);
}

TEST_F(RemoteConfigServiceTest, FetchedValuesTakeEffectOnlyWhenActivated)
{
    RemoteConfig::SetDefaultsAsync({{"TimeBetween2IntersGeneral", "30"}}, {});
    WriteServer(R"({"TimeBetween2IntersGeneral": 45, "ShowBanner": false, "EggLevel": "12|8",
                    "LevelTag": {"hard": [3, 5]}, "Ratio": 0.5})");
    EXPECT_EQ(Fetch(), FetchStatus::Success);
    EXPECT_EQ(RemoteConfig::GetValue("TimeBetween2IntersGeneral").LongValue(), 30);

    Activate();
    EXPECT_EQ(RemoteConfig::GetValue("TimeBetween2IntersGeneral").LongValue(), 45);
    EXPECT_EQ(RemoteConfig::GetValue("TimeBetween2IntersGeneral").source, ValueSource::Remote);
    EXPECT_EQ(RemoteConfig::GetValue("ShowBanner").StringValue(), "false");
    EXPECT_EQ(RemoteConfig::GetValue("EggLevel").StringValue(), "12|8");
    EXPECT_EQ(nlohmann::json::parse(RemoteConfig::GetValue("LevelTag").StringValue()), nlohmann::json::parse(R"({"hard":[3,5]})"));
    EXPECT_DOUBLE_EQ(RemoteConfig::GetValue("Ratio").DoubleValue(), 0.5);
}

TEST_F(RemoteConfigServiceTest, AMissingServerFileIsAServerWithNoValues)
{
    EXPECT_EQ(Fetch(), FetchStatus::Success);
    Activate();
    EXPECT_EQ(RemoteConfig::GetValue("anything").source, ValueSource::Static);
}

TEST_F(RemoteConfigServiceTest, AMalformedServerFileFailsTheFetchAndKeepsTheActiveValues)
{
    WriteServer(R"({"CoinToContinue": 250})");
    Fetch();
    Activate();
    WriteServer("[1, 2");
    engine::LogCapture log;
    EXPECT_EQ(Fetch(), FetchStatus::Failure);
    Activate();
    EXPECT_EQ(RemoteConfig::GetValue("CoinToContinue").LongValue(), 250);
    EXPECT_TRUE(log.Contains("is not a JSON object", engine::LogLevel::Error));
}

TEST_F(RemoteConfigServiceTest, TheSettingsCanFailOrCancelTheFetchAndNoNetworkFailsIt)
{
    WriteServer(R"({"k": "server"})");
    WriteSettings({{"firebase", {{"fetchDelaySeconds", 0}, {"fetchResult", "cancelled"}}}});
    EXPECT_EQ(Fetch(), FetchStatus::Cancelled);
    WriteSettings({{"firebase", {{"fetchDelaySeconds", 0}, {"fetchResult", "failure"}}}});
    EXPECT_EQ(Fetch(), FetchStatus::Failure);
    WriteSettings({{"firebase", {{"fetchDelaySeconds", 0}}}});
    engine::Network::SetOverride(false);
    EXPECT_EQ(Fetch(), FetchStatus::Failure);
    Activate();
    EXPECT_EQ(RemoteConfig::GetValue("k").StringValue(), "") << "nothing was fetched";
}

TEST_F(RemoteConfigServiceTest, AFetchYoungerThanTheCacheLifetimeIsNotRepeated)
{
    WriteServer(R"({"k": "first"})");
    Fetch(0);
    WriteServer(R"({"k": "second"})");
    EXPECT_EQ(Fetch(3600), FetchStatus::Success);
    Activate();
    EXPECT_EQ(RemoteConfig::GetValue("k").StringValue(), "first");
    Fetch(0);
    Activate();
    EXPECT_EQ(RemoteConfig::GetValue("k").StringValue(), "second");
}

TEST_F(RemoteConfigServiceTest, TextIsConvertedAsTheServiceConvertsIt)
{
    struct Case {
        std::string text;
        bool boolean;
        std::int64_t whole;
    };
    const Case cases[] = {
        {"true", true, 0},  {"TRUE", true, 0}, {"1", true, 1},      {"yes", true, 0}, {"on", true, 0},
        {"false", false, 0}, {"0", false, 0},  {"100", false, 100}, {"100.9", false, 100},
        {"-7", false, -7},  {" 42 ", false, 42}, {"12|8", false, 0}, {"", false, 0},
    };
    for (const auto& c : cases) {
        ConfigValue v{c.text, ValueSource::Remote};
        EXPECT_EQ(v.BooleanValue(), c.boolean) << '"' << c.text << '"';
        EXPECT_EQ(v.LongValue(), c.whole) << '"' << c.text << '"';
    }
}

}  // namespace
