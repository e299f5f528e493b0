// GameManager, the pointer and the match: the per-frame step, the pick, the grab, the drag
// follow, the hover check, the pair rule and the match sequence.
#include "board/GameManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "board/BoardFeedback.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "boosters/TutorialManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/GPoolManager.h"
#include "screens/StateGame.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;
using engine::Vec3;
namespace tw = engine::tween;
namespace ph = engine::physics;

namespace {

constexpr const char* DRAGABLE_TAG = "Dragable";
constexpr float PICK_RAY_LENGTH = 20;
constexpr float PICK_SPHERE_RADIUS = 0.4f;

// The match's second half (0.3 s): the pair flies together on a short arc, accelerating, and
// touches at CONTACT of it; then both squash against each other, flash and pop, gone at its end
// where the burst takes over.
constexpr float MATCH_PART_SECONDS = 0.3f;
constexpr float MATCH_CONTACT = 0.6f;
constexpr float MATCH_ARC = 0.5f;
constexpr float MATCH_STRETCH = 0.22f;  // along the flight, at the contact
constexpr float MATCH_SQUASH = 0.7f;    // along the flight, at the deepest
constexpr float MATCH_BULGE = 1.25f;    // across it
constexpr float MATCH_FLASH = 1.6f;     // extra brightness of the tint at the flash's peak

/// The local axis of t that lies most along the world's x: the axis the pair meets along.
int AxisAlongWorldX(const engine::Transform& t)
{
    const Vec3 axes[3] = {t.right(), t.up(), t.forward()};
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(axes[i].x) > std::fabs(axes[best].x)) best = i;
    return best;
}

engine::MeshRenderer* RendererOf(DragableObject& d)
{
    auto* r = d.GetComponent<engine::MeshRenderer>();
    return r ? r : d.gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
}

/// Half the piece's width along a local axis, at a given scale.
float HalfWidth(DragableObject& d, int axis, Vec3 scale)
{
    engine::MeshRenderer* r = RendererOf(d);
    if (!r || !r->mesh) return 0.5f * scale.x;
    Vec3 lo, hi;
    r->mesh->Bounds(lo, hi);
    const float ext[3] = {std::max(-lo.x, hi.x) * scale.x, std::max(-lo.y, hi.y) * scale.y, std::max(-lo.z, hi.z) * scale.z};
    return ext[axis];
}

