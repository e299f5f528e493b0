// The shop popup ("Shop"): free coins once a day, coins for rewarded videos up to ten a UTC day,
// and the bundles and coin packs, which are bought through the phone store (sdk/store): the store
// asks the player to confirm inside the shop, and the goods are granted only when it answers that
// the purchase went through.
#pragma once

#include <string>
#include <string_view>

#include "screens/GameState.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class StorePurchase;

class StateShop : public GameState {
public:
    static constexpr std::string_view FREE_COIN_KEY = "FreeCoin";
    static constexpr std::string_view VIDEO_COIN_KEY = "VideoCoin";
    static constexpr std::string_view VIDEO_COIN_COUNT = "VideoCoinCount";
    static constexpr std::string_view BEGINNER_KEY = "Special";
    static constexpr int FREE_COIN = 10;
    static constexpr int VIDEO_COIN = 10;
    static constexpr int VIDEO_COIN_PER_DAY = 10;
    static constexpr int FREE_COIN_HOURS = 24;

    /// One card that is bought: its store product, its goods and the grant it runs.
    struct Goods {
        const char* product;
        const char* title;
        double price;
        int coin, hint, freeze, lightning, xtra;
    };
    static const Goods BEGINNER, MASTER, SUPER, MEGA, GIANT, LEGEND;
    static const Goods PACKS[6];
    /// The special offer's two double packs, sold here as well.
    static const Goods DOUBLE_PACK, DOUBLE_PACK2;

    /// Placement of the next coin video; reset when the shop closes.
    static inline std::string FreeCoinMotive;

    // scene
    engine::ui::Text* CoinValue = nullptr;
    engine::ui::Button* FreeReward = nullptr;
    engine::ui::Text* FreeCoinTimeText = nullptr;
    engine::ui::Button* VideoReward = nullptr;
    engine::ui::Text* VideoCoinCount = nullptr;
    engine::ui::Text* VideoTimeText = nullptr;
    engine::GameObject* VideoImage = nullptr;
    engine::GameObject* SpecialBeginner = nullptr;
    /// The special offer's two cards; the current period's shows.
    engine::GameObject* doublePack = nullptr;
    engine::GameObject* doublePack2 = nullptr;
    std::string graySprite = "btn_grey";
    std::string freeSprite = "btn_green";
    std::string videoSprite = "btn_green";
    /// The store's confirmation inside the shop, and how a purchase ended.
    StorePurchase* purchase = nullptr;

    /// The store's catalogue of every card (once, by the layout).
    static void RegisterProducts();

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void Update() override;
    /// The home screen's free-coin badge follows the timer (every frame, the shop shown or not).
    static void UpdateFreeCoinBadge();

    void UpdateVideoCoinCount();
    void OnFreeClicked();
    void OnVideoClicked();
    /// Asks the store for the card's product; its goods come when the store says it went through.
    void OnBuyClicked(const Goods& goods);
    void OnCloseClicked();

    void OnBoughtBeginner();
    void OnBoughtBundle(const Goods& goods);
    void OnBoughtPack(int coins);
    void OnBoughtDoublePack();
    void OnBoughtDoublePack2();
    static void TrackingForBundle();
    void AfterBoughSpecialPack();

    bool IsConfirming() const;

private:
    static std::string Clock(long long seconds);
    void Grant(const std::string& productId);
    void Show(engine::GameObject* o, bool shown);
};
