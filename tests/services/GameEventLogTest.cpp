#include "services/GameEventLog.h"

#include <thread>

#include "data/GameData.h"
#include "engine/storage/PreferenceStore.h"
#include "services/ServicesFixture.h"

using AFramework::Analytics::ImpressionData;
using engine::PreferenceStore;
using services_tests::AnalyticsParameters;
using services_tests::AnalyticsValue;
using Names = std::vector<std::string>;

namespace {

class GameEventLogTest : public services_tests::ServicesTest {
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        StartTracking();
        PreferenceStore::Current().SetInt("diamond", 340);
        PreferenceStore::Current().SetInt("level", 6);
    }
    const AnalyticsValue& Param(const std::string& event, const std::string& name)
    {
        const auto* e = main->Find(event);
        static const AnalyticsValue missing = std::string("<missing event>");
        if (!e) return missing;
        const AnalyticsValue* v = e->params.Find(name);
        static const AnalyticsValue absent = std::string("<missing parameter>");
        return v ? *v : absent;
    }
    std::vector<std::string> ParamNames(const std::string& event)
    {
        std::vector<std::string> names;
        if (const auto* e = main->Find(event))
            for (const auto& [name, value] : e->params) names.push_back(name);
        return names;
    }
};

TEST_F(GameEventLogTest, CoinAndLevelFollowTheCallersParameters)
{
    GameEventLog::TrackWithCoinAndLevel("useLightning");
    GameEventLog::TrackWithCoinAndLevel("buyHint", AnalyticsParameters{{"pack", std::string("x")}});
    EXPECT_EQ(ParamNames("useLightning"), (Names{"param_coin", "level"}));
    EXPECT_EQ(std::get<std::int32_t>(Param("useLightning", "param_coin")), 340);
    EXPECT_EQ(std::get<std::int32_t>(Param("useLightning", "level")), 7) << "the level the player sees";
    EXPECT_EQ(ParamNames("buyHint"), (Names{"pack", "param_coin", "level"}));
}

TEST_F(GameEventLogTest, LevelStartAndEndCarryThePlacementOnlyWhenThereIsOne)
{
    GameEventLog::TrackEventLevelStart("play_next");
    GameEventLog::TrackEventLevelEnd(false, "time_up");
    EXPECT_EQ(ParamNames("level_start"), (Names{"param_placement", "param_coin", "level"}));
    EXPECT_EQ(std::get<std::string>(Param("level_start", "param_placement")), "play_next");
    EXPECT_EQ(ParamNames("level_end"), (Names{"success", "param_placement", "param_coin", "level"}));
    EXPECT_FALSE(std::get<bool>(Param("level_end", "success")));

    main->events.clear();
    GameEventLog::TrackEventLevelStart("");
    GameEventLog::TrackEventLevelEnd(true, "");
    EXPECT_EQ(ParamNames("level_start"), (Names{"param_coin", "level"}));
    EXPECT_EQ(ParamNames("level_end"), (Names{"success", "param_coin", "level"}));
    EXPECT_TRUE(std::get<bool>(Param("level_end", "success")));

    GameEventLog::TrackAdContinue();
    GameEventLog::TrackCoinContinue();
    EXPECT_EQ(ParamNames("AdContinue"), (Names{"param_coin", "level"}));
    EXPECT_EQ(ParamNames("CoinContinue"), (Names{"param_coin", "level"}));
}

TEST_F(GameEventLogTest, OnlyListedSessionCountsAreReportedAndOnlyToTheSuitesAnalytics)
{
    Settle();  // the suite is ready
    for (int count : {4, 5, 6, 11, 200, 500, 501}) GameEventLog::LogSession(count);
    EXPECT_TRUE(main->events.empty());
    EXPECT_TRUE(limited->events.empty());
    EXPECT_EQ(FirebaseEventNames(), (Names{"login", "user_play_SS5", "user_play_SS200", "user_play_SS500"}));
}

TEST_F(GameEventLogTest, TheFirstInterstitialMarkIsSetOnlyFromZero)
{
    struct Case {
        std::optional<int> before;
        int after;
    };
    for (Case c : {Case{std::nullopt, 1}, Case{0, 1}, Case{1, 1}, Case{-1, -1}}) {
        if (c.before) PreferenceStore::Current().SetInt("InterShown", *c.before);
        else PreferenceStore::Current().DeleteKey("InterShown");
        GameEventLog::LogFirstInterAdShown();
        EXPECT_EQ(PreferenceStore::Current().GetInt("InterShown", 99), c.after);
    }
}

ImpressionData FullImpression(std::string unit)
{
    ImpressionData i;
    i.adUnit = std::move(unit);
    i.adNetwork = "house";
    i.country = "DE";
    i.instanceName = "Bidding";
    i.instanceId = "7";
    i.placement = "DefaultInterstitial";
    i.precision = "BID";
    i.ab = "A";
    i.encryptedCPM = "xyz";
    i.segmentName = "whales";
    i.lifetimeRevenue = 1.25;
    i.conversionValue = 3;
    i.revenue = 0.0125;
    return i;
}

