// A small vector painter for the interface's icons: shapes are signed distance fields (negative
// inside) in a unit square (0..1, y up), combined with unions and cuts, and painted anti-aliased
// into a premultiplied RGBA picture. Distances keep outlines, glows and rounded corners exact at
// any resolution, so an icon can be drawn once at start-up at whatever size the atlas wants.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

/// Bounds of a shape in unit-square coordinates; painting skips pixels outside them.
struct Bounds {
    Vec2 min{0, 0}, max{0, 0};
    static Bounds Of(Vec2 mn, Vec2 mx) { return {mn, mx}; }
    Bounds Grown(float d) const { return {{min.x - d, min.y - d}, {max.x + d, max.y + d}}; }
    Bounds Union(const Bounds& o) const
    {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)}, {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
    }
};

struct Shape {
    std::function<float(Vec2)> sd;
    Bounds bounds;
    float operator()(Vec2 p) const { return sd(p); }
};

// Primitives.
Shape Circle(Vec2 c, float r);
Shape Ellipse(Vec2 c, Vec2 radii);
/// A rectangle of half-size `half` about `c` with corner radius `r`.
Shape Box(Vec2 c, Vec2 half, float r = 0);
/// A segment from a to b thickened by r (round ends).
Shape Capsule(Vec2 a, Vec2 b, float r);
/// A closed polygon (either winding), its corners rounded by `round` (the outline grows by it).
Shape Polygon(std::vector<Vec2> points, float round = 0);
/// A circular ring of radius r and half-thickness w.
Shape Ring(Vec2 c, float r, float w);
/// Part of a ring from angle a0 to a1 (degrees, counter-clockwise from +x), round ends.
Shape Arc(Vec2 c, float r, float w, float a0, float a1);

// Combinations.
Shape operator|(const Shape& a, const Shape& b);  ///< union
Shape operator-(const Shape& a, const Shape& b);  ///< a with b cut out
Shape operator&(const Shape& a, const Shape& b);  ///< intersection
/// Union with a soft blend of radius k (a fillet where the shapes meet).
Shape SmoothUnion(const Shape& a, const Shape& b, float k);
Shape Grow(const Shape& s, float d);  ///< outline moved outward by d (inward when negative)
Shape Move(const Shape& s, Vec2 offset);
Shape Rotate(const Shape& s, Vec2 centre, float degrees);
Shape Scale(const Shape& s, Vec2 centre, float factor);

/// Colour helpers for shading a base colour.
Color Shade(Color c, float f);            ///< f < 1 darkens, keeps the hue
Color Tint(Color c, Color to, float t);   ///< towards another colour
Color WithAlpha(Color c, float a);

class Painter {
public:
    explicit Painter(int size);
    int size() const { return _size; }

    /// Anti-aliased fill with one colour.
    void Fill(const Shape& s, Color c);
    /// Vertical gradient across the shape's bounds, `top` at the top.
    void FillGradient(const Shape& s, Color top, Color bottom);
    /// Any paint by position.
    void FillWith(const Shape& s, const std::function<Color(Vec2)>& paint);
    /// A blurred copy of the shape (a drop shadow or a glow).
    void Soft(const Shape& s, float blur, Color c);

    /// The finished picture as premultiplied RGBA bytes, rows bottom first.
    std::vector<std::uint8_t> ToRGBA8() const;
    /// Premultiplied colour at a pixel (tests and contact sheets).
    Color At(int x, int y) const;

private:
    void Paint(const Bounds& b, const std::function<float(Vec2)>& coverage, const std::function<Color(Vec2)>& paint);
    int _size;
    std::vector<float> _px;  // premultiplied RGBA
};

/// The classic icon look on a base colour: soft drop shadow, a darker outline, a body lit from the
/// top and a light rim along the upper-left edge.
struct IconStyle {
    float outline = 0.032f;
    float shadow = 0.03f;
    float highlight = 0.4f;
    Color outlineColor{0, 0, 0, 0};  ///< clear: a darker shade of the base
};
void PaintBold(Painter& p, const Shape& s, Color base, const IconStyle& style = {});
/// Only the outline and shadow of a bold shape, for pieces painted in several colours over it.
void PaintBase(Painter& p, const Shape& s, Color base, const IconStyle& style = {});
/// The body and highlight of a bold shape (after its base).
void PaintBody(Painter& p, const Shape& s, Color base, float highlight = 0.4f);
/// A white glyph with a faint shadow: the symbols drawn on buttons (tinted by the image's colour).
void PaintGlyph(Painter& p, const Shape& s);

}  // namespace engine::render
