// The piggy-bank popup: its three texts by content, the buy button only from 300, and the payout
// through the store (confirmed in the popup) that empties the bank.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "economy/PiggyBankController.h"
#include "economy/StorePurchase.h"
#include "economy/PiggyBannerController.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "economy/StatePiggyBank.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "HomeFixture.h"
#include "sdk/store/Store.h"
#include "screens/StoreStandIn.h"

using screens_tests::HomeTest;

namespace {

// Each test stores the bank's progress and the coins, opens the home screen and its popup by
// button, then taps through the purchase and reads balance, bank and texts back. Settle stands
// between a press and the checks on it, since the store's answer needs frames to arrive.
class PiggyPopup : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        WriteStore({});
    }
    // The store is flushed while the home fixture is still up, before the base takes it down.
    void TearDown() override
    {
        sdk::store::Store::Flush();
        HomeTest::TearDown();
    }
    static void WriteStore(nlohmann::json store) { screens_tests::WriteStoreSettings(std::move(store)); }
    // Opens the popup over a home screen started with this progress. A failed ASSERT in here
    // leaves only this helper, and the test body goes on after it.
    void OpenAt(int progress)
    {
        // Written before the home screen starts, so anything that reads the bank on the way up
        // finds this value.
        SetInt(PiggyBankController::PROGRESS_KEY, progress);
        // The day's own opening is done: the test opens it with the button.
        TimeFromEventHelper::OnEventExecute(StateHome::AutoShowPiggyBank);
        StartHomeAt(6);
        // The cast gives null for a popup that is absent or of another type, so the assertion
        // stands before the tap.
        piggy = dynamic_cast<StatePiggyBank*>(Popup("StatePiggyBank"));
        ASSERT_NE(piggy, nullptr);
        Tap("Home", "ButtonPiggyBank");
        ASSERT_EQ(Top(), "StatePiggyBank");
    }
    // Lends the store helper this fixture's frame loop, so that it can let frames run while it
    // waits.
    void Settle()
    {
        screens_tests::SettleStore([this](int n) { RunFrames(n); });
    }
    // Null until OpenAt has run; the fixture only looks at the popup and does not own it.
    StatePiggyBank* piggy = nullptr;
};

TEST_F(PiggyPopup, ItsTextAndButtonFollowTheContent)
{
    // The cases sit on both sides of each limit: 299 and 300 around the buyable amount, 599 and
    // 600 around the full bank.
    struct Case {
        int progress;
        const char* text;
        bool buyable;
    };
    // The popup is opened once; each case then rewrites the stored progress and enters the state
    // again to refresh it.
    OpenAt(0);
    for (const Case& c : {Case{299, StatePiggyBank::SHORT_TEXT, false}, Case{300, StatePiggyBank::BUYABLE_TEXT, true},
                          Case{599, StatePiggyBank::BUYABLE_TEXT, true}, Case{600, StatePiggyBank::FULL_TEXT, true}}) {
        SCOPED_TRACE(c.progress);
        SetInt(PiggyBankController::PROGRESS_KEY, c.progress);
        piggy->OnEnter(false);
        EXPECT_EQ(piggy->Content->text(), c.text);
        EXPECT_EQ(piggy->QuantityText->text(), std::to_string(c.progress));
        // The bar is a share of 600, so 300 fills 0.5 of it and 600 fills it whole.
        EXPECT_FLOAT_EQ(piggy->ProgressImage->fillAmount(), c.progress / 600.0f);
        // Exactly one of the two buttons is active: FakeButton at 299, IAPPiggyBank from 300 on.
        EXPECT_EQ(piggy->IAPPiggyBank->gameObject()->activeSelf(), c.buyable);
        EXPECT_EQ(piggy->FakeButton->activeSelf(), !c.buyable);
    }
}

TEST_F(PiggyPopup, TooLittleExplainsItselfAndSellsNothing)
{
    SetCoins(10);
    OpenAt(299);
    Tap("StatePiggyBank", "FakeButton");
    EXPECT_TRUE(Shown("StatePiggyBank", "InstructionText"));
    // Frames run before the checks, so a confirmation that came late would still be caught.
    Settle();
    EXPECT_FALSE(piggy->IsConfirming());
    EXPECT_EQ(GameData::GetGem(), 10);
}

