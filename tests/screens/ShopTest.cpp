// The shop on a frozen device clock: free coins every 24 hours, the video allowance of the UTC day,
// and purchases through the store stand-in, confirmed, cancelled or failed in the shop itself.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "economy/StateShop.h"
#include "economy/StorePurchase.h"
#include "engine/device/DeviceClock.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "harness/UiTap.h"
#include "HomeFixture.h"
#include "sdk/store/Store.h"
#include "screens/StoreStandIn.h"

using engine::DeviceClock;
using screens_tests::HomeTest;

namespace {

// Drives the shop popup by taps and checks the coins, boosters and texts that result. Two clocks
// are at work: RunFor moves game time for animations, while DeviceClock::Advance moves the frozen
// device time behind the countdowns, and a frame must follow before the texts show it. A purchase
// goes from a card's buy button to the shop's own confirmation and then to the outcome set in the
// store settings, with Settle letting the store answer in between.
class Shop : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();  // the device clock frozen at noon UTC
        WriteStore({});
        StartHomeAt(3);
        shop = dynamic_cast<StateShop*>(Popup("Shop"));
        // The cast gives null for a missing popup as well as for one of another type; a fatal
        // failure here keeps the test body from running.
        ASSERT_NE(shop, nullptr);
    }
    void TearDown() override
    {
        // The store is flushed while the fixture is still up, before the base class takes it down.
        sdk::store::Store::Flush();
        HomeTest::TearDown();
    }
    static void WriteStore(nlohmann::json store) { screens_tests::WriteStoreSettings(std::move(store)); }
    // A failed ASSERT in a helper returns from the helper only, so the calling test still goes on.
    void OpenShop()
    {
        Tap("Home", "Shop");
        ASSERT_EQ(Top(), "Shop");
    }
    std::string TextOf(engine::ui::Text* t) const { return t ? t->text() : "<none>"; }
    // Taps the buy button of a card and lets the store ask.
    void TapBuy(const char* card)
    {
        // The search for "Buy" starts at the card, because several cards have a button of that
        // name.
        engine::GameObject* root = testing_support::FindByName(*shop->gameObject(), card);
        ASSERT_NE(root, nullptr) << card;
        ASSERT_FALSE(testing_support::QueueTap(*pointer, *root, "Buy"));
        ASSERT_TRUE(engine->RunUntil([&] { return pointer->Done(); }, 1.0));
        Settle();
    }
    void Settle()
    {
        screens_tests::SettleStore([this](int n) { RunFrames(n); });
    }
    StateShop* shop = nullptr;
};

TEST_F(Shop, FreeCoinsComeOnceEvery24Hours)
{
    SetCoins(100);
    OpenShop();
    EXPECT_EQ(TextOf(shop->FreeCoinTimeText), "GET") << "never claimed: free at once";
    Tap("Shop", "FreeReward");
    EXPECT_EQ(GameData::GetGem(), 110);
    RunFor(3);  // the coins' fly-in, on game time: the device clock stays put
    EXPECT_EQ(TextOf(shop->FreeCoinTimeText), "24:00:00");
    EXPECT_FALSE(shop->FreeReward->interactable);
    DeviceClock::Advance(1);
    RunFrame();
    EXPECT_EQ(TextOf(shop->FreeCoinTimeText), "23:59:59");
    // Calling the handler directly bypasses the greyed button, so the refusal has to come from the
    // handler itself.
    shop->OnFreeClicked();  // a second claim the same day, however it arrives, gives nothing
    EXPECT_EQ(GameData::GetGem(), 110);
    // With the one second above this makes 1 + 86399 = 86400 s, exactly 24 hours after the claim.
    DeviceClock::Advance(23 * 3600 + 3599);
    TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);  // no offer of the new day over the shop
    RunFrame();
    EXPECT_EQ(TextOf(shop->FreeCoinTimeText), "GET");
    Tap("Shop", "FreeReward");
    EXPECT_EQ(GameData::GetGem(), 120);
}

