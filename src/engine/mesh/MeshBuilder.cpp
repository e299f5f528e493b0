// Assembly: each part built by its family's generator (MeshBuilderRevolved.cpp,
// MeshBuilderPrisms.cpp), welded, placed and joined into the template's mesh.
#include "engine/mesh/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/mesh/MeshBuilderInternal.h"

namespace engine {

using namespace shapes;

namespace {

int AutoSegments(const MeshPart& part, float scale)
{
    if (part.segments > 0) return part.segments;
    // Small parts (eyes, studs) need few sides; the toy look hides facets on the big ones from 16 up.
    float extent = std::max({part.size.x, part.size.z}) * scale;
    return std::clamp(static_cast<int>(std::lround(6 + 10 * extent)), 6, 16);
}

// Merges vertices that agree in position and normal (the seams of rounded boxes, the rings where
// patches meet), which keeps the vertex count of a template modest.
void Weld(PartMesh& m)
{
    struct Key {
        long v[6];
        bool operator==(const Key& o) const { return std::equal(v, v + 6, o.v); }
    };
    struct Hash {
        size_t operator()(const Key& k) const
        {
            size_t h = 1469598103934665603ull;
            for (long x : k.v) h = (h ^ static_cast<size_t>(x)) * 1099511628211ull;
            return h;
        }
    };
    // Points a rounding error apart (the rim of a pole) become one point first, so no sliver between
    // them can turn over once the part is placed.
    constexpr float SNAP = 1e-5f;
    std::unordered_map<Key, std::vector<Vec3>, Hash> cells;
    for (Vec3& p : m.positions) {
        long cx = std::lround(p.x / SNAP), cy = std::lround(p.y / SNAP), cz = std::lround(p.z / SNAP);
        bool snapped = false;
        for (long dx = -1; dx <= 1 && !snapped; ++dx)
            for (long dy = -1; dy <= 1 && !snapped; ++dy)
                for (long dz = -1; dz <= 1 && !snapped; ++dz) {
                    auto it = cells.find(Key{{cx + dx, cy + dy, cz + dz, 0, 0, 0}});
                    if (it == cells.end()) continue;
                    for (const Vec3& q : it->second)
                        if (Vec3::Distance(p, q) <= SNAP) { p = q; snapped = true; break; }
                }
        if (!snapped) cells[Key{{cx, cy, cz, 0, 0, 0}}].push_back(p);
    }
    std::unordered_map<Key, std::uint32_t, Hash> seen;
    std::vector<std::uint32_t> remap(m.positions.size());
    std::vector<Vec3> positions, normals;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const Vec3& p = m.positions[i];
        const Vec3& n = m.normals[i];
        Key k{{std::lround(p.x * 1e5), std::lround(p.y * 1e5), std::lround(p.z * 1e5), std::lround(n.x * 1e3),
               std::lround(n.y * 1e3), std::lround(n.z * 1e3)}};
        auto [it, fresh] = seen.try_emplace(k, static_cast<std::uint32_t>(positions.size()));
        if (fresh) {
            positions.push_back(p);
            normals.push_back(n);
        }
        remap[i] = it->second;
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(m.indices.size());
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        std::uint32_t a = remap[m.indices[t]], b = remap[m.indices[t + 1]], c = remap[m.indices[t + 2]];
        if (positions[a] == positions[b] || positions[b] == positions[c] || positions[a] == positions[c]) continue;
        indices.insert(indices.end(), {a, b, c});
    }
    m.positions = std::move(positions);
    m.normals = std::move(normals);
    m.indices = std::move(indices);
}

// Recipes from the parser are already checked; this guards the ones code puts together.
const char* Unbuildable(const MeshPart& part)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(part.size[i]) || part.size[i] <= 1e-6f) return "its size is not positive";
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(part.pos[i]) || !std::isfinite(part.rot[i])) return "its placement is not finite";
    if (part.shape == MeshShape::Lathe && part.profile.size() < 2) return "its profile has fewer than 2 points";
    if (part.shape == MeshShape::Extrude && part.outline.size() < 3) return "its outline has fewer than 3 points";
    if (part.shape == MeshShape::Torus && !(part.tube > 0.0f && part.tube < 1.0f)) return "its tube is not in 0..1";
    return nullptr;
}

