// The home screen: the game's title, the top-right group and the Play button with the next
// level's number.
#include "screens/ScreenLayout.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PopupParts.h"
#include "screens/StateHome.h"

namespace layout {

StateHome* BuildHome(Scene& scene)
{
    GameObject* layer = MakeLayer(scene, "Home", 1);
    auto* state = layer->AddComponent<StateHome>();
    RectTransform* panel =
        AddBackdropAndPanel(scene, state, layer, "bg_home", SCREEN_BG, {0, 0}, {1, 1}, nullptr, WHITE);
    Text* title = MakeLabel(scene, "Title", panel->gameObject(), {0.1f, 0.62f}, {0.9f, 0.74f}, "DUOMIRA 3D", 120, WHITE);
    title->effect = Text::Effect::Shadow;
    title->effectColor = {0.1f, 0.15f, 0.4f, 0.45f};
    title->effectDistance = {0, -8};
    auto* tr = MakeRect(scene, "TRButton", panel->gameObject(), {0.55f, 0.9f}, {0.97f, 0.97f});
    state->TRButton = tr->gameObject();

    state->ButtonPlay =
        MakeTextButton(scene, "Play", panel->gameObject(), {0.5f, 0.24f}, {0, 0}, {560, 200}, "btn_green", "LEVEL 1", 84);
    state->TextLevel = ButtonLabel(state->ButtonPlay);
    state->ButtonPlay->onClick += [state] { state->OnPlayClicked(); };
    return state;
}

}  // namespace layout
