// The chest details popup: the chest, what it needs (the level it opens at, or the stars with
// their bar) and OK.
#include "screens/PopupParts.h"

#include "economy/StateChestDetails.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GButton.h"

namespace layout {

GameState* BuildChestDetails(Scene& scene, const PopupEntry& entry)
{
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateChestDetails>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.08f, 0.25f}, {0.92f, 0.75f});
    GameObject* p = panel->gameObject();
    state->title = AddRibbonTitle(scene, p, "Level Chest", RIBBON_BLUE);

    Button* close = MakeButton(scene, "Close", p, {1, 1}, {-20, -10}, {120, 120}, "btn_close", WHITE);
    close->gameObject()->AddComponent<AFramework::GButton>();
    close->onClick += [state] { state->OnCloseClicked(); };

    auto* stage = MakePinned(scene, "ChestStage", p, {0.5f, 1}, {0, -270}, {300, 300});
    AddImage(MakePinned(scene, "Glow", stage->gameObject(), {0.5f, 0.5f}, {0, 0}, {460, 400}), "glow",
             {1, 0.95f, 0.7f, 0.75f});
    state->chestImage = AddImage(MakeRect(scene, "ChestImage", stage->gameObject(), {0, 0}, {1, 1}), "icon_chest", WHITE);

    auto* level = MakePinned(scene, "LevelDes", p, {0.5f, 1}, {0, -530}, {780, 150});
    state->levelDes = AddText(level, StateChestDetails::LevelDescription(5), 60, INK);
    auto* star = MakePinned(scene, "StarDes", p, {0.5f, 1}, {0, -500}, {780, 130});
    state->starDes = AddText(star, "Clear levels quickly to earn stars\nand fill the Star Chest!", 46, INK);

    // The stars so far on their bar, a star at its start.
    auto* progress = MakePinned(scene, "Progress", p, {0.5f, 1}, {20, -660}, {600, 70});
    state->progress = progress->gameObject();
    auto* track = MakeRect(scene, "Track", progress->gameObject(), {0, 0}, {1, 1});
    AddImage(track, "bar_track", TRACK);
    auto* fill = MakeRect(scene, "Fill", track->gameObject(), {0, 0}, {1, 1}, {0, 0}, {-10, -10});
    state->progressFill = AddImage(fill, "bar_fill", {1.0f, 0.72f, 0.12f});
    state->progressFill->type = Image::Type::Filled;
    state->progressFill->fillMethod = Image::FillMethod::Horizontal;
    state->progressFill->SetFillAmount(0);
    Text* count = AddText(MakeRect(scene, "ProgressTxt", progress->gameObject(), {0, 0}, {1, 1}, {10, 2}), "0/1000", 44, WHITE);
    count->effect = Text::Effect::Outline;
    count->effectColor = {0.1f, 0.1f, 0.25f, 0.6f};
    count->effectDistance = {3, -3};
    state->progressTxt = count;
    AddImage(MakePinned(scene, "Star", progress->gameObject(), {0, 0.5f}, {-10, 2}, {100, 100}), "star", WHITE);

    Button* ok = MakeTextButton(scene, "OK", p, {0.5f, 0}, {0, 115}, {400, 150}, "btn_green", "OK", 70);
    ok->gameObject()->AddComponent<AFramework::GButton>();
    ok->onClick += [state] { state->OnCloseClicked(); };
    return state;
}

}  // namespace layout
