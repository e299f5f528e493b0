/*
 * Holds the GLSL that paints the interface's quads and works out which optional parts of the
 * fragment stage a quad needs. The vertex stage places each corner and passes on its colour, shape
 * and fill data; the fragment stage branches on a kind number to sample an atlas or build the art
 * from distance formulas, then applies alpha and the fill. UiShaderSetOf turns a kind and fill
 * method into a mask, and UiFragmentShader turns a mask into source text. The kind numbers in the
 * C++ tests and in the GLSL branches form one shared table, so a change to either must be made in
 * both.
 */
#include "engine/render/interface/UiShader.h"

#include <string>

namespace engine::render {

// Positions arrive in pixels with the origin at the bottom left: in a 1920 by 1080 viewport, (960,
// 540) lands on clip (0, 0) and (1920, 1080) on (1, 1). For shaped quads aRect must run from 0 to
// 1, since the fragment stage rebuilds local pixels as (vRect - 0.5) * size. Kind, shape and fill
// are flat, taken from one vertex per triangle, so all corners of a quad must carry the same
// values. The layout locations are the attribute numbers the vertex setup has to use. The version
// line must open the literal, because GLSL ES accepts not even a newline before it.
const char* const UI_VERTEX_SHADER = R"GLSL(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aRect;
layout(location = 2) in vec2 aTex;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aKind;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aFill;
uniform vec2 uViewport;
out vec2 vRect;
out vec2 vTex;
out vec4 vColor;
flat out vec4 vKind;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
    vRect = aRect;
    vTex = aTex;
    vColor = aColor;
    vKind = aKind;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPos / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// After "#version 300 es" and "#define UI_SET n", n a mask of UI_SET_ART and UI_SET_SCENERY (see
// UiFragmentShader).
const char* const UI_FRAGMENT_BODY = R"GLSL(
precision highp float;
in vec2 vRect;
in vec2 vTex;
in vec4 vColor;
flat in vec4 vKind;
flat in vec4 vShape;
flat in vec4 vFill;
uniform sampler2D uIcons;
uniform sampler2D uFont;
uniform vec2 uIconInv;
uniform vec2 uFontInv;
uniform float uFontSpread;
out vec4 fragColor;

const float PI = 3.14159265;
const vec3 SHADOW = vec3(0.10, 0.06, 0.24);

float sdBox(vec2 p, vec2 b, float r) {
    b = max(b, vec2(0.0));
    r = min(r, min(b.x, b.y));
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float cover(float d, float px) { return clamp(0.5 - d / px, 0.0, 1.0); }
vec4 pm(vec3 c, float a) { return vec4(c * a, a); }
vec4 over(vec4 top, vec4 under) { return top + under * (1.0 - top.a); }
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

float fillMask(vec2 uv) {
    int method = int(vFill.y + 0.5);
    if (method == 0) return 1.0;
    float amount = vFill.x;
    if (amount >= 1.0) return 1.0;
    if (amount <= 0.0) return 0.0;
    int origin = int(vFill.z + 0.5);  // left, right, bottom, top
    if (method == 1 || method == 2) {
        float t = method == 1 ? (origin == 1 ? 1.0 - uv.x : uv.x) : (origin == 3 ? 1.0 - uv.y : uv.y);
        float w = max(fwidth(t), 1e-5);
        return clamp((amount - t) / w + 0.5, 0.0, 1.0);
    }
#if (UI_SET & 1) != 0
    vec2 d = uv - 0.5;
    float a = atan(d.y, d.x);
    float start = origin == 0 ? PI : (origin == 1 ? 0.0 : (origin == 2 ? -0.5 * PI : 0.5 * PI));
    float rel = vFill.w > 0.5 ? start - a : a - start;
    rel = mod(rel, 2.0 * PI) / (2.0 * PI);
    // Soften the moving edge by about a pixel; the fixed start edge stays sharp.
    float w = clamp(fwidth(rel), 1e-5, 0.02);
    return clamp((amount - rel) / w + 0.5, 0.0, 1.0);
#else
    return 1.0;
#endif
}

vec4 panel(vec2 p, vec2 h, float r, vec3 c, float px) {
    float t = min(14.0, h.y * 0.08);
    float dAll = sdBox(p, h, r);
    float dFace = sdBox(p - vec2(0.0, t * 0.5), h - vec2(0.0, t * 0.5), r);
    float blur = min(34.0, h.y * 0.3);
    float sh = 1.0 - smoothstep(-blur, blur, sdBox(p - vec2(0.0, -14.0), h, r));
    vec4 col = pm(SHADOW, 0.32 * sh);
    col = over(pm(c * vec3(0.83, 0.84, 0.93), cover(dAll, px)), col);
    vec3 face = mix(c * vec3(0.955, 0.96, 0.99), c, smoothstep(-h.y, h.y, p.y));
    return over(pm(face, cover(dFace, px)), col);
}

// A box that sits into the surface: darker along its top inner edge, lighter along the bottom.
vec4 inset(vec2 p, vec2 h, float r, vec3 c, float depth, float px) {
    float d = sdBox(p, h, r);
    float s = min(8.0, h.y * 0.35);
    float top = smoothstep(-s, s * 0.25, sdBox(p - vec2(0.0, -s * 0.7), h, r));
    float bottom = smoothstep(-s, s * 0.25, sdBox(p - vec2(0.0, s * 0.5), h, r));
    vec3 col = mix(c, c * (1.0 - depth), top);
    col = mix(col, min(c + 0.12, vec3(1.0)), bottom * 0.6 * (1.0 - top));
    return pm(col, cover(d, px));
}

vec4 bar(vec2 p, vec2 h, float r, vec3 c, float px) {
    float m = max(min(h.y * 0.22, 12.0), 1.5);
    vec2 hb = h - vec2(m);
    float rb = min(r, min(hb.x, hb.y));
    float d = sdBox(p, hb, rb);
    float ty = clamp(p.y / max(hb.y, 1e-3) * 0.5 + 0.5, 0.0, 1.0);
    vec3 col = mix(c * 0.82, min(c * 1.05 + 0.08, vec3(1.0)), smoothstep(0.0, 0.75, ty));
    vec4 outC = pm(col, cover(d, px));
    vec2 gc = vec2(0.0, hb.y * 0.38);
    vec2 gh = vec2(max(hb.x - hb.y * 0.6, 0.0), hb.y * 0.2);
    float g = cover(sdBox(p - gc, gh, gh.y), px * 2.0) * cover(d, px);
    return over(pm(vec3(1.0), 0.35 * g), outC);
}

vec4 badge(vec2 p, vec2 h, vec3 c, float px) {
    float R = min(h.x, h.y);
    float sh = 1.0 - smoothstep(-R * 0.12, R * 0.12, length(p - vec2(0.0, -R * 0.08)) - R);
    vec4 col = pm(SHADOW, 0.3 * sh);
    col = over(pm(vec3(1.0), cover(length(p) - R, px)), col);
    float ri = R * 0.84;
    float ty = clamp(p.y / ri * 0.5 + 0.5, 0.0, 1.0);
    vec3 body = mix(c * 0.86, min(c + 0.1, vec3(1.0)), ty);
    col = over(pm(body, cover(length(p) - ri, px)), col);
    float g = cover(length((p - vec2(0.0, ri * 0.45)) / vec2(ri * 0.62, ri * 0.36)) - 1.0, px / ri * 2.0);
    return over(pm(vec3(1.0), 0.25 * g * cover(length(p) - ri, px)), col);
}

vec4 button(vec2 p, vec2 h, float radius, float D, bool pressed, vec3 c, float px) {
    vec2 fh = vec2(h.x, h.y - D * 0.5);
    float rr = min(radius, min(fh.x, fh.y));
    vec2 fc = vec2(0.0, pressed ? -D * 0.5 : D * 0.5);
    vec2 bc = vec2(0.0, -D * 0.5);
    float dFace = sdBox(p - fc, fh, rr);
    float dBase = sdBox(p - bc, fh, rr);
    float dBody = min(dFace, dBase);
    float so = pressed ? D * 0.1 : D * 0.4;
    float blur = max(D * 0.55, 3.0);
    float sh = 1.0 - smoothstep(-blur, blur, sdBox(p - bc - vec2(0.0, -so), fh, rr));
    vec4 col = pm(SHADOW, 0.3 * sh);
    float ow = max(3.0, px);
    col = over(pm(c * vec3(0.40, 0.38, 0.50), cover(dBody - ow, px)), col);
    col = over(pm(c * vec3(0.70, 0.68, 0.80), cover(dBase, px)), col);
    float ty = clamp((p.y - fc.y) / max(fh.y, 1e-3) * 0.5 + 0.5, 0.0, 1.0);
    vec3 face = mix(c * 0.93, min(c * 1.02 + 0.08, vec3(1.0)), smoothstep(0.05, 0.95, ty));
    col = over(pm(face, cover(dFace, px)), col);
    // A gloss band across the upper half of the face.
    float inset = min(fh.x, fh.y) * 0.16;
    vec2 gh = vec2(max(fh.x - inset - rr * 0.25, 1.0), fh.y * 0.26);
    vec2 gc = fc + vec2(0.0, fh.y - inset - gh.y);
    float g = cover(sdBox(p - gc, gh, min(rr, gh.y)), px * 2.0);
    col = over(pm(vec3(1.0), 0.2 * g), col);
    // A thin light line just inside the top of the face.
    float line = cover(dFace + ow * 0.9, px) * (1.0 - cover(dFace + ow * 1.9, px)) * smoothstep(0.55, 0.9, ty);
    return over(pm(vec3(1.0), 0.35 * line), col);
}

vec4 backdrop(vec2 p, vec2 size, vec3 c, int style) {
    vec3 top = mix(c, vec3(1.0), 0.18);
    vec3 bottom = c * vec3(0.74, 0.76, 0.9);
    vec3 col = mix(bottom, top, smoothstep(0.0, 1.0, vRect.y));
    if (style == 0) {
        float s = fract((p.x + p.y) / 150.0);
        col += 0.035 * smoothstep(0.0, 0.03, s) * (1.0 - smoothstep(0.47, 0.5, s));
    } else {
        vec2 g = p / 110.0;
        g.x += 0.5 * mod(floor(g.y), 2.0);
        col += 0.05 * (1.0 - smoothstep(0.14, 0.17, length(fract(g) - 0.5)));
    }
    vec2 q = (p - vec2(0.0, size.y * 0.22)) / (size.x * 0.75);
    col += 0.12 * exp(-dot(q, q));
    float v = length((vRect - 0.5) * vec2(1.0, 1.15));
    col *= 1.0 - 0.22 * smoothstep(0.3, 0.85, v);
    return pm(col, 1.0);
}

vec4 frost(vec2 p, vec2 h, vec3 c) {
    float e = min(h.x - abs(p.x), h.y - abs(p.y));
    float W = min(h.x, h.y) * 0.34;
    float n = noise(p / 38.0) * 0.6 + noise(p / 12.0) * 0.4;
    float f = 1.0 - smoothstep(0.0, W * (0.55 + 0.9 * n), e);
    // Glints: a soft dot at a random spot of some cells of a coarse grid, only in the frost.
    vec2 cell = floor(p / 26.0), inCell = fract(p / 26.0);
    vec2 spot = vec2(hash(cell + 3.1), hash(cell + 7.7)) * 0.6 + 0.2;
    float glint = step(0.8, hash(cell)) * (1.0 - smoothstep(0.0, 0.14, length(inCell - spot)));
    float sparkle = glint * smoothstep(0.3, 0.8, f);
    vec3 col = mix(c, vec3(1.0), clamp(0.4 * n + sparkle, 0.0, 1.0));
    return pm(col, clamp(f * (0.75 + 0.5 * n) + sparkle * 0.5, 0.0, 1.0));
}

vec4 ribbon(vec2 p, vec2 h, vec3 c, float px) {
    float tail = min(h.y * 1.1, h.x * 0.22);
    vec2 q = vec2(abs(p.x), p.y);
    vec2 tc = vec2(h.x - tail * 0.7, -h.y * 0.25);
    vec2 th = vec2(tail * 0.7, h.y * 0.62);
    float dTail = sdBox(q - tc, th, 4.0);
    float depth = tail * 0.42;
    float dNotch = q.x - (h.x - depth * (1.0 - abs(p.y - tc.y) / th.y));
    dTail = max(dTail, dNotch);
    float dMain = sdBox(p - vec2(0.0, h.y * 0.12), vec2(h.x - tail, h.y * 0.86), 8.0);
    float sh = 1.0 - smoothstep(-10.0, 10.0, sdBox(p - vec2(0.0, h.y * 0.12 - 8.0), vec2(h.x - tail, h.y * 0.86), 8.0));
    vec4 col = pm(c * 0.45, cover(dTail - 3.0, px));
    col = over(pm(c * 0.78, cover(dTail, px)), col);
    col = over(pm(SHADOW, 0.3 * sh), col);
    col = over(pm(c * 0.45, cover(dMain - 3.0, px)), col);
    float ty = clamp((p.y - h.y * 0.12) / (h.y * 0.86) * 0.5 + 0.5, 0.0, 1.0);
    col = over(pm(mix(c * 0.9, min(c + 0.1, vec3(1.0)), ty), cover(dMain, px)), col);
    return col;
}

void main() {
    int kind = int(vKind.x + 0.5);
    int style = int(vKind.y + 0.5);
    vec2 size = vShape.xy;
    vec2 h = size * 0.5;
    vec2 p = (vRect - 0.5) * size;
    float px = max(length(fwidth(p)) * 0.70710678, 1e-4);
    // Derivatives here, where every fragment of the quad runs; the samples only in their branches.
    vec2 texDx = dFdx(vTex), texDy = dFdy(vTex);
    float texelsPerPixel = max(length(fwidth(vTex)) * 0.70710678, 1e-4);
    vec3 c = vColor.rgb;
    float a = vColor.a;
    float r = vShape.z;
    vec4 col = pm(c, 1.0);  // a plain rectangle
    if (kind == 1) {
        col = textureGrad(uIcons, vTex * uIconInv, texDx * uIconInv, texDy * uIconInv) * vec4(c, 1.0);
    } else if (kind == 2) {
        float glyph = textureGrad(uFont, vTex * uFontInv, texDx * uFontInv, texDy * uFontInv).r;
        float d = (glyph * 255.0 - 128.0) / (128.0 / uFontSpread) + vKind.y;
        float w = max(texelsPerPixel, vKind.z);
        col = pm(c, clamp(d / w + 0.5, 0.0, 1.0));
    } else if (kind == 6) {
        float v = length((vRect - 0.5) * vec2(1.0, 1.2));
        col = pm(c, clamp(0.85 + 0.3 * smoothstep(0.2, 0.8, v), 0.0, 1.0));
    } else if (kind == 8) {
        float rr = clamp(1.0 - length(vRect - 0.5) * 2.0, 0.0, 1.0);
        col = pm(c, pow(rr, 1.6));
    }
#if (UI_SET & 1) != 0
    else if (kind == 3) {
        if (style == 0) col = panel(p, h, r, c, px);
        else if (style >= 1 && style <= 3) col = inset(p, h, r, c, style == 1 ? 0.12 : (style == 2 ? 0.3 : 0.35), px);
        else if (style == 4) col = bar(p, h, r, c, px);
        else if (style == 5) col = badge(p, h, c, px);
        else if (style == 6) col = pm(c, cover(sdBox(p, h, r), px));
        else col = pm(c, cover(length(p) - min(h.x, h.y), px));
    } else if (kind == 4) {
        col = button(p, h, r, vShape.w, vKind.z > 0.5, c, px);
    } else if (kind >= 10) {
        col = ribbon(p, h, c, px);
    }
#endif
#if (UI_SET & 2) != 0
    else if (kind == 5) {
        col = backdrop(p, size, c, style);
    } else if (kind == 7) {
        col = frost(p, h, c);
    } else if (kind == 9) {
        float ang = atan(p.y, p.x);
        float s = 0.5 + 0.5 * cos(ang * 12.0);
        float e = clamp(fwidth(s), 0.002, 0.2);
        float rays = smoothstep(0.5 - e, 0.5 + e, s);
        float rr = clamp(1.0 - length(vRect - 0.5) * 2.0, 0.0, 1.0);
        col = pm(c, (rays * 0.7 + 0.3 * rr) * rr * rr);
    }
#endif
    col *= a * fillMask(vRect);
    // Shaded art gets a touch of noise so gentle gradients do not band into rings.
    if (kind >= 3) col.rgb = max(col.rgb + (hash(gl_FragCoord.xy) - 0.5) * (1.5 / 255.0) * col.a, vec3(0.0));
    fragColor = col;
}
)GLSL";

// The mask is the least a quad needs. A program built with more bits draws the quad the same way,
// because the conditional blocks only add branches. A program that lacks a needed bit still
// compiles and runs, but the kind's branch is gone and the colour keeps its starting value, a
// plain filled rectangle, with no error to point at the cause. The arguments must therefore match
// what the vertices carry in aKind.x and aFill.y.
int UiShaderSetOf(int kind, int fillMethod)
{
    // The angular sweep in fillMask is compiled only with the art bit; methods 0, 1 and 2 work in
    // every variant. Without the bit, a method 3 fill returns 1.0 for any amount between 0 and 1,
    // so the whole shape would show. For example, with amount 0.25, origin 0 and vFill.w at 1, the
    // sweep starts at PI; a point straight above the centre has angle PI/2, so rel is (PI - PI/2)
    // / 2PI = 0.25, and just the upper left quarter is drawn.
    int set = fillMethod == 3 ? UI_SET_ART : 0;
    // The bit is added to the fill's bit rather than replacing it: kind 5 with fill method 3 needs
    // both blocks, 1 | 2 = 3. UI_SET_SCENERY has to equal 2, the bit the shader body tests around
    // these three kinds.
    if (kind == 5 || kind == 7 || kind == 9) return set | UI_SET_SCENERY;
    // UI_SET_ART has to equal 1 for the same reason. Kind 3 with fill method 3 sets that bit
    // twice, which changes nothing. The open range from 10 up mirrors the body's last art branch,
    // so a new kind numbered 12 would be drawn as a ribbon until both tests are narrowed.
    if (kind == 3 || kind == 4 || kind >= 10) return set | UI_SET_ART;
    // Kinds 0, 1, 2, 6 and 8 end here, since their branches stand outside the conditional blocks;
    // they need a bit only for a method 3 fill. Among them is text, kind 2, where a font sample of
    // 128 marks the glyph's edge: with uFontSpread at 8, a sample of 192 gives 64 / 16 = 4 texels
    // inside, and a positive vKind.y pushes the edge outward to thicken the glyph.
    return set;
}

std::string UiFragmentShader(int set)
{
    // The version line has to come first and the define before the body, whose #if tests read it.
    // The mask is written as digits because the GLSL preprocessor cannot see the C++ constants: a
    // mask of 3 gives "#define UI_SET 3" and keeps both blocks, 0 drops both. The newline after
    // the number ends the directive.
    return "#version 300 es\n#define UI_SET " + std::to_string(set) + "\n" + UI_FRAGMENT_BODY;
}

}  // namespace engine::render
