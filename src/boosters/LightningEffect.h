// The lightning strike on one board object: a burst of blue-white sparks at the object, which
// returns itself to the pool when it has burnt out. It freezes with the board's pause, and a level
// left meanwhile takes the effect and its struck object away at once.
//
// Scene set-up: on the lightning template, with a ParticleBurst on the same object (the booster
// manager makes such a template when the scene gives none).
#pragma once

#include "board/GameManager.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleBurst;
}
class DragableObject;

class LightningEffect : public engine::Cloneable<LightningEffect> {
public:
    engine::ParticleBurst* partSys = nullptr;
    engine::WeakRef<DragableObject> target;

    /// Records the struck object, moves to it and plays.
    void SetTarget(DragableObject* drag);
    void OnStateChanged(GameManager::GamePlayState prev, GameManager::GamePlayState current);
    /// Paused with the board: the sparks hang still until play goes on.
    bool IsPaused() const { return _paused; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReturnToPool();

    bool _playing = false;
    bool _paused = false;
    engine::EventToken _stateToken = 0;
};
