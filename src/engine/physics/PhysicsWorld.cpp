// The world itself: Bullet's set-up, settings, the components' registration and the fixed step.
// Building bodies, contact notices and queries each have a file of their own beside this one.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btQuickprof.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {
namespace {

PhysicsWorld* g_current = nullptr;
// A neighbour faster than this share of its sleep thresholds keeps a body awake.
constexpr btScalar KEEP_SHARE = 0.1f;
// A neighbour slower than its thresholds for this long is settling: it no longer wakes a sleeper.
constexpr btScalar SETTLING_SECONDS = 0.1f;
// How far the broadphase's boxes reach beyond the bodies' own bounds.
constexpr btScalar DBVT_MARGIN = 0.01f;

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

bool HullsApart(const TightHullShape& a, const btTransform& ta, const TightHullShape& b, const btTransform& tb, btScalar reach)
{
    btVector3 n = tb.getOrigin() - ta.getOrigin();
    const btScalar length2 = n.length2();
    if (!(length2 > btScalar(1e-12))) return false;
    n /= btSqrt(length2);
    const btVector3 onA = ta * a.localGetSupportingVertexWithoutMargin(n * ta.getBasis());
    const btVector3 onB = tb * b.localGetSupportingVertexWithoutMargin(-n * tb.getBasis());
    const btScalar gap = (onB - onA).dot(n) - a.getMargin() - b.getMargin();
    // Rounding in the gap is far below the slack.
    constexpr btScalar SLACK = 1e-3f;
    return gap > reach + SLACK;
}

void HullPairAlgorithm::processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                                         const btDispatcherInfo& info, btManifoldResult* result)
{
    // The first call makes the manifold.
    auto* manifold = const_cast<btPersistentManifold*>(getManifold());
    if (manifold) {
        const HullPairFinding* f =
            PairDispatcher::TakeFinding(m_dispatcher, this, w0->getCollisionObject(), w1->getCollisionObject(), manifold);
        if (f && result->m_closestPointDistanceThreshold == 0) {
            // As Bullet's own pass would have gone with this outcome of its search.
            result->setPersistentManifold(manifold);
            if (f->points == 1) result->addContactPoint(f->normal, f->point, f->depth);
            result->refreshContactPoints();
            return;
        }
        const auto* a = static_cast<const TightHullShape*>(w0->getCollisionShape());
        const auto* b = static_cast<const TightHullShape*>(w1->getCollisionShape());
        if (HullsApart(*a, w0->getWorldTransform(), *b, w1->getWorldTransform(),
                       manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold)) {
            // What Bullet does when its search finds nothing: its points age and leave.
            result->setPersistentManifold(manifold);
            result->refreshContactPoints();
            return;
        }
    }
    btConvexConvexAlgorithm::processCollision(w0, w1, info, result);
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

// [SECTION] Bodies asleep on their own

void RestingIslands::storeIslandActivationState(btCollisionWorld* world)
{
    btSimulationIslandManager::storeIslandActivationState(world);
    // A sleeping body belongs to no group: the group around it neither keeps it awake nor is
    // kept awake by it, and its contacts are solved with the moving body's group.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (!objects[i]->isStaticOrKinematicObject() && objects[i]->getActivationState() == ISLAND_SLEEPING)
            objects[i]->setIslandTag(-1);
}

RestingWorld::RestingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                           btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config)
{
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = &_islands;
    m_ownsIslandManager = false;
}

