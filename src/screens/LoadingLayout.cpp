// The loading screen: title, progress bar and percentage.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/StateLoading.h"

namespace layout {

StateLoading* BuildLoading(Scene& scene)
{
    GameObject* layer = MakeLayer(scene, "Loading", 2);
    auto* state = layer->AddComponent<StateLoading>();
    RectTransform* panel =
        AddBackdropAndPanel(scene, state, layer, "bg_loading", SCREEN_BG, {0, 0}, {1, 1}, nullptr, WHITE);
    MakeLabel(scene, "Title", panel->gameObject(), {0.1f, 0.55f}, {0.9f, 0.68f}, "DUOMIRA 3D", 120, WHITE);
    auto* track = MakeRect(scene, "BarTrack", panel->gameObject(), {0.15f, 0.2f}, {0.85f, 0.23f});
    AddImage(track, "bar_track", {0.12f, 0.16f, 0.35f, 0.6f});
    auto* fill = MakeRect(scene, "BarFill", track->gameObject(), {0, 0}, {1, 1});
    state->loadingImage = AddImage(fill, "bar_fill", ACCENT);
    state->loadingImage->type = Image::Type::Filled;
    state->loadingImage->fillMethod = Image::FillMethod::Horizontal;
    state->loadingImage->SetFillAmount(0);
    state->loadingText = MakeLabel(scene, "Percent", panel->gameObject(), {0.3f, 0.14f}, {0.7f, 0.19f}, "0%", 56, WHITE);
    return state;
}

}  // namespace layout
