#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/TempDir.h"
#include "services/FirebaseRemoteConfigMgr.h"

using Mgr = FirebaseRemoteConfigMgr;

namespace {

// A remote-configuration service in memory: registered defaults, server values over them, text
// converted the way the service converts it, and a record of what was asked of it.
class MemoryRemoteValues : public IRemoteConfigService {
public:
    // Completions wait until the test runs them, as the real service answers later on.
    void SetDefaults(std::vector<std::pair<std::string, DefaultValue>> defaults, std::function<void()> done) override
    {
        registered = defaults;
        Register(defaults);
        pendingDefaults = std::move(done);
    }
    void Fetch(double cacheLifetimeSeconds, std::function<void(FetchOutcome)> done) override
    {
        fetchCacheLifetime = cacheLifetimeSeconds;
        pendingFetch = std::move(done);
    }

    void Register(const std::vector<std::pair<std::string, Mgr::DefaultValue>>& defaults)
    {
        for (const auto& [key, value] : defaults) {
            if (auto* f = std::get_if<float>(&value)) _defaults[key] = std::to_string(static_cast<std::int64_t>(*f));
            else if (auto* b = std::get_if<bool>(&value)) _defaults[key] = *b ? "true" : "false";
            else if (auto* i = std::get_if<std::int32_t>(&value)) _defaults[key] = std::to_string(*i);
            else _defaults[key] = std::get<std::string>(value);
        }
    }
    void SetServer(const std::string& key, const std::string& value) { server[key] = value; }

    bool GetBoolean(std::string_view key) const override
    {
        std::string v = Get(key);
        return v == "true" || v == "1";
    }
    std::int64_t GetLong(std::string_view key) const override
    {
        std::string v = Get(key);
        std::int64_t n = 0;
        std::from_chars(v.data(), v.data() + v.size(), n);
        return n;
    }
    std::string GetString(std::string_view key) const override { return Get(key); }
    void ActivateFetched() override { ++activations; }

    std::map<std::string, std::string, std::less<>> server;
    int activations = 0;
    std::vector<std::pair<std::string, DefaultValue>> registered;
    std::function<void()> pendingDefaults;
    std::function<void(FetchOutcome)> pendingFetch;
    double fetchCacheLifetime = -1;

private:
    std::string Get(std::string_view key) const
    {
        if (auto it = server.find(key); it != server.end()) return it->second;
        if (auto it = _defaults.find(key); it != _defaults.end()) return it->second;
        return {};
    }
    std::map<std::string, std::string, std::less<>> _defaults;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Log::SetEnabled(false);  // the read-back's info lines; captures switch it back on
        Mgr::ResetToDefaults();
        Mgr::SetEmbraceEnable = nullptr;
        engine::PreferenceStore::Open(dir.File("prefs.db"));
        service.Register(Mgr::BuildDefaults());
    }
    void TearDown() override
    {
        Mgr::ResetToDefaults();
        Mgr::SetEmbraceEnable = nullptr;
        engine::PreferenceStore::Close();
        engine::Log::SetEnabled(true);
    }

    testing_support::TempDir dir;
    MemoryRemoteValues service;
};

}  // namespace

TEST_F(RemoteConfigTest, BuiltInDefaults)
{
    EXPECT_EQ(Mgr::timeBetween2IntersGameplay, 100.0f);
    EXPECT_EQ(Mgr::timeBetween2IntersGeneral, 30.0f);
    EXPECT_TRUE(Mgr::showBanner);
    EXPECT_EQ(Mgr::coinToContinue, 100);
    EXPECT_TRUE(Mgr::continueWithTwoOption);
    EXPECT_EQ(Mgr::eventOffer, "");
    EXPECT_EQ(Mgr::customData, "");
    EXPECT_TRUE(Mgr::EnableCombo);
    EXPECT_FALSE(Mgr::handleNoInternet);
    EXPECT_EQ(Mgr::customLevel, "");
    EXPECT_FALSE(Mgr::useAdaptive);
    EXPECT_EQ(Mgr::eggLevel, "10|10");
    EXPECT_EQ(Mgr::specialLevel, "15|10");
    EXPECT_FALSE(Mgr::ukraineHeart);
    EXPECT_FALSE(Mgr::enableEmbrace);
    EXPECT_FALSE(Mgr::BonusRewardChest);
    EXPECT_FALSE(Mgr::PiggyBanner);
    EXPECT_EQ(Mgr::LevelTag(), "");
    EXPECT_EQ(Mgr::DifficultyByBooster(), "");
    EXPECT_EQ(Mgr::OptionLevelFail(), "");
    EXPECT_FALSE(Mgr::HasReadBack());
    EXPECT_FALSE(Mgr::isFinish);
}

