// The built-in player: plays the game like a person, through the pointer only. It picks an
// object it can see, drags it across frames onto its twin and lets go there (sometimes it rests on
// the twin or taps it instead), at a human pace. Where a result or home screen would need a tap it
// does what that screen's button does, and it reports one line per level.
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

private:
    enum class Phase { Waiting, Playing, LevelOver };
    void PlayMove(GameManager& gm);
    /// The object the view meets first at d's place on screen (d itself when it is in sight);
    /// null when d is off screen.
    engine::GameObject* TopAt(DragableObject* d, engine::Vec2& screen) const;
    void FinishLevel(GameManager& gm, bool won);
    void MoveOn(GameManager& gm, bool won);
    int RandomInt(int lo, int hi);

    engine::Engine& _engine;
    engine::PointerScript& _pointer;
    int _levels;
    int _finished = 0, _won = 0, _lost = 0;
    std::mt19937_64 _rng;
    Phase _phase = Phase::Waiting;
    int _idleFrames = 0;       ///< frames to wait before the next move (the human pace)
    int _waitFrames = 0;       ///< frames since a level ended, for the hand-over
    int _levelPairs = 0;
    double _levelStartTime = 0;
    bool _lastWon = false;
    engine::WeakRef<GameManager> _gm;
    engine::WeakRef<StateManager> _sm;
};

}  // namespace app
