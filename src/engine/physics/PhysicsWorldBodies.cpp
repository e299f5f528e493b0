// Building bodies: the Bullet body of an object from its enabled colliders and rigidbody, and the
// settings (filter, damping, locks, gravity, pose) pushed into it when they change.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {
namespace {

// Turns a scale into positive, finite factors that shapes can be built from. For example (-2, 0,
// NaN) gives (2, 0.0001, 1). PushTransform compares this result with builtScale, so a change of
// sign alone does not cause a rebuild.
Vec3 AbsScale(const Vec3& s)
{
    // A zero scale would make degenerate shapes; keep a sliver.
    auto f = [](float v) { v = std::fabs(v); return std::isfinite(v) ? std::max(v, 1e-4f) : 1.0f; };
    return {f(s.x), f(s.y), f(s.z)};
}

}  // namespace

// Finds the neighbours through the dispatcher's contact manifolds, so it has to run before the
// body is removed, moved or refiltered. Afterwards the manifolds that name those neighbours may be
// gone. Each call scans every manifold in the world.
void WorldImpl::WakeTouching(const btCollisionObject* body)
{
    // Bullet wakes nothing when a body leaves or jumps: what rested on it would sleep in mid-air.
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist for a pair whose bounds overlap without touching; such a neighbour
        // was not resting on this body.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = m->getBody0() == body ? m->getBody1() : m->getBody1() == body ? m->getBody0() : nullptr;
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// Does nothing for a body that was never built or is already out. The waking comes before the
// removal because Bullet drops the body's pairs, and their manifolds with them, when it leaves.
void WorldImpl::RemoveFromWorld(Body& b)
{
    if (!b.rb || !b.rb->isInWorld()) return;
    DetachJoints(b.rb.get());
    WakeTouching(b.rb.get());
    world.removeRigidBody(b.rb.get());
}

namespace {

// One convex piece of a body under construction. The shape pointer does not own anything, and the
// center is in the object's frame with the scale already applied.
struct Part {
    btCollisionShape* shape = nullptr;
    btVector3 center{0, 0, 0};
    Collider* collider = nullptr;
};

// Bullet bodies and compounds keep bare pointers to their shapes, so each shape made here is
// stored in the Body and must outlive the btRigidBody that uses it.
template <class T, class... A>
T* Own(Body& b, A&&... args)
{
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = s.get();
    b.ownedShapes.push_back(std::move(s));
    return raw;
}

/// The Bullet shape of one collider at the object's scale; false when the collider has none.
bool MakePart(Body& b, Collider* c, const Vec3& s, Part& out)
{
    out.collider = c;
    switch (c->shape()) {
    case ColliderShape::Box: {
        auto* box = static_cast<BoxCollider*>(c);
        Vec3 size = box->size();
        // Bullet takes half extents: size 2 at scale 3 gives 3. The floor keeps a zero or negative
        // size from producing a flat or inverted box.
        btVector3 half(std::max(size.x * s.x * 0.5f, 1e-4f), std::max(size.y * s.y * 0.5f, 1e-4f),
                       std::max(size.z * s.z * 0.5f, 1e-4f));
        auto* shape = Own<btBoxShape>(b, half);
        shape->setMargin(std::min(CONVEX_MARGIN, half.minAxis() == 0 ? half.x() : half[half.minAxis()] * 0.5f));
        out.shape = shape;
        out.center = ToBt(Vec3::Scale(box->center(), s));
        return true;
    }
    case ColliderShape::Sphere: {
        auto* sphere = static_cast<SphereCollider*>(c);
        // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 3, 2)
        // becomes 1.5. The center still scales axis by axis.
        out.shape = Own<btSphereShape>(b, sphere->radius() * std::max({s.x, s.y, s.z}));
        out.center = ToBt(Vec3::Scale(sphere->center(), s));
        return true;
    }
    case ColliderShape::Capsule: {
        auto* cap = static_cast<CapsuleCollider*>(c);
        int d = cap->direction();
        // The radius follows the larger scale of the two axes across the capsule; the scale along
        // its direction affects only the height.
        float across = d == 0 ? std::max(s.y, s.z) : d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = cap->radius() * across;
        // Bullet measures a capsule between the centers of its caps, while height() includes them.
        // Height 2 with radius 0.5 at unit scale leaves 1; height 0.5 would go negative and is
        // held at 0, which makes a ball.
        float straight = std::max(0.0f, cap->height() * s[d] - 2 * r);
        if (d == 0) out.shape = Own<btCapsuleShapeX>(b, r, straight);
        else if (d == 1) out.shape = Own<btCapsuleShape>(b, r, straight);
        else out.shape = Own<btCapsuleShapeZ>(b, r, straight);
        out.center = ToBt(Vec3::Scale(cap->center(), s));
        return true;
    }
    case ColliderShape::Mesh: {
        auto* mc = static_cast<MeshCollider*>(c);
        const std::shared_ptr<HullShape>& hull = mc->hull();
        if (!hull) {
            Log::Warning(Log::Format("MeshCollider on '", c->name(), "' has no mesh; it is left out of the world"));
            return false;
        }
        // The body holds its own share, so the hull lives until the next Rebuild even if the
        // collider lets go of it.
        b.hulls.push_back(hull);
        TightHullShape* shape = hull->Scaled(s);
        // Without a ready shape for this scale, the body gets one of its own.
        if (!shape) {
            auto own = hull->MakeScaled(s);
            shape = own.get();
            b.ownedShapes.push_back(std::move(own));
        }
        out.shape = shape;
        out.center = ToBt(Vec3::Scale(hull->center, s));
        return true;
    }
    // Rebuild handles planes itself and never passes them here.
    case ColliderShape::Plane: break;
    }
    return false;
}

}  // namespace

// Discards the Bullet body and its shapes and makes them again from the current colliders,
// rigidbody and transform. The order matters: save the motion, leave the world, free, build, set
// the flags, join the world, then restore gravity and velocity.
void WorldImpl::Rebuild(Body& b)
{
    b.dirty = false;
    structureChanged = true;

    // What the old body was doing carries over.
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    bool keepMotion = false;
    // isDynamic still describes the old body here. A body that was static or kinematic carries
    // nothing over, and a first build takes the velocities waiting on the Rigidbody.
    if (b.rb && b.isDynamic) {
        linear = b.rb->getLinearVelocity();
        angular = b.rb->getAngularVelocity();
        keepMotion = true;
    } else if (!b.rb && b.rigidbody) {
        linear = ToBt(b.rigidbody->_pendingVelocity);
        angular = ToBt(b.rigidbody->_pendingAngularVelocity);
        keepMotion = true;
    }
    // Cleared once read, so a later first build cannot apply the same velocities again.
    if (b.rigidbody) b.rigidbody->_pendingVelocity = b.rigidbody->_pendingAngularVelocity = Vec3{};
    RemoveFromWorld(b);
    // The body goes before the shapes it points to.
    b.rb.reset();
    b.ownedShapes.clear();
    b.hulls.clear();
    b.parts.clear();

    Transform& t = b.gameObject->transform();
    const Vec3 scale = AbsScale(t.lossyScale());
    b.builtScale = scale;
    b.seenVersion = ChainVersion(t);

    // Shapes: one plane, or the convex parts (one directly, several as a compound).
    Collider* plane = nullptr;
    std::vector<Part> parts;
    for (Collider* c : b.colliders) {
        if (c->shape() == ColliderShape::Plane) {
            if (!plane) plane = c;
            continue;
        }
        Part part;
        if (MakePart(b, c, scale, part)) parts.push_back(part);
    }
    b.offset.setIdentity();
    if (plane) {
        if (!parts.empty() || b.rigidbody)
            Log::Warning(Log::Format("PhysicsWorld: '", b.gameObject->name(),
                                     "' has a PlaneCollider: it stays a static plane and its other colliders and Rigidbody are left out"));
        parts.clear();
        b.shape = Own<btStaticPlaneShape>(b, btVector3(0, 1, 0), btScalar(0));
        b.parts.push_back(plane);
    } else if (parts.size() == 1) {
        b.shape = parts[0].shape;
        // The body's origin sits at the shape's center and the offset records the shift: a box
        // centered at (0, 1, 0) under scale 2 gives (0, 2, 0).
        b.offset.setOrigin(parts[0].center);
        b.parts.push_back(parts[0].collider);
    } else if (parts.size() > 1) {
        // Children are added in the same order as b.parts, so a child index is also an index into
        // b.parts. The offset stays identity, which puts the center of mass at the object's
        // origin.
        auto* compound = Own<btCompoundShape>(b, false, static_cast<int>(parts.size()));
        for (const Part& p : parts) {
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), p.center), p.shape);
            b.parts.push_back(p.collider);
        }
        b.shape = compound;
    } else {
        // A Rigidbody without colliders (or with unusable ones) still moves but touches nothing.
        b.shape = Own<btEmptyShape>(b);
    }
    b.offsetInverse = b.offset.inverse();

    Rigidbody* rb = plane ? nullptr : b.rigidbody;
    b.isDynamic = rb && !rb->IsKinematic();
    b.isKinematic = rb && rb->IsKinematic();
    // all_of is true for an empty list, so a body without parts has to be ruled out first.
    b.isTrigger = !b.parts.empty() && std::all_of(b.parts.begin(), b.parts.end(), [](Collider* c) { return c->IsTrigger(); });
    if (!b.isTrigger && std::any_of(b.parts.begin(), b.parts.end(), [](Collider* c) { return c->IsTrigger(); }))
        Log::Warning(Log::Format("PhysicsWorld: '", b.gameObject->name(), "' mixes trigger and solid colliders; all act solid"));

    // Mass 0 is how Bullet recognises a body that forces cannot move, so kinematic bodies get it
    // too.
    float mass = b.isDynamic ? rb->mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (b.isDynamic) {
        // A solid ball has 2/5 of mass times radius squared: 0.4 * 0.25 = 0.1 per unit of mass.
        // Zero inertia would make the body ignore torque.
        if (parts.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a half-unit ball
        else b.shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape, inertia);
    info.m_startWorldTransform = b.ObjectPoseToBody(t.position(), t.rotation());
    // A body has one surface, so the first part's friction and bounciness stand for all of them.
    Collider* surface = b.parts.empty() ? nullptr : b.parts.front();
    // Bullet multiplies the two surfaces' frictions; the square root makes two equal surfaces give
    // their own value, as the game's averaging does.
    info.m_friction = surface ? std::sqrt(surface->friction()) : 0.7746f;
    info.m_restitution = surface ? surface->bounciness() : 0.0f;
    info.m_linearSleepingThreshold = owner->_linearSleep;
    info.m_angularSleepingThreshold = owner->_angularSleep;
    b.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.rb;
    // Bullet now holds this Body's address, so the Body must not move in memory while rb exists.
    body.setUserPointer(&b);

    int flags = body.getCollisionFlags();
    if (b.isKinematic) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);

    if (b.isDynamic) {
        ApplyDamping(b);
        ApplyConstraints(b, false);
        // Set before joining, because addRigidBody gives world gravity to dynamic bodies that lack
        // this flag.
        if (!rb->useGravity()) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    // FilterFor reads this stored layer, so it has to be set before the call below.
    b.layer = b.gameObject->layer();
    if (b.layer < 0 || b.layer >= 32)
        Log::Warning(Log::Format("PhysicsWorld: '", b.gameObject->name(), "' is on layer ", b.layer, ", outside 0 to 31; using 0"));
    int group = 0, mask = 0;
    FilterFor(b, group, mask);
    world.addRigidBody(&body, group, mask);
    if (b.isDynamic) {
        ApplyGravity(b);
        if (keepMotion) {
            // The factors drop motion along locked axes: (3, 4, 5) with Y frozen resumes as (3, 0,
            // 5).
            body.setLinearVelocity(linear * body.getLinearFactor());
            body.setAngularVelocity(angular * body.getAngularFactor());
        }
    }
    if (!body.isStaticObject()) body.activate(true);
}

