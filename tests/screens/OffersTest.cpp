// The special offer and the event offer on the real screens, on a frozen device clock: the 48-hour
// rotation of the double packs from a fresh install, in their popup and in the shop; the event
// offer's chain of three packs and its end date (a past or unreadable date hides it); purchases
// confirmed, cancelled or failed through the store stand-in; and the home screen's free-coin badge.
// Buttons are pressed through the pointer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "economy/EventOfferPack.h"
#include "economy/SpecialOfferController.h"
#include "economy/StateEventOffer.h"
#include "economy/StateShop.h"
#include "economy/StateRotatingOffer.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Text.h"
#include "screens/HomeFixture.h"
#include "sdk/store/Store.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/NotificationCenter.h"
#include "screens/StoreStandIn.h"

namespace screens_tests {
namespace {

using engine::DeviceClock;

/// Runs until the end of the fixture's year; one that ended the day before; one without a date.
constexpr const char* EVENT_ON = "12/31/2025 11:59:59 PM,Spring";
constexpr const char* EVENT_OVER = "3/3/2025 11:00:00 AM,Winter";
constexpr const char* EVENT_NO_DATE = "soon,Summer";

class Offers : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();  // the device clock frozen at noon UTC, 4 March 2025
        WriteStore({});
    }
    void TearDown() override
    {
        sdk::store::Store::Flush();
        HomeTest::TearDown();
    }
    static void WriteStore(nlohmann::json store) { screens_tests::WriteStoreSettings(std::move(store)); }
    /// Lets the store's answers reach the frame loop.
    void Settle()
    {
        screens_tests::SettleStore([this](int n) { RunFrames(n); });
    }
    /// Taps a buy button under `card` of `state` (the popup's only one without a card) and lets
    /// the store ask.
    void TapBuy(const std::string& state, const char* card = nullptr)
    {
        engine::GameObject* root = card ? Element(state, card) : StateObject(state);
        ASSERT_NE(root, nullptr) << card;
        EXPECT_TRUE(testing_support::TapWouldReach(scene(), *root, "Buy")) << card << " cannot be bought by a tap";
        ASSERT_FALSE(testing_support::QueueTap(*pointer, *root, "Buy"));
        ASSERT_TRUE(engine->RunUntil([&] { return pointer->Done(); }, 1.0));
        Settle();
    }
    /// Answers the store's question on `state` and lets its answer land.
    void Answer(const std::string& state, bool yes)
    {
        ASSERT_TRUE(Shown(state, "ConfirmPurchase")) << "the store asks first";
        Tap(state, yes ? "Confirm" : "Cancel", 0.1);
        Settle();
    }
    int Boosters() const
    {
        return GameData::GetHint() * 1000000 + GameData::GetFreeze() * 10000 + GameData::GetLightning() * 100 +
               GameData::GetExtraTime();
    }
    std::string TextOf(const std::string& state, const char* name) const
    {
        auto* t = Find<engine::ui::Text>(state, name);
        return t ? t->text() : "<none>";
    }
    StateEventOffer* Event() const { return dynamic_cast<StateEventOffer*>(Popup("StateEventOffer")); }
};

// [SECTION] The special offer

