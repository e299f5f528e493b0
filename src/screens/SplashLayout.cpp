// The splash scene's picture: the game's title on the loading backdrop while the main scene loads,
// and, on the very first launch, the welcome panel with its accept button over it.
#include "data/GameData.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PopupParts.h"
#include "screens/SceneLoader.h"

namespace layout {

namespace {
constexpr Color NOTE_INK{0.45f, 0.4f, 0.55f};
}

void BuildSplash(Scene& scene, SceneLoader& loader)
{
    GameObject* splash = MakeLayer(scene, "Splash", 0);
    auto* backdrop = MakeRect(scene, "Background", splash, {0, 0}, {1, 1});
    AddImage(backdrop, "bg_loading", SCREEN_BG, true);
    Text* title = MakeLabel(scene, "Title", splash, {0.1f, 0.55f}, {0.9f, 0.68f}, "DUOMIRA 3D", 120, WHITE);
    title->effect = Text::Effect::Shadow;
    title->effectColor = {0.1f, 0.15f, 0.4f, 0.45f};
    title->effectDistance = {0, -8};
    splash->SetActive(true);

    GameObject* panelLayer = MakeLayer(scene, "FirstSplash", 10);
    auto* dim = MakeRect(scene, "Background", panelLayer, {0, 0}, {1, 1});
    AddImage(dim, "popup_dim", DIM, true);
    auto* panel = MakeRect(scene, "Panel", panelLayer, {0.07f, 0.3f}, {0.93f, 0.68f});
    AddImage(panel, "panel_rounded", PANEL, true);
    GameObject* p = panel->gameObject();
    AddRibbonTitle(scene, p, "WELCOME!", RIBBON_BLUE);
    // A pair of twins: what the game is about.
    for (float x : {-85.0f, 85.0f}) AddImage(MakePinned(scene, "Twin", p, {0.5f, 0.75f}, {x, 0}, {150, 150}), "star", WHITE);
    MakeLabel(scene, "Text", p, {0.07f, 0.45f}, {0.93f, 0.62f},
              "Bring every object to its twin before the clock runs out!", 48, INK);
    MakeLabel(scene, "Terms", p, {0.07f, 0.3f}, {0.93f, 0.42f},
              "By playing you accept the terms of use and the privacy policy.", 36, NOTE_INK);
    Button* accept = MakeTextButton(scene, "Accept", p, {0.5f, 0.14f}, {0, 0}, {480, 160}, "btn_green", "ACCEPT", 66);
    SceneLoader* loaderRef = &loader;
    accept->onClick += [loaderRef] { loaderRef->AcceptClicked(); };
    loader.firstSplashPanel = panelLayer;
    // Shown until the player has accepted it once.
    panelLayer->SetActive(GameData::IsFirstSplash());
}

}  // namespace layout
