#include "engine/render/interface/VectorArt.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }
Vec2 Max0(Vec2 v) { return {std::max(v.x, 0.0f), std::max(v.y, 0.0f)}; }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    Vec2 pa = p - a, ba = b - a;
    float len2 = Vec2::Dot(ba, ba);
    float h = len2 > 0 ? std::clamp(Vec2::Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return Len(pa - ba * h);
}

Bounds PointsBounds(const std::vector<Vec2>& pts)
{
    Bounds b{pts.empty() ? Vec2{} : pts[0], pts.empty() ? Vec2{} : pts[0]};
    for (Vec2 p : pts) b = b.Union({p, p});
    return b;
}

float SmoothStep(float e0, float e1, float x)
{
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Color Premultiply(Color c) { return {c.r * c.a, c.g * c.a, c.b * c.a, c.a}; }

}  // namespace

// [SECTION] Primitives

Shape Circle(Vec2 c, float r)
{
    return {[c, r](Vec2 p) { return Len(p - c) - r; }, Bounds::Of(c - Vec2{r, r}, c + Vec2{r, r})};
}

Shape Ellipse(Vec2 c, Vec2 radii)
{
    // A close approximation of the true distance (exact on the axes), plenty for anti-aliasing.
    return {[c, radii](Vec2 p) {
                Vec2 q = p - c;
                float k0 = Len({q.x / radii.x, q.y / radii.y});
                float k1 = Len({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
                if (k1 < 1e-9f) return -std::min(radii.x, radii.y);
                return k0 * (k0 - 1) / k1;
            },
            Bounds::Of(c - radii, c + radii)};
}

Shape Box(Vec2 c, Vec2 half, float r)
{
    r = std::min({r, half.x, half.y});
    return {[c, half, r](Vec2 p) {
                Vec2 q = Abs(p - c) - half + Vec2{r, r};
                return Len(Max0(q)) + std::min(std::max(q.x, q.y), 0.0f) - r;
            },
            Bounds::Of(c - half, c + half)};
}

Shape Capsule(Vec2 a, Vec2 b, float r)
{
    Bounds bb = PointsBounds({a, b}).Grown(r);
    return {[a, b, r](Vec2 p) { return SegmentDistance(p, a, b) - r; }, bb};
}

Shape Polygon(std::vector<Vec2> pts, float round)
{
    Bounds bb = PointsBounds(pts).Grown(round);
    return {[pts = std::move(pts), round](Vec2 p) {
                size_t n = pts.size();
                if (n < 3) return 1.0f;
                float d = Vec2::Dot(p - pts[0], p - pts[0]);
                float s = 1;
                for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    Vec2 e = pts[j] - pts[i], w = p - pts[i];
                    float len2 = Vec2::Dot(e, e);
                    Vec2 b = w - e * (len2 > 0 ? std::clamp(Vec2::Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f);
                    d = std::min(d, Vec2::Dot(b, b));
                    bool c1 = p.y >= pts[i].y, c2 = p.y < pts[j].y, c3 = e.x * w.y > e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d) - round;
            },
            bb};
}

Shape Ring(Vec2 c, float r, float w)
{
    return {[c, r, w](Vec2 p) { return std::fabs(Len(p - c) - r) - w; },
            Bounds::Of(c - Vec2{r + w, r + w}, c + Vec2{r + w, r + w})};
}

Shape Arc(Vec2 c, float r, float w, float a0, float a1)
{
    float s0 = a0 * DEG2RAD, s1 = a1 * DEG2RAD;
    if (s1 < s0) std::swap(s0, s1);
    Vec2 e0 = c + Vec2{std::cos(s0), std::sin(s0)} * r, e1 = c + Vec2{std::cos(s1), std::sin(s1)} * r;
    return {[c, r, w, s0, s1, e0, e1](Vec2 p) {
                Vec2 q = p - c;
                float a = std::atan2(q.y, q.x);
                // Bring the angle into [s0, s0 + 2π) to test whether it lies on the arc.
                while (a < s0) a += 2 * PI;
                while (a >= s0 + 2 * PI) a -= 2 * PI;
                if (a <= s1) return std::fabs(Len(q) - r) - w;
                return std::min(Len(p - e0), Len(p - e1)) - w;
            },
            Bounds::Of(c - Vec2{r + w, r + w}, c + Vec2{r + w, r + w})};
}

// [SECTION] Combinations

Shape operator|(const Shape& a, const Shape& b)
{
    return {[a, b](Vec2 p) { return std::min(a(p), b(p)); }, a.bounds.Union(b.bounds)};
}

Shape operator-(const Shape& a, const Shape& b)
{
    return {[a, b](Vec2 p) { return std::max(a(p), -b(p)); }, a.bounds};
}

Shape operator&(const Shape& a, const Shape& b)
{
    Bounds bb{{std::max(a.bounds.min.x, b.bounds.min.x), std::max(a.bounds.min.y, b.bounds.min.y)},
              {std::min(a.bounds.max.x, b.bounds.max.x), std::min(a.bounds.max.y, b.bounds.max.y)}};
    return {[a, b](Vec2 p) { return std::max(a(p), b(p)); }, bb};
}

Shape SmoothUnion(const Shape& a, const Shape& b, float k)
{
    return {[a, b, k](Vec2 p) {
                float da = a(p), db = b(p);
                float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
                return Lerp(db, da, h) - k * h * (1 - h);
            },
            a.bounds.Union(b.bounds).Grown(k * 0.25f)};
}

Shape Grow(const Shape& s, float d)
{
    return {[s, d](Vec2 p) { return s(p) - d; }, s.bounds.Grown(std::max(d, 0.0f))};
}

Shape Move(const Shape& s, Vec2 o)
{
    return {[s, o](Vec2 p) { return s(p - o); }, {s.bounds.min + o, s.bounds.max + o}};
}

Shape Rotate(const Shape& s, Vec2 c, float degrees)
{
    float a = -degrees * DEG2RAD, cs = std::cos(a), sn = std::sin(a);
    // Bounds: the rotated corners of the original bounds.
    float fa = degrees * DEG2RAD, fc = std::cos(fa), fs = std::sin(fa);
    const Vec2 corners[4] = {s.bounds.min, {s.bounds.min.x, s.bounds.max.y}, s.bounds.max, {s.bounds.max.x, s.bounds.min.y}};
    Bounds bb;
    for (int i = 0; i < 4; ++i) {
        Vec2 q = corners[i] - c;
        Vec2 r = c + Vec2{q.x * fc - q.y * fs, q.x * fs + q.y * fc};
        bb = i == 0 ? Bounds{r, r} : bb.Union({r, r});
    }
    return {[s, c, cs, sn](Vec2 p) {
                Vec2 q = p - c;
                return s(c + Vec2{q.x * cs - q.y * sn, q.x * sn + q.y * cs});
            },
            bb};
}

Shape Scale(const Shape& s, Vec2 c, float f)
{
    return {[s, c, f](Vec2 p) { return s(c + (p - c) / f) * f; },
            {c + (s.bounds.min - c) * f, c + (s.bounds.max - c) * f}};
}

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Color Tint(Color c, Color to, float t)
{
    return {Lerp(c.r, to.r, t), Lerp(c.g, to.g, t), Lerp(c.b, to.b, t), Lerp(c.a, to.a, t)};
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// [SECTION] Painter

Painter::Painter(int size) : _size(std::max(size, 1)), _px(static_cast<size_t>(_size) * _size * 4, 0.0f) {}

void Painter::Paint(const Bounds& b, const std::function<float(Vec2)>& coverage, const std::function<Color(Vec2)>& paint)
{
    const float inv = 1.0f / static_cast<float>(_size);
    int x0 = std::max(0, static_cast<int>(std::floor(b.min.x * _size)) - 2);
    int y0 = std::max(0, static_cast<int>(std::floor(b.min.y * _size)) - 2);
    int x1 = std::min(_size - 1, static_cast<int>(std::ceil(b.max.x * _size)) + 2);
    int y1 = std::min(_size - 1, static_cast<int>(std::ceil(b.max.y * _size)) + 2);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            Vec2 p{(static_cast<float>(x) + 0.5f) * inv, (static_cast<float>(y) + 0.5f) * inv};
            float cov = coverage(p);
            if (cov <= 0) continue;
            Color c = Premultiply(paint(p));
            float a = c.a * cov;
            if (a <= 0) continue;
            float* d = &_px[(static_cast<size_t>(y) * _size + x) * 4];
            float k = 1 - a;
            d[0] = c.r * cov + d[0] * k;
            d[1] = c.g * cov + d[1] * k;
            d[2] = c.b * cov + d[2] * k;
            d[3] = a + d[3] * k;
        }
}

void Painter::FillWith(const Shape& s, const std::function<Color(Vec2)>& paint)
{
    const float size = static_cast<float>(_size);
    Paint(s.bounds, [&](Vec2 p) { return std::clamp(0.5f - s(p) * size, 0.0f, 1.0f); }, paint);
}

void Painter::Fill(const Shape& s, Color c)
{
    FillWith(s, [c](Vec2) { return c; });
}

void Painter::FillGradient(const Shape& s, Color top, Color bottom)
{
    float y0 = s.bounds.min.y, h = std::max(s.bounds.max.y - s.bounds.min.y, 1e-6f);
    FillWith(s, [=](Vec2 p) { return Tint(bottom, top, std::clamp((p.y - y0) / h, 0.0f, 1.0f)); });
}

void Painter::Soft(const Shape& s, float blur, Color c)
{
    blur = std::max(blur, 1e-4f);
    Paint(s.bounds.Grown(blur), [&](Vec2 p) { return 1 - SmoothStep(-blur, blur, s(p)); }, [c](Vec2) { return c; });
}

std::vector<std::uint8_t> Painter::ToRGBA8() const
{
    std::vector<std::uint8_t> out(_px.size());
    for (size_t i = 0; i < _px.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(_px[i], 0.0f, 1.0f) * 255.0f));
    return out;
}

Color Painter::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _size || y >= _size) return Color::Clear();
    const float* d = &_px[(static_cast<size_t>(y) * _size + x) * 4];
    return {d[0], d[1], d[2], d[3]};
}

