#include "screens/ScreenStatesBuilder.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameState.h"
#include "screens/ScreenLayout.h"
#include "screens/StateBuyBooster.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateLoading.h"
#include "screens/StateManager.h"
#include "screens/StatePrebooster.h"
#include "screens/StateTimeUp.h"

using engine::Color;
using engine::GameObject;
using engine::Scene;
using namespace layout;

namespace {

// Popups sort in the order the flows stack them (the pre-level popup opens over the pause popup,
// and the buy offer and the shop over it).
const PopupEntry POPUPS[] = {
    {"Prebooster", "LEVEL", 27, BuildPrebooster},
    {"Shop", "SHOP", 31, BuildShop},
    {"BuyBooster", "BOOSTER", 30, BuildBuyBooster},
    {"Pause", "PAUSED", 20, BuildPause},
    {"TimeUp", "TIME'S UP!", 21, BuildTimeUp},
    {"Fail", "LEVEL FAILED", 22, BuildFail},
    {"Clear", "LEVEL COMPLETE", 25, BuildClear},
    {"StarMultiple", "STAR BONUS", 22, BuildStarMultiple},
    {"StatePiggyBankAnimation", "PIGGY BANK", 21, BuildPiggyBankAnimation},
    {"NewPackProgress", "NEW PACK", 23, BuildNewPackProgress},
    {"NewPack", "NEW PACK UNLOCKED", 24, BuildNewPack},
    {"Rating", "ENJOYING THE GAME?", 26, BuildRating},
    {"Setting", "SETTINGS", 20, BuildSetting},
    {"OpenChest", "CHEST", 21, BuildOpenChest},
    {"ChestDetail", "CHEST", 21, BuildChestDetails},
    {"StatePiggyBank", "PIGGY BANK", 21, BuildPiggyBank},
    {"StateSpecialOffer", "SPECIAL OFFER", 21, BuildSpecialOffer},
    {"StateEventOffer", "EVENT OFFER", 21, BuildEventOffer},
    {"Starter", "STARTER PACK", 21, BuildStarter},
    {"StateAdbreak", "AD BREAK", 40, BuildAdbreak},
};

}  // namespace

const std::vector<std::string>& ScreenStateNames()
{
    static const std::vector<std::string> names{"Loading", "Home", "Game"};
    return names;
}

const std::vector<std::string>& PopupStateNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const PopupEntry& p : POPUPS) v.push_back(p.name);
        return v;
    }();
    return names;
}

ScreenStatesParts BuildScreenStates(Scene& scene, StateManager& manager)
{
    ScreenStatesParts parts;
    StateLoading* loading = BuildLoading(scene);
    StateHome* home = BuildHome(scene);
    ::StateGame* game = BuildGame(scene, parts);
    manager.states = {loading, home, game};
    manager.stateLoading = loading;
    manager.StateHome = home;
    manager.StateGame = game;

    manager.popups.clear();
    for (const PopupEntry& popup : POPUPS) manager.popups.push_back(popup.build(scene, popup));
    manager.StatePrebooster = dynamic_cast<::StatePrebooster*>(manager.FindPopupByName("Prebooster"));
    manager.StateShop = manager.FindPopupByName("Shop");
    manager.StateTimeUp = dynamic_cast<::StateTimeUp*>(manager.FindPopupByName("TimeUp"));
    manager.StateBuyBooster = dynamic_cast<::StateBuyBooster*>(manager.FindPopupByName("BuyBooster"));

    GameObject* coinLayer = MakeLayer(scene, "CoinLayer", COIN_LAYER_ORDER);
    coinLayer->SetActive(true);
    parts.coinDisplayLayer = coinLayer;
    manager.coinDisplay = BuildCoinDisplay(scene, coinLayer);

    GameObject* shieldLayer = MakeLayer(scene, "ShieldLayer", SHIELD_LAYER_ORDER);
    auto* shield = MakeRect(scene, "Shield", shieldLayer, {0, 0}, {1, 1});
    manager.Shield = AddImage(shield, "", Color::Clear(), true);
    shieldLayer->SetActive(true);

    for (GameState* s : manager.states) s->gameObject()->SetActive(true);
    for (GameState* p : manager.popups) p->gameObject()->SetActive(true);
    return parts;
}
