// GameManager, the pile drop: the chain lowered into view, the pairs made from the catalogue and
// released from the chain's end, and the board emptied back into the pool.
#include "board/GameManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/BoardFeedback.h"
#include "board/DragableObject.h"
#include "board/ObjectLoader.h"
#include "board/ObjectTemplates.h"
#include "board/SpecialPack.h"
#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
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

namespace {

// The pour's spread: a jittered grid over the play area, one cell per object of a layer, and as
// many layers as the area needs (a loose layer holds one object per POUR_FOOTPRINT square units of
// the play area), never more than three: a bigger pile packs its layers closer.
constexpr float POUR_FOOTPRINT = 1.5f;
constexpr int POUR_MAX_LAYERS = 3;
constexpr float POUR_INSET = 0.8f;   // a piece's half-width off the walls
constexpr float POUR_JITTER = 0.7f;  // share of a cell a spot may wander
// Where a layer's pieces are let go: just over the layers below, so they settle in place.
constexpr float POUR_LAND_HEIGHT = 1.3f;
constexpr float POUR_LAYER_RISE = 0.8f;
// Flight time: a little longer for the far end of the board.
constexpr float POUR_SECONDS = 0.3f;
constexpr float POUR_SECONDS_PER_UNIT = 0.03f;
// How far along from the spout to its spot a piece enters: a wide pour, not a single jet.
constexpr float POUR_WIDTH = 0.55f;
// Pieces leave this high over the floor (about their resting size on screen), a unit beyond
// where the top edge of the view meets that height.
constexpr float POUR_FROM_HEIGHT = 2.8f;
constexpr float POUR_FROM_BEYOND = 1.0f;

}  // namespace

// [SECTION] The pile drop

engine::Routine GameManager::SpawnDragableObject(int objectCount, int startIndex, int specificPackIndex, int step)
{
    isSpawning = true;
    engine::StartRoutine(this, BuildTemplatesAhead(objectCount, startIndex, specificPackIndex));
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

    // Two objects leave the pile per frame, each to its own spot of the spread; the chain is
    // shaken after each.
    std::vector<Vec3> spots = PourTargets(static_cast<int>(dragableObjects.size()));
    for (size_t k = 0; k < dragableObjects.size(); ++k) {
        if (dragableObjects[k]) Release(dragableObjects[k], k < spots.size() ? spots[k] : Vec3{0, POUR_LAND_HEIGHT, 0});
        if (k % 2 == 0) co_await engine::NextFrame();
        if (PileHead) {
            Vec3 dir = Vec3{1, 0, 0} * engine::Random::Range(-400.0f, 400.0f) +
                       Vec3{0, 0, 1} * engine::Random::Range(-400.0f, 400.0f);
            if (dir.Length() > 1e-5f) PileHead->AddForce(dir.Normalized() * 400.0f, ph::ForceMode::Force);
        }
        BoardFeedback::Current().Haptic(BoardFeedback::HapticTypes::LightImpact);
    }

    // The chain goes back while the last flights reach the pile; the drop is over once both are.
    _chainHome = false;
    tw::Tween back = MovePileTo(OriginalPilePos, 0.5f, 0.3f).OnComplete([this] { _chainHome = true; });
    if (!back.IsActive()) _chainHome = true;
    engine::WaitWhile settling([this] {
        if (!_chainHome) return true;
        for (DragableObject* d : dragableObjects)
            if (d && d->IsPouring()) return true;
        return false;
    });
    co_await settling;

    StopDropLoop();
    if (PileParent) PileParent->SetActive(false);
    isSpawning = false;
    UpdatePairCount();
    _restSaveRoutine = engine::StartRoutine(this, SaveWhenPileRests());
}

