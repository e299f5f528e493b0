// The shadow pass: the light's box over the covered floor, the shadow maps of the casters (one of
// what lies still, one of what moves), and the soft contact shadows under objects near the floor.
#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/render/SceneRendererInternal.h"

namespace engine::render {

using gl::GlProgram;
using namespace internal;

namespace {

/// The view of an eye at `eye` looking at target, its up as near `up` as the view allows.
Mat4 LookAt(const Vec3& eye, const Vec3& target, Vec3 up)
{
    Vec3 f = (target - eye).Normalized();
    if (std::fabs(Vec3::Dot(f, up.Normalized())) > 0.99f) up = {0, 0, 1};
    Vec3 s = Vec3::Cross(f, up).Normalized();
    return Mat4::View(eye, s, Vec3::Cross(s, f), f);
}

Mat4 Ortho(float l, float r, float b, float t, float n, float f)
{
    Mat4 m;
    for (float& v : m.m) v = 0;
    m.At(0, 0) = 2 / (r - l);
    m.At(1, 1) = 2 / (t - b);
    m.At(2, 2) = -2 / (f - n);
    m.At(0, 3) = -(r + l) / (r - l);
    m.At(1, 3) = -(t + b) / (t - b);
    m.At(2, 3) = -(f + n) / (f - n);
    m.At(3, 3) = 1;
    return m;
}

}  // namespace

void ShadowMap::Ensure(int s)
{
    if (tex && size == s) return;
    if (!tex) glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!fbo) glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    size = s;
}

void ShadowMap::Release()
{
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (tex) glDeleteTextures(1, &tex);
    fbo = tex = 0;
    size = 0;
}

void SceneRenderer::Impl::ComputeLight(const Camera& camera, const RenderSettings& rs)
{
    // Where the view meets the floor (and a few units above it, where the pile lies): the shadow
    // maps cover that, and the floor quad a generous margin around it.
    floorY = rs.floorHeight;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{0.5f, 0.5f}}) {
        Ray ray = camera.ViewportPointToRay(corner);
        for (float h : {floorY, floorY + 4.0f}) {
            Vec3 p;
            if (ray.direction.y < -1e-4f && ray.origin.y > h) {
                float t = (h - ray.origin.y) / ray.direction.y;
                p = ray.origin + ray.direction * std::min(t, 200.0f);
            } else {
                p = ray.origin + ray.direction * 60.0f;  // looking at the horizon: cover what is near
                p.y = h;
            }
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    floorLo = lo;
    floorHi = hi;
    const Vec3 centre{(lo.x + hi.x) * 0.5f, floorY, (lo.z + hi.z) * 0.5f};

    // Light space: an orthographic box around the covered area, deep enough for casters above it.
    toLight = rs.toLight.Normalized();
    if (toLight.SqrLength() < 0.5f) toLight = {0, 1, 0};
    const Mat4 lightView = LookAt(centre + toLight * 50.0f, centre, {0, 0, 1});
    float lx0 = 1e9f, lx1 = -1e9f, ly0 = 1e9f, ly1 = -1e9f, lz0 = 1e9f, lz1 = -1e9f;
    for (float x : {lo.x, hi.x})
        for (float z : {lo.z, hi.z})
            for (float y : {floorY, floorY + 4.0f, floorY + CASTER_HEIGHT}) {
                Vec3 p = lightView.MultiplyPoint({x, y, z});
                if (y < floorY + 5) {  // casters far above only deepen the box, they need no area
                    lx0 = std::min(lx0, p.x), lx1 = std::max(lx1, p.x);
                    ly0 = std::min(ly0, p.y), ly1 = std::max(ly1, p.y);
                }
                lz0 = std::min(lz0, p.z), lz1 = std::max(lz1, p.z);
            }
    const float pad = 1.0f;
    lightViewProj = Ortho(lx0 - pad, lx1 + pad, ly0 - pad, ly1 + pad, -lz1 - 1.0f, -lz0 + 1.0f) * lightView;
    shadowSize = std::clamp(rs.shadowMapSize, 256, 4096);
    texelWorld = (std::max(lx1 - lx0, ly1 - ly0) + 2 * pad) / static_cast<float>(shadowSize);
}

PixelRect SceneRenderer::Impl::LightRect(const Vec3& lo, const Vec3& hi) const
{
    // The texels a box covers in the shadow maps, with room for the filter's taps and the
    // receivers' offset.
    // The light's view is orthographic: the box's centre goes through it, its half-size through the
    // matrix's magnitudes, which bounds the eight corners as closely as taking each.
    const Mat4& m = lightViewProj;
    const Vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    const float size = static_cast<float>(shadowSize);
    auto span = [&](int row, float& from, float& to) {
        const float centre = m.At(row, 0) * c.x + m.At(row, 1) * c.y + m.At(row, 2) * c.z + m.At(row, 3);
        const float half = std::fabs(m.At(row, 0)) * e.x + std::fabs(m.At(row, 1)) * e.y + std::fabs(m.At(row, 2)) * e.z;
        from = ((centre - half) * 0.5f + 0.5f) * size;
        to = ((centre + half) * 0.5f + 0.5f) * size;
    };
    float x0, x1, y0, y1;
    span(0, x0, x1);
    span(1, y0, y1);
    const float margin = 6;
    auto clampTo = [&](float v) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(shadowSize))); };
    return {clampTo(std::floor(x0 - margin)), clampTo(std::floor(y0 - margin)), clampTo(std::ceil(x1 + margin)),
            clampTo(std::ceil(y1 + margin))};
}

