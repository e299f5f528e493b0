// The plain popup: the frame of a popup whose own content comes later.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/GameState.h"
#include "screens/PlainPopup.h"
#include "screens/StateManager.h"

namespace layout {

void BuildPlainPopupFrame(Scene& scene, const PopupEntry& popup, GameState* state)
{
    GameObject* layer = state->gameObject();
    RectTransform* panel = AddBackdropAndPanel(scene, state, layer, "popup_dim", DIM, {0.07f, 0.3f}, {0.93f, 0.7f},
                                               "panel_rounded", PANEL);
    MakeLabel(scene, "Title", panel->gameObject(), {0.05f, 0.8f}, {0.95f, 0.95f}, popup.title, 78, INK);
    // Until the popup's own content exists, its one control closes it as every close in the game does.
    // The close sprite carries its red-pink and its cross; white shows it as drawn.
    Button* close = MakeButton(scene, "Close", panel->gameObject(), {1, 1}, {-40, -40}, {110, 110}, "btn_close", WHITE);
    close->onClick += [] { StateManager::instance()->ExitPopUp(true, true, true); };
}

GameState* BuildPlainPopup(Scene& scene, const PopupEntry& popup)
{
    GameObject* layer = MakeLayer(scene, popup.name, popup.sortingOrder);
    auto* state = layer->AddComponent<PlainPopup>();
    BuildPlainPopupFrame(scene, popup, state);
    return state;
}

}  // namespace layout
