// Prisms (stars, polygons, hearts, crescents, free outlines) extruded with rounded edges, and boxes.
#include <algorithm>
#include <cmath>

#include "engine/mesh/MeshBuilderInternal.h"

namespace engine::shapes {
namespace {

float SignedArea(const std::vector<Vec2>& o)
{
    float a = 0;
    for (size_t i = 0, n = o.size(); i < n; ++i) a += o[i].x * o[(i + 1) % n].y - o[(i + 1) % n].x * o[i].y;
    return 0.5f * a;
}

bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    auto cross = [](Vec2 o, Vec2 u, Vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < -1e-9f || d2 < -1e-9f || d3 < -1e-9f;
    bool pos = d1 > 1e-9f || d2 > 1e-9f || d3 > 1e-9f;
    return !(neg && pos);
}

// Ear clipping of a simple counter-clockwise outline: triangles as index triples.
std::vector<std::uint32_t> Triangulate(const std::vector<Vec2>& o)
{
    std::vector<std::uint32_t> tris;
    std::vector<std::uint32_t> idx(o.size());
    for (size_t i = 0; i < o.size(); ++i) idx[i] = static_cast<std::uint32_t>(i);
    auto convex = [&](size_t ia, size_t ib, size_t ic) {
        Vec2 a = o[idx[ia]], b = o[idx[ib]], c = o[idx[ic]];
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 1e-10f;
    };
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < o.size() * o.size()) {
        size_t n = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            size_t ia = (i + n - 1) % n, ic = (i + 1) % n;
            if (!convex(ia, i, ic)) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == ia || k == i || k == ic) continue;
                Vec2 p = o[idx[k]];
                if (p == o[idx[ia]] || p == o[idx[i]] || p == o[idx[ic]]) continue;
                if (PointInTriangle(p, o[idx[ia]], o[idx[i]], o[idx[ic]])) empty = false;
            }
            if (!empty) continue;
            tris.insert(tris.end(), {idx[ia], idx[i], idx[ic]});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) {
            // Numerically stuck (collinear runs): drop the flattest vertex as a sliver.
            size_t best = 0;
            float bestArea = 1e30f;
            for (size_t i = 0; i < n; ++i) {
                Vec2 a = o[idx[(i + n - 1) % n]], b = o[idx[i]], c = o[idx[(i + 1) % n]];
                float area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
                if (area < bestArea) { bestArea = area; best = i; }
            }
            tris.insert(tris.end(), {idx[(best + n - 1) % n], idx[best], idx[(best + 1) % n]});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(best));
        }
    }
    if (idx.size() == 3) tris.insert(tris.end(), {idx[0], idx[1], idx[2]});
    return tris;
}

}  // namespace

