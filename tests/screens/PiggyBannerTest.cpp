// The piggy-bank banner on the time-up popup, on the real board: shown only with the remote flag
// on and a bank that can be bought, bought there through the store stand-in with the confirmation
// on the popup, paying the content out and sliding away; a purchase not made leaves all as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "economy/PiggyBankController.h"
#include "economy/PiggyBannerController.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ResultFlowFixture.h"
#include "screens/StateTimeUp.h"
#include "sdk/store/Store.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "screens/StoreStandIn.h"

namespace screens_tests {
namespace {

// The tests set the flag and the bank first, then let a level's time run out so that the popup
// opens with the banner already decided, and buy through the store with Settle after each press.
// Flag and progress written after TimeUpOn would come too late for that opening.
class PiggyBanner : public ResultFlow {
protected:
    void SetUp() override
    {
        ResultFlow::SetUp();
        WriteStore({});
    }
    // The store is flushed before the base fixture takes the board and its screens down.
    void TearDown() override
    {
        sdk::store::Store::Flush();
        ResultFlow::TearDown();
    }
    static void WriteStore(nlohmann::json store) { screens_tests::WriteStoreSettings(std::move(store)); }
    void Settle()
    {
        screens_tests::SettleStore([this](int n) { RunFrames(n); });
    }
    // Reaches the controller through the popup that holds it, so the manager and its time-up state
    // must exist by then.
    PiggyBannerController* Banner() const { return manager->StateTimeUp->piggyBannerController; }
};

// One row of the table: the remote flag, the stored progress and whether the banner is expected.
// The test unpacks the fields in this order.
struct BannerCase {
    bool flag;
    int progress;
    bool shown;
};
class PiggyBannerShown : public PiggyBanner, public testing::WithParamInterface<BannerCase> {};

TEST_P(PiggyBannerShown, OnTimeUpOnlyWithTheFlagOnAndABankThatCanBeBought)
{
    auto [flag, progress, shown] = GetParam();
    FirebaseRemoteConfigMgr::PiggyBanner = flag;
    SetInt(PiggyBankController::PROGRESS_KEY, progress);
    TimeUpOn(5);
    // Shown is also false for an element that is not found; the cases that expect true prove that
    // the name is right.
    EXPECT_EQ(Shown("TimeUp", "PiggyBanner"), shown);
    if (shown) {
        // For 450 the text is "450/600" and the bar stands at 0.75.
        EXPECT_EQ(Banner()->progressText->text(), std::to_string(progress) + "/600");
        EXPECT_FLOAT_EQ(Banner()->progressImage->fillAmount(), static_cast<float>(progress) / 600.0f);
    }
}

// The last case has a full bank and only the flag against it; the one before has the flag on and
// is a single coin short.
INSTANTIATE_TEST_SUITE_P(Cases, PiggyBannerShown,
                         testing::Values(BannerCase{true, 450, true}, BannerCase{true, 300, true},
                                         BannerCase{true, 299, false}, BannerCase{false, 600, false}));

TEST_F(PiggyBanner, BoughtFromTheBannerItPaysOutAndSlidesAway)
{
    FirebaseRemoteConfigMgr::PiggyBanner = true;
    SetInt(PiggyBankController::PROGRESS_KEY, 450);
    SetCoins(30);
    TimeUpOn(5);
    ASSERT_TRUE(Shown("TimeUp", "PiggyBanner"));
    Tap("TimeUp", "BuyPiggyBank", 0.1);
    Settle();
    ASSERT_TRUE(Shown("TimeUp", "ConfirmPurchase")) << "the store asks on the popup";
    // Asking takes and gives nothing: the balance moves only after Confirm.
    EXPECT_EQ(GameData::GetGem(), 30);
    // The wait is kept short so that the shield can still be seen up while the banner slides; the
    // second run further down lets it finish.
    Tap("TimeUp", "Confirm", 0.05);
    Settle();
    // 30 coins from before plus the 450 in the bank.
    EXPECT_EQ(GameData::GetGem(), 480) << "the whole content";
    EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), 0);
    EXPECT_TRUE(manager->IsShieldRaised()) << "while the banner leaves";
    RunFor(1.0);
    EXPECT_FALSE(Shown("TimeUp", "PiggyBanner"));
    EXPECT_TRUE(manager->IsPopupShowing("TimeUp")) << "the popup's offer stays";
    // With the shield down again, a tap gets through to the popup's own button.
    EXPECT_TRUE(testing_support::TapWouldReach(scene(), *manager->StateTimeUp->gameObject(), "NoThanks"));

    // The next time-up, with the bank refilled, shows it back in its place.
    SetInt(PiggyBankController::PROGRESS_KEY, 350);
    // Read before TryToShow moves the banner. Without this value, the check for 0 would also pass
    // for a banner that had never slid away.
    const float x = Banner()->rect->anchoredPosition().x;
    // Called directly, which spares the test a second level.
    Banner()->TryToShow();
    EXPECT_TRUE(Shown("TimeUp", "PiggyBanner"));
    EXPECT_NE(Banner()->rect->anchoredPosition().x, x) << "back from where it slid to";
    EXPECT_FLOAT_EQ(Banner()->rect->anchoredPosition().x, 0);
}

class PiggyBannerNotBought : public PiggyBanner, public testing::WithParamInterface<const char*> {};

TEST_P(PiggyBannerNotBought, KeepsTheBankAndSaysWhy)
{
    // Held as a string, so the comparisons below go by content and not by pointer.
    const std::string outcome = GetParam();  // "" = the player cancels
    // The cancel case keeps the settings written in SetUp; a failure is written before the
    // purchase starts.
    if (!outcome.empty()) WriteStore({{"outcome", outcome}});
    FirebaseRemoteConfigMgr::PiggyBanner = true;
    SetInt(PiggyBankController::PROGRESS_KEY, 450);
    SetCoins(30);
    TimeUpOn(5);
    Tap("TimeUp", "BuyPiggyBank", 0.1);
    Settle();
    // A failure comes from the store, so that case has to confirm first to get there.
    Tap("TimeUp", outcome.empty() ? "Cancel" : "Confirm", 0.05);
    Settle();
    EXPECT_EQ(GameData::GetGem(), 30);
    EXPECT_EQ(PiggyBankController::GetPiggybankProgress(), 450);
    // The banner stays up, with coins and bank as they were before the press.
    EXPECT_TRUE(Shown("TimeUp", "PiggyBanner"));
    auto* notice = testing_support::FindByName(*manager->StateTimeUp->gameObject(), "PiggyNotice");
    // Stops here when the popup has no such element, since the next line reads through the
    // pointer.
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponent<engine::ui::Text>()->text(),
              outcome.empty() ? "Purchase cancelled" : "Purchase failed, nothing was charged");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PiggyBannerNotBought, testing::Values("", "failed"));

}  // namespace
}  // namespace screens_tests
