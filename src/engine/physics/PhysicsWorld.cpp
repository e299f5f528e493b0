#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {
namespace {

PhysicsWorld* g_current = nullptr;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b)
{
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

Vec3 AbsScale(const Vec3& s)
{
    // A zero scale would make degenerate shapes; keep a sliver.
    auto f = [](float v) { v = std::fabs(v); return std::isfinite(v) ? std::max(v, 1e-4f) : 1.0f; };
    return {f(s.x), f(s.y), f(s.z)};
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

float DampingForDrag(float drag, float dt)
{
    if (!(drag > 0)) return 0;
    double keep = 1.0 - static_cast<double>(drag) * dt;  // per step
    if (keep <= 0) return 1;
    return static_cast<float>(1.0 - std::pow(keep, 1.0 / dt));
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const
{
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // A collider on a child of a moving body travels with it and must not hit it.
    auto* ba = static_cast<const Body*>(a->getUserPointer());
    auto* bb = static_cast<const Body*>(b->getUserPointer());
    if (ba && bb) {
        const Transform& ta = ba->gameObject->transform();
        const Transform& tb = bb->gameObject->transform();
        if ((ba->rigidbody && tb.IsChildOf(&ta)) || (bb->rigidbody && ta.IsChildOf(&tb))) return false;
    }
    if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject()) return true;
    if (a->isStaticObject() && b->isStaticObject()) return false;
    return !a->hasContactResponse() || !b->hasContactResponse();
}

void PlaneContactAlgorithm::processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                             const btDispatcherInfo& info, btManifoldResult* result)
{
    btManifoldArray manifolds;
    getAllContactManifolds(manifolds);
    if (manifolds.size() == 0) return;
    btPersistentManifold* manifold = manifolds[0];
    const btCollisionObjectWrapper* convexWrap = _swapped ? w1 : w0;
    const btCollisionObjectWrapper* planeWrap = _swapped ? w0 : w1;
    auto* convex = static_cast<const btConvexShape*>(convexWrap->getCollisionShape());
    auto* plane = static_cast<const btStaticPlaneShape*>(planeWrap->getCollisionShape());
    const btTransform& ct = convexWrap->getWorldTransform();
    const btTransform& pt = planeWrap->getWorldTransform();
    const btVector3 normal = pt.getBasis() * plane->getPlaneNormal();
    const btVector3 deepest = ct(convex->localGetSupportingVertex(ct.getBasis().transpose() * -normal));
    const btScalar distance = normal.dot(deepest - pt.getOrigin()) - plane->getPlaneConstant();
    if (distance < manifold->getContactBreakingThreshold()) {
        btConvexPlaneCollisionAlgorithm::processCollision(w0, w1, info, result);
        return;
    }
    // Out of reach: only stale points have to go.
    result->setPersistentManifold(manifold);
    if (manifold->getNumContacts()) result->refreshContactPoints();
}

// [SECTION] World

PhysicsWorld::Impl::Impl(PhysicsWorld* o) : owner(o)
{
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    planeUnderHull.m_swapped = true;
    for (int convex : {CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(convex, STATIC_PLANE_PROXYTYPE, &hullOnPlane);
        dispatcher.registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, convex, &planeUnderHull);
    }
    world.setGravity(gravity);
    // Sleeping bodies keep their bounds; only moving ones need new ones each step.
    world.setForceUpdateAllAabbs(false);
    solver.setRandSeed(0);
}

PhysicsWorld::Impl::~Impl()
{
    // Constraints and bodies leave the Bullet world before it goes (it still walks them on
    // destruction).
    for (auto& s : joints) ReleaseJoint(s);
    joints.clear();
    for (auto& b : bodies) {
        RemoveFromWorld(*b);
        if (b->rigidbody) {
            b->rigidbody->_body = nullptr;
            b->rigidbody->_world = nullptr;
        }
        for (Collider* c : b->colliders) {
            c->_body = nullptr;
            c->_world = nullptr;
        }
    }
    bodies.clear();
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>(this)) {}

PhysicsWorld::~PhysicsWorld()
{
    _impl.reset();
    if (g_current == this) g_current = nullptr;
}

PhysicsWorld& PhysicsWorld::Current()
{
    if (g_current) return *g_current;
    static PhysicsWorld fallback;
    return fallback;
}

void PhysicsWorld::SetCurrent(PhysicsWorld* world) { g_current = world; }

Vec3 PhysicsWorld::gravity() const { return FromBt(_impl->gravity); }

void PhysicsWorld::SetGravity(const Vec3& g)
{
    if (!Finite(g)) {
        Log::Warning("PhysicsWorld: gravity must be finite; keeping the previous one");
        return;
    }
    _impl->gravity = ToBt(g);
    _impl->world.setGravity(_impl->gravity);
    // Bullet only updates awake bodies; sleeping ones would wake with the old gravity.
    for (auto& b : _impl->bodies) _impl->ApplyGravity(*b);
}

void PhysicsWorld::SetSleepThresholds(float linear, float angular)
{
    if (!(linear >= 0) || !(angular >= 0)) {
        Log::Warning("PhysicsWorld: sleep thresholds must be 0 or more; keeping the previous ones");
        return;
    }
    _linearSleep = linear;
    _angularSleep = angular;
    for (auto& b : _impl->bodies)
        if (b->rb) b->rb->setSleepingThresholds(linear, angular);
}

void PhysicsWorld::SetDeactivationTime(float seconds)
{
    if (!(seconds >= 0)) {
        Log::Warning("PhysicsWorld: deactivation time must be 0 or more; keeping the previous one");
        return;
    }
    _deactivationTime = seconds;
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(_impl->bodies.size()); }

int PhysicsWorld::awakeBodyCount() const
{
    int n = 0;
    for (auto& b : _impl->bodies)
        if (b->rb && b->isDynamic && b->rb->isActive()) ++n;
    return n;
}

int PhysicsWorld::touchingPairCount() const { return static_cast<int>(_impl->touching.size()); }

int PhysicsWorld::broadphasePairCount() const
{
    return _impl->world.getPairCache()->getNumOverlappingPairs();
}

// [SECTION] Registration

Body& PhysicsWorld::Impl::BodyFor(GameObject* go)
{
    auto it = byObject.find(go);
    if (it != byObject.end()) return *it->second;
    auto b = std::make_unique<Body>();
    b->id = nextId++;
    b->gameObject = go;
    Body* raw = b.get();
    bodies.push_back(std::move(b));
    byObject[go] = raw;
    byId[raw->id] = raw;
    structureChanged = true;
    return *raw;
}

void PhysicsWorld::Impl::DestroyBody(Body* b)
{
    RemoveFromWorld(*b);
    byObject.erase(b->gameObject);
    byId.erase(b->id);
    // Ids grow with creation, so the list stays sorted and a binary search finds the body.
    auto it = std::lower_bound(bodies.begin(), bodies.end(), b->id,
                               [](const std::unique_ptr<Body>& x, std::uint32_t id) { return x->id < id; });
    if (it != bodies.end() && it->get() == b) bodies.erase(it);
    structureChanged = true;
}

void PhysicsWorld::AddCollider(Collider* c)
{
    Body& b = _impl->BodyFor(c->gameObject());
    c->_body = &b;
    c->_world = this;
    if (std::find(b.colliders.begin(), b.colliders.end(), c) == b.colliders.end()) b.colliders.push_back(c);
    b.dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c)
{
    Body* b = c->_body;
    c->_body = nullptr;
    c->_world = nullptr;
    if (!b) return;
    std::erase(b->colliders, c);
    std::erase(b->parts, c);
    if (b->colliders.empty() && !b->rigidbody) _impl->DestroyBody(b);
    else b->dirty = true;
}

void PhysicsWorld::ColliderChanged(Collider* c)
{
    if (c->_body) c->_body->dirty = true;
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb)
{
    Body& b = _impl->BodyFor(rb->gameObject());
    rb->_world = this;
    if (b.rigidbody && b.rigidbody != rb) {
        Log::Warning(Log::Format("PhysicsWorld: '", rb->name(), "' has two enabled Rigidbodies; the second is ignored"));
        return;
    }
    rb->_body = &b;
    b.rigidbody = rb;
    b.dirty = true;
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb)
{
    Body* b = rb->_body;
    rb->_body = nullptr;
    rb->_world = nullptr;
    if (!b || b->rigidbody != rb) return;
    b->rigidbody = nullptr;
    if (b->colliders.empty()) _impl->DestroyBody(b);
    else b->dirty = true;
}

void PhysicsWorld::RigidbodyChanged(Rigidbody* rb)
{
    if (rb->_body) rb->_body->dirty = true;
}

Body* PhysicsWorld::Flush(Body* body)
{
    if (!body) return nullptr;
    if (body->dirty) {
        _impl->Rebuild(*body);
    } else if (body->rb) {
        const unsigned v = ChainVersion(body->gameObject->transform());
        if (v != body->seenVersion) {
            body->seenVersion = v;
            _impl->PushTransform(*body);
        }
    }
    return body;
}

// [SECTION] Building bodies

void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* body)
{
    // Bullet wakes nothing when a body leaves or jumps: what rested on it would sleep in mid-air.
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = m->getBody0() == body ? m->getBody1() : m->getBody1() == body ? m->getBody0() : nullptr;
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::Impl::RemoveFromWorld(Body& b)
{
    if (!b.rb || !b.rb->isInWorld()) return;
    DetachJoints(b.rb.get());
    WakeTouching(b.rb.get());
    world.removeRigidBody(b.rb.get());
}

namespace {

struct Part {
    btCollisionShape* shape = nullptr;
    btVector3 center{0, 0, 0};
    Collider* collider = nullptr;
};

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
        out.shape = Own<btSphereShape>(b, sphere->radius() * std::max({s.x, s.y, s.z}));
        out.center = ToBt(Vec3::Scale(sphere->center(), s));
        return true;
    }
    case ColliderShape::Capsule: {
        auto* cap = static_cast<CapsuleCollider*>(c);
        int d = cap->direction();
        float across = d == 0 ? std::max(s.y, s.z) : d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
        float r = cap->radius() * across;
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
        b.hulls.push_back(hull);
        TightHullShape* shape = hull->Scaled(s);
        if (!shape) {
            auto own = hull->MakeScaled(s);
            shape = own.get();
            b.ownedShapes.push_back(std::move(own));
        }
        out.shape = shape;
        out.center = ToBt(Vec3::Scale(hull->center, s));
        return true;
    }
    case ColliderShape::Plane: break;
    }
    return false;
}

}  // namespace