TEST_F(RemoteConfigTest, DefaultsAreRegisteredInOrderWithoutCustomData)
{
    auto defaults = Mgr::BuildDefaults();
    const char* order[] = {"TimeBetween2IntersGameplay", "TimeBetween2IntersGeneral", "ShowBanner", "CoinToContinue",
                           "ContinueWithTwoOption", "EventOffer", "EnableCombo", "BonusRewardChest",
                           "HandleNoInternet", "EggLevel", "SpecialLevel", "CustomLevel", "IsEmbraceSample",
                           "PiggyBanner", "UseAdaptiveBanner", "Ukh", "LevelTag", "DifficultyByBooster",
                           "OptionLevelFail"};
    ASSERT_EQ(defaults.size(), std::size(order));
    for (size_t i = 0; i < defaults.size(); ++i) EXPECT_EQ(defaults[i].first, order[i]) << i;
    EXPECT_EQ(std::get<float>(defaults[0].second), 100.0f);
    EXPECT_EQ(std::get<float>(defaults[1].second), 30.0f);
    EXPECT_EQ(std::get<bool>(defaults[2].second), true);
    EXPECT_EQ(std::get<std::int32_t>(defaults[3].second), 100);
    EXPECT_EQ(std::get<std::string>(defaults[9].second), "10|10");
    EXPECT_EQ(std::get<bool>(defaults[15].second), false);

    Mgr::coinToContinue = 250;  // defaults are taken from the held values at the time
    EXPECT_EQ(std::get<std::int32_t>(Mgr::BuildDefaults()[3].second), 250);
}

TEST_F(RemoteConfigTest, ReadBackWithNoServerValuesKeepsTheDefaults)
{
    Mgr::ReadBack(service, Mgr::FetchOutcome::Success);
    EXPECT_EQ(Mgr::timeBetween2IntersGameplay, 100.0f);
    EXPECT_EQ(Mgr::timeBetween2IntersGeneral, 30.0f);
    EXPECT_EQ(Mgr::coinToContinue, 100);
    EXPECT_TRUE(Mgr::EnableCombo);
    EXPECT_TRUE(Mgr::showBanner);
    EXPECT_FALSE(Mgr::handleNoInternet);
    EXPECT_EQ(Mgr::customData, "");
    EXPECT_EQ(Mgr::eggLevel, "10|10");
    EXPECT_EQ(Mgr::DifficultyByBooster(), "");
    EXPECT_TRUE(Mgr::HasReadBack());
    EXPECT_TRUE(Mgr::isFinish);
}

TEST_F(RemoteConfigTest, ServerValuesOverwriteEveryHeldValue)
{
    service.SetServer("TimeBetween2IntersGameplay", "150");
    service.SetServer("TimeBetween2IntersGeneral", "45");
    service.SetServer("ShowBanner", "false");
    service.SetServer("CoinToContinue", "4294967396");  // 2^32 + 100: only the low 32 bits are kept
    service.SetServer("ContinueWithTwoOption", "false");
    service.SetServer("EventOffer", "12/31/2030 10:00:00 PM,a,b");
    service.SetServer("CustomData", "user,5,grant1");
    service.SetServer("EnableCombo", "false");
    service.SetServer("HandleNoInternet", "true");
    service.SetServer("CustomLevel", R"({"level": {"count": 10}})");
    service.SetServer("UseAdaptiveBanner", "true");
    service.SetServer("EggLevel", "12|6");
    service.SetServer("SpecialLevel", "20|5");
    service.SetServer("Ukh", "true");
    service.SetServer("IsEmbraceSample", "true");
    service.SetServer("BonusRewardChest", "true");
    service.SetServer("PiggyBanner", "true");
    service.SetServer("OptionLevelFail", "2|15|1");
    service.SetServer("LevelTag", R"({"from1": {"ExtraHard": 4, "SuperHard": 9}})");
    service.SetServer("DifficultyByBooster", R"({"from20": [120, 90], "from0": [100, 100]})");

    engine::LogCapture log;
    const std::uint64_t before = Mgr::ValuesVersion();
    Mgr::ReadBack(service, Mgr::FetchOutcome::Success);

    EXPECT_NE(Mgr::ValuesVersion(), before) << "readers of held texts make theirs again";
    EXPECT_EQ(service.activations, 1);
    EXPECT_TRUE(log.Contains("Load Config Completed.", engine::LogLevel::Warning));
    EXPECT_EQ(Mgr::timeBetween2IntersGameplay, 150.0f);
    EXPECT_EQ(Mgr::timeBetween2IntersGeneral, 45.0f);
    EXPECT_FALSE(Mgr::showBanner);
    EXPECT_EQ(Mgr::coinToContinue, 100);
    EXPECT_FALSE(Mgr::continueWithTwoOption);
    EXPECT_EQ(Mgr::eventOffer, "12/31/2030 10:00:00 PM,a,b");
    EXPECT_EQ(Mgr::customData, "user,5,grant1");
    EXPECT_FALSE(Mgr::EnableCombo);
    EXPECT_TRUE(Mgr::handleNoInternet);
    EXPECT_EQ(Mgr::customLevel, R"({"level": {"count": 10}})");
    EXPECT_TRUE(Mgr::useAdaptive);
    EXPECT_EQ(Mgr::eggLevel_Start(), 12);
    EXPECT_EQ(Mgr::eggLevel_Distant(), 6);
    EXPECT_EQ(Mgr::specialLevel_Start(), 20);
    EXPECT_EQ(Mgr::specialLevel_Distant(), 5);
    EXPECT_TRUE(Mgr::ukraineHeart);
    EXPECT_TRUE(Mgr::enableEmbrace);
    EXPECT_TRUE(Mgr::BonusRewardChest);
    EXPECT_TRUE(Mgr::PiggyBanner);
    EXPECT_EQ(Mgr::OptionLevelFail(), "2|15|1");
    EXPECT_EQ(Mgr::LevelTag(), R"({"from1": {"ExtraHard": 4, "SuperHard": 9}})");
    EXPECT_EQ(Mgr::DifficultyByBooster(), R"({"from20": [120, 90], "from0": [100, 100]})");

    for (const char* line : {"is using adaptive banner: True", "embrace is enable: True", "piggy banner: True",
                             "Bonus reward chest: True", "Option level fail config: 2|15|1",
                             "Difficulty by booster config: {\"from20\"", "Level tag config: {\"from1\""})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_TRUE(Mgr::isFinish);
}

