// Bullet glue shared by the physics sources. Private: no header outside src/engine/physics
// includes this file, so Bullet stays out of every other layer.
#pragma once

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexPlaneCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

class Collider;
class Joint;
class Rigidbody;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Grows whenever the transform or any of its parents changes pose (each version only grows).
inline unsigned ChainVersion(const Transform& t)
{
    unsigned v = 0;
    for (const Transform* p = &t; p; p = p->parent()) v += p->version();
    return v;
}

/// A hull bounded by its extreme points in the current orientation. Bullet's hull bounds the
/// rotated local box, which in a pile of small hulls gives about three candidate pairs per real
/// contact; the exact box removes half of them.
///
/// Its support point (a fifth of a big level's work with Bullet's loop) is found four points at a time. Bullet's own
/// loop for hull shapes is not virtual, so the shape reports Bullet's type for custom polyhedra,
/// which Bullet treats as a hull everywhere else and asks the shape itself for support points.
/// The answer is the very point Bullet's loop picks: the same dot products in the same order and,
/// among equal ones, the first.
class TightHullShape final : public btConvexHullShape {
public:
    /// The shape type every TightHullShape reports (contact algorithms are registered for it).
    static constexpr int SHAPE_TYPE = CUSTOM_POLYHEDRAL_SHAPE_TYPE;

    TightHullShape(const btVector3* points, int count);
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    btVector3 localGetSupportingVertexWithoutMargin(const btVector3& dir) const override;
    const char* getName() const override { return "TightHull"; }

private:
    /// The points by coordinate, padded with copies of the last point to a multiple of four.
    std::vector<float> _x, _y, _z;
};

/// The convex hull of one mesh, shared by every collider built from it.
struct HullShape {
    std::unique_ptr<TightHullShape> shape;  ///< centred on the hull's centre of mass, unscaled
    std::vector<btVector3> points;          ///< the shape's points
    Vec3 center;                            ///< the centre of mass in the mesh's space

    /// The hull at a scale, shared by the bodies of that scale (copies of a template all have
    /// the template's). Null once a handful of scales exist: an object whose scale is animated
    /// builds its own.
    TightHullShape* Scaled(const Vec3& scale);
    std::unique_ptr<TightHullShape> MakeScaled(const Vec3& scale) const;

private:
    struct Variant { Vec3 scale; std::unique_ptr<TightHullShape> shape; };
    std::vector<Variant> _variants;
};

/// The hull of a mesh from the process-wide cache (built on first use); null for an unusable mesh.
std::shared_ptr<HullShape> GetHull(const MeshPtr& mesh);

/// Collision margin of our convex shapes: Bullet's 0.04 leaves a visible gap under small objects.
constexpr float CONVEX_MARGIN = 0.01f;

/// Shapes closer than this count as touching for contact and trigger notices.
constexpr float CONTACT_OFFSET = 0.01f;

/// One object's presence in a world: its enabled colliders and rigidbody as one Bullet body.
struct Body {
    std::uint32_t id = 0;  ///< creation order: stable keys and a deterministic walk
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::vector<Collider*> colliders;  ///< enabled colliders, in the order they were enabled

    std::unique_ptr<btRigidBody> rb;
    btCollisionShape* shape = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> ownedShapes;
    std::vector<std::shared_ptr<HullShape>> hulls;  ///< keeps shared hulls alive
    std::vector<Collider*> parts;                   ///< collider of each compound child (or the one)
    btTransform offset = btTransform::getIdentity();  ///< object frame to body frame
    btTransform offsetInverse = btTransform::getIdentity();
    Vec3 builtScale{1, 1, 1};
    unsigned seenVersion = 0;
    int layer = 0;
    bool dirty = true;
    bool isDynamic = false;
    bool isKinematic = false;
    bool isTrigger = false;
    bool wasActive = false;
    btVector3 preStepVelocity{0, 0, 0};
    /// The ids of the bodies it touched at the last contact walk (its pairs in WorldImpl::touching).
    std::vector<std::uint32_t> touchingIds;

    Collider* PartCollider(int childIndex) const
    {
        if (parts.empty()) return colliders.empty() ? nullptr : colliders.front();
        if (parts.size() > 1 && childIndex >= 0 && childIndex < static_cast<int>(parts.size()))
            return parts[static_cast<size_t>(childIndex)];
        return parts.front();
    }
    btTransform ObjectPoseToBody(const Vec3& p, const Quat& q) const { return btTransform(ToBt(q), ToBt(p)) * offset; }
};

/// Keeps pairs Bullet would test for nothing: static with static, and kinematic with static or
/// kinematic unless one is a trigger (a moving trigger still reports what it enters).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

