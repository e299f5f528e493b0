// Queries: ray casts and the sphere overlap, filtered by the query's layer mask.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"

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
