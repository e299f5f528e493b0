/*
 * Runs the shop: two timed sources of free coins and the cards sold through the store. Static
 * Goods records describe each card, and a product id from the store is turned back into its record
 * by FindGoods, from which Grant picks the method that hands the goods out. Daily limits live in
 * the preference store and in the event stamps of TimeFromEventHelper, not in the popup, and
 * Update redraws the buttons and countdowns from them while the layer is visible.
 */
#include "economy/StateShop.h"

#include <chrono>
#include <cstdio>

#include "screens/ScreenServices.h"
#include "data/GameData.h"
#include "economy/SpecialOfferController.h"
#include "economy/StateRotatingOffer.h"
#include "economy/StorePurchase.h"
#include "sdk/store/Store.h"
#include "economy/TimeFromEventHelper.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "services/TrackingManager.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/StateManager.h"
#include "services/GameEventLog.h"
#include "services/NotificationCenter.h"

using engine::Log;
using sdk::store::Store;

const StateShop::Goods StateShop::BEGINNER{"special_beginner", "Beginner Pack", 1.99, 500, 5, 5, 5, 5};
const StateShop::Goods StateShop::MASTER{"bundle_master", "Master Bundle", 4.99, 500, 5, 5, 5, 5};
const StateShop::Goods StateShop::SUPER{"bundle_super", "Super Bundle", 9.99, 1000, 10, 10, 10, 10};
const StateShop::Goods StateShop::MEGA{"bundle_mega", "Mega Bundle", 19.99, 2000, 20, 20, 20, 20};
const StateShop::Goods StateShop::GIANT{"bundle_giant", "Giant Bundle", 39.99, 4000, 40, 40, 40, 40};
const StateShop::Goods StateShop::LEGEND{"bundle_legend", "Legend Bundle", 79.99, 8000, 80, 80, 80, 80};
const StateShop::Goods StateShop::PACKS[6] = {
    {"pack_01", "150 Coins", 0.99, 150, 0, 0, 0, 0},     {"pack_02", "500 Coins", 2.99, 500, 0, 0, 0, 0},
    {"pack_03", "1000 Coins", 4.99, 1000, 0, 0, 0, 0},   {"pack_04", "2000 Coins", 9.99, 2000, 0, 0, 0, 0},
    {"pack_05", "4000 Coins", 19.99, 4000, 0, 0, 0, 0},  {"pack_06", "8000 Coins", 39.99, 8000, 0, 0, 0, 0},
};

// Copied from the popup's constants, so both places sell the same product at the same price. The
// last five values are in the order coin, hint, freeze, lightning, xtra.
const StateShop::Goods StateShop::DOUBLE_PACK{StateSpecialOffer::DOUBLE_PACK.product, StateSpecialOffer::DOUBLE_PACK.title,
                                               StateSpecialOffer::DOUBLE_PACK.price, StateSpecialOffer::DOUBLE_PACK.coin,
                                               0, 0, 0, 0};
const StateShop::Goods StateShop::DOUBLE_PACK2{
    StateSpecialOffer::DOUBLE_PACK2.product, StateSpecialOffer::DOUBLE_PACK2.title, StateSpecialOffer::DOUBLE_PACK2.price, 0,
    StateSpecialOffer::DOUBLE_PACK2.hint,    StateSpecialOffer::DOUBLE_PACK2.freeze, StateSpecialOffer::DOUBLE_PACK2.lightning,
    StateSpecialOffer::DOUBLE_PACK2.xtra};

namespace {
// Returns the address of the static record itself, which lets Grant tell cards apart by comparing
// pointers. An id that no card carries gives null.
const StateShop::Goods* FindGoods(const std::string& id)
{
    for (const StateShop::Goods* g : {&StateShop::BEGINNER, &StateShop::MASTER, &StateShop::SUPER, &StateShop::MEGA,
                                      &StateShop::GIANT, &StateShop::LEGEND, &StateShop::DOUBLE_PACK,
                                      &StateShop::DOUBLE_PACK2})
        if (id == g->product) return g;
    for (const auto& p : StateShop::PACKS)
        if (id == p.product) return &p;
    return nullptr;
}

// A missing key counts as zero, so deleting the key is enough to start a new day.
int VideosWatched() { return engine::PreferenceStore::Current().GetInt(StateShop::VIDEO_COIN_COUNT, 0); }
}  // namespace

