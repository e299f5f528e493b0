// The settings popup.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/SmallPopupParts.h"
#include "screens/StateSetting.h"

namespace layout {

namespace {
constexpr Color RIBBON_PURPLE{0.55f, 0.42f, 0.96f};
}

GameState* BuildSetting(Scene& scene, const PopupSpec& spec)
{
    using namespace small_popup;
    GameObject* layer = MakeLayer(scene, spec.name, spec.sortingOrder);
    auto* state = layer->AddComponent<StateSetting>();
    layer->AddComponent<engine::ui::CanvasGroup>();
    // The dialog spans the width; its place and height are set when the popup is first enabled.
    RectTransform* panel = AddBackdropAndPanel(scene, state, layer, "popup_dim", DIM, {0.07f, 0.5f}, {0.93f, 0.5f},
                                               "panel_rounded", PANEL);
    state->popupBox = panel;
    GameObject* box = panel->gameObject();
    AddTitleRibbon(scene, box, spec.title, RIBBON_PURPLE);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };

    AddSwitchRow(scene, box, state, 0.6f);

    MakeTextButton(scene, "MailUs", box, {0.5f, 0.17f}, {520, 140}, "btn_green", "CONTACT US")->onClick +=
        [state] { state->OnMailUsClicked(); };
    return state;
}

}  // namespace layout
