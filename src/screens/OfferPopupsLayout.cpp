// The special-offer and event-offer popups. The special offer: a ribbon, the time left in the
// period, the current double pack as one big card (the coin pack or the four boosters) and its
// price on an orange button. The event offer: its own coin counter on top, the countdown with a
// ticking clock, and the three packs of the chain as cards, each locked, active or done.
#include "economy/EventOfferPack.h"
#include "economy/StateEventOffer.h"
#include "economy/StateRotatingOffer.h"
#include "economy/StaticCoinPart.h"
#include "economy/StorePurchase.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/PopupParts.h"
#include "screens/ScreenLayout.h"
#include "screens/SmallPopupParts.h"

#include <cstdio>

namespace layout {

namespace {
constexpr Color RIBBON_PURPLE{0.62f, 0.4f, 0.95f};
constexpr Color RIBBON_EVENT{0.98f, 0.45f, 0.25f};
constexpr Color CARD_WARM{1.0f, 0.93f, 0.78f};
constexpr Color CARD_COOL{0.86f, 0.93f, 1.0f};
constexpr Color LOCK_VEIL{0.32f, 0.3f, 0.42f, 0.72f};
constexpr Color DONE_VEIL{0.3f, 0.75f, 0.38f};
constexpr Color NOTICE_RED{0.8f, 0.15f, 0.15f};
constexpr Color TIMER_PLATE{0.15f, 0.12f, 0.3f, 0.85f};

std::string Price(double p)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "$%.2f", p);
    return buf;
}

/// An icon with "x5"-style amount under it, centred at `anchor` of `parent`.
void AddGood(Scene& scene, GameObject* parent, const char* name, Vec2 anchor, const char* icon, float size,
             const std::string& amount)
{
    auto* good = MakePinned(scene, name, parent, anchor, {0, 0}, {size, size * 1.45f});
    auto* pic = MakePinned(scene, "Icon", good->gameObject(), {0.5f, 1}, {0, -size * 0.5f}, {size, size});
    AddImage(pic, icon, WHITE);
    auto* label = MakeRect(scene, "Amount", good->gameObject(), {-0.3f, 0}, {1.3f, 0.34f});
    AddText(label, amount, size * 0.36f, INK);
}

/// The dark plate with a clock and a countdown; returns the text, and the clock through `clock`.
Text* AddCountdown(Scene& scene, GameObject* parent, Vec2 anchor, float width, const char* caption,
                   RectTransform** clock = nullptr)
{
    auto* plate = MakePinned(scene, "Timer", parent, anchor, {0, 0}, {width, 76});
    AddImage(plate, "plate", TIMER_PLATE);
    auto* icon = MakePinned(scene, "Clockwise", plate->gameObject(), {0, 0.5f}, {44, 2}, {64, 64});
    AddImage(icon, "icon_clock", WHITE);
    if (clock) *clock = icon;
    auto* label = MakeRect(scene, "Caption", plate->gameObject(), {0.13f, 0}, {0.45f, 1});
    AddText(label, caption, 34, WHITE);
    auto* rect = MakeRect(scene, "TimeLeft", plate->gameObject(), {0.45f, 0}, {0.97f, 1}, {0, 1});
    return AddText(rect, "00:00:00", 40, WHITE, TextAnchor::MiddleLeft);
}
}  // namespace

