// Stand-in for the phone store's in-app purchases: the product list with prices, purchase and
// restore. No payment is ever taken: a purchase asks the game to confirm it ("Buy … for $x.xx?")
// and then completes locally. Every answer comes on the store's own thread, after a while, as a
// real store's does. Settings section "store" of services.json:
//   "outcome": "purchased" (default) | "cancelled" | "failed" | "pending" — what a confirmed
//              purchase answers; "delaySeconds": how long the store takes to answer (default 0.05).
// Non-consumable products once bought are kept in "store/owned.json" of the data folder, for restore.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sdk::store {

struct Product {
    std::string id;
    std::string title;
    double price = 0;         // US dollars
    bool consumable = true;   // coin packs are; one-time offers are not
    /// "$4.99".
    std::string PriceText() const;
};

enum class PurchaseOutcome { Purchased, Cancelled, Failed, Pending };
const char* OutcomeName(PurchaseOutcome outcome);

class Store {
public:
    using Answer = std::function<void(bool confirmed)>;
    /// The game's confirmation: shows "Buy … for $x.xx?" and calls the answer once (any thread).
    /// Called on the store's thread. Without one, every purchase is cancelled.
    using Confirmation = std::function<void(const Product&, Answer)>;
    using PurchaseDone = std::function<void(const std::string& productId, PurchaseOutcome)>;

    /// The catalogue the store sells. Replaces any earlier one.
    static void Initialize(std::vector<Product> products);
    static std::vector<Product> Products();
    /// Empty id when unknown.
    static Product Find(const std::string& productId);
    static void SetConfirmation(Confirmation confirmation);

    /// `done` runs on the store's thread. An unknown product fails; a non-consumable already owned
    /// answers Purchased without asking again.
    static void Purchase(const std::string& productId, PurchaseDone done);
    /// The non-consumables owned, on the store's thread.
    static void Restore(std::function<void(std::vector<std::string>)> done);

    /// Blocks until every answer so far is done (tests; never from an answer).
    static void Flush();
    /// Forgets the catalogue and the confirmation (tests).
    static void Reset();
};

}  // namespace sdk::store