TEST_F(Offers, FromAFreshInstallTheCoinPackComesFirstThenTheBoosterPackAfterTwoDays)
{
    ASSERT_EQ(SpecialOfferController::RefreshTime(), -1) << "a fresh install has no period yet";
    SetCoins(50);
    StartHomeAt(3);
    EXPECT_EQ(SpecialOfferController::RefreshTime(), 0);

    Tap("Home", "ButtonSpecialOffer");
    ASSERT_EQ(Top(), "StateSpecialOffer");
    EXPECT_TRUE(Shown("StateSpecialOffer", "doublePack"));
    EXPECT_FALSE(Shown("StateSpecialOffer", "doublePack2"));
    EXPECT_EQ(TextOf("StateSpecialOffer", "TimeLeft"), "48:00:00");
    DeviceClock::Advance(2 * 3600 + 5);
    RunFrame();
    EXPECT_EQ(TextOf("StateSpecialOffer", "TimeLeft"), "45:59:55") << "the home screen's countdown";

    TapBuy("StateSpecialOffer");
    EXPECT_EQ(GameData::GetGem(), 50) << "nothing before the player confirms";
    Answer("StateSpecialOffer", true);
    EXPECT_EQ(GameData::GetGem(), 250) << "200 coins";
    RunFor(3);
    EXPECT_EQ(Top(), "Home") << "every popup closes";
    EXPECT_EQ(SpecialOfferController::RefreshTime(), 0) << "bought in its own popup, the period goes on";

    // Two days after the first start the other pack takes over.
    DeviceClock::Advance(46 * 3600);
    RunFrames(2);
    EXPECT_EQ(SpecialOfferController::RefreshTime(), 1);
    const int before = Boosters();
    Tap("Home", "ButtonSpecialOffer");
    ASSERT_EQ(Top(), "StateSpecialOffer");
    EXPECT_FALSE(Shown("StateSpecialOffer", "doublePack"));
    EXPECT_TRUE(Shown("StateSpecialOffer", "doublePack2"));
    EXPECT_EQ(TextOf("StateSpecialOffer", "TimeLeft"), "48:00:00");
    TapBuy("StateSpecialOffer");
    Answer("StateSpecialOffer", true);
    EXPECT_EQ(Boosters() - before, 5 * 1010101) << "five of each booster";
    EXPECT_EQ(GameData::GetGem(), 250) << "and no coins";
    RunFor(1);
    EXPECT_EQ(Top(), "Home");
}

TEST_F(Offers, AnOfferNotBoughtGrantsNothingAndSaysWhy)
{
    struct Case {
        const char* outcome;  // what the store answers a confirmed purchase; "" = the player cancels
        const char* notice;
    };
    for (auto [outcome, notice] : {Case{"", "Purchase cancelled"}, Case{"cancelled", "Purchase cancelled"},
                                   Case{"failed", "Purchase failed, nothing was charged"},
                                   Case{"pending", "Purchase pending"}}) {
        SCOPED_TRACE(*outcome ? outcome : "the player cancels");
        TearDown();
        SetUp();
        if (*outcome) WriteStore({{"outcome", outcome}});
        FirebaseRemoteConfigMgr::eventOffer = EVENT_ON;
        SetCoins(10);
        StartHomeAt(5);
        const int boosters = Boosters();
        for (const char* popup : {"StateSpecialOffer", "StateEventOffer"}) {
            SCOPED_TRACE(popup);
            Tap("Home", popup == std::string("StateSpecialOffer") ? "ButtonSpecialOffer" : "ButtonEventOffer");
            ASSERT_EQ(Top(), popup);
            TapBuy(popup, popup == std::string("StateSpecialOffer") ? nullptr : "Pack1");
            Answer(popup, *outcome != 0);
            EXPECT_EQ(GameData::GetGem(), 10);
            EXPECT_EQ(Boosters(), boosters);
            EXPECT_EQ(TextOf(popup, "Notice"), notice);
            EXPECT_EQ(Top(), popup) << "the popup stays";
            Tap(popup, "Close");
        }
        EXPECT_EQ(StateEventOffer::EventOfferIndex(), 0);
    }
}

TEST_F(Offers, TheShopSellsTheCurrentDoublePackAndBuyingItStartsTheNextPeriod)
{
    SetCoins(0);
    StartHomeAt(3);
    Tap("Home", "Shop");
    ASSERT_EQ(Top(), "Shop");
    EXPECT_TRUE(Shown("Shop", "doublePack"));
    EXPECT_FALSE(Shown("Shop", "doublePack2"));
    TapBuy("Shop", "doublePack");
    Answer("Shop", true);
    EXPECT_EQ(GameData::GetGem(), 200);
    EXPECT_EQ(SpecialOfferController::RefreshTime(), 1) << "a new period at once";
    RunFor(3);
    EXPECT_FALSE(Shown("Shop", "doublePack"));
    ASSERT_TRUE(Shown("Shop", "doublePack2"));

    const int before = Boosters();
    TapBuy("Shop", "doublePack2");
    Answer("Shop", true);
    EXPECT_EQ(Boosters() - before, 5 * 1010101);
    EXPECT_EQ(SpecialOfferController::RefreshTime(), 2);
    RunFrame();
    EXPECT_TRUE(Shown("Shop", "doublePack")) << "and back to the coins";
}