void WorldImpl::FilterFor(const Body& b, int& group, int& mask)
{
    // Group: the body's layer bit; mask: the layers it collides with. Queries test the group only.
    const int layer = (b.layer < 0 || b.layer >= 32) ? 0 : b.layer;
    const bool plane = b.shape && b.shape->getShapeType() == STATIC_PLANE_PROXYTYPE;
    // A plane ignores detectCollisions because Rebuild leaves its Rigidbody out. A body that does
    // not collide gets group 0, which hides it from queries as well.
    const bool collides = !b.parts.empty() && (plane || !b.rigidbody || b.rigidbody->detectCollisions());
    // Layer 3 gives 8. The unsigned shift keeps layer 31 from overflowing a signed int.
    group = collides ? static_cast<int>(1u << layer) : 0;
    mask = collides ? Physics::GetLayerCollisionMask(layer) : 0;
}

void WorldImpl::ApplyFilter(Body& b)
{
    if (!b.rb) return;
    btBroadphaseProxy* h = b.rb->getBroadphaseHandle();
    if (!h) return;
    int group = 0, mask = 0;
    FilterFor(b, group, mask);
    // An unchanged filter returns early, so it neither wakes bodies nor discards their pairs.
    if (h->m_collisionFilterGroup == group && h->m_collisionFilterMask == mask) return;
    WakeTouching(b.rb.get());
    h->m_collisionFilterGroup = group;
    h->m_collisionFilterMask = mask;
    // A new proxy drops the pairs the old filter allowed and finds the ones the new one allows.
    world.refreshBroadphaseProxy(b.rb.get());
    if (!b.rb->isStaticObject()) b.rb->activate(true);
    structureChanged = true;
}

