#include "engine/render/MeshSimplify.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_map>
#include <vector>

namespace engine::render {

namespace {

/// Σ (n·p + d)² over a set of planes, as a symmetric 4×4 matrix.
struct Quadric {
    double q[10] = {};  // aa ab ac ad bb bc bd cc cd dd

    void AddPlane(double a, double b, double c, double d)
    {
        q[0] += a * a, q[1] += a * b, q[2] += a * c, q[3] += a * d;
        q[4] += b * b, q[5] += b * c, q[6] += b * d;
        q[7] += c * c, q[8] += c * d, q[9] += d * d;
    }
    void Add(const Quadric& o)
    {
        for (int i = 0; i < 10; ++i) q[i] += o.q[i];
    }
    double At(const Vec3& p) const
    {
        const double x = p.x, y = p.y, z = p.z;
        return q[0] * x * x + 2 * q[1] * x * y + 2 * q[2] * x * z + 2 * q[3] * x + q[4] * y * y + 2 * q[5] * y * z +
               2 * q[6] * y + q[7] * z * z + 2 * q[8] * z + q[9];
    }
};

struct Candidate {
    double cost;
    std::uint32_t from, to;
    std::uint32_t fromStamp, toStamp;
    bool operator<(const Candidate& o) const { return cost > o.cost; }  // the cheapest on top
};

std::int64_t Quantise(float v, float step) { return static_cast<std::int64_t>(std::llround(v / step)); }

struct KeyHash {
    size_t operator()(const std::vector<std::int64_t>& k) const
    {
        size_t h = 1469598103934665603ull;
        for (std::int64_t v : k) h = (h ^ static_cast<size_t>(v)) * 1099511628211ull;
        return h;
    }
};

}  // namespace

Mesh SimplifyMesh(const Mesh& mesh, const SimplifyOptions& options)
{
    const size_t n = mesh.positions.size();
    const size_t triCount = mesh.indices.size() / 3;
    if (n == 0 || triCount < 8) return mesh;
    for (std::uint32_t i : mesh.indices)
        if (i >= n) return mesh;
    const bool attrs = options.keepAttributes && mesh.normals.size() == n && mesh.colors.size() == n;

    // Vertices that are the same (up to rounding) become one; with attributes, the same also in
    // normal and colour. Positions group the vertices that sit at one point.
    std::unordered_map<std::vector<std::int64_t>, std::uint32_t, KeyHash> byKey, byPosition;
    std::vector<std::uint32_t> rep(n), group(n);
    std::vector<std::uint32_t> reps;  // original index of each welded vertex
    std::vector<std::uint32_t> repGroup;
    std::vector<int> groupVertices;
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.positions[i];
        std::vector<std::int64_t> pk{Quantise(p.x, 1e-5f), Quantise(p.y, 1e-5f), Quantise(p.z, 1e-5f)};
        auto g = byPosition.try_emplace(pk, static_cast<std::uint32_t>(groupVertices.size()));
        if (g.second) groupVertices.push_back(0);
        std::vector<std::int64_t> key = pk;
        if (attrs) {
            const Vec3& nn = mesh.normals[i];
            const Color& c = mesh.colors[i];
            key.insert(key.end(), {Quantise(nn.x, 1e-3f), Quantise(nn.y, 1e-3f), Quantise(nn.z, 1e-3f), Quantise(c.r, 1 / 512.0f),
                                   Quantise(c.g, 1 / 512.0f), Quantise(c.b, 1 / 512.0f), Quantise(c.a, 1 / 512.0f)});
        }
        auto r = byKey.try_emplace(key, static_cast<std::uint32_t>(reps.size()));
        if (r.second) {
            reps.push_back(static_cast<std::uint32_t>(i));
            repGroup.push_back(g.first->second);
            ++groupVertices[g.first->second];
        }
        rep[i] = r.first->second;
        group[i] = g.first->second;
    }
    const size_t vn = reps.size();
    auto pos = [&](std::uint32_t v) -> const Vec3& { return mesh.positions[reps[v]]; };