std::vector<Vec2> StarOutline(int points, float inner)
{
    std::vector<Vec2> o;
    for (int i = 0; i < 2 * points; ++i) {
        float a = 0.5f * PI + PI * static_cast<float>(i) / static_cast<float>(points);
        float r = (i % 2 == 0) ? 0.5f : 0.5f * inner;
        o.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return o;
}

std::vector<Vec2> PolygonOutline(int sides)
{
    std::vector<Vec2> o;
    for (int i = 0; i < sides; ++i) {
        float a = 0.5f * PI + 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
        o.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    return o;
}

std::vector<Vec2> HeartOutline()
{
    // The classic parametric heart, sampled denser near the cusp and the tip.
    std::vector<Vec2> o;
    const int n = 36;
    for (int i = 0; i < n; ++i) {
        float t = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
        float s = std::sin(t);
        float x = 16 * s * s * s;
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        o.push_back({-x, y});  // t runs clockwise in this form; mirroring x makes it counter-clockwise
    }
    return o;
}

std::vector<Vec2> CrescentOutline(float inner)
{
    const float rb = 0.5714f * inner;                // bite radius
    const float thick = 0.5f * (1 - inner) + 0.2f;   // width of the moon at its middle
    const float dx = rb - 0.5f + thick;              // bite centre
    float xi = (0.25f - rb * rb + dx * dx) / (2 * dx);
    float yi = std::sqrt(std::max(0.0f, 0.25f - xi * xi));
    float aTop = std::atan2(yi, xi);                 // on the outer circle
    float bTop = std::atan2(yi, xi - dx);            // on the bite circle
    std::vector<Vec2> o;
    const int n = 16;
    for (int i = 0; i <= n; ++i) {  // outer arc, counter-clockwise from the upper horn round the back
        float a = aTop + (2 * PI - 2 * aTop) * static_cast<float>(i) / static_cast<float>(n);
        o.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    for (int i = 1; i < n; ++i) {  // bite arc, clockwise about its centre from the lower horn to the upper
        float a = -bTop - (2 * PI - 2 * bTop) * static_cast<float>(i) / static_cast<float>(n);
        o.push_back({dx + rb * std::cos(a), rb * std::sin(a)});
    }
    return o;
}

void BuildPrism(PartMesh& out, std::vector<Vec2> outline, const MeshPart& part)
{
    // Fill the part's box: the outline's bounds become size.x by size.y.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec2& p : outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vec2 span = hi - lo, mid = (hi + lo) * 0.5f;
    if (span.x < 1e-6f || span.y < 1e-6f) return;
    std::vector<Vec2> o;
    for (const Vec2& p : outline) {
        Vec2 q{(p.x - mid.x) / span.x * part.size.x, (p.y - mid.y) / span.y * part.size.y};
        if (o.empty() || Vec2::Distance(o.back(), q) > 1e-5f) o.push_back(q);
    }
    while (o.size() > 1 && Vec2::Distance(o.front(), o.back()) <= 1e-5f) o.pop_back();
    if (o.size() < 3) return;
    if (SignedArea(o) < 0) std::reverse(o.begin(), o.end());
    const size_t n = o.size();

    const float depth = part.size.z;
    float bevel = DefaultBevel(part, 0.25f) * depth;
    bevel = std::min(bevel, 0.2f * std::min(part.size.x, part.size.y));

    // Edge normals (outward for a counter-clockwise outline) and miters for insetting.
    std::vector<Vec2> edgeN(n), miter(n);
    std::vector<float> edgeLen(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 d = o[(i + 1) % n] - o[i];
        edgeLen[i] = d.Length();
        d = d / edgeLen[i];
        edgeN[i] = {d.y, -d.x};
    }
    const float smoothCos = std::cos(35.0f * DEG2RAD);
    std::vector<bool> sharp(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = edgeN[(i + n - 1) % n], b = edgeN[i];
        float c = Vec2::Dot(a, b);
        sharp[i] = c < smoothCos;
        Vec2 m = (a + b) / std::max(1 + c, 0.16f);  // offsetting both edges by 1 moves the corner by m
        if (m.Length() > 2.5f) m = m.Normalized() * 2.5f;
        miter[i] = m;
    }
    std::vector<std::uint32_t> tris = Triangulate(o);

    // The bevel insets the outline; thin spikes and tight notches would fold it over, so each
    // corner moves at most part of its shorter edge, and a bevel that still folds is made smaller.
    std::vector<Vec2> shift(n);
    auto foldsAt = [&](float b) {
        for (size_t i = 0; i < n; ++i) {
            Vec2 d = miter[i] * b;
            float limit = 0.45f * std::min(edgeLen[i], edgeLen[(i + n - 1) % n]);
            if (d.Length() > limit) d = d.Normalized() * limit;
            shift[i] = d;
        }
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            Vec2 e = (o[j] - shift[j]) - (o[i] - shift[i]);
            if (Vec2::Dot(e, o[j] - o[i]) <= 0) return true;
        }
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            Vec2 a = o[tris[t]] - shift[tris[t]], b = o[tris[t + 1]] - shift[tris[t + 1]];
            Vec2 c = o[tris[t + 2]] - shift[tris[t + 2]];
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 1e-9f) return true;
        }
        return false;
    };
    for (int attempt = 0; bevel > 0 && foldsAt(bevel); ++attempt) bevel = attempt < 4 ? bevel * 0.5f : 0.0f;
    if (bevel <= 0) foldsAt(0);

    // Levels from the front face round the bevel, down the side and round the back bevel.
    struct Level { float inset, z, nxy, nz; };
    std::vector<Level> levels;
    const float half = 0.5f * depth;
    // Bevels of small parts round off in fewer steps.
    const int steps = bevel <= 1e-5f ? 0 : (bevel > 0.04f ? 3 : 2);
    for (int k = 0; k <= steps; ++k) {
        float a = steps ? 0.5f * PI * static_cast<float>(k) / static_cast<float>(steps) : 0.5f * PI;
        levels.push_back({bevel * (1 - std::sin(a)), half - bevel * (1 - std::cos(a)), std::sin(a), std::cos(a)});
    }
    for (int k = steps; k >= 0; --k) {
        float a = steps ? 0.5f * PI * static_cast<float>(k) / static_cast<float>(steps) : 0.5f * PI;
        levels.push_back({bevel * (1 - std::sin(a)), -half + bevel * (1 - std::cos(a)), std::sin(a), -std::cos(a)});
    }

    // Walls: every outline vertex has a column of vertices per level; a sharp corner has two, one
    // facing each of its edges, so the walls meet with a crease there.
    auto corner = [&](size_t i, const Level& L) { return o[i] - shift[i] * (bevel > 0 ? L.inset / bevel : 0.0f); };
    const size_t nl = levels.size();
    std::vector<std::uint32_t> before(n * nl), after(n * nl);
    for (size_t i = 0; i < n; ++i) {
        Vec2 nb = edgeN[(i + n - 1) % n], na = edgeN[i];
        Vec2 smooth = (nb + na).Normalized();
        for (size_t l = 0; l < nl; ++l) {
            const Level& L = levels[l];
            Vec2 p = corner(i, L);
            auto make = [&](Vec2 nn) { return out.Vertex({p.x, p.y, L.z}, {nn.x * L.nxy, nn.y * L.nxy, L.nz}); };
            if (sharp[i]) {
                before[i * nl + l] = make(nb);
                after[i * nl + l] = make(na);
            } else {
                before[i * nl + l] = after[i * nl + l] = make(smooth);
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        for (size_t l = 1; l < nl; ++l)
            out.Quad(after[i * nl + l - 1], before[j * nl + l - 1], before[j * nl + l], after[i * nl + l]);
    }

    // Caps share one triangulation of the outline.
    for (int side = 0; side < 2; ++side) {
        const Level& L = side == 0 ? levels.front() : levels.back();
        std::uint32_t base = static_cast<std::uint32_t>(out.positions.size());
        for (size_t i = 0; i < n; ++i) {
            Vec2 p = corner(i, L);
            out.Vertex({p.x, p.y, L.z}, {0, 0, side == 0 ? 1.0f : -1.0f});
        }
        for (size_t t = 0; t + 2 < tris.size(); t += 3) out.Tri(base + tris[t], base + tris[t + 1], base + tris[t + 2]);
    }
}

// [SECTION] Boxes

void BuildBox(PartMesh& out, const Vec3& size)
{
    Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n;
            n[axis] = static_cast<float>(sign);
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::uint32_t q[4];
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                Vec3 p;
                p[axis] = h[axis] * static_cast<float>(sign);
                p[u] = h[u] * corners[k][0];
                p[v] = h[v] * corners[k][1];
                q[k] = out.Vertex(p, n);
            }
            out.Quad(q[0], q[1], q[2], q[3]);
        }
}