// The damping is worked out for the current fixedDt, so it has to be applied again whenever the
// step length changes.
void WorldImpl::ApplyDamping(Body& b)
{
    if (!b.rb || !b.isDynamic) return;
    b.rb->setDamping(DampingForDrag(b.rigidbody->drag(), fixedDt), DampingForDrag(b.rigidbody->angularDrag(), fixedDt));
}

void WorldImpl::ApplyConstraints(Body& b, bool zeroLockedVelocity)
{
    if (!b.rb || !b.isDynamic) return;
    const int c = b.rigidbody->constraints();
    // A set bit gives factor 0: FreezePositionY alone makes the linear factor (1, 0, 1).
    auto axis = [c](int bit) { return (c & bit) ? btScalar(0) : btScalar(1); };
    btVector3 lin(axis(RigidbodyConstraints::FreezePositionX), axis(RigidbodyConstraints::FreezePositionY),
                  axis(RigidbodyConstraints::FreezePositionZ));
    btVector3 ang(axis(RigidbodyConstraints::FreezeRotationX), axis(RigidbodyConstraints::FreezeRotationY),
                  axis(RigidbodyConstraints::FreezeRotationZ));
    b.rb->setLinearFactor(lin);
    b.rb->setAngularFactor(ang);
    if (zeroLockedVelocity) {
        // The factors only stop new pushes; velocity the body already has must go too.
        b.rb->setLinearVelocity(b.rb->getLinearVelocity() * lin);
        b.rb->setAngularVelocity(b.rb->getAngularVelocity() * ang);
        b.rb->activate(true);
    }
}

