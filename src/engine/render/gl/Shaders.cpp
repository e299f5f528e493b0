#include "engine/render/gl/Shaders.h"

namespace engine::render::gl::shaders {

// [SECTION] Meshes

// Batched copies come already in world space: the CPU transformed them (see Batch).
#define DUO_MESH_INPUTS                                   \
    "layout(location = 0) in vec3 aPosition;\n"           \
    "layout(location = 1) in vec3 aNormal;\n"             \
    "layout(location = 2) in vec4 aColor;\n"

// Shadow lookup shared by the lit passes. Two maps: casters at rest (drawn when the still layer is
// rebuilt) and casters in motion (drawn every frame); a point is as shadowed as the darker says.
// DUO_MAPS says which maps a program can read (1 still, 2 moving, 3 both): a software rasteriser
// runs the taps of a map switched off by uShadowMaps all the same, so passes that never read one
// have a program without its taps.
// Eight hardware-filtered taps on a disc give an edge a few texels soft, and the normal offset keeps
// lit faces free of acne.
#define DUO_SHADOW                                                                                    \
    "uniform highp sampler2DShadow uStillShadow;\n"                                                   \
    "uniform highp sampler2DShadow uMovingShadow;\n"                                                  \
    "uniform mat4 uLightViewProj;\n"                                                                  \
    "uniform float uShadowTexel;\n"                                                                   \
    "uniform float uNormalOffset;\n"                                                                  \
    "uniform vec2 uShadowMaps;\n"  /* x: the still map is in use, y: the moving one */                \
    "#ifdef DUO_FEW_TAPS\n"  /* copies in motion: four taps on the same disc, the same softness */   \
    "const vec2 kDisc[4] = vec2[4](vec2(-0.94, -0.40), vec2(0.95, -0.77), vec2(-0.92, 0.46), vec2(0.78, 0.63));\n" \
    "float Taps(highp sampler2DShadow map, vec3 p) {\n"                                               \
    "    float sum = 0.0;\n"                                                                          \
    "    for (int i = 0; i < 4; ++i) sum += texture(map, vec3(p.xy + kDisc[i] * uShadowTexel * 2.2, p.z));\n" \
    "    return sum * 0.25;\n"                                                                        \
    "}\n"                                                                                             \
    "#else\n"                                                                                         \
    "const vec2 kDisc[8] = vec2[8](vec2(-0.94, -0.40), vec2(0.95, -0.77), vec2(-0.09, -0.93),\n"      \
    "    vec2(0.34, 0.29), vec2(-0.92, 0.46), vec2(0.78, 0.63), vec2(-0.25, 0.97), vec2(0.2, -0.28));\n" \
    "float Taps(highp sampler2DShadow map, vec3 p) {\n"                                               \
    "    float sum = 0.0;\n"                                                                          \
    "    for (int i = 0; i < 8; ++i) sum += texture(map, vec3(p.xy + kDisc[i] * uShadowTexel * 2.2, p.z));\n" \
    "    return sum * 0.125;\n"                                                                       \
    "}\n"                                                                                             \
    "#endif\n"                                                                                        \
    "vec3 ShadowCoord(vec3 world, vec3 n) {\n"                                                        \
    "    vec4 s = uLightViewProj * vec4(world + n * uNormalOffset, 1.0);\n"                           \
    "    vec3 p = s.xyz / s.w * 0.5 + 0.5;\n"                                                         \
    "    return vec3(p.xy, p.z - 0.0008);\n"                                                          \
    "}\n"                                                                                             \
    "bool InMap(vec3 p) { return p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0; }\n"   \
    "float Shadow(vec3 world, vec3 n) {\n"                                                            \
    "    if (uShadowMaps.x + uShadowMaps.y < 0.5) return 1.0;\n"                                      \
    "    vec3 p = ShadowCoord(world, n);\n"                                                           \
    "    if (!InMap(p)) return 1.0;\n"                                                                \
    "    float sh = 1.0;\n"                                                                           \
    "#if (DUO_MAPS & 1) != 0\n"                                                                      \
    "    if (uShadowMaps.x > 0.5) sh = min(sh, Taps(uStillShadow, p));\n"                             \
    "#endif\n"                                                                                       \
    "#if (DUO_MAPS & 2) != 0\n"                                                                      \
    "    if (uShadowMaps.y > 0.5) sh = min(sh, Taps(uMovingShadow, p));\n"                            \
    "#endif\n"                                                                                       \
    "    return sh;\n"                                                                                \
    "}\n"

const char* const MeshVertex =
    "#version 300 es\n" DUO_MESH_INPUTS
    "uniform mat4 uViewProj;\n"
    "out vec3 vWorld;\n"
    "out vec3 vNormal;\n"
    "out vec4 vColor;\n"  // linear: the colours are made linear here, once a vertex, not once a pixel
    "void main() {\n"
    "    vWorld = aPosition;\n"
    "    vNormal = aNormal;\n"
    "    vColor = vec4(pow(aColor.rgb, vec3(2.2)), aColor.a);\n"
    "    gl_Position = uViewProj * vec4(aPosition, 1.0);\n"
    "}\n";

// The lit copies' fragment shader, with all its shadow taps or (DUO_FEW_TAPS) half of them.
#define DUO_MESH_FRAGMENT                                                                                 \
    "precision highp float;\n" \
    "in vec3 vWorld;\n" \
    "in vec3 vNormal;\n" \
    "in vec4 vColor;\n" DUO_SHADOW \
    "uniform vec3 uToLight;\n" \
    "uniform vec3 uLight;\n" /* linear, intensity included */ \
    "uniform vec3 uSky;\n" \
    "uniform vec3 uGround;\n" \
    "uniform vec3 uCameraPos;\n" \
    "uniform float uFloorY;\n" \
    "out vec4 fragColor;\n" \
    "void main() {\n" \
    "    vec3 n = normalize(vNormal);\n" \
    "    if (!gl_FrontFacing) n = -n;\n" \
    "    vec3 v = normalize(uCameraPos - vWorld);\n" \
    "    vec3 l = uToLight;\n" /* of unit length already */ \
    "    vec3 albedo = vColor.rgb;\n" \
    "    float sh = Shadow(vWorld, n);\n" \
    "    float ndl = dot(n, l);\n" \
    /* A little wrap keeps the shaded side soft and coloured, as toys look under studio light. */ \
    "    float diffuse = clamp((ndl + 0.25) / 1.25, 0.0, 1.0);\n" \
    /* Low surfaces sit in the pile's own shade: a cheap stand-in for ambient occlusion. */ \
    "    float ao = mix(0.55, 1.0, smoothstep(0.0, 1.3, vWorld.y - uFloorY));\n" \
    "    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5) * ao;\n" \
    "    vec3 h = normalize(l + v);\n" \
    /* A broad soft sheen and a small bright glint: glossy plastic, as toys are. */ \
    "    float ndh = max(dot(n, h), 0.0);\n" \
    "    float specular = (0.16 * pow(ndh, 14.0) + 0.4 * pow(ndh, 90.0)) * sh * smoothstep(0.0, 0.2, ndl);\n" \
    "    float edge = 1.0 - max(dot(n, v), 0.0);\n" \
    "    float rim = edge * edge * edge * 0.22 * ao;\n" \
    "    vec3 c = albedo * (ambient + uLight * diffuse * mix(0.3, 1.0, sh)) + uLight * specular + uSky * rim * albedo;\n" \
    "    fragColor = vec4(pow(c, vec3(1.0 / 2.2)), vColor.a);\n" \
    "}\n"

const char* const MeshFragment = "#version 300 es\n#define DUO_MAPS 3\n" DUO_MESH_FRAGMENT;
const char* const StillMeshFragment = "#version 300 es\n#define DUO_MAPS 1\n" DUO_MESH_FRAGMENT;
/// Copies moving in a crowd: fewer shadow taps, which motion hides.
const char* const MovingMeshFragment = "#version 300 es\n#define DUO_FEW_TAPS\n#define DUO_MAPS 3\n" DUO_MESH_FRAGMENT;
const char* const CrowdAboveMeshFragment = "#version 300 es\n#define DUO_FEW_TAPS\n#define DUO_MAPS 2\n" DUO_MESH_FRAGMENT;

const char* const DepthVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "uniform mat4 uLightViewProj;\n"
    "void main() { gl_Position = uLightViewProj * vec4(aPosition, 1.0); }\n";

const char* const DepthFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "void main() {}\n";

const char* const MaskVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "uniform mat4 uViewProj;\n"
    "void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }\n";

const char* const MaskFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(1.0); }\n";

