#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics {
namespace {

bool CheckFinite(const Rigidbody& rb, const char* what, const Vec3& v)
{
    if (Finite(v)) return true;
    Log::Warning(Log::Format("Rigidbody on '", rb.name(), "': ", what, " is not finite; ignored"));
    return false;
}

bool Dynamic(const Body* b) { return b && b->rb && b->isDynamic; }

}  // namespace

Rigidbody::Rigidbody(const Rigidbody& o)
    : Cloneable<Rigidbody>(o),
      _mass(o._mass),
      _drag(o._drag),
      _angularDrag(o._angularDrag),
      _maxAngularVelocity(o._maxAngularVelocity),
      _useGravity(o._useGravity),
      _isKinematic(o._isKinematic),
      _detectCollisions(o._detectCollisions),
      _constraints(o._constraints)
{
}

Rigidbody::~Rigidbody()
{
    if (_world) _world->RemoveRigidbody(this);
}

void Rigidbody::OnEnable()
{
    if (_world) return;
    WorldImpl::Of(PhysicsWorld::Current()).AddRigidbody(this);
}

void Rigidbody::OnDisable()
{
    if (_world) _world->RemoveRigidbody(this);
}

void Rigidbody::OnDestroy()
{
    if (_world) _world->RemoveRigidbody(this);
}

Body* Rigidbody::LiveBody() const { return _world ? _world->Flush(_body) : nullptr; }

// [SECTION] Settings

void Rigidbody::SetMass(float kg)
{
    if (!std::isfinite(kg) || kg <= 0) {
        Log::Warning(Log::Format("Rigidbody on '", name(), "': mass ", kg, " must be positive; keeping ", _mass));
        return;
    }
    _mass = kg;
    Body* b = LiveBody();
    if (!Dynamic(b)) return;
    btVector3 inertia(0, 0, 0);
    if (b->parts.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f) * kg;
    else b->shape->calculateLocalInertia(kg, inertia);
    b->rb->setMassProps(kg, inertia);
    b->rb->updateInertiaTensor();
    _world->ApplyGravity(*b);  // Bullet keeps gravity as a force, which scales with mass
}

void Rigidbody::SetDrag(float d)
{
    if (!std::isfinite(d) || d < 0) {
        Log::Warning(Log::Format("Rigidbody on '", name(), "': drag ", d, " must be 0 or more; keeping ", _drag));
        return;
    }
    _drag = d;
    if (Body* b = LiveBody()) _world->ApplyDamping(*b);
}

void Rigidbody::SetAngularDrag(float d)
{
    if (!std::isfinite(d) || d < 0) {
        Log::Warning(Log::Format("Rigidbody on '", name(), "': angular drag ", d, " must be 0 or more; keeping ", _angularDrag));
        return;
    }
    _angularDrag = d;
    if (Body* b = LiveBody()) _world->ApplyDamping(*b);
}

void Rigidbody::SetMaxAngularVelocity(float radPerSecond)
{
    if (!(radPerSecond >= 0)) {
        Log::Warning(Log::Format("Rigidbody on '", name(), "': max angular velocity ", radPerSecond, " must be 0 or more"));
        return;
    }
    _maxAngularVelocity = radPerSecond;
}

void Rigidbody::SetUseGravity(bool on)
{
    if (_useGravity == on) return;
    _useGravity = on;
    Body* b = LiveBody();
    if (!Dynamic(b)) return;
    _world->ApplyGravity(*b);
    b->rb->activate(true);  // a body asleep in mid-air must notice it can fall now
}

void Rigidbody::SetIsKinematic(bool k)
{
    if (_isKinematic == k) return;
    _isKinematic = k;
    if (_world) _world->RigidbodyChanged(this);
}

void Rigidbody::SetConstraints(int flags)
{
    flags &= RigidbodyConstraints::FreezeAll;
    if (_constraints == flags) return;
    _constraints = flags;
    if (Body* b = LiveBody()) _world->ApplyConstraints(*b, true);
}

void Rigidbody::SetDetectCollisions(bool on)
{
    if (_detectCollisions == on) return;
    _detectCollisions = on;
    if (Body* b = LiveBody()) _world->ApplyFilter(*b);
}

// [SECTION] Motion

Vec3 Rigidbody::velocity() const
{
    Body* b = LiveBody();
    return b && b->rb ? FromBt(b->rb->getLinearVelocity()) : _pendingVelocity;
}

void Rigidbody::SetVelocity(const Vec3& v)
{
    if (!CheckFinite(*this, "velocity", v)) return;
    Body* b = LiveBody();
    if (!b || !b->rb) {
        _pendingVelocity = v;
        return;
    }
    if (!b->isDynamic) return;  // a kinematic body's velocity comes from its moves
    b->rb->setLinearVelocity(ToBt(v) * b->rb->getLinearFactor());
    b->rb->activate(true);
}