TEST_F(Shop, TheVideoAllowanceRefillsOnTheNextUtcDay)
{
    OpenShop();
    EXPECT_EQ(TextOf(shop->VideoCoinCount), "10 left");
    EXPECT_FALSE(shop->VideoReward->interactable) << "no video to show: the card greys";
    // Ten videos watched today, the last one now.
    TimeFromEventHelper::OnEventExecute(StateShop::VIDEO_COIN_KEY);
    // Ten uses up the whole allowance, so the countdown takes the place of the count.
    SetInt(StateShop::VIDEO_COIN_COUNT, 10);
    RunFrame();
    EXPECT_FALSE(shop->VideoCoinCount->gameObject()->activeSelf());
    ASSERT_TRUE(shop->VideoTimeText->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(shop->VideoTimeText), "11:59:59") << "until the end of the day";
    // Noon plus 11:59:59 is 23:59:59, the last second of the UTC day; the two seconds added later
    // reach 00:00:01 of the next.
    DeviceClock::Advance(11 * 3600 + 3599);
    RunFrame();
    EXPECT_FALSE(shop->VideoCoinCount->gameObject()->activeSelf()) << "still the same day";
    DeviceClock::Advance(2);
    RunFrame();
    EXPECT_TRUE(shop->VideoCoinCount->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(shop->VideoCoinCount), "10 left");
    EXPECT_FALSE(shop->VideoTimeText->gameObject()->activeSelf());
}

TEST_F(Shop, TheBeginnerPackIsSoldOnceAfterConfirmation)
{
    SetCoins(0);
    OpenShop();
    ASSERT_TRUE(Shown("Shop", "SpecialBeginner"));
    // The boosters are compared with their starting counts, so the test doesn't depend on what a
    // new player is given.
    const int hint = GameData::GetHint(), light = GameData::GetLightning();
    TapBuy("SpecialBeginner");
    ASSERT_TRUE(shop->IsConfirming());
    EXPECT_EQ(TextOf(shop->purchase->ConfirmText), "Buy Beginner Pack for $1.99?");
    EXPECT_EQ(GameData::GetGem(), 0) << "nothing before the player confirms";
    Tap("Shop", "Confirm", 0);
    Settle();
    EXPECT_EQ(GameData::GetGem(), 500);
    EXPECT_EQ(GameData::GetHint(), hint + 5);
    EXPECT_EQ(GameData::GetLightning(), light + 5);
    EXPECT_FALSE(Shown("Shop", "SpecialBeginner"));
    RunFor(3);  // the coins' fly-in holds the shield up
    Tap("Shop", "Close");
    OpenShop();
    EXPECT_FALSE(Shown("Shop", "SpecialBeginner")) << "hidden on every later visit";
    // Called without the card or the store: the coins stay at 500, so the grant itself must refuse
    // a repeat.
    shop->OnBoughtBeginner();  // a stray second grant
    EXPECT_EQ(GameData::GetGem(), 500);
}

TEST_F(Shop, ACoinPackGrantsItsCoins)
{
    // Starting from 7 shows that the pack adds to the balance: 7 + 1000 = 1007.
    SetCoins(7);
    OpenShop();
    TapBuy("Pack3");
    EXPECT_EQ(TextOf(shop->purchase->ConfirmText), "Buy 1000 Coins for $4.99?");
    Tap("Shop", "Confirm", 0);
    Settle();
    EXPECT_EQ(GameData::GetGem(), 1007);
}

TEST_F(Shop, CancelledOrFailedPurchasesGrantNothingAndSaySo)
{
    struct Case {
        const char* outcome;
        const char* press;
        const char* notice;
    };
    // In the first case the store would sell, so the player's Cancel alone stops the purchase; in
    // the others the player confirms and the store's outcome decides.
    const Case cases[] = {{"purchased", "Cancel", "Purchase cancelled"},
                          {"cancelled", "Confirm", "Purchase cancelled"},
                          {"failed", "Confirm", "Purchase failed, nothing was charged"},
                          {"pending", "Confirm", "Purchase pending"}};
    SetCoins(50);
    OpenShop();
    const int hint = GameData::GetHint();
    for (const Case& c : cases) {
        // Written before each tap, so that this round's purchase meets its own outcome; the shop
        // stays open across the rounds.
        WriteStore({{"outcome", c.outcome}});
        TapBuy("Master");
        ASSERT_TRUE(shop->IsConfirming()) << c.outcome;
        Tap("Shop", c.press, 0);
        Settle();
        EXPECT_EQ(GameData::GetGem(), 50) << c.outcome;
        EXPECT_EQ(GameData::GetHint(), hint) << c.outcome;
        EXPECT_EQ(TextOf(shop->purchase->Notice), c.notice) << c.outcome;
        // The confirmation must have closed again, or the next round would start with the old one
        // still up.
        EXPECT_FALSE(shop->IsConfirming());
    }
}

}  // namespace