void PhysicsWorld::Impl::Rebuild(Body& b)
{
    b.dirty = false;
    structureChanged = true;

    // What the old body was doing carries over.
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    bool keepMotion = false;
    if (b.rb && b.isDynamic) {
        linear = b.rb->getLinearVelocity();
        angular = b.rb->getAngularVelocity();
        keepMotion = true;
    } else if (!b.rb && b.rigidbody) {
        linear = ToBt(b.rigidbody->_pendingVelocity);
        angular = ToBt(b.rigidbody->_pendingAngularVelocity);
        keepMotion = true;
    }
    if (b.rigidbody) b.rigidbody->_pendingVelocity = b.rigidbody->_pendingAngularVelocity = Vec3{};
    RemoveFromWorld(b);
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
        b.offset.setOrigin(parts[0].center);
        b.parts.push_back(parts[0].collider);
    } else if (parts.size() > 1) {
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
    b.isDynamic = rb && !rb->isKinematic();
    b.isKinematic = rb && rb->isKinematic();
    b.isTrigger = !b.parts.empty() && std::all_of(b.parts.begin(), b.parts.end(), [](Collider* c) { return c->isTrigger(); });
    if (!b.isTrigger && std::any_of(b.parts.begin(), b.parts.end(), [](Collider* c) { return c->isTrigger(); }))
        Log::Warning(Log::Format("PhysicsWorld: '", b.gameObject->name(), "' mixes trigger and solid colliders; all act solid"));

    float mass = b.isDynamic ? rb->mass() : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (b.isDynamic) {
        if (parts.empty()) inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a half-unit ball
        else b.shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape, inertia);
    info.m_startWorldTransform = b.ObjectPoseToBody(t.position(), t.rotation());
    Collider* surface = b.parts.empty() ? nullptr : b.parts.front();
    // Bullet multiplies the two surfaces' frictions; the square root makes two equal surfaces give
    // their own value, as the game's averaging does.
    info.m_friction = surface ? std::sqrt(surface->friction()) : 0.7746f;
    info.m_restitution = surface ? surface->bounciness() : 0.0f;
    info.m_linearSleepingThreshold = owner->_linearSleep;
    info.m_angularSleepingThreshold = owner->_angularSleep;
    b.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.rb;
    body.setUserPointer(&b);

    int flags = body.getCollisionFlags();
    if (b.isKinematic) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);

    if (b.isDynamic) {
        ApplyDamping(b);
        ApplyConstraints(b, false);
        if (!rb->useGravity()) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    b.layer = b.gameObject->layer();
    if (b.layer < 0 || b.layer >= 32)
        Log::Warning(Log::Format("PhysicsWorld: '", b.gameObject->name(), "' is on layer ", b.layer, ", outside 0 to 31; using 0"));
    int group = 0, mask = 0;
    FilterFor(b, group, mask);
    world.addRigidBody(&body, group, mask);
    if (b.isDynamic) {
        ApplyGravity(b);
        if (keepMotion) {
            body.setLinearVelocity(linear * body.getLinearFactor());
            body.setAngularVelocity(angular * body.getAngularFactor());
        }
    }
    if (!body.isStaticObject()) body.activate(true);
}

