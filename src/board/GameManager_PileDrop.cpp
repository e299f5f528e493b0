// GameManager, the pile drop: the chain lowered into view, the pairs made from the catalogue and
// released from the chain's end, and the board emptied back into the pool.
#include "board/GameManager.h"

#include <vector>

#include "board/BoardFeedback.h"
#include "board/DragableObject.h"
#include "board/ObjectLoader.h"
#include "board/SpecialPack.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "framework/ExtensionMethods.h"
#include "framework/GPoolManager.h"
#include "services/FirebaseRemoteConfigMgr.h"

using engine::GameObject;
using engine::Log;
using engine::Vec3;
namespace tw = engine::tween;
namespace ph = engine::physics;

// [SECTION] The pile drop

engine::Routine GameManager::SpawnDragableObject(int objectCount, int startIndex, int specificPackIndex, int step)
{
    isSpawning = true;
    co_await engine::WaitForSeconds(0.1f);

    // The chain hangs straight, one unit per link, at rest.
    for (size_t k = 0; k < Piles.size(); ++k) {
        ph::Rigidbody* body = Piles[k];
        if (!body) continue;
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->transform().SetRotation(engine::Quat::Identity());
        if (k > 0 && Piles[k - 1]) body->transform().SetPosition(Piles[k - 1]->transform().position() + Vec3{0, -1, 0});
    }
    co_await engine::WaitForSeconds(0.1f);

    if (PileParent) PileParent->SetActive(true);
    if (!Piles.empty() && Piles[0]) {
        ph::Rigidbody* head = Piles[0];
        head->transform().SetPosition(OriginalPilePos);
        tw::Tween lower = MovePileTo(ToPilePos, 0.5f, 0);
        // A named awaitable: g++ 12 destroys a capturing lambda twice when it is built inside the
        // co_await expression itself.
        engine::WaitWhile lowering([lower] { return lower.IsActive(); });
        co_await lowering;
    }
    co_await engine::WaitForSeconds(0.3f);

    _dropLoop = BoardFeedback::Current().PlayEffectLoop("icon_drop_1", 1);
    for (int i = 0; i < objectCount; ++i) {
        Spawn(i, startIndex, specificPackIndex);
        Spawn(i, startIndex, specificPackIndex);
    }
    if (FirebaseRemoteConfigMgr::ukraineHeart) {
        int heartIndex = static_cast<int>(dragableObjects.size()) / 2 + 1;
        SpecialSpawn(heartIndex);
        SpecialSpawn(heartIndex);
    }
    co_await engine::NextFrame();

    AFramework::ExtensionMethods::Shuffle(dragableObjects);
    co_await engine::NextFrame();

    // Two objects leave the pile per frame; the chain is shaken after each.
    for (size_t k = 0; k < dragableObjects.size(); ++k) {
        if (dragableObjects[k]) Release(dragableObjects[k]);
        if (k % 2 == 0) co_await engine::NextFrame();
        if (PileHead) {
            Vec3 dir = Vec3{1, 0, 0} * engine::Random::Range(-400.0f, 400.0f) +
                       Vec3{0, 0, 1} * engine::Random::Range(-400.0f, 400.0f);
            if (dir.Length() > 1e-5f) PileHead->AddForce(dir.Normalized() * 400.0f, ph::ForceMode::Force);
        }
        BoardFeedback::Current().Haptic(BoardFeedback::HapticTypes::LightImpact);
    }

    StopDropLoop();
    MovePileTo(OriginalPilePos, 0.5f, 0.3f).OnComplete([this] {
        if (PileParent) PileParent->SetActive(false);
        isSpawning = false;
        UpdatePairCount();
    });
}

tw::Tween GameManager::MovePileTo(Vec3 to, float duration, float delay)
{
    ph::Rigidbody* head = Piles.empty() ? nullptr : Piles[0];
    if (!head) return {};
    std::vector<ph::Rigidbody*> links = Piles;
    // The leading body is moved as a kinematic body would be, dragging the links, which are kept
    // awake while it moves.
    return tw::DOTween::To([head] { return head->transform().position(); },
                           [head, links](Vec3 v) {
                               head->MovePosition(v);
                               for (ph::Rigidbody* link : links)
                                   if (link) link->WakeUp();
                           },
                           to, duration)
        .SetDelay(delay)
        .SetTarget(&head->transform());
}

void GameManager::StopDropLoop()
{
    if (GameObject* loop = _dropLoop.Get()) engine::Scene::Active().Destroy(loop);
    _dropLoop = nullptr;
}

void GameManager::FinishDrop()
{
    StopDropLoop();
    if (!Piles.empty() && Piles[0]) {
        tw::DOKill(Piles[0]->transform());
        Piles[0]->transform().SetPosition(OriginalPilePos);
    }
    if (PileParent) PileParent->SetActive(false);
    isSpawning = false;
}

void GameManager::AddToBoard(GameObject* copy, int index, int specificPackIndex)
{
    DragableObject* d = copy->GetComponent<DragableObject>();
    if (!d) {
        d = copy->AddComponent<DragableObject>();
        d->OnFirstSpawn(specificPackIndex);
    } else {
        d->SetFromSpecificPackIndex(specificPackIndex);
    }
    d->InitStep1(index);
    dragableObjects.push_back(d);
}

void GameManager::Spawn(int i, int startIndex, int specificPackIndex)
{
    ObjectLoader* loader = ObjectLoader::instance();
    if (!loader) return;
    int storedIndex = i;
    GameObject* prefab = loader->TemplateFor(i, startIndex, specificPackIndex, &storedIndex);
    if (!prefab) return;
    GameObject* copy = AFramework::GPoolManager::instance()->Spawn(prefab);
    if (!copy) return;
    AddToBoard(copy, storedIndex, specificPackIndex);
}

void GameManager::SpecialSpawn(int i)
{
    ObjectLoader* loader = ObjectLoader::instance();
    SpecialPack* packs = loader ? loader->_specialPack : nullptr;
    if (!packs || packs->PackCount() <= SpecialPack::HEART_PACK_INDEX ||
        packs->_packs[SpecialPack::HEART_PACK_INDEX].objectList.empty()) {
        Log::Warning("GameManager: no heart pack to spawn the heart pair from");
        return;
    }
    GameObject* prefab = packs->_packs[SpecialPack::HEART_PACK_INDEX].objectList[0];
    GameObject* copy = AFramework::GPoolManager::instance()->Spawn(prefab);
    if (!copy) return;
    AddToBoard(copy, i, SpecialPack::HEART_PACK_INDEX);
}

void GameManager::Release(DragableObject* d)
{
    Vec3 at = PileHead ? PileHead->transform().position() : ToPilePos;
    d->InitStep2(at, {}, PileHead, false);
}

Vec3 GameManager::GetRandomPosInBound(int index) const
{
    float x = engine::Random::Range(-5.0f, 5.0f);
    float y = 2 + static_cast<float>(index) * 0.02f;
    float z = engine::Random::Range(BotLimit() + 8, TopLimit()) - 3;
    return {x, y, z};
}

void GameManager::ClearObjectOnBoard()
{
    auto* pool = AFramework::GPoolManager::instance();
    for (DragableObject* d : dragableObjects)
        if (d && pool) pool->Despawn(d->gameObject());
    dragableObjects.clear();
}