engine::Routine GameManager::BuildTemplatesAhead(int objectCount, int startIndex, int specificPackIndex)
{
    // A template builds in about a tenth of a millisecond; the chain takes about a second to come
    // down, which is time enough at two a frame for the largest board.
    constexpr int PER_FRAME = 2;
    for (int i = 0; i < objectCount; ++i) {
        if (i % PER_FRAME == 0) co_await engine::NextFrame();
        // The pile is out (its copies built what they needed) or the level was left.
        if (!isSpawning || !dragableObjects.empty()) co_return;
        ObjectLoader* loader = ObjectLoader::instance();
        if (!loader) co_return;
        ObjectTemplates::Build(loader->TemplateFor(i, startIndex, specificPackIndex));
    }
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

void GameManager::Release(DragableObject* d, Vec3 spot)
{
    // Out of the chain's end, beyond the top of the view, and across the board to its spot. The
    // chain sways as it is shaken: it moves the pour from side to side, but the pour always
    // starts out of sight.
    Vec3 spout = PileHead ? PileHead->transform().position() : ToPilePos;
    float beyond = spout.z;
    if (CameraMain) {
        const float depth = CameraMain->transform().position().y - POUR_FROM_HEIGHT;
        beyond = CameraMain->ScreenToWorldPoint({0, static_cast<float>(engine::Screen::height), depth}).z + POUR_FROM_BEYOND;
    }
    Vec3 from{engine::Lerp(spout.x, spot.x, POUR_WIDTH), POUR_FROM_HEIGHT, std::max(spout.z, beyond)};
    float reach = Vec3::Distance({from.x, 0, from.z}, {spot.x, 0, spot.z});
    d->PourIn(from, spot, POUR_SECONDS + POUR_SECONDS_PER_UNIT * reach);
}

std::vector<Vec3> GameManager::PourTargets(int count) const
{
    std::vector<Vec3> spots;
    if (count <= 0) return spots;
    float x0 = LeftLimit() + POUR_INSET, x1 = RightLimit() - POUR_INSET;
    float z0 = BotLimit() + POUR_INSET, z1 = TopLimit() - POUR_INSET;
    if (x1 < x0) x0 = x1 = (x0 + x1) * 0.5f;
    if (z1 < z0) z0 = z1 = (z0 + z1) * 0.5f;
    const float width = x1 - x0, depth = z1 - z0;

    const float area = std::max(RightLimit() - LeftLimit(), 1.0f) * std::max(TopLimit() - BotLimit(), 1.0f);
    const int perLayerMax = std::max(1, static_cast<int>(area / POUR_FOOTPRINT));
    const int layers = std::min(POUR_MAX_LAYERS, (count + perLayerMax - 1) / perLayerMax);
    const int perLayer = (count + layers - 1) / layers;
    // The grid takes the area's shape: about as many columns per unit as rows.
    int cols = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<float>(perLayer) * std::max(width, 0.1f) /
                                                                  std::max(depth, 0.1f)))));
    cols = std::min(cols, perLayer);
    const int rows = (perLayer + cols - 1) / cols;
    const float cellW = width / static_cast<float>(cols), cellD = depth / static_cast<float>(rows);

    std::vector<int> cells(static_cast<size_t>(cols * rows));
    spots.reserve(static_cast<size_t>(count));
    for (int layer = 0; layer < layers && static_cast<int>(spots.size()) < count; ++layer) {
        // Each layer takes its own cells in its own order, so the layers' gaps fall apart.
        for (size_t c = 0; c < cells.size(); ++c) cells[c] = static_cast<int>(c);
        for (size_t c = cells.size(); c > 1; --c)
            std::swap(cells[c - 1], cells[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(c)))]);
        const float y = POUR_LAND_HEIGHT + POUR_LAYER_RISE * static_cast<float>(layer);
        for (int k = 0; k < perLayer && static_cast<int>(spots.size()) < count; ++k) {
            const int cell = cells[static_cast<size_t>(k)];
            const float cx = x0 + (static_cast<float>(cell % cols) + 0.5f) * cellW;
            const float cz = z0 + (static_cast<float>(cell / cols) + 0.5f) * cellD;
            const float jx = engine::Random::Range(-0.5f, 0.5f) * POUR_JITTER * cellW;
            const float jz = engine::Random::Range(-0.5f, 0.5f) * POUR_JITTER * cellD;
            spots.push_back({std::clamp(cx + jx, x0, x1), y, std::clamp(cz + jz, z0, z1)});
        }
    }
    return spots;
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
