// Surfaces of revolution (sphere, cylinder, cone, capsule, egg, teardrop, lathe) and the torus.
#include <algorithm>
#include <cmath>

#include "engine/mesh/MeshBuilderInternal.h"

namespace engine::shapes {
namespace {

// Revolves a profile (radius, height), running from bottom to top, around y. Corners sharper than
// about 35 degrees keep split normals so caps stay flat-looking.
void Revolve(PartMesh& out, std::vector<Vec2> profile, int segments)
{
    // Drop repeated points (e.g. two fillets meeting), they give no direction.
    std::vector<Vec2> pts;
    for (const Vec2& p : profile)
        if (pts.empty() || Vec2::Distance(pts.back(), p) > 1e-6f) pts.push_back(p);
    if (pts.size() < 2) return;
    for (Vec2& p : pts) p.x = std::max(p.x, 0.0f);

    size_t m = pts.size();
    std::vector<Vec2> segN(m - 1);
    for (size_t i = 0; i + 1 < m; ++i) {
        Vec2 d = pts[i + 1] - pts[i];
        segN[i] = Vec2{d.y, -d.x}.Normalized();
    }
    struct Ring { Vec2 p, n; };
    std::vector<Ring> below(m), above(m);  // the ring each vertex offers to the segment below / above it
    const float smoothCos = std::cos(35.0f * DEG2RAD);
    for (size_t i = 0; i < m; ++i) {
        bool onAxis = pts[i].x < 1e-6f;
        if (i == 0 || i == m - 1) {
            Vec2 n = segN[i == 0 ? 0 : m - 2];
            if (onAxis && std::fabs(n.y) > smoothCos) n = {0, n.y > 0 ? 1.0f : -1.0f};
            below[i] = above[i] = {pts[i], n};
            continue;
        }
        Vec2 a = segN[i - 1], b = segN[i];
        if (Vec2::Dot(a, b) >= smoothCos) {
            Vec2 n = (a + b).Normalized();
            below[i] = above[i] = {pts[i], n};
        } else {
            below[i] = {pts[i], a};
            above[i] = {pts[i], b};
        }
    }

    auto ring = [&](const Ring& r) {
        std::uint32_t first = static_cast<std::uint32_t>(out.positions.size());
        for (int j = 0; j < segments; ++j) {
            float t = 2 * PI * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(t), s = std::sin(t);
            out.Vertex({r.p.x * c, r.p.y, r.p.x * s}, {r.n.x * c, r.n.y, r.n.x * s});
        }
        return first;
    };
    // One ring per profile vertex, two where the profile has a crease.
    std::vector<std::uint32_t> ringBelow(m), ringAbove(m);
    for (size_t i = 0; i < m; ++i) {
        bool crease = below[i].n.x != above[i].n.x || below[i].n.y != above[i].n.y;
        if (i > 0) ringBelow[i] = ring(below[i]);
        ringAbove[i] = (i > 0 && !crease) ? ringBelow[i] : (i + 1 < m ? ring(above[i]) : ringBelow[i]);
    }
    for (size_t i = 0; i + 1 < m; ++i) {
        std::uint32_t lo = ringAbove[i];
        std::uint32_t hi = ringBelow[i + 1];
        for (int j = 0; j < segments; ++j) {
            std::uint32_t j1 = static_cast<std::uint32_t>((j + 1) % segments);
            std::uint32_t jj = static_cast<std::uint32_t>(j);
            out.Tri(lo + jj, hi + jj, lo + j1);
            out.Tri(lo + j1, hi + jj, hi + j1);
        }
    }
}

// Replaces the corner b of the polyline a-b-c by a circular arc of the given radius (fewer when the
// legs are short).
void RoundCorner(std::vector<Vec2>& out, Vec2 a, Vec2 b, Vec2 c, float radius, int steps)
{
    Vec2 u = (a - b), v = (c - b);
    float lu = u.Length(), lv = v.Length();
    if (radius <= 1e-6f || lu < 1e-6f || lv < 1e-6f) { out.push_back(b); return; }
    u = u / lu;
    v = v / lv;
    float cosang = std::clamp(Vec2::Dot(u, v), -1.0f, 1.0f);
    float half = std::acos(cosang) * 0.5f;
    if (half > 0.5f * PI - 1e-3f) { out.push_back(b); return; }  // straight: nothing to round
    float t = radius / std::tan(half);
    float tMax = 0.49f * std::min(lu, lv);
    if (t > tMax) { t = tMax; radius = t * std::tan(half); }
    Vec2 p0 = b + u * t, p1 = b + v * t;
    Vec2 centre = b + (u + v).Normalized() * (radius / std::sin(half));
    Vec2 d0 = (p0 - centre).Normalized(), d1 = (p1 - centre).Normalized();
    float a0 = std::atan2(d0.y, d0.x), a1 = std::atan2(d1.y, d1.x);
    float da = a1 - a0;
    while (da > PI) da -= 2 * PI;
    while (da < -PI) da += 2 * PI;
    for (int k = 0; k <= steps; ++k) {
        float ang = a0 + da * static_cast<float>(k) / static_cast<float>(steps);
        out.push_back(centre + Vec2{std::cos(ang), std::sin(ang)} * radius);
    }
}

// A profile with every interior off-axis corner rounded by `radius` (in the profile's units).
std::vector<Vec2> RoundProfile(const std::vector<Vec2>& pts, float radius, int steps)
{
    if (pts.size() < 3 || radius <= 0) return pts;
    std::vector<Vec2> out{pts.front()};
    for (size_t i = 1; i + 1 < pts.size(); ++i) RoundCorner(out, pts[i - 1], pts[i], pts[i + 1], radius, steps);
    out.push_back(pts.back());
    return out;
}

// Profiles are built in real units with the radius along x; a different depth (z) is a stretch.
void RevolveSized(PartMesh& out, const std::vector<Vec2>& realProfile, const MeshPart& part, int segments)
{
    Revolve(out, realProfile, segments);
    out.Scale({1, 1, part.size.z / part.size.x});
}

}  // namespace

void BuildSphere(PartMesh& out, const MeshPart& part, int segments)
{
    int rings = std::max(3, segments / 2);
    std::vector<Vec2> prof;
    for (int i = 0; i <= rings; ++i) {
        float phi = -0.5f * PI + PI * static_cast<float>(i) / static_cast<float>(rings);
        prof.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi)});
    }
    if (prof.front().x < 1e-6f) prof.front().x = 0;
    prof.back().x = 0;
    Revolve(out, prof, segments);
    out.Scale(part.size);  // an ellipsoid is a stretched sphere, normals included
}

