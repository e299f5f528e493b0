// Carries out the boosters used during a level: the hint, which completes one pair by itself, and
// the freeze, which stops the clock. The in-level screen takes the booster from the count before
// it calls here.
//
// Scene set-up: one object in the main scene; reached through instance().
#pragma once

#include "framework/SingletonMono.h"

class DragableObject;
class GameManager;

class BoosterManager : public AFramework::SingletonMono<BoosterManager> {
public:
    /// Seconds (real time) between lifting a hinted pair and matching it.
    static constexpr float HINT_MATCH_DELAY = 0.5f;

    /// True while a lightning run strikes the board; the extra-time animation leaves touch alone
    /// then. No lightning run exists yet, so it stays false.
    bool UseLightning = false;

    /// The board is not dropping its pile and at least one pair is left.
    bool CanUseBooster() const;
    /// Lifts one pair and matches it half a second later: the picked object waiting for its twin
    /// with that twin, else a random object with its twin. Touch is off meanwhile. When no twin
    /// can be found the warning "Something wrong with HINT function" is logged, nothing is
    /// matched, touch comes back and the hint taken for this use is given back.
    void OnHint();
    /// The clock stops for ten seconds of play with its freeze effect.
    void OnFreeze();
    /// No `drag`: a random object of the board that is not already matching. Otherwise the first
    /// object in board order that is not `drag`, has its index, can be used for a hint and is not
    /// matching; null when there is none.
    DragableObject* GetHintObject(DragableObject* drag) const;

private:
    /// The hint found no pair: the board gets its touch back and the player the hint.
    void AbortHint(GameManager& board);
};
