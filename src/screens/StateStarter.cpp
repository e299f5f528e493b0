#include "screens/StateStarter.h"

#include "data/GameData.h"
#include "economy/GameServiceHub.h"
#include "engine/core/Log.h"
#include "screens/StateManager.h"
#include "services/TrackingManager.h"

void StateStarter::OnEnter(bool isAnim) { GameState::OnEnter(isAnim); }

void StateStarter::OnBuyClicked()
{
    // In-app purchases come with the shop; nothing is charged or granted before it exists.
    engine::Log::Warning("StateStarter: the shop is not built yet, so the starter pack cannot be bought");
}

void StateStarter::OnCloseClicked()
{
    if (StateManager* states = StateManager::Find()) states->ExitPopUp(true, true, true);
}

void StateStarter::OnPackGranted()
{
    if (auto* tracking = AFramework::Analytics::TrackingManager::instance())
        tracking->TrackEvent("boughtBeginnerSpecial", "location", "sceneSpecialOffer");
    OnCloseClicked();
    // With the coin counter on screen the coins fly in; without one they are added at once.
    if (!gameServiceHub || !gameServiceHub->AnimateChangeGem(PACK_COINS, true, {})) GameData::IncreaseGem(PACK_COINS);
}
