/*
 * Sells a chain of packs whose progress is a single integer, stored under the remote event text;
 * the cards merely display it. A buy click is checked against that count and the end date and then
 * goes to StorePurchase. The store's answer runs Granted, whose handler stores the new count, adds
 * the goods and moves the cards on. OnEnter sets the cards from the count, while Update just keeps
 * the countdown going. The event text is read again for each query instead of being cached.
 */
#include "economy/StateEventOffer.h"

#include "board/SeasonalPackManager.h"
#include "data/GameData.h"
#include "economy/EventOfferPack.h"
#include "economy/StateShop.h"
#include "economy/StaticCoinPart.h"
#include "economy/StorePurchase.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ScreenServices.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"
#include "services/FirebaseRemoteConfigMgr.h"

using engine::Log;
using namespace engine::tween;

// Row k - 1 belongs to card k. The order is also the order of sale, because the stored count is
// compared with the card number.
const StateEventOffer::Pack StateEventOffer::PACKS[3] = {
    {"event_pack_01", "Event Pack 1", 1.99, CoinPack01, HintPack01, FreezePack01},
    {"event_pack_02", "Event Pack 2", 2.99, CoinPack02, HintPack02, FreezePack02},
    {"event_pack_03", "Event Pack 3", 4.99, CoinPack03, HintPack03, FreezePack03},
};

void StateEventOffer::RegisterProducts()
{
    std::vector<sdk::store::Product> products;
    for (const Pack& p : PACKS) products.push_back({p.product, p.title, p.price, true});
    StorePurchase::AddProducts(products);
}

std::string StateEventOffer::EventText() { return FirebaseRemoteConfigMgr::eventOffer; }

int StateEventOffer::EventOfferIndex()
{
    const std::string text = EventText();
    if (text.empty()) return -1;
    return GameData::ReadInt(text, 0);
}

std::optional<engine::DeviceClock::TimePoint> StateEventOffer::EndDate()
{
    const std::string text = EventText();
    if (text.empty()) return std::nullopt;
    return SpecialEventPackManager::GetEndDate(text);
}

bool StateEventOffer::HasSomeThingToBuy()
{
    const std::string text = EventText();
    // Counts 0 to 2 leave a pack to sell; 3 means the chain is complete.
    if (text.empty() || EventOfferIndex() > 2) return false;
    const auto end = EndDate();
    if (!end) {
        Log::Warning(Log::Format("Event offer: the end date (the first field of \"", text,
                                 "\") does not read as month/day/year; nothing is offered"));
        return false;
    }
    // The end is a local wall time, so it has to be compared with the local clock and not with
    // UTC.
    return *end > engine::DeviceClock::LocalNow();
}

std::string StateEventOffer::TimeLeftText()
{
    const auto end = EndDate();
    if (!end) return StateHome::FormatDays({});
    return StateHome::FormatDays(*end - engine::DeviceClock::LocalNow());
}

EventOfferPack* StateEventOffer::Card(int k) const { return k == 1 ? Pack1 : k == 2 ? Pack2 : k == 3 ? Pack3 : nullptr; }

void StateEventOffer::OnEnter(bool isAnim)
{
    // Each entry is stamped as the auto-show event, whoever opened the popup.
    TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);
    const bool animate = isAnim && !ShouldShowWithoutAnim;
    // Cleared as soon as it is read, so it affects this entry and not a later one.
    ShouldShowWithoutAnim = false;
    if (_canvasGroup) {
        // A fade-out from the last exit may still be running and would go on pulling the alpha to
        // 0.
        DOKill(*_canvasGroup);
        if (animate) {
            screens::PlaySound("Sound -004", 1);
            _canvasGroup->SetAlpha(0);
            DOFade(*_canvasGroup, 1.0f, durationIn);
        } else {
            _canvasGroup->SetAlpha(1);
        }
    }
    // Bought cards are done, the next one is active and the rest wait locked.
    const int bought = EventOfferIndex();
    for (int k = 1; k <= 3; ++k)
        if (EventOfferPack* card = Card(k)) {
            // With 1 bought, card 1 is done, card 2 active and card 3 locked. With no event the
            // count is -1 and all three show as done.
            if (bought < 0 || bought > 2 || k <= bought) card->ShowDonePart();
            else if (k == bought + 1) card->ShowActivePart();
            else card->ShowLockPart();
        }
    if (purchase) purchase->Clear();
    // Empty marks a fresh entry: the first Update then writes the text without turning the clock.
    _shownTime.clear();
    if (TimeLeft) TimeLeft->SetText(TimeLeftText());
    GameState::OnEnter(animate);
    UpdateCoinQuanlity();
}

void StateEventOffer::OnExit(bool isAnim)
{
    if (purchase) purchase->Clear();
    StateManager* sm = StateManager::Find();
    if (sm && sm->StateHome) sm->StateHome->UpdateEventOfferAvailable();
    GameState::OnExit(isAnim);
    if (_canvasGroup) {
        DOKill(*_canvasGroup);
        DOFade(*_canvasGroup, 0.0f, durationOut);
    }
}

