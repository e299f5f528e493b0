#include "services/TrackingManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/Utility.h"
#include "services/ServicesFixture.h"

using AFramework::Ads::AdsType;
using AFramework::Analytics::AppsFlyerAnalytics;
using AFramework::Analytics::FacebookAnalytics;
using AFramework::Analytics::FirebaseAnalytics;
using engine::PreferenceStore;
using services_tests::AnalyticsParameters;
using services_tests::RecordingChannel;
using services_tests::TrackingManager;
using Names = std::vector<std::string>;

namespace {

class TrackingManagerTest : public services_tests::ServicesTest {};

// [SECTION] Fan-out

TEST_F(TrackingManagerTest, TheChannelsAreMadeOnceInTheirOrder)
{
    TrackingManager* tracking = TrackingManager::instance();
    ASSERT_EQ(tracking->Analytics.size(), 2u);
    EXPECT_NE(dynamic_cast<FacebookAnalytics*>(tracking->Analytics[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<FirebaseAnalytics*>(tracking->Analytics[1].get()), nullptr);
    ASSERT_EQ(tracking->LimitedAnalytics.size(), 1u);
    EXPECT_NE(dynamic_cast<AppsFlyerAnalytics*>(tracking->LimitedAnalytics[0].get()), nullptr);
    tracking->InitTracking();
    EXPECT_EQ(tracking->Analytics.size(), 2u) << "a second call makes no more channels";
}

TEST_F(TrackingManagerTest, AMainEventReachesEveryMainChannelInOrderWithTheSameMap)
{
    TrackingManager* tracking = StartTracking();
    auto second = std::make_shared<RecordingChannel>("second", &journal);
    tracking->AddChannel(second);
    main->mark = true;

    AnalyticsParameters params{{"level", std::int32_t{4}}};
    tracking->TrackEvent("useHint", params);
    EXPECT_EQ(journal, (Names{"main:useHint", "second:useHint"}));
    ASSERT_EQ(second->events.size(), 1u);
    EXPECT_TRUE(second->events[0].params.Has("seen_by_main")) << "channels share the caller's map";
    EXPECT_TRUE(params.Has("seen_by_main"));
    EXPECT_TRUE(limited->events.empty());
    EXPECT_FALSE(params.Has("appsflyer_id")) << "no attribution id without its keys";

    tracking->TrackEvent("BUTTON_TAP", "name", "play");
    EXPECT_EQ(std::get<std::string>(*main->Find("BUTTON_TAP")->params.Find("name")), "play");
}

TEST_F(TrackingManagerTest, ALimitedEventReachesOnlyTheLimitedChannelsByNameAlone)
{
    TrackingManager* tracking = StartTracking();
    tracking->TrackLimitedEvent("CompleteLevel10");
    EXPECT_EQ(journal, (Names{"limited:CompleteLevel10"}));
    EXPECT_TRUE(limited->events[0].params.empty());
}

TEST_F(TrackingManagerTest, WithAttributionKeysEveryMainEventCarriesTheAttributionId)
{
    WriteSettings({{"AppsflyerSettings", {{"appsflyerDevKey", "dev"}, {"iOSAppId", "id123"}}}});
    engine::LogCapture log;
    TrackingManager* tracking = StartTracking();
    EXPECT_EQ(tracking->AppflyerKey, "dev");
    EXPECT_EQ(tracking->AppflyerAppId, "id123");
    ASSERT_TRUE(tracking->AppsflyerID().has_value());
    EXPECT_EQ(*tracking->AppsflyerID(), sdk::appsflyer::AppsFlyer::GetAppsFlyerId());
    EXPECT_TRUE(tracking->LimitedAnalytics[0]->InitSuccess());
    EXPECT_TRUE(log.Contains("Appsflyer - Initialized"));

    tracking->TrackEvent("LackObject");
    EXPECT_EQ(std::get<std::string>(*main->Find("LackObject")->params.Find("appsflyer_id")), *tracking->AppsflyerID());

    tracking->TrackLimitedEvent("ad_views_5");
    EXPECT_TRUE(log.Contains("--AF tracking: ad_views_5", engine::LogLevel::Warning));
    sdk::appsflyer::AppsFlyer::Flush();
    auto records = sdk::JsonLines::ReadAll(sdk::appsflyer::AppsFlyer::EventsFile());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["kind"], "start");
    EXPECT_EQ(records[0]["app_id"], AppsFlyerAnalytics::PACKAGE_IDENTIFIER);
    EXPECT_EQ(records[1]["event"], "ad_views_5");
}

TEST_F(TrackingManagerTest, WithoutAttributionKeysTheAttributionChannelStaysSilent)
{
    TrackingManager* tracking = StartTracking();
    EXPECT_FALSE(tracking->AppsflyerID().has_value());
    EXPECT_FALSE(tracking->LimitedAnalytics[0]->InitSuccess());
    tracking->TrackLimitedEvent("CompleteLevel0");
    sdk::appsflyer::AppsFlyer::Flush();
    EXPECT_TRUE(sdk::JsonLines::ReadAll(sdk::appsflyer::AppsFlyer::EventsFile()).empty());
}

TEST_F(TrackingManagerTest, TheMessagingTokenReachesTheAttributionServiceBeforeOrAfterItStarts)
{
    WriteSettings({{"AppsflyerSettings", {{"appsflyerDevKey", "dev"}, {"iOSAppId", "id"}}}});
    AppsFlyerAnalytics::ReceiveMessagingToken("early-token");
    StartTracking();
    AppsFlyerAnalytics::ReceiveMessagingToken("refreshed");
    sdk::appsflyer::AppsFlyer::Flush();
    auto records = sdk::JsonLines::ReadAll(sdk::appsflyer::AppsFlyer::EventsFile());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1]["kind"], "uninstall_token");
    EXPECT_EQ(records[1]["length"], 11);
    EXPECT_EQ(records[2]["length"], 9);
}