GameState* BuildSpecialOffer(Scene& scene, const PopupEntry& entry)
{
    using namespace small_popup;
    StateSpecialOffer::RegisterProducts();
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateSpecialOffer>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.07f, 0.27f}, {0.93f, 0.71f});
    GameObject* box = panel->gameObject();
    AddRibbonTitleBesideClose(scene, box, entry.title, RIBBON_PURPLE);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };
    state->TimeLeft = AddCountdown(scene, box, {0.5f, 0.83f}, 560, "ENDS IN");

    // The coin pack: a big coin and its amount.
    auto* coins = MakeRect(scene, "doublePack", box, {0.06f, 0.3f}, {0.94f, 0.74f});
    AddImage(coins, "panel_rounded", CARD_WARM);
    MakeLabel(scene, "Name", coins->gameObject(), {0.05f, 0.78f}, {0.95f, 0.97f}, "DOUBLE COINS", 46, INK);
    auto* coin = MakePinned(scene, "Coin", coins->gameObject(), {0.32f, 0.42f}, {0, 0}, {190, 190});
    AddImage(coin, "icon_coin", WHITE);
    AddText(MakeRect(scene, "Amount", coins->gameObject(), {0.5f, 0.2f}, {0.95f, 0.65f}),
            std::to_string(StateSpecialOffer::DOUBLE_PACK.coin), 96, INK, TextAnchor::MiddleLeft);
    state->doublePack = coins->gameObject();

    // The booster pack: the four boosters side by side.
    auto* boosters = MakeRect(scene, "doublePack2", box, {0.06f, 0.3f}, {0.94f, 0.74f});
    AddImage(boosters, "panel_rounded", CARD_COOL);
    MakeLabel(scene, "Name", boosters->gameObject(), {0.05f, 0.78f}, {0.95f, 0.97f}, "DOUBLE BOOSTERS", 46, INK);
    const StateSpecialOffer::DoublePack& b = StateSpecialOffer::DOUBLE_PACK2;
    const std::pair<const char*, int> goods[] = {
        {"icon_hint", b.hint}, {"icon_freeze", b.freeze}, {"icon_lightning", b.lightning}, {"icon_time_plus", b.xtra}};
    const char* names[] = {"Hint", "Freeze", "Lightning", "ExtraTime"};
    for (int i = 0; i < 4; ++i)
        AddGood(scene, boosters->gameObject(), names[i], {0.14f + 0.24f * static_cast<float>(i), 0.4f}, goods[i].first,
                130, "x" + std::to_string(goods[i].second));
    boosters->gameObject()->SetActive(false);
    state->doublePack2 = boosters->gameObject();

    // One buy button: it sells the card that shows.
    Button* buy = MakeTextButton(scene, "Buy", box, {0.5f, 0.16f}, {0, 0}, {440, 140}, "btn_orange",
                                 Price(StateSpecialOffer::DOUBLE_PACK.price), 60);
    buy->onClick += [state] { state->OnBuyClicked(); };
    Text* notice = MakeLabel(scene, "Notice", box, {0.05f, 0.02f}, {0.95f, 0.07f}, "", 34, NOTICE_RED);
    state->purchase = AddStoreConfirmation(scene, layer, notice);
    // The price follows the card on show.
    state->priceText = ButtonLabel(buy);
    return state;
}