// [SECTION] The event offer

TEST_F(Offers, TheEventPacksAreBoughtOneAfterTheOtherAndTheThirdClosesTheOffer)
{
    FirebaseRemoteConfigMgr::eventOffer = EVENT_ON;
    SetCoins(20);
    StartHomeAt(5);
    ASSERT_TRUE(Shown("Home", "ButtonEventOffer"));
    Tap("Home", "ButtonEventOffer");
    ASSERT_EQ(Top(), "StateEventOffer");
    StateEventOffer* offer = Event();
    EXPECT_EQ(TextOf("StateEventOffer", "CoinQuanlity"), "20");
    EXPECT_FALSE(offer->Pack1->IsLocked());
    EXPECT_TRUE(offer->Pack2->IsLocked());
    EXPECT_TRUE(offer->Pack3->IsLocked());
    // A locked card is under its lock: a tap on its price does not reach the button.
    EXPECT_FALSE(testing_support::TapWouldReach(scene(), *offer->Pack2->gameObject(), "Buy"));

    struct Step {
        const char* card;
        int coins, hints, freezes;
    };
    const Step steps[] = {{"Pack1", 200, 8, 8}, {"Pack2", 300, 12, 12}, {"Pack3", 500, 20, 20}};
    int coins = 20;
    for (int k = 1; k <= 3; ++k) {
        const Step& s = steps[k - 1];
        SCOPED_TRACE(s.card);
        const int hints = GameData::GetHint(), freezes = GameData::GetFreeze(), lightning = GameData::GetLightning();
        TapBuy("StateEventOffer", s.card);
        Answer("StateEventOffer", true);
        coins += s.coins;
        EXPECT_EQ(GameData::GetGem(), coins);
        EXPECT_EQ(GameData::GetHint() - hints, s.hints);
        EXPECT_EQ(GameData::GetFreeze() - freezes, s.freezes);
        EXPECT_EQ(GameData::GetLightning(), lightning);
        EXPECT_EQ(StateEventOffer::EventOfferIndex(), k) << "stored under the event's text";
        EXPECT_EQ(GameData::ReadInt(EVENT_ON, 0), k);
        if (k < 3) {
            RunFor(2.5);  // the coins fly into the popup's own counter
            EXPECT_EQ(TextOf("StateEventOffer", "CoinQuanlity"), std::to_string(coins));
            EventOfferPack* done = k == 1 ? offer->Pack1 : offer->Pack2;
            EventOfferPack* next = k == 1 ? offer->Pack2 : offer->Pack3;
            EXPECT_TRUE(done->IsDone());
            EXPECT_FALSE(next->IsLocked()) << "the next pack is on sale";
            EXPECT_TRUE(next->CanBuy());
        }
    }
    // The third closes the popup a second later, and the offer is gone from home.
    EXPECT_TRUE(manager->IsPopupShowing("StateEventOffer"));
    RunFor(1.6);
    EXPECT_FALSE(manager->IsPopupShowing("StateEventOffer"));
    EXPECT_FALSE(Shown("Home", "ButtonEventOffer"));
    EXPECT_FALSE(StateEventOffer::HasSomeThingToBuy());

    // A new event (a new text) starts again at pack 1.
    FirebaseRemoteConfigMgr::eventOffer = "12/30/2025 10:00:00 AM,Summer";
    Home()->UpdateEventOfferAvailable();
    EXPECT_TRUE(Shown("Home", "ButtonEventOffer"));
    Tap("Home", "ButtonEventOffer");
    EXPECT_FALSE(Event()->Pack1->IsLocked());
    EXPECT_FALSE(Event()->Pack1->IsDone());
    EXPECT_TRUE(Event()->Pack2->IsLocked());
}