void PhysicsWorld::Impl::FilterFor(const Body& b, int& group, int& mask)
{
    // Group: the body's layer bit; mask: the layers it collides with. Queries test the group only.
    const int layer = (b.layer < 0 || b.layer >= 32) ? 0 : b.layer;
    const bool plane = b.shape && b.shape->getShapeType() == STATIC_PLANE_PROXYTYPE;
    const bool collides = !b.parts.empty() && (plane || !b.rigidbody || b.rigidbody->detectCollisions());
    group = collides ? static_cast<int>(1u << layer) : 0;
    mask = collides ? Physics::GetLayerCollisionMask(layer) : 0;
}

void PhysicsWorld::Impl::ApplyFilter(Body& b)
{
    if (!b.rb) return;
    btBroadphaseProxy* h = b.rb->getBroadphaseHandle();
    if (!h) return;
    int group = 0, mask = 0;
    FilterFor(b, group, mask);
    if (h->m_collisionFilterGroup == group && h->m_collisionFilterMask == mask) return;
    WakeTouching(b.rb.get());
    h->m_collisionFilterGroup = group;
    h->m_collisionFilterMask = mask;
    // A new proxy drops the pairs the old filter allowed and finds the ones the new one allows.
    world.refreshBroadphaseProxy(b.rb.get());
    if (!b.rb->isStaticObject()) b.rb->activate(true);
    structureChanged = true;
}