void RestingWorld::updateActivationState(btScalar timeStep)
{
    // How a neighbour moves. Faster than a tenth of its sleep thresholds, it keeps the bodies it
    // touches awake (one riding on it is never left asleep in mid-air); it wakes a sleeping one
    // only when it is also past the thresholds or was until a moment ago (pushed, driven, thrown).
    // Waking on any tenth let the jitter of settling bodies wake their sleeping neighbours in turn,
    // which kept a fresh pile awake ten seconds instead of under two. A body just woken but still
    // in place wakes nothing, so waking does not run through a whole pile.
    enum : char { KEEPS_AWAKE = 1, WAKES = 2 };
    auto motion = [](const btCollisionObject* o) -> char {
        const int state = o->getActivationState();
        if (state == ISLAND_SLEEPING || state == DISABLE_SIMULATION) return 0;
        if (o->isKinematicObject()) return KEEPS_AWAKE | WAKES;
        if (o->isStaticObject()) return 0;
        const btRigidBody* rb = btRigidBody::upcast(o);
        if (!rb) return 0;
        if (state == DISABLE_DEACTIVATION) return KEEPS_AWAKE | WAKES;
        const btScalar lin2 = rb->getLinearSleepingThreshold() * rb->getLinearSleepingThreshold();
        const btScalar ang2 = rb->getAngularSleepingThreshold() * rb->getAngularSleepingThreshold();
        const btScalar v2 = rb->getLinearVelocity().length2(), w2 = rb->getAngularVelocity().length2();
        char out = 0;
        if (v2 > KEEP_SHARE * KEEP_SHARE * lin2 || w2 > KEEP_SHARE * KEEP_SHARE * ang2) out |= KEEPS_AWAKE;
        if (out && (rb->getDeactivationTime() < SETTLING_SECONDS || v2 > lin2 || w2 > ang2)) out |= WAKES;
        return out;
    };
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setCompanionId(i);
    _touchesMoving.resize(m_nonStaticRigidBodies.size());
    for (int i = 0; i < _touchesMoving.size(); ++i) _touchesMoving[i] = 0;
    auto mark = [&](const btCollisionObject* o, char how) {
        if (!how || o->isStaticOrKinematicObject()) return;
        const int id = o->getCompanionId();
        if (id >= 0 && id < _touchesMoving.size() && m_nonStaticRigidBodies[id] == o) _touchesMoving[id] |= how;
    };
    btDispatcher* dispatcher = getDispatcher();
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        mark(b, motion(a));
        mark(a, motion(b));
    }
    // Asleep but touched by something on the move, or pushed past the thresholds: awake again.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING || body->isStaticOrKinematicObject()) continue;
        const btScalar lin = body->getLinearSleepingThreshold(), ang = body->getAngularSleepingThreshold();
        if ((_touchesMoving[i] & WAKES) || body->getLinearVelocity().length2() > lin * lin ||
            body->getAngularVelocity().length2() > ang * ang)
            body->activate(true);
    }
    btDiscreteDynamicsWorld::updateActivationState(timeStep);
    // Rested long enough and nothing it touches moves: asleep, whatever the rest of the pile does.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setCompanionId(-1);
        if (body->getActivationState() != WANTS_DEACTIVATION || (_touchesMoving[i] & KEEPS_AWAKE)) continue;
        body->setActivationState(ISLAND_SLEEPING);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

// [SECTION] World

WorldImpl::WorldImpl(PhysicsWorld* o) : owner(o)
{
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    planeUnderHull.m_swapped = true;
    hullOnHull.bullet = dynamic_cast<btConvexConvexAlgorithm::CreateFunc*>(
        config.getCollisionAlgorithmCreateFunc(TightHullShape::SHAPE_TYPE, TightHullShape::SHAPE_TYPE));
    if (hullOnHull.bullet) {
        dispatcher.registerCollisionCreateFunc(TightHullShape::SHAPE_TYPE, TightHullShape::SHAPE_TYPE, &hullOnHull);
        dispatcher.hullSettings = hullOnHull.bullet;
    }
    for (int convex : {TightHullShape::SHAPE_TYPE, int(CONVEX_HULL_SHAPE_PROXYTYPE), int(BOX_SHAPE_PROXYTYPE)}) {
        dispatcher.registerCollisionCreateFunc(convex, STATIC_PLANE_PROXYTYPE, &hullOnPlane);
        dispatcher.registerCollisionCreateFunc(STATIC_PLANE_PROXYTYPE, convex, &planeUnderHull);
    }
    world.setGravity(gravity);
    // The broadphase grows each moving body's box by this much so it need not refit every step;
    // Bullet's 0.05 is wide for pieces of about a unit packed in a pile and made a pair of many
    // bodies that do not touch, each tested every step (8 % of a big level's work).
    gDbvtMargin = DBVT_MARGIN;
    // Sleeping bodies keep their bounds; only moving ones need new ones each step.
    world.setForceUpdateAllAabbs(false);
    solver.setRandSeed(0);
}

