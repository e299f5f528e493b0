// The coin display at the top of the screen: the coin counter (icon, balance, shine) on a plate,
// with a "+" that opens the shop. Flying coins burst from the middle of the screen, where popups
// sit, and fly into the icon.
#include "economy/GameServiceLinker.h"
#include "economy/StaticCoinPart.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/SafeAreaPanel.h"
#include "framework/UIShiny.h"
#include "screens/CoinDisplayPlacement.h"
#include "screens/PopupParts.h"

namespace layout {

GameObject* BuildCoinDisplay(Scene& scene, GameObject* coinLayer)
{
    // Below a notch, like everything along the top edge.
    auto* safe = MakeRect(scene, "SafeArea", coinLayer, {0, 0}, {1, 1});
    safe->gameObject()->AddComponent<AFramework::SafeAreaPanel>();

    auto* bar = MakePinned(scene, "CoinDisplay", safe->gameObject(), {0.5f, 1}, {0, -85}, {360, 96});
    GameObject* display = bar->gameObject();
    display->SetActive(false);  // the state machine shows it where coins matter
    AddImage(bar, "plate", HUD_PLATE);

    auto* icon = MakePinned(scene, "Coin", display, {0, 0.5f}, {10, 0}, {116, 116});
    AddImage(icon, "coin", WHITE);
    auto* shine = MakePinned(scene, "Shine", icon->gameObject(), {0.5f, 0.5f}, {0, 0}, {70, 70});
    AddImage(shine, "glow", {1, 1, 0.9f, 0});
    Text* amount = AddText(MakeRect(scene, "Amount", display, {0.2f, 0}, {0.78f, 1}), "0", 54, WHITE);
    amount->effect = Text::Effect::Outline;
    amount->effectColor = {0.05f, 0.05f, 0.15f, 0.4f};

    Button* plus = MakeTextButton(scene, "Shop", display, {1, 0.5f}, {-10, 2}, {90, 90}, "btn_round_green", "+", 64);

    // Coins appear at the container's origin: the middle of the screen.
    auto* burst = MakePinned(scene, "CoinBurst", coinLayer, {0.5f, 0.5f}, {0, 0}, {10, 10});

    auto* counter = display->AddComponent<StaticCoinPart>();
    counter->amount = amount;
    counter->target = icon;
    counter->parent = burst;
    counter->coinShiny = shine->gameObject()->AddComponent<AFramework::UIShiny>();
    display->AddComponent<GameServiceLinker>();
    display->AddComponent<CoinDisplayPlacement>();
    plus->onClick += [counter] { counter->ToShop(); };
    return display;
}

}  // namespace layout