void StateShop::RegisterProducts()
{
    std::vector<sdk::store::Product> products;
    // The last field is false for the beginner pack alone, the card whose goods are granted a
    // single time.
    for (const Goods* g : {&BEGINNER, &MASTER, &SUPER, &MEGA, &GIANT, &LEGEND})
        products.push_back({g->product, g->title, g->price, g != &BEGINNER});
    for (const auto& p : PACKS) products.push_back({p.product, p.title, p.price, true});
    for (const Goods* g : {&DOUBLE_PACK, &DOUBLE_PACK2}) products.push_back({g->product, g->title, g->price, true});
    // Other sellers' products (the piggy bank) stay in the catalogue.
    for (const auto& other : Store::Products())
        if (!FindGoods(other.id)) products.push_back(other);
    // The complete list is handed over here, which is why foreign products were copied in first.
    // Leaving out ids that FindGoods knows keeps the shop's own cards from being listed twice.
    Store::Initialize(std::move(products));
}

std::string StateShop::Clock(long long seconds)
{
    // A countdown that has run past its end shows 00:00:00 instead of negative parts.
    if (seconds < 0) seconds = 0;
    char buf[32];
    // Hours aren't wrapped into days: 3725 seconds give 01:02:05, and 90000 give 25:00:00.
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

void StateShop::Show(engine::GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

bool StateShop::IsConfirming() const { return purchase && purchase->IsConfirming(); }

void StateShop::OnEnter(bool isAnim)
{
    GameState::OnEnter(isAnim);
    if (purchase) purchase->Clear();
    UpdateVideoCoinCount();
    // The card stays visible until the stored flag is 1, which OnBoughtBeginner sets.
    Show(SpecialBeginner, engine::PreferenceStore::Current().GetInt(BEGINNER_KEY, 0) != 1);
}

void StateShop::OnExit(bool isAnim)
{
    // The next opening starts without a placement, so OnVideoClicked falls back to its default
    // unless one is set in the meantime.
    FreeCoinMotive.clear();
    // A confirmation left open is the player's no.
    if (purchase) purchase->Clear();
    GameState::OnExit(isAnim);
    // What was bought shows at once on the booster buttons and the home screen's offer.
    if (StateManager* sm = StateManager::Find()) {
        if (sm->StateGame) sm->StateGame->UpdateBoosterUI();
        if (sm->StateHome) sm->StateHome->UpdateSpecialOfferAvailability();
    }
}

void StateShop::UpdateVideoCoinCount()
{
    // The old count is dropped before it is read below, so a new day starts from the full
    // allowance. With 3 videos watched the label says "7 left".
    if (TimeFromEventHelper::MeetConditionToExecuteNextEvent(VIDEO_COIN_KEY))
        engine::PreferenceStore::Current().DeleteKey(VIDEO_COIN_COUNT);
    if (VideoCoinCount) VideoCoinCount->SetText(std::to_string(VIDEO_COIN_PER_DAY - VideosWatched()) + " left");
}

void StateShop::UpdateFreeCoinBadge()
{
    NotificationCenter* badge = NotificationCenter::Find();
    if (!badge) return;
    const bool free = TimeFromEventHelper::MeetConditionToExecuteNextEvent(FREE_COIN_KEY, FREE_COIN_HOURS);
    // The badge is touched only when its state differs from the wanted one, so calling this each
    // frame doesn't show or hide it again and again.
    if (free && !badge->FreeCoinNotificationActive()) badge->ShowFreeCoinNotification();
    else if (!free && badge->FreeCoinNotificationActive()) badge->HideFreeCoinNotification();
}

void StateShop::Update()
{
    // This comes before the visibility check because the badge must also change while the shop is
    // hidden.
    UpdateFreeCoinBadge();
    if (!IsLayerVisible()) return;
    // Exactly one double pack is on show, and it can change while the shop is open if the period
    // turns.
    const bool coinsPack = SpecialOfferController::ShouldShowDoublePack();
    Show(doublePack, coinsPack);
    Show(doublePack2, !coinsPack);
    if (CoinValue) CoinValue->SetText(std::to_string(GameData::GetGem()));
    const bool free = TimeFromEventHelper::MeetConditionToExecuteNextEvent(FREE_COIN_KEY, FREE_COIN_HOURS);
    if (FreeReward) {
        FreeReward->interactable = free;
        if (auto* img = FreeReward->GetComponent<engine::ui::Image>()) img->sprite = free ? freeSprite : graySprite;
    }
    if (FreeCoinTimeText) {
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(TimeFromEventHelper::TimeFromEvent(FREE_COIN_KEY));
        // Five hours after the last claim, 86400 - 18000 = 68400 seconds are left, shown as
        // 19:00:00.
        FreeCoinTimeText->SetText(free ? "GET" : Clock(FREE_COIN_HOURS * 3600LL - waited.count()));
    }
    UpdateVideoCoinCount();
    // Read after UpdateVideoCoinCount, which may just have cleared yesterday's count.
    const int left = VIDEO_COIN_PER_DAY - VideosWatched();
    if (VideoReward) {
        // Two conditions enable the button: videos left for the day and an ad ready to play.
        const bool ready = left > 0 && screens::IsRewardAvailable();
        VideoReward->interactable = ready;
        if (auto* img = VideoReward->GetComponent<engine::ui::Image>()) {
            img->sprite = ready ? videoSprite : graySprite;
            engine::Color c = img->color();
            // Half transparency means that the day's videos are used up. When only the ad is
            // missing, the button turns grey but stays opaque.
            c.a = left > 0 ? 1.0f : 0.5f;
            img->SetColor(c);
        }
    }
    if (VideoCoinCount) VideoCoinCount->gameObject()->SetActive(left > 0);
    Show(VideoImage, left > 0);
    if (VideoTimeText) {
        VideoTimeText->gameObject()->SetActive(left <= 0);
        const auto toGo = std::chrono::duration_cast<std::chrono::seconds>(TimeFromEventHelper::TimeToNewDay(VIDEO_COIN_KEY));
        if (left <= 0) VideoTimeText->SetText(Clock(toGo.count()));
    }
}

void StateShop::OnFreeClicked()
{
    // Checked again at the click, because the button's state dates from the last Update. The stamp
    // set at the end closes this check for the next 24 hours.
    if (!TimeFromEventHelper::MeetConditionToExecuteNextEvent(FREE_COIN_KEY, FREE_COIN_HOURS)) return;
    screens::AnimateChangeGem(FREE_COIN, true, {});
    TimeFromEventHelper::OnEventExecute(FREE_COIN_KEY);
}

void StateShop::OnVideoClicked()
{
    if (VideosWatched() >= VIDEO_COIN_PER_DAY) return;
    // A placement set beforehand is kept; the shop's own name is used only when none was given.
    if (FreeCoinMotive.empty()) FreeCoinMotive = "FreeCoinShop";
    StateShop* self = this;
    screens::ShowRewardVideo(
        [self](bool rewarded) {
            // A video that wasn't rewarded pays nothing and doesn't use up one of the day's ten.
            if (!rewarded) return;
            screens::AnimateChangeGem(VIDEO_COIN, true, {});
            // The day is stamped before UpdateVideoCoinCount runs. On the first video of a day
            // that method would otherwise still find a new day due and delete the count just
            // written.
            TimeFromEventHelper::OnEventExecute(VIDEO_COIN_KEY);
            engine::PreferenceStore::Current().SetInt(VIDEO_COIN_COUNT, VideosWatched() + 1);
            self->UpdateVideoCoinCount();
        },
        FreeCoinMotive);
}

void StateShop::OnBuyClicked(const Goods& goods)
{
    if (!purchase) return;
    // The store may answer after the shop is gone; in that case the weak reference yields null and
    // Grant isn't called.
    engine::WeakRef<StateShop> self = this;
    purchase->Buy(goods.product, [self](const std::string& id) {
        if (StateShop* shop = self.Get()) shop->Grant(id);
    });
}

void StateShop::Grant(const std::string& productId)
{
    const Goods* goods = FindGoods(productId);
    if (!goods) {
        Log::Warning("Shop: the store sold an unknown product \"" + productId + "\"");
        return;
    }
    // The special cards are tested before the booster check: the beginner pack also holds hints
    // and would otherwise be granted as a plain bundle, without its one-time flag. What is left
    // after them splits by boosters, since bundles have hints and coin packs have none.
    if (goods == &BEGINNER) OnBoughtBeginner();
    else if (goods == &DOUBLE_PACK) OnBoughtDoublePack();
    else if (goods == &DOUBLE_PACK2) OnBoughtDoublePack2();
    else if (goods->hint > 0) OnBoughtBundle(*goods);
    else OnBoughtPack(goods->coin);
}

void StateShop::TrackingForBundle()
{
    // One event for each kind of booster, whatever the amount in the pack.
    for (const char* e : {"buyHint", "buyFreeze", "buyLightning", "buyExtraTime"}) GameEventLog::TrackWithCoinAndLevel(e);
}

void StateShop::OnBoughtBundle(const Goods& g)
{
    TrackingForBundle();
    GameData::IncreaseHint(g.hint);
    GameData::IncreaseFreeze(g.freeze);
    GameData::IncreaseLightning(g.lightning);
    GameData::IncreaseExtraTime(g.xtra);
    screens::AnimateChangeGem(g.coin, true, {});
}

void StateShop::OnBoughtBeginner()
{
    // The stored flag makes the grant a one-time event: a repeated answer from the store ends here
    // before anything is added.
    if (engine::PreferenceStore::Current().GetInt(BEGINNER_KEY, 0) == 1) {
        Log::Warning("Shop: the beginner pack was already bought; nothing granted again");
        return;
    }
    TrackingForBundle();
    // Set before AfterBoughSpecialPack, which reads this flag to decide whether to hide the card.
    engine::PreferenceStore::Current().SetInt(BEGINNER_KEY, 1);
    GameData::IncreaseHint(BEGINNER.hint);
    GameData::IncreaseFreeze(BEGINNER.freeze);
    GameData::IncreaseLightning(BEGINNER.lightning);
    GameData::IncreaseExtraTime(BEGINNER.xtra);
    if (auto* tracking = AFramework::Analytics::TrackingManager::instance())
        tracking->TrackEvent("boughtBeginnerSpecial", "location", "sceneShop");
    if (SpecialOfferController* offers = SpecialOfferController::instance()) offers->ResetSepecialOffer();
    screens::AnimateChangeGem(BEGINNER.coin, true, {});
    AfterBoughSpecialPack();
}

void StateShop::OnBoughtPack(int coins) { screens::AnimateChangeGem(coins, true, {}); }

void StateShop::OnBoughtDoublePack()
{
    // Bought here, the pack starts the next period at once.
    if (SpecialOfferController* offers = SpecialOfferController::instance()) offers->ResetSepecialOffer();
    engine::WeakRef<StateShop> self = this;
    // The follow-up is passed as the coin animation's callback. That may run after the shop is
    // gone, so it goes through a weak reference.
    screens::AnimateChangeGem(DOUBLE_PACK.coin, true, [self] {
        if (StateShop* shop = self.Get()) shop->AfterBoughSpecialPack();
    });
}

void StateShop::OnBoughtDoublePack2()
{
    TrackingForBundle();
    GameData::IncreaseHint(DOUBLE_PACK2.hint);
    GameData::IncreaseFreeze(DOUBLE_PACK2.freeze);
    GameData::IncreaseLightning(DOUBLE_PACK2.lightning);
    GameData::IncreaseExtraTime(DOUBLE_PACK2.xtra);
    if (SpecialOfferController* offers = SpecialOfferController::instance()) offers->ResetSepecialOffer();
    // This pack has no coins and so no animation to wait for; the screens are refreshed directly.
    AfterBoughSpecialPack();
}

void StateShop::AfterBoughSpecialPack()
{
    // Both double packs come through here too, so the beginner card is hidden only if it has
    // really been bought.
    if (engine::PreferenceStore::Current().GetInt(BEGINNER_KEY, 0) == 1) Show(SpecialBeginner, false);
    if (StateManager* sm = StateManager::Find(); sm && sm->StateHome) sm->StateHome->UpdateSpecialOfferAvailability();
}

void StateShop::OnCloseClicked()
{
    if (StateManager* sm = StateManager::Find()) sm->ExitPopUp(true, true, true);
}
