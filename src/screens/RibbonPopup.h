// The frame of the popups whose title rides a ribbon across the top edge of their panel: the
// layer (with a group for fading), the state, the dimmed backdrop, the panel and the ribbon.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "screens/ScreenLayout.h"

namespace layout {

template <class State>
struct RibbonPopup {
    State* state = nullptr;
    GameObject* layer = nullptr;
    /// The panel's object: the popup's content goes under it.
    GameObject* content = nullptr;
};

/// The panel spans panelMin–panelMax of the screen; the ribbon is ribbonWidth wide in its colour.
template <class State>
RibbonPopup<State> BuildRibbonPopup(Scene& scene, const PopupEntry& entry, Vec2 panelMin, Vec2 panelMax, Color ribbon,
                                    float ribbonWidth, float titleSize)
{
    GameObject* layer = MakeLayer(scene, entry.name, entry.sortingOrder);
    layer->AddComponent<engine::ui::CanvasGroup>();
    State* state = layer->AddComponent<State>();
    RectTransform* panel =
        AddBackdropAndPanel(scene, state, layer, "popup_dim", DIM, panelMin, panelMax, "panel_rounded", PANEL);
    auto* band = MakePinned(scene, "Ribbon", panel->gameObject(), {0.5f, 1}, {0, 10}, {ribbonWidth, 180});
    AddImage(band, "ribbon", ribbon);
    MakeLabel(scene, "Title", band->gameObject(), {0.08f, 0.28f}, {0.92f, 0.9f}, entry.title, titleSize, WHITE);
    return {state, layer, panel->gameObject()};
}

}  // namespace layout
