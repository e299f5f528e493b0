// The store stand-in's record of what the player owns (store/owned.json): restored, then a
// purchase recorded on top of it.
#include "FuzzSupport.h"
#include "sdk/store/Store.h"

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sdk::store;
    static bool once = false;
    if (!once) {
        engine::Files::Write(fuzz::File("services.json"), R"({"store": {"delaySeconds": 0}})");
        Store::Initialize({Product{"com.duomira.offer", "Offer", 4.99, false}});
        Store::SetConfirmation([](const Product&, Store::Answer answer) { answer(true); });
        once = true;
    }
    engine::Files::Write(fuzz::File("store/owned.json"), fuzz::Text(data, size));
    std::vector<std::string> owned;
    Store::Restore([&owned](std::vector<std::string> ids) { owned = std::move(ids); });
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    Store::Purchase("com.duomira.offer", [&outcome](const std::string&, PurchaseOutcome o) { outcome = o; });
    Store::Flush();
    fuzz::Check(outcome == PurchaseOutcome::Purchased, "a confirmed purchase completes whatever was owned");
    return 0;
}
