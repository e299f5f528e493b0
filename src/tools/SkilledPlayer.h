// A simulated player of the board with a skill: it looks over the pile for as long as its skill
// takes to spot a pair, drags at its own speed, sometimes brings an object onto a look-alike or lets
// go beside the twin, digs when no pair is in sight, and reaches for the hint and the freeze as its
// skill says. It plays through the pointer only, like the built-in player whose board moves it
// replaces; the screens between levels stay that player's.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string_view>

#include "engine/core/Math.h"
#include "tools/SkillProfile.h"

namespace engine {
class GameObject;
class PointerScript;
}  // namespace engine
class DragableObject;
class GameManager;

namespace tools {

class SkilledPlayer {
public:
    struct Stats {
        int pairMoves = 0;     ///< objects brought onto their twin
        int wrongTwins = 0;    ///< objects brought onto a look-alike
        int dropsBeside = 0;   ///< objects let go beside the twin
        int digs = 0;          ///< objects moved aside while no pair was in sight
        int boostersUsed = 0;  ///< hints and freezes pressed
        int Mistakes() const { return wrongTwins + dropsBeside; }
    };

    /// `framesPerSecond`: the frame rate the pointer steps are fed at.
    SkilledPlayer(engine::PointerScript& pointer, SkillProfile skill, std::uint64_t seed, double framesPerSecond = 60);

    /// Taps a button of the in-level screen by name when a person could; true when it was tapped.
    std::function<bool(std::string_view button)> pressButton;

    /// One frame while the board takes moves and the pointer is free: waits out the current pause,
    /// or uses a booster, or queues the next move.
    void Play(GameManager& gm);
    /// Spends one frame of the current pause, when there is one: true then. The pause is the
    /// player looking at the board, so the caller may skip everything else that frame.
    bool TakePauseFrame();
    /// A new level begins: the booster choices and digs start over.
    void StartLevel();

    const Stats& stats() const { return _stats; }
    const SkillProfile& skill() const { return _skill; }

private:
    bool UseBooster(GameManager& gm);
    int Frames(double seconds);
    /// `seconds` varied at random by the skill's spread.
    double Vary(double seconds);
    int DragFrames(engine::Vec2 from, engine::Vec2 to);
    double Chance();

    engine::PointerScript& _pointer;
    SkillProfile _skill;
    std::mt19937_64 _rng;
    double _fps;
    int _waitFrames = 0;
    bool _looked = false;  ///< the pause to look over the pile is over: the next frame acts
    int _digsWithoutPair = 0;
    bool _frozeThisLevel = false;
    Stats _stats;
};

}  // namespace tools
