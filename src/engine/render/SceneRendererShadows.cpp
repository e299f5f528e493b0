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

void SceneRenderer::Impl::DrawShadowMap(ShadowMap& map, bool still)
{
    map.Ensure(shadowSize);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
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
    for (const Group& g : groups) {
        if (g.still != still || g.casters == 0) continue;
        BindInstances(*g.mesh, g.first);
        DrawMesh(*g.mesh, g.casters);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Impl::SetShadowUniforms(const GlProgram& p, bool stillMap, bool movingMap) const
{
    SetUniform(p.Uniform("uLightViewProj"), lightViewProj);
    SetUniform(p.Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
    SetUniform(p.Uniform("uNormalOffset"), texelWorld * 1.5f);
    GLint loc = p.Uniform("uShadowMaps");
    if (loc >= 0) glUniform2f(loc, stillMap ? 1.0f : 0.0f, movingMap ? 1.0f : 0.0f);
}

void SceneRenderer::Impl::DrawBlobs(const RenderSettings& rs, bool still)
{
    blobs.clear();
    for (const Item& it : items) {
        if (it.still != still) continue;
        Vec3 bmin, bmax;
        WorldBounds(it, bmin, bmax);
        float lift = bmin.y - floorY;
        if (lift > 3.0f || bmax.y < floorY) continue;
        float strength = 0.6f * (1.0f - std::clamp(lift / 3.0f, 0.0f, 1.0f)) * (it.blended ? it.tint.a : 1.0f);
        float radius = 0.62f * std::max(bmax.x - bmin.x, bmax.z - bmin.z) * (1.0f + 0.3f * std::max(lift, 0.0f));
        blobs.insert(blobs.end(), {(bmin.x + bmax.x) * 0.5f, (bmin.z + bmax.z) * 0.5f, radius, strength});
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
        glDepthMask(GL_FALSE);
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
    DrawArrays(GL_TRIANGLE_STRIP, 4, static_cast<GLsizei>(blobs.size() / 4), 2);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine::render
