// The starter-pack popup.
#include "screens/ScreenLayout.h"

#include <string>

#include "economy/GameServiceHub.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/PopupParts.h"
#include "screens/SmallPopupParts.h"
#include "screens/StateStarter.h"

namespace layout {

namespace {
// The ribbon takes its colour here, while the title words come from the PopupEntry, so renaming
// the popup needs no change in this function.
constexpr Color RIBBON_GREEN{0.3f, 0.76f, 0.36f};

/// One good of the pack: its icon and "xN" under it.
void AddGood(Scene& scene, GameObject* parent, const char* name, Vec2 anchor, const char* icon, const std::string& count)
{
    // The cell is 220 high. The icon's centre sits at 0.62 of that, about 136 up, so its 120 units
    // span roughly 76 to 196. The count's box ends at 0.32, about 70 up, so the two do not
    // overlap. A larger icon or a taller count box has to keep that gap.
    auto* cell = MakePinned(scene, name, parent, anchor, {0, 0}, {190, 220});
    AddImage(cell, "panel_inner", WHITE);
    auto* picture = MakePinned(scene, "Icon", cell->gameObject(), {0.5f, 0.62f}, {0, 0}, {120, 120});
    AddImage(picture, icon, WHITE);
    AddText(MakeRect(scene, "Count", cell->gameObject(), {0, 0.04f}, {1, 0.32f}), count, 46, INK);
}
}  // namespace

// Both click handlers keep the bare state pointer, so the buttons must not outlive the layer that
// carries the component.
GameState* BuildStarter(Scene& scene, const PopupEntry& entry)
{
    using namespace small_popup;
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateStarter>();
    state->gameServiceHub = &GameServiceHub::Shared();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.06f, 0.3f}, {0.94f, 0.7f});
    GameObject* box = panel->gameObject();
    AddRibbonTitleBesideClose(scene, box, entry.title, RIBBON_GREEN);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };

    // One label serves all four cells, so the pack shows the same number of each booster.
    const std::string boosters = "x" + std::to_string(StateStarter::PACK_BOOSTERS);
    auto* coins = MakeRect(scene, "Coins", box, {0.2f, 0.66f}, {0.8f, 0.84f});
    AddImage(coins, "panel_inner", WHITE);
    AddImage(MakePinned(scene, "Icon", coins->gameObject(), {0.28f, 0.5f}, {0, 0}, {110, 110}), "coin", WHITE);
    // Left-aligned from 0.42, so a longer number grows away from the coin at 0.28.
    AddText(MakeRect(scene, "Count", coins->gameObject(), {0.42f, 0}, {0.95f, 1}),
            std::to_string(StateStarter::PACK_COINS), 72, INK, TextAnchor::MiddleLeft);
    // The four anchors step by 0.22 and lie evenly about the middle: 0.17 and 0.83 average 0.5. A
    // fifth good needs new spacing.
    AddGood(scene, box, "Hint", {0.17f, 0.43f}, "icon_hint", boosters);
    AddGood(scene, box, "Freeze", {0.39f, 0.43f}, "icon_freeze", boosters);
    AddGood(scene, box, "Lightning", {0.61f, 0.43f}, "icon_lightning", boosters);
    AddGood(scene, box, "ExtraTime", {0.83f, 0.43f}, "icon_time_plus", boosters);
    MakeTextButton(scene, "Buy", box, {0.5f, 0.12f}, {0, 0}, {480, 140}, "btn_orange", "BUY", 64)->onClick +=
        [state] { state->OnBuyClicked(); };
    return state;
}

}  // namespace layout