TEST_F(RemoteConfigTest, IntervalsConvertFromWholeSecondsAndThePriceKeepsItsLow32Bits)
{
    struct Case { const char* price; std::int32_t coins; };
    for (auto [price, coins] : {Case{"250", 250}, {"-5", -5}, {"4294967295", -1}, {"2147483648", INT32_MIN},
                                {"-4294967196", 100}}) {
        service.SetServer("CoinToContinue", price);
        Mgr::ReadBack(service, Mgr::FetchOutcome::Success);
        EXPECT_EQ(Mgr::coinToContinue, coins) << price;
    }
    service.SetServer("TimeBetween2IntersGeneral", "16777217");  // past float precision: nearest float
    Mgr::ReadBack(service, Mgr::FetchOutcome::Success);
    EXPECT_EQ(Mgr::timeBetween2IntersGeneral, 16777216.0f);
}

TEST_F(RemoteConfigTest, AFailedFetchIsStillReadBackAndFinishes)
{
    for (auto outcome : {Mgr::FetchOutcome::Failure, Mgr::FetchOutcome::Cancelled}) {
        Mgr::ResetToDefaults();
        service.activations = 0;
        service.SetServer("IsEmbraceSample", "true");
        service.SetServer("LevelTag", R"({"from1": {"ExtraHard": 2, "SuperHard": 1000}})");
        service.SetServer("EnableCombo", "false");
        int embraceCalls = 0;
        bool embraceValue = false;
        Mgr::SetEmbraceEnable = [&](bool on) { ++embraceCalls; embraceValue = on; };

        engine::LogCapture log;
        Mgr::ReadBack(service, outcome);

        EXPECT_TRUE(log.Contains("Load Config Failed.", engine::LogLevel::Warning));
        EXPECT_FALSE(log.Contains("Load Config Completed."));
        EXPECT_EQ(service.activations, 0) << "nothing to activate after a failed fetch";
        EXPECT_FALSE(Mgr::EnableCombo) << "values the service already had are still read";
        EXPECT_EQ(embraceCalls, 1);
        EXPECT_TRUE(embraceValue);
        EXPECT_EQ(Mgr::LevelTag(), R"({"from1": {"ExtraHard": 2, "SuperHard": 1000}})");
        EXPECT_TRUE(Mgr::HasReadBack());
        EXPECT_TRUE(Mgr::isFinish);
    }
}

