#include "board/DragableObject.h"

#include "board/GameManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

using engine::Vec3;
using engine::physics::RigidbodyConstraints;
namespace tw = engine::tween;

namespace {

constexpr const char* DRAGABLE_TAG = "Dragable";
constexpr const char* WALL_TAG = "Wall";

// The pour: a low arc, so the piece keeps about its resting size on screen; it lands softly,
// keeping a little of its heading and half its turn.
constexpr float POUR_ARC = 0.45f;
constexpr float POUR_TURN_MIN = 120, POUR_TURN_MAX = 300;  // degrees per second
constexpr float POUR_LAND_SPEED = 0.5f;
constexpr float POUR_LAND_DROP = 1.5f;

// The twin under the held piece: its outline comes in fast, then breathes between full and a
// thinner, lighter line.
constexpr float TWIN_PULSE_IN = 0.08f;
constexpr float TWIN_PULSE_HALF = 0.16f;
constexpr float TWIN_PULSE_THIN = 0.55f;

}  // namespace

DragableObject::DragableObject(const DragableObject& o)
    : engine::Cloneable<DragableObject>(o),
      index(o.index),
      isFlying(false),
      canUseForHint(o.canUseForHint),
      originRot(o.originRot),
      originScale(o.originScale),
      isTutorial(o.isTutorial),
      isMatching(false),
      fromSpecificPackIndex(o.fromSpecificPackIndex)
{
}

// [SECTION] Set-up

void DragableObject::TakeOutline()
{
    if (_outline) return;
    _outline = GetComponent<engine::Outline>();
    if (!_outline && gameObject()) _outline = gameObject()->GetComponentInChildren<engine::Outline>(true);
}

void DragableObject::OnFirstSpawn(int specificPackIndex)
{
    TakeOutline();
    const engine::Screen::Rect& safe = engine::Screen::safeArea;
    bool notched = static_cast<float>(engine::Screen::height) != safe.height && GameManager::isPhone;
    float deviceFactor = notched ? SCALE_NOTCHED : SCALE_FULL_SCREEN;
    originScale = transform().localScale() * deviceFactor;
    originRot = transform().localEulerAngles();
    fromSpecificPackIndex = specificPackIndex;
}

void DragableObject::InitStep1(int i)
{
    canUseForHint = true;
    isMatching = false;
    index = i;
    // A recycled copy may still carry the moves of its last level (a flight cut short by leaving).
    _pouring = false;
    tw::DOKill(transform());
    transform().SetLocalScale(originScale);

    rig = GetComponent<engine::physics::Rigidbody>();
    if (!rig) rig = gameObject()->AddComponent<engine::physics::Rigidbody>();
    meshCollider = GetComponent<engine::physics::MeshCollider>();
    if (!meshCollider) {
        meshCollider = gameObject()->AddComponent<engine::physics::MeshCollider>();
        auto* renderer = GetComponent<engine::MeshRenderer>();
        if (!renderer) renderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
        if (renderer && renderer->mesh)
            meshCollider->SetMesh(renderer->mesh);
        else
            engine::Log::Warning("Board piece " + name() + " has no mesh for its collider");
        meshCollider->SetConvex(true);
    }

    rig->SetConstraints(RigidbodyConstraints::FreezeAll);
    rig->SetDetectCollisions(true);
    gameObject()->SetLayer(DRAGABLE_LAYER);
    gameObject()->SetTag(DRAGABLE_TAG);
    rig->SetVelocity({});
    rig->SetDrag(1);
    rig->SetAngularDrag(10);
    rig->SetUseGravity(true);
    meshCollider->SetEnabled(true);
    meshCollider->SetIsTrigger(false);
    gameObject()->SetActive(false);
}

void DragableObject::InitStep2(Vec3 pos, Vec3 rot, engine::physics::Rigidbody* pileHead, bool isTutorial)
{
    TakeOutline();
    if (_outline) {
        _outline->OutlineWidth = 0;
        engine::WeakRef<engine::Outline> outline = _outline;
        tw::DOVirtual::DelayedCall(0.1f, [outline] {
            if (outline) outline->SetEnabled(false);
        }).SetTarget(_outline);
    }

    gameObject()->SetActive(true);
    if (rig) rig->SetConstraints(RigidbodyConstraints::None);
    transform().SetPosition(pos);

    if (pileHead) {
        Vec3 up = pileHead->transform().up();
        Vec3 u = up.Length() > 1e-5f ? up.Normalized() : Vec3{};
        if (rig) rig->SetVelocity(Vec3{0, 0, -8} - u * 10.0f);
        transform().SetLocalScale(originScale * 0.3f);
        tw::DOScale(transform(), originScale, 0.3f);
    }
}

