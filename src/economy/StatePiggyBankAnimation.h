// The short popup after a cleared level from the fifth on ("StatePiggyBankAnimation"): the level's
// coins fly into the piggy bank while its number counts up, or bounce off it when it is full, and
// then the star multiplier opens.
//
// Scene set-up: as for every popup, the object carries its Canvas; the layout sets the fields.
// Coins fly under CoinEffectParent, which lies between Back and Front, so a coin that drops through
// the slot disappears behind the pig's front.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "screens/GameState.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

class StatePiggyBankAnimation : public GameState {
public:
    // [SECTION] Scene data
    /// The number on the pig.
    engine::ui::Text* PiggyQuantity = nullptr;
    /// The pig's two halves and the plate of the number: each pulses as a coin lands.
    engine::ui::RectTransform* Front = nullptr;
    engine::ui::RectTransform* Back = nullptr;
    engine::ui::RectTransform* CoinTextHolder = nullptr;
    /// Template of one flying coin (pooled), and where flying coins live.
    engine::GameObject* Coin = nullptr;
    engine::GameObject* CoinEffectParent = nullptr;
    /// Where coins appear, above the pig's slot, inside the pig, and where bounced coins leave.
    engine::ui::RectTransform* LeftBorder = nullptr;
    engine::ui::RectTransform* OutsidePB = nullptr;
    engine::ui::RectTransform* InsidePB = nullptr;
    engine::ui::RectTransform* RightBorder = nullptr;
    /// The number shown when the animation starts.
    int quantityFrom = 0;

    static constexpr const char* FULL_TEXT = "FULL";
    /// Coins that fly in, and the coins each landing adds to the number.
    static constexpr int FLYING_COINS = 10;
    static constexpr int COINS_PER_BEAT = 5;
    /// Real seconds from the start to the star multiplier.
    static constexpr float SEQUENCE_SECONDS = 3.2f;

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    /// Coins in flight now (they go back to the pool when they land or leave).
    int CoinsInFlight() const { return static_cast<int>(_flying.size()); }

private:
    /// The timed steps of the filling or the full sequence, from now on.
    void RunSequence(bool full);
    void FlyIn();
    void BounceOff();
    void Beat(int n, bool full);
    /// A pooled coin at LeftBorder under CoinEffectParent; null without a template.
    engine::GameObject* SpawnCoin();
    void Release(engine::GameObject* coin);
    /// The point half-way between a and b raised by 250 units of the 1080-wide layout.
    static engine::Vec3 RaisedMidpoint(engine::Vec2 a, engine::Vec2 b);
    /// Where coins fly: CoinEffectParent's rectangle.
    engine::ui::RectTransform* CoinSpace() const;
    /// A marker's place in that space.
    engine::Vec2 PointOf(const engine::ui::RectTransform* mark) const;
    void StopSequence();

    std::vector<engine::GameObject*> _flying;
    bool _shown = false;
};
