// The special-offer popup ("StateSpecialOffer"): the double pack of the current 48-hour period
// (SpecialOfferController: 200 coins in even periods, 5 of each booster in odd ones), with the time
// left in the period, bought through the phone store with the confirmation inside the popup.
// Opening it stamps the day of the home screen's automatic offers; the home screen may open it
// without its enter animation.
#pragma once

#include <string>

#include "screens/GameState.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine
class StorePurchase;

class StateSpecialOffer : public GameState {
public:
    /// The two double packs: the coin pack of even periods, the booster pack of odd ones.
    struct DoublePack {
        const char* product;
        const char* title;
        double price;
        int coin, hint, freeze, lightning, xtra;
    };
    static constexpr DoublePack DOUBLE_PACK{"special_double_coins", "Double Coins", 0.99, 200, 0, 0, 0, 0};
    static constexpr DoublePack DOUBLE_PACK2{"special_double_boosters", "Double Boosters", 1.99, 0, 5, 5, 5, 5};

    /// Set by the home screen around its own opening of the popup: enter without animation.
    static inline bool ShouldShowWithoutAnim = false;

    // scene
    engine::ui::Text* TimeLeft = nullptr;
    engine::GameObject* doublePack = nullptr;
    engine::GameObject* doublePack2 = nullptr;
    StorePurchase* purchase = nullptr;
    /// The buy button's label: the price of the card on show.
    engine::ui::Text* priceText = nullptr;

    /// Adds both packs to the store's catalogue (the layout, once; the shop sells them too).
    static void RegisterProducts();
    /// "47:59:59" for the time left in the current period (whole hours, which may pass 99).
    static std::string TimeLeftText();

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void Update() override;

    void OnBuyClicked();
    void OnCloseClicked();
    /// The grants, once the store said the purchase went through.
    void OnBoughtDoublePack();
    void OnBoughtDoublePack2();
};
