// The store stand-in: a purchase asks the game to confirm, then answers as services.json says;
// a declined confirmation is a cancel; non-consumables bought come back on restore.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "sdk/store/Store.h"
#include "SdkFixture.h"

using sdk::store::Product;
using sdk::store::PurchaseOutcome;
using sdk::store::Store;

namespace {

class StoreTest : public sdk_tests::SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        Store::Reset();
        Store::Initialize({{"pack1", "150 coins", 0.99, true}, {"beginner", "Beginner pack", 1.99, false}});
    }
    void TearDown() override
    {
        Store::Reset();
        SdkTest::TearDown();
    }
    // Buys and waits for the answer; `confirm` is the player's answer to the confirmation.
    std::optional<PurchaseOutcome> Buy(const std::string& id, bool confirm)
    {
        Store::SetConfirmation([this, confirm](const Product& p, Store::Answer answer) {
            asked = p.title + " for " + p.PriceText();
            answer(confirm);
        });
        std::optional<PurchaseOutcome> outcome;
        Store::Purchase(id, [&](const std::string&, PurchaseOutcome o) { outcome = o; });
        Store::Flush();
        return outcome;
    }
    std::string asked;
};

TEST_F(StoreTest, ConfirmedPurchaseAnswersTheConfiguredOutcome)
{
    const std::pair<const char*, PurchaseOutcome> cases[] = {{"", PurchaseOutcome::Purchased},
                                                             {"purchased", PurchaseOutcome::Purchased},
                                                             {"cancelled", PurchaseOutcome::Cancelled},
                                                             {"failed", PurchaseOutcome::Failed},
                                                             {"pending", PurchaseOutcome::Pending},
                                                             {"nonsense", PurchaseOutcome::Purchased}};
    for (const auto& [setting, expected] : cases) {
        nlohmann::json store = {{"delaySeconds", 0}};
        if (*setting) store["outcome"] = setting;
        WriteSettings({{"store", store}});
        EXPECT_EQ(Buy("pack1", true), expected) << setting;
        EXPECT_EQ(asked, "150 coins for $0.99");
    }
}

TEST_F(StoreTest, DeclinedUnknownOrUnconfirmedPurchasesNeverComplete)
{
    WriteSettings({{"store", {{"delaySeconds", 0}}}});
    EXPECT_EQ(Buy("pack1", false), PurchaseOutcome::Cancelled);
    EXPECT_EQ(Buy("nothing", true), PurchaseOutcome::Failed);
    Store::SetConfirmation(nullptr);
    std::optional<PurchaseOutcome> outcome;
    Store::Purchase("pack1", [&](const std::string&, PurchaseOutcome o) { outcome = o; });
    Store::Flush();
    EXPECT_EQ(outcome, PurchaseOutcome::Cancelled);
}

TEST_F(StoreTest, AnswersComeLaterOnTheStoreThreadAndOwnedGoodsRestore)
{
    WriteSettings({{"store", {{"delaySeconds", 0.05}}}});
    std::atomic<bool> answered{false};
    Store::SetConfirmation([](const Product&, Store::Answer a) { a(true); });
    Store::Purchase("beginner", [&](const std::string&, PurchaseOutcome) { answered = true; });
    EXPECT_FALSE(answered.load()) << "a purchase never answers inside the call";
    Store::Flush();
    EXPECT_TRUE(answered.load());
    EXPECT_EQ(Buy("pack1", true), PurchaseOutcome::Purchased);

    std::vector<std::string> restored;
    Store::Restore([&](std::vector<std::string> ids) { restored = std::move(ids); });
    Store::Flush();
    EXPECT_EQ(restored, std::vector<std::string>{"beginner"}) << "consumables are not restored";
    // An owned one-time pack is not sold twice.
    asked.clear();
    EXPECT_EQ(Buy("beginner", true), PurchaseOutcome::Purchased);
    EXPECT_TRUE(asked.empty());
}

}  // namespace
