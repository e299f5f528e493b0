#include "boosters/BoosterManager.h"

#include <vector>

#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/DOVirtual.h"

namespace {

bool OnBoard(const GameManager& board, const DragableObject* d)
{
    for (const DragableObject* x : board.dragableObjects)
        if (x == d) return true;
    return false;
}

}  // namespace

bool BoosterManager::CanUseBooster() const
{
    const GameManager* board = GameManager::Find();
    return board && !board->isSpawning && board->pairCount > 0;
}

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
        return free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    }
    for (DragableObject* d : board->dragableObjects)
        if (d && d != drag && d->index == drag->index && d->canUseForHint && !d->isMatching) return d;
    return nullptr;
}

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

    DragableObject* current = board->CurrentDragableObject();
    DragableObject* first = GetHintObject(current);
    if (!first) {
        AbortHint(*board);
        return;
    }
    first->isMatching = true;
    board->SetCurrentDragableObject(nullptr);

    DragableObject* other = current;
    if (!other) {
        other = GetHintObject(first);
        if (!other) {
            first->isMatching = false;
            AbortHint(*board);
            return;
        }
    }
    other->isMatching = true;
    first->PrepareDropToTarget();
    other->PrepareDropToTarget();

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
            GameManager::disablePause = false;
        }
        if (gm->currentState == GameManager::GamePlayState::play) gm->disableTouch = false;
    }).SetLink(this);
}

void BoosterManager::OnFreeze()
{
    GameManager* board = GameManager::Find();
    if (board && board->ClockController) board->ClockController->StartFreeze();
}
