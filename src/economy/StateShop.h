// The shop popup ("Shop"): free coins once a day, coins for rewarded videos up to ten a UTC day,
// and the bundles and coin packs, which are bought through the phone store (sdk/store): the store
// asks the player to confirm inside the shop, and the goods are granted only when it answers that
// the purchase went through.
#pragma once

#include <string>
#include <string_view>

#include "sdk/store/Store.h"
#include "screens/GameState.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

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
    std::string graySprite = "btn_grey";
    std::string freeSprite = "btn_green";
    std::string videoSprite = "btn_green";
    // The store's confirmation and its answer, inside the shop.
    engine::GameObject* Confirm = nullptr;
    engine::ui::Text* ConfirmText = nullptr;
    engine::ui::Text* Notice = nullptr;

    /// The store's catalogue of every card (once, by the layout).
    static void RegisterProducts();

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void Update() override;

    void UpdateVideoCoinCount();
    /// Shows the free-coin badge while the free coins wait, hides it otherwise; every frame, shown
    /// or hidden.
    static void UpdateFreeCoinBadge();
    void OnFreeClicked();
    void OnVideoClicked();
    /// Asks the store for the card's product; its goods come when the store says it went through.
    void OnBuyClicked(const Goods& goods);
    void OnCloseClicked();
    void OnConfirmClicked();
    void OnCancelClicked();

    void OnBoughtBeginner();
    void OnBoughtBundle(const Goods& goods);
    void OnBoughtPack(int coins);
    void TrackingForBundle();
    void AfterBoughSpecialPack();

    /// The outcome of a purchase, on the frame loop.
    void OnPurchaseAnswered(const std::string& productId, sdk::store::PurchaseOutcome outcome);
    bool IsConfirming() const;

private:
    static std::string Clock(long long seconds);
    void Grant(const std::string& productId);
    void Show(engine::GameObject* o, bool shown);
    sdk::store::Store::Answer _pendingAnswer;
    bool _buying = false;
};