void DragableObject::PourIn(Vec3 from, Vec3 to, float seconds)
{
    InitStep2(from, {}, nullptr, false);
    _pouring = true;
    // Out of every collision while it flies: it passes over the walls and the pile.
    if (rig) {
        rig->SetDetectCollisions(false);
        rig->SetConstraints(RigidbodyConstraints::FreezeAll);
    }
    transform().SetLocalScale(originScale * 0.3f);
    tw::DOScale(transform(), originScale, 0.3f);

    Vec3 axis{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f)};
    axis = axis.Length() > 1e-3f ? axis.Normalized() : Vec3{0, 1, 0};
    const float turn = engine::Random::Range(POUR_TURN_MIN, POUR_TURN_MAX);
    const engine::Quat start = transform().rotation();
    const Vec3 heading = Vec3{to.x - from.x, 0, to.z - from.z}.Normalized();
    engine::Transform* t = &transform();
    tw::DOTween::To([] { return 0.0f; },
                    [t, from, to, axis, turn, start, seconds](float s) {
                        // Fast over the floor, slowing over its spot; the height on a low arc.
                        float ahead = 1 - (1 - s) * (1 - s);
                        Vec3 p = Vec3::LerpUnclamped(from, to, ahead);
                        p.y = engine::LerpUnclamped(from.y, to.y, s) + POUR_ARC * 4 * s * (1 - s);
                        t->SetPositionAndRotation(p, engine::Quat::AngleAxis(turn * seconds * s, axis) * start);
                    },
                    1.0f, std::max(seconds, 0.01f))
        .SetEase(tw::Ease::Linear)
        .SetTarget(t)
        .OnKill([this, heading, axis, turn] {
            EndPour(heading * POUR_LAND_SPEED + Vec3{0, -POUR_LAND_DROP, 0}, axis * (turn * engine::DEG2RAD * 0.5f));
        });
}

void DragableObject::EndPour(Vec3 velocity, Vec3 angularVelocity)
{
    if (!_pouring) return;
    _pouring = false;
    if (!rig) return;
    rig->SetDetectCollisions(true);
    rig->SetConstraints(RigidbodyConstraints::None);
    rig->SetVelocity(velocity);
    rig->SetAngularVelocity(angularVelocity);
}

// [SECTION] Holding and letting go

void DragableObject::OutlineOn()
{
    if (!_outline) return;
    _outline->SetEnabled(true);
    if (GameManager* gm = GameManager::instance()) _outline->OutlineColor = gm->Blue;
}

tw::Tweener<float>& DragableObject::OutlineWidthTo(float w, float d)
{
    _tweener.Kill();
    if (!_outline) {
        _tweener = {};
        return _tweener;
    }
    engine::Outline* outline = _outline;
    _tweener = tw::DOTween::To([outline] { return outline->OutlineWidth; },
                               [outline](float v) { outline->OutlineWidth = v; }, w, d)
                   .SetTarget(outline);
    return _tweener;
}

void DragableObject::SetTrigger(bool on)
{
    if (meshCollider) meshCollider->SetIsTrigger(on);
}

void DragableObject::OnDrag()
{
    OutlineOn();
    OutlineWidthTo(OUTLINE_WIDTH, 0.5f);

    gameObject()->SetLayer(LIFTED_LAYER);
    isFlying = false;
    SetTrigger(true);
    if (rig) rig->SetConstraints(RigidbodyConstraints::FreezeAll);

    // Lifted and a little bigger, with a small overshoot: it reads as held over a dense pile.
    tw::DOKill(transform());
    tw::DOScale(transform(), originScale * HELD_SCALE, 0.2f).SetEase(tw::Ease::OutBack).OnComplete([this] {
        SetTrigger(false);
    });
}

void DragableObject::EndDrag(bool isObjectSlot1)
{
    tw::DOKill(transform());
    engine::Outline* outline = _outline;
    OutlineWidthTo(0, 0.2f).OnComplete([outline] { outline->SetEnabled(false); });

    if (!isObjectSlot1) isFlying = true;
    gameObject()->SetLayer(DRAGABLE_LAYER);
    SetTrigger(true);
    tw::DOVirtual::DelayedCall(3.0f, [this] { isFlying = false; }).SetTarget(this);

    if (rig) {
        rig->SetUseGravity(true);
        rig->SetConstraints(RigidbodyConstraints::None);
        rig->AddTorque({0, 20, 0}, engine::physics::ForceMode::Force);
    }

    tw::DOKill(transform());
    tw::DOScale(transform(), originScale, 0.2f).OnComplete([this] { SetTrigger(false); });
}

void DragableObject::EnableDrag() { gameObject()->SetLayer(DRAGABLE_LAYER); }

// [SECTION] Candidate feedback