/// side +1: the piece that parted to m + (1, 0, 0); −1: the other. onContact runs once, when the
/// two touch.
tw::Tweener<float> MatchFlight(DragableObject& d, float side, Vec3 m, Vec3 scale, std::function<void()> onContact)
{
    engine::Transform* t = &d.transform();
    engine::MeshRenderer* renderer = RendererOf(d);
    const engine::Color tint = renderer ? renderer->tint : engine::Color::White();
    engine::WeakRef<engine::MeshRenderer> rendererRef = renderer;
    // Read when the flight starts: by then the piece has turned back to its rest rotation.
    struct Start {
        bool read = false;
        int axis = 0;
        float touch = 0.5f;
        Vec3 from;
    };
    auto start = std::make_shared<Start>();
    DragableObject* piece = &d;
    auto setter = [t, side, m, scale, start, piece, rendererRef, tint, contact = std::move(onContact)](float s) mutable {
        if (!start->read) {
            start->read = true;
            start->axis = AxisAlongWorldX(*t);
            start->from = t->position();
            start->touch = HalfWidth(*piece, start->axis, scale);
        }
        Vec3 touching = m + Vec3{side * start->touch, 0, 0};
        Vec3 p;
        float along = 1, across = 1, flash = 0;
        if (s < MATCH_CONTACT) {
            float u = s / MATCH_CONTACT;
            float e = u * u;  // faster and faster into each other
            p = Vec3::LerpUnclamped(start->from, touching, e);
            p.y += MATCH_ARC * std::sin(u * engine::PI);
            along = 1 + MATCH_STRETCH * e;
            across = 1 - 0.4f * MATCH_STRETCH * e;
        } else {
            if (contact) {
                auto once = std::move(contact);
                contact = nullptr;
                once();
            }
            float k = (s - MATCH_CONTACT) / (1 - MATCH_CONTACT);
            p = Vec3::LerpUnclamped(touching, m, k);
            // Squash flat against the twin in the first half, then pop: a swell and gone.
            float q = std::min(1.0f, k * 2);
            q = 1 - (1 - q) * (1 - q);
            along = engine::LerpUnclamped(1 + MATCH_STRETCH, MATCH_SQUASH, q);
            across = engine::LerpUnclamped(1 - 0.4f * MATCH_STRETCH, MATCH_BULGE, q);
            if (k > 0.5f) {
                float j = (k - 0.5f) * 2;
                float pop = (1 - j * j) * (1 + 0.35f * j);
                along *= pop;
                across *= pop;
                // The outline goes with the piece, not after it.
                if (piece->_outline) piece->_outline->OutlineWidth = DragableObject::OUTLINE_WIDTH * (1 - j);
            }
            flash = std::sin(std::min(1.0f, k * 1.6f) * engine::PI);
        }
        t->SetPosition(p);
        Vec3 local{across, across, across};
        (start->axis == 0 ? local.x : start->axis == 1 ? local.y : local.z) = along;
        t->SetLocalScale(Vec3::Scale(scale, local));
        if (engine::MeshRenderer* r = rendererRef.Get()) {
            float f = 1 + MATCH_FLASH * flash;
            r->tint = {tint.r * f, tint.g * f, tint.b * f, tint.a};
        }
    };
    return tw::DOTween::To([] { return 0.0f; }, std::move(setter), 1.0f, MATCH_PART_SECONDS)
        .SetEase(tw::Ease::Linear)
        .SetTarget(t)
        .OnKill([rendererRef, tint] {
            if (engine::MeshRenderer* r = rendererRef.Get()) r->tint = tint;
        });
}

