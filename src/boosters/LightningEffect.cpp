/*
 * Plays a particle burst at a struck object and gives its own object back to the pool once the
 * burst has ended. SetTarget starts it, Update watches for the end, and the board's state changes
 * freeze it, wake it or cut it short. The _playing and _paused flags decide which of these
 * applies.
 */
#include "boosters/LightningEffect.h"

#include "board/DragableObject.h"
#include "engine/render/ParticleBurst.h"
#include "framework/GPoolManager.h"

void LightningEffect::Awake()
{
    // A copy from the pool carries its template's pointer: take the burst of this object.
    partSys = GetComponent<engine::ParticleBurst>();
}

void LightningEffect::OnEnable()
{
    _stateToken = GameManager::OnChangeGamePlayState += [this](GameManager::GamePlayState p, GameManager::GamePlayState c) {
        OnStateChanged(p, c);
    };
}

void LightningEffect::OnDisable()
{
    // The object is reused by the pool, so the subscription and both flags must not survive into
    // its next use.
    GameManager::OnChangeGamePlayState -= _stateToken;
    _stateToken = 0;
    _playing = false;
    _paused = false;
}

void LightningEffect::SetTarget(DragableObject* drag)
{
    target = drag;
    if (drag) transform().SetPosition(drag->transform().position());
    _paused = false;
    if (partSys) {
        // The burst may still be disabled from an earlier pause.
        partSys->SetEnabled(true);
        partSys->Play();
    }
    _playing = true;
}

void LightningEffect::Update()
{
    // While paused the burst is disabled, and that must not be taken for its end.
    if (!_playing || _paused) return;
    if (!partSys || !partSys->IsPlaying()) {
        _playing = false;
        ReturnToPool();
    }
}

void LightningEffect::OnStateChanged(GameManager::GamePlayState prev, GameManager::GamePlayState current)
{
    using State = GameManager::GamePlayState;
    if (!gameObject()->activeInHierarchy()) return;
    if (prev == State::play && current == State::pause && _playing) {
        _paused = true;
        if (partSys) partSys->SetEnabled(false);  // the burst is simulated in its Update
    } else if (prev == State::pause && current == State::play && _paused) {
        _paused = false;
        if (partSys) partSys->SetEnabled(true);
    } else if (current == State::none) {
        _playing = false;
        _paused = false;
        // Read before the reference is cleared on the next line.
        DragableObject* struck = target.Get();
        target = nullptr;
        // The object is already off the board list; only the pool still has to take it back.
        if (struck && struck->gameObject()->activeSelf())
            if (auto* pool = AFramework::GPoolManager::instance()) pool->Despawn(struck->gameObject());
        ReturnToPool();
    }
}

void LightningEffect::ReturnToPool()
{
    // Leaving during a pause would otherwise hand a disabled burst back to the pool.
    if (partSys) partSys->SetEnabled(true);
    if (auto* pool = AFramework::GPoolManager::instance()) pool->Despawn(gameObject());
}