void PhysicsWorld::Impl::ApplyDamping(Body& b)
{
    if (!b.rb || !b.isDynamic) return;
    b.rb->setDamping(DampingForDrag(b.rigidbody->drag(), fixedDt), DampingForDrag(b.rigidbody->angularDrag(), fixedDt));
}

void PhysicsWorld::Impl::ApplyConstraints(Body& b, bool zeroLockedVelocity)
{
    if (!b.rb || !b.isDynamic) return;
    const int c = b.rigidbody->constraints();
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

void PhysicsWorld::Impl::ApplyGravity(Body& b)
{
    if (!b.rb || !b.isDynamic) return;
    if (b.rigidbody->useGravity()) {
        b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.rb->setGravity(gravity);
    } else {
        b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.rb->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::PushTransform(Body& b)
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
        body.setCenterOfMassTransform(pose);
    } else {
        // Static and kinematic bodies jump without gaining a velocity from the move.
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
    if (!body.isStaticObject()) body.activate(true);
    world.updateSingleAabb(&body);
}

// [SECTION] Stepping

void PhysicsWorld::Impl::Prepare(bool beforeStep)
{
    const unsigned mv = Physics::collisionMatrixVersion();
    const bool matrixChanged = mv != matrixVersion;
    matrixVersion = mv;
    anyAwakeBeforeStep = false;
    for (size_t i = 0; i < bodies.size(); ++i) {
        Body& b = *bodies[i];
        if (b.dirty) Rebuild(b);
        if (!b.rb) continue;
        if (b.gameObject->layer() != b.layer) {
            b.layer = b.gameObject->layer();
            if (b.layer < 0 || b.layer >= 32)
                Log::Warning(Log::Format("PhysicsWorld: '", b.gameObject->name(), "' is on layer ", b.layer, ", outside 0 to 31; using 0"));
            ApplyFilter(b);
        } else if (matrixChanged) {
            ApplyFilter(b);
        }
        const unsigned v = ChainVersion(b.gameObject->transform());
        if (v != b.seenVersion) {
            b.seenVersion = v;
            PushTransform(b);
        }
        if (!beforeStep) continue;
        btRigidBody& body = *b.rb;
        const bool active = !body.isStaticObject() && body.isActive();
        anyAwakeBeforeStep |= active;
        b.wasActive = active && b.isDynamic;
        if (b.wasActive) {
            b.preStepVelocity = body.getLinearVelocity();
            const btScalar maxSpin = b.rigidbody->maxAngularVelocity();
            const btScalar spin2 = body.getAngularVelocity().length2();
            if (spin2 > maxSpin * maxSpin) body.setAngularVelocity(body.getAngularVelocity() * (maxSpin / std::sqrt(spin2)));
        } else {
            b.preStepVelocity.setZero();
        }
    }
}

void PhysicsWorld::Impl::WriteBack(bool& anyAwake)
{
    anyAwake = false;
    for (auto& bp : bodies) {
        Body& b = *bp;
        if (!b.rb || b.rb->isStaticObject()) continue;
        const bool active = b.rb->isActive();
        anyAwake |= active;
        if (!b.isDynamic || (!active && !b.wasActive)) continue;
        const btTransform pose = b.rb->getWorldTransform() * b.offsetInverse;
        Transform& t = b.gameObject->transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.seenVersion = ChainVersion(t);
        // The step's bounds were taken before the bodies moved; queries want the final pose.
        world.updateSingleAabb(b.rb.get());
    }
}

void PhysicsWorld::Step(float fixedDt)
{
    Impl& m = *_impl;
    if (!std::isfinite(fixedDt) || fixedDt <= 0) {
        Log::Warning(Log::Format("PhysicsWorld: step of ", fixedDt, " s ignored"));
        return;
    }
    if (fixedDt != m.fixedDt) {
        m.fixedDt = fixedDt;
        for (auto& b : m.bodies) m.ApplyDamping(*b);
    }
    gDeactivationTime = _deactivationTime;
    m.Prepare(true);
    m.SyncJoints();
    m.world.stepSimulation(fixedDt, 1, fixedDt);
    ++_steps;
    bool anyAwake = false;
    m.WriteBack(anyAwake);
    // With everything asleep before and after and nothing added or removed, contacts cannot change.
    if (anyAwake || m.anyAwakeBeforeStep || m.structureChanged) m.DeliverContacts();
}

void PhysicsWorld::SyncTransforms() { _impl->Prepare(false); }

// [SECTION] Contact and trigger notices

namespace {

struct Side {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    btVector3 velocity{0, 0, 0};
};

struct Notice {
    bool enter = true;
    bool trigger = false;
    Side a, b;
    std::vector<ContactPoint> contacts;  // as seen from a
};

Side SideOf(const Body& b, Collider* c)
{
    Side s;
    s.gameObject = b.gameObject;
    s.collider = c;
    s.rigidbody = (b.isDynamic || b.isKinematic) ? b.rigidbody : nullptr;
    s.velocity = b.preStepVelocity;
    return s;
}

/// Every enabled component of an active object, walked over a copy so hooks may add components.
template <class F>
void ForEachListener(GameObject* go, F&& f)
{
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
    std::vector<Component*> list;
    list.reserve(go->components().size());
    for (auto& c : go->components()) list.push_back(c.get());
    for (Component* c : list)
        if (c->IsAlive() && c->isActiveAndEnabled()) f(c);
}

void Deliver(const Notice& n)
{
    if (n.trigger) {
        ForEachListener(n.a.gameObject, [&](Component* c) {
            n.enter ? c->OnTriggerEnter(n.b.collider) : c->OnTriggerExit(n.b.collider);
        });
        ForEachListener(n.b.gameObject, [&](Component* c) {
            n.enter ? c->OnTriggerEnter(n.a.collider) : c->OnTriggerExit(n.a.collider);
        });
        return;
    }
    auto describe = [&](const Side& self, const Side& other, bool flip) {
        Collision col;
        col.collider = other.collider;
        col.rigidbody = other.rigidbody;
        col.gameObject = other.gameObject;
        col.transform = &other.gameObject->transform();
        col.relativeVelocity = FromBt(other.velocity - self.velocity);
        col.contacts = n.contacts;
        if (flip)
            for (ContactPoint& p : col.contacts) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
        return col;
    };
    Collision forA = describe(n.a, n.b, false);
    ForEachListener(n.a.gameObject, [&](Component* c) { n.enter ? c->OnCollisionEnter(forA) : c->OnCollisionExit(forA); });
    Collision forB = describe(n.b, n.a, true);
    ForEachListener(n.b.gameObject, [&](Component* c) { n.enter ? c->OnCollisionEnter(forB) : c->OnCollisionExit(forB); });
}

/// The signed distance of a manifold point, at the bodies' current poses when remeasure is set.
btScalar Distance(const btPersistentManifold& m, int k, bool remeasure)
{
    const btManifoldPoint& p = m.getContactPoint(k);
    if (!remeasure) return p.getDistance();
    const btVector3 a = m.getBody0()->getWorldTransform() * p.m_localPointA;
    const btVector3 b = m.getBody1()->getWorldTransform() * p.m_localPointB;
    return (a - b).dot(p.m_normalWorldOnB);
}

}  // namespace

void PhysicsWorld::Impl::DeliverContacts()
{
    structureChanged = false;

    // Pairs touching now: a manifold with a point within the contact offset. Bullet measured the
    // distances before the bodies moved; measuring them again at the new poses reports a contact at
    // the step that makes it, while the impact speed is still known. (Bullet's own refresh would
    // also drop points that slid, and a sliding contact would flicker.) A compound's points sit in
    // its children's frames, so its manifolds keep the step's distances.
    struct Found {
        TouchingPair pair;
        const btPersistentManifold* manifold;
        bool remeasure;
    };
    auto wasTouching = [this](std::uint64_t key) {
        auto it = std::lower_bound(touching.begin(), touching.end(), key,
                                   [](const TouchingPair& p, std::uint64_t k) { return p.key < k; });
        return it != touching.end() && it->key == key;
    };
    std::vector<Found> found;
    found.reserve(touching.size() + 16);
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        auto* b0 = static_cast<Body*>(m->getBody0()->getUserPointer());
        auto* b1 = static_cast<Body*>(m->getBody1()->getUserPointer());
        if (!b0 || !b1 || b0 == b1) continue;
        const bool remeasure = (m->getBody0()->isActive() || m->getBody1()->isActive()) && b0->parts.size() <= 1 && b1->parts.size() <= 1;
        const std::uint64_t key = PairKey(b0->id, b1->id);
        // A touching pair stays so up to twice the offset, so a resting contact never flickers.
        const btScalar limit = wasTouching(key) ? 2 * CONTACT_OFFSET : CONTACT_OFFSET;
        const int n = m->getNumContacts();
        int touch = -1;
        for (int k = 0; k < n && touch < 0; ++k)
            if (Distance(*m, k, remeasure) <= limit) touch = k;
        if (touch < 0) continue;
        const btManifoldPoint& p = m->getContactPoint(touch);
        Collider* c0 = b0->PartCollider(p.m_index0);
        Collider* c1 = b1->PartCollider(p.m_index1);
        TouchingPair tp;
        tp.key = key;
        const bool lowFirst = b0->id < b1->id;
        tp.lowCollider = lowFirst ? c0 : c1;
        tp.highCollider = lowFirst ? c1 : c0;
        tp.trigger = b0->isTrigger || b1->isTrigger;
        found.push_back({tp, m, remeasure});
    }
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.pair.key < y.pair.key; });
    found.erase(std::unique(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.pair.key == y.pair.key; }),
                found.end());

    std::vector<Notice> notices;
    auto bodyOf = [this](std::uint32_t id) -> Body* {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second;
    };
    auto stillThere = [](Body* b, Collider* c) -> Collider* {
        // A remembered collider may have left the body since (and may be freed): fall back.
        return std::find(b->colliders.begin(), b->colliders.end(), c) != b->colliders.end() ? c : b->PartCollider(-1);
    };
    auto exitNotice = [&](const TouchingPair& old) {
        Body* low = bodyOf(static_cast<std::uint32_t>(old.key >> 32));
        Body* high = bodyOf(static_cast<std::uint32_t>(old.key & 0xffffffffu));
        if (!low || !high) return;  // a body that left the world reports no exit
        Notice n;
        n.enter = false;
        n.trigger = old.trigger;
        n.a = SideOf(*low, stillThere(low, old.lowCollider));
        n.b = SideOf(*high, stillThere(high, old.highCollider));
        notices.push_back(std::move(n));
    };
    auto enterNotice = [&](const Found& f) {
        const btPersistentManifold* m = f.manifold;
        auto* b0 = static_cast<Body*>(m->getBody0()->getUserPointer());
        auto* b1 = static_cast<Body*>(m->getBody1()->getUserPointer());
        const bool lowFirst = b0->id < b1->id;
        Body* low = lowFirst ? b0 : b1;
        Body* high = lowFirst ? b1 : b0;
        Notice n;
        n.enter = true;
        n.trigger = f.pair.trigger;
        n.a = SideOf(*low, f.pair.lowCollider);
        n.b = SideOf(*high, f.pair.highCollider);
        if (!n.trigger)
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                const btScalar d = Distance(*m, k, f.remeasure);
                if (d > 2 * CONTACT_OFFSET) continue;
                ContactPoint cp;
                cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 towards body 0.
                cp.normal = FromBt(lowFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
                cp.separation = d;
                cp.thisCollider = low->PartCollider(lowFirst ? p.m_index0 : p.m_index1);
                cp.otherCollider = high->PartCollider(lowFirst ? p.m_index1 : p.m_index0);
                n.contacts.push_back(cp);
            }
        notices.push_back(std::move(n));
    };

    std::vector<TouchingPair> now;
    now.reserve(found.size());
    size_t i = 0, j = 0;
    while (i < touching.size() || j < found.size()) {
        if (j == found.size() || (i < touching.size() && touching[i].key < found[j].pair.key)) {
            exitNotice(touching[i++]);
        } else if (i == touching.size() || found[j].pair.key < touching[i].key) {
            enterNotice(found[j]);
            now.push_back(found[j++].pair);
        } else {
            now.push_back(found[j++].pair);
            ++i;
        }
    }
    touching = std::move(now);

    // Hooks run last: they may move, add or remove bodies, which the walk above must not see.
    for (const Notice& n : notices) Deliver(n);
}

}  // namespace engine::physics

