// The level-won popup: ribbon caption (or the chest-ready badge), the stars earned, the pack
// progress, and Home with Next (or the green Home alone when a chest waits).
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PopupParts.h"
#include "screens/StateClear.h"

namespace layout {

GameState* BuildClear(Scene& scene, const PopupEntry& entry)
{
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateClear>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.07f, 0.3f}, {0.93f, 0.69f});
    GameObject* p = panel->gameObject();
    auto* rays = MakePinned(scene, "Rays", p, {0.5f, 0.72f}, {0, 0}, {900, 900});
    AddImage(rays, "rays", {1, 0.95f, 0.7f, 0.35f});
    rays->transform().SetSiblingIndex(0);

    // The caption on the ribbon, or the chest-ready badge in its place.
    state->levelCompleteText = AddRibbonTitle(scene, p, "LEVEL COMPLETE");
    engine::GameObject* ribbon = state->levelCompleteText->transform().parent()->gameObject();
    auto* ready = MakeRect(scene, "RewardReady", ribbon, {0.06f, 0.1f}, {0.94f, 1});
    state->RewardReady = ready->gameObject();
    AddImage(MakePinned(scene, "Chest", ready->gameObject(), {0, 0.5f}, {100, 0}, {110, 110}), "icon_chest", WHITE);
    Text* readyText = AddText(MakeRect(scene, "Text", ready->gameObject(), {0.18f, 0}, {1, 1}), "CHEST READY!", 62, WHITE);
    readyText->effect = Text::Effect::Outline;
    readyText->effectColor = {0.35f, 0.05f, 0.12f, 0.6f};
    readyText->effectDistance = {3, -3};
    ready->gameObject()->SetActive(false);

    // The stars the level earned.
    auto* stars = MakePinned(scene, "Stars", p, {0.5f, 0.72f}, {0, 0}, {520, 200});
    AddImage(MakePinned(scene, "Star", stars->gameObject(), {0, 0.5f}, {110, 0}, {210, 210}), "star", WHITE);
    state->starCountText =
        AddText(MakeRect(scene, "StarCount", stars->gameObject(), {0.46f, 0}, {1, 1}), "0", 130, INK, TextAnchor::MiddleLeft);

    // Progress towards the next object pack.
    auto* packs = MakeRect(scene, "Packs", p, {0.08f, 0.34f}, {0.92f, 0.54f});
    auto* newPack = MakePinned(scene, "NewPackPart", packs->gameObject(), {0, 0.5f}, {70, 0}, {140, 140});
    AddImage(newPack, "icon_gift", WHITE);
    state->NewPackPart = newPack->gameObject();
    auto* has = MakeRect(scene, "HasPackToUnlockPart", packs->gameObject(), {0.2f, 0}, {1, 1});
    state->HasPackToUnlockPart = has->gameObject();
    MakeLabel(scene, "Caption", has->gameObject(), {0, 0.55f}, {1, 1}, "NEW PACK", 46, INK)->alignment =
        TextAnchor::MiddleLeft;
    state->ProgressImage = AddProgressBar(scene, "Bar", has->gameObject(), {0, 0.08f}, {0.74f, 0.46f}, ACCENT);
    state->ProgressText = AddText(MakeRect(scene, "ProgressText", has->gameObject(), {0.76f, 0}, {1, 0.54f}), "%0", 50,
                                  INK, TextAnchor::MiddleLeft);
    auto* none = MakeRect(scene, "NoPackToUnlockPart", packs->gameObject(), {0.2f, 0}, {1, 1});
    state->NoPackToUnlockPart = none->gameObject();
    AddText(none, "Every pack unlocked!", 50, INK, TextAnchor::MiddleLeft);
    none->gameObject()->SetActive(false);

    // The way on.
    state->ButtonHome = MakeButton(scene, "ButtonHome", p, {0.5f, 0.13f}, {-250, 0}, {160, 160}, "btn_home", WHITE);
    state->ButtonHome->onClick += [state] { state->OnHomeClicked(); };
    state->ButtonNext = MakeTextButton(scene, "ButtonNext", p, {0.5f, 0.13f}, {90, 0}, {440, 160}, "btn_green", "NEXT", 70);
    state->ButtonNext->onClick += [state] { state->OnNextClicked(); };
    state->ButtonHomeGreen =
        MakeTextButton(scene, "ButtonHomeGreen", p, {0.5f, 0.13f}, {0, 0}, {500, 160}, "btn_green", "HOME", 70, "icon_home");
    state->ButtonHomeGreen->onClick += [state] { state->OnHomeClicked(); };
    state->ButtonHomeGreen->gameObject()->SetActive(false);
    return state;
}

}  // namespace layout
