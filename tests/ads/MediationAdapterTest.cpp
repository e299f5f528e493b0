// The mediation adapter over the local ad network: the rewarded video's two notices in either
// order, two videos in a row, show failures, the stuck banner's rebuild, the interstitial loop's
// first request, and the full-screen ads' own screens pressed through the pointer.
#include "ads/AdsFixture.h"
#include "ads/AdQualityManager.h"
#include "ads/IronSourceAdapter.h"
#include "services/FirebaseInstance.h"
#include "engine/ui/UIEventSystem.h"
#include "framework/MainThreadDispatcher.h"
#include "harness/UiTap.h"
#include "sdk/mediation/MediationSdk.h"

using AFramework::Ads::AdsManager;
using AFramework::Ads::BaseAdsAdapter;
using AFramework::Ads::IronSourceAdapter;
using sdk::mediation::MediationSdk;
using State = BaseAdsAdapter::AdsLoadState;

namespace {

class MediationTest : public ads_tests::AdsTest {
protected:
    void SetUp() override
    {
        AdsTest::SetUp();
        scene().CreateGameObject("EventSystem")->AddComponent<engine::ui::UIEventSystem>();
        Settings({});
    }
    void TearDown() override
    {
        MediationSdk::Flush();
        MediationSdk::Reset();
        AdsTest::TearDown();
    }
    /// Quick network answers, with `extra` on top.
    void Settings(const nlohmann::json& extra)
    {
        nlohmann::json mediation = {{"interstitialLoadSeconds", 0}, {"rewardedLoadSeconds", 0}, {"bannerLoadSeconds", 0},
                                    {"interstitialSeconds", 5},     {"rewardedSeconds", 15},
                                    {"bannerFillRate", 1}};  // banners are off unless asked for
        for (auto& [k, v] : extra.items()) mediation[k] = v;
        WriteSettings({{"firebase", {{"checkDelaySeconds", 0}, {"fetchDelaySeconds", 0}}},
                       {"facebook", {{"initDelaySeconds", 0}}},
                       {"mediation", mediation}});
    }
    void StartNetwork()
    {
        AdsManager::createAdapter = [this](engine::GameObject& host) -> BaseAdsAdapter* {
            net = host.AddComponent<IronSourceAdapter>();
            return net;
        };
        ads = AdsManager::instance();
        ads->SetData("");
        ASSERT_NE(net, nullptr);
    }
    /// Lets the network deliver what it has sent and the frame loop handle it.
    void Pump()
    {
        MediationSdk::Flush();
        RunFrame();
    }
    bool PumpUntil(const std::function<bool()>& done, int frames = 120)
    {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Pump();
        }
        return done();
    }
    /// A rewarded video shown and its SDK-side opening handled.
    void ShowVideo(std::vector<bool>& heard)
    {
        ASSERT_TRUE(PumpUntil([&] { return ads->IsRewardAvailable(); }));
        ads->ShowRewardVideo(Listener(heard), "MoreTime");
        Pump();
        ASSERT_TRUE(net->RewardedVideoShowing());
    }
    bool TapClose()
    {
        if (auto why = testing_support::QueueTap(*pointer, *net->gameObject(), MediationSdk::CLOSE_BUTTON)) {
            ADD_FAILURE() << *why;
            return false;
        }
        for (int i = 0; i < 30 && !pointer->Done(); ++i) RunFrame();
        RunFrame();
        return true;
    }
    std::string LastAudio() const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->rfind("audio", 0) == 0) return *it;
        return {};
    }
    engine::GameObject* View(const char* name) const { return testing_support::FindByName(*net->gameObject(), name); }

    AdsManager* ads = nullptr;
    IronSourceAdapter* net = nullptr;
};

// [SECTION] Rewarded video notices

enum class Order { RewardThenClose, CloseThenReward, CloseOnly };