bool SceneRenderer::Impl::InLight(const Item& it) const
{
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int c = 0; c < 8; ++c) {
        Vec4 q = lightViewProj * Vec4{c & 1 ? it.hi.x : it.lo.x, c & 2 ? it.hi.y : it.lo.y, c & 4 ? it.hi.z : it.lo.z, 1};
        outside[0] += q.x < -1, outside[1] += q.x > 1, outside[2] += q.y < -1;
        outside[3] += q.y > 1, outside[4] += q.z < -1, outside[5] += q.z > 1;
    }
    return std::none_of(outside, outside + 6, [](int n) { return n == 8; });
}

void SceneRenderer::Impl::DrawShadowMap(ShadowMap& map, bool still, const std::vector<PixelRect>* rects)
{
    map.Ensure(shadowSize);
    BeginCasterPass(map);
    Batch& b = still ? layerDepth : depthBatch;
    const Facing towardsLight{false, toLight};
    auto draw = [&](const PixelRect* r) {
        b.Clear();
        int tris = 0;
        for (const Item& it : items) {
            if (it.still != still || !it.castShadows || !InLight(it)) continue;
            if (r && !LightRect(it.lo, it.hi).Overlaps(*r)) continue;
            GLsizei first = b.AddPositions(*it.mesh, it.model, false, &towardsLight, crowdCasters && !it.outlined);
            tris += static_cast<int>(b.indices.size() - static_cast<size_t>(first)) / 3;
        }
        (still ? stats.layerTriangles : stats.movingTriangles) += tris;
        DrawBatch(b, tris);
    };
    if (!rects) {
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_DEPTH_BUFFER_BIT);
        draw(nullptr);
    } else {
        glEnable(GL_SCISSOR_TEST);
        for (const PixelRect& r : *rects) {
            r.Scissor();
            glClear(GL_DEPTH_BUFFER_BIT);
            draw(&r);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Impl::BeginCasterPass(ShadowMap& map)
{
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Faces turned to the light: the receivers' normal offset and this slope offset keep lit
    // surfaces from shadowing themselves. The light's view does not mirror, so they wind
    // counter-clockwise here.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth.Use();
    SetUniform(depth.Uniform("uLightViewProj"), lightViewProj);
}

void SceneRenderer::Impl::BeginShadeMultiply(const GlProgram& p)
{
    // What the pass writes multiplies what is drawn: no depth, every face.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    p.Use();
}

void SceneRenderer::Impl::DrawShadowOverlay(const GlProgram& p, const PixelRect& r, bool stillMap, const Color& tint)
{
    // A full-screen pass inside r that multiplies the shade of the map(s) over what is drawn.
    glEnable(GL_SCISSOR_TEST);
    r.Scissor();
    BeginShadeMultiply(p);
    SetShadowUniforms(p, stillMap, true);
    SetUniform(p.Uniform("uInvViewProj"), viewProj.Inverse());
    glUniform4f(p.Uniform("uViewport"), static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                static_cast<float>(vh));
    SetUniform(p.Uniform("uShadowTint"), tint);
    SetUniform(p.Uniform("uToLight"), toLight);
    SetUniform(p.Uniform("uFloorY"), floorY);  // only the join's pass has it; -1 is ignored
    glBindVertexArray(emptyVao);
    ++stats.drawCalls;
    ++stats.triangles;
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::Impl::DrawShadowRects(const GlProgram& p, const Color& tint)
{
    if (shadowRects.empty()) return;
    glDisable(GL_SCISSOR_TEST);
    BeginShadeMultiply(p);
    SetShadowUniforms(p, false, true);
    SetUniform(p.Uniform("uScreenToLight"), lightViewProj * viewProj.Inverse());
    const Vec3 offset = toLight * (texelWorld * 1.5f);  // as uNormalOffset moves a receiver
    const Vec4 o = lightViewProj * Vec4{offset.x, offset.y, offset.z, 0};
    SetUniform(p.Uniform("uLightOffset"), Vec3{o.x, o.y, o.z});
    glUniform4f(p.Uniform("uViewport"), static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                static_cast<float>(vh));
    SetUniform(p.Uniform("uShadowTint"), tint);
    glBindBuffer(GL_ARRAY_BUFFER, shadowRectsVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowRects.size() * sizeof(float)), shadowRects.data(), GL_STREAM_DRAW);
    glBindVertexArray(shadowRectsVao);
    const auto n = static_cast<GLsizei>(shadowRects.size() / 4);
    ++stats.drawCalls;
    stats.triangles += 2 * n;
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::Impl::SetShadowUniforms(const GlProgram& p, bool stillMap, bool movingMap) const
{
    SetUniform(p.Uniform("uLightViewProj"), lightViewProj);
    SetUniform(p.Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
    SetUniform(p.Uniform("uNormalOffset"), texelWorld * 1.5f);
    GLint loc = p.Uniform("uShadowMaps");
    if (loc >= 0) glUniform2f(loc, stillMap ? 1.0f : 0.0f, movingMap ? 1.0f : 0.0f);
}

namespace {

/// A copy this far above the floor (its lowest point) lies on the pile no more: its contact shadow
/// moves from the floor onto whatever is under it.
constexpr float RAISED_FROM = 1.2f, RAISED_FULL = 2.0f;

float Smooth(float e0, float e1, float x)
{
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void SceneRenderer::Impl::DrawBlobs(const RenderSettings& rs, bool still, const PixelRect* only)
{
    // In a crowd in motion (the drop) only copies near the floor keep theirs: the fainter ones
    // of copies in the air cost a software driver much filling for little to see.
    int moving = 0;
    for (const Item& it : items) moving += it.still ? 0 : 1;
    const float highest = !still && moving > CROWD ? 1.0f : 3.0f;
    blobs.clear();
    for (const Item& it : items) {
        if (it.still != still) continue;
        float lift = it.lo.y - floorY;
        if (lift > highest || it.hi.y < floorY) continue;
        float strength = 0.6f * (1.0f - std::clamp(lift / 3.0f, 0.0f, 1.0f)) * (it.blended ? it.tint.a : 1.0f);
        float radius = 0.62f * std::max(it.hi.x - it.lo.x, it.hi.z - it.lo.z) * (1.0f + 0.3f * std::max(lift, 0.0f));
        const float cx = (it.lo.x + it.hi.x) * 0.5f, cz = (it.lo.z + it.hi.z) * 0.5f;
        if (only && !ScreenRect({cx - radius, floorY, cz - radius}, {cx + radius, floorY, cz + radius}).Overlaps(*only)) continue;
        blobs.insert(blobs.end(), {cx, cz, radius, strength});
    }
    if (blobs.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (still) {
        glDisable(GL_DEPTH_TEST);  // only the floor is drawn yet
    } else {
        // Over the still layer: on the floor, under whatever lies on it.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    }
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blobs.size() * sizeof(float)), blobs.data(), GL_STREAM_DRAW);
    blob.Use();
    SetUniform(blob.Uniform("uViewProj"), viewProj);
    SetUniform(blob.Uniform("uFloorY"), floorY);
    SetUniform(blob.Uniform("uShadowTint"), rs.shadowColor);
    glBindVertexArray(blobVao);
    const auto n = static_cast<GLsizei>(blobs.size() / FLOOR_BLOB_FLOATS);
    ++stats.drawCalls;
    stats.triangles += 2 * n;
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::Impl::DrawRaisedBlobs(const RenderSettings& rs)
{
    // A copy raised above the pile (held, or falling onto it) darkens what lies under it, the
    // more widely the higher it floats: a held object reads as held even over a dense pile.
    // In a crowd (the drop) only outlined copies keep theirs: a disc under each of a hundred
    // falling copies would cover the picture many times over for little to see.
    raised.clear();
    int moving = 0;
    for (const Item& it : items) moving += it.still ? 0 : 1;
    const bool crowd = moving > CROWD;
    for (const Item& it : items) {
        if (it.still || (crowd && !it.outlined)) continue;
        const float lift = it.lo.y - floorY;
        const float strength = 0.65f * Smooth(RAISED_FROM, RAISED_FULL, lift) * (1.0f - Smooth(6.0f, 9.0f, lift)) *
                               (it.blended ? it.tint.a : 1.0f);
        if (strength < 0.01f) continue;
        const float cx = (it.lo.x + it.hi.x) * 0.5f, cz = (it.lo.z + it.hi.z) * 0.5f;
        const float radius = 0.75f * std::max(it.hi.x - it.lo.x, it.hi.z - it.lo.z);
        const float reach = radius * (1.0f + 0.3f * lift);
        PixelRect r = ScreenRect({cx - reach, floorY, cz - reach}, {cx + reach, it.lo.y, cz + reach});
        if (r.Empty()) continue;
        auto ndcX = [&](int x) { return (static_cast<float>(x - vx) / static_cast<float>(vw)) * 2 - 1; };
        auto ndcY = [&](int y) { return (static_cast<float>(y - vy) / static_cast<float>(vh)) * 2 - 1; };
        raised.insert(raised.end(), {ndcX(r.x0), ndcY(r.y0), ndcX(r.x1), ndcY(r.y1), cx, cz, it.lo.y, radius, strength});
    }
    if (raised.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, raisedVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(raised.size() * sizeof(float)), raised.data(), GL_STREAM_DRAW);
    raisedBlob.Use();
    SetUniform(raisedBlob.Uniform("uInvViewProj"), viewProj.Inverse());
    glUniform4f(raisedBlob.Uniform("uViewport"), static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                static_cast<float>(vh));
    SetUniform(raisedBlob.Uniform("uShadowTint"), rs.shadowColor);
    glBindVertexArray(raisedVao);
    const auto n = static_cast<GLsizei>(raised.size() / RAISED_BLOB_FLOATS);
    ++stats.drawCalls;
    stats.triangles += 2 * n;
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, n);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::render
