/*
 * Carries out boosters on the board that GameManager::Find() returns. OnHint picks two objects
 * through GetHintObject, marks them as matching and hands them to the board's Match after a delay.
 * The pre-level boosters wait as holders in preboosterInUse until the board goes from none to
 * play; UsePreBooster then empties the list and schedules a delayed start for each type. Lightning
 * runs as a routine whose handle, _lightningRun, is shared by the start, pause, resume and cancel
 * code. Touch is locked while a hint or a strike run is under way, so their ends have to hand it
 * back.
 */
#include "boosters/BoosterManager.h"

#include <vector>

#include <algorithm>

#include "board/BoardFeedback.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/DOVirtual.h"
#include "boosters/LightningEffect.h"
#include "framework/GPoolManager.h"
#include "screens/PreBoosterHolder.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace {

// Compares addresses only and never looks inside the listed objects, so null entries in the list
// do no harm.
bool OnBoard(const GameManager& board, const DragableObject* d)
{
    for (const DragableObject* x : board.dragableObjects)
        if (x == d) return true;
    return false;
}

}  // namespace

bool BoosterManager::CanUseBooster() const
{
    // With no board the answer is false, so callers need no check of their own.
    const GameManager* board = GameManager::Find();
    return board && !board->isSpawning && board->pairCount > 0;
}

// Two uses in one: without `drag` it supplies the first object of a pair, with `drag` it supplies
// the twin. It marks nothing itself; the caller sets isMatching, or the same object could be
// returned again.
DragableObject* BoosterManager::GetHintObject(DragableObject* drag) const
{
    GameManager* board = GameManager::Find();
    if (!board) return nullptr;
    if (!drag) {
        // An object already flying to its twin cannot be handed out again.
        std::vector<DragableObject*> free;
        for (DragableObject* d : board->dragableObjects)
            if (d && !d->isMatching) free.push_back(d);
        if (free.empty()) return nullptr;
        // free.size() is not a valid index, so this relies on the upper bound of Range being
        // exclusive. The empty list has been ruled out just above.
        return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    }
    // `drag` has the same index as its twin, so without the `d != drag` test an object could be
    // paired with itself.
    for (DragableObject* d : board->dragableObjects)
        if (d && d != drag && d->index == drag->index && d->canUseForHint && !d->isMatching) return d;
    return nullptr;
}

// Undoes the two locks that OnHint takes before it searches. It knows nothing of the objects, so a
// caller that has already set isMatching must clear it first.
void BoosterManager::AbortHint(GameManager& board)
{
    engine::Log::Warning("Something wrong with HINT function");
    board.disableTouch = false;
    GameManager::disablePause = false;
    GameData::IncreaseHint(1);
}

void BoosterManager::OnHint()
{
    GameManager* board = GameManager::Find();
    if (!board) return;
    board->disableTouch = true;
    // A pause in the half second before the match would find touch switched back on under it.
    GameManager::disablePause = true;
    if (DragableObject* selected = board->CurrentSelectedObject(); selected && !selected->isMatching) {
        selected->OnDeselect(false);
        board->SetCurrentSelectedObject(nullptr);
    }

    // With an object of index 3 picked, `first` becomes its twin and `other` the picked object.
    // With nothing picked, `first` is a random object and `other` is looked up as its twin.
    DragableObject* current = board->CurrentDragableObject();
    DragableObject* first = GetHintObject(current);
    if (!first) {
        AbortHint(*board);
        return;
    }
    // Marked before the delay begins, so that another search in the meantime passes over it.
    first->isMatching = true;
    // The board lets go of the picked object, but `current` still points to it and it becomes the
    // second half of the pair below.
    board->SetCurrentDragableObject(nullptr);

    DragableObject* other = current;
    if (!other) {
        other = GetHintObject(first);
        if (!other) {
            // The random object had no usable twin; left marked, it would be skipped by later
            // searches.
            first->isMatching = false;
            AbortHint(*board);
            return;
        }
    }
    other->isMatching = true;
    first->PrepareDropToTarget();
    other->PrepareDropToTarget();

    // Half a second passes before the match, and the board or the objects may be destroyed in it.
    // Weak references let the callback find that out instead of using dead pointers.
    engine::WeakRef<GameManager> boardRef = board;
    engine::WeakRef<DragableObject> firstRef = first, otherRef = other;
    engine::tween::DOVirtual::DelayedCall(HINT_MATCH_DELAY, [boardRef, firstRef, otherRef] {
        GameManager* gm = boardRef.Get();
        if (!gm) return;
        DragableObject* a = otherRef.Get();
        DragableObject* b = firstRef.Get();
        // The level may have been left meanwhile (the app sent to the background and the board
        // cleared): only a pair still on the board is matched.
        if (a && b && OnBoard(*gm, a) && OnBoard(*gm, b)) {
            gm->Match(a, b, nullptr);
        } else {
            // No match takes place on this path, so the pause lock taken by OnHint is released
            // here.
            GameManager::disablePause = false;
        }
        // In a state other than play, touch is left as that state has set it.
        if (gm->currentState == GameManager::GamePlayState::play) gm->disableTouch = false;
    }).SetLink(this);
}

