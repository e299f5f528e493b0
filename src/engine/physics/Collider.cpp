#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

// [SECTION] Collider

Collider::Collider(const Collider& o)
    : Component(o), _isTrigger(o._isTrigger), _friction(o._friction), _bounciness(o._bounciness)
{
}

Collider::~Collider()
{
    if (_world) _world->RemoveCollider(this);
}

void Collider::OnEnable()
{
    if (_world) return;
    _world = &WorldImpl::Of(PhysicsWorld::Current());
    _world->AddCollider(this);
}

void Collider::OnDisable()
{
    if (_world) _world->RemoveCollider(this);
}

void Collider::OnDestroy()
{
    if (_world) _world->RemoveCollider(this);
}

void Collider::ShapeChanged()
{
    if (_world) _world->ColliderChanged(this);
}

void Collider::SetIsTrigger(bool t)
{
    if (_isTrigger == t) return;
    _isTrigger = t;
    ShapeChanged();
}

void Collider::SetFriction(float f)
{
    if (!std::isfinite(f) || f < 0) {
        Log::Warning(Log::Format("Collider on '", name(), "': friction ", f, " must be 0 or more; keeping ", _friction));
        return;
    }
    _friction = f;
    ShapeChanged();
}

void Collider::SetBounciness(float b)
{
    if (!std::isfinite(b) || b < 0 || b > 1) {
        Log::Warning(Log::Format("Collider on '", name(), "': bounciness ", b, " must be in [0, 1]; keeping ", _bounciness));
        return;
    }
    _bounciness = b;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const
{
    if (!gameObject()) return nullptr;
    Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
    return rb && rb->IsActiveAndEnabled() ? rb : nullptr;
}

Bounds Collider::bounds() const
{
    if (!_world || !_body) return {};
    Body* b = _world->Flush(_body);
    if (!b || !b->rb) return {};
    btVector3 lo, hi;
    b->shape->getAabb(b->rb->getWorldTransform(), lo, hi);
    return {FromBt(lo), FromBt(hi)};
}

}  // namespace engine::physics
