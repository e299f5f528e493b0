#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

void Joint::OnEnable()
{
    if (_registered) return;
    WorldImpl::Of(PhysicsWorld::Current()).AddJoint(this);
    _registered = true;
}

void Joint::OnDisable()
{
    if (!_registered) return;
    WorldImpl::Of(PhysicsWorld::Current()).RemoveJoint(this);
    _registered = false;
}

void Joint::OnDestroy() { OnDisable(); }

// [SECTION] The world's side

void WorldImpl::AddJoint(Joint* j)
{
    for (auto& s : joints)
        if (s.joint == j) return;
    joints.push_back({j, nullptr, nullptr, nullptr});
}

void WorldImpl::RemoveJoint(Joint* j)
{
    for (auto it = joints.begin(); it != joints.end(); ++it)
        if (it->joint == j) {
            ReleaseJoint(*it);
            joints.erase(it);
            return;
        }
}

void WorldImpl::ReleaseJoint(JointSlot& s)
{
    if (s.constraint) {
        world.removeConstraint(s.constraint.get());
        s.constraint.reset();
        for (btRigidBody* rb : {s.a, s.b})
            if (rb && !rb->isStaticOrKinematicObject()) rb->forceActivationState(ACTIVE_TAG);
    }
    s.a = s.b = nullptr;
}

void WorldImpl::DetachJoints(const btRigidBody* rb)
{
    // Bullet keeps a constraint's body pointers: a body leaving the world (or being rebuilt)
    // must drop its constraints first; SyncJoints makes them again for the new body.
    for (auto& s : joints)
        if (s.a == rb || s.b == rb) ReleaseJoint(s);
}

void WorldImpl::SyncJoints()
{
    auto bodyOf = [this](GameObject* go) -> Body* {
        auto it = byObject.find(go);
        return it == byObject.end() ? nullptr : Flush(it->second);
    };
    for (auto& s : joints) {
        Joint* j = s.joint;
        Body* ba = bodyOf(j->gameObject());
        Body* bb = j->connectedBody ? bodyOf(j->connectedBody->gameObject()) : nullptr;
        btRigidBody* ra = (ba && ba->rb && ba->rb->isInWorld()) ? ba->rb.get() : nullptr;
        btRigidBody* rb = (bb && bb->rb && bb->rb->isInWorld()) ? bb->rb.get() : nullptr;
        if (ra == s.a && rb == s.b && (s.constraint || !ra || !rb)) continue;
        ReleaseJoint(s);
        if (!ra || !rb || ra == rb) continue;
        btVector3 pivotA = ba->offsetInverse * ToBt(Vec3::Scale(j->anchor, j->transform().lossyScale()));
        btVector3 pivotB = bb->offsetInverse * ToBt(Vec3::Scale(j->connectedAnchor, j->connectedBody->transform().lossyScale()));
        s.constraint = std::make_unique<btPoint2PointConstraint>(*ra, *rb, pivotA, pivotB);
        world.addConstraint(s.constraint.get(), true);
        for (btRigidBody* r : {ra, rb})
            if (!r->isStaticOrKinematicObject()) r->forceActivationState(DISABLE_DEACTIVATION);
        s.a = ra;
        s.b = rb;
    }
}

}  // namespace engine::physics
