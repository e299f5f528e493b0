// The level-failed popup: the message, Restart, and in one place beside it either Home or one of
// the two skip buttons.
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PopupParts.h"
#include "screens/StateFail.h"

namespace layout {

GameState* BuildFail(Scene& scene, const PopupEntry& entry)
{
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateFail>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.07f, 0.33f}, {0.93f, 0.67f});
    GameObject* p = panel->gameObject();
    AddRibbonTitle(scene, p, "LEVEL FAILED");

    auto* clock = MakePinned(scene, "Clock", p, {0.5f, 0.66f}, {0, 0}, {210, 210});
    AddImage(clock, "icon_clock", WHITE);
    MakeLabel(scene, "Message", p, {0.06f, 0.36f}, {0.94f, 0.5f}, "Out of time! Give it another go?", 50, INK);

    // Restart on the right; Home or a skip in the slot on the left.
    const Vec2 left{-205, 0}, right{205, 0}, size{380, 160};
    const Vec2 row{0.5f, 0.17f};
    state->BtnRestart = MakeTextButton(scene, "Restart", p, row, right, size, "btn_green", "RETRY", 62, "icon_restart");
    state->BtnRestart->onClick += [state] { state->OnRestartClicked(); };
    state->BtnHome = MakeTextButton(scene, "BtnHome", p, row, left, size, "btn_blue", "HOME", 62, "icon_home");
    state->BtnHome->onClick += [state] { state->OnHomeClicked(); };
    state->BtnSkipByAds = MakeTextButton(scene, "BtnSkipByAds", p, row, left, size, "btn_purple", "SKIP", 62, "icon_video");
    state->BtnSkipByAds->onClick += [state] { state->OnSkipByVideo(); };
    state->BtnSkipByAds->gameObject()->SetActive(false);
    state->BtnSkipByCoin = MakeTextButton(scene, "BtnSkipByCoin", p, row, left, size, "btn_orange", "SKIP", 56);
    // The label moves left to make room for the price.
    if (Text* label = ButtonLabel(state->BtnSkipByCoin)) label->rectTransform()->SetAnchors({0.05f, 0}, {0.44f, 1});
    state->SkipByCoinAmountText =
        AddCoinPrice(scene, state->BtnSkipByCoin->gameObject(), {0.71f, 0.5f}, {0, 11}, 72, "100");
    state->BtnSkipByCoin->onClick += [state] { state->OnSkipByCoin(); };
    state->BtnSkipByCoin->gameObject()->SetActive(false);
    return state;
}

}  // namespace layout