/// Hull against plane with a whole contact patch at once: a face landing on the floor gets its
/// corners in one step instead of one per step, so boxes do not rock (and freeze mid-rock once
/// asleep). Bullet's version also probes every body far from the plane three extra times, which
/// cost 40 % of a step of the pile; this one probes only bodies near it.
class PlaneContactAlgorithm : public btConvexPlaneCollisionAlgorithm {
public:
    PlaneContactAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                          const btCollisionObjectWrapper* w1, bool swapped)
        : btConvexPlaneCollisionAlgorithm(nullptr, ci, w0, w1, swapped, 3, 3), _swapped(swapped)
    {
    }
    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override
        {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(PlaneContactAlgorithm));
            return new (mem) PlaneContactAlgorithm(ci, w0, w1, m_swapped);
        }
    };

private:
    bool _swapped;
};

/// Hull against hull. Most pairs the broadphase hands over are boxes that overlap while the hulls
/// are apart; Bullet runs its whole distance search (GJK) on each to find no contact. A pair that
/// is apart along the line between the two centres by more than the contact distance gets no
/// contact from that search either (its distance is never below that gap), so it is settled with
/// two support points; the others go to Bullet as before.
class HullPairAlgorithm final : public btConvexConvexAlgorithm {
public:
    using btConvexConvexAlgorithm::btConvexConvexAlgorithm;
    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        /// Bullet's convex pair settings, taken from its own create function.
        btConvexConvexAlgorithm::CreateFunc* bullet = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                                                       const btCollisionObjectWrapper* w1) override
        {
            // A manifold handed in belongs to someone else: Bullet's own algorithm deals with it.
            if (ci.m_manifold) return bullet->CreateCollisionAlgorithm(ci, w0, w1);
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullPairAlgorithm));
            return new (mem) HullPairAlgorithm(nullptr, ci, w0, w1, bullet->m_pdSolver, bullet->m_numPerturbationIterations,
                                               bullet->m_minimumPointsPerturbationThreshold);
        }
    };
};
static_assert(sizeof(HullPairAlgorithm) == sizeof(btConvexConvexAlgorithm), "fits the dispatcher's pool like Bullet's");

/// Two hulls apart along the line between their centres by more than `reach` (their contact
/// distance): no distance search can find a point between them.
bool HullsApart(const TightHullShape& a, const btTransform& ta, const TightHullShape& b, const btTransform& tb,
                btScalar reach);

/// What one hull pair's contact search gave, worked out ahead of Bullet's pass over the pairs.
struct HullPairFinding {
    const btCollisionAlgorithm* algorithm = nullptr;
    const btPersistentManifold* manifold = nullptr;
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
    btScalar reach = 0;   ///< the manifold's contact distance
    bool apart = false;   ///< settled without a search
    int points = 0;       ///< how many points the search reported (Bullet's reports at most one)
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    btScalar depth = 0;
};

/// Bullet's dispatcher, which first runs the distance searches of the hull pairs already in
/// contact range (most of an awake pile's step) on worker threads, then makes its usual pass
/// over the pairs in their order, where each hull pair takes its search's outcome instead of
/// searching. A search reads only the two bodies' shapes and poses, and its outcome goes into
/// the manifold in the pass as before, so the step's result is the same to the bit.
class PairDispatcher : public btCollisionDispatcher {
public:
    explicit PairDispatcher(btCollisionConfiguration* config);
    ~PairDispatcher() override;
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    /// The outcome worked out for this pair in the pass `dispatcher` is making on this thread,
    /// or null (not a pair dispatcher, no pass, or a pair searched in the pass).
    static const HullPairFinding* TakeFinding(const btDispatcher* dispatcher, const btCollisionAlgorithm* algorithm,
                                              const btCollisionObject* a, const btCollisionObject* b,
                                              const btPersistentManifold* manifold);
    /// Just before a step: the workers start on the pairs of the last step while the step moves
    /// and pairs the bodies (the searches read only poses the step leaves alone until then).
    void StartSearches(btOverlappingPairCache* pairs);
    /// Just after the step: nothing is left running.
    void FinishSearches();
    /// Threads besides the stepping one for the searches; 0 searches in the pass as Bullet does.
    void SetThreads(int threads);
    int threads() const { return _threads; }
    /// Pairs the last pass took from the workers' searches.
    int searchedAhead() const { return _searchedAhead; }

    /// Bullet's hull pair settings (penetration solver, perturbation).
    btConvexConvexAlgorithm::CreateFunc* hullSettings = nullptr;

private:
    void Search(HullPairFinding& f) const;
    bool Collect(btOverlappingPairCache* pairs, bool beforeStep);

