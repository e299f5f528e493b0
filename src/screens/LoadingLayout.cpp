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
    Text* title = MakeLabel(scene, "Title", panel->gameObject(), {0.1f, 0.55f}, {0.9f, 0.68f}, "DUOMIRA 3D", 120, WHITE);
    title->effect = Text::Effect::Shadow;
    title->effectColor = {0.1f, 0.15f, 0.4f, 0.45f};
    title->effectDistance = {0, -8};
    MakeLabel(scene, "Tagline", panel->gameObject(), {0.1f, 0.5f}, {0.9f, 0.55f}, "Match the twins!", 56,
              {1, 1, 1, 0.85f});
    // A pair of twins between the title and the bar.
    for (float x : {-90.0f, 90.0f})
        AddImage(MakePinned(scene, "Twin", panel->gameObject(), {0.5f, 0.36f}, {x, 0}, {160, 160}), "star", WHITE);
    auto* track = MakeRect(scene, "BarTrack", panel->gameObject(), {0.15f, 0.2f}, {0.85f, 0.23f});
    AddImage(track, "bar_track", {0.12f, 0.16f, 0.35f, 0.6f});
    auto* fill = MakeRect(scene, "BarFill", track->gameObject(), {0, 0}, {1, 1});
    state->loadingImage = AddImage(fill, "bar_fill", ACCENT);
    state->loadingImage->type = Image::Type::Filled;
    state->loadingImage->fillMethod = Image::FillMethod::Horizontal;
    state->loadingImage->SetFillAmount(0);
    state->loadingText = MakeLabel(scene, "Percent", panel->gameObject(), {0.3f, 0.14f}, {0.7f, 0.19f}, "0%", 56, WHITE);
    state->loadingText->effect = Text::Effect::Outline;
    state->loadingText->effectColor = {0.1f, 0.15f, 0.4f, 0.4f};
    // Under the bar, shown only when progress cannot be saved.
    auto* notice = MakeRect(scene, "SaveNotice", panel->gameObject(), {0.06f, 0.06f}, {0.94f, 0.115f});
    AddImage(notice, "plate", HUD_PLATE);
    state->saveNoticeText = MakeLabel(scene, "Text", notice->gameObject(), {0.04f, 0}, {0.96f, 1}, "", 38, WHITE);
    state->saveNotice = notice->gameObject();
    state->saveNotice->SetActive(false);
    return state;
}

}  // namespace layout
