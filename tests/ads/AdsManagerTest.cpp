#include "ads/AdsManager.h"

#include <thread>

#include "ads/AdsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using ads_tests::AdsManager;
using ads_tests::AdsType;
using AFramework::Ads::AdBannerAction;
using AFramework::Ads::BannerPosition;
using AFramework::Ads::BaseAdsAdapter;
using Calls = std::vector<std::string>;

namespace {

class AdsManagerTest : public ads_tests::AdsTest {};

// [SECTION] No network adapter

TEST_F(AdsManagerTest, WithoutAnAdapterAnInterstitialRequestAnswersFalseAtOnce)
{
    AdsManager* ads = AdsManager::instance();
    engine::LogCapture log;
    ads->SetData("");
    EXPECT_TRUE(log.Contains("no ad network is connected"));
    EXPECT_EQ(ads->Adapter(), nullptr);

    std::vector<bool> heard;
    for (bool showLoading : {true, false}) ads->ShowInterstitial(Listener(heard), "WinNext", showLoading);
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
    EXPECT_EQ(calls, (Calls{"callback false", "game resumed", "audio resumed", "callback false", "game resumed",
                            "audio resumed"}));
    EXPECT_TRUE(InterFailReasons().empty()) << "no ad ready is not a failure to show";
    EXPECT_EQ(AdsManager::LastLocationShowAds, "");
    EXPECT_FALSE(ads->IsInterstitialAvailabie());
}

TEST_F(AdsManagerTest, WithoutAnAdapterARewardedRequestPausesResumesAndNeverCallsBack)
{
    AdsManager* ads = AdsManager::instance();
    ads->SetData("");
    std::vector<bool> heard;
    ads->ShowRewardVideo(Listener(heard), "MoreTime");
    RunFrames(5);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(calls, (Calls{"game paused", "audio paused", "game resumed", "audio resumed"}));
    EXPECT_FALSE(ads->IsRewardAvailable());
    EXPECT_FALSE(ads->IsRewardShowing());
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 0);
}

TEST_F(AdsManagerTest, WithoutAnAdapterBannerCallsTouchOnlyTheStripAndThereIsNoActionList)
{
    AdsManager* ads = AdsManager::instance();
    ads->SetData("");
    ads->ShowBanner();
    ads->HideBanner();
    EXPECT_EQ(calls, (Calls{"strip shown", "strip hidden"}));
    EXPECT_EQ(ads->AdBannerActOnPopupInOut(), nullptr);
}

TEST_F(AdsManagerTest, WhileTheLoadingOverlayIsUpNoInterstitialStartsAndTheFailureIsTracked)
{
    AdsManager* ads = StartWithAdapter();
    adapter->interstitialAvailable = true;
    overlayUp = true;
    std::vector<bool> heard;
    ads->ShowInterstitial(Listener(heard), "PauseHome", true);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_EQ(InterFailReasons(), (Calls{"LoadingIsStarted"}));
    EXPECT_TRUE(adapter->interstitialShows.empty());
    EXPECT_EQ(AdsManager::LastLocationShowAds, "");
}

// [SECTION] Saved record

TEST_F(AdsManagerTest, TheSavedRecordIsReadBackAndAFreshOneIsMarkedChanged)
{
    struct Case {
        std::string stored;
        int viewed;
        bool changed;
    };
    const Case cases[] = {
        {"", 0, true},
        {R"({"RewardAdsViewed":3})", 3, false},
        {R"({"RewardAdsViewed":"three"})", 0, false},
        {"{not json", 0, true},
    };
    for (const auto& c : cases) {
        AdsManager* ads = AdsManager::instance();
        ads->SetData(c.stored);
        EXPECT_EQ(ads->GetRewardAdsViewNumber(), c.viewed) << c.stored;
        EXPECT_EQ(ads->DataChanged, c.changed) << c.stored;
        scene().DestroyImmediate(ads->gameObject());
    }
    EXPECT_EQ(AdsManager::SaveData{7}.ToJson(), R"({"RewardAdsViewed":7})");
}

TEST_F(AdsManagerTest, TheFacadeRegistersItselfWithTheSaveFilesUnderAds)
{
    AdsManager* ads = AdsManager::instance();
    engine::LogCapture log;
    ads->RegisterSaveData();
    EXPECT_TRUE(log.Contains("no save files to register"));

    std::string name;
    AdsManager* registered = nullptr;
    AdsManager::registerMandatoryData = [&](const std::string& n, AdsManager& record) {
        name = n;
        registered = &record;
    };
    ads->RegisterSaveData();
    EXPECT_EQ(name, "ads");
    EXPECT_EQ(registered, ads);
}

// [SECTION] With a network adapter

TEST_F(AdsManagerTest, AppliedDataCreatesTheAdapterOnceAndStartsEveryRequestLoop)
{
    AdsManager* ads = StartWithAdapter();
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->gameObject()->name(), "AdsAdapter");
    EXPECT_EQ(adapter->gameObject()->transform().parent(), &ads->gameObject()->transform());
    ASSERT_EQ(adapter->initParameters.size(), 1u);
    EXPECT_EQ(adapter->initParameters[0], &ads->CurrentConfig());
    EXPECT_EQ(adapter->bannerPosition, BannerPosition::Bottom);
    for (AdsType kind : {AdsType::Banner, AdsType::Interstitial, AdsType::RewardedVideo})
        EXPECT_TRUE(adapter->IsRequestRunning(kind)) << AFramework::Ads::ToString(kind);
    ASSERT_NE(ads->AdBannerActOnPopupInOut(), nullptr);
    EXPECT_EQ(ads->AdBannerActOnPopupInOut()->Actions(), std::vector<AdBannerAction>{AdBannerAction::ShowBanner});

    ads->Init();  // a second time: nothing new
    EXPECT_EQ(scene().FindObjectsOfType<ads_tests::ScriptedAdapter>().size(), 1u);
}