TEST_F(PiggyPopup, BuyingPaysTheContentOutAndEmptiesIt)
{
    SetCoins(10);
    OpenAt(450);
    Tap("StatePiggyBank", "IAPPiggyBank", 0);
    Settle();
    // The first tap leads only to the question; the purchase goes on with the tap on Confirm
    // below.
    ASSERT_TRUE(piggy->IsConfirming());
    EXPECT_EQ(piggy->purchase->ConfirmText->text(), "Buy Piggy Bank for $2.99?");
    Tap("StatePiggyBank", "Confirm", 0);
    Settle();
    // The 10 coins from before plus the 450 in the bank.
    EXPECT_EQ(GameData::GetGem(), 460);
    EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), 0);
    RunFor(3);
    EXPECT_EQ(Top(), "Home") << "the popup closes once bought";
}

TEST_F(PiggyPopup, ACancelledOrFailedPurchaseKeepsTheBank)
{
    SetCoins(10);
    OpenAt(450);
    // Each case holds the store's outcome, the button pressed and the notice expected. The first
    // would have succeeded, so only the press on Cancel stops it; the second is confirmed and
    // fails in the store.
    for (auto [outcome, press, notice] : {std::tuple{"purchased", "Cancel", "Purchase cancelled"},
                                          std::tuple{"failed", "Confirm", "Purchase failed, nothing was charged"}}) {
        // The outcome is written ahead of the tap that starts the purchase.
        WriteStore({{"outcome", outcome}});
        Tap("StatePiggyBank", "IAPPiggyBank", 0);
        Settle();
        ASSERT_TRUE(piggy->IsConfirming()) << outcome;
        Tap("StatePiggyBank", press, 0);
        Settle();
        EXPECT_EQ(GameData::GetGem(), 10) << outcome;
        // The second round starts from the bank and the open popup that the first one left, so
        // both have to survive the cancel.
        EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), 450) << outcome;
        EXPECT_EQ(piggy->purchase->Notice->text(), notice);
        EXPECT_EQ(Top(), "StatePiggyBank");
    }
}

// [SECTION] The banner of the time-up screen

TEST_F(PiggyPopup, TheBannerShowsOnlyWithTheFlagAndABuyableBank)
{
    StartHomeAt(6);
    // The banner is built by hand on a bare object, with just the rectangle and the bar that the
    // checks below read.
    engine::GameObject* host = scene().CreateGameObject("PiggyBanner");
    auto* rect = host->AddComponent<engine::ui::RectTransform>();
    auto* bar = scene().CreateGameObject("Bar")->AddComponent<engine::ui::Image>();
    auto* banner = host->AddComponent<PiggyBannerController>();
    banner->rect = rect;
    banner->progressImage = bar;
    // 450 with the flag off shows that the flag alone can hide it, and 299 with the flag on that
    // the amount alone can.
    for (auto [flag, progress, shown] : {std::tuple{false, 450, false}, std::tuple{true, 299, false},
                                         std::tuple{true, 300, true}, std::tuple{true, 600, true}}) {
        SCOPED_TRACE(progress);
        FirebaseRemoteConfigMgr::PiggyBanner = flag;
        SetInt(PiggyBankController::PROGRESS_KEY, progress);
        EXPECT_EQ(banner->TryToShow(), shown);
        EXPECT_EQ(host->activeSelf(), shown);
        if (shown) {
            EXPECT_FLOAT_EQ(bar->fillAmount(), progress / 600.0f);
        }
    }
    // Bought from the banner: it empties its bar and slides off behind the shield.
    banner->Anim();
    // A short step lands in the middle of the animation, when the shield has to be up; the full
    // second after it covers the rest.
    RunFor(0.1);
    EXPECT_TRUE(manager->IsShieldRaised());
    RunFor(1.0);
    EXPECT_FALSE(host->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
    // It ends one whole screen width to the left: on a screen 1080 wide, x is -1080.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, -static_cast<float>(engine::Screen::width));
    EXPECT_FALSE(manager->IsShieldRaised());
}

}  // namespace
