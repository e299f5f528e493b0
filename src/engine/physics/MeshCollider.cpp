#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <LinearMath/btConvexHullComputer.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics {

// [SECTION] Tight bounds and support points

TightHullShape::TightHullShape(const btVector3* points, int count)
    : btConvexHullShape(&points[0].x(), count, sizeof(btVector3))
{
    m_shapeType = SHAPE_TYPE;
    const size_t n = static_cast<size_t>(std::max(count, 0));
    const size_t padded = (n + 3) / 4 * 4;
    _x.resize(padded);
    _y.resize(padded);
    _z.resize(padded);
    for (size_t i = 0; i < padded; ++i) {
        const btVector3& p = points[std::min(i, n - 1)];
        _x[i] = p.x();
        _y[i] = p.y();
        _z[i] = p.z();
    }
}

btVector3 TightHullShape::localGetSupportingVertexWithoutMargin(const btVector3& dir) const
{
    const int n = getNumPoints();
    if (n <= 0) return btVector3(0, 0, 0);
    const btVector3 v = dir * getLocalScalingNV();
    const btVector3* points = getUnscaledPoints();
#if defined(__SSE2__)
    constexpr int MAX_BUFFERED = 64;
    if (n <= MAX_BUFFERED) {
        // dot = (x·vx + y·vy) + z·vz, as Bullet's btVector3::dot sums it; no fused multiply-add
        // (the build targets plain x86-64), so every product and sum rounds as in its loop.
        alignas(16) float dots[MAX_BUFFERED];
        const __m128 vx = _mm_set1_ps(v.x()), vy = _mm_set1_ps(v.y()), vz = _mm_set1_ps(v.z());
        __m128 best = _mm_set1_ps(-SIMD_INFINITY);
        const int groups = (n + 3) / 4;
        for (int g = 0; g < groups; ++g) {
            const int i = g * 4;
            const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&_x[static_cast<size_t>(i)]), vx),
                                                   _mm_mul_ps(_mm_loadu_ps(&_y[static_cast<size_t>(i)]), vy)),
                                        _mm_mul_ps(_mm_loadu_ps(&_z[static_cast<size_t>(i)]), vz));
            _mm_store_ps(&dots[i], d);
            best = _mm_max_ps(d, best);  // a NaN product is passed over, as Bullet's "dot > max" does
        }
        best = _mm_max_ps(best, _mm_shuffle_ps(best, best, _MM_SHUFFLE(2, 3, 0, 1)));
        best = _mm_max_ps(best, _mm_shuffle_ps(best, best, _MM_SHUFFLE(1, 0, 3, 2)));
        // Nothing above minus infinity: Bullet's loop finds no point and takes the first.
        if (!(_mm_cvtss_f32(best) > -SIMD_INFINITY)) return points[0] * getLocalScalingNV();
        for (int g = 0; g < groups; ++g)
            if (const int hit = _mm_movemask_ps(_mm_cmpeq_ps(_mm_load_ps(&dots[g * 4]), best)))
                return points[g * 4 + __builtin_ctz(static_cast<unsigned>(hit))] * getLocalScalingNV();
    }
#endif
    btScalar maxDot;
    const long index = v.maxDot(points, n, maxDot);
    return points[index < 0 ? 0 : index] * getLocalScalingNV();
}

void TightHullShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const
{
    const int n = getNumPoints();
    const btMatrix3x3& basis = t.getBasis();
    const btVector3& s = getLocalScalingNV();
    const btVector3 r0 = basis[0] * s, r1 = basis[1] * s, r2 = basis[2] * s;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
#if defined(__SSE2__)
    // Four points at a time, each coordinate summed in btVector3::dot's order; min and max pick
    // the same values as setMin/setMax (a zero's sign may differ, which the margin then removes).
    if (n > 0) {
        const __m128 a0 = _mm_set1_ps(r0.x()), a1 = _mm_set1_ps(r0.y()), a2 = _mm_set1_ps(r0.z());
        const __m128 b0 = _mm_set1_ps(r1.x()), b1 = _mm_set1_ps(r1.y()), b2 = _mm_set1_ps(r1.z());
        const __m128 c0 = _mm_set1_ps(r2.x()), c1 = _mm_set1_ps(r2.y()), c2 = _mm_set1_ps(r2.z());
        __m128 loX = _mm_set1_ps(BT_LARGE_FLOAT), loY = loX, loZ = loX;
        __m128 hiX = _mm_set1_ps(-BT_LARGE_FLOAT), hiY = hiX, hiZ = hiX;
        for (size_t i = 0; i < _x.size(); i += 4) {
            const __m128 x = _mm_loadu_ps(&_x[i]), y = _mm_loadu_ps(&_y[i]), z = _mm_loadu_ps(&_z[i]);
            const __m128 wx = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, x), _mm_mul_ps(a1, y)), _mm_mul_ps(a2, z));
            const __m128 wy = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b0, x), _mm_mul_ps(b1, y)), _mm_mul_ps(b2, z));
            const __m128 wz = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, x), _mm_mul_ps(c1, y)), _mm_mul_ps(c2, z));
            loX = _mm_min_ps(wx, loX), loY = _mm_min_ps(wy, loY), loZ = _mm_min_ps(wz, loZ);
            hiX = _mm_max_ps(wx, hiX), hiY = _mm_max_ps(wy, hiY), hiZ = _mm_max_ps(wz, hiZ);
        }
        auto lowest = [](__m128 v) {
            v = _mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
            return _mm_cvtss_f32(_mm_min_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2))));
        };
        auto highest = [](__m128 v) {
            v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
            return _mm_cvtss_f32(_mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2))));
        };
        lo.setValue(lowest(loX), lowest(loY), lowest(loZ));
        hi.setValue(highest(hiX), highest(hiY), highest(hiZ));
    }
#else
    const btVector3* p = getUnscaledPoints();
    for (int i = 0; i < n; ++i) {
        const btVector3 w(r0.dot(p[i]), r1.dot(p[i]), r2.dot(p[i]));
        lo.setMin(w);
        hi.setMax(w);
    }
#endif
    const btScalar m = getMarginNV();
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