GameState* BuildEventOffer(Scene& scene, const PopupEntry& entry)
{
    using namespace small_popup;
    StateEventOffer::RegisterProducts();
    GameObject* layer = MakePopupLayer(scene, entry);
    auto* state = layer->AddComponent<StateEventOffer>();
    RectTransform* panel = AddPopupPanel(scene, state, layer, {0.05f, 0.16f}, {0.95f, 0.8f});
    GameObject* box = panel->gameObject();
    AddRibbonTitleBesideClose(scene, box, entry.title, RIBBON_EVENT);
    MakeCloseButton(scene, box)->onClick += [state] { state->OnCloseClicked(); };

    // Its own coin counter: the balance, and the coins of a purchase flying into the icon.
    auto* header = MakePinned(scene, "CoinHeader", box, {0.5f, 0.9f}, {0, 0}, {340, 90});
    AddImage(header, "plate", {0.15f, 0.12f, 0.3f, 0.85f});
    auto* coinIcon = MakePinned(scene, "Coin", header->gameObject(), {0, 0.5f}, {10, 0}, {104, 104});
    AddImage(coinIcon, "coin", WHITE);
    Text* amount = AddText(MakeRect(scene, "CoinQuanlity", header->gameObject(), {0.28f, 0}, {0.95f, 1}), "0", 50, WHITE);
    amount->effect = Text::Effect::Outline;
    amount->effectColor = {0.05f, 0.05f, 0.15f, 0.4f};
    auto* burst = MakePinned(scene, "CoinBurst", box, {0.5f, 0.5f}, {0, 0}, {10, 10});
    header->gameObject()->SetActive(false);
    auto* counter = header->gameObject()->AddComponent<StaticCoinPart>();
    counter->amount = amount;
    counter->target = coinIcon;
    counter->parent = burst;
    header->gameObject()->SetActive(true);
    state->coinCounter = counter;
    state->Coin = coinIcon;
    state->CoinQuanlity = amount;

    state->TimeLeft = AddCountdown(scene, box, {0.5f, 0.795f}, 640, "ENDS IN", &state->Clockwise);

    EventOfferPack** cards[] = {&state->Pack1, &state->Pack2, &state->Pack3};
    const char* names[] = {"Pack1", "Pack2", "Pack3"};
    for (int i = 0; i < 3; ++i) {
        const StateEventOffer::Pack& goods = StateEventOffer::PACKS[i];
        const float top = 0.72f - 0.225f * static_cast<float>(i);
        auto* card = MakeRect(scene, names[i], box, {0.05f, top - 0.205f}, {0.95f, top});
        GameObject* c = card->gameObject();
        auto* pack = c->AddComponent<EventOfferPack>();

        auto* active = MakeRect(scene, "ActivePart", c, {0, 0}, {1, 1});
        AddImage(active, "panel_rounded", CARD_WARM);
        GameObject* a = active->gameObject();
        MakeLabel(scene, "Name", a, {0.04f, 0.7f}, {0.4f, 0.97f}, "PACK " + std::to_string(i + 1), 38, INK);
        AddGood(scene, a, "Coins", {0.13f, 0.38f}, "icon_coin", 88, std::to_string(goods.coin));
        AddGood(scene, a, "Hint", {0.33f, 0.38f}, "icon_hint", 88, "x" + std::to_string(goods.hint));
        AddGood(scene, a, "Freeze", {0.53f, 0.38f}, "icon_freeze", 88, "x" + std::to_string(goods.freeze));
        Button* buy = MakeTextButton(scene, "Buy", c, {0.81f, 0.5f}, {0, 0}, {260, 120}, "btn_orange", Price(goods.price), 48);
        const int k = i + 1;
        buy->onClick += [state, k] { state->OnBuyClicked(k); };

        // Done: a green veil with a check mark over the card.
        auto* done = MakeRect(scene, "DonePart", c, {0, 0}, {1, 1});
        Image* veil = AddImage(done, "panel_rounded", {DONE_VEIL.r, DONE_VEIL.g, DONE_VEIL.b, 0.9f});
        auto* check = MakePinned(scene, "Check", done->gameObject(), {0.81f, 0.5f}, {0, 0}, {130, 130});
        Image* checkImage = AddImage(check, "icon_check", WHITE);
        MakeLabel(scene, "Bought", done->gameObject(), {0.05f, 0.3f}, {0.6f, 0.7f}, "BOUGHT", 52, WHITE);

        // Locked: a dark veil with a lock, raycast so the card underneath cannot be pressed.
        auto* lock = MakeRect(scene, "LockPart", c, {0, 0}, {1, 1});
        Image* lockVeil = AddImage(lock, "panel_rounded", LOCK_VEIL, true);
        // Over the price, which cannot be pressed yet.
        auto* lockIcon = MakePinned(scene, "Lock", lock->gameObject(), {0.81f, 0.5f}, {0, 0}, {120, 120});
        AddImage(lockIcon, "icon_lock", WHITE);
        (void)lockVeil;

        pack->LockPart = lock->gameObject();
        pack->ActivePart = a;
        pack->DonePart = done->gameObject();
        pack->PurchaseButton = buy->gameObject();
        pack->ImageLock = lockIcon->gameObject()->GetComponent<Image>();
        pack->ImageDone1 = veil;
        pack->ImageCheck = checkImage;
        *cards[i] = pack;
    }
    Text* notice = MakeLabel(scene, "Notice", box, {0.05f, 0.0f}, {0.95f, 0.045f}, "", 34, NOTICE_RED);
    state->purchase = AddStoreConfirmation(scene, layer, notice);
    return state;
}

}  // namespace layout
