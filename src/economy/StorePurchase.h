// One purchase at a time through the phone store (sdk/store), asked and answered inside a popup:
// the store asks the game to confirm ("Buy … for $x.xx?") on the popup's own panel, and the goods
// are granted only when the store answers that the purchase went through; a cancelled, failed or
// pending answer is said on the popup's notice and grants nothing.
//
// Scene set-up: add it to the popup's object and set `Confirm` (the panel, inactive), `ConfirmText`
// and `Notice`; the panel's two buttons call OnConfirmClicked and OnCancelClicked.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "sdk/store/Store.h"

namespace engine::ui {
class Text;
}

class StorePurchase : public engine::Component {
public:
    using Granted = std::function<void(const std::string& productId)>;

    engine::GameObject* Confirm = nullptr;
    engine::ui::Text* ConfirmText = nullptr;
    engine::ui::Text* Notice = nullptr;

    /// Adds products to the store's catalogue, keeping the other sellers' ones (the same id is
    /// replaced).
    static void AddProducts(const std::vector<sdk::store::Product>& products);
    /// What the notice says after an outcome that granted nothing; empty for a purchase.
    static std::string OutcomeNotice(sdk::store::PurchaseOutcome outcome);

    /// Asks the store for `productId`; `granted` runs on the frame loop once it went through. A
    /// second request while one is open is ignored.
    void Buy(const std::string& productId, Granted granted);
    void OnConfirmClicked();
    void OnCancelClicked();
    bool IsConfirming() const;
    bool IsBuying() const { return _buying; }
    /// On entering the popup: no panel, no notice. An open question is answered no.
    void Clear();

private:
    void Answered(const std::string& productId, sdk::store::PurchaseOutcome outcome);
    sdk::store::Store::Answer _pendingAnswer;
    Granted _granted;
    bool _buying = false;
};