/// Lower bound first: when the range is empty the lower bound wins.
float ClampLowerWins(float v, float lo, float hi)
{
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

// [SECTION] The per-frame step

void GameManager::Update()
{
    if (disableTouch || isSpawning || forceDisableTouch) return;
    engine::Input& input = engine::Input::Current();
    const float dt = engine::Time::Current().deltaTime;

    // A press taken by a button of the interface never reaches the board.
    if (input.PointerDown() && !input.PointerOverUI()) {
        GameObject* picked = GetClickedObject();
        target = picked;
        if (TutorialManager* tut = TutorialManager::Find()) {
            tut->KillTutorialMainSequence();
            if (tut->HandImage) tut->HandImage->SetEnabled(false);
        }
        DragableObject* d = picked ? picked->GetComponent<DragableObject>() : nullptr;
        if (d) {
            BoardFeedback::Current().PlayEffect("Pop Sound", 1);
            if (CheckMatch(d, nullptr)) return;
            if (_currentDragableObject) _currentDragableObject->EndDrag(false);
            _currentDragableObject = nullptr;
            StartDrag();
        }
    }

    if (input.PointerUp()) {
        if (currentLevel == 0) {
            tw::DOVirtual::DelayedCall(0.1f, [] {
                if (TutorialManager* tut = TutorialManager::Find()) tut->PlayAnimHand();
            }).SetTarget(this);
        }
        _mouseState = false;
        if (_currentDragableObject) _currentDragableObject->EnableDrag();
        if (CheckMatch(_currentSelectedObject, nullptr)) return;
    }

    SpinHeld();

    if (currentLevel != 0 && !isSpawning) {
        if (ClockController) ClockController->Tick(dt);
        intersTimeCounter += dt;
    }

    DragFollow();
}

void GameManager::SpinHeld()
{
    if (_currentDragableObject) _currentDragableObject->Spin();
}

bool GameManager::CheckMousePositionInsideScene(Vec2 p)
{
    return p.x > 0 && p.x < CheckMousePosition_CreenSize.x && p.y > 0 && p.y < CheckMousePosition_CreenSize.y;
}

GameObject* GameManager::GetClickedObject()
{
    Vec2 p = engine::Input::Current().PointerPosition();
    if (!CheckMousePositionInsideScene(p) || !CameraMain) return nullptr;

    GameObject* rayResult = nullptr;
    ph::RaycastHit hit;
    if (ph::Physics::Raycast(CameraMain->ScreenPointToRay(p), hit, PICK_RAY_LENGTH, layerMask) && hit.gameObject() &&
        hit.gameObject()->CompareTag(DRAGABLE_TAG))
        rayResult = hit.gameObject();

    // A finger is wider than a ray: whatever lies within a small sphere at the floor counts too.
    Vec3 floorPoint = CameraMain->ScreenToWorldPoint({p.x, p.y, CameraMain->transform().position().y});
    std::vector<ph::Collider*> near = ph::Physics::OverlapSphere(floorPoint, PICK_SPHERE_RADIUS, layerMask);
    if (near.empty()) return rayResult;
    if (!rayResult) return near[0]->gameObject();
    return rayResult;
}

void GameManager::StartDrag()
{
    _mouseState = true;
    if (CameraMain) screenSpace = CameraMain->WorldToScreenPoint({0, DRAGABLE_HEIGHT, 0});
    GameObject* t = target.Get();
    _currentDragableObject = t ? t->GetComponent<DragableObject>() : nullptr;
    if (_currentDragableObject) _currentDragableObject->OnDrag();
}

void GameManager::DragFollow()
{
    DragableObject* held = _currentDragableObject;
    Vec2 p = engine::Input::Current().PointerPosition();
    if (!held || !_mouseState || !CheckMousePositionInsideScene(p) || !CameraMain) return;

    Vec3 w = CameraMain->ScreenToWorldPoint({p.x, p.y, screenSpace.z});
    float x = ClampLowerWins(w.x, LeftLimit() + 3, RightLimit() - 3);
    float z = ClampLowerWins(w.z, BotLimit() + 3, TopLimit() - 3);

    const float dt = engine::Time::Current().deltaTime;
    Vec3 q = held->transform().position();
    // Only capped from above: the body is frozen while held, so this is what it takes along when
    // it is let go.
    Vec3 velocity{std::min((x - q.x) * dt * 1000, 20.0f), std::min((DRAGABLE_HEIGHT - q.y) * dt * 1000, 10.0f),
                  std::min((z - q.z) * dt * 1000, 20.0f)};
    if (held->rig) held->rig->SetVelocity(velocity);
    held->transform().SetPosition({x, DRAGABLE_HEIGHT, z});

    CheckAndMatch();
}

bool GameManager::CheckAndMatch()
{
    GameObject* c = GetClickedObject();
    target = c;
    DragableObject* candidate = c ? c->GetComponent<DragableObject>() : nullptr;
    if (!candidate) return false;

    if (_currentSelectedObject) {
        if (_currentSelectedObject == candidate) {
            if (currentDelay >= defaultDelay) {
                candidate->OnSelect();
                CheckMatch(candidate, nullptr);
            } else {
                currentDelay += engine::Time::Current().deltaTime;
            }
            return false;
        }
        _currentSelectedObject->OnDeselect(false);
    }
    currentDelay = 0;
    _currentSelectedObject = candidate;
    // The twin shows at once that letting go here makes the pair.
    DragableObject* held = _currentDragableObject;
    if (held && candidate != held && !candidate->isMatching && candidate->name() == held->name()) candidate->OnHoverTwin();
    return false;
}

void GameManager::OnPointerUp()
{
    if (_currentDragableObject) _currentDragableObject->EnableDrag();
}

// [SECTION] Pairs

bool GameManager::CheckMatch(DragableObject* drag, std::function<void()> onDoneCallback)
{
    DragableObject* held = _currentDragableObject;
    if (!drag || !held) return false;
    if (drag->isMatching || held->isMatching || drag == held) return false;
    // Copies of one template share its name: names decide pairs.
    if (drag->name() != held->name()) return false;
    Match(drag, nullptr, std::move(onDoneCallback));
    return true;
}

void GameManager::Match(DragableObject* dragable0, DragableObject* dragable2, std::function<void()> onDoneCallback)
{
    if (!dragable0) return;
    dragable0->isMatching = true;
    if (!dragable2) dragable2 = _currentDragableObject;
    if (!dragable2 || dragable2 == dragable0) {
        Log::Error("GameManager.Match: no second object to match with");
        dragable0->isMatching = false;
        return;
    }
    dragable2->isMatching = true;
    _currentDragableObject = nullptr;
    if (TutorialManager* tut = TutorialManager::Find()) tut->SetIsStartTutorial(false);

    if (_currentSelectedObject) {
        if (_currentSelectedObject != dragable0 && !_currentSelectedObject->isMatching) {
            _currentSelectedObject->OnDeselect(false);
            _currentSelectedObject = nullptr;
        } else if (_currentSelectedObject == dragable0 || _currentSelectedObject == dragable2) {
            // Leaving the board: forget it without touching its matching outline, so that a
            // later release cannot match a copy recycled into the next level.
            _currentSelectedObject = nullptr;
        }
    }

    if (dragable0->meshCollider) dragable0->meshCollider->SetEnabled(false);
    if (dragable2->meshCollider) dragable2->meshCollider->SetEnabled(false);
    std::erase(dragableObjects, dragable0);
    std::erase(dragableObjects, dragable2);
    dragable2->OnDropToTarget();
    dragable0->OnDropToTarget();

    disablePause = true;

    Vec3 m = (dragable0->transform().position() + dragable2->transform().position()) * 0.5f;
    Vec3 scale = dragable0->OriginScale() * 1.5f;
    tw::DOMove(dragable2->transform(), m + Vec3{1, 0, 0}, 0.3f);
    tw::DOMove(dragable0->transform(), m - Vec3{1, 0, 0}, 0.3f);
    tw::DOScale(dragable2->transform(), scale, 0.3f);
    tw::DOScale(dragable0->transform(), scale, 0.3f);

    // Back together at m: a short arc, the touch (where the pair's sound lands), a squash, a
    // flash and a pop into the burst.
    MatchFlight(*dragable2, 1, m, scale, nullptr).SetDelay(MATCH_PART_SECONDS);
    engine::WeakRef<GameObject> go0 = dragable0->gameObject();
    engine::WeakRef<GameObject> go2 = dragable2->gameObject();
    MatchFlight(*dragable0, -1, m, scale, [] { BoardFeedback::Current().PlayEffect("Appear_01", 0.45f); })
        .SetDelay(MATCH_PART_SECONDS)
        .OnComplete([this, go0, go2] {
            if (auto* pool = AFramework::GPoolManager::instance()) {
                if (go0) pool->Despawn(go0.Get());
                if (go2) pool->Despawn(go2.Get());
            }
            BoardFeedback::Current().Haptic(BoardFeedback::HapticTypes::MediumImpact);
            disablePause = false;
            OnDragableObjectsRemove(false);
        });

    tw::DOVirtual::DelayedCall(2 * MATCH_PART_SECONDS, [this, m, cb = std::move(onDoneCallback)] {
        if (ParticleSystem) ParticleSystem->transform().SetPosition(m);
        if (StateGame* sg = LiveStateGame()) sg->OnMatch(m);
        if (ParticleSystem) ParticleSystem->Play();
        if (cb) cb();
    }).SetTarget(this);
}