TEST_F(TrackingManagerTest, PauseAndResumeReachTheMainChannels)
{
    StartTracking();
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(main->pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(limited->pauses.empty());
}

TEST_F(TrackingManagerTest, TheAddressLookupIsAskedForWithTheFanOutAsRequester)
{
    engine::Component* requester = nullptr;
    TrackingManager::requestPublicAddress = [&](engine::Component* c) { requester = c; };
    TrackingManager* tracking = TrackingManager::instance();
    EXPECT_EQ(requester, tracking);
}

TEST_F(TrackingManagerTest, TheFanOutSurvivesASceneChange)
{
    TrackingManager* tracking = TrackingManager::instance();
    scene().UnloadNonPersistent();
    RunFrame();
    EXPECT_EQ(TrackingManager::instance(), tracking);
}

// [SECTION] Ad counters and milestones

TEST_F(TrackingManagerTest, TheFifthInterstitialSendsTheViewMilestonesToBothLists)
{
    TrackingManager* tracking = StartTracking();
    for (int i = 0; i < 4; ++i) tracking->TrackAdsShow(AdsType::Interstitial);
    journal.clear();
    tracking->TrackAdsShow(AdsType::Interstitial);
    EXPECT_EQ(journal, (Names{"main:ADS_INTERSTITIAL_SHOW", "main:ad_view_5", "limited:ad_views_5",
                              "main:ad_views_inters_5", "limited:ad_views_inters_5"}));
    EXPECT_EQ(PreferenceStore::Current().GetInt("InterAdView"), 5);
    EXPECT_EQ(PreferenceStore::Current().GetInt("RewardAdView"), 0);
}

TEST_F(TrackingManagerTest, ViewMilestonesFollowTheCountersOfEachKind)
{
    struct Case {
        int inters, rewards;
        AdsType kind;
        Names expected;
    };
    const Case cases[] = {
        // A banner load counts nothing but repeats the total's milestone while it sits on one.
        {3, 2, AdsType::Banner, {"main:ADS_BANNER_SHOW", "main:ad_view_5", "limited:ad_views_5"}},
        {3, 1, AdsType::Banner, {"main:ADS_BANNER_SHOW"}},
        {0, 4, AdsType::RewardedVideo,
         {"main:ADS_REWARD_SHOW", "main:ad_view_5", "limited:ad_views_5", "main:ad_views_reward_5",
          "limited:ad_views_reward_5"}},
        {1, 4, AdsType::Interstitial, {"main:ADS_INTERSTITIAL_SHOW"}},  // total 6: no milestone
        {0, 39, AdsType::RewardedVideo, {"main:ADS_REWARD_SHOW", "main:ad_views_reward_40", "limited:ad_views_reward_40"}},
        {35, 1, AdsType::Interstitial, {"main:ADS_INTERSTITIAL_SHOW"}},
        {34, 1, AdsType::Interstitial, {"main:ADS_INTERSTITIAL_SHOW", "main:ad_views_inters_35", "limited:ad_views_inters_35"}},
        {20, 14, AdsType::Interstitial, {"main:ADS_INTERSTITIAL_SHOW", "main:ad_view_35", "limited:ad_views_35"}},
    };
    TrackingManager* tracking = StartTracking();
    for (const auto& c : cases) {
        PreferenceStore::Current().SetInt("InterAdView", c.inters);
        PreferenceStore::Current().SetInt("RewardAdView", c.rewards);
        journal.clear();
        tracking->TrackAdsShow(c.kind);
        EXPECT_EQ(journal, c.expected) << "inters " << c.inters << ", rewards " << c.rewards << ", kind "
                                     << AFramework::Ads::ToString(c.kind);
    }
}

TEST_F(TrackingManagerTest, EachViewMilestoneFiresOnceAcrossRestarts)
{
    const std::string file = dataDir.File("restart-prefs.db");
    auto showInterstitials = [&](int count) {
        PreferenceStore::Open(file);
        TrackingManager* tracking = StartTracking();
        for (int i = 0; i < count; ++i) tracking->TrackAdsShow(AdsType::Interstitial);
        Names milestones;
        for (const auto& n : main->Names())
            if (n.rfind("ad_view", 0) == 0) milestones.push_back(n);
        scene().DestroyImmediate(tracking->gameObject());
        PreferenceStore::Close();
        return milestones;
    };
    EXPECT_EQ(showInterstitials(5), (Names{"ad_view_5", "ad_views_inters_5"}));
    EXPECT_EQ(showInterstitials(3), Names{}) << "6 to 8: nothing new, 5 is not sent again";
    EXPECT_EQ(showInterstitials(2), (Names{"ad_view_10", "ad_views_inters_10"}));
    PreferenceStore::Open(file);
    EXPECT_EQ(PreferenceStore::Current().GetInt("InterAdView"), 10);
    PreferenceStore::Close();
}

TEST_F(TrackingManagerTest, ClicksAreCountedAndTheirMilestonesComeBeforeTheClickEvent)
{
    TrackingManager* tracking = StartTracking();
    tracking->TrackAdsClick(AdsType::Banner);
    tracking->TrackAdsClick(AdsType::Interstitial);
    PreferenceStore::Current().SetInt("AdClicks", 4);
    tracking->TrackAdsClick(AdsType::RewardedVideo);
    EXPECT_EQ(main->Names(), (Names{"ad_clicks_1", "ADS_BANNER_CLICK", "ADS_INTERSTITIAL_CLICK", "ad_clicks_5",
                                    "ADS_REWARD_CLICK"}));
    EXPECT_EQ(PreferenceStore::Current().GetInt("AdClicks"), 5);
    EXPECT_TRUE(limited->events.empty());
}

TEST_F(TrackingManagerTest, CompletionsCarryTheirPlacementAndInterstitialFailuresNeedTheSwitch)
{
    TrackingManager* tracking = StartTracking();
    tracking->TrackAdsComplete(AdsType::Interstitial, "WinNext");
    tracking->TrackAdsComplete(AdsType::RewardedVideo, "MoreTime");
    tracking->TrackShowInterFail("Adapter");
    tracking->shoudTrackInterShowFail = true;
    tracking->TrackShowInterFail("LoadingIsStarted");
    tracking->TrackPlaySpecialLevel(3);
    tracking->TrackSkipSpecialLevel(4);
    EXPECT_EQ(main->Names(), (Names{"ADS_INTERSTITIAL_COMPLETE", "ADS_REWARD_COMPLETE", "ShowInterFail",
                                    "PLAY_SPECIAL_LEVEL", "SKIP_SPECIAL_LEVEL"}));
    EXPECT_EQ(std::get<std::string>(*main->events[0].params.Find("location")), "WinNext");
    EXPECT_EQ(std::get<std::string>(*main->events[1].params.Find("location")), "MoreTime");
    EXPECT_EQ(std::get<std::string>(*main->events[2].params.Find("reason")), "LoadingIsStarted");
    EXPECT_EQ(std::get<std::int32_t>(*main->events[3].params.Find("index")), 3);
    EXPECT_EQ(std::get<std::int32_t>(*main->events[4].params.Find("index")), 4);
}

// [SECTION] The outside channels behind the fan-out

TEST_F(TrackingManagerTest, TheSuitesAnalyticsDropsEventsUntilReadyThenGetsTypedParameters)
{
    sdk::firebase::App::HoldChecks(true);
    TrackingManager* tracking = StartTracking();
    tracking->TrackEvent("too_early");
    sdk::firebase::App::HoldChecks(false);
    Settle();
    EXPECT_TRUE(tracking->Analytics[1]->InitSuccess());

    FirebaseAnalytics::publicAddress = [] { return std::string("203.0.113.7"); };
    tracking->TrackEvent("level_end", AnalyticsParameters{{"success", true},
                                                          {"param_coin", std::int32_t{120}},
                                                          {"Ratio", 0.5f},
                                                          {"big", std::int64_t{1} << 40},
                                                          {"param_placement", std::string("time_up")}});
    auto lines = FirebaseLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "login");
    EXPECT_EQ(lines[0]["user_id"], AFramework::Utility::GetUDID());
    const auto& p = lines[1]["params"];
    EXPECT_EQ(lines[1]["event"], "level_end");
    EXPECT_EQ(p["success"], "True");
    EXPECT_TRUE(p["param_coin"].is_number_integer());
    EXPECT_EQ(p["param_coin"], 120);
    EXPECT_TRUE(p["Ratio"].is_number_float());
    EXPECT_EQ(p["big"], std::int64_t{1} << 40);
    EXPECT_EQ(p["param_placement"], "time_up");
    EXPECT_EQ(p["ip"], "203.0.113.7");
    EXPECT_TRUE(main->Find("level_end")->params.Has("ip")) << "the address is added to the shared map";
}

