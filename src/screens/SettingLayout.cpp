// The settings popup.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/PopupParts.h"
#include "screens/SmallPopupParts.h"
#include "screens/StateSetting.h"

namespace layout {

namespace {
constexpr Color RIBBON_PURPLE{0.55f, 0.42f, 0.96f};
}

GameState* BuildSetting(Scene& scene, const PopupEntry& entry)
{
    using namespace small_popup;
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateSetting>();
    // The dialog spans the width; its place and height are set when the popup is first enabled.
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.07f, 0.5f}, {0.93f, 0.5f});
    state->popupBox = panel;
    GameObject* box = panel->gameObject();
    AddRibbonTitleBesideClose(scene, box, entry.title, RIBBON_PURPLE);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };

    AddSwitchRow(scene, box, state, 0.6f);

    MakeTextButton(scene, "MailUs", box, {0.27f, 0.17f}, {0, 0}, {396, 140}, "btn_green", "CONTACT US", 50)->onClick +=
        [state] { state->OnMailUsClicked(); };
    MakeTextButton(scene, "ShowPolicy", box, {0.73f, 0.17f}, {0, 0}, {396, 140}, "btn_blue", "PRIVACY", 50)->onClick +=
        [state] { state->OnPolicyClicked(); };
    return state;
}

}  // namespace layout