void StateEventOffer::Update()
{
    if (!IsLayerVisible() || !TimeLeft) return;
    const std::string text = TimeLeftText();
    // The text changes once a second at most as time runs, so the label and the clock are left
    // alone in the frames between.
    if (text == _shownTime) return;
    TimeLeft->SetText(text);
    // The clock ticks a quarter turn with every change of the countdown.
    if (Clockwise && !_shownTime.empty()) {
        // The turn is relative to the current angle. An unfinished one is first brought to its
        // end, since cutting it short would leave the clock off its quarter positions for good.
        DOTween::Complete(TweenId(&Clockwise->transform()));
        DOLocalRotate(Clockwise->transform(), {0, 0, -90}, CLOCK_TURN_SECONDS, RotateMode::LocalAxisAdd)
            .SetEase(Ease::OutBack);
    }
    _shownTime = text;
}

void StateEventOffer::OnCloseClicked()
{
    if (StateManager* sm = StateManager::Find()) sm->ExitPopUp(true, true, true);
}

void StateEventOffer::UpdateCoinQuanlity()
{
    if (coinCounter) coinCounter->UpdateCoinQuantity();
    else if (CoinQuanlity) CoinQuanlity->SetText(std::to_string(GameData::GetGem()));
}

void StateEventOffer::OnBuyClicked(int k)
{
    EventOfferPack* card = Card(k);
    if (!purchase || !card || !card->CanBuy()) return;
    // Only the next pack of the chain is for sale, whatever the cards show.
    if (EventOfferIndex() != k - 1 || !HasSomeThingToBuy()) {
        Log::Warning(Log::Format("Event offer: pack ", k, " is not the one on sale (", EventOfferIndex(),
                                 " bought, or the event is over)"));
        return;
    }
    // The store may answer after this popup object is gone, so the callback holds a weak reference
    // instead of this.
    engine::WeakRef<StateEventOffer> self = this;
    purchase->Buy(PACKS[k - 1].product, [self, k](const std::string&) {
        if (StateEventOffer* popup = self.Get()) popup->Granted(k);
    });
}

void StateEventOffer::Granted(int k)
{
    switch (k) {
    case 1: OnBoughtPack01(); break;
    case 2: OnBoughtPack02(); break;
    case 3: OnBoughtPack03(); break;
    default: break;
    }
}

void StateEventOffer::OnBoughtPack(int index)
{
    const std::string text = EventText();
    if (text.empty()) {
        Log::Warning("Event offer: a pack was bought with no event on; the count is not stored");
        return;
    }
    // Written as an absolute number, not an increment: storing pack 2 twice still leaves 2.
    engine::PreferenceStore::Current().SetInt(text, index);
}

namespace {
void GrantPack(StateEventOffer& popup, int k)
{
    const StateEventOffer::Pack& pack = StateEventOffer::PACKS[k - 1];
    // The count is stored before the goods are added. After pack 1 it reads 1, which already puts
    // pack 2 on sale.
    StateEventOffer::OnBoughtPack(k);
    GameData::IncreaseHint(pack.hint);
    GameData::IncreaseFreeze(pack.freeze);
    popup.DoAnimIncreaseGem(pack.coin);
}
}  // namespace

void StateEventOffer::OnBoughtPack01()
{
    GrantPack(*this, 1);
    // The cards are set from the count in OnEnter alone, so while the popup stays open each
    // purchase has to move them on itself.
    if (Pack1) Pack1->DoAnimDone();
    if (Pack2) Pack2->DoAnimActive();
}

void StateEventOffer::OnBoughtPack02()
{
    GrantPack(*this, 2);
    if (Pack2) Pack2->DoAnimDone();
    if (Pack3) Pack3->DoAnimActive();
}

void StateEventOffer::OnBoughtPack03()
{
    GrantPack(*this, 3);
    if (Pack3) Pack3->DoAnimDone();
    StateManager* sm = StateManager::Find();
    if (!sm) return;
    sm->EnableShield();
    // The screen stays shielded until this call closes the popup. The manager is looked up again
    // when it fires, as the pointer from above could be stale by then.
    DOVirtual::DelayedCall(CLOSE_AFTER_LAST, [] {
        if (StateManager* m = StateManager::Find()) m->ExitPopUp(true, true, true);
    }).SetLink(this);
}

void StateEventOffer::DoAnimIncreaseGem(int volume)
{
    if (coinCounter) {
        // The header's own counter adds the coins, shields the screen, flies them in and counts up.
        coinCounter->AnimateChangeGem(volume, true);
        return;
    }
    // Without a header counter nothing else adds the coins, so the balance is raised here and the
    // label refreshed without animation. The branch above must not do this too, or the coins would
    // count twice.
    GameData::IncreaseGem(volume);
    UpdateCoinQuanlity();
}
