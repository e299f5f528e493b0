/*
 * Runs a purchase from an offer that the opener stores beforehand: price, texts and a reward
 * callback. Entering pauses a level in play. Buying runs the reward and the coin change in one
 * store transaction, then a short routine closes the popup; closing by hand skips the purchase.
 * Both ways out end in CheckInGame, which undoes the pause.
 */
#include "screens/StateBuyBooster.h"

#include <string>

#include "boosters/BoosterInfo.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "engine/routine/Routine.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ScreenServices.h"
#include "screens/StateManager.h"

namespace {
// The popup closes this long (game time) after the coins have been counted off.
constexpr float CLOSE_AFTER_PURCHASE_SECONDS = 0.1f;
}  // namespace

// Must run before a purchase, since the price test and the reward use what is stored here. Widgets
// missing from the scene are skipped, but price and reward are stored regardless.
void StateBuyBooster::SetUpData(int price, int amount, const BoosterInfo& info, std::function<void()> reward)
{
    if (title) title->SetText(info.title);
    if (description) description->SetText(info.description);
    if (icon) icon->sprite = info.icon;
    if (amountToBuy) amountToBuy->SetText("x" + std::to_string(amount));
    if (coinToBuy) coinToBuy->SetText(std::to_string(price));
    coin = price;
    action = std::move(reward);
}

void StateBuyBooster::OnEnter(bool isAnim)
{
    GameState::OnEnter(isAnim);
    GameManager* board = GameManager::Find();
    // Only a board in play is paused; one in another state is left as it is.
    if (board && board->currentState == GameManager::GamePlayState::play) board->OnPause();
}

void StateBuyBooster::OnBuyClicked()
{
    // A balance equal to the price is enough: 100 coins buy a pack costing 100.
    if (GameData::GetGem() < coin) {
        screens::OpenShop();
        return;
    }
    engine::WeakRef<StateBuyBooster> self = this;
    // The boosters and their price are one change: a kill between them must not give either alone.
    engine::PreferenceStore::Transaction purchase(engine::PreferenceStore::Current());
    if (action) action();
    screens::AnimateChangeGem(-coin, true, [self] {
        // Runs when the counter finishes, by which time the popup may be gone, hence the weak
        // reference.
        if (StateBuyBooster* popup = self.Get()) engine::StartRoutine(popup, popup->C_CloseAfterPurchase());
    });
    purchase.Commit();
}

engine::Routine StateBuyBooster::C_CloseAfterPurchase()
{
    co_await engine::WaitForSeconds(CLOSE_AFTER_PURCHASE_SECONDS);
    StateManager::instance()->ExitPopUp(true, true, true);
    CheckInGame();
}

void StateBuyBooster::OnCloseClicked()
{
    StateManager::instance()->ExitPopUp(true, true, true);
    CheckInGame();
}

void StateBuyBooster::CheckInGame()
{
    GameManager* board = GameManager::Find();
    // Opened from outside the level, the state's name is not "Game", so a paused board stays
    // paused.
    if (StateManager::instance()->CurrentStateName() == "Game" && board &&
        board->currentState == GameManager::GamePlayState::pause)
        board->OnResume();
}