// [SECTION] Floor

const char* const FloorVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec3 aPosition;\n"
    "uniform mat4 uViewProj;\n"
    "out vec3 vWorld;\n"
    "void main() {\n"
    "    vWorld = aPosition;\n"
    "    gl_Position = uViewProj * vec4(aPosition, 1.0);\n"
    "}\n";

#define DUO_FLOOR_FRAGMENT \
    "precision highp float;\n" \
    "in vec3 vWorld;\n" DUO_SHADOW \
    "uniform vec3 uFloor;\n" \
    "uniform vec3 uEdge;\n" \
    "uniform vec3 uShadowTint;\n" \
    "uniform vec4 uArea;\n"        /* xmin, zmin, xmax, zmax of the play area */ \
    "uniform float uHasArea;\n" \
    "uniform vec4 uViewport;\n"    /* x, y, width, height in pixels */ \
    "uniform float uVignette;\n" \
    "out vec4 fragColor;\n" \
    "void main() {\n" \
    "    vec3 base = uFloor;\n" \
    "    if (uHasArea > 0.5) {\n" \
    /* Signed distance to the play area's rounded rectangle, negative inside. */ \
    "        vec2 centre = (uArea.xy + uArea.zw) * 0.5;\n" \
    "        vec2 halfSize = max((uArea.zw - uArea.xy) * 0.5, vec2(0.01));\n" \
    "        float radius = min(1.1, min(halfSize.x, halfSize.y));\n" \
    "        vec2 q = abs(vWorld.xz - centre) - halfSize + radius;\n" \
    "        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;\n" \
    "        float aa = fwidth(d) + 1e-4;\n" \
    "        float inside = 1.0 - smoothstep(-aa, aa, d);\n" \
    "        base = mix(uEdge, uFloor, inside);\n" \
    /* A faint lip just inside the edge and a light line on it: the tray the pile lies in. */ \
    "        base *= 1.0 - 0.06 * smoothstep(-0.9, 0.0, d) * inside;\n" \
    "        float line = 1.0 - smoothstep(0.0, 1.5 * aa + 0.05, abs(d + 0.05));\n" \
    "        base = mix(base, vec3(1.0), 0.45 * line);\n" \
    "    }\n" \
    "    vec2 uv = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw - 0.5;\n" \
    "    float vig = smoothstep(0.28, 0.78, length(uv));\n" \
    "    base = mix(base, base * uEdge / max(uFloor, vec3(0.01)), 0.8 * vig);\n" \
    "    base *= 1.0 - uVignette * vig * 0.5;\n" \
    "    float sh = Shadow(vWorld, vec3(0.0, 1.0, 0.0));\n" \
    "    base *= mix(uShadowTint, vec3(1.0), sh);\n" \
    "    fragColor = vec4(base, 1.0);\n" \
    "}\n"

