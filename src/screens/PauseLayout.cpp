// The pause popup.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/PopupParts.h"
#include "screens/SmallPopupParts.h"
#include "screens/StatePause.h"

namespace layout {

// The layer comes first, then the state on it, then the panel, which needs both. The buttons only
// forward their clicks to the state.
GameState* BuildPause(Scene& scene, const PopupEntry& entry)
{
    using namespace small_popup;
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StatePause>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.07f, 0.3f}, {0.93f, 0.68f});
    GameObject* box = panel->gameObject();
    AddRibbonTitleBesideClose(scene, box, entry.title, RIBBON_BLUE);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };

    AddSwitchRow(scene, box, state, 0.62f);

    // Restart and Home stand 0.22 of the panel's width either side of its middle. Their centres
    // are 0.44 apart and each is 350 wide, so they stay clear of each other while the panel is
    // wider than about 796 units.
    MakeTextButton(scene, "Restart", box, {0.28f, 0.2f}, {0, 0}, {350, 150}, "btn_orange", "RESTART", 58)->onClick +=
        [state] { state->OnRestartClicked(); };
    MakeTextButton(scene, "Home", box, {0.72f, 0.2f}, {0, 0}, {350, 150}, "btn_blue", "HOME", 58, "icon_home")->onClick +=
        [state] { state->OnHomeClicked(); };
    return state;
}

}  // namespace layout