    struct Workers;
    std::unique_ptr<Workers> _workers;
    std::vector<HullPairFinding> _findings;  ///< in the pair cache's order when taken
    std::vector<const HullPairFinding*> _sorted;  ///< by algorithm, made when the order changed
    size_t _next = 0;                        ///< the next finding the pass should ask for
    bool _ahead = false;                     ///< searches started before the step
    int _threads = 0;
    int _searchedAhead = 0;
};

struct TouchingPair {
    std::uint64_t key = 0;  ///< lower body id in the high half
    Collider* lowCollider = nullptr;
    Collider* highCollider = nullptr;
    bool trigger = false;
    bool operator<(const TouchingPair& o) const { return key < o.key; }
};

/// A pair found touching after a step, with the manifold that shows it.
struct FoundContact {
    TouchingPair pair;
    const btPersistentManifold* manifold = nullptr;
    bool remeasure = false;
};

/// A joint and the constraint made for the bodies it joins (remade when either body is rebuilt).
struct JointSlot {
    Joint* joint = nullptr;
    std::unique_ptr<btPoint2PointConstraint> constraint;
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
};

/// Bullet keeps a whole touching group awake while any one of its bodies moves, so every match
/// woke the whole pile until all of it was still again. Here a body falls asleep on its own once
/// it has rested for the deactivation time and nothing it touches is still on the move; asleep,
/// it stands outside the groups (no gravity, no integration, its contacts with moving bodies
/// still solved) and wakes when a step pushes it past the sleep thresholds.
class RestingIslands : public btSimulationIslandManager {
public:
    void storeIslandActivationState(btCollisionWorld* world) override;
};

class RestingWorld : public btDiscreteDynamicsWorld {
public:
    RestingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                 btCollisionConfiguration* config);

protected:
    void updateActivationState(btScalar timeStep) override;

private:
    RestingIslands _islands;
    btAlignedObjectArray<char> _touchesMoving;  ///< per non-static body, rebuilt each step
};

/// Bullet's side of a PhysicsWorld; the components reach their world through it.
struct WorldImpl {
    explicit WorldImpl(PhysicsWorld* owner);
    ~WorldImpl();
    static WorldImpl& Of(PhysicsWorld& world) { return *world._impl; }

    PhysicsWorld* owner;
    btDefaultCollisionConfiguration config;
    PairDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    RestingWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;
    PlaneContactAlgorithm::CreateFunc hullOnPlane, planeUnderHull;
    HullPairAlgorithm::CreateFunc hullOnHull;

    std::vector<std::unique_ptr<Body>> bodies;  ///< creation order
    std::unordered_map<const GameObject*, Body*> byObject;
    std::unordered_map<std::uint32_t, Body*> byId;
    std::uint32_t nextId = 1;
    std::vector<TouchingPair> touching;  ///< sorted by key
    // Working lists of DeliverContacts, kept so a step makes none.
    std::vector<FoundContact> foundContacts;
    std::vector<TouchingPair> touchingNext;
    unsigned matrixVersion = 0;
    float fixedDt = 0.02f;
    btVector3 gravity{0, -9.81f, 0};
    /// Bodies were added, removed or rebuilt, or filters changed, since contacts were last read.
    bool structureChanged = false;
    bool anyAwakeBeforeStep = false;
    std::vector<JointSlot> joints;

    // Registration, called by the components as they are enabled, changed and disabled.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb);
    void RigidbodyChanged(Rigidbody* rb);
    void AddJoint(Joint* j);
    void RemoveJoint(Joint* j);
    /// Builds the body now if a change is pending; null when the object has none.
    Body* Flush(Body* body);

    // Bodies.
    Body& BodyFor(GameObject* go);
    void DestroyBody(Body* b);
    void Rebuild(Body& b);
    void RemoveFromWorld(Body& b);
    void WakeTouching(const btCollisionObject* body);
    static void FilterFor(const Body& b, int& group, int& mask);
    void ApplyFilter(Body& b);
    void ApplyDamping(Body& b);
    void ApplyConstraints(Body& b, bool zeroLockedVelocity);
    void ApplyGravity(Body& b);
    /// The object's transform moved: the body follows (a teleport).
    void PushTransform(Body& b);

    // Joints.
    void SyncJoints();
    void ReleaseJoint(JointSlot& s);
    void DetachJoints(const btRigidBody* rb);

    // Stepping.
    void Prepare(bool beforeStep);
    void WriteBack(bool& anyAwake);
    void DeliverContacts();
};

/// Bullet damping for a per-second drag at a fixed step: Bullet scales velocity by (1 − d)^dt
/// per step where the game expects max(0, 1 − drag·dt).
float DampingForDrag(float drag, float dt);

}  // namespace engine::physics
