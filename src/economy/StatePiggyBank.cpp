/*
 * Runs the popup that sells the piggy bank's content. Entering derives all that the popup shows
 * from PiggyBankController; a buy then goes through StorePurchase, whose success callback pays the
 * coins, empties the bank and closes the popup. Scene fields and the purchase object may be null,
 * and the steps that need them are then skipped.
 */
#include "economy/StatePiggyBank.h"

#include "economy/PiggyBankController.h"
#include "economy/StorePurchase.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ScreenServices.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"

void StatePiggyBank::RegisterProduct()
{
    // An empty id marks a product the catalogue lacks, so the call before each purchase adds no
    // second entry.
    if (sdk::store::Store::Find(PRODUCT).id.empty()) StorePurchase::AddProducts({{PRODUCT, "Piggy Bank", PRICE, true}});
}

bool StatePiggyBank::IsConfirming() const { return purchase && purchase->IsConfirming(); }
bool StatePiggyBank::IsBuying() const { return purchase && purchase->IsBuying(); }
std::string StatePiggyBank::NoticeText() const { return purchase && purchase->Notice ? purchase->Notice->text() : ""; }

void StatePiggyBank::Refresh()
{
    const bool canBuy = PiggyBankController::CanBuy();
    const int progress = PiggyBankController::GetPiggybankProgress();
    if (IAPPiggyBank) {
        IAPPiggyBank->interactable = canBuy;
        if (auto* img = IAPPiggyBank->GetComponent<engine::ui::Image>()) img->sprite = canBuy ? buySprite : graySprite;
        // Exactly one of the two buttons is active: this one while the bank can be bought,
        // FakeButton otherwise.
        IAPPiggyBank->gameObject()->SetActive(canBuy);
    }
    if (FakeButton) FakeButton->SetActive(!canBuy);
    if (QuantityText) QuantityText->SetText(std::to_string(progress));
    // The cast keeps the division fractional; in whole numbers the bar would stay at 0 until the
    // bank is full.
    if (ProgressImage)
        ProgressImage->SetFillAmount(static_cast<float>(progress) / PiggyBankController::MAX_PROGRESS);
    if (Content)
        Content->SetText(!canBuy ? SHORT_TEXT : PiggyBankController::IsFull() ? FULL_TEXT : BUYABLE_TEXT);
}

void StatePiggyBank::OnEnter(bool isAnim)
{
    if (PiggyBankController::CanBuy()) TimeFromEventHelper::OnEventExecute(StateHome::AutoShowPiggyBank);
    if (InstructionText) InstructionText->gameObject()->SetActive(false);
    if (purchase) purchase->Clear();
    Refresh();
    // ShouldShowWithoutAnim overrides the caller's wish, and the sound below is dropped together
    // with the animation.
    const bool animated = isAnim && !ShouldShowWithoutAnim;
    GameState::OnEnter(animated);
    if (animated) screens::PlaySound("Achievement 2", 1);
}

void StatePiggyBank::OnExit(bool isAnim)
{
    if (purchase) purchase->Clear();
    GameState::OnExit(isAnim);
}

void StatePiggyBank::OnFakeButtonClicked()
{
    // The bank cannot be bought yet: say why.
    if (InstructionText) InstructionText->gameObject()->SetActive(true);
}

void StatePiggyBank::OnBuyClicked()
{
    // Asks the controller again, since the button only reflects the content at the last Refresh.
    if (!purchase || !PiggyBankController::CanBuy()) return;
    RegisterProduct();
    engine::WeakRef<StatePiggyBank> self = this;
    purchase->Buy(PRODUCT, [self](const std::string&) {
        if (StatePiggyBank* popup = self.Get()) popup->OnPurchasePiggyBank();
    });
}

void StatePiggyBank::OnPurchasePiggyBank()
{
    // Must be read before OnBought empties the bank, or the payout would be 0.
    const int content = PiggyBankController::GetPiggybankProgress();
    screens::AnimateChangeGem(content, true, {});
    PiggyBankController::OnBought();
    StateManager* sm = StateManager::Find();
    if (sm && sm->StateHome) sm->StateHome->UpdatePiggyBankUI();
    // The answer may come after the popup was closed. ExitPopUp takes no name, so without this
    // check it could close a different popup.
    if (sm && sm->IsPopupShowing(StateName())) sm->ExitPopUp(true, true, true);
}

void StatePiggyBank::OnCloseClicked()
{
    if (StateManager* sm = StateManager::Find()) sm->ExitPopUp(true, true, true);
}