const char* const FloorFragment = "#version 300 es\n#define DUO_MAPS 3\n" DUO_FLOOR_FRAGMENT;
/// The floor in the still layer, which only the casters at rest shadow.
const char* const StillFloorFragment = "#version 300 es\n#define DUO_MAPS 1\n" DUO_FLOOR_FRAGMENT;

// The quad ends at 0.8 of the radius: past it a blob darkens by less than one step of 255 (its
// strength is at most 0.6), and a software rasteriser pays for every pixel of a hundred of them.
const char* const BlobVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec2 aCorner;\n"   // -1..1
    "layout(location = 1) in vec4 iBlob;\n"     // centre x, centre z, radius, strength
    "uniform mat4 uViewProj;\n"
    "uniform float uFloorY;\n"
    "out vec2 vLocal;\n"
    "out float vStrength;\n"
    "void main() {\n"
    "    vec2 c = aCorner * 0.8;\n"
    "    vLocal = c;\n"
    "    vStrength = iBlob.w;\n"
    "    vec3 w = vec3(iBlob.x + c.x * iBlob.z, uFloorY, iBlob.y + c.y * iBlob.z);\n"
    "    gl_Position = uViewProj * vec4(w, 1.0);\n"
    "}\n";

const char* const BlobFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec2 vLocal;\n"
    "in float vStrength;\n"
    "uniform vec3 uShadowTint;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float r = length(vLocal);\n"
    "    float a = vStrength * (1.0 - smoothstep(0.0, 1.0, r));\n"
    "    fragColor = vec4(mix(vec3(1.0), uShadowTint, a * a * (3.0 - 2.0 * a)), 1.0);\n"
    "}\n";

