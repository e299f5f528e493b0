#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <LinearMath/btConvexHullComputer.h>

#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics {

// [SECTION] Tight bounds

void TightHullShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const
{
    const btVector3* p = getUnscaledPoints();
    const int n = getNumPoints();
    const btMatrix3x3& basis = t.getBasis();
    const btVector3& s = getLocalScaling();
    const btVector3 r0 = basis[0] * s, r1 = basis[1] * s, r2 = basis[2] * s;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    for (int i = 0; i < n; ++i) {
        const btVector3 w(r0.dot(p[i]), r1.dot(p[i]), r2.dot(p[i]));
        lo.setMin(w);
        hi.setMax(w);
    }
    const btScalar m = getMargin();
    const btVector3 margin(m, m, m);
    aabbMin = t.getOrigin() + lo - margin;
    aabbMax = t.getOrigin() + hi + margin;
}

// [SECTION] Building a hull

namespace {

constexpr int MAX_HULL_POINTS = 42;

/// The exact hull of the points; returns its vertices and fills its volume centre when it has one.
std::vector<btVector3> ExactHull(const btVector3* pts, int count, bool& hasVolume, btVector3& center)
{
    btConvexHullComputer hull;
    hull.compute(&pts[0].x(), sizeof(btVector3), count, 0, 0);
    std::vector<btVector3> out(static_cast<size_t>(hull.vertices.size()));
    btVector3 mean(0, 0, 0);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        out[static_cast<size_t>(i)] = hull.vertices[i];
        mean += hull.vertices[i];
    }
    if (!out.empty()) mean /= static_cast<btScalar>(out.size());

    // Volume centre: tetrahedra from the mean to each face's triangle fan.
    btScalar volume = 0;
    btVector3 weighted(0, 0, 0);
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btVector3& a = hull.vertices[first->getSourceVertex()];
        for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace(); e->getTargetVertex() != first->getSourceVertex();
             e = e->getNextEdgeOfFace()) {
            const btVector3& b = hull.vertices[e->getSourceVertex()];
            const btVector3& c = hull.vertices[e->getTargetVertex()];
            btScalar v = (a - mean).dot((b - mean).cross(c - mean));
            volume += v;
            weighted += v * (a + b + c + mean);
        }
    }
    hasVolume = std::fabs(volume) > 1e-9f;
    center = hasVolume ? weighted / (4 * volume) : mean;
    return out;
}

std::shared_ptr<HullShape> BuildHull(const Mesh& mesh)
{
    std::vector<btVector3> pts;
    pts.reserve(mesh.positions.size());
    for (const Vec3& p : mesh.positions)
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) pts.push_back(ToBt(p));
    if (pts.empty()) return nullptr;

    bool hasVolume = false;
    btVector3 center;
    std::vector<btVector3> hull = ExactHull(pts.data(), static_cast<int>(pts.size()), hasVolume, center);
    if (hull.size() > static_cast<size_t>(MAX_HULL_POINTS)) {
        // Keep the support points of Bullet's 42 sample directions: fewer points, cheaper contacts.
        btConvexHullShape full(&hull[0].x(), static_cast<int>(hull.size()), sizeof(btVector3));
        full.setMargin(0);  // buildHull's own margin argument is ignored
        btShapeHull reducer(&full);
        if (reducer.buildHull(0) && reducer.numVertices() >= 4) {
            hull.assign(reducer.getVertexPointer(), reducer.getVertexPointer() + reducer.numVertices());
            hull = ExactHull(hull.data(), static_cast<int>(hull.size()), hasVolume, center);
        }
    }
    if (hull.empty()) hull = pts;  // a single point or a line: keep what there is
    if (!hasVolume)
        Log::Warning(Log::Format("MeshCollider: mesh '", mesh.name, "' is flat; its collider is a thin plate"));

    auto out = std::make_shared<HullShape>();
    out->center = FromBt(center);
    out->points.reserve(hull.size());
    for (const btVector3& p : hull) out->points.push_back(p - center);
    out->shape = std::make_unique<TightHullShape>(out->points.data(), static_cast<int>(out->points.size()));
    out->shape->setMargin(CONVEX_MARGIN);
    out->shape->recalcLocalAabb();
    return out;
}

constexpr size_t MAX_SHARED_SCALES = 8;

struct CacheEntry {
    std::weak_ptr<const Mesh> mesh;
    std::weak_ptr<HullShape> hull;
};

}  // namespace

std::shared_ptr<HullShape> GetHull(const MeshPtr& mesh)
{
    static std::unordered_map<const Mesh*, CacheEntry> cache;
    if (!mesh) return nullptr;
    auto it = cache.find(mesh.get());
    if (it != cache.end() && it->second.mesh.lock() == mesh)
        if (auto hull = it->second.hull.lock()) return hull;
    auto hull = BuildHull(*mesh);
    if (!hull) return nullptr;
    // Forget entries whose meshes or hulls are gone, so a reused address never finds a stale hull.
    std::erase_if(cache, [](const auto& kv) { return kv.second.mesh.expired() || kv.second.hull.expired(); });
    cache[mesh.get()] = {mesh, hull};
    return hull;
}

std::unique_ptr<TightHullShape> HullShape::MakeScaled(const Vec3& scale) const
{
    auto s = std::make_unique<TightHullShape>(points.data(), static_cast<int>(points.size()));
    s->setMargin(CONVEX_MARGIN);
    s->setLocalScaling(ToBt(scale));  // also refreshes the cached local bounds
    return s;
}

TightHullShape* HullShape::Scaled(const Vec3& scale)
{
    if (scale == Vec3{1, 1, 1}) return shape.get();
    for (Variant& v : _variants)
        if (v.scale == scale) return v.shape.get();
    if (_variants.size() >= MAX_SHARED_SCALES) return nullptr;
    _variants.push_back({scale, MakeScaled(scale)});
    return _variants.back().shape.get();
}

// [SECTION] MeshCollider

void MeshCollider::SetMesh(MeshPtr mesh)
{
    _mesh = std::move(mesh);
    _hull = GetHull(_mesh);
    if (_mesh && !_hull)
        Log::Warning(Log::Format("MeshCollider on '", name(), "': mesh '", _mesh->name,
                                 "' has no usable vertices; the collider is left out"));
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex)
{
    if (!convex)
        Log::Warning(Log::Format("MeshCollider on '", name(), "': only convex mesh colliders exist; using the hull"));
}

int MeshCollider::hullVertexCount() const { return _hull ? static_cast<int>(_hull->points.size()) : 0; }

Vec3 MeshCollider::hullCenter() const { return _hull ? _hull->center : Vec3{}; }

}  // namespace engine::physics
