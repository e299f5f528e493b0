// The coin counter: the coin icon with the balance beside it, at the top of the home screen and of
// the popups that deal in coins. A gain bursts up to ten copies of the icon out of the container,
// flies them into the icon and then counts the number up; a spend counts it down. Input is shielded
// while either runs. Screens reach it through GameServiceHub::AnimateChangeGem, never directly.
//
// Scene set-up: on an inactive object add StaticCoinPart, then a GameServiceLinker; set `amount`,
// `target` (the icon: a plain picture, since flying coins are copies of it), `parent` (the container
// the coins burst from, at its anchored origin) and `coinShiny`; then activate. The counter's button
// calls ToShop().
#pragma once

#include <functional>
#include <string_view>

#include "economy/IGameService.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace AFramework {
class UIShiny;
}

class StaticCoinPart : public engine::Component, public IGameService {
public:
    /// At most this many coins fly, whatever the gain.
    static constexpr int MAX_FLYING_COINS = 10;
    /// Coins scatter to whole layout units in [-SCATTER, SCATTER) on each axis.
    static constexpr int SCATTER = 150;
    /// Seconds a count of the number takes (real time).
    static constexpr float COUNT_SECONDS = 0.3f;
    /// Seconds the icon's shine takes.
    static constexpr float SHINE_SECONDS = 1.0f;
    static constexpr std::string_view COIN_SOUND = "Coin Fountain";

    /// scene: the balance.
    engine::ui::Text* amount = nullptr;
    /// scene: the coin icon: the template of flying coins and the point they fly to.
    engine::ui::RectTransform* target = nullptr;
    /// scene: the shine over the icon after a gain.
    AFramework::UIShiny* coinShiny = nullptr;
    /// scene: where flying coins appear (at its anchored origin) and fly in.
    engine::ui::RectTransform* parent = nullptr;
    /// False while an animation owns the number: balance notifications leave it alone.
    bool _ableToChange = true;

    /// Raises the input shield, adds volume to the balance first if asked, and plays the gain
    /// (volume ≥ 0) or spend animation; at its end shows the balance, invokes callBack and lowers
    /// the shield. The counter does not check the balance: spending callers do. The animation runs
    /// to its end even if the counter is hidden meanwhile; if the counter is destroyed, callBack
    /// is dropped (its screens are gone).
    void AnimateChangeGem(int volume, bool addCoinBeforeAnimation, std::function<void()> callBack = {});
    /// Shows the stored balance unless an animation owns the number.
    void UpdateUI();
    /// Shows the stored balance.
    void UpdateCoinQuantity();
    /// Shows `volume`.
    void SetCoinQuantity(int volume);
    /// The counter's button: opens the shop.
    void ToShop();

    /// Animations started and not yet ended.
    int RunningAnimations() const { return _running; }

    GameServiceData GetServiceData() override { return {&typeid(StaticCoinPart), this}; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Static, with the counter by weak reference: the sequences outlive a hidden counter and must
    // notice a destroyed one.
    static engine::Routine C_Increase(engine::WeakRef<StaticCoinPart> self, int volume, std::function<void()> callBack);
    static engine::Routine C_Decrease(engine::WeakRef<StaticCoinPart> self, int volume, std::function<void()> callBack);
    static engine::Routine C_Count(engine::WeakRef<StaticCoinPart> self, int start, int volume);
    static void Finish(engine::WeakRef<StaticCoinPart> self, bool shine, const std::function<void()>& callBack);
    void LaunchCoins(int volume);

    engine::EventToken _gemToken = 0;
    bool _subscribed = false;
    int _running = 0;
};