// A raised copy's contact shadow, laid on whatever the still layer shows under it: each pixel's
// point comes from the layer's depth, and the disc spreads with the height the copy floats above
// that point, so a lifted object reads as held even over a dense pile.
const char* const RaisedBlobVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec2 aCorner;\n"   // -1..1
    "layout(location = 1) in vec4 iRect;\n"     // NDC x0, y0, x1, y1 of what the disc can cover
    "layout(location = 2) in vec4 iBlob;\n"     // centre x, centre z, the copy's lowest point, radius
    "layout(location = 3) in float iStrength;\n"
    "out vec4 vBlob;\n"
    "out float vStrength;\n"
    "void main() {\n"
    "    vBlob = iBlob;\n"
    "    vStrength = iStrength;\n"
    "    gl_Position = vec4(mix(iRect.xy, iRect.zw, aCorner * 0.5 + 0.5), 0.0, 1.0);\n"
    "}\n";

const char* const RaisedBlobFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "in vec4 vBlob;\n"
    "in float vStrength;\n"
    "uniform highp sampler2D uDepth;\n"
    "uniform mat4 uInvViewProj;\n"
    "uniform vec4 uViewport;\n"
    "uniform vec3 uShadowTint;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float d = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r;\n"
    "    if (d >= 1.0) discard;\n"
    "    vec3 ndc = vec3((gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0, d * 2.0 - 1.0);\n"
    "    vec4 w = uInvViewProj * vec4(ndc, 1.0);\n"
    "    vec3 p = w.xyz / w.w;\n"
    "    float drop = vBlob.z - p.y;\n"                 // how high the copy floats over this point
    "    if (drop < -0.05) discard;\n"
    "    float h = max(drop, 0.0);\n"
    // Wider and a little darker the higher it floats: a held object casts a broad soft spot.
    "    float radius = vBlob.w * (1.0 + 0.3 * h);\n"
    "    float r = length(p.xz - vBlob.xy) / radius;\n"
    "    float a = vStrength * (0.8 + 0.07 * min(h, 3.5)) * (1.0 - smoothstep(0.25, 1.0, r)) * smoothstep(-0.05, 0.25, drop);\n"
    "    if (a <= 0.002) discard;\n"
    "    fragColor = vec4(mix(vec3(1.0), uShadowTint, min(a, 1.0)), 1.0);\n"
    "}\n";

// [SECTION] Outline

const char* const FullScreenVertex =
    "#version 300 es\n"
    "void main() {\n"
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// Along each row, how far the nearest silhouette pixel is (0–uRadius, 255 = none): with the
// column pass below this is the exact distance within the radius, in 2·(2r + 1) reads a pixel.
const char* const OutlineRowsFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "uniform sampler2D uMask;\n"
    "uniform int uRadius;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    ivec2 c = ivec2(gl_FragCoord.xy);\n"
    "    int w = textureSize(uMask, 0).x;\n"
    "    float best = 255.0;\n"
    "    for (int d = -uRadius; d <= uRadius; ++d) {\n"
    "        int x = c.x + d;\n"
    "        if (x < 0 || x >= w) continue;\n"
    "        if (texelFetch(uMask, ivec2(x, c.y), 0).r > 0.5) best = min(best, abs(float(d)));\n"
    "    }\n"
    "    fragColor = vec4(best / 255.0, 0.0, 0.0, 1.0);\n"
    "}\n";

