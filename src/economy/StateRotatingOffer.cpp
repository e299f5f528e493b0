/*
 * Runs the popup that sells one of two double packs, depending on the current offer period.
 * OnEnter picks the card and its price, and OnBuyClicked reads the choice back from the visible
 * card, so the player buys what is on screen. The store's answer reaches a grant method, which
 * refreshes the home screen's offer and closes the popups. While the layer is visible, Update
 * rewrites the countdown.
 */
#include "economy/StateRotatingOffer.h"

#include "data/GameData.h"
#include "economy/SpecialOfferController.h"
#include "economy/StateShop.h"
#include "economy/StorePurchase.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "screens/ScreenServices.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"

void StateSpecialOffer::RegisterProducts()
{
    StorePurchase::AddProducts({{DOUBLE_PACK.product, DOUBLE_PACK.title, DOUBLE_PACK.price, true},
                                {DOUBLE_PACK2.product, DOUBLE_PACK2.title, DOUBLE_PACK2.price, true}});
}

std::string StateSpecialOffer::TimeLeftText()
{
    SpecialOfferController* offers = SpecialOfferController::instance();
    // Without a controller the countdown shows the format of an empty duration, so the label still
    // gets a text.
    if (!offers) return StateHome::FormatHours({});
    // The remaining time is refreshed before it is read, otherwise the label would show the value
    // of an earlier call.
    offers->UpdateTimeToNext();
    return StateHome::FormatHours(offers->TimeToNextSpecialOffer());
}

void StateSpecialOffer::OnEnter(bool isAnim)
{
    TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);
    // The flag is read first and cleared on the next line, so it suppresses the animation for one
    // entry only.
    const bool animate = isAnim && !ShouldShowWithoutAnim;
    ShouldShowWithoutAnim = false;
    if (_canvasGroup) {
        // A fade-out started by OnExit may still be running on a quick reopening; it would keep
        // pulling the alpha down against the value set here.
        engine::tween::DOKill(*_canvasGroup);
        if (animate) {
            _canvasGroup->SetAlpha(0);
            engine::tween::DOFade(*_canvasGroup, 1.0f, durationIn);
        } else {
            _canvasGroup->SetAlpha(1);
        }
    }
    const bool coins = SpecialOfferController::ShouldShowDoublePack();
    if (doublePack) doublePack->SetActive(coins);
    if (doublePack2) doublePack2->SetActive(!coins);
    // This temporary product has just a price, enough for the store's own price formatting.
    if (priceText) priceText->SetText(sdk::store::Product{{}, {}, (coins ? DOUBLE_PACK : DOUBLE_PACK2).price}.PriceText());
    if (purchase) purchase->Clear();
    if (TimeLeft) TimeLeft->SetText(TimeLeftText());
    GameState::OnEnter(animate);
}

void StateSpecialOffer::OnExit(bool isAnim)
{
    if (purchase) purchase->Clear();
    GameState::OnExit(isAnim);
    if (_canvasGroup) {
        engine::tween::DOKill(*_canvasGroup);
        engine::tween::DOFade(*_canvasGroup, 0.0f, durationOut);
    }
}

void StateSpecialOffer::Update()
{
    if (!IsLayerVisible()) return;
    if (TimeLeft) TimeLeft->SetText(TimeLeftText());
}

void StateSpecialOffer::OnBuyClicked()
{
    if (!purchase) return;
    // The pack of the period the popup opened in: a period that turns meanwhile changes the card
    // on the next entry, not under the player's finger.
    const bool coins = doublePack ? doublePack->activeSelf() : SpecialOfferController::ShouldShowDoublePack();
    const DoublePack& pack = coins ? DOUBLE_PACK : DOUBLE_PACK2;
    // The answer may come after the popup is gone, hence the weak reference. The choice is
    // captured by value, so the grant matches the product that was ordered.
    engine::WeakRef<StateSpecialOffer> self = this;
    purchase->Buy(pack.product, [self, coins](const std::string&) {
        if (StateSpecialOffer* popup = self.Get()) {
            if (coins) popup->OnBoughtDoublePack();
            else popup->OnBoughtDoublePack2();
        }
    });
}

void StateSpecialOffer::OnBoughtDoublePack()
{
    StateManager* sm = StateManager::Find();
    if (sm && sm->StateHome) sm->StateHome->UpdateSpecialOfferAvailability();
    if (sm) sm->ExitPopUpAll();
    screens::AnimateChangeGem(DOUBLE_PACK.coin, true, {});
}

void StateSpecialOffer::OnBoughtDoublePack2()
{
    StateShop::TrackingForBundle();
    GameData::IncreaseHint(DOUBLE_PACK2.hint);
    GameData::IncreaseLightning(DOUBLE_PACK2.lightning);
    GameData::IncreaseExtraTime(DOUBLE_PACK2.xtra);
    GameData::IncreaseFreeze(DOUBLE_PACK2.freeze);
    StateManager* sm = StateManager::Find();
    if (sm && sm->StateHome) sm->StateHome->UpdateSpecialOfferAvailability();
    if (sm) sm->ExitPopUpAll();
}

void StateSpecialOffer::OnCloseClicked()
{
    if (StateManager* sm = StateManager::Find()) sm->ExitPopUp(true, true, true);
}