Vec3 Rigidbody::angularVelocity() const
{
    Body* b = LiveBody();
    return b && b->rb ? FromBt(b->rb->getAngularVelocity()) : _pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w)
{
    if (!CheckFinite(*this, "angular velocity", w)) return;
    Body* b = LiveBody();
    if (!b || !b->rb) {
        _pendingAngularVelocity = w;
        return;
    }
    if (!b->isDynamic) return;
    b->rb->setAngularVelocity(ToBt(w) * b->rb->getAngularFactor());
    b->rb->activate(true);
}

Vec3 Rigidbody::position() const
{
    Body* b = LiveBody();
    if (!b || !b->rb) return gameObject() ? transform().position() : Vec3{};
    return FromBt((b->rb->getWorldTransform() * b->offsetInverse).getOrigin());
}

Quat Rigidbody::rotation() const
{
    Body* b = LiveBody();
    if (!b || !b->rb) return gameObject() ? transform().rotation() : Quat{};
    return FromBt((b->rb->getWorldTransform() * b->offsetInverse).getRotation());
}

void Rigidbody::Teleport(const Vec3& p, const Quat& q, bool asMove)
{
    if (!gameObject()) return;
    Body* b = LiveBody();
    Transform& t = transform();
    t.SetPositionAndRotation(p, q);
    if (!b || !b->rb) return;
    btRigidBody& body = *b->rb;
    _world->WakeTouching(&body);
    const btTransform pose = b->ObjectPoseToBody(t.position(), t.rotation());
    if (b->isKinematic && asMove) {
        body.setWorldTransform(pose);  // the step derives the push velocity from the old pose
    } else if (b->isDynamic) {
        body.setCenterOfMassTransform(pose);
    } else {
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
    if (!body.isStaticObject()) body.activate(true);
    _world->world.updateSingleAabb(&body);
    b->seenVersion = ChainVersion(t);
}

void Rigidbody::SetPosition(const Vec3& p)
{
    if (CheckFinite(*this, "position", p)) Teleport(p, rotation(), false);
}

void Rigidbody::SetRotation(const Quat& q) { Teleport(position(), q.Normalized(), false); }

void Rigidbody::MovePosition(const Vec3& p)
{
    if (CheckFinite(*this, "position", p)) Teleport(p, rotation(), true);
}

void Rigidbody::MoveRotation(const Quat& q) { Teleport(position(), q.Normalized(), true); }

// [SECTION] Forces

void Rigidbody::AddForce(const Vec3& force, ForceMode mode)
{
    if (!CheckFinite(*this, "force", force)) return;
    Body* b = LiveBody();
    if (!Dynamic(b)) return;
    btRigidBody& body = *b->rb;
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force: body.applyCentralForce(f); break;
    case ForceMode::Acceleration: body.applyCentralForce(f * _mass); break;
    case ForceMode::Impulse: body.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(f * _mass); break;
    }
    body.activate(true);  // impulses do not wake a body by themselves
}

void Rigidbody::AddRelativeForce(const Vec3& localForce, ForceMode mode) { AddForce(rotation() * localForce, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode)
{
    if (!CheckFinite(*this, "force", force) || !CheckFinite(*this, "force position", worldPoint)) return;
    Body* b = LiveBody();
    if (!Dynamic(b)) return;
    btRigidBody& body = *b->rb;
    const btVector3 rel = ToBt(worldPoint) - body.getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= _mass;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) body.applyForce(f, rel);
    else body.applyImpulse(f, rel);
    body.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode)
{
    if (!CheckFinite(*this, "torque", torque)) return;
    Body* b = LiveBody();
    if (!Dynamic(b)) return;
    btRigidBody& body = *b->rb;
    const btVector3 tq = ToBt(torque);
    const btScalar dt = _world->fixedDt;
    switch (mode) {
    case ForceMode::Force: body.applyTorqueImpulse(tq * dt); break;  // acts over one step
    case ForceMode::Impulse: body.applyTorqueImpulse(tq); break;
    case ForceMode::Acceleration:
        body.setAngularVelocity(body.getAngularVelocity() + tq * dt * body.getAngularFactor());
        break;
    case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + tq * body.getAngularFactor()); break;
    }
    body.activate(true);
}

// [SECTION] Sleeping

void Rigidbody::Sleep()
{
    Body* b = LiveBody();
    if (!Dynamic(b)) return;
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp()
{
    Body* b = LiveBody();
    if (b && b->rb && !b->rb->isStaticObject()) b->rb->activate(true);
}

bool Rigidbody::IsSleeping() const
{
    Body* b = LiveBody();
    return b && b->rb && b->rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine::physics
