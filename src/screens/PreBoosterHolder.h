// The pre-level popup's booster holders: a tap selects the booster for the coming level (it is
// taken from the stock when play starts), a second tap deselects it, and with no stock the tap
// opens the buy offer. The holder shows the stock, or a check when selected, or a "+" to buy.
//
// Scene set-up: on the holder's button object; quantity, selectionBgImg and boosterImg are its
// parts. PreBoosterBlocker sits on the holders' tray and swaps each holder for its lock until the
// booster's level.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "screens/StatePrebooster.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class PreBoosterHolder : public engine::Component {
public:
    engine::ui::Text* quantity = nullptr;
    /// The badge behind the quantity, shown and hidden with it (the text alone when none).
    engine::GameObject* quantityBadge = nullptr;
    engine::ui::Image* selectionBgImg = nullptr;
    engine::ui::Image* boosterImg = nullptr;
    /// Background sprites: normal, stock empty, selected.
    std::string normalSprite = "holder_normal";
    std::string needBuySprite = "holder_buy";
    std::string selectedSprite = "holder_selected";
    /// The "+" badge shown while the stock is empty, and the check shown while selected.
    engine::GameObject* needBuyMark = nullptr;
    engine::GameObject* selectedMark = nullptr;
    bool isUse = false;

    /// Raised on every tap (the tutorial listens).
    static inline engine::Event<> clicked;

    virtual StatePrebooster::PreboosterType Type() const = 0;
    void OnClick();
    virtual void UpdateUI();
    void SetQuantity(int amount);
    virtual void ShowBuyBooster();
    virtual void SetupBuyData() = 0;
    virtual int GetAmount() const = 0;
    /// Takes one from the stock as play starts.
    virtual void OnUsed() = 0;

    void Start() override;
    void OnDestroy() override;

protected:
    void ShowQuantity(bool shown);
    engine::EventToken _countToken = 0;
};

class PreLightningHolder : public PreBoosterHolder {
public:
    StatePrebooster::PreboosterType Type() const override { return StatePrebooster::PreboosterType::Lightning; }
    void SetupBuyData() override;
    int GetAmount() const override;
    void OnUsed() override;
    void OnEnable() override;
    void OnDisable() override;
};

class PreTimeHolder : public PreBoosterHolder {
public:
    StatePrebooster::PreboosterType Type() const override { return StatePrebooster::PreboosterType::Time; }
    void SetupBuyData() override;
    int GetAmount() const override;
    void OnUsed() override;
    void OnEnable() override;
    void OnDisable() override;
};

/// The holders' locks: lightning from level index 14, extra time from 19.
class PreBoosterBlocker : public engine::Component {
public:
    static constexpr int LIGHTNING_UNLOCK_LEVEL = 14;
    static constexpr int TIME_UNLOCK_LEVEL = 19;

    engine::GameObject* blockLightning = nullptr;
    engine::GameObject* lightningPart = nullptr;
    engine::GameObject* blockTime = nullptr;
    engine::GameObject* timePart = nullptr;

    void UpdateUI();
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::EventToken _levelToken = 0;
};
