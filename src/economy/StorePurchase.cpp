#include "economy/StorePurchase.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/MainThreadDispatcher.h"

using sdk::store::PurchaseOutcome;
using sdk::store::Store;

void StorePurchase::AddProducts(const std::vector<sdk::store::Product>& products)
{
    std::vector<sdk::store::Product> all;
    for (const auto& existing : Store::Products()) {
        bool replaced = false;
        for (const auto& p : products) replaced = replaced || p.id == existing.id;
        if (!replaced) all.push_back(existing);
    }
    all.insert(all.end(), products.begin(), products.end());
    Store::Initialize(std::move(all));
}

std::string StorePurchase::OutcomeNotice(PurchaseOutcome outcome)
{
    switch (outcome) {
    case PurchaseOutcome::Purchased: return {};
    case PurchaseOutcome::Cancelled: return "Purchase cancelled";
    case PurchaseOutcome::Failed: return "Purchase failed, nothing was charged";
    case PurchaseOutcome::Pending: return "Purchase pending";
    }
    return {};
}

bool StorePurchase::IsConfirming() const { return Confirm && Confirm->activeSelf(); }

void StorePurchase::Clear()
{
    if (IsConfirming()) OnCancelClicked();
    if (Confirm) Confirm->SetActive(false);
    if (Notice) Notice->SetText("");
}

void StorePurchase::Buy(const std::string& productId, Granted granted)
{
    if (_buying) return;
    if (Store::Find(productId).id.empty()) {
        engine::Log::Error("Store: \"" + productId + "\" is not in the catalogue; nothing to buy");
        if (Notice) Notice->SetText(OutcomeNotice(PurchaseOutcome::Failed));
        return;
    }
    _buying = true;
    _granted = std::move(granted);
    if (Notice) Notice->SetText("");
    // The store's answers come on its own thread; the popup may be gone by the time they land.
    engine::WeakRef<StorePurchase> self = this;
    Store::SetConfirmation([self](const sdk::store::Product& product, Store::Answer answer) {
        AFramework::MainThreadDispatcher::Enqueue([self, product, answer] {
            StorePurchase* p = self.Get();
            if (!p) {
                answer(false);
                return;
            }
            p->_pendingAnswer = answer;
            if (p->ConfirmText) p->ConfirmText->SetText("Buy " + product.title + " for " + product.PriceText() + "?");
            if (p->Confirm) p->Confirm->SetActive(true);
        });
    });
    AFramework::MainThreadDispatcher::Ensure();
    Store::Purchase(productId, [self](const std::string& id, PurchaseOutcome outcome) {
        AFramework::MainThreadDispatcher::Enqueue([self, id, outcome] {
            if (StorePurchase* p = self.Get()) p->Answered(id, outcome);
        });
    });
}

void StorePurchase::OnConfirmClicked()
{
    if (Confirm) Confirm->SetActive(false);
    if (auto answer = std::move(_pendingAnswer)) answer(true);
    _pendingAnswer = nullptr;
}

void StorePurchase::OnCancelClicked()
{
    if (Confirm) Confirm->SetActive(false);
    if (auto answer = std::move(_pendingAnswer)) answer(false);
    _pendingAnswer = nullptr;
}

void StorePurchase::Answered(const std::string& productId, PurchaseOutcome outcome)
{
    _buying = false;
    Granted granted = std::move(_granted);
    _granted = nullptr;
    if (outcome == PurchaseOutcome::Purchased) {
        if (granted) granted(productId);
        return;
    }
    engine::Log::Info(std::string("Store: ") + productId + " answered " + sdk::store::OutcomeName(outcome) +
                      "; nothing granted");
    if (Notice) Notice->SetText(OutcomeNotice(outcome));
}
