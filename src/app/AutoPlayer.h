// The built-in player: plays the game like a person, through the pointer only. It picks an
// object it can see, drags it across frames onto its twin and lets go there (sometimes it rests on
// the twin or taps it instead), at a human pace. Between levels it presses the buttons the screens
// offer (Play, Next, No thanks, Restart...), found by name and tapped where a person would tap them,
// and it reports one line per level. It uses the boosters as a careful player does: the freeze when
// the clock runs low, a hint after digging a while without a pair in sight, the pre-level boosters
// it holds; and it follows each booster lesson by tapping the lifted button.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
class PointerScript;
}  // namespace engine
class DragableObject;
class GameManager;
class StateManager;

namespace app {

class AutoPlayer {
public:
    struct LevelResult {
        int level = 0;        ///< the level number the player saw
        int pairs = 0;
        bool won = false;
        float seconds = 0;    ///< game seconds the level's clock ran
        int stars = 0;
    };

    AutoPlayer(engine::Engine& engine, engine::PointerScript& pointer, int levels, std::uint64_t seed);

    /// Called once per frame before it runs: looks at the game and queues pointer steps.
    void Tick();
    bool Done() const { return _finished >= _levels; }
    int won() const { return _won; }
    int lost() const { return _lost; }
    std::function<void(const LevelResult&)> onLevelEnd;
    /// Each button it presses between levels: the state (screen or popup) and the button's name.
    std::function<void(const std::string& state, const std::string& button)> onPress;
    /// When set, makes the moves on the board and uses the in-level boosters in place of the
    /// player's own, called on each frame the board would take a move; the screens between levels
    /// and the booster lessons stay this player's.
    std::function<void(GameManager&)> boardPlayer;
    /// Taps `button` of the state `state` when a person could tap it now; true when it was tapped.
    bool PressButton(const std::string& state, const std::string& button);

private:
    enum class Phase { BetweenLevels, Playing };
    void PlayMove(GameManager& gm);
    void FinishLevel(GameManager& gm, bool won);
    /// Presses the button the topmost popup (or the screen) offers, when one can be pressed.
    void PressWhatWaits(StateManager& sm);
    /// The shop's free coins when the home screen's badge says they are ready, a full piggy bank
    /// bought, and the store's confirmation answered; true when it pressed something.
    bool PressForTheEconomy(StateManager& sm, const std::string& top);
    /// In play: the freeze when the clock runs low, the hint after digging long without a pair.
    bool UseBoosterIfWise(GameManager& gm, StateManager& sm);
    /// On the pre-level popup: the lesson's lifted holder, else each booster in stock not yet chosen.
    bool PickPreboosters(StateManager& sm);
    void Press(engine::Vec2 spot, const std::string& state, const std::string& button);
    int RandomInt(int lo, int hi);

    engine::Engine& _engine;
    engine::PointerScript& _pointer;
    int _levels;
    int _finished = 0, _won = 0, _lost = 0;
    std::mt19937_64 _rng;
    Phase _phase = Phase::BetweenLevels;
    int _idleFrames = 0;       ///< frames to wait before the next move or press (the human pace)
    double _stuckSince = -1;   ///< real seconds since nothing could be pressed; −1 while pressing
    std::string _stuckOn;      ///< the state last reported as offering nothing
    int _levelPairs = 0;
    /// Digs (moves without a pair in sight) since the last pair or hint.
    int _digsWithoutPair = 0;
    bool _frozeThisLevel = false;
    static constexpr int HINT_AFTER_DIGS = 6;
    static constexpr float FREEZE_WHEN_LEFT = 0.2f;
    double _levelStartTime = 0;
    bool _lastWon = false;
    engine::WeakRef<GameManager> _gm;
    engine::WeakRef<StateManager> _sm;
};

}  // namespace app