TEST_F(Offers, ReopenedTheEventOfferShowsThePacksBoughtAsDone)
{
    FirebaseRemoteConfigMgr::eventOffer = EVENT_ON;
    SetInt(EVENT_ON, 2);
    StartHomeAt(6);
    Tap("Home", "ButtonEventOffer");
    StateEventOffer* offer = Event();
    EXPECT_TRUE(offer->Pack1->IsDone());
    EXPECT_TRUE(offer->Pack2->IsDone());
    EXPECT_FALSE(offer->Pack3->IsDone());
    EXPECT_FALSE(offer->Pack3->IsLocked());
    // Only the pack on sale can be bought, whatever reaches the popup.
    offer->OnBuyClicked(1);
    Settle();
    EXPECT_FALSE(Shown("StateEventOffer", "ConfirmPurchase"));
    EXPECT_EQ(StateEventOffer::EventOfferIndex(), 2);
}

TEST_F(Offers, TheEventEndsAtItsDateAndAnUnreadableDateHidesItAndSaysWhy)
{
    struct Case {
        const char* text;
        bool offered;        // the home button shows and there is something to buy
        const char* logged;  // a warning that names the fault, or ""
    };
    for (auto [text, offered, logged] :
         {Case{EVENT_ON, true, ""}, Case{EVENT_OVER, false, ""},
          Case{EVENT_NO_DATE, false, "does not read as month/day/year"},
          Case{"13/45/2025 10:00:00 AM,Odd", false, "does not read as month/day/year"}, Case{"", false, ""}}) {
        SCOPED_TRACE(text);
        TearDown();
        SetUp();
        FirebaseRemoteConfigMgr::eventOffer = text;
        engine::LogCapture log;
        StartHomeAt(5);
        RunFrame();
        // A date in the past leaves the button only until the countdown's first frame.
        EXPECT_EQ(Shown("Home", "ButtonEventOffer"), offered);
        EXPECT_EQ(StateEventOffer::HasSomeThingToBuy(), offered);
        if (*logged) {
            EXPECT_TRUE(log.Contains(logged, engine::LogLevel::Warning));
        }
    }
}

TEST_F(Offers, TheEventCountdownRepeatsTheHomeScreensAndItsClockTicksAQuarterTurn)
{
    FirebaseRemoteConfigMgr::eventOffer = "3/6/2025 3:30:10 PM,Spring";
    StartHomeAt(5);
    Tap("Home", "ButtonEventOffer");
    EXPECT_EQ(TextOf("StateEventOffer", "TimeLeft"), "02:03:30:10");
    StateEventOffer* offer = Event();
    const float before = offer->Clockwise->transform().localEulerAngles().z;
    DeviceClock::Advance(1);
    RunFrame();
    EXPECT_EQ(TextOf("StateEventOffer", "TimeLeft"), "02:03:30:09");
    RunFor(1);
    float turned = offer->Clockwise->transform().localEulerAngles().z - before;
    while (turned > 180) turned -= 360;
    while (turned < -180) turned += 360;
    EXPECT_NEAR(turned, -90, 0.5f);
}

// [SECTION] The free-coin badge

TEST_F(Offers, TheShopButtonWearsABadgeWhileFreeCoinsWait)
{
    StartHomeAt(3);
    RunFrame();
    NotificationCenter* badge = NotificationCenter::Find();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->FreeCoinNotificationActive()) << "never claimed: ready at once";
    EXPECT_TRUE(Shown("Home", "FreeCoinBadge"));

    Tap("Home", "Shop");
    Tap("Shop", "FreeReward");
    RunFor(3);
    Tap("Shop", "Close");
    EXPECT_FALSE(Shown("Home", "FreeCoinBadge")) << "claimed";

    DeviceClock::Advance(24 * 3600 - 1);
    RunFrame();
    EXPECT_FALSE(Shown("Home", "FreeCoinBadge"));
    DeviceClock::Advance(1);
    RunFrame();
    EXPECT_TRUE(Shown("Home", "FreeCoinBadge")) << "24 hours later, with the shop closed";
}

}  // namespace
}  // namespace screens_tests
