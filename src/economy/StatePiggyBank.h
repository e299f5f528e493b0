// The piggy-bank popup ("StatePiggyBank"), opened by the home screen's piggy button and by the
// home screen itself once a day while the bank can be bought. It shows the bank's coins and sells
// the bank through the phone store (sdk/store): the player confirms in the popup, and the whole
// content is paid out as coins, emptying the bank, only when the store says the purchase went
// through. Opening it while the bank can be bought stamps the day, so the home screen does not
// offer it by itself again that day.
#pragma once

#include <string>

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

class StatePiggyBank : public GameState {
public:
    static constexpr const char* PRODUCT = "piggy_bank";
    static constexpr double PRICE = 2.99;
    static constexpr const char* FULL_TEXT = "Piggy Bank is full\nBreak it now for best deal!";
    static constexpr const char* BUYABLE_TEXT = "Break Piggy Bank to collect golds\nor save more golds for best deal!";
    static constexpr const char* SHORT_TEXT = "Add at least 300 golds to the\nPiggy Bank to buy it at a great deal!";

    /// Set by the home screen around its own opening of the popup: enter without animation.
    static inline bool ShouldShowWithoutAnim = false;

    // scene
    engine::ui::Text* QuantityText = nullptr;
    engine::ui::Image* ProgressImage = nullptr;
    engine::ui::Text* Content = nullptr;
    engine::ui::Button* IAPPiggyBank = nullptr;
    engine::GameObject* FakeButton = nullptr;
    engine::ui::Text* InstructionText = nullptr;
    std::string graySprite = "btn_grey";
    std::string buySprite = "btn_orange";
    /// The store's confirmation on the popup and how a purchase ended.
    StorePurchase* purchase = nullptr;

    /// Adds the bank's product to the store's catalogue (by the layout).
    static void RegisterProduct();

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    void OnBuyClicked();
    void OnFakeButtonClicked();
    void OnCloseClicked();
    /// Pays the content out with the coins' fly-in and empties the bank.
    void OnPurchasePiggyBank();
    bool IsConfirming() const;
    /// A purchase asked of the store has not been answered yet.
    bool IsBuying() const;
    /// What the popup says of the last purchase that did not go through; empty otherwise.
    std::string NoticeText() const;

private:
    void Refresh();
};