const char* const OutlineFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "uniform sampler2D uMask;\n"
    "uniform sampler2D uRows;\n"
    "uniform int uRadius;\n"
    "uniform float uWidth;\n"
    "uniform vec4 uColor;\n"
    "uniform float uDepth;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    ivec2 c = ivec2(gl_FragCoord.xy);\n"
    "    if (texelFetch(uMask, c, 0).r > 0.5) discard;\n"   // the object itself shows through
    "    int h = textureSize(uRows, 0).y;\n"
    "    float best = 1e6;\n"
    "    for (int d = -uRadius; d <= uRadius; ++d) {\n"
    "        int y = c.y + d;\n"
    "        if (y < 0 || y >= h) continue;\n"
    "        float dx = texelFetch(uRows, ivec2(c.x, y), 0).r * 255.0;\n"
    "        if (dx < 254.0) best = min(best, dx * dx + float(d * d));\n"
    "    }\n"
    "    float dist = sqrt(best);\n"                    // 1 on the first pixel outside the silhouette
    "    float a = clamp(uWidth + 0.5 - dist, 0.0, 1.0) * uColor.a;\n"
    "    if (a <= 0.0) discard;\n"
    // A light core between two deep rims: the inner rim parts the line from a light object, the
    // core from a dark or same-coloured one, the outer rim from the pale floor.
    "    float rim = clamp(uWidth * 0.22, 0.6, 2.5);\n"
    "    float inner = 1.0 - smoothstep(rim + 0.4, rim + 1.2, dist);\n"
    "    float outer = smoothstep(uWidth - rim - 0.2, uWidth - rim + 0.6, dist);\n"
    "    vec3 core = mix(uColor.rgb, vec3(1.0), 0.38);\n"
    "    vec3 deep = uColor.rgb * 0.42;\n"
    "    vec3 line = uWidth < 2.5 ? mix(uColor.rgb, deep, outer) : mix(core, deep, max(inner, outer));\n"
    "    fragColor = vec4(line, a);\n"
    "    gl_FragDepth = uDepth;\n"
    "}\n";

// [SECTION] The still layer

// The cached picture of everything at rest, copied into the frame with its depth, so what moves
// is hidden behind it and lies on it as before.
const char* const StillCompositeFragment =
    "#version 300 es\n"
    "precision highp float;\n"
    "uniform sampler2D uColor;\n"
    "uniform highp sampler2D uDepth;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    ivec2 c = ivec2(gl_FragCoord.xy);\n"
    "    fragColor = texelFetch(uColor, c, 0);\n"
    "    gl_FragDepth = texelFetch(uDepth, c, 0).r;\n"
    "}\n";

// Rectangles of the screen, one an instance, in clip space: where the moving shadows are laid.
const char* const ShadowRectsVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec2 aCorner;\n"   // -1..1
    "layout(location = 1) in vec4 iRect;\n"     // x0, y0, x1, y1
    "void main() { gl_Position = vec4(mix(iRect.xy, iRect.zw, aCorner * 0.5 + 0.5), 0.0, 1.0); }\n";

// Shadows of what moves, laid onto the still layer: each pixel's point is rebuilt from the layer's
// depth and looked up in the moving casters' map only (those casters are not in the layer, so no
// surface shadows itself here).
#define DUO_MOVING_SHADOW_FRAGMENT \
    "precision highp float;\n" DUO_SHADOW \
    "uniform highp sampler2D uDepth;\n" \
    "uniform mat4 uScreenToLight;\n" /* the light's clip space from the view's: the light's matrix times the view's inverse */ \
    "uniform vec3 uLightOffset;\n"   /* the receivers' offset along the light, in the light's clip space */ \
    "uniform vec4 uViewport;\n" \
    "uniform vec3 uShadowTint;\n" \
    "out vec4 fragColor;\n" \
    "void main() {\n" \
    "    float d = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r;\n" \
    "    if (d >= 1.0) discard;\n" \
    "    vec3 ndc = vec3((gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0, d * 2.0 - 1.0);\n" \
    /* ShadowCoord in one step: the light's view is orthographic, so its matrix commutes with the divide. */ \
    "    vec4 s = uScreenToLight * vec4(ndc, 1.0);\n" \
    "    vec3 p = (s.xyz / s.w + uLightOffset) * 0.5 + 0.5;\n" \
    "    p.z -= 0.0008;\n" \
    "    if (!InMap(p)) discard;\n" \
    "    float sh = Taps(uMovingShadow, p);\n" \
    "    if (sh > 0.995) discard;\n" \
    "    fragColor = vec4(mix(uShadowTint, vec3(1.0), sh), 1.0);\n" \
    "}\n"

const char* const MovingShadowFragment = "#version 300 es\n#define DUO_MAPS 2\n" DUO_MOVING_SHADOW_FRAGMENT;
/// A crowd in motion (the drop): half the taps, as its copies have.
const char* const CrowdShadowFragment = "#version 300 es\n#define DUO_FEW_TAPS\n#define DUO_MAPS 2\n" DUO_MOVING_SHADOW_FRAGMENT;

