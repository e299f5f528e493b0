// The pause popup.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/SmallPopupParts.h"
#include "screens/StatePause.h"

namespace layout {

namespace {
constexpr Color RIBBON_BLUE{0.3f, 0.55f, 0.98f};
}

GameState* BuildPause(Scene& scene, const PopupSpec& spec)
{
    using namespace small_popup;
    GameObject* layer = MakeLayer(scene, spec.name, spec.sortingOrder);
    auto* state = layer->AddComponent<StatePause>();
    layer->AddComponent<engine::ui::CanvasGroup>();
    RectTransform* panel = AddBackdropAndPanel(scene, state, layer, "popup_dim", DIM, {0.07f, 0.3f}, {0.93f, 0.68f},
                                               "panel_rounded", PANEL);
    GameObject* box = panel->gameObject();
    AddTitleRibbon(scene, box, spec.title, RIBBON_BLUE);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };

    AddSwitchRow(scene, box, state, 0.62f);

    MakeTextButton(scene, "Restart", box, {0.28f, 0.2f}, {350, 150}, "btn_orange", "RESTART")->onClick +=
        [state] { state->OnRestartClicked(); };
    MakeTextButton(scene, "Home", box, {0.72f, 0.2f}, {350, 150}, "btn_blue", "HOME")->onClick +=
        [state] { state->OnHomeClicked(); };
    return state;
}

}  // namespace layout
