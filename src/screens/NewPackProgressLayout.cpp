// The new-pack progress popup: the pack to come and the bar of cleared levels toward it.
#include "screens/RibbonPopup.h"

#include "economy/StateNewPackProgress.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace layout {

// Takes the state and content box from BuildRibbonPopup, hangs the pack and the bar on that
// content, and passes the bar's pieces to the state through its fields.
GameState* BuildNewPackProgress(Scene& scene, const PopupEntry& entry)
{
    auto popup = BuildRibbonPopup<StateNewPackProgress>(scene, entry, {0.08f, 0.34f}, {0.92f, 0.66f},
                                                        {0.58f, 0.42f, 0.98f}, 760, 72);
    StateNewPackProgress* state = popup.state;
    GameObject* content = popup.content;

    // The pack to come, wrapped.
    auto* glow = MakePinned(scene, "Glow", content, {0.5f, 0.5f}, {0, 40}, {360, 360});
    // The glow is made before the gift and is wider, 360 against 230, so it shows as a rim behind
    // it.
    AddImage(glow, "glow", {1.0f, 0.85f, 0.4f, 0.8f});
    auto* gift = MakePinned(scene, "Pack", content, {0.5f, 0.5f}, {0, 40}, {230, 230});
    AddImage(gift, "icon_gift", WHITE);

    auto* progress = MakePinned(scene, "ProgressParent", content, {0.5f, 0}, {0, 120}, {720, 96});
    state->ProgressParent = progress;
    // One group on the parent lets the track, fill and label fade together.
    state->ProgressCvg = progress->gameObject()->AddComponent<engine::ui::CanvasGroup>();
    auto* track = MakeRect(scene, "Track", progress->gameObject(), {0, 0}, {1, 1});
    AddImage(track, "bar_track", {0.2f, 0.16f, 0.36f, 0.85f});
    // The fill is 16 smaller than its parent both ways, 704 by 80 inside 720 by 96, which leaves
    // the track visible as a border.
    auto* fill = MakeRect(scene, "ProgressImage", progress->gameObject(), {0, 0}, {1, 1}, {0, 0}, {-16, -16});
    state->ProgressImage = AddImage(fill, "bar_fill", ACCENT);
    state->ProgressImage->type = Image::Type::Filled;
    state->ProgressImage->fillMethod = Image::FillMethod::Horizontal;
    // The fill amount only counts for a Filled image. Zero agrees with the "%0" label below.
    state->ProgressImage->SetFillAmount(0);
    state->ProgressText = AddText(MakeRect(scene, "ProgressText", progress->gameObject(), {0, 0}, {1, 1}, {0, 2}),
                                  "%0", 56, WHITE);
    return state;
}

}  // namespace layout
