// The buy-booster popup: the booster's picture with the pack size, its description, and a Buy
// button with the price in coins.
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PopupParts.h"
#include "screens/StateBuyBooster.h"

namespace layout {

GameState* BuildBuyBooster(Scene& scene, const PopupEntry& entry)
{
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateBuyBooster>();
    state->durationIn = 0.4f;
    state->durationOut = 0.4f;
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.08f, 0.31f}, {0.92f, 0.69f});
    GameObject* p = panel->gameObject();
    state->title = AddRibbonTitle(scene, p, "BOOSTER", RIBBON_BLUE);

    // The picture on a soft disc, the pack size on a badge at its corner.
    auto* disc = MakePinned(scene, "IconDisc", p, {0.5f, 0.66f}, {0, 0}, {300, 300});
    AddImage(disc, "circle", {0.93f, 0.94f, 0.99f});
    auto* pic = MakeRect(scene, "Icon", disc->gameObject(), {0.14f, 0.14f}, {0.86f, 0.86f});
    state->icon = AddImage(pic, "icon_hint", WHITE);
    auto* badge = MakePinned(scene, "Amount", disc->gameObject(), {1, 0}, {-20, 45}, {120, 120});
    AddImage(badge, "badge", {0.9f, 0.25f, 0.3f});
    state->amountToBuy = AddText(MakeRect(scene, "Value", badge->gameObject(), {0, 0}, {1, 1}), "x3", 56, WHITE);
    state->amountToBuy->effect = Text::Effect::Outline;
    state->amountToBuy->effectColor = {0.35f, 0.05f, 0.1f, 0.5f};

    state->description = MakeLabel(scene, "Description", p, {0.08f, 0.3f}, {0.92f, 0.42f}, "", 50, INK);

    Button* buy = MakeTextButton(scene, "Buy", p, {0.5f, 0.13f}, {0, 0}, {460, 160}, "btn_orange", "", 64);
    state->coinToBuy = AddCoinPrice(scene, buy->gameObject(), {0.5f, 0.5f}, {-10, 11}, 100, "90");
    buy->onClick += [state] { state->OnBuyClicked(); };

    Button* close = MakeButton(scene, "Close", p, {1, 1}, {-40, -40}, {110, 110}, "btn_close", WHITE);
    close->onClick += [state] { state->OnCloseClicked(); };
    return state;
}

}  // namespace layout
