// The pre-level popup: "Level N" on the ribbon, the room of the two pre-level booster holders, Play
// and the close button.
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "framework/UIChangeAdapterController.h"
#include "screens/ButtonUIController.h"
#include "screens/PopupParts.h"
#include "screens/StatePrebooster.h"

namespace layout {

using Project::Scripts::Manager::HardLevelSpriteData;

GameState* BuildPrebooster(Scene& scene, const PopupSpec& spec)
{
    GameObject* layer = MakePopupLayer(scene, spec);
    auto* state = layer->AddComponent<StatePrebooster>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.08f, 0.33f}, {0.92f, 0.64f});
    GameObject* p = panel->gameObject();
    state->title = AddRibbonTitle(scene, p, "Level 1", RIBBON_BLUE);

    // The lightning and extra-time holders go side by side on this tray; until then it carries
    // the level's one rule.
    state->boosterHolders = MakeRect(scene, "BoosterHolders", p, {0.07f, 0.42f}, {0.93f, 0.82f});
    AddImage(state->boosterHolders, "panel_inner", WHITE);
    auto* clock = MakePinned(scene, "Clock", state->boosterHolders->gameObject(), {0, 0.5f}, {110, 0}, {150, 150});
    AddImage(clock, "icon_clock", WHITE);
    AddText(MakeRect(scene, "Rule", state->boosterHolders->gameObject(), {0.3f, 0.08f}, {0.96f, 0.92f}),
            "Match every pair before the clock runs out!", 46, INK, TextAnchor::MiddleLeft);

    state->playButton = MakeTextButton(scene, "Play", p, {0.5f, 0.2f}, {0, 0}, {560, 180}, "btn_green", "PLAY", 80);
    state->playButton->onClick += [state] { state->OnPlayClicked(); };

    // On a hard level Play takes a warmer colour and a tag over its corner.
    static const HardLevelSpriteData HARD_LOOK{"badge", "badge", "btn_orange", "btn_red"};
    GameObject* play = state->playButton->gameObject();
    auto* tag = MakePinned(scene, "HardLevelTag", play, {1, 1}, {-40, -10}, {200, 80});
    Image* tagImage = AddImage(tag, "badge", {0.9f, 0.25f, 0.3f});
    Text* tagText = AddText(MakeRect(scene, "Text", tag->gameObject(), {0, 0}, {1, 1}), "HARD", 44, WHITE);
    tagText->effect = Text::Effect::Outline;
    tagText->effectColor = {0.35f, 0.05f, 0.1f, 0.5f};
    tag->gameObject()->SetActive(false);
    auto* look = play->AddComponent<ButtonUIController>();
    look->hardLevelSpriteData = &HARD_LOOK;
    look->buttonImg = play->GetComponent<Image>();
    look->hardLevelTag = tagImage;
    state->uiChangeAdapterController = layer->AddComponent<AFramework::UIChangeAdapterController>();
    state->uiChangeAdapterController->adapters = {play};

    state->buttonClose = MakeButton(scene, "Close", p, {1, 1}, {-40, -40}, {110, 110}, "btn_close", WHITE);
    state->buttonClose->onClick += [state] { state->OnCloseClicked(); };
    return state;
}

}  // namespace layout