void BuildCylinderOrCone(PartMesh& out, const MeshPart& part, int segments, float topRatio)
{
    float R = 0.5f * part.size.x, H = 0.5f * part.size.y;
    float rim = DefaultBevel(part, 0.1f) * std::min({part.size.x, part.size.y, part.size.z});
    std::vector<Vec2> corners{{0, -H}, {R, -H}, {R * topRatio, H}, {0, H}};
    if (topRatio <= 1e-4f) corners = {{0, -H}, {R, -H}, {0, H}};
    std::vector<Vec2> prof = RoundProfile(corners, rim, segments > 10 ? 3 : 2);
    // Rounding a sharp rim pulls it in; widen back so the part still fills its size.
    float widest = 0;
    for (const Vec2& p : prof) widest = std::max(widest, p.x);
    for (Vec2& p : prof) p.x *= R / widest;
    RevolveSized(out, prof, part, segments);
}

void BuildCapsule(PartMesh& out, const MeshPart& part, int segments)
{
    float R = 0.5f * part.size.x, H = 0.5f * part.size.y;
    float r = std::min(R, H);
    int steps = std::max(2, segments / 4);
    std::vector<Vec2> prof;
    for (int i = 0; i <= steps; ++i) {
        float phi = -0.5f * PI + 0.5f * PI * static_cast<float>(i) / static_cast<float>(steps);
        prof.push_back({r * std::cos(phi), -H + r + r * std::sin(phi)});
    }
    for (int i = 0; i <= steps; ++i) {
        float phi = 0.5f * PI * static_cast<float>(i) / static_cast<float>(steps);
        prof.push_back({r * std::cos(phi), H - r + r * std::sin(phi)});
    }
    prof.front().x = 0;
    prof.back().x = 0;
    Revolve(out, prof, segments);
    out.Scale({R / r, 1, 0.5f * part.size.z / r});
}

void BuildEgg(PartMesh& out, const MeshPart& part, int segments)
{
    int rings = std::max(6, segments / 2 + 2);
    std::vector<Vec2> prof;
    float widest = 0;
    for (int i = 0; i <= rings; ++i) {
        float phi = -0.5f * PI + PI * static_cast<float>(i) / static_cast<float>(rings);
        float narrow = 1 - part.sharp * 0.5f * (1 + std::sin(phi));
        Vec2 p{0.5f * std::cos(phi) * narrow, 0.5f * std::sin(phi)};
        widest = std::max(widest, p.x);
        prof.push_back(p);
    }
    for (Vec2& p : prof) p.x *= 0.5f / widest;
    prof.front().x = 0;
    prof.back().x = 0;
    Revolve(out, prof, segments);
    out.Scale(part.size);
}