    // Triangles over the welded vertices; the degenerate ones go.
    std::vector<std::uint32_t> tris;
    tris.reserve(mesh.indices.size());
    for (size_t t = 0; t < triCount; ++t) {
        std::uint32_t a = rep[mesh.indices[t * 3]], b = rep[mesh.indices[t * 3 + 1]], c = rep[mesh.indices[t * 3 + 2]];
        if (a == b || b == c || a == c) continue;
        tris.insert(tris.end(), {a, b, c});
    }
    const size_t tn = tris.size() / 3;
    if (tn < 8) return mesh;

    // Points where attributes change, and the ends of open edges, stay put.
    std::vector<bool> locked(vn, false);
    for (size_t v = 0; v < vn; ++v) locked[v] = groupVertices[repGroup[v]] > 1;
    std::unordered_map<std::uint64_t, int> edgeUse;
    auto edgeKey = [](std::uint32_t a, std::uint32_t b) {
        if (a > b) std::swap(a, b);
        return (static_cast<std::uint64_t>(a) << 32) | b;
    };
    for (size_t t = 0; t < tn; ++t)
        for (int e = 0; e < 3; ++e) ++edgeUse[edgeKey(tris[t * 3 + e], tris[t * 3 + (e + 1) % 3])];
    for (const auto& [key, uses] : edgeUse)
        if (uses != 2) {
            locked[static_cast<std::uint32_t>(key >> 32)] = true;
            locked[static_cast<std::uint32_t>(key & 0xffffffffu)] = true;
        }

