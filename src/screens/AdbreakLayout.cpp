// The ad-break popup: a short message and the bar that counts down to the ad.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/PopupParts.h"
#include "screens/StateAdbreak.h"

namespace layout {

GameState* BuildAdbreak(Scene& scene, const PopupEntry& entry)
{
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateAdbreak>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.12f, 0.4f}, {0.88f, 0.6f});
    GameObject* box = panel->gameObject();
    // A blue disc on the panel's top edge holds the video sign.
    auto* disc = MakePinned(scene, "Badge", box, {0.5f, 1}, {0, 0}, {170, 170});
    AddImage(disc, "circle", {0.3f, 0.55f, 0.98f});
    AddImage(MakeRect(scene, "Icon", disc->gameObject(), {0.18f, 0.18f}, {0.82f, 0.82f}), "icon_video", WHITE);
    MakeLabel(scene, "Title", box, {0.05f, 0.5f}, {0.95f, 0.78f}, "AD BREAK", 72, INK);
    MakeLabel(scene, "Message", box, {0.05f, 0.32f}, {0.95f, 0.5f}, "Your game goes on right after", 42, INK);
    state->Fill = AddProgressBar(scene, "Track", box, {0.12f, 0.12f}, {0.88f, 0.24f}, ACCENT);
    return state;
}

}  // namespace layout
