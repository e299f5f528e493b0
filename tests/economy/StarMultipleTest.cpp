// The star multiplier popup: its zones, the swinging marker, the plain claim, the claim by video
// with its payout, and what it counts and reports.
#include "economy/StateStarMultiple.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/GameData.h"
#include "economy/AfterWinFixture.h"
#include "economy/NewPackController.h"
#include "engine/storage/PreferenceStore.h"

namespace economy_tests {
namespace {

TEST(StarMultipleZones, EachBoundBelongsToTheZoneBeforeIt)
{
    struct Case {
        float x;
        int multiple;
    };
    // x = −310 + 620 t at the zone bounds, and the edge cases a player meets.
    const Case cases[] = {{-310, 2},     {-234.879f, 2}, {-234.86f, 3}, {-156.76f, 3}, {-156.74f, 4},
                          {-59.61f, 4},  {-59.59f, 5},   {0, 5},        {59.5f, 5},    {60, 4},
                          {156.74f, 4},  {160, 3},       {234.87f, 3},  {234.9f, 2},   {310, 2},
                          {-240, 2},     {400, 2}};
    for (const Case& c : cases) EXPECT_EQ(StateStarMultiple::MultipleIndex(c.x, 310), c.multiple) << "x = " << c.x;
}

class StarMultipleTest : public AfterWinTest {
protected:
    StateStarMultiple* Multiplier() const { return dynamic_cast<StateStarMultiple*>(Popup("StarMultiple")); }
    float MarkerX() const { return Multiplier()->Indicator->anchoredPosition().x; }
    /// No pack is due for many levels: the claim leads to "Clear".
    static void NoPackDue()
    {
        engine::PreferenceStore::Current().SetInt(NewPackController::totalPackUnlockKey, 5);
        NewPackController::ResetLevelProgressUnlockPack();
    }
    /// Stars flying now: active copies of the popup's star template.
    int FlyingStars() const
    {
        int n = 0;
        for (engine::Transform* child : Multiplier()->transform().children())
            n += child->gameObject() != Multiplier()->Star && child->gameObject()->name() == "Star" &&
                 child->gameObject()->activeInHierarchy();
        return n;
    }
    /// Stops the marker over a zone by a video claim and lets the network answer.
    void ClaimByVideoAt(float x, bool rewarded)
    {
        Tap("StarMultiple", "ButtonMultiple");
        ASSERT_EQ(adapter->rewardShows.size(), 1u);
        Multiplier()->Indicator->SetAnchoredPosition({x, 0});
        adapter->FinishReward(rewarded);
        adapter->rewardShows.clear();
    }
};

TEST_F(StarMultipleTest, EntryShowsTheStarsPlacedByTheirDigitsAndSwingsTheMarkerBetweenItsLimits)
{
    struct Case {
        int stars;
        float iconX, numberX;
    };
    StartAfterWin(0);
    for (Case c : {Case{9, -53, 86}, Case{12, -97.3f, 118.2f}}) {
        SCOPED_TRACE(c.stars);
        manager->StateGame->StarCount = c.stars;
        feedback.sounds.clear();
        Open("StarMultiple");
        StateStarMultiple* popup = Multiplier();
        EXPECT_EQ(popup->TextStarQuanlity->text(), std::to_string(c.stars));
        EXPECT_FLOAT_EQ(popup->StarImage->anchoredPosition().x, c.iconX);
        EXPECT_FLOAT_EQ(popup->LightBG->anchoredPosition().x, c.iconX);
        EXPECT_FLOAT_EQ(popup->TextStarQuanlity->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x,
                        c.numberX);
        EXPECT_EQ(feedback.Count("Sound -008"), 1);

        float lo = 1e9f, hi = -1e9f;
        for (int f = 0; f < 150; ++f) {
            RunFrame();
            lo = std::min(lo, MarkerX());
            hi = std::max(hi, MarkerX());
        }
        EXPECT_NEAR(lo, -267, 1.0f);
        EXPECT_NEAR(hi, 267, 1.0f);
        // The label follows the zone under the marker.
        EXPECT_EQ(popup->TextMultiple->text(), "Claim x" + std::to_string(popup->MultipleIndex()));
        manager->ExitPopUpAll();
        RunFor(0.5);
    }
}

TEST_F(StarMultipleTest, WithoutAVideoTheVideoButtonIsGreyAndThePlainClaimTakesTheStarsAsTheyAre)
{
    StartAfterWin(7);
    NoPackDue();
    GameData::IncreaseStarChestProgress(100);
    const int claims = GameData::GetStarMultipleCount();
    Open("StarMultiple");
    auto* video = Find<engine::ui::Button>("StarMultiple", "ButtonMultiple");
    EXPECT_FALSE(video->interactable);
    EXPECT_EQ(video->GetComponent<engine::ui::Image>()->sprite, Multiplier()->graySprite);

    Tap("StarMultiple", "ButtonMultiple");
    EXPECT_EQ(Multiplier()->phase(), StateStarMultiple::Phase::Swinging) << "a greyed button does nothing";
    EXPECT_EQ(GameData::GetStarChestProgress(), 100);

    Tap("StarMultiple", "Claim");
    EXPECT_EQ(GameData::GetStarChestProgress(), 107);
    EXPECT_EQ(GameData::GetStarMultipleCount(), claims + 1);
    RunFor(0.6);
    EXPECT_EQ(OnlyPopup(), "Clear");
    EXPECT_EQ(NewPackController::GetLevelProgressUnlockPack(), 1) << "the level counts toward the next pack";
}

TEST_F(StarMultipleTest, AVideoStopsTheMarkerAndPaysTheStarsTimesItsZoneWithStarsFlyingAndTheCountRunning)
{
    StartAfterWin(12);
    NoPackDue();
    StartAds(true);
    Open("StarMultiple");
    RunFrames(2);
    auto* video = Find<engine::ui::Button>("StarMultiple", "ButtonMultiple");
    EXPECT_TRUE(video->interactable);
    EXPECT_EQ(video->GetComponent<engine::ui::Image>()->sprite, "btn_green");

    Tap("StarMultiple", "ButtonMultiple");
    ASSERT_EQ(adapter->rewardShows, std::vector<std::string>{"StarMultiple"});
    EXPECT_EQ(Multiplier()->phase(), StateStarMultiple::Phase::WaitingForVideo);
    const float stopped = MarkerX();
    RunFor(0.5);
    EXPECT_FLOAT_EQ(MarkerX(), stopped) << "the marker waits where the player stopped it";
    const int m = StateStarMultiple::MultipleIndex(stopped, 310);

    feedback.sounds.clear();
    adapter->FinishReward(true);
    EXPECT_EQ(GameData::GetStarChestProgress(), m * 12);
    EXPECT_EQ(GameData::GetStarMultipleCount(), 3);
    EXPECT_TRUE(manager->IsShieldRaised());
    RunFor(0.1);
    EXPECT_EQ(FlyingStars(), StateStarMultiple::FLYING_STARS);

    // The count runs from the stars to the paid stars after the stars have landed.
    std::set<std::string> shown;
    const int pulses = feedback.lightPulses;
    for (int f = 0; f < 60; ++f) {
        RunFrame();
        shown.insert(Multiplier()->TextStarQuanlity->text());
    }
    EXPECT_EQ(feedback.lightPulses - pulses, StateStarMultiple::FLYING_STARS) << "a pulse as each star lands";
    EXPECT_EQ(feedback.Count("Sound -009"), 1);
    EXPECT_EQ(Multiplier()->TextStarQuanlity->text(), std::to_string(m * 12));
    EXPECT_GE(shown.size(), 4u) << "the number counts up rather than jumps";
    RunFor(0.3);
    EXPECT_EQ(FlyingStars(), 0) << "every star is back in the pool";

    RunFor(1.0);
    EXPECT_EQ(OnlyPopup(), "Clear");
    EXPECT_FALSE(manager->IsShieldRaised());
}

TEST_F(StarMultipleTest, AVideoWithoutARewardLetsTheMarkerSwingOnAndChangesNothing)
{
    StartAfterWin(5);
    NoPackDue();
    StartAds(true);
    Open("StarMultiple");
    ClaimByVideoAt(0, false);
    EXPECT_EQ(Multiplier()->phase(), StateStarMultiple::Phase::Swinging);
    const float x = MarkerX();
    RunFor(0.2);
    EXPECT_NE(MarkerX(), x);
    EXPECT_EQ(GameData::GetStarChestProgress(), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(OnlyPopup(), "StarMultiple");

    // A video that never starts (the network refuses it) does not leave the marker stopped.
    adapter->rewardAvailable = false;
    Tap("StarMultiple", "ButtonMultiple");
    EXPECT_EQ(Multiplier()->phase(), StateStarMultiple::Phase::Swinging);
}

TEST_F(StarMultipleTest, VideoClaimsReportTheirZoneAndTheX3ClaimsAreCounted)
{
    StartAfterWin(4);
    NoPackDue();
    StartAds(true);
    struct Case {
        float x;
        int before;  ///< "starVideo3Count" before the claim
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {-290, 0, {}},
        {0, 0, {"ua_claim_star_video_5"}},
        {100, 0, {"ua_claim_star_video_4"}},
        {-200, 2, {"ua_claim_star_video_3", "StarVideo3_3"}},
        {-200, 6, {"ua_claim_star_video_3"}},
        {-200, 9, {"ua_claim_star_video_3", "StarVideo3_10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.before);
        engine::PreferenceStore::Current().SetInt(StateStarMultiple::STAR_VIDEO3_COUNT_KEY, c.before);
        events.clear();
        Open("StarMultiple");
        ClaimByVideoAt(c.x, true);
        EXPECT_EQ(events, c.reported);
        const bool x3 = StateStarMultiple::MultipleIndex(c.x, 310) == 3;
        EXPECT_EQ(GameData::ReadInt(StateStarMultiple::STAR_VIDEO3_COUNT_KEY, 0), c.before + (x3 ? 1 : 0));
        RunFor(2.5);
        manager->ExitPopUpAll();
        RunFor(0.5);
    }
}

TEST_F(StarMultipleTest, TheStarChestTakesNoMoreThanItsCap)
{
    StartAfterWin(12);
    NoPackDue();
    StartAds(true);
    GameData::IncreaseStarChestProgress(980);
    Open("StarMultiple");
    ClaimByVideoAt(-200, true);
    EXPECT_EQ(GameData::GetStarChestProgress(), 1000);
}

TEST_F(StarMultipleTest, AClaimThatCompletesThePacksLevelsOpensThePackProgressInsteadOfClear)
{
    StartAfterWin(3);
    // The first pack needs two cleared levels; one is counted already.
    engine::PreferenceStore::Current().SetInt(NewPackController::totalPackUnlockKey, 0);
    engine::PreferenceStore::Current().SetInt(NewPackController::levelProgressUnlockPackKey, 1);
    Open("StarMultiple");
    Tap("StarMultiple", "Claim");
    RunFor(0.6);
    EXPECT_EQ(OnlyPopup(), "NewPackProgress");
}

TEST_F(StarMultipleTest, ClosedFromOutsideDuringThePayoutItStopsAndOpensNothing)
{
    StartAfterWin(6);
    NoPackDue();
    StartAds(true);
    Open("StarMultiple");
    ClaimByVideoAt(0, true);
    RunFor(0.3);
    manager->ExitPopUpAll();
    RunFor(3.0);
    EXPECT_TRUE(manager->ShowingPopups().empty());
    EXPECT_EQ(FlyingStars(), 0);
    EXPECT_FALSE(manager->IsShieldRaised());
}

}  // namespace
}  // namespace economy_tests