// Shadows of copies joining the still layer, laid onto it: each pixel's point looked up in the
// joining copies' map (the moving one, holding only them) and in the still map (which does not hold
// them yet); only the shade they add is laid, so a floor already in shade darkens no further.
const char* const JoinShadowFragment =
    "#version 300 es\n"
    "#define DUO_MAPS 3\n"
    "precision highp float;\n" DUO_SHADOW
    "uniform highp sampler2D uDepth;\n"
    "uniform mat4 uInvViewProj;\n"
    "uniform vec4 uViewport;\n"
    "uniform vec3 uShadowTint;\n"
    "uniform vec3 uToLight;\n"
    "uniform float uFloorY;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float d = texelFetch(uDepth, ivec2(gl_FragCoord.xy), 0).r;\n"
    "    if (d >= 1.0) discard;\n"
    "    vec3 ndc = vec3((gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0, d * 2.0 - 1.0);\n"
    "    vec4 w = uInvViewProj * vec4(ndc, 1.0);\n"
    // The floor's points are offset along its normal, as the floor is drawn.
    "    vec3 world = w.xyz / w.w;\n"
    "    vec3 n = abs(world.y - uFloorY) < 0.02 ? vec3(0.0, 1.0, 0.0) : normalize(uToLight);\n"
    "    vec3 p = ShadowCoord(world, n);\n"
    "    if (!InMap(p)) discard;\n"
    // Tap by tap, lit where both maps let the light through: what one map holding both gives.
    "    float before = 0.0, after = 0.0;\n"
    "    for (int i = 0; i < 8; ++i) {\n"
    "        vec3 q = vec3(p.xy + kDisc[i] * uShadowTexel * 2.2, p.z);\n"
    "        float s = uShadowMaps.x > 0.5 ? texture(uStillShadow, q) : 1.0;\n"
    "        before += s;\n"
    "        after += s * texture(uMovingShadow, q);\n"
    "    }\n"
    "    before *= 0.125;\n"
    "    after *= 0.125;\n"
    "    if (after > before - 0.002) discard;\n"
    "    fragColor = vec4(mix(uShadowTint, vec3(1.0), after) / mix(uShadowTint, vec3(1.0), before), 1.0);\n"
    "}\n";

// [SECTION] Sparkles

const char* const SparkleVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec2 aCorner;\n"    // -1..1
    "layout(location = 1) in vec4 iPosSize;\n"   // world position, size
    "layout(location = 2) in vec4 iColor;\n"
    "layout(location = 3) in vec2 iAgeSpin;\n"   // age over life, turn in radians
    "uniform mat4 uViewProj;\n"
    "uniform vec3 uRight;\n"
    "uniform vec3 uUp;\n"
    "out vec2 vUv;\n"
    "out vec4 vColor;\n"
    "out float vFade;\n"
    "void main() {\n"
    "    float t = clamp(iAgeSpin.x, 0.0, 1.0);\n"
    "    float grow = smoothstep(0.0, 0.12, t);\n"
    "    vFade = 1.0 - smoothstep(0.5, 1.0, t);\n"
    "    float s = iPosSize.w * 1.8 * (0.5 + 0.5 * grow) * mix(0.35, 1.0, vFade);\n"
    "    float ca = cos(iAgeSpin.y), sa = sin(iAgeSpin.y);\n"
    "    vec2 c = vec2(ca * aCorner.x - sa * aCorner.y, sa * aCorner.x + ca * aCorner.y);\n"
    "    vUv = aCorner;\n"
    "    vColor = iColor;\n"
    "    gl_Position = uViewProj * vec4(iPosSize.xyz + (uRight * c.x + uUp * c.y) * s, 1.0);\n"
    "}\n";

const char* const SparkleFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec2 vUv;\n"
    "in vec4 vColor;\n"
    "in float vFade;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float r = length(vUv);\n"
    "    float core = exp(-r * r * 14.0);\n"
    "    float rays = max(0.0, 1.0 - abs(vUv.y) * 9.0) * max(0.0, 1.0 - abs(vUv.x))\n"
    "               + max(0.0, 1.0 - abs(vUv.x) * 9.0) * max(0.0, 1.0 - abs(vUv.y));\n"
    "    float glow = exp(-r * r * 4.0) * 0.45;\n"
    "    float a = clamp(core + rays + glow, 0.0, 1.0) * vFade * vColor.a;\n"
    "    vec3 c = mix(vColor.rgb, vec3(1.0), core * 0.75);\n"
    "    fragColor = vec4(c * a, a);\n"   // premultiplied
    "}\n";

}  // namespace engine::render::gl::shaders
