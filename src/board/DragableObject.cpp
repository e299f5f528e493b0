#include "board/DragableObject.h"

#include "board/GameManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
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
    if (_Outline) return;
    _Outline = GetComponent<engine::Outline>();
    if (!_Outline && gameObject()) _Outline = gameObject()->GetComponentInChildren<engine::Outline>(true);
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
    if (_Outline) {
        _Outline->OutlineWidth = 0;
        engine::WeakRef<engine::Outline> outline = _Outline;
        tw::DOVirtual::DelayedCall(0.1f, [outline] {
            if (outline) outline->SetEnabled(false);
        }).SetTarget(_Outline);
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

// [SECTION] Holding and letting go

void DragableObject::OutlineOn()
{
    if (!_Outline) return;
    _Outline->SetEnabled(true);
    if (GameManager* gm = GameManager::instance()) _Outline->OutlineColor = gm->Blue;
}

tw::Tweener<float>& DragableObject::OutlineWidthTo(float w, float d)
{
    _Tweener.Kill();
    if (!_Outline) {
        _Tweener = {};
        return _Tweener;
    }
    engine::Outline* outline = _Outline;
    _Tweener = tw::DOTween::To([outline] { return outline->OutlineWidth; },
                               [outline](float v) { outline->OutlineWidth = v; }, w, d)
                   .SetTarget(outline);
    return _Tweener;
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

    tw::DOKill(transform());
    tw::DOScale(transform(), originScale, 0.2f).OnComplete([this] { SetTrigger(false); });
}

void DragableObject::EndDrag(bool isObjectSlot1)
{
    tw::DOKill(transform());
    engine::Outline* outline = _Outline;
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

void DragableObject::OnSelect()
{
    GameManager* gm = GameManager::instance();
    DragableObject* held = gm ? gm->_currentDragableObject : nullptr;
    if (!_Outline) return;
    if (held && held->name() == name()) {
        OutlineOn();
        _Tweener.Kill();
        _Outline->OutlineWidth = 0;
        OutlineWidthTo(OUTLINE_WIDTH, 0.1f).SetDelay(0.18f);
    } else {
        // Only the colour: a wrong candidate shows red once its outline is on, without showing it.
        if (gm) _Outline->OutlineColor = gm->Red;
    }
}

void DragableObject::OnDeselect(bool isMouseUp)
{
    engine::Outline* outline = _Outline;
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
