// The piggy bank: its content in the store, and the popup after a cleared level that drops the
// level's coins in (or bounces them off a full pig) and hands over to the star multiplier.
#include "economy/PiggyBankController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/AfterWinFixture.h"
#include "economy/EconomyStoreFixture.h"
#include "economy/StatePiggyBankAnimation.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

namespace economy_tests {
namespace {

using engine::Vec2;

class PiggyBankControllerTest : public EconomyStoreFixture {};

TEST_F(PiggyBankControllerTest, ContentGrowsUpToItsCapAndCanBeBoughtFromThreeHundred)
{
    struct Case {
        int before, gain, after;
        bool canBuy, full;
    };
    const Case cases[] = {{0, 50, 50, false, false},    {250, 49, 299, false, false}, {250, 50, 300, true, false},
                          {560, 50, 600, true, true},   {600, 50, 600, true, true},   {100, -50, 100, false, false},
                          {10, 2'000'000'000, 600, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        SCOPED_TRACE(c.gain);
        Store().SetInt(PiggyBankController::PROGRESS_KEY, c.before);
        engine::LogCapture log;
        PiggyBankController::IncreaseProgress(c.gain);
        EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), c.after);
        EXPECT_EQ(PiggyBankController::CanBuy(), c.canBuy);
        EXPECT_EQ(PiggyBankController::IsFull(), c.full);
        EXPECT_EQ(PiggyBankController::ProgressText(), std::to_string(c.after) + "/600");
    }
}

TEST_F(PiggyBankControllerTest, BuyingEmptiesItAndAHandEditedContentIsKeptWithinItsRange)
{
    Store().SetInt(PiggyBankController::PROGRESS_KEY, 450);
    PiggyBankController::OnBought();
    EXPECT_FALSE(Store().HasKey(PiggyBankController::PROGRESS_KEY));
    EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), 0);
    Store().SetInt(PiggyBankController::PROGRESS_KEY, 9000);
    EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), 600);
    Store().SetInt(PiggyBankController::PROGRESS_KEY, -20);
    EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), 0);
}

class PiggyBankAnimationTest : public AfterWinTest {
protected:
    StatePiggyBankAnimation* Piggy() const
    {
        return dynamic_cast<StatePiggyBankAnimation*>(Popup("StatePiggyBankAnimation"));
    }
    std::string Number() const { return Piggy()->PiggyQuantity->text(); }
    /// The screen position of the one coin in flight (there is one in the first 0.2 s).
    Vec2 FirstCoin() const
    {
        for (engine::Transform* t : Piggy()->CoinEffectParent->transform().children())
            if (t->gameObject()->activeInHierarchy()) return t->gameObject()->GetComponent<engine::ui::RectTransform>()->screenPosition();
        ADD_FAILURE() << "no coin in flight";
        return {};
    }
};

TEST_F(PiggyBankAnimationTest, ALevelDropsFiftyCoinsInWhileTheNumberCountsUpThenTheStarMultiplierOpens)
{
    StartAfterWin(3);
    struct Case {
        int before;
        int from, to;
    };
    for (Case c : {Case{0, 0, 50}, Case{300, 300, 350}, Case{560, 550, 600}}) {
        SCOPED_TRACE(c.before);
        engine::PreferenceStore::Current().SetInt(PiggyBankController::PROGRESS_KEY, c.before);
        feedback.sounds.clear();
        manager->LoadPopup("StatePiggyBankAnimation", false, true, false);
        RunFrame();
        EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), c.to) << "stored at once";
        EXPECT_EQ(Number(), std::to_string(c.from));

        // Beats at 0.65 s and every 0.2 s after: +5 each, with a coin sound.
        std::vector<std::string> counts;
        for (int f = 0; f < 60 * 3; ++f) {
            RunFrame();
            if (counts.empty() || counts.back() != Number()) counts.push_back(Number());
        }
        std::vector<std::string> expected{std::to_string(c.from)};
        for (int n = 1; n <= 10; ++n) expected.push_back(std::to_string(c.from + 5 * n));
        EXPECT_EQ(counts, expected);
        EXPECT_EQ(feedback.Count("Pick Coin 3"), 10);
        EXPECT_EQ(Piggy()->CoinsInFlight(), 0) << "every coin has gone into the pig and back to the pool";

        ASSERT_TRUE(engine->RunUntil([&] { return manager->IsPopupShowing("StarMultiple"); }, 1.0));
        RunFor(0.6);
        EXPECT_EQ(OnlyPopup(), "StarMultiple");
        manager->ExitPopUpAll();
        RunFor(0.5);
    }
}

TEST_F(PiggyBankAnimationTest, TheStarMultiplierFollowsThreePointTwoSecondsAfterTheStart)
{
    StartAfterWin(3);
    manager->LoadPopup("StatePiggyBankAnimation", false, true, false);
    RunFor(3.1);
    EXPECT_FALSE(manager->IsPopupShowing("StarMultiple"));
    RunFor(0.15);
    EXPECT_TRUE(manager->IsPopupShowing("StarMultiple"));
}

TEST_F(PiggyBankAnimationTest, CoinsFlyOverTheSlotIntoThePigOrBounceOffAFullOneToTheRight)
{
    StartAfterWin(3);
    const Vec2 slot = Piggy()->OutsidePB->screenPosition();
    const Vec2 inside = Piggy()->InsidePB->screenPosition();

    manager->LoadPopup("StatePiggyBankAnimation", false, true, false);
    RunFrame();
    EXPECT_LT(FirstCoin().x, slot.x) << "coins come in from the left";
    RunFor(0.78);
    EXPECT_LT((FirstCoin() - inside).Length(), 30.0f) << "the first coin ends inside the pig";
    RunFor(3.0);
    manager->ExitPopUpAll();
    RunFor(0.5);

    engine::PreferenceStore::Current().SetInt(PiggyBankController::PROGRESS_KEY, 600);
    feedback.sounds.clear();
    manager->LoadPopup("StatePiggyBankAnimation", false, true, false);
    RunFrame();
    EXPECT_EQ(Number(), StatePiggyBankAnimation::FULL_TEXT);
    RunFor(0.79);
    EXPECT_LT((FirstCoin() - slot).Length(), 30.0f) << "over the slot it is turned away";
    RunFor(0.7);
    EXPECT_GT(FirstCoin().x, slot.x + 100) << "and leaves to the right";
    RunFor(1.5);
    EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), 600) << "nothing is added to a full pig";
    EXPECT_EQ(Number(), StatePiggyBankAnimation::FULL_TEXT);
    EXPECT_EQ(feedback.Count("Button Click"), 10);
    EXPECT_EQ(feedback.Count("Pick Coin 3"), 0);
    RunFor(0.5);
    EXPECT_TRUE(manager->IsPopupShowing("StarMultiple"));
}

TEST_F(PiggyBankAnimationTest, ClosedFromOutsideItStopsItsCoinsAndOpensNothing)
{
    StartAfterWin(3);
    manager->LoadPopup("StatePiggyBankAnimation", false, true, false);
    RunFor(0.5);
    ASSERT_GT(Piggy()->CoinsInFlight(), 0);
    manager->ExitPopUpAll();
    RunFrame();
    EXPECT_EQ(Piggy()->CoinsInFlight(), 0);
    RunFor(3.5);
    EXPECT_TRUE(manager->ShowingPopups().empty());
}

}  // namespace
}  // namespace economy_tests