void BoosterManager::OnFreeze()
{
    GameManager* board = GameManager::Find();
    if (board && board->ClockController) board->ClockController->StartFreeze();
}

// [SECTION] Pre-level boosters

void BoosterManager::Awake()
{
    // A template supplied by the scene is kept as it is.
    if (lightningEffect) return;
    // The shipped strike: a short cold burst of sparks.
    lightningEffect = gameObject()->scene()->CreateGameObject("LightningEffect", gameObject());
    auto* burst = lightningEffect->AddComponent<engine::ParticleBurst>();
    burst->count = 70;
    burst->speedMin = 3;
    burst->speedMax = 10;
    burst->lifeMin = 0.3f;
    burst->lifeMax = 0.6f;
    burst->sizeMin = 0.25f;
    burst->sizeMax = 0.55f;
    burst->gravity = -2;
    burst->palette = {{0.75f, 0.9f, 1.0f}, {0.45f, 0.7f, 1.0f}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.95f, 0.55f}};
    // Added after the burst because LightningEffect looks up the ParticleBurst on its own object
    // in Awake.
    lightningEffect->AddComponent<LightningEffect>();
    // The template stays inactive; LightningStrike spawns copies of it from the pool.
    lightningEffect->SetActive(false);
}

void BoosterManager::OnEnable()
{
    _stateToken = GameManager::OnChangeGamePlayState += [this](GameManager::GamePlayState p, GameManager::GamePlayState c) {
        OnStateChanged(p, c);
    };
}

void BoosterManager::OnDisable()
{
    GameManager::OnChangeGamePlayState -= _stateToken;
    _stateToken = 0;
}

void BoosterManager::AddPrebooster(PreBoosterHolder* holder)
{
    if (!holder) return;
    // A holder added twice would otherwise have OnUsed called twice at the start of one level.
    if (std::find(preboosterInUse.begin(), preboosterInUse.end(), holder) == preboosterInUse.end())
        preboosterInUse.push_back(holder);
}

void BoosterManager::RemovePrebooster(PreBoosterHolder* holder)
{
    std::erase(preboosterInUse, holder);
}

void BoosterManager::OnStateChanged(GameManager::GamePlayState prev, GameManager::GamePlayState current)
{
    using State = GameManager::GamePlayState;
    // The order of the branches matters little except for none: a change from pause to none lands
    // in the cancelling branch, not in the resuming one.
    if (prev == State::none && current == State::play) {
        UsePreBooster();
    } else if (current == State::none && prev != State::none) {
        // Leaving the level (from a pause, or the board cleared under a running level): nothing of
        // the boosters may reach the next one.
        CancelPreboosters();
    } else if (prev == State::play && current == State::pause) {
        // This also covers a run still waiting for its start. The change back to play may then
        // start it before its delay is over, and the delayed call later finds nothing suspended
        // and does nothing.
        if (engine::IsRunning(_lightningRun)) engine::SuspendRoutine(_lightningRun);
    } else if (prev == State::pause && current == State::play) {
        if (engine::IsSuspended(_lightningRun)) engine::ResumeRoutine(_lightningRun);
    }
}

void BoosterManager::CancelPreboosters()
{
    // The pending starts go first, so neither can fire for a level that has been left.
    delayedLightning.Kill();
    delayedExtraTime.Kill();
    if (engine::IsRunning(_lightningRun)) {
        engine::StopRoutine(_lightningRun);
        // A run stopped half-way never reaches its end: its flag and the touch lock go with it.
        UseLightning = false;
    }
    _lightningRun = {};
}

void BoosterManager::UsePreBooster()
{
    // A holder destroyed with its popup is skipped; its booster was never taken.
    std::vector<PreBoosterHolder*> chosen;
    // Swapping empties the member before a holder is called, so a holder added or removed during
    // the loop changes the next start's list and not the one being walked.
    chosen.swap(preboosterInUse);
    for (PreBoosterHolder* holder : chosen) {
        if (!holder || !holder->IsAlive()) continue;
        holder->OnUsed();
        // A type other than Lightning is treated as extra time, so a new type needs its own branch
        // here.
        if (holder->Type() == StatePrebooster::PreboosterType::Lightning)
            OnLightning();
        else
            OnExtraTime();
    }
}

void BoosterManager::OnExtraTime()
{
    // A second call restarts the wait rather than adding the time twice.
    delayedExtraTime.Kill();
    delayedExtraTime = engine::tween::DOVirtual::DelayedCall(EXTRA_TIME_START_DELAY, [] {
        // The screen is looked up when the delay ends, not when it is set. Without one, the
        // seconds go straight to the board's clock.
        StateManager* states = StateManager::Find();
        if (::StateGame* game = states ? states->StateGame : nullptr) {
            game->OnUsePreboosterTime();
        } else if (GameManager* board = GameManager::Find(); board && board->ClockController) {
            engine::Log::Warning("BoosterManager: no in-level screen for the extra-time token");
            board->ClockController->AddTime(::StateGame::PREBOOSTER_TIME_SECONDS);
        }
    });
    delayedExtraTime.SetLink(this);
}