// [SECTION] Queries

namespace engine::physics {
namespace {

RaycastHit MakeHit(const Body& b, int child, const btVector3& point, const btVector3& normal, float distance)
{
    RaycastHit hit;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = distance;
    hit.collider = b.PartCollider(child);
    hit.rigidbody = (b.isDynamic || b.isKinematic) ? b.rigidbody : nullptr;
    return hit;
}

/// Only the body's own layer bit against the query mask: Bullet's default test is two-way and
/// would also ask the body's mask about the ray.
struct ClosestMaskedRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestMaskedRay(const btVector3& from, const btVector3& to, int mask) : ClosestRayResultCallback(from, to), queryMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return (proxy->m_collisionFilterGroup & queryMask) != 0 && proxy->m_clientObject;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int queryMask;
    int child = -1;
};

struct AllMaskedRay : btCollisionWorld::AllHitsRayResultCallback {
    AllMaskedRay(const btVector3& from, const btVector3& to, int mask) : AllHitsRayResultCallback(from, to), queryMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return (proxy->m_collisionFilterGroup & queryMask) != 0; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        children.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int queryMask;
    std::vector<int> children;
};

struct SphereContacts : btCollisionWorld::ContactResultCallback {
    SphereContacts(const btCollisionObject* s, int mask) : self(s), queryMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return (proxy->m_collisionFilterGroup & queryMask) != 0; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        if (cp.getDistance() > 0) return 0;  // near but not touching
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        if (auto* b = static_cast<Body*>(other->getUserPointer())) found.push_back(b->PartCollider(selfFirst ? index1 : index0));
        return 0;
    }
    const btCollisionObject* self;
    int queryMask;
    std::vector<Collider*> found;
};