TEST_F(GameEventLogTest, AnImpressionBecomesARevenueEventWithEveryField)
{
    GameEventLog::lastAdPlacement = [] { return std::string("WinNext"); };
    ImpressionData i = FullImpression("interstitial");
    GameEventLog::ImpressionSuccessEvent(&i);
    EXPECT_EQ(ParamNames("ad_revenue_sdk"),
              (Names{"mediation_type", "ad_unit", "ad_network", "country", "instance_name", "instance_id", "placement",
                     "precision", "ab", "encrypted_cpm", "segment_name", "lifetime_revenue", "conversion_value",
                     "valuemicros", "param_coin", "level", "value", "currency", "param_placement"}));
    EXPECT_EQ(std::get<std::string>(Param("ad_revenue_sdk", "mediation_type")), "ironSource");
    EXPECT_EQ(std::get<std::string>(Param("ad_revenue_sdk", "segment_name")), "whales");
    EXPECT_DOUBLE_EQ(std::get<double>(Param("ad_revenue_sdk", "lifetime_revenue")), 1.25);
    EXPECT_EQ(std::get<std::int32_t>(Param("ad_revenue_sdk", "conversion_value")), 3);
    EXPECT_DOUBLE_EQ(std::get<double>(Param("ad_revenue_sdk", "valuemicros")), 0.0125) << "currency units, not micros";
    EXPECT_DOUBLE_EQ(std::get<double>(Param("ad_revenue_sdk", "value")), 0.0125);
    EXPECT_EQ(std::get<std::string>(Param("ad_revenue_sdk", "currency")), "USD");
    EXPECT_EQ(std::get<std::int32_t>(Param("ad_revenue_sdk", "level")), 7);
    EXPECT_EQ(std::get<std::string>(Param("ad_revenue_sdk", "param_placement")), "WinNext");
}

TEST_F(GameEventLogTest, ThePlacementGoesOnlyWithFullScreenUnits)
{
    struct Case {
        std::string unit;
        std::string lastLocation;
        bool placed;
    };
    const Case cases[] = {
        {"banner", "WinNext", false},
        {"rewarded_video", "MoreTime", true},
        {"interstitial", "", false},
        {"", "WinNext", false},
    };
    for (const auto& c : cases) {
        main->events.clear();
        GameEventLog::lastAdPlacement = [&c] { return c.lastLocation; };
        ImpressionData i = FullImpression(c.unit);
        GameEventLog::ImpressionSuccessEvent(&i);
        ASSERT_NE(main->Find("ad_revenue_sdk"), nullptr);
        EXPECT_EQ(main->Find("ad_revenue_sdk")->params.Has("param_placement"), c.placed) << "unit '" << c.unit << "'";
    }
}

TEST_F(GameEventLogTest, MissingImpressionFieldsReadAsEmptyAndZeroAndNoImpressionSendsNothing)
{
    GameEventLog::ImpressionSuccessEvent(nullptr);
    EXPECT_TRUE(main->events.empty());
    ImpressionData empty;
    GameEventLog::ImpressionSuccessEvent(&empty);
    EXPECT_EQ(std::get<std::string>(Param("ad_revenue_sdk", "ad_network")), "");
    EXPECT_EQ(std::get<std::int32_t>(Param("ad_revenue_sdk", "conversion_value")), 0);
    EXPECT_DOUBLE_EQ(std::get<double>(Param("ad_revenue_sdk", "value")), 0.0);
}

TEST_F(GameEventLogTest, AnImpressionReportedFromTheSdksThreadIsSentOnTheFrameLoop)
{
    ImpressionData i = FullImpression("banner");
    std::thread([&] { GameEventLog::ImpressionSuccessEvent(&i); }).join();
    EXPECT_TRUE(main->events.empty());
    RunFrame();
    EXPECT_EQ(main->Names(), (Names{"ad_revenue_sdk"}));
}

TEST_F(GameEventLogTest, LevelMilestonesGoToTheirListsByLevel)
{
    struct Case {
        int level;
        Names expected;
    };
    const Case cases[] = {
        {0, {"main:CompleteLeve0", "limited:CompleteLevel0"}},
        {1, {"main:CompleteLeve1", "limited:CompleteLevel1"}},
        {2, {"main:CompleteLeve2"}},
        {5, {"main:CompleteLeve5"}},
        {9, {"main:CompleteLeve9"}},
        {10, {"main:CompleteLeve10", "limited:CompleteLevel10"}},
        {12, {"main:CompleteLeve12", "limited:CompleteLevel12"}},
        {20, {"main:CompleteLeve20", "limited:CompleteLevel20"}},
        {21, {}},
        {25, {}},
        {40, {"main:CompleteLeve40", "limited:CompleteLevel40"}},
        {60, {"limited:CompleteLevel60"}},
        {170, {"limited:CompleteLevel170"}},
        {400, {"limited:CompleteLevel400"}},
        {401, {}},
    };
    for (const auto& c : cases) {
        journal.clear();
        GameEventLog::TrackLevelMilestones(c.level);
        EXPECT_EQ(journal, c.expected) << "level " << c.level;
    }
}

TEST_F(GameEventLogTest, TheLevelReportRoundsThePlayingTimeAndTruncatesTheTimeLeft)
{
    GameEventLog::TimeToComplete = 46.0f;
    GameEventLog::TrackLevelReport(3, 24, 12.9f);
    GameEventLog::TimeToComplete = 45.0f;
    GameEventLog::TrackLevelReport(0, 600, 0.0f);
    EXPECT_EQ(main->Names(), (Names{"Level24ObjectsComplete", "Level8ObjectsComplete"}));
    EXPECT_EQ(std::get<std::int32_t>(Param("Level24ObjectsComplete", "Duration")), 12);
    EXPECT_EQ(std::get<std::int32_t>(Param("Level24ObjectsComplete", "TimeComplete")), 60);
    EXPECT_EQ(std::get<std::int32_t>(Param("Level8ObjectsComplete", "TimeComplete")), 30);

    struct Case {
        float seconds;
        int rounded;
    };
    for (Case c : {Case{0, 0}, Case{15, 0}, Case{15.5f, 30}, Case{30, 30}, Case{45, 30}, Case{46, 60},
                   Case{104.9f, 90}, Case{105.1f, 120}, Case{-3, 0}})
        EXPECT_EQ(GameEventLog::RoundTimeComplete(c.seconds), c.rounded) << c.seconds;
}

}  // namespace