TEST_F(MediationTest, TheRewardedCallbackHearsTrueOnceWhicheverNoticeComesSecondAndNothingWithoutTheReward)
{
    struct Case {
        Order order;
        std::vector<bool> afterFirst, afterBoth;
        int viewed;
    };
    StartNetwork();
    int viewedBefore = 0;
    for (const Case& c : {Case{Order::RewardThenClose, {}, {true}, 1}, Case{Order::CloseThenReward, {}, {true}, 1},
                          Case{Order::CloseOnly, {}, {}, 0}}) {
        std::vector<bool> heard;
        ShowVideo(heard);
        if (c.order == Order::CloseThenReward || c.order == Order::CloseOnly) net->RewardedVideoAdClosedEvent();
        else net->RewardedVideoAdRewardedEvent();
        EXPECT_EQ(heard, c.afterFirst) << static_cast<int>(c.order);
        if (c.order == Order::RewardThenClose) net->RewardedVideoAdClosedEvent();
        if (c.order == Order::CloseThenReward) net->RewardedVideoAdRewardedEvent();
        EXPECT_EQ(heard, c.afterBoth) << static_cast<int>(c.order);
        EXPECT_EQ(ads->GetRewardAdsViewNumber(), viewedBefore + c.viewed) << static_cast<int>(c.order);
        viewedBefore = ads->GetRewardAdsViewNumber();
        if (c.order == Order::CloseOnly) {
            EXPECT_TRUE(net->RewardedVideoShowing()) << "left up until the next award";
        }
        // The network's own screen is still up in this direct delivery: take it down.
        if (View(MediationSdk::REWARDED_VIEW)) {
            ASSERT_TRUE(TapClose());
        }
        Pump();
        heard.clear();
    }
}

TEST_F(MediationTest, TheFirstVideosRewardCannotGrantTheSecond)
{
    StartNetwork();
    std::vector<bool> first;
    ShowVideo(first);
    net->RewardedVideoAdRewardedEvent();  // the first's reward, its close never comes
    EXPECT_TRUE(first.empty());
    net->RewardedVideoAdOpenedEvent();  // the second opens
    EXPECT_FALSE(net->HaveRewarded());
    net->RewardedVideoAdClosedEvent();
    EXPECT_TRUE(first.empty()) << "the second closed without its own reward";
    net->RewardedVideoAdRewardedEvent();
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 1);
}

TEST_F(MediationTest, AVideoWatchedToTheEndThroughItsScreenGrantsInEitherNoticeOrder)
{
    for (bool rewardFirst : {true, false}) {
        Settings({{"rewardBeforeClose", rewardFirst}});
        if (!net) StartNetwork();
        std::vector<bool> heard;
        int before = ads->GetRewardAdsViewNumber();
        ShowVideo(heard);
        ASSERT_NE(View(MediationSdk::REWARDED_VIEW), nullptr);
        EXPECT_EQ(LastAudio(), "audio paused") << "audio held while the video plays";
        RunFor(15.2);
        Pump();
        EXPECT_TRUE(heard.empty()) << "nothing before the close";
        ASSERT_TRUE(TapClose());
        EXPECT_TRUE(PumpUntil([&] { return !heard.empty(); }));
        EXPECT_EQ(heard, std::vector<bool>{true}) << rewardFirst;
        EXPECT_EQ(ads->GetRewardAdsViewNumber(), before + 1);
        EXPECT_EQ(LastAudio(), "audio resumed");
        EXPECT_EQ(View(MediationSdk::REWARDED_VIEW), nullptr) << "the ad's screen is gone";
    }
}

TEST_F(MediationTest, AVideoClosedEarlyGivesNoRewardAndTheNextOneStillCan)
{
    StartNetwork();
    std::vector<bool> first;
    ShowVideo(first);
    RunFor(4);
    ASSERT_TRUE(TapClose());
    for (int i = 0; i < 10; ++i) Pump();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 0);

    std::vector<bool> second;
    ShowVideo(second);
    RunFor(15.2);
    ASSERT_TRUE(TapClose());
    EXPECT_TRUE(PumpUntil([&] { return !second.empty(); }));
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_TRUE(first.empty()) << "the first caller is never told of the second video";
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 1);
}

