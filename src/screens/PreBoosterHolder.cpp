/*
 * Runs the pre-level booster buttons: a tap flips the holder's selection and adds it to or removes
 * it from BoosterManager, or opens the buy offer when the stock is empty. The stock itself lives
 * in GameData; the holder keeps only isUse, and UpdateUI redraws from the two. The derived holders
 * supply the count, the offer and the use of one item, and listen for count changes while enabled.
 * The blocker is separate and follows the player's level instead.
 */
#include "screens/PreBoosterHolder.h"

#include "boosters/BoosterInfo.h"
#include "boosters/BoosterManager.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/Constant.h"
#include "screens/StateBuyBooster.h"
#include "screens/StateManager.h"
#include "services/GameEventLog.h"

namespace {

void SetShown(engine::GameObject* go, bool shown)
{
    if (go) go->SetActive(shown);
}

}  // namespace

void PreBoosterHolder::ShowQuantity(bool shown)
{
    if (quantityBadge)
        quantityBadge->SetActive(shown);
    else if (quantity)
        quantity->gameObject()->SetActive(shown);
}

namespace {

// The callback runs later, so it captures the event name, grant function and amount by value. The
// amount shown in the offer is therefore the amount granted.
void Offer(int price, int amount, StateBuyBooster::Booster kind, std::string event, void (*grant)(int))
{
    StateManager* states = StateManager::Find();
    if (!states || !states->StateBuyBooster) {
        engine::Log::Warning("PreBoosterHolder: no buy-booster popup to make the offer with");
        return;
    }
    states->StateBuyBooster->SetUpData(price, amount, BoosterInfo::Of(kind), [event, grant, amount] {
        GameEventLog::TrackWithCoinAndLevel(event);
        grant(amount);
    });
}

}  // namespace

// [SECTION] Holder

void PreBoosterHolder::Start() { UpdateUI(); }

void PreBoosterHolder::OnDestroy()
{
    // The manager was handed a raw `this`, so the holder withdraws itself before it goes.
    if (BoosterManager* boosters = BoosterManager::Find()) boosters->RemovePrebooster(this);
}

void PreBoosterHolder::OnClick()
{
    // Raised before anything changes, so listeners still see the selection as it was before the
    // tap.
    clicked.Invoke();
    isUse = !isUse;
    BoosterManager* boosters = BoosterManager::instance();
    // With stock 2, the first tap selects and adds, the second deselects and removes. With stock 0
    // the flip is undone and the offer opens; the removal then runs for a holder that was not
    // selected.
    if (GetAmount() > 0 && isUse) {
        if (boosters) boosters->AddPrebooster(this);
    } else {
        isUse = false;
        if (boosters) boosters->RemovePrebooster(this);
        if (GetAmount() <= 0) ShowBuyBooster();
    }
    UpdateUI();
}

// An empty stock outranks a selection, so the amount is tested first. The two marks and the
// quantity are exclusive: "+" when empty, the check when selected, otherwise the number.
void PreBoosterHolder::UpdateUI()
{
    const int amount = GetAmount();
    if (amount <= 0) {
        // Bought out from under a selection (or never had any): nothing stays chosen.
        if (isUse) {
            isUse = false;
            if (BoosterManager* boosters = BoosterManager::Find()) boosters->RemovePrebooster(this);
        }
        ShowQuantity(false);
        if (selectionBgImg) selectionBgImg->sprite = needBuySprite;
    } else if (isUse) {
        ShowQuantity(false);
        if (selectionBgImg) selectionBgImg->sprite = selectedSprite;
    } else {
        if (selectionBgImg) selectionBgImg->sprite = normalSprite;
        SetQuantity(amount);
    }
    SetShown(needBuyMark, amount <= 0);
    SetShown(selectedMark, amount > 0 && isUse);
}

void PreBoosterHolder::SetQuantity(int amount)
{
    ShowQuantity(true);
    if (quantity) quantity->SetText(std::to_string(amount));
}

void PreBoosterHolder::ShowBuyBooster()
{
    // The offer is filled in before the popup is loaded, so it opens with this booster's data.
    SetupBuyData();
    if (StateManager* states = StateManager::Find()) states->LoadPopup("BuyBooster", false, true, true);
}

// [SECTION] Lightning

int PreLightningHolder::GetAmount() const { return GameData::GetLightning(); }

// Does not check the stock: it relies on OnClick having selected the holder only with at least one
// in hand. Clearing isUse does not touch the stored count, so the redraw is asked for here.
void PreLightningHolder::OnUsed()
{
    GameEventLog::TrackWithCoinAndLevel("useLightning");
    GameData::IncreaseLightning(-1);
    isUse = false;
    UpdateUI();
}

void PreLightningHolder::SetupBuyData()
{
    Offer(Constant::LIGHTNING_PRICE, Constant::LIGHTNING_AMOUNT, StateBuyBooster::Booster::lightning, "buyLightning",
          &GameData::IncreaseLightning);
}

void PreLightningHolder::OnEnable()
{
    // The handler captures `this`, so the token must be kept for OnDisable to detach it. The
    // redraw that follows catches changes made while the holder was disabled.
    _countToken = GameData::OnLightningCountChanged += [this] { UpdateUI(); };
    UpdateUI();
}

void PreLightningHolder::OnDisable() { GameData::OnLightningCountChanged -= _countToken; }

// [SECTION] Extra time

int PreTimeHolder::GetAmount() const { return GameData::GetExtraTime(); }

void PreTimeHolder::OnUsed()
{
    GameEventLog::TrackWithCoinAndLevel("useExtraTime");
    GameData::IncreaseExtraTime(-1);
    isUse = false;
    UpdateUI();
}

void PreTimeHolder::SetupBuyData()
{
    Offer(Constant::TIME_PRICE, Constant::TIME_AMOUNT, StateBuyBooster::Booster::time, "buyExtraTime",
          &GameData::IncreaseExtraTime);
}

void PreTimeHolder::OnEnable()
{
    _countToken = GameData::OnExtraTimeCountChanged += [this] { UpdateUI(); };
    UpdateUI();
}

void PreTimeHolder::OnDisable() { GameData::OnExtraTimeCountChanged -= _countToken; }

// [SECTION] Locks

void PreBoosterBlocker::Start() { UpdateUI(); }

void PreBoosterBlocker::OnEnable()
{
    _levelToken = GameData::OnLevelChanged += [this] { UpdateUI(); };
    UpdateUI();
}

void PreBoosterBlocker::OnDisable() { GameData::OnLevelChanged -= _levelToken; }

void PreBoosterBlocker::UpdateUI()
{
    // The level is an index from 0: at 14, captioned "Level 15" in the popup, lightning is open
    // and extra time still locked; from 19 both are open.
    const int level = GameData::GetCurrentLevel();
    const bool lightning = level >= LIGHTNING_UNLOCK_LEVEL;
    const bool time = level >= TIME_UNLOCK_LEVEL;
    SetShown(blockLightning, !lightning);
    SetShown(lightningPart, lightning);
    SetShown(blockTime, !time);
    SetShown(timePart, time);
}