void WorldImpl::ApplyGravity(Body& b)
{
    if (!b.rb || !b.isDynamic) return;
    if (b.rigidbody->useGravity()) {
        b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.rb->setGravity(gravity);
    } else {
        b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag only stops the world from assigning its gravity; the value set earlier would
        // keep pulling until zeroed.
        b.rb->setGravity(btVector3(0, 0, 0));
    }
}

// Moves the body to the transform's pose, or rebuilds it when the scale has changed. Without a
// scale change, b.rb must already exist.
void WorldImpl::PushTransform(Body& b)
{
    Transform& t = b.gameObject->transform();
    if (!(AbsScale(t.lossyScale()) == b.builtScale)) {
        Rebuild(b);  // shapes follow the new scale; the body starts at the new pose
        return;
    }
    btTransform pose = b.ObjectPoseToBody(t.position(), t.rotation());
    btRigidBody& body = *b.rb;
    WakeTouching(&body);
    if (b.isDynamic) {
        // Also refreshes the world inertia for the new rotation; the velocity is kept.
        body.setCenterOfMassTransform(pose);
    } else {
        // Static and kinematic bodies jump without gaining a velocity from the move.
        body.setWorldTransform(pose);
        // Bullet derives a kinematic body's velocity from the gap between these two poses, so
        // equal poses give zero.
        body.setInterpolationWorldTransform(pose);
    }
    if (!body.isStaticObject()) body.activate(true);
    // Refreshes the broadphase bounds now, so that queries made before the next step find the body
    // at its new place.
    world.updateSingleAabb(&body);
}

}  // namespace engine::physics
