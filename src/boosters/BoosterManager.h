// Carries out the four boosters: the hint, which completes one pair by itself, and the freeze,
// which stops the clock (the in-level screen takes the booster from the count before it calls
// here); and the two chosen on the pre-level popup, fired when play starts: lightning, which
// strikes away up to five pairs, and extra time, which adds a minute once the pile has landed.
//
// Scene set-up: one object in the main scene; reached through instance().
#pragma once

#include <vector>

#include "board/GameManager.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Sequence.h"
#include "framework/SingletonMono.h"

class DragableObject;
class PreBoosterHolder;

class BoosterManager : public AFramework::SingletonMono<BoosterManager> {
public:
    /// Seconds (real time) between lifting a hinted pair and matching it.
    static constexpr float HINT_MATCH_DELAY = 0.5f;

    /// Seconds (real time) from the start of play to the lightning run and to the extra minute.
    static constexpr float LIGHTNING_START_DELAY = 0.1f;
    static constexpr float EXTRA_TIME_START_DELAY = 0.5f;
    /// Seconds (game time) between two strikes.
    static constexpr float STRIKE_INTERVAL = 0.2f;
    /// A run goes on to a next pair only while it has struck at most this many objects.
    static constexpr int MAX_STRIKES_BEFORE_NEXT_PAIR = 9;
    /// Seconds (real time) a struck object stays before it goes back to the pool.
    static constexpr float STRUCK_OBJECT_LIFETIME = 0.1f;
    static constexpr float LIGHTNING_VOLUME = 0.48f;

    /// The strike effect's template (a LightningEffect with its burst); made on Awake when none.
    engine::GameObject* lightningEffect = nullptr;
    /// The pre-level boosters chosen for the next start of play, in the order they were chosen.
    std::vector<PreBoosterHolder*> preboosterInUse;
    /// True from the start of a lightning run until it finishes; the extra-time animation leaves
    /// touch alone then.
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

    // [SECTION] Pre-level boosters
    /// A holder is kept at most once.
    void AddPrebooster(PreBoosterHolder* holder);
    void RemovePrebooster(PreBoosterHolder* holder);
    /// The board's play-state changes: none to play fires the chosen boosters; a pause suspends the
    /// lightning run and play resumes it; leaving the level cancels the pending starts and the run.
    void OnStateChanged(GameManager::GamePlayState prev, GameManager::GamePlayState current);
    /// Each chosen holder takes one from its stock and its booster starts; the list empties.
    void UsePreBooster();
    void OnLightning();
    void OnExtraTime();
    /// Strikes the board object at `index`: the sound, the effect on it, off the board list at
    /// once, back to the pool a tenth of a second later.
    void LightningStrike(int index);
    /// A lightning run exists (started or waiting for its start).
    bool HasLightningRun() const { return engine::IsRunning(_lightningRun); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine C_Lightning();
    void CancelPreboosters();
    /// The hint found no pair: the board gets its touch back and the player the hint.
    void AbortHint(GameManager& board);

    engine::RoutineHandle _lightningRun;
    engine::tween::Sequence delayedLightning;
    engine::tween::Sequence delayedExtraTime;
    engine::EventToken _stateToken = 0;
};