TEST_F(TrackingManagerTest, TheSocialChannelOnlyReportsActivationsWhileItsSwitchIsOff)
{
    TrackingManager* tracking = StartTracking();
    EXPECT_FALSE(tracking->Analytics[0]->InitSuccess()) << "the SDK answers later";
    Settle();
    EXPECT_TRUE(tracking->Analytics[0]->InitSuccess());
    tracking->TrackEvent("useHint");
    FacebookAnalytics::LogSpendCreditsEvent("hint", 40);
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    sdk::facebook::FB::Flush();
    auto records = sdk::JsonLines::ReadAll(sdk::facebook::FB::EventsFile());
    ASSERT_EQ(records.size(), 2u) << "the activation at start and the one on resume";
    EXPECT_EQ(records[0]["kind"], "activate_app");
    EXPECT_EQ(records[1]["kind"], "activate_app");

    FacebookAnalytics::enableTrack = true;
    tracking->TrackEvent("useHint");
    FacebookAnalytics::LogSpendCreditsEvent("hint", 40);
    sdk::facebook::FB::Flush();
    records = sdk::JsonLines::ReadAll(sdk::facebook::FB::EventsFile());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2]["event"], "useHint");
    EXPECT_EQ(records[3]["event"], "fb_mobile_spent_credits");
    EXPECT_EQ(records[3]["value_to_sum"], 40.0);
}

TEST_F(TrackingManagerTest, TheProgressStoresMilestonesArriveThroughTheBridge)
{
    StartTracking();
    Settle();  // the suite is ready
    AnalyticsBridge::TrackEvent("ua_claim_level_chest_2");
    EXPECT_EQ(main->Names(), (Names{"ua_claim_level_chest_2"}));
    AnalyticsBridge::LogSession(5);
    EXPECT_EQ(main->Names().size(), 1u) << "sessions go to the suite's analytics alone";
    EXPECT_EQ(FirebaseEventNames(), (Names{"login", "ua_claim_level_chest_2", "user_play_SS5"}));
}

}  // namespace