void BuildRoundBox(PartMesh& out, const MeshPart& part)
{
    const Vec3 half = part.size * 0.5f;
    const float rad = part.radius * std::min({half.x, half.y, half.z});
    if (rad < 1e-4f) { BuildBox(out, part.size); return; }
    const Vec3 inner{half.x - rad, half.y - rad, half.z - rad};

    // Grid coordinates along each axis: the flat middle plus samples of the rounded edges.
    // tan 0, 22.5 and 45 degrees: three samples per quarter round; small radii make do with two.
    const std::vector<float> tans = rad > 0.05f ? std::vector<float>{0.0f, 0.41421356f, 1.0f}
                                                : std::vector<float>{0.0f, 1.0f};
    const int nt = static_cast<int>(tans.size());
    std::vector<float> coords[3];
    for (int a = 0; a < 3; ++a) {
        for (int k = nt - 1; k >= 0; --k) coords[a].push_back(-(inner[a] + rad * tans[static_cast<size_t>(k)]));
        for (int k = 0; k < nt; ++k) coords[a].push_back(inner[a] + rad * tans[static_cast<size_t>(k)]);
        coords[a].erase(std::unique(coords[a].begin(), coords[a].end(),
                                    [](float x, float y) { return std::fabs(x - y) < 1e-6f; }),
                        coords[a].end());
    }
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const std::vector<float>& cu = coords[u];
            const std::vector<float>& cv = coords[v];
            std::uint32_t base = static_cast<std::uint32_t>(out.positions.size());
            for (float a : cu)
                for (float b : cv) {
                    Vec3 p;
                    p[axis] = (inner[axis] + rad) * static_cast<float>(sign);
                    p[u] = a;
                    p[v] = b;
                    Vec3 q{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                           std::clamp(p.z, -inner.z, inner.z)};
                    Vec3 n = (p - q).Normalized();
                    out.Vertex(q + n * rad, n);
                }
            std::uint32_t nv = static_cast<std::uint32_t>(cv.size());
            for (std::uint32_t i = 0; i + 1 < cu.size(); ++i)
                for (std::uint32_t j = 0; j + 1 < nv; ++j)
                    out.Quad(base + i * nv + j, base + (i + 1) * nv + j, base + (i + 1) * nv + j + 1, base + i * nv + j + 1);
        }
}

}  // namespace engine::shapes
