#include "engine/mesh/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {

// [SECTION] Emitting vertices and triangles

// Collects one part's geometry in its own frame. Triangles take their winding from the intended
// normals, so every generator only has to get normals right.
class PartMesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const Vec3& p, const Vec3& n)
    {
        positions.push_back(p);
        normals.push_back(n.Normalized());
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        Vec3 face = Vec3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (face.Length() < 1e-10f) return;  // degenerate: poles, zero-width strips
        Vec3 want = normals[a] + normals[b] + normals[c];
        if (Vec3::Dot(face, want) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }

    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)  // a-b-c-d around the quad
    {
        Tri(a, b, c);
        Tri(a, c, d);
    }

    // Stretches the geometry (normals by the inverse, as surfaces transform).
    void Scale(const Vec3& s)
    {
        for (Vec3& p : positions) p = Vec3::Scale(p, s);
        Vec3 inv{1 / s.x, 1 / s.y, 1 / s.z};
        for (Vec3& n : normals) n = Vec3::Scale(n, inv).Normalized();
    }
};

int AutoSegments(const MeshPart& part, float scale)
{
    if (part.segments > 0) return part.segments;
    // Small parts (eyes, studs) need few sides; the toy look hides facets on the big ones from 16 up.
    float extent = std::max({part.size.x, part.size.z}) * scale;
    return std::clamp(static_cast<int>(std::lround(6 + 10 * extent)), 6, 16);
}

// [SECTION] Surfaces of revolution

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

float DefaultBevel(const MeshPart& part, float fallback) { return part.bevel >= 0 ? part.bevel : fallback; }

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

// [SECTION] Prisms: outlines extruded along z with rounded edges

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

// [SECTION] Assembly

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