void BoosterManager::OnLightning()
{
    // There is one handle for the run, so an earlier run is stopped before its handle is
    // overwritten.
    if (engine::IsRunning(_lightningRun)) engine::StopRoutine(_lightningRun);
    // Made now, started a tenth of a second later: held suspended meanwhile, so a pause or a
    // departure in between treats it as the run it is.
    _lightningRun = engine::StartRoutine(this, C_Lightning());
    engine::SuspendRoutine(_lightningRun);
    delayedLightning.Kill();
    delayedLightning = engine::tween::DOVirtual::DelayedCall(LIGHTNING_START_DELAY, [this] {
        GameManager* board = GameManager::Find();
        // Paused meanwhile: the resume starts it.
        if (board && board->currentState == GameManager::GamePlayState::pause) return;
        // If the run was cancelled meanwhile, the handle is empty and nothing starts.
        if (engine::IsSuspended(_lightningRun)) engine::ResumeRoutine(_lightningRun);
    });
    delayedLightning.SetLink(this);
}

// Strikes the front object, waits, then strikes the first remaining object with the same index,
// and repeats. The board can vanish during a wait, so the pointer is looked up again after each
// co_await before it is used.
engine::Routine BoosterManager::C_Lightning()
{
    // The first step runs when the routine is made, before its start: wait for that start.
    co_await engine::NextFrame{};
    UseLightning = true;
    co_await engine::WaitWhile([] {
        GameManager* b = GameManager::Find();
        return b && b->isSpawning;
    });
    GameManager* board = GameManager::Find();
    if (board) {
        board->disableTouch = true;
        int strikes = 0;
        while (board && !board->dragableObjects.empty()) {
            DragableObject* first = board->dragableObjects.front();
            // Read before the strike, because the strike takes the object off the list. A null
            // entry gives -1.
            const int pairIndex = first ? first->index : -1;
            LightningStrike(0);
            ++strikes;
            co_await engine::WaitForSeconds(STRIKE_INTERVAL);
            board = GameManager::Find();
            if (!board) break;
            // A resume from a pause gives the board its touch back: the run keeps it off.
            board->disableTouch = true;
            // The search starts from 0 again because the erased front entry has shifted the
            // others, and the list may have changed during the wait.
            for (size_t i = 0; i < board->dragableObjects.size(); ++i) {
                DragableObject* d = board->dragableObjects[i];
                if (d && d->index == pairIndex) {
                    LightningStrike(static_cast<int>(i));
                    ++strikes;
                    co_await engine::WaitForSeconds(STRIKE_INTERVAL);
                    board = GameManager::Find();
                    if (board) board->disableTouch = true;
                    break;
                }
            }
            // Full pairs bring the count to 2, 4, 6, 8 and 10. At 8 the run goes on, at 10 it
            // exceeds 9 and stops, so five full pairs are struck at most.
            if (strikes > MAX_STRIKES_BEFORE_NEXT_PAIR) break;
        }
    }
    // Handle and flag are cleared before the board is told, so code reacting to the removal no
    // longer sees a lightning run.
    _lightningRun = {};
    UseLightning = false;
    board = GameManager::Find();
    if (board) {
        if (board->currentState == GameManager::GamePlayState::play) board->disableTouch = false;
        // The strikes erase from the board's list directly; the board is told once, after the last
        // of them.
        board->OnDragableObjectsRemove(true);
    }
}

void BoosterManager::LightningStrike(int index)
{
    GameManager* board = GameManager::Find();
    // An index out of range is ignored without sound or effect.
    if (!board || index < 0 || index >= static_cast<int>(board->dragableObjects.size())) return;
    BoardFeedback::Current().PlayEffect("Game Efx Lightning", LIGHTNING_VOLUME);
    DragableObject* drag = board->dragableObjects[static_cast<size_t>(index)];
    // Erased at once, so the object cannot be chosen for a hint or a second strike while it waits
    // to be despawned. Entries behind it move down by one.
    board->dragableObjects.erase(board->dragableObjects.begin() + index);
    if (!drag) return;
    // The board must not go on holding an object that is about to return to the pool.
    if (board->CurrentDragableObject() == drag) board->SetCurrentDragableObject(nullptr);
    if (board->CurrentSelectedObject() == drag) board->SetCurrentSelectedObject(nullptr);
    auto* pool = AFramework::GPoolManager::instance();
    if (pool && lightningEffect) {
        if (engine::GameObject* fx = pool->Spawn(lightningEffect))
            if (auto* effect = fx->GetComponent<LightningEffect>()) effect->SetTarget(drag);
    }
    engine::WeakRef<DragableObject> struck = drag;
    engine::tween::DOVirtual::DelayedCall(STRUCK_OBJECT_LIFETIME, [struck] {
        // When the level is left, LightningEffect may already have despawned the object. The
        // inactive check prevents a second despawn.
        DragableObject* d = struck.Get();
        // The level may have been left and the object taken back already.
        if (!d || !d->gameObject()->activeSelf()) return;
        if (auto* p = AFramework::GPoolManager::instance()) p->Despawn(d->gameObject());
    }).SetLink(this);
}
