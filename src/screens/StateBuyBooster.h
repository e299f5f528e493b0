// The buy-booster popup ("BuyBooster"): sells a pack of one booster for coins. Opened by the
// in-level hint and freeze buttons and by the pre-level booster holders, which fill the offer with
// SetUpData first. While it is open over a running level the board is paused.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/routine/Routine.h"
#include "screens/GameState.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

struct BoosterInfo;

class StateBuyBooster : public GameState {
public:
    enum class Booster : std::int32_t { lightning = 0, time = 1, hint = 2, freeze = 3 };

    // [SECTION] Scene data
    engine::ui::Text* title = nullptr;
    engine::ui::Text* description = nullptr;
    /// "x" and the pack size.
    engine::ui::Text* amountToBuy = nullptr;
    /// The price in coins.
    engine::ui::Text* coinToBuy = nullptr;
    engine::ui::Image* icon = nullptr;

    // [SECTION] The offer
    /// The reward run on purchase (grants the boosters and logs the purchase).
    std::function<void()> action;
    /// The price in coins.
    int coin = 0;

    /// Fills the offer: `amount` boosters of `info` for `coin` coins, `action` granting them.
    void SetUpData(int coin, int amount, const BoosterInfo& info, std::function<void()> action);

    void OnEnter(bool isAnim) override;
    /// Too few coins: the shop opens over the offer. Otherwise the reward runs at once, the coins
    /// go with the counter's animation and the popup closes 0.1 s after it.
    void OnBuyClicked();
    void OnCloseClicked();
    /// Over the in-level screen with the board paused: play resumes.
    void CheckInGame();

private:
    engine::Routine C_CloseAfterPurchase();
};