PartMesh BuildLocal(const MeshPart& part, float scale)
{
    PartMesh m;
    if (Unbuildable(part)) return m;
    int seg = AutoSegments(part, scale);
    switch (part.shape) {
        case MeshShape::Sphere: BuildSphere(m, part, seg); break;
        case MeshShape::Box: BuildBox(m, part.size); break;
        case MeshShape::RoundBox: BuildRoundBox(m, part); break;
        case MeshShape::Cylinder: BuildCylinderOrCone(m, part, seg, 1.0f); break;
        case MeshShape::Cone: BuildCylinderOrCone(m, part, seg, part.top); break;
        case MeshShape::Capsule: BuildCapsule(m, part, seg); break;
        case MeshShape::Egg: BuildEgg(m, part, seg); break;
        case MeshShape::Teardrop: BuildTeardrop(m, part, seg); break;
        case MeshShape::Torus: BuildTorus(m, part, seg); break;
        case MeshShape::Lathe: BuildLathe(m, part, seg); break;
        case MeshShape::Star: BuildPrism(m, StarOutline(part.points, part.inner), part); break;
        case MeshShape::Heart: BuildPrism(m, HeartOutline(), part); break;
        case MeshShape::Crescent: BuildPrism(m, CrescentOutline(part.inner), part); break;
        case MeshShape::Polygon: BuildPrism(m, PolygonOutline(part.points), part); break;
        case MeshShape::Extrude: BuildPrism(m, part.outline, part); break;
    }
    if (part.flat) {
        PartMesh f;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
            Vec3 n = Vec3::Cross(b - a, c - a);
            std::uint32_t i0 = f.Vertex(a, n), i1 = f.Vertex(b, n), i2 = f.Vertex(c, n);
            f.Tri(i0, i1, i2);
        }
        m = std::move(f);
    }
    Weld(m);
    return m;
}

void Append(Mesh& mesh, const PartMesh& m, const MeshPart& part)
{
    Quat q = Quat::Euler(part.rot);
    std::uint32_t base = static_cast<std::uint32_t>(mesh.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        mesh.positions.push_back(q * m.positions[i] + part.pos);
        mesh.normals.push_back((q * m.normals[i]).Normalized());
        mesh.colors.push_back(part.color);
    }
    for (std::uint32_t i : m.indices) mesh.indices.push_back(base + i);
}

}  // namespace

Mesh BuildPart(const MeshPart& part)
{
    Mesh mesh;
    Append(mesh, BuildLocal(part, 1.0f), part);
    return mesh;
}

float MeshVolume(const Mesh& mesh, Vec3* centroid)
{
    double vol = 0;
    double cx = 0, cy = 0, cz = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3& a = mesh.positions[mesh.indices[t]];
        const Vec3& b = mesh.positions[mesh.indices[t + 1]];
        const Vec3& c = mesh.positions[mesh.indices[t + 2]];
        double v = Vec3::Dot(a, Vec3::Cross(b, c)) / 6.0;  // tetrahedron with the origin
        vol += v;
        cx += v * (a.x + b.x + c.x) / 4.0;
        cy += v * (a.y + b.y + c.y) / 4.0;
        cz += v * (a.z + b.z + c.z) / 4.0;
    }
    if (centroid) {
        if (std::fabs(vol) > 1e-12)
            *centroid = {static_cast<float>(cx / vol), static_cast<float>(cy / vol), static_cast<float>(cz / vol)};
        else
            *centroid = {};
    }
    return static_cast<float>(vol);
}

Mesh BuildMesh(const MeshRecipe& recipe)
{
    Mesh mesh;
    mesh.name = recipe.name;
    for (size_t i = 0; i < recipe.parts.size(); ++i) {
        const MeshPart& part = recipe.parts[i];
        if (const char* why = Unbuildable(part)) {
            Log::Warning(Log::Format("Mesh ", recipe.name, ": part ", i, " is left out, ", why));
            continue;
        }
        Append(mesh, BuildLocal(part, recipe.scale), part);
    }

    Quat q = Quat::Euler(recipe.rot);
    for (Vec3& p : mesh.positions) p = q * p * recipe.scale;
    for (Vec3& n : mesh.normals) n = (q * n).Normalized();

    // Overlapping parts count twice, which is close enough for where a toy balances.
    Vec3 centre;
    if (std::fabs(MeshVolume(mesh, &centre)) < 1e-9f) {
        Vec3 lo, hi;
        mesh.Bounds(lo, hi);
        centre = (lo + hi) * 0.5f;
    }
    for (Vec3& p : mesh.positions) p -= centre;
    return mesh;
}

std::vector<Vec3> ConvexHullPoints(const Mesh& mesh, int maxPoints)
{
    std::vector<Vec3> out;
    if (mesh.positions.empty()) return out;
    maxPoints = std::max(maxPoints, 4);
    // Directions on a Fibonacci spiral cover the sphere evenly and need no randomness.
    std::vector<std::uint32_t> chosen;
    const float golden = PI * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < maxPoints; ++i) {
        float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(maxPoints);
        float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
        float a = golden * static_cast<float>(i);
        Vec3 d{r * std::cos(a), y, r * std::sin(a)};
        std::uint32_t best = 0;
        float bestDot = -1e30f;
        for (std::uint32_t v = 0; v < mesh.positions.size(); ++v) {
            float s = Vec3::Dot(mesh.positions[v], d);
            if (s > bestDot) { bestDot = s; best = v; }
        }
        bool seen = false;
        for (std::uint32_t c : chosen)
            if (Vec3::Distance(mesh.positions[c], mesh.positions[best]) < 1e-5f) { seen = true; break; }
        if (!seen) chosen.push_back(best);
    }
    for (std::uint32_t c : chosen) out.push_back(mesh.positions[c]);
    return out;
}

}  // namespace engine