void BuildTeardrop(PartMesh& out, const MeshPart& part, int segments)
{
    int rings = std::max(6, segments / 2 + 2);
    std::vector<Vec2> prof;
    float widest = 0;
    for (int i = rings; i >= 0; --i) {  // t = pi is the round bottom, t = 0 the tip
        float t = PI * static_cast<float>(i) / static_cast<float>(rings);
        Vec2 p{std::sin(t) * std::pow(std::sin(0.5f * t), 1.3f), std::cos(t)};
        widest = std::max(widest, p.x);
        prof.push_back(p);
    }
    for (Vec2& p : prof) p = {p.x * 0.5f / widest, p.y * 0.5f};
    prof.front().x = 0;
    prof.back().x = 0;
    Revolve(out, prof, segments);
    out.Scale(part.size);
}

void BuildLathe(PartMesh& out, const MeshPart& part, int segments)
{
    std::vector<Vec2> prof = part.profile;
    // A profile that stops short of the axis gets a flat cap there, so the shell stays closed.
    if (prof.front().x > 1e-6f) prof.insert(prof.begin(), Vec2{0, prof.front().y});
    if (prof.back().x > 1e-6f) prof.push_back(Vec2{0, prof.back().y});
    // Closed along the axis the profile must turn counter-clockwise (bottom to top); a profile drawn
    // the other way round would come out inside out.
    float area = 0;
    for (size_t i = 0; i < prof.size(); ++i) {
        const Vec2& p = prof[i];
        const Vec2& q = prof[(i + 1) % prof.size()];
        area += p.x * q.y - q.x * p.y;
    }
    if (area < 0) std::reverse(prof.begin(), prof.end());
    for (Vec2& p : prof) p = {p.x * part.size.x, p.y * part.size.y};
    RevolveSized(out, prof, part, segments);
}

// [SECTION] Torus

void BuildTorus(PartMesh& out, const MeshPart& part, int segments)
{
    // A round tube in a torus of outer radius 0.5, stretched to the part's size afterwards.
    const float r = 0.5f * part.tube, R = 0.5f - r;
    const bool closed = part.arc >= 359.999f;
    const float sweep = std::min(part.arc, 360.0f) * DEG2RAD;
    int cols = std::max(3, static_cast<int>(std::lround(segments * 1.25f * sweep / (2 * PI))));
    int sides = std::clamp(segments / 2 + 1, 5, 10);
    int colVerts = closed ? cols : cols + 1;
    std::uint32_t base = static_cast<std::uint32_t>(out.positions.size());
    for (int i = 0; i < colVerts; ++i) {
        float u = sweep * static_cast<float>(i) / static_cast<float>(cols);
        Vec3 er{std::cos(u), 0, std::sin(u)};
        for (int k = 0; k < sides; ++k) {
            float v = 2 * PI * static_cast<float>(k) / static_cast<float>(sides);
            Vec3 n = er * std::cos(v) + Vec3{0, std::sin(v), 0};
            out.Vertex(er * R + n * r, n);
        }
    }
    auto at = [&](int i, int k) {
        return base + static_cast<std::uint32_t>((i % colVerts) * sides + (k % sides));
    };
    for (int i = 0; i < cols; ++i)
        for (int k = 0; k < sides; ++k) out.Quad(at(i, k), at(i + 1, k), at(i + 1, k + 1), at(i, k + 1));

    if (!closed) {
        // Round caps: a half sphere continuing each open end of the tube.
        int caps = std::max(2, sides / 3);
        for (int end = 0; end < 2; ++end) {
            float u = end == 0 ? 0.0f : sweep;
            Vec3 er{std::cos(u), 0, std::sin(u)};
            Vec3 tangent = Vec3{-std::sin(u), 0, std::cos(u)} * (end == 0 ? -1.0f : 1.0f);
            Vec3 c = er * R;
            std::uint32_t ring0 = at(end == 0 ? 0 : cols, 0);
            std::uint32_t prev = ring0;
            for (int w = 1; w <= caps; ++w) {
                float a = 0.5f * PI * static_cast<float>(w) / static_cast<float>(caps);
                std::uint32_t cur = static_cast<std::uint32_t>(out.positions.size());
                for (int k = 0; k < sides; ++k) {
                    float v = 2 * PI * static_cast<float>(k) / static_cast<float>(sides);
                    Vec3 radial = er * std::cos(v) + Vec3{0, std::sin(v), 0};
                    Vec3 n = radial * std::cos(a) + tangent * std::sin(a);
                    out.Vertex(c + n * r, n);
                }
                for (int k = 0; k < sides; ++k) {
                    std::uint32_t k0 = static_cast<std::uint32_t>(k), k1 = static_cast<std::uint32_t>((k + 1) % sides);
                    out.Quad(prev + k0, cur + k0, cur + k1, prev + k1);
                }
                prev = cur;
            }
        }
    }
    out.Scale({part.size.x, part.size.y / (2 * r), part.size.z});
}

}  // namespace engine::shapes
