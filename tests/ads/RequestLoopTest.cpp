// The request loops the façade starts: when each kind first asks the network, and how a pass that
// waited differs from one that did not.
#include "ads/AdsFixture.h"
#include "engine/device/Network.h"

using ads_tests::AdsType;
using ads_tests::ScriptedAdapter;
using AFramework::Ads::BaseAdsAdapter;
using Times = std::vector<double>;

namespace {

class RequestLoopTest : public ads_tests::AdsTest {
protected:
    // Request times rounded to the frame (1/60 s) they fell in, as seconds from the start.
    Times Rounded(AdsType type) const
    {
        Times out;
        for (double t : adapter->TimesOf(type)) out.push_back(std::round((t - startTime) * 60.0) / 60.0);
        return out;
    }
    void Start()
    {
        startTime = engine::Time::Current().time;
        StartWithAdapter();
    }
    static void ExpectTimes(const Times& actual, const Times& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1.5 / 60.0) << "request " << i;
    }
    double startTime = 0;
};

TEST_F(RequestLoopTest, TheBannerFirstAsksAfterTheConfiguredDelayAndTheInterstitialTwoSecondsLater)
{
    Start();
    EXPECT_EQ(Rounded(AdsType::RewardedVideo).size(), 1u) << "rewarded videos are asked for at once";
    RunFor(20.5);
    // A banner pass waits 6 s and then its 2-s rest; an interstitial pass that never waited rests 2 s.
    ExpectTimes(Rounded(AdsType::Banner), {10, 18});
    ExpectTimes(Rounded(AdsType::Interstitial), {12, 14, 16, 18, 20});
}

TEST_F(RequestLoopTest, AnInterstitialPassThatWaitedGoesStraightIntoTheNext)
{
    Start();
    adapter->downloadingPolls = 2;  // the first request loads for two polls
    RunFor(18.5);
    // 12: request, then loading seen at 12 and 14, idle at 16 → next pass at once; that one did
    // not wait, so it rests 2 s.
    ExpectTimes(Rounded(AdsType::Interstitial), {12, 16, 18});
}

TEST_F(RequestLoopTest, AFailedInterstitialLoadWaitsSixSecondsBeforeTheNextRequest)
{
    Start();
    adapter->interstitialState = BaseAdsAdapter::AdsLoadState::Error;
    RunFor(24.5);
    ExpectTimes(Rounded(AdsType::Interstitial), {12, 18, 24});
}

TEST_F(RequestLoopTest, AReadyOrShowingInterstitialHoldsTheRequestsBack)
{
    Start();
    adapter->interstitialAvailable = true;
    RunFor(19);  // polled at 12, 14, 16 and 18 while one is ready
    EXPECT_TRUE(Rounded(AdsType::Interstitial).empty());
    adapter->interstitialAvailable = false;
    RunFor(1.5);
    // The poll at 20 sees none ready and asks; that pass had waited, so the next one asks again at
    // once (a real network ignores the second ask while the first is loading).
    ExpectTimes(Rounded(AdsType::Interstitial), {20, 20});
}

TEST_F(RequestLoopTest, OfflineWithABannerOnItsWayTheBannerStartsOverAfterThirtySeconds)
{
    Start();
    adapter->bannerLoadingOrLoaded = true;
    engine::Network::SetOverride(false);
    RunFor(43);
    EXPECT_EQ(adapter->bannerResets, 1);
    ExpectTimes(Rounded(AdsType::Banner), {10, 42});
}

TEST_F(RequestLoopTest, SwitchingAKindOffStopsItsLoop)
{
    Start();
    adapter->StartAdsThread({true, false, true});
    EXPECT_FALSE(adapter->IsRequestRunning(AdsType::Interstitial));
    EXPECT_TRUE(adapter->IsRequestRunning(AdsType::Banner));
    RunFor(20);
    EXPECT_TRUE(Rounded(AdsType::Interstitial).empty());
    EXPECT_FALSE(Rounded(AdsType::Banner).empty());
}

TEST_F(RequestLoopTest, AnAdapterWithoutAConfigurationStartsNoLoop)
{
    auto* host = scene().CreateGameObject("bare");
    auto* bare = host->AddComponent<BaseAdsAdapter>();
    bare->Init({});
    bare->StartAdsThread({true, true, true});
    for (AdsType kind : {AdsType::Banner, AdsType::Interstitial, AdsType::RewardedVideo})
        EXPECT_FALSE(bare->IsRequestRunning(kind));
    EXPECT_FALSE(bare->IsInterstitialAvailable());
    EXPECT_FALSE(bare->ShowAdsInterstitial([](bool) {}, "WinNext"));
    EXPECT_FALSE(bare->ShowAdsReward([](bool) {}, "MoreTime"));
}

TEST_F(RequestLoopTest, ChainedRewardCallbacksAllHearTheSameResultInOrder)
{
    auto* bare = scene().CreateGameObject("bare")->AddComponent<ScriptedAdapter>();
    bare->rewardAvailable = true;
    std::vector<std::string> heard;
    bare->ShowAdsReward([&](bool r) { heard.push_back(std::string("caller ") + (r ? "1" : "0")); }, "x");
    bare->AddRewardCallback([&](bool r) { heard.push_back(std::string("second ") + (r ? "1" : "0")); });
    bare->AddRewardCallback([&](bool r) { heard.push_back(std::string("third ") + (r ? "1" : "0")); });
    bare->FinishReward(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"caller 1", "second 1", "third 1"}));
}

}  // namespace