WorldImpl::~WorldImpl()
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

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<WorldImpl>(this)) {}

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

int PhysicsWorld::pairSearchThreads() const { return _impl->dispatcher.threads(); }

void PhysicsWorld::SetPairSearchThreads(int threads) { _impl->dispatcher.SetThreads(threads); }

int PhysicsWorld::pairsSearchedAhead() const { return _impl->dispatcher.searchedAhead(); }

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

Body& WorldImpl::BodyFor(GameObject* go)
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

void WorldImpl::DestroyBody(Body* b)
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

void WorldImpl::AddCollider(Collider* c)
{
    Body& b = BodyFor(c->gameObject());
    c->_body = &b;
    c->_world = this;
    if (std::find(b.colliders.begin(), b.colliders.end(), c) == b.colliders.end()) b.colliders.push_back(c);
    b.dirty = true;
}

void WorldImpl::RemoveCollider(Collider* c)
{
    Body* b = c->_body;
    c->_body = nullptr;
    c->_world = nullptr;
    if (!b) return;
    std::erase(b->colliders, c);
    std::erase(b->parts, c);
    if (b->colliders.empty() && !b->rigidbody) DestroyBody(b);
    else b->dirty = true;
}

void WorldImpl::ColliderChanged(Collider* c)
{
    if (c->_body) c->_body->dirty = true;
}

void WorldImpl::AddRigidbody(Rigidbody* rb)
{
    Body& b = BodyFor(rb->gameObject());
    rb->_world = this;
    if (b.rigidbody && b.rigidbody != rb) {
        Log::Warning(Log::Format("PhysicsWorld: '", rb->name(), "' has two enabled Rigidbodies; the second is ignored"));
        return;
    }
    rb->_body = &b;
    b.rigidbody = rb;
    b.dirty = true;
}

void WorldImpl::RemoveRigidbody(Rigidbody* rb)
{
    Body* b = rb->_body;
    rb->_body = nullptr;
    rb->_world = nullptr;
    if (!b || b->rigidbody != rb) return;
    b->rigidbody = nullptr;
    if (b->colliders.empty()) DestroyBody(b);
    else b->dirty = true;
}

void WorldImpl::RigidbodyChanged(Rigidbody* rb)
{
    if (rb->_body) rb->_body->dirty = true;
}

Body* WorldImpl::Flush(Body* body)
{
    if (!body) return nullptr;
    if (body->dirty) {
        Rebuild(*body);
    } else if (body->rb) {
        const unsigned v = ChainVersion(body->gameObject->transform());
        if (v != body->seenVersion) {
            body->seenVersion = v;
            PushTransform(*body);
        }
    }
    return body;
}

// [SECTION] Stepping

