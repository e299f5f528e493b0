// The home screen.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"

namespace layout {

StateHome* BuildHome(Scene& scene)
{
    GameObject* layer = MakeLayer(scene, "Home", 1);
    auto* state = layer->AddComponent<StateHome>();
    RectTransform* panel =
        AddBackdropAndPanel(scene, state, layer, "bg_home", SCREEN_BG, {0, 0}, {1, 1}, nullptr, WHITE);
    MakeLabel(scene, "Title", panel->gameObject(), {0.1f, 0.62f}, {0.9f, 0.74f}, "DUOMIRA 3D", 120, WHITE);
    auto* tr = MakeRect(scene, "TRButton", panel->gameObject(), {0.55f, 0.9f}, {0.97f, 0.97f});
    state->TRButton = tr->gameObject();
    // The settings button, top right.
    Button* setting = MakeButton(scene, "Setting", tr->gameObject(), {1, 0.5f}, {-70, 0}, {130, 130}, "btn_settings", WHITE);
    setting->onClick += [] { StateManager::instance()->LoadPopup("Setting", false, true, false); };
    return state;
}

}  // namespace layout