// [SECTION] Icon look

void PaintBase(Painter& p, const Shape& s, Color base, const IconStyle& st)
{
    Color outline = st.outlineColor.a > 0 ? st.outlineColor : Tint(Shade(base, 0.5f), Color{0.2f, 0.1f, 0.3f, 1}, 0.25f);
    Shape outer = Grow(s, st.outline);
    if (st.shadow > 0) p.Soft(Move(outer, {0, -st.shadow * 0.9f}), st.shadow, {0.1f, 0.05f, 0.2f, 0.3f});
    p.Fill(outer, outline);
}

void PaintBody(Painter& p, const Shape& s, Color base, float highlight)
{
    p.FillGradient(s, Tint(base, Color::White(), 0.22f), Shade(base, 0.88f));
    if (highlight > 0) {
        // A light rim along the upper-left: the shape minus itself nudged down and right.
        Shape inner = Grow(s, -0.022f);
        Shape rim = inner - Move(s, {0.03f, -0.045f});
        p.Fill(rim, WithAlpha(Color::White(), highlight));
    }
}

void PaintBold(Painter& p, const Shape& s, Color base, const IconStyle& st)
{
    PaintBase(p, s, base, st);
    PaintBody(p, s, base, st.highlight);
}

void PaintGlyph(Painter& p, const Shape& s)
{
    p.Soft(Move(s, {0, -0.025f}), 0.02f, {0.05f, 0.05f, 0.15f, 0.3f});
    p.Fill(s, Color::White());
}

}  // namespace engine::render