void WorldImpl::Prepare(bool beforeStep)
{
    const unsigned mv = Physics::CollisionMatrixVersion();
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

void WorldImpl::WriteBack(bool& anyAwake)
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

// [SECTION] Profile of a step

namespace {

// Bullet's own profile zones, read while a frame profile is current: the outermost zone that
// names a part is counted, the zones inside it are not.
struct ZoneClock {
    bool stepping = false;  // inside this thread's stepSimulation
    int depth = 0;
    int counting = -1;  // the depth of the counted zone, -1 for none
    FrameProfile::Part part = FrameProfile::Prepare;
    double t0 = 0;
};
thread_local ZoneClock g_zones;  // Bullet's zones are the stepping thread's

int PartOfZone(const char* name)
{
    struct Zone { const char* name; FrameProfile::Part part; };
    static constexpr Zone ZONES[] = {
        {"updateAabbs", FrameProfile::Broadphase},
        {"calculateOverlappingPairs", FrameProfile::Broadphase},
        {"dispatchAllCollisionPairs", FrameProfile::Narrowphase},
        {"calculateSimulationIslands", FrameProfile::Islands},
        {"solveConstraints", FrameProfile::Solver},
        {"predictUnconstraintMotion", FrameProfile::Integrate},
        {"createPredictiveContacts", FrameProfile::Integrate},
        {"integrateTransforms", FrameProfile::Integrate},
        {"updateActivationState", FrameProfile::Integrate},
        {"updateActions", FrameProfile::Integrate},
    };
    for (const Zone& z : ZONES)
        if (std::strcmp(name, z.name) == 0) return z.part;
    return -1;
}

void EnterZone(const char* name)
{
    ZoneClock& z = g_zones;
    if (z.counting < 0 && z.stepping && FrameProfile::Current()) {
        const int part = PartOfZone(name);
        if (part >= 0) {
            z.counting = z.depth;
            z.part = static_cast<FrameProfile::Part>(part);
            z.t0 = FrameProfile::ThreadCpuMs();
        }
    }
    ++z.depth;
}

void LeaveZone()
{
    ZoneClock& z = g_zones;
    if (z.depth > 0) --z.depth;
    if (z.counting == z.depth) {
        z.counting = -1;
        if (FrameProfile* p = FrameProfile::Current()) p->partMs[z.part] += FrameProfile::ThreadCpuMs() - z.t0;
    }
}

/// Bullet's zones are counted while a profile is current, and cost nothing otherwise.
void WatchZones(bool on)
{
    static bool watching = false;
    static btEnterProfileZoneFunc* enterBefore = nullptr;
    static btLeaveProfileZoneFunc* leaveBefore = nullptr;
    if (on == watching) return;
    watching = on;
    if (on) {
        enterBefore = btGetCurrentEnterProfileZoneFunc();
        leaveBefore = btGetCurrentLeaveProfileZoneFunc();
    }
    btSetCustomEnterProfileZoneFunc(on ? &EnterZone : enterBefore);
    btSetCustomLeaveProfileZoneFunc(on ? &LeaveZone : leaveBefore);
    g_zones = {};
}

/// Marks this thread's step for the zone clock.
struct SteppingScope {
    SteppingScope() { g_zones.stepping = true; }
    ~SteppingScope() { g_zones.stepping = false; }
};

}  // namespace

// [SECTION] The fixed step

void PhysicsWorld::Step(float fixedDt)
{
    using P = FrameProfile;
    WatchZones(P::Current() != nullptr);
    WorldImpl& m = *_impl;
    if (!std::isfinite(fixedDt) || fixedDt <= 0) {
        Log::Warning(Log::Format("PhysicsWorld: step of ", fixedDt, " s ignored"));
        return;
    }
    if (fixedDt != m.fixedDt) {
        m.fixedDt = fixedDt;
        for (auto& b : m.bodies) m.ApplyDamping(*b);
    }
    gDeactivationTime = _deactivationTime;
    {
        P::PartScope scope(P::Prepare);
        m.Prepare(true);
        m.SyncJoints();
    }
    m.dispatcher.StartSearches(m.world.getPairCache());
    {
        SteppingScope stepping;
        m.world.stepSimulation(fixedDt, 1, fixedDt);
    }
    m.dispatcher.FinishSearches();
    ++_steps;
    bool anyAwake = false;
    {
        P::PartScope scope(P::WriteBack);
        m.WriteBack(anyAwake);
    }
    // With everything asleep before and after and nothing added or removed, contacts cannot change.
    P::PartScope scope(P::Contacts);
    if (anyAwake || m.anyAwakeBeforeStep || m.structureChanged) m.DeliverContacts();
}

void PhysicsWorld::SyncTransforms() { _impl->Prepare(false); }

}  // namespace engine::physics