TEST_F(AdsManagerTest, WithTheOverlayAnInterstitialStartsThreeQuartersOfARealSecondLater)
{
    AdsManager* ads = StartWithAdapter();
    adapter->interstitialAvailable = true;
    calls.clear();
    std::vector<bool> heard;
    ads->ShowInterstitial(Listener(heard), "WinNext", true);
    EXPECT_EQ(AdsManager::LastLocationShowAds, "WinNext") << "set before the ad starts";
    ASSERT_TRUE(GameEventLog::lastAdPlacement) << "the façade connects the revenue event to it";
    EXPECT_EQ(GameEventLog::lastAdPlacement(), "WinNext");
    EXPECT_EQ(calls, (Calls{"overlay: LOADING..."}));

    engine::Time::Current().timeScale = 0;  // the delay runs on real time
    RunFor(0.7);
    EXPECT_TRUE(adapter->interstitialShows.empty());
    RunFor(0.1);
    EXPECT_EQ(adapter->interstitialShows, (Calls{"WinNext"}));
    EXPECT_EQ(calls, (Calls{"overlay: LOADING...", "overlay hidden", "reset counters", "game paused", "audio paused"}));
    EXPECT_TRUE(heard.empty()) << "the adapter reports the outcome when the ad ends";
    engine::Time::Current().timeScale = 1;

    adapter->FinishInterstitial(true);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
}

TEST_F(AdsManagerTest, WithoutTheOverlayAReadyInterstitialIsHandedOverAtOnce)
{
    AdsManager* ads = StartWithAdapter();
    adapter->interstitialAvailable = true;
    EXPECT_TRUE(ads->IsInterstitialAvailabie());
    std::vector<bool> heard;
    ads->ShowInterstitial(Listener(heard), "Adbreak", false);
    EXPECT_EQ(adapter->interstitialShows, (Calls{"Adbreak"}));
    EXPECT_EQ(AdsManager::LastLocationShowAds, "Adbreak");
}

TEST_F(AdsManagerTest, AnInterstitialTheAdapterRefusesIsTrackedAndAnsweredFalse)
{
    AdsManager* ads = StartWithAdapter();
    adapter->interstitialAvailable = true;
    adapter->acceptInterstitial = false;
    calls.clear();
    std::vector<bool> heard;
    EXPECT_FALSE(ads->ShowInterstitial01(Listener(heard), "LoseHome"));
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_EQ(InterFailReasons(), (Calls{"Adapter"}));
    EXPECT_EQ(calls, (Calls{"callback false", "game resumed", "audio resumed"}));
}

TEST_F(AdsManagerTest, AnEarnedRewardReachesTheCallerFirstAndThenCountsInTheRecord)
{
    AdsManager* ads = StartWithAdapter(R"({"RewardAdsViewed":2})");
    adapter->rewardAvailable = true;
    calls.clear();
    std::vector<bool> heard;
    ads->ShowRewardVideo(Listener(heard), "StarMultiple");
    EXPECT_EQ(AdsManager::LastLocationShowAds, "StarMultiple");
    EXPECT_EQ(calls, (Calls{"game paused", "audio paused", "reset counters"}));
    EXPECT_TRUE(ads->IsRewardShowing());

    adapter->FinishReward(true);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 3);
    EXPECT_TRUE(ads->DataChanged);
    EXPECT_FALSE(ads->IsRewardShowing());

    ads->ShowRewardVideo(Listener(heard), "MoreTime");
    adapter->FinishReward(false);  // failed to show
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 3);
}

TEST_F(AdsManagerTest, RewardAvailabilityFollowsTheAdaptersReportsFromAnyThread)
{
    AdsManager* ads = StartWithAdapter();
    EXPECT_FALSE(ads->IsRewardAvailable());
    std::thread([] { BaseAdsAdapter::InternalEventOnRewardAdsChanged.Invoke(true); }).join();
    EXPECT_TRUE(ads->IsRewardAvailable());
    BaseAdsAdapter::InternalEventOnRewardAdsChanged.Invoke(false);
    EXPECT_FALSE(ads->IsRewardAvailable());
}

TEST_F(AdsManagerTest, BannerActionsDriveTheStripAndTheAdapterTogether)
{
    AdsManager* ads = StartWithAdapter();
    calls.clear();
    auto* list = ads->AdBannerActOnPopupInOut();
    list->OnOpenPopupActivateBannerAd(false);  // a popup that hides the banner
    EXPECT_FALSE(adapter->MBannerVisibility());
    list->OnClosePopupUseBannerAd(1);
    EXPECT_TRUE(adapter->MBannerVisibility());
    EXPECT_EQ(calls, (Calls{"strip hidden", "strip shown"}));
    EXPECT_EQ(adapter->bannerCalls, (Calls{"hide", "show"}));
}

}  // namespace
