// The shop popup: balance on top, the free and video cards, the beginner pack, the five bundles and
// the six coin packs in a grid, and the store's confirmation panel over everything.
#include "screens/ScreenLayout.h"

#include <cstdio>

#include "economy/StateShop.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/PopupParts.h"
#include "screens/SmallPopupParts.h"

namespace layout {

namespace {
constexpr Color RIBBON_GREEN{0.3f, 0.75f, 0.35f};

std::string Price(double p)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "$%.2f", p);
    return buf;
}

// A card: a panel with its name, what it holds and a buy button showing the price.
void AddCard(Scene& scene, StateShop* state, GameObject* box, const char* name, Vec2 min, Vec2 max,
             const StateShop::Goods& goods)
{
    auto* card = MakeRect(scene, name, box, min, max);
    AddImage(card, "panel_rounded", {1.0f, 0.9f, 0.7f});
    GameObject* c = card->gameObject();
    // Name and goods on the left, the price button on the right, so neither covers the other.
    MakeLabel(scene, "Name", c, {0.03f, 0.52f}, {0.6f, 0.95f}, goods.title, 32, INK);
    std::string what = goods.coin > 0 ? std::to_string(goods.coin) + " coins" : std::string();
    if (goods.hint > 0) what += (what.empty() ? "" : " +") + std::to_string(goods.hint) + " of each booster";
    MakeLabel(scene, "Coin", c, {0.03f, 0.08f}, {0.6f, 0.5f}, what, 26, INK);
    auto* buy = MakeTextButton(scene, "Buy", c, {0.8f, 0.5f}, {0, 0}, {170, 100}, "btn_orange", Price(goods.price), 34);
    buy->onClick += [state, &goods] { state->OnBuyClicked(goods); };
}
}  // namespace

GameState* BuildShop(Scene& scene, const PopupEntry& entry)
{
    using namespace small_popup;
    StateShop::RegisterProducts();
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateShop>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.06f, 0.03f}, {0.94f, 0.86f});
    GameObject* box = panel->gameObject();
    AddRibbonTitleBesideClose(scene, box, entry.title, RIBBON_GREEN);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };
    state->CoinValue = AddCoinPrice(scene, box, {0.5f, 0.91f}, {0, 0}, 70, "0", INK);

    // Free coins and coins for a video, side by side.
    auto* free = MakeRect(scene, "PackFree", box, {0.04f, 0.76f}, {0.49f, 0.88f});
    AddImage(free, "panel_rounded", {0.85f, 0.95f, 1.0f});
    MakeLabel(scene, "Caption", free->gameObject(), {0.05f, 0.55f}, {0.95f, 0.95f}, "10 FREE COINS", 36, INK);
    state->FreeReward = MakeTextButton(scene, "FreeReward", free->gameObject(), {0.5f, 0.27f}, {0, 0}, {300, 100},
                                       "btn_green", "GET", 36);
    state->FreeCoinTimeText = ButtonLabel(state->FreeReward);
    state->FreeReward->onClick += [state] { state->OnFreeClicked(); };

    auto* video = MakeRect(scene, "PackVideo", box, {0.51f, 0.76f}, {0.96f, 0.88f});
    AddImage(video, "panel_rounded", {0.85f, 0.95f, 1.0f});
    GameObject* v = video->gameObject();
    MakeLabel(scene, "Caption", v, {0.05f, 0.55f}, {0.7f, 0.95f}, "10 COINS / VIDEO", 34, INK);
    state->VideoCoinCount = MakeLabel(scene, "VideoCoinCount", v, {0.62f, 0.55f}, {0.98f, 0.95f}, "10 left", 30, INK);
    state->VideoReward = MakeTextButton(scene, "VideoReward", v, {0.5f, 0.27f}, {0, 0}, {300, 100}, "btn_green",
                                        "WATCH", 36);
    state->VideoReward->onClick += [state] { state->OnVideoClicked(); };
    state->VideoImage = ButtonLabel(state->VideoReward)->gameObject();
    state->VideoTimeText = MakeLabel(scene, "VideoTimeText", state->VideoReward->gameObject(), {0, 0}, {1, 1},
                                     "00:00:00", 36, WHITE);

    // Beginner pack across, then the bundles and the coin packs two by two.
    // Beginner pack and the special offer's current double pack side by side.
    AddCard(scene, state, box, "SpecialBeginner", {0.04f, 0.64f}, {0.49f, 0.75f}, StateShop::BEGINNER);
    state->SpecialBeginner = box->transform().Find("SpecialBeginner")->gameObject();
    AddCard(scene, state, box, "doublePack", {0.51f, 0.64f}, {0.96f, 0.75f}, StateShop::DOUBLE_PACK);
    state->doublePack = box->transform().Find("doublePack")->gameObject();
    AddCard(scene, state, box, "doublePack2", {0.51f, 0.64f}, {0.96f, 0.75f}, StateShop::DOUBLE_PACK2);
    state->doublePack2 = box->transform().Find("doublePack2")->gameObject();
    state->doublePack2->SetActive(false);
    const std::pair<const char*, const StateShop::Goods*> cards[] = {
        {"Master", &StateShop::MASTER},   {"Super", &StateShop::SUPER},     {"Mega", &StateShop::MEGA},
        {"Giant", &StateShop::GIANT},     {"Legend", &StateShop::LEGEND},   {"Pack1", &StateShop::PACKS[0]},
        {"Pack2", &StateShop::PACKS[1]},  {"Pack3", &StateShop::PACKS[2]},  {"Pack4", &StateShop::PACKS[3]},
        {"Pack5", &StateShop::PACKS[4]},  {"Pack6", &StateShop::PACKS[5]},
    };
    for (int i = 0; i < 11; ++i) {
        const float x = i % 2 == 0 ? 0.04f : 0.51f;
        const float top = 0.63f - 0.1f * static_cast<float>(i / 2);
        AddCard(scene, state, box, cards[i].first, {x, top - 0.095f}, {x + 0.45f, top}, *cards[i].second);
    }
    Text* notice = MakeLabel(scene, "Notice", box, {0.52f, 0.04f}, {0.96f, 0.12f}, "", 34, {0.8f, 0.15f, 0.15f});
    state->purchase = AddStoreConfirmation(scene, layer, notice);
    return state;
}

}  // namespace layout
