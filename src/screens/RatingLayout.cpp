// The rating popup.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/PopupParts.h"
#include "screens/SmallPopupParts.h"
#include "screens/StateRating.h"

namespace layout {

namespace {
// Used only by this popup, so it stays here rather than beside the shared ribbon colours.
constexpr Color RIBBON_ORANGE{1.0f, 0.6f, 0.2f};
}

// The state is added before the panel and buttons because both need it: the panel step takes it as
// an argument and the click handlers capture it.
GameState* BuildRating(Scene& scene, const PopupEntry& entry)
{
    using namespace small_popup;
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateRating>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.07f, 0.33f}, {0.93f, 0.67f});
    GameObject* box = panel->gameObject();
    AddRibbonTitleBesideClose(scene, box, entry.title, RIBBON_ORANGE);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };

    // Five gold stars, the middle one raised.
    for (int i = 0; i < 5; ++i) {
        // The centres run 0.18, 0.34, 0.5, 0.66, 0.82, symmetric about the middle, with lifts of
        // 0, 15, 30, 15, 0. The stars are pictures without click handlers, so no score is picked;
        // Rate is the control that acts.
        const float x = 0.18f + 0.16f * static_cast<float>(i);
        const float lift = i == 2 ? 30.0f : (i == 1 || i == 3 ? 15.0f : 0.0f);
        auto* star = MakePinned(scene, "Star", box, {x, 0.62f}, {0, lift}, {130, 130});
        AddImage(star, "star", WHITE);
    }
    MakeLabel(scene, "Message", box, {0.08f, 0.33f}, {0.92f, 0.47f}, "Tell us how you like it!", 50, INK);
    MakeTextButton(scene, "Rate", box, {0.5f, 0.16f}, {0, 0}, {480, 140}, "btn_green", "RATE", 64)->onClick +=
        [state] { state->OnRateClicked(); };
    return state;
}

}  // namespace layout