TEST_F(RemoteConfigTest, FirstLevelAndIntervalTexts)
{
    struct Case {
        const char* text;
        int start, distant;
    };
    for (auto [text, start, distant] : {Case{"10|10", 10, 10}, {"15|10", 15, 10}, {"10", -1, -1}, {"x|5", -1, 5},
                                        {"10|10|3", 10, 10}, {"", -1, -1}, {"|", -1, -1}, {"10|", 10, -1},
                                        {" 7 | 3 ", 7, 3}, {"7|3.5", 7, -1}, {"99999999999|2", -1, 2},
                                        {"-4|-2", -4, -2}}) {
        Mgr::eggLevel = text;
        Mgr::specialLevel = text;
        engine::LogCapture log;
        EXPECT_EQ(Mgr::eggLevel_Start(), start) << "\"" << text << "\"";
        EXPECT_EQ(Mgr::eggLevel_Distant(), distant) << "\"" << text << "\"";
        EXPECT_EQ(Mgr::specialLevel_Start(), start) << "\"" << text << "\"";
        EXPECT_EQ(Mgr::specialLevel_Distant(), distant) << "\"" << text << "\"";
        bool wellFormed = start != -1 && distant != -1;
        EXPECT_EQ(log.Count("EggLevel \""), wellFormed ? 0 : 1) << "\"" << text << "\": reported once";
        EXPECT_EQ(log.Count("SpecialLevel \""), wellFormed ? 0 : 1) << "\"" << text << "\"";
    }
}

TEST_F(RemoteConfigTest, OptionLevelFailReadsThreeWholeNumbers)
{
    struct Case {
        const char* text;
        int fail, bonus, option;
    };
    for (auto [text, fail, bonus, option] : {Case{"2|15|1", 2, 15, 1}, {"3|0|3", 3, 0, 3}, {"5|-10|2", 5, 0, 2},
                                             {"0|15|1", 1000000, 0, 1}, {"-2|15|2", 1000000, 0, 2},
                                             {"2|15|4", 2, 15, 0}, {"2|15|-1", 2, 15, 0}, {"x|15|1", 1000000, 0, 1},
                                             {"2|y|1", 2, 0, 1}, {"2|15|", 2, 15, 0}}) {
        engine::LogCapture log;
        auto values = Mgr::ParseOptionLevelFail(text);
        EXPECT_EQ(values.failValue, fail) << text;
        EXPECT_EQ(values.timeBonusValue, bonus) << text;
        EXPECT_EQ(values.optionSkipLevel, option) << text;
        EXPECT_FALSE(log.Contains("possible wrong format")) << text;
    }
}

TEST_F(RemoteConfigTest, OptionLevelFailInAnyOtherShapeKeepsTheDefaults)
{
    for (const char* text : {"", "2|15", "2|15|1|0", "2,15,1", "||||", "abc"}) {
        engine::LogCapture log;
        auto values = Mgr::ParseOptionLevelFail(text);
        EXPECT_EQ(values.failValue, 100) << text;
        EXPECT_EQ(values.timeBonusValue, 0) << text;
        EXPECT_EQ(values.optionSkipLevel, 0) << text;
        EXPECT_TRUE(log.Contains(std::string("Option Skip Level Remote Config possible wrong format :") + text,
                                 engine::LogLevel::Error))
            << text;
    }
}

TEST_F(RemoteConfigTest, AResetForgetsTheReadBack)
{
    Mgr::ReadBack(service, Mgr::FetchOutcome::Success);
    const std::uint64_t afterReadBack = Mgr::ValuesVersion();
    Mgr::ResetToDefaults();
    EXPECT_FALSE(Mgr::HasReadBack());
    EXPECT_NE(Mgr::ValuesVersion(), afterReadBack);
}

TEST_F(RemoteConfigTest, StartUpRegistersDefaultsThenFetchesWithoutCacheThenReadsBack)
{
    service.SetServer("CoinToContinue", "80");
    Mgr::StartUp(service);
    EXPECT_EQ(service.registered.size(), 19u);
    ASSERT_TRUE(service.pendingDefaults);
    EXPECT_FALSE(service.pendingFetch) << "the fetch waits for the defaults";
    service.pendingDefaults();
    ASSERT_TRUE(service.pendingFetch);
    EXPECT_EQ(service.fetchCacheLifetime, 0.0);
    EXPECT_FALSE(Mgr::isFinish);
    EXPECT_EQ(Mgr::coinToContinue, 100) << "nothing is overwritten before the fetch answers";
    service.pendingFetch(Mgr::FetchOutcome::Success);
    EXPECT_EQ(Mgr::coinToContinue, 80);
    EXPECT_EQ(service.activations, 1);
    EXPECT_TRUE(Mgr::isFinish);
}

TEST_F(RemoteConfigTest, ComponentStartsTheSequenceWhenAServiceIsConnected)
{
    FirebaseRemoteConfigMgr component;
    {
        engine::LogCapture log;
        component.Awake();
        EXPECT_TRUE(log.Contains("no service connected", engine::LogLevel::Warning));
    }
    Mgr::service = &service;
    component.Awake();
    Mgr::service = nullptr;
    ASSERT_TRUE(service.pendingDefaults);
    service.pendingDefaults();
    ASSERT_TRUE(service.pendingFetch);
    service.pendingFetch(Mgr::FetchOutcome::Failure);
    EXPECT_TRUE(Mgr::isFinish);
}