TEST_F(MediationTest, ARewardedShowFailureAnswersFalseWithTheAlert)
{
    Settings({{"showFailRate", 1}});
    std::vector<std::string> alerts;
    IronSourceAdapter::showAlert = [&](const std::string& t, const std::string& m, const std::string& b) {
        alerts.push_back(t + "|" + m + "|" + b);
    };
    StartNetwork();
    std::vector<bool> heard;
    ASSERT_TRUE(PumpUntil([&] { return ads->IsRewardAvailable(); }));
    ads->ShowRewardVideo(Listener(heard), "MoreTime");
    EXPECT_TRUE(PumpUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(alerts, std::vector<std::string>{"Oops!|There is no rewarded video available at this moment.|OK"});
    EXPECT_EQ(ads->GetRewardAdsViewNumber(), 0);
    RunFor(0.25);
    EXPECT_FALSE(net->RewardedVideoShowing()) << "cleared 0.2 s later";
    IronSourceAdapter::showAlert = nullptr;
}

// [SECTION] Interstitial

TEST_F(MediationTest, AnInterstitialShowFailureIsTrackedWithTheErrorCodeAndLoadsAgain)
{
    Settings({{"showFailRate", 1}, {"showFailCode", 509}});
    StartNetwork();
    RunFor(12.1);
    ASSERT_TRUE(PumpUntil([&] { return ads->IsInterstitialAvailabie(); }));
    std::vector<bool> heard;
    ads->ShowInterstitial(Listener(heard), "WinNext", false);
    EXPECT_TRUE(PumpUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(InterFailReasons(), std::vector<std::string>{"AdShowFail_509_509"});
    EXPECT_EQ(LastAudio(), "audio paused");
    RunFor(0.25);
    EXPECT_EQ(LastAudio(), "audio resumed") << "0.2 s later";
    EXPECT_NE(net->InterstitialState(), State::Idle) << "a new load 0.2 s later";
    EXPECT_FALSE(net->InterstitialShowing());
    EXPECT_TRUE(PumpUntil([&] { return ads->IsInterstitialAvailabie(); })) << "and it loads";
}

TEST_F(MediationTest, TheInterstitialLoopFirstAsksTwelveSecondsInAndItsCloseButtonComesAfterTheCountdown)
{
    StartNetwork();
    RunFor(11.9);
    Pump();
    EXPECT_EQ(net->InterstitialState(), State::Idle);
    RunFor(0.2);
    EXPECT_NE(net->InterstitialState(), State::Idle) << "asked at 12 s";
    ASSERT_TRUE(PumpUntil([&] { return ads->IsInterstitialAvailabie(); }));

    std::vector<bool> heard;
    ads->ShowInterstitial(Listener(heard), "WinHome", true);
    EXPECT_TRUE(overlayUp);
    RunFor(0.7);
    EXPECT_EQ(View(MediationSdk::INTERSTITIAL_VIEW), nullptr) << "not before 0.75 s";
    RunFor(0.1);
    Pump();
    engine::GameObject* view = View(MediationSdk::INTERSTITIAL_VIEW);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(overlayUp);
    EXPECT_TRUE(net->InterstitialShowing());
    engine::GameObject* close = View(MediationSdk::CLOSE_BUTTON);
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->activeInHierarchy()) << "no way out during the countdown";
    RunFor(5.1);
    EXPECT_TRUE(close->activeInHierarchy());
    ASSERT_TRUE(TapClose());
    EXPECT_TRUE(PumpUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<bool>{true});
    RunFor(0.25);
    EXPECT_FALSE(net->InterstitialShowing());
    EXPECT_EQ(net->InterstitialState(), State::Idle);
    EXPECT_EQ(calls.back(), "audio resumed");
}

// [SECTION] Banner

TEST_F(MediationTest, TheBannerLoadsAtTheBottomAndShowsItsStrip)
{
    StartNetwork();
    RunFor(10.1);
    ASSERT_TRUE(PumpUntil([&] { return net->BannerLoadState() == State::Loaded; }));
    RunFrame();
    engine::GameObject* strip = testing_support::FindByName(*View(MediationSdk::BANNER_VIEW), "Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeInHierarchy());
    ads->HideBanner();
    RunFrame();
    EXPECT_FALSE(strip->activeInHierarchy());
    ads->ShowBanner();
    RunFrame();
    EXPECT_TRUE(strip->activeInHierarchy());
}

TEST_F(MediationTest, ABannerStuckLoadingIsRebuiltOnTheThirdRequestThatFindsItSo)
{
    StartNetwork();
    net->RequestBannerAds();
    ASSERT_EQ(net->BannerLoadState(), State::Downloading);
    net->RequestBannerAds();
    net->RequestBannerAds();
    EXPECT_EQ(net->DownloadingCount(), 2);
    net->RequestBannerAds();
    EXPECT_EQ(net->DownloadingCount(), 0) << "rebuilt";
    EXPECT_EQ(net->BannerLoadState(), State::Downloading) << "and loading again";
    EXPECT_TRUE(PumpUntil([&] { return net->BannerLoadState() == State::Loaded; })) << "the new load answers";
}

// [SECTION] Ad quality

TEST_F(MediationTest, AdQualityTakesTheAnalyticsInstanceIdAsItsUserOnceTheSuiteIsReady)
{
    // A fresh suite: the fan-out's analytics channel made it ready while the test was set up.
    AFramework::FirebaseService::FirebaseInstance::Reset();
    auto* quality = scene().CreateGameObject("AdQualityManager")->AddComponent<AFramework::Ads::AdQualityManager>();
    for (int i = 0; i < 5; ++i) Pump();
    EXPECT_TRUE(quality->initialized());
    EXPECT_TRUE(quality->userPseudoID().empty()) << "it waits for the analytics suite";
    AFramework::FirebaseService::FirebaseInstance::ChecAndTryInit([] {});
    ASSERT_TRUE(PumpUntil([&] {
        Settle();
        return !quality->userPseudoID().empty();
    }));
    EXPECT_EQ(sdk::mediation::AdQuality::UserId(), quality->userPseudoID());
}

TEST_F(MediationTest, AFailedAdQualityStartIsLoggedAndTheGameGoesOn)
{
    Settings({{"adQualityFail", true}});
    auto* quality = scene().CreateGameObject("AdQualityManager")->AddComponent<AFramework::Ads::AdQualityManager>();
    AFramework::FirebaseService::FirebaseInstance::ChecAndTryInit([] {});
    for (int i = 0; i < 10; ++i) {
        Settle();
        Pump();
    }
    EXPECT_FALSE(quality->initialized());
    EXPECT_TRUE(sdk::mediation::AdQuality::UserId().empty());
}

TEST_F(MediationTest, TabletsAreToldByTheirDiagonal)
{
    EXPECT_FALSE(IronSourceAdapter::IsTablet(1080, 1920, 420));
    EXPECT_TRUE(IronSourceAdapter::IsTablet(1600, 2560, 320));
    EXPECT_FALSE(IronSourceAdapter::IsTablet(480, 799, 50));
}

}  // namespace

namespace {

// The network reports availability from its own thread while the façade comes and goes on the
// frame loop (subscribing and unsubscribing): the report is raised on the frame loop only, so the
// subscribers' list is never walked and changed at once (a race the thread checker would report).
TEST_F(MediationTest, AvailabilityReportsAreRaisedOnTheFrameLoopWhileTheFacadeComesAndGoes)
{
    std::vector<bool> onMain;
    engine::EventToken watch = BaseAdsAdapter::InternalEventOnRewardAdsChanged.Subscribe(
        [&](bool) { onMain.push_back(AFramework::MainThreadDispatcher::IsMainThread()); });
    for (int round = 0; round < 20; ++round) {
        net = nullptr;
        StartNetwork();  // its rewarded unit starts loading at once, and reports from the network's thread
        for (int i = 0; i < 5; ++i) {
            engine::EventToken t = BaseAdsAdapter::InternalEventOnRewardAdsChanged.Subscribe([](bool) {});
            BaseAdsAdapter::InternalEventOnRewardAdsChanged.Unsubscribe(t);
        }
        ASSERT_TRUE(PumpUntil([&] { return ads->IsRewardAvailable(); }));
        scene().Destroy(ads->gameObject());
        RunFrame();
        MediationSdk::Flush();
        MediationSdk::Reset();
    }
    BaseAdsAdapter::InternalEventOnRewardAdsChanged.Unsubscribe(watch);
    ASSERT_FALSE(onMain.empty());
    for (bool main : onMain) EXPECT_TRUE(main);
}

}  // namespace
