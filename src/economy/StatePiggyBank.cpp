#include "economy/StatePiggyBank.h"

#include "economy/PiggyBankController.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/MainThreadDispatcher.h"
#include "screens/ScreenServices.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"

using sdk::store::PurchaseOutcome;
using sdk::store::Store;

void StatePiggyBank::RegisterProduct()
{
    auto products = Store::Products();
    for (const auto& p : products)
        if (p.id == PRODUCT) return;
    products.push_back({PRODUCT, "Piggy Bank", PRICE, true});
    Store::Initialize(std::move(products));
}

bool StatePiggyBank::IsConfirming() const { return Confirm && Confirm->activeSelf(); }

void StatePiggyBank::Refresh()
{
    const bool canBuy = PiggyBankController::CanBuy();
    const int progress = PiggyBankController::GetPiggybankProgress();
    if (IAPPiggyBank) {
        IAPPiggyBank->interactable = canBuy;
        if (auto* img = IAPPiggyBank->GetComponent<engine::ui::Image>()) img->sprite = canBuy ? buySprite : graySprite;
        IAPPiggyBank->gameObject()->SetActive(canBuy);
    }
    if (FakeButton) FakeButton->SetActive(!canBuy);
    if (QuantityText) QuantityText->SetText(std::to_string(progress));
    if (ProgressImage)
        ProgressImage->SetFillAmount(static_cast<float>(progress) / PiggyBankController::MAX_PROGRESS);
    if (Content)
        Content->SetText(!canBuy ? SHORT_TEXT : PiggyBankController::IsFull() ? FULL_TEXT : BUYABLE_TEXT);
}

void StatePiggyBank::OnEnter(bool isAnim)
{
    if (PiggyBankController::CanBuy()) TimeFromEventHelper::OnEventExecute(StateHome::AutoShowPiggyBank);
    if (InstructionText) InstructionText->gameObject()->SetActive(false);
    if (Confirm) Confirm->SetActive(false);
    if (Notice) Notice->SetText("");
    Refresh();
    const bool animated = isAnim && !ShouldShowWithoutAnim;
    GameState::OnEnter(animated);
    if (animated) screens::PlaySound("Achievement 2", 1);
}

void StatePiggyBank::OnExit(bool isAnim)
{
    if (IsConfirming()) OnCancelClicked();
    GameState::OnExit(isAnim);
}

void StatePiggyBank::OnFakeButtonClicked()
{
    // The bank cannot be bought yet: say why.
    if (InstructionText) InstructionText->gameObject()->SetActive(true);
}

void StatePiggyBank::OnBuyClicked()
{
    if (_buying || !PiggyBankController::CanBuy()) return;
    _buying = true;
    if (Notice) Notice->SetText("");
    RegisterProduct();
    StatePiggyBank* self = this;
    Store::SetConfirmation([self](const sdk::store::Product& product, Store::Answer answer) {
        AFramework::MainThreadDispatcher::Enqueue([self, product, answer] {
            self->_pendingAnswer = answer;
            if (self->ConfirmText)
                self->ConfirmText->SetText("Buy " + product.title + " for " + product.PriceText() + "?");
            if (self->Confirm) self->Confirm->SetActive(true);
        });
    });
    AFramework::MainThreadDispatcher::Ensure();
    Store::Purchase(PRODUCT, [self](const std::string&, PurchaseOutcome outcome) {
        AFramework::MainThreadDispatcher::Enqueue([self, outcome] { self->OnPurchaseAnswered(outcome); });
    });
}

void StatePiggyBank::OnConfirmClicked()
{
    if (Confirm) Confirm->SetActive(false);
    if (auto answer = std::move(_pendingAnswer)) answer(true);
    _pendingAnswer = nullptr;
}

void StatePiggyBank::OnCancelClicked()
{
    if (Confirm) Confirm->SetActive(false);
    if (auto answer = std::move(_pendingAnswer)) answer(false);
    _pendingAnswer = nullptr;
}

void StatePiggyBank::OnPurchaseAnswered(PurchaseOutcome outcome)
{
    _buying = false;
    switch (outcome) {
    case PurchaseOutcome::Purchased: OnPurchasePiggyBank(); return;
    case PurchaseOutcome::Cancelled:
        if (Notice) Notice->SetText("Purchase cancelled");
        return;
    case PurchaseOutcome::Failed:
        if (Notice) Notice->SetText("Purchase failed, nothing was charged");
        return;
    case PurchaseOutcome::Pending:
        if (Notice) Notice->SetText("Purchase pending");
        return;
    }
}

void StatePiggyBank::OnPurchasePiggyBank()
{
    const int content = PiggyBankController::GetPiggybankProgress();
    screens::AnimateChangeGem(content, true, {});
    PiggyBankController::OnBought();
    StateManager* sm = StateManager::Find();
    if (sm && sm->StateHome) sm->StateHome->UpdatePiggyBankUI();
    if (sm && sm->IsPopupShowing(StateName())) sm->ExitPopUp(true, true, true);
}

void StatePiggyBank::OnCloseClicked()
{
    if (StateManager* sm = StateManager::Find()) sm->ExitPopUp(true, true, true);
}