void DragableObject::OnHoverTwin()
{
    if (!_outline) return;
    OutlineOn();
    GameManager* gm = GameManager::instance();
    const engine::Color blue = gm ? gm->Blue : _outline->OutlineColor;
    const engine::Color light = engine::Color::LerpUnclamped(blue, engine::Color::White(), 0.55f);
    engine::Outline* outline = _outline;
    OutlineWidthTo(OUTLINE_WIDTH, TWIN_PULSE_IN).OnComplete([this, outline, blue, light] {
        // One tween drives the width and the colour, so the next transition's kill stops both.
        _tweener = tw::DOTween::To([] { return 0.0f; },
                                   [outline, blue, light](float k) {
                                       outline->OutlineWidth = OUTLINE_WIDTH * engine::Lerp(1, TWIN_PULSE_THIN, k);
                                       outline->OutlineColor = engine::Color::LerpUnclamped(blue, light, k);
                                   },
                                   1.0f, TWIN_PULSE_HALF)
                       .SetEase(tw::Ease::InOutSine)
                       .SetLoops(-1, tw::LoopType::Yoyo)
                       .SetTarget(outline);
    });
}

void DragableObject::OnSelect()
{
    GameManager* gm = GameManager::instance();
    DragableObject* held = gm ? gm->CurrentDragableObject() : nullptr;
    if (!_outline) return;
    if (held && held->name() == name()) {
        OutlineOn();
        _tweener.Kill();
        if (_outline->OutlineWidth > 0) {
            // Already showing from the hover: settle at full width rather than blink out and in.
            OutlineWidthTo(OUTLINE_WIDTH, 0.1f);
            return;
        }
        _outline->OutlineWidth = 0;
        OutlineWidthTo(OUTLINE_WIDTH, 0.1f).SetDelay(0.18f);
    } else {
        // Only the colour: a wrong candidate shows red once its outline is on, without showing it.
        if (gm) _outline->OutlineColor = gm->Red;
    }
}

void DragableObject::OnDeselect(bool isMouseUp)
{
    engine::Outline* outline = _outline;
    OutlineWidthTo(0, 0.2f).OnComplete([outline] { outline->SetEnabled(false); });
}

// [SECTION] Matching

void DragableObject::PrepareDropToTarget()
{
    OutlineOn();
    OutlineWidthTo(OUTLINE_WIDTH, 0.3f);
    canUseForHint = false;
    if (rig) {
        rig->SetConstraints(RigidbodyConstraints::FreezeRotation);
        rig->SetUseGravity(false);
        rig->SetVelocity({});
    }
    SetTrigger(true);
    tw::DOMoveY(transform(), 4, 0.3f);
}

void DragableObject::OnDropToTarget()
{
    OutlineOn();
    tw::DOKill(transform());
    OutlineWidthTo(OUTLINE_WIDTH, 0.2f);

    gameObject()->SetLayer(LIFTED_LAYER);
    if (rig) {
        rig->SetConstraints(RigidbodyConstraints::FreezeRotation);
        rig->SetUseGravity(false);
        rig->SetVelocity({});
    }
    SetTrigger(true);

    tw::DOKill(transform());
    tw::DOScale(transform(), originScale, 0.2f);
    tw::DORotate(transform(), originRot, 0.3f, tw::RotateMode::Fast);
}

// [SECTION] Per frame and bounds

void DragableObject::Spin()
{
    transform().SetRotation(engine::Quat::AngleAxis(2.0f, {0, 1, 0}) * transform().rotation());
}

bool DragableObject::IsOut() const
{
    if (!gameObject()->activeInHierarchy()) return false;
    GameManager* gm = GameManager::instance();
    if (!gm) return false;
    Vec3 p = transform().position();
    if (p.x > gm->RightLimit()) return true;
    if (p.x < gm->LeftLimit()) return true;
    if (p.z > gm->TopLimit()) return true;
    if (p.z < gm->BotLimit()) return true;
    return p.y < -10;
}

void DragableObject::Relocate()
{
    if (rig) rig->SetVelocity({});
    if (GameManager* gm = GameManager::instance()) transform().SetPosition(gm->GetRandomPosInBound(100));
}

void DragableObject::FreezePosition()
{
    if (rig) rig->SetConstraints(RigidbodyConstraints::FreezeAll);
    gameObject()->SetLayer(DRAGABLE_LAYER);
}

void DragableObject::ResetRotation()
{
    transform().SetEulerAngles(originRot);
    transform().SetLocalScale(originScale * 0.8f);
}

// [SECTION] Contacts

void DragableObject::ContactWith(const engine::GameObject* other)
{
    if (!other || !other->CompareTag(WALL_TAG) || !isFlying) return;
    isFlying = false;
    if (rig) rig->SetVelocity({});
}

void DragableObject::OnCollisionEnter(const engine::physics::Collision& c) { ContactWith(c.gameObject); }

void DragableObject::OnTriggerEnter(engine::physics::Collider* other)
{
    ContactWith(other ? other->gameObject() : nullptr);
}
