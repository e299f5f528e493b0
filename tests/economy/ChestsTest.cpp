// The chests: the draw of a chest's reward (seeded), the level chest's arithmetic and the star
// chest's fill on the home screen, the chest popup opened from home with its grant, its bonus
// video and its claim with the coins flying into the counter, and the details of a chest that is
// not due yet. Through the pointer, on the real screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "economy/RewardElementOpenChest.h"
#include "economy/StateChestDetails.h"
#include "economy/StateOpenChest.h"
#include "engine/core/Random.h"
#include "screens/HomeFixture.h"
#include "services/FirebaseRemoteConfigMgr.h"

namespace economy_tests {
namespace {

using RewardType = StateOpenChest::RewardType;
using screens_tests::HomeTest;

// [SECTION] The draw

TEST(ChestDraw, CoinsAreTenFifteenOrTwentyABoosterComesSixInTenAndTheBigOnesFourInTenFromLevelTwenty)
{
    // Pairs a level index with the share of draws in which a big booster is expected.
    struct Case {
        int level;
        double bigShare;  // lightning or extra time
    };
    // The seed is fixed, so the outcome repeats from run to run. The tolerances are wide for this
    // many draws: a share of 0.6 over 6000 has a standard deviation of about 0.0063, so 0.03 is
    // between four and five of them. Cutting the count means widening the tolerances.
    constexpr int DRAWS = 6000;
    // Indexes 19 and 20 stand on either side of the step where the big boosters begin; 0 and 60
    // check that the share stays flat away from it.
    for (auto [level, bigShare] : {Case{0, 0}, Case{19, 0}, Case{20, 0.4}, Case{60, 0.4}}) {
        SCOPED_TRACE(testing::Message() << "level index " << level);
        // Seeding again for each case makes its result independent of the cases before it.
        engine::Random::InitState(1234);
        std::map<int, int> coins;
        std::map<RewardType, int> extras;
        int small = 0, big = 0;
        for (int i = 0; i < DRAWS; ++i) {
            StateOpenChest::Draw d = StateOpenChest::DrawRewards(level);
            ++coins[d.coins];
            // The comma puts the count and the tally under one condition, so the optional is
            // dereferenced only when it holds a value.
            if (d.hintOrFreeze) ++small, ++extras[*d.hintOrFreeze];
            if (d.lightningOrTime) ++big, ++extras[*d.lightningOrTime];
        }
        // Checked before the loop below, because coins[c] would insert a missing amount as zero.
        // Three keys here and about 2000 draws for each of 10, 15 and 20 leave no room for a
        // fourth amount.
        ASSERT_EQ(coins.size(), 3u);
        for (int c : {10, 15, 20}) EXPECT_NEAR(coins[c] / double(DRAWS), 1 / 3.0, 0.03) << c << " coins";
        EXPECT_NEAR(small / double(DRAWS), 0.6, 0.03);
        // The two kinds share the small extras evenly: their counts, near 1800 each, may differ by
        // at most 6000 * 0.05 = 300.
        EXPECT_NEAR(extras[RewardType::Hint], extras[RewardType::Freeze], DRAWS * 0.05);
        EXPECT_NEAR(big / double(DRAWS), bigShare, 0.03);
        if (bigShare > 0) {
            EXPECT_NEAR(extras[RewardType::Lightning], extras[RewardType::ExtraTime], DRAWS * 0.05);
        } else {
            // The share check above would still pass with up to 180 stray draws out of 6000, so a
            // level below the step also needs an exact zero.
            EXPECT_EQ(big, 0) << "no lightning or extra time before level index 20";
        }
    }
}

TEST(ChestDraw, TheSameSeedDrawsTheSameChests)
{
    // Seeds the shared generator and records 50 draws as plain tuples that compare by value, with
    // -1 for an extra that was not drawn. Level index 25 is past the step at 20, so both optional
    // parts take part in the comparison.
    auto draws = [](std::uint64_t seed) {
        engine::Random::InitState(seed);
        std::vector<std::tuple<int, int, int>> v;
        for (int i = 0; i < 50; ++i) {
            StateOpenChest::Draw d = StateOpenChest::DrawRewards(25);
            v.emplace_back(d.coins, d.hintOrFreeze ? int(*d.hintOrFreeze) : -1, d.lightningOrTime ? int(*d.lightningOrTime) : -1);
        }
        return v;
    };
    EXPECT_EQ(draws(7), draws(7));
    // Guards against a draw that ignores the seed, which the equality above would accept. Three
    // coin amounts over 50 draws already give 3^50 sequences, so a match by chance is not a
    // concern.
    EXPECT_NE(draws(7), draws(8));
}

// [SECTION] On the home screen

class Chests : public HomeTest {
protected:
    /// A player at level index `level` whose next level chest is the `k`th, with `stars` stars.
    void StartWith(int level, int k, int stars)
    {
        // Both values are stored before the home screen starts, so that its first drawing already
        // uses them. The `k`th chest is due at shown level 5 * k, and the shown level is the index
        // plus one: level 12 with k 2 is level 13 facing a chest due at 10.
        SetInt("LevelChestReward", k);
        SetInt("StarChestProgress", stars);
        StartHomeAt(level);
    }
    // The cast is unchecked, so this is for use after a tap that has opened the chest popup.
    StateOpenChest* ChestPopup() const { return static_cast<StateOpenChest*>(Popup("OpenChest")); }
    /// What the store holds of each reward.
    static std::map<RewardType, int> Stock()
    {
        // Returns a snapshot by value, so one taken before a tap can be subtracted from one taken
        // after it. All five reward types are keys even at zero stock, which lets the tests use
        // at() on the result.
        return {{RewardType::Coin, GameData::GetGem()},          {RewardType::Hint, GameData::GetHint()},
                {RewardType::Freeze, GameData::GetFreeze()},     {RewardType::Lightning, GameData::GetLightning()},
                {RewardType::ExtraTime, GameData::GetExtraTime()}};
    }
};

// One starting state of the home screen, followed by the texts, fills and ready flags it must lead
// to.
struct BarCase {
    int level, k, stars;
    const char* levelText;
    float levelFill;
    bool levelReady;
    const char* starText;
    float starFill;
    bool starReady;
};

// A separate class because TEST_P needs the parameter interface, while the plain tests below run
// on Chests without one.
class ChestBars : public Chests, public testing::WithParamInterface<BarCase> {};

// The texts are read straight after the start, the fills once their movement is over, and the
// pulse over a run of frames. Each ready flag is compared as a value, so a chest that looks ready
// too early fails just like one that stays dull.
TEST_P(ChestBars, ShowTheLevelAndTheStarsAndADueChestPulsesInItsReadyLook)
{
    const BarCase& c = GetParam();
    StartWith(c.level, c.k, c.stars);
    StateHome* home = Home();
    EXPECT_EQ(home->TextLevelChestProgress->text(), c.levelText);
    EXPECT_EQ(home->TextStarChestProgress->text(), c.starText);
    RunFor(0.6);  // the bars have moved to their fill
    EXPECT_NEAR(home->ImageProgressLevel->fillAmount(), c.levelFill, 1e-4f);
    EXPECT_NEAR(home->ImageProgressStar->fillAmount(), c.starFill, 1e-4f);
    EXPECT_EQ(home->canOpenLevelChest, c.levelReady);
    EXPECT_EQ(home->canOpenStarChest, c.starReady);
    // The two parts are alternatives: exactly one of them is active for each chest, whichever way
    // the flag goes.
    EXPECT_EQ(home->LevelChestCompletePart->activeSelf(), c.levelReady);
    EXPECT_EQ(home->LevelChestIncompletePart->activeSelf(), !c.levelReady);
    EXPECT_EQ(home->StarChestCompletePart->activeSelf(), c.starReady);
    EXPECT_EQ(home->StarChestInconpletePart->activeSelf(), !c.starReady);
    EXPECT_EQ(home->levelChestBtnImg->sprite, c.levelReady ? home->availableBtnSprite : home->normalBtnSprite);
    EXPECT_EQ(home->starChestBtnImg->sprite, c.starReady ? home->availableBtnSprite : home->normalBtnSprite);
    // A ready chest beats between 1 and 1.07; a waiting one rests at 1.
    float levelLargest = 0, starLargest = 0;
    // Keeps the largest scale seen over many frames, since a single frame could catch a beating
    // chest near its resting size.
    for (int f = 0; f < 70; ++f) {
        RunFrame();
        levelLargest = std::max(levelLargest, home->LevelChestImage->transform().localScale().x);
        starLargest = std::max(starLargest, home->StarChestImage->transform().localScale().x);
    }
    // 1.05 lies between the resting scale of 1 and the peak of 1.07, so the comparison proves both
    // the beat of a ready chest and the stillness of a waiting one.
    EXPECT_EQ(levelLargest > 1.05f, c.levelReady) << levelLargest;
    EXPECT_EQ(starLargest > 1.05f, c.starReady) << starLargest;
    // The extra 0.0001 is room for float rounding at the peak.
    EXPECT_LE(std::max(levelLargest, starLargest), 1.0701f);
}

// The level fill covers the five levels leading to the `k`th chest: index 8 with k 2 is shown
// level 9, and (9 - 5) / 5 = 0.8. The last case would give 15 / 5 = 3, and the bar stops at 1. The
// star fill is stars / 1000, ready at 1000 but not at 999.
INSTANTIATE_TEST_SUITE_P(
    Home, ChestBars,
    testing::Values(BarCase{1, 1, 0, "2/5", 0.4f, false, "0/1000", 0, false},
                    BarCase{3, 1, 350, "4/5", 0.8f, false, "350/1000", 0.35f, false},
                    BarCase{4, 1, 999, "5/5", 1, true, "999/1000", 0.999f, false},
                    BarCase{8, 2, 1000, "9/10", 0.8f, false, "1000/1000", 1, true},
                    BarCase{9, 2, 0, "10/10", 1, true, "0/1000", 0, false},
                    // Chests passed by without a claim are not kept: the one waiting is simply due.
                    BarCase{14, 1, 0, "15/5", 1, true, "0/1000", 0, false}));

// Follows one chest through its whole life: the rewards reach the store when the popup opens, and
// the claim merely closes it and plays the coins. That is why the stock is compared before the
// claim, and the balance again after it.
TEST_F(Chests, ADueLevelChestOpensFromHomeGrantsItsDrawAndItsClaimFliesTheCoinsIn)
{
    // Sets a known balance before the home screen starts; the fly-in must later count up from this
    // number.
    SetCoins(100);
    // Level 13 shown, chest 2 due at level 10: the claim moves the next one to level 15.
    StartWith(12, 2, 0);
    // Must be taken before the tap, because opening the chest is what grants the rewards.
    const auto before = Stock();
    Tap("Home", "ButtonLevelChest");
    ASSERT_EQ(Top(), "OpenChest");
    StateOpenChest* chest = ChestPopup();
    EXPECT_FALSE(StateOpenChest::IsStarChest);
    EXPECT_EQ(chest->title->text(), "LEVEL CHEST");
    // Opening alone moves the chest on, before any claim. Chest 3 is due at 15 and level 13 is
    // shown, so the button stops being ready at once.
    EXPECT_EQ(GameData::GetLevelChestRewardNext(), 3);
    EXPECT_EQ(Home()->TextLevelChestProgress->text(), "13/15");
    EXPECT_FALSE(Home()->canOpenLevelChest);
    EXPECT_FALSE(manager->coinDisplay->activeInHierarchy()) << "the chest popup hides the coin display";

    // The rewards are in the store at once, and the row shows exactly them.
    const auto after = Stock();
    // Counts the reward types whose stock rose, to be compared with the length of the popup's own
    // list further down.
    int granted = 0;
    for (auto [type, had] : before) {
        const int got = after.at(type) - had;
        // The popup's record is checked against the real change in the store, including the types
        // that were not drawn, where both must be zero.
        EXPECT_EQ(got, chest->Received(type)) << "reward " << int(type);
        RewardElementOpenChest* e = chest->ElementOf(type);
        // Each reward type has its element in the row, and one that was not granted is hidden
        // rather than shown with a zero.
        EXPECT_EQ(e->gameObject()->activeSelf(), got > 0) << "reward " << int(type);
        if (got > 0) {
            EXPECT_EQ(e->amountText->text(), "+" + std::to_string(got));
        }
        granted += got > 0;
    }
    EXPECT_TRUE(chest->coinReward == 10 || chest->coinReward == 15 || chest->coinReward == 20) << chest->coinReward;
    EXPECT_EQ(chest->_receiveDic.front().first, RewardType::Coin) << "coins are granted first";
    // Equal sizes mean that the list holds no entry with a zero amount and no type twice.
    EXPECT_EQ(int(chest->_receiveDic.size()), granted);
    // 6 is the starting stock of the two together, so a grant of either at level index 12 would
    // raise the sum.
    EXPECT_EQ(GameData::GetLightning() + GameData::GetExtraTime(), 6) << "no big booster before level index 20";

    // The chest shakes, opens and the rewards pop up.
    RunFor(0.4);
    EXPECT_EQ(sounds.Count("Decide"), 1);
    EXPECT_EQ(chest->ImageChest->sprite, chest->LevelChestOpen);
    // The row grows while it pops up; a scale of 1 means that the growth has ended.
    EXPECT_FLOAT_EQ(chest->CanvasGroupReward->transform().localScale().x, 1);
    EXPECT_FALSE(Shown("OpenChest", "BonusReward")) << "the bonus is off by default";
    EXPECT_TRUE(Shown("OpenChest", "TextClaimNormal"));

    // Read before the claim, so that the checks after it can tell a second grant from the
    // animation of the first.
    const int balance = GameData::GetGem();
    ASSERT_EQ(balance, 100 + chest->coinReward);
    // The short wait leaves the coins in flight, which the running animation and the old number
    // below depend on.
    Tap("OpenChest", "Claim", 0.3);
    EXPECT_EQ(Events("ClaimLevelChest"), 1);
    EXPECT_FALSE(manager->IsPopupShowing("OpenChest") && manager->ShowingPopups().size() > 1);
    auto* counter = manager->coinDisplay->GetComponent<StaticCoinPart>();
    EXPECT_TRUE(manager->coinDisplay->activeInHierarchy());
    EXPECT_EQ(counter->RunningAnimations(), 1) << "the coins fly into the counter";
    EXPECT_EQ(CoinsShown(), "100") << "the count starts from the balance before the chest";
    // The limit of 3 seconds turns an animation that never ends into a failure here instead of an
    // endless loop.
    ASSERT_TRUE(engine->RunUntil([&] { return counter->RunningAnimations() == 0; }, 3.0));
    EXPECT_EQ(CoinsShown(), std::to_string(balance));
    EXPECT_EQ(GameData::GetGem(), balance) << "the claim adds nothing more";
    EXPECT_TRUE(manager->ShowingPopups().empty());

    // The next chest waits for level 15, as its details say.
    Tap("Home", "ButtonLevelChest");
    // The same button leads to the details instead of the chest once the next one is not due.
    ASSERT_EQ(Top(), "ChestDetail");
    auto* details = static_cast<StateChestDetails*>(Popup("ChestDetail"));
    EXPECT_EQ(details->title->text(), "Level Chest");
    EXPECT_EQ(details->levelDes->text(), "Reach <color=#85A841>Level 15</color>\nto open!");
    EXPECT_FALSE(details->progress->activeSelf());
}

// At index 30 with k 7 the shown level is 31 and the level chest waits for 35, so the star chest
// is the one that is ready.
TEST_F(Chests, AFullStarChestOpensEmptiesItsBarAndClaimsWithItsOwnEvent)
{
    SetCoins(40);
    StartWith(30, 7, 1000);
    // The longer wait covers the shake and the opening, so the open sprite is already in place for
    // the check below.
    Tap("Home", "ButtonStarChest", 0.8);
    ASSERT_EQ(Top(), "OpenChest");
    EXPECT_TRUE(StateOpenChest::IsStarChest);
    EXPECT_EQ(ChestPopup()->ImageChest->sprite, ChestPopup()->StarChestOpen);
    EXPECT_EQ(GameData::GetStarChestProgress(), 0);
    EXPECT_EQ(Home()->TextStarChestProgress->text(), "0/1000");
    // The stored count goes up when the chest opens; the claim has not been tapped yet at this
    // point.
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("ClaimStarChestTime"), 1);
    // Read while the popup is still open, since the claim on the next line closes it.
    const int coins = ChestPopup()->coinReward;
    Tap("OpenChest", "Claim", 2.0);
    EXPECT_EQ(Events("ClaimStarChest"), 1);
    // Both chests share one popup, so the claim must choose its event by the kind of chest that
    // was opened.
    EXPECT_EQ(Events("ClaimLevelChest"), 0);
    EXPECT_EQ(CoinsShown(), std::to_string(40 + coins));
}

// Closing all popups bypasses the claim button. The grant was made on opening and stands, but the
// claim event and the flying coins belong to the button and must not appear.
TEST_F(Chests, LeavingTheChestPopupAnotherWayKeepsTheRewardsWithoutTheFlyIn)
{
    SetCoins(0);
    StartWith(4, 1, 0);
    Tap("Home", "ButtonLevelChest");
    const int coins = ChestPopup()->coinReward;
    manager->ExitPopUpAll();
    RunFor(1.0);
    EXPECT_EQ(GameData::GetGem(), coins);
    EXPECT_EQ(manager->coinDisplay->GetComponent<StaticCoinPart>()->RunningAnimations(), 0);
    // With no animation owning the number, the counter shows the stored balance directly.
    EXPECT_EQ(CoinsShown(), std::to_string(coins));
    EXPECT_EQ(Events("ClaimLevelChest"), 0);
}

// The parameter is the number of stars the player has, always below the 1000 that fill the chest.
class StarDetails : public Chests, public testing::WithParamInterface<int> {};

// The star chest's details use the bar and the star text in place of the level text, the reverse
// of the level chest's details. For 350 stars the fill is 350 / 1000 = 0.35 and the text reads
// "350/1000".
TEST_P(StarDetails, AStarChestNotFullShowsItsBarInItsDetails)
{
    const int stars = GetParam();
    StartWith(2, 1, stars);
    Tap("Home", "ButtonStarChest");
    ASSERT_EQ(Top(), "ChestDetail");
    auto* details = static_cast<StateChestDetails*>(Popup("ChestDetail"));
    EXPECT_EQ(details->title->text(), "Star Chest");
    EXPECT_TRUE(details->progress->activeSelf());
    EXPECT_TRUE(details->starDes->gameObject()->activeSelf());
    EXPECT_FALSE(details->levelDes->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(details->progressFill->fillAmount(), stars / 1000.0f);
    EXPECT_EQ(details->progressTxt->text(), std::to_string(stars) + "/1000");
    EXPECT_EQ(GameData::GetStarChestProgress(), stars) << "details take nothing";
    Tap("ChestDetail", "OK");
    EXPECT_TRUE(manager->ShowingPopups().empty());
    EXPECT_EQ(Top(), "Home");
}

// An empty bar and a partly filled one; the full bar opens the chest instead and has its own test
// above.
INSTANTIATE_TEST_SUITE_P(Home, StarDetails, testing::Values(0, 350));

// [SECTION] The bonus video

class ChestBonus : public Chests {
protected:
    // Switches the bonus on before a test opens the chest, so the popup already sees the flag when
    // it lays out its buttons.
    void SetUp() override
    {
        Chests::SetUp();
        FirebaseRemoteConfigMgr::BonusRewardChest = true;
    }
};

// Covers both looks of the bonus button in one popup: grey while no video is ready, then lit
// without reopening.
TEST_F(ChestBonus, WithoutAVideoTheBonusIsGreyAndTheClaimIsALinkUnderIt)
{
    StartAds(false);
    StartWith(4, 1, 0);
    Tap("Home", "ButtonLevelChest");
    StateOpenChest* chest = ChestPopup();
    ASSERT_TRUE(Shown("OpenChest", "BonusReward"));
    EXPECT_FALSE(chest->buttonBonusReward->interactable);
    // The effect value follows the grey look: 1 while the button is disabled and 0 once a video is
    // ready.
    EXPECT_EQ(chest->buttonBonusRewardEffect, 1);
    EXPECT_EQ(chest->buttonBonusReward->GetComponent<engine::ui::Image>()->sprite, chest->bonusGreySprite);
    EXPECT_TRUE(Shown("OpenChest", "TextClaimUnderline"));
    EXPECT_FALSE(Shown("OpenChest", "TextClaimNormal"));
    // The claim keeps its button but its image is fully transparent, so just the underlined text
    // is seen.
    EXPECT_EQ(chest->buttonClaimImg->color().a, 0);

    // Read after the popup opened, so the chest's own coins are already included and the dead
    // button must leave the number as it is.
    const int coins = GameData::GetGem();
    Tap("OpenChest", "BonusReward");
    EXPECT_TRUE(adapter->rewardShows.empty()) << "no video to show";
    EXPECT_EQ(GameData::GetGem(), coins);

    // The popup has to notice the change by itself within two frames; nothing here tells it to
    // refresh.
    SetVideoReady(true);
    RunFrames(2);
    EXPECT_TRUE(chest->buttonBonusReward->interactable) << "a video that becomes ready lights the button up";
    EXPECT_EQ(chest->buttonBonusRewardEffect, 0);
    EXPECT_EQ(chest->buttonBonusReward->GetComponent<engine::ui::Image>()->sprite, chest->bonusSprite);
}

// Level index 25 allows a big booster as well, so the doubling can cover up to three kinds of
// reward. With a draw of 15 coins the balance goes from 10 to 25 on opening and to 40 after the
// video.
TEST_F(ChestBonus, AWatchedVideoDoublesEveryRewardAndTheClaimFliesTheDoubledCoins)
{
    StartAds(true);
    SetCoins(10);
    StartWith(25, 1, 0);
    const auto before = Stock();
    Tap("Home", "ButtonLevelChest");
    StateOpenChest* chest = ChestPopup();
    // A copy made before the video, so that it keeps the single amounts whatever the popup does to
    // its own list.
    const auto granted = chest->_receiveDic;
    const int coins = chest->coinReward;

    Tap("OpenChest", "BonusReward", 0.1);
    // Comparing the whole list proves that one tap asked for one video, under this placement name.
    ASSERT_EQ(adapter->rewardShows, std::vector<std::string>{"BonusChestReward"});
    adapter->FinishReward(true);
    RunFor(1.5);  // the counts have run
    for (auto [type, amount] : granted) {
        SCOPED_TRACE(int(type));
        // The difference is taken from the stock before the chest opened, so it holds the first
        // grant plus an equal second one.
        EXPECT_EQ(Stock().at(type) - before.at(type), 2 * amount);
        RewardElementOpenChest* e = chest->ElementOf(type);
        EXPECT_EQ(e->amountText->text(), "+" + std::to_string(2 * amount));
        EXPECT_EQ(e->amountText->color(), StateOpenChest::DOUBLED_COLOR);
        EXPECT_TRUE(e->IsEffectOn());
    }
    // The popup's own amount doubles too, and the claim depends on it: the count starts from the
    // balance less this amount, which is 10 again.
    EXPECT_EQ(chest->coinReward, 2 * coins);
    EXPECT_FALSE(Shown("OpenChest", "BonusReward")) << "the bonus is taken once";
    EXPECT_TRUE(Shown("OpenChest", "TextClaimNormal"));
    EXPECT_EQ(chest->buttonClaimImg->color().a, 1);

    Tap("OpenChest", "Claim", 0.3);
    EXPECT_EQ(CoinsShown(), "10");
    RunFor(2.0);
    EXPECT_EQ(CoinsShown(), std::to_string(10 + 2 * coins));
}

// The video was shown but its reward was not earned, so the second grant must not happen and the
// offer must remain.
TEST_F(ChestBonus, AVideoThatEndsWithoutItsRewardChangesNothing)
{
    StartAds(true);
    StartWith(4, 1, 0);
    Tap("Home", "ButtonLevelChest");
    StateOpenChest* chest = ChestPopup();
    // Taken after the chest was opened: its single grant is already in and must be all there is
    // after the video.
    const auto stock = Stock();
    Tap("OpenChest", "BonusReward", 0.1);
    adapter->FinishReward(false);
    RunFor(0.5);
    EXPECT_EQ(Stock(), stock);
    EXPECT_TRUE(Shown("OpenChest", "BonusReward")) << "still on offer";
    EXPECT_EQ(chest->CoinReward->amountText->text(), "+" + std::to_string(chest->coinReward));
    EXPECT_TRUE(Shown("OpenChest", "TextClaimUnderline"));
}

}  // namespace
}  // namespace economy_tests