bool RaySegment(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& length)
{
    if (std::isnan(maxDistance) || maxDistance <= 0) return false;
    const Vec3 dir = ray.direction.Normalized();
    if (dir.SqrLength() == 0 || !Finite(ray.origin)) {
        Log::Warning("Physics: a ray needs a finite origin and a direction");
        return false;
    }
    length = std::min(maxDistance, Physics::MAX_RAY_LENGTH);
    from = ToBt(ray.origin);
    to = ToBt(ray.origin + dir * length);
    return true;
}

}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask)
{
    btVector3 from, to;
    float length = 0;
    if (!RaySegment(ray, maxDistance, from, to, length)) return false;
    SyncTransforms();
    ClosestMaskedRay cb(from, to, layerMask);
    _impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    auto* b = static_cast<const Body*>(cb.m_collisionObject->getUserPointer());
    if (!b) return false;
    hit = MakeHit(*b, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask)
{
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length = 0;
    if (!RaySegment(ray, maxDistance, from, to, length)) return out;
    SyncTransforms();
    AllMaskedRay cb(from, to, layerMask);
    _impl->world.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        auto* b = static_cast<const Body*>(cb.m_collisionObjects[i]->getUserPointer());
        if (!b) continue;
        out.push_back(MakeHit(*b, cb.children[static_cast<size_t>(i)], cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i],
                              cb.m_hitFractions[i] * length));
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // A collider crossed twice (or a compound's children) counts once, at its nearest hit.
    std::vector<RaycastHit> unique;
    for (const RaycastHit& h : out)
        if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit& u) { return u.collider == h.collider; }))
            unique.push_back(h);
    return unique;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask)
{
    if (!std::isfinite(radius) || radius < 0 || !Finite(center)) {
        Log::Warning(Log::Format("Physics: OverlapSphere needs a finite centre and a radius of 0 or more (got ", radius, ")"));
        return {};
    }
    SyncTransforms();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereContacts cb(&probe, layerMask);
    _impl->world.contactTest(&probe, cb);
    std::vector<Collider*> out;
    for (Collider* c : cb.found)
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

}  // namespace engine::physics