    // The planes of each vertex's triangles.
    std::vector<Quadric> quadric(vn);
    std::vector<std::vector<std::uint32_t>> around(vn);
    auto normalOf = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return Vec3::Cross(pos(b) - pos(a), pos(c) - pos(a));
    };
    for (size_t t = 0; t < tn; ++t) {
        std::uint32_t a = tris[t * 3], b = tris[t * 3 + 1], c = tris[t * 3 + 2];
        Vec3 nn = normalOf(a, b, c);
        float len = nn.Length();
        if (len > 1e-12f) {
            nn = nn * (1.0f / len);
            double d = -(static_cast<double>(nn.x) * pos(a).x + static_cast<double>(nn.y) * pos(a).y +
                         static_cast<double>(nn.z) * pos(a).z);
            for (std::uint32_t v : {a, b, c}) quadric[v].AddPlane(nn.x, nn.y, nn.z, d);
        }
        for (std::uint32_t v : {a, b, c}) around[v].push_back(static_cast<std::uint32_t>(t));
    }

    std::vector<bool> triAlive(tn, true), vertAlive(vn, true);
    std::vector<std::uint32_t> stamp(vn, 0);
    std::priority_queue<Candidate> heap;
    const double maxCost = static_cast<double>(options.maxError) * options.maxError;
    auto consider = [&](std::uint32_t from, std::uint32_t to) {
        if (locked[from]) return;
        Quadric q = quadric[from];
        q.Add(quadric[to]);
        double cost = std::max(0.0, q.At(pos(to)));
        if (cost <= maxCost) heap.push({cost, from, to, stamp[from], stamp[to]});
    };
    auto considerAround = [&](std::uint32_t v) {
        for (std::uint32_t t : around[v]) {
            if (!triAlive[t]) continue;
            for (int e = 0; e < 3; ++e) {
                std::uint32_t w = tris[t * 3 + e];
                if (w == v) continue;
                consider(v, w);
                consider(w, v);
            }
        }
    };
    for (std::uint32_t v = 0; v < vn; ++v) considerAround(v);

    size_t alive = tn;
    const size_t floorCount = static_cast<size_t>(std::ceil(static_cast<float>(tn) * std::clamp(options.minRatio, 0.0f, 1.0f)));
    std::vector<std::uint32_t> ring, ringTo;
    while (!heap.empty() && alive > floorCount) {
        Candidate c = heap.top();
        heap.pop();
        const std::uint32_t u = c.from, v = c.to;
        if (!vertAlive[u] || !vertAlive[v] || stamp[u] != c.fromStamp || stamp[v] != c.toStamp) continue;

        // The link condition: u and v may share only the neighbours of the triangles on their
        // edge, else the collapse pinches the surface.
        int shared = 0;
        ring.clear();
        ringTo.clear();
        for (std::uint32_t t : around[u]) {
            if (!triAlive[t]) continue;
            bool hasV = false;
            for (int e = 0; e < 3; ++e) hasV |= tris[t * 3 + e] == v;
            shared += hasV ? 1 : 0;
            for (int e = 0; e < 3; ++e) ring.push_back(tris[t * 3 + e]);
        }
        for (std::uint32_t t : around[v])
            if (triAlive[t])
                for (int e = 0; e < 3; ++e) ringTo.push_back(tris[t * 3 + e]);
        std::sort(ring.begin(), ring.end());
        ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
        std::sort(ringTo.begin(), ringTo.end());
        ringTo.erase(std::unique(ringTo.begin(), ringTo.end()), ringTo.end());
        int common = 0;
        for (std::uint32_t w : ring)
            if (w != u && w != v && std::binary_search(ringTo.begin(), ringTo.end(), w)) ++common;
        if (shared == 0 || common > shared) continue;

        // No triangle may turn over or collapse to a sliver.
        bool ok = true;
        for (std::uint32_t t : around[u]) {
            if (!triAlive[t]) continue;
            std::uint32_t k[3] = {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]};
            if (k[0] == v || k[1] == v || k[2] == v) continue;
            Vec3 before = normalOf(k[0], k[1], k[2]);
            for (std::uint32_t& w : k)
                if (w == u) w = v;
            Vec3 after = normalOf(k[0], k[1], k[2]);
            float lb = before.Length(), la = after.Length();
            if (la < 1e-9f || Vec3::Dot(before, after) < 0.3f * lb * la) {
                ok = false;
                break;
            }
        }
        if (!ok) continue;

        for (std::uint32_t t : around[u]) {
            if (!triAlive[t]) continue;
            std::uint32_t* k = &tris[t * 3];
            if (k[0] == v || k[1] == v || k[2] == v) {
                triAlive[t] = false;
                --alive;
                continue;
            }
            for (int e = 0; e < 3; ++e)
                if (k[e] == u) k[e] = v;
            around[v].push_back(t);
        }
        vertAlive[u] = false;
        quadric[v].Add(quadric[u]);
        ++stamp[v];
        std::erase_if(around[v], [&](std::uint32_t t) { return !triAlive[t]; });
        // Neighbours' costs changed with v's quadric.
        for (std::uint32_t t : around[v])
            for (int e = 0; e < 3; ++e) ++stamp[tris[t * 3 + e]];
        for (std::uint32_t t : around[v])
            for (int e = 0; e < 3; ++e) considerAround(tris[t * 3 + e]);
    }
    if (alive == tn) return mesh;

    Mesh out;
    out.name = mesh.name;
    std::vector<std::int64_t> remap(vn, -1);
    for (size_t t = 0; t < tn; ++t) {
        if (!triAlive[t]) continue;
        for (int e = 0; e < 3; ++e) {
            std::uint32_t v = tris[t * 3 + e];
            if (remap[v] < 0) {
                remap[v] = static_cast<std::int64_t>(out.positions.size());
                const std::uint32_t o = reps[v];
                out.positions.push_back(mesh.positions[o]);
                if (mesh.normals.size() == n) out.normals.push_back(mesh.normals[o]);
                if (mesh.colors.size() == n) out.colors.push_back(mesh.colors[o]);
            }
            out.indices.push_back(static_cast<std::uint32_t>(remap[v]));
        }
    }
    return out;
}

}  // namespace engine::render
