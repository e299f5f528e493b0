// The 3D renderer's orchestration: its GPU resources, what each frame draws, the floor, meshes and
// sparkles, and the frame itself. The passes with more to them have files of their own:
// SceneRendererShadows.cpp (light and shadows), SceneRendererStillLayer.cpp (what lies still) and
// SceneRendererOutlines.cpp (outlines); SceneRendererInternal.h holds what they share.
//
// Sections: Resources · What is drawn · Floor, meshes and sparkles · The frame
#include "engine/render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SceneRendererInternal.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/Shaders.h"

// How a frame is put together. Most of the time the pile lies still and only the held object moves,
// so everything at rest — the floor, the copies that have not moved for a while, their shadows — is
// drawn once into the still layer (colour and depth) and copied into each frame. What moves is drawn
// over it every frame: its shadows come from a second shadow map of the moving casters only, laid
// onto the layer in screen space, and onto the moving copies together with the still map. The layer
// is rebuilt when anything in it changes, and soon after more copies come to rest.

namespace engine::render {

using gl::GlProgram;
using namespace internal;

namespace internal {

/// The world box of a copy, from the eight corners of its mesh's box.
void WorldBounds(const Item& it, Vec3& lo, Vec3& hi)
{
    lo = {1e9f, 1e9f, 1e9f};
    hi = {-1e9f, -1e9f, -1e9f};
    for (int c = 0; c < 8; ++c) {
        Vec3 p{c & 1 ? it.mesh->boundsMax.x : it.mesh->boundsMin.x, c & 2 ? it.mesh->boundsMax.y : it.mesh->boundsMin.y,
               c & 4 ? it.mesh->boundsMax.z : it.mesh->boundsMin.z};
        p = it.model.MultiplyPoint(p);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

}  // namespace internal

namespace {

Vec3 ToLinear(const Color& c) { return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)}; }

/// Rows of the inverse transpose of the upper 3×3 (normals under any scale); identity if singular.
void NormalMatrix(const Mat4& m, float out[9])
{
    float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
    float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
    float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) {
        const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(out, id, sizeof(id));
        return;
    }
    // The inverse transpose is the cofactor matrix over the determinant.
    float k = 1 / det;
    float cof[9] = {A, B, C, -(b * i - c * h), a * i - c * g, -(a * h - b * g), b * f - c * e, -(a * f - c * d), a * e - b * d};
    for (int j = 0; j < 9; ++j) out[j] = cof[j] * k;
}

}  // namespace

// [SECTION] Resources

SceneRenderer::Impl::~Impl()
{
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    GLuint buffers[] = {instanceVbo, floorVbo, quadVbo, blobVbo, sparkleVbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {floorVao, blobVao, sparkleVao, emptyVao};
    glDeleteVertexArrays(4, vaos);
    GLuint fbos[] = {maskFbo, rowsFbo};
    glDeleteFramebuffers(2, fbos);
    GLuint textures[] = {maskTex, rowsTex};
    glDeleteTextures(2, textures);
    stillShadow.Release();
    movingShadow.Release();
    layer.Release();
}

bool SceneRenderer::Impl::Build()
{
    namespace s = gl::shaders;
    bool ok = mesh.Build("mesh", s::MeshVertex, s::MeshFragment) && depth.Build("depth", s::DepthVertex, s::DepthFragment) &&
              mask.Build("mask", s::MaskVertex, s::MaskFragment) && floor.Build("floor", s::FloorVertex, s::FloorFragment) &&
              blob.Build("blob", s::BlobVertex, s::BlobFragment) &&
              outlineRows.Build("outline rows", s::FullScreenVertex, s::OutlineRowsFragment) &&
              outline.Build("outline", s::FullScreenVertex, s::OutlineFragment) &&
              sparkle.Build("sparkle", s::SparkleVertex, s::SparkleFragment) &&
              composite.Build("still layer", s::FullScreenVertex, s::StillCompositeFragment) &&
              shadowOverlay.Build("moving shadows", s::FullScreenVertex, s::MovingShadowFragment);
    if (!ok) return false;

    glGenBuffers(1, &instanceVbo);
    glGenVertexArrays(1, &emptyVao);

    glGenVertexArrays(1, &floorVao);
    glGenBuffers(1, &floorVbo);
    glBindVertexArray(floorVao);
    glBindBuffer(GL_ARRAY_BUFFER, floorVbo);
    glBufferData(GL_ARRAY_BUFFER, 4 * 3 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);

    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);

    glGenVertexArrays(1, &blobVao);
    glGenBuffers(1, &blobVbo);
    glBindVertexArray(blobVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, blobVbo);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);

    glGenVertexArrays(1, &sparkleVao);
    glGenBuffers(1, &sparkleVbo);
    glBindVertexArray(sparkleVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, sparkleVbo);
    const GLsizei ss = sizeof(SparkleData);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SparkleData, posSize)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SparkleData, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, ss, reinterpret_cast<void*>(offsetof(SparkleData, ageSpin)));
    for (GLuint a = 1; a <= 3; ++a) glVertexAttribDivisor(a, 1);
    glBindVertexArray(0);

    // Samplers never change unit.
    auto bindUnit = [](const GlProgram& p, const char* name, GLuint unit) {
        p.Use();
        GLint loc = p.Uniform(name);
        if (loc >= 0) glUniform1i(loc, static_cast<GLint>(unit));
    };
    for (const GlProgram* p : {&mesh, &floor, &shadowOverlay}) {
        bindUnit(*p, "uStillShadow", STILL_SHADOW_UNIT);
        bindUnit(*p, "uMovingShadow", MOVING_SHADOW_UNIT);
    }
    bindUnit(outlineRows, "uMask", MASK_UNIT);
    bindUnit(outline, "uMask", MASK_UNIT);
    bindUnit(outline, "uRows", ROWS_UNIT);
    bindUnit(composite, "uColor", LAYER_COLOR_UNIT);
    bindUnit(composite, "uDepth", LAYER_DEPTH_UNIT);
    bindUnit(shadowOverlay, "uDepth", LAYER_DEPTH_UNIT);
    glUseProgram(0);

    std::string err = gl::TakeGlError();
    if (!err.empty()) {
        Log::Error("Renderer: setting up the buffers failed: " + err);
        return false;
    }
    return true;
}

GpuMesh* SceneRenderer::Impl::Upload(const MeshPtr& m)
{
    auto it = meshes.find(m.get());
    if (it != meshes.end()) {
        if (it->second.source.lock() == m) return it->second.valid ? &it->second : nullptr;
        // A new mesh where a freed one lived: forget the old buffers.
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes.erase(it);
    }
    GpuMesh& g = meshes[m.get()];
    g.source = m;
    const Mesh& mesh = *m;
    const size_t n = mesh.positions.size();
    bool badIndex = std::any_of(mesh.indices.begin(), mesh.indices.end(), [n](std::uint32_t i) { return i >= n; });
    if (n == 0 || mesh.indices.size() < 3 || badIndex) {
        Log::Warning(Log::Format("Renderer: mesh '", mesh.name, "' has ", n, " vertices and ", mesh.indices.size(),
                                 badIndex ? " indices, some out of range" : " indices", "; it is not drawn"));
        return nullptr;
    }
    if (mesh.normals.size() != n || mesh.colors.size() != n)
        Log::Warning(Log::Format("Renderer: mesh '", mesh.name, "' has ", mesh.normals.size(), " normals and ",
                                 mesh.colors.size(), " colours for ", n, " vertices; the rest are up and white"));
    std::vector<MeshVertex> verts(n);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.positions[i];
        Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        verts[i] = {{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}};
    }
    mesh.Bounds(g.boundsMin, g.boundsMax);
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size() / 3 * 3);
    g.valid = true;
    return &g;
}

void SceneRenderer::Impl::Sweep()
{
    // Meshes nobody holds any more (a scene change, templates unloaded) give their buffers back.
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::Impl::BindInstances(GpuMesh& m, int first) const
{
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(InstanceData);
    const size_t base = static_cast<size_t>(first) * sizeof(InstanceData);
    auto at = [&](size_t off) { return reinterpret_cast<void*>(base + off); };
    for (GLuint r = 0; r < 3; ++r)
        glVertexAttribPointer(3 + r, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, model) + r * 4 * sizeof(float)));
    for (GLuint r = 0; r < 3; ++r)
        glVertexAttribPointer(6 + r, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, normal) + r * 3 * sizeof(float)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, tint)));
}

void SceneRenderer::Impl::DrawMesh(const GpuMesh& m, GLsizei instanceCount)
{
    ++stats.drawCalls;
    stats.triangles += m.indexCount / 3 * instanceCount;
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, instanceCount);
}

void SceneRenderer::Impl::DrawArrays(GLenum mode, GLsizei count, GLsizei instanceCount, int trianglesEach)
{
    ++stats.drawCalls;
    stats.triangles += trianglesEach * instanceCount;
    glDrawArraysInstanced(mode, 0, count, instanceCount);
}

// [SECTION] What is drawn

void SceneRenderer::Impl::Gather(Scene& scene, const Camera& camera)
{
    const int cullMask = camera.cullingMask();
    const Mat4 view = camera.worldToCameraMatrix();
    items.clear();
    for (const MeshRenderer* r : MeshRenderer::Active()) {
        GameObject* go = r->gameObject();
        if (!r->mesh || !go || go->scene() != &scene || !InCullingMask(cullMask, go->layer())) continue;
        GpuMesh* gm = Upload(r->mesh);
        if (!gm) continue;
        Item it{r, gm, go->transform().localToWorldMatrix(), r->tint, r->tint.a < 0.999f, r->castShadows, false, false, 0};
        if (it.blended) it.viewDepth = -view.MultiplyPoint(it.model.MultiplyPoint({0, 0, 0})).z;
        items.push_back(it);
    }
    // How long has each copy kept its pose?
    for (Item& it : items) {
        Track& t = tracks[it.renderer];
        bool same = t.seenFrame == frame - 1 && t.mesh == it.mesh && t.tint == it.tint && SameMatrix(t.model, it.model);
        t.stillFrames = same ? t.stillFrames + 1 : 0;
        t.model = it.model;
        t.tint = it.tint;
        t.mesh = it.mesh;
        t.seenFrame = frame;
        it.settled = t.stillFrames >= STILL_FRAMES && !it.blended;
    }
    for (auto i = tracks.begin(); i != tracks.end();) i = i->second.seenFrame == frame ? std::next(i) : tracks.erase(i);
}

void SceneRenderer::Impl::UploadInstances()
{
    // Still copies first, then moving opaque ones grouped by mesh (casters first in each), then
    // blended ones back to front.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.still != b.still) return a.still;
        if (a.blended != b.blended) return !a.blended;
        if (a.blended) return a.viewDepth > b.viewDepth;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.castShadows > b.castShadows;
    });
    groups.clear();
    instances.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        InstanceData& d = instances[i];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) d.model[r * 4 + c] = it.model.At(r, c);
        NormalMatrix(it.model, d.normal);
        d.tint[0] = it.tint.r;
        d.tint[1] = it.tint.g;
        d.tint[2] = it.tint.b;
        d.tint[3] = it.tint.a;
        // Blended copies draw one by one (sorted); opaque ones share a draw per mesh.
        if (!groups.empty() && !it.blended && !groups.back().blended && groups.back().mesh == it.mesh &&
            groups.back().still == it.still) {
            Group& g = groups.back();
            ++g.count;
            if (it.castShadows) ++g.casters;
        } else {
            groups.push_back({it.mesh, static_cast<int>(i), 1, it.castShadows ? 1 : 0, it.still, it.blended});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    size_t bytes = instances.size() * sizeof(InstanceData);
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
    stats.instances = static_cast<int>(items.size());
}

// [SECTION] Floor, meshes and sparkles

void SceneRenderer::Impl::FindPlayArea(Scene& scene)
{
    // The play area: what the walls (objects tagged "Wall" facing along x or z) enclose.
    float ax0 = -1e9f, ax1 = 1e9f, az0 = -1e9f, az1 = 1e9f;
    int walls = 0;
    for (GameObject* w : scene.FindGameObjectsWithTag("Wall")) {
        if (!w->activeInHierarchy()) continue;
        Vec3 n = w->transform().up(), p = w->transform().position();
        if (std::fabs(n.x) > 0.9f) {
            (n.x > 0 ? ax0 : ax1) = p.x;
            ++walls;
        } else if (std::fabs(n.z) > 0.9f) {
            (n.z > 0 ? az0 : az1) = p.z;
            ++walls;
        }
    }
    hasArea = walls >= 4 && ax0 < ax1 && az0 < az1 && ax0 > -1e8f && ax1 < 1e8f && az0 > -1e8f && az1 < 1e8f;
    area[0] = hasArea ? ax0 : 0;
    area[1] = hasArea ? az0 : 0;
    area[2] = hasArea ? ax1 : 0;
    area[3] = hasArea ? az1 : 0;
}

void SceneRenderer::Impl::DrawFloor(const RenderSettings& rs, bool stillMap, bool movingMap)
{
    // The floor keeps its depth: shadows laid on the still layer find their points by it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    const Vec3 centre{(floorLo.x + floorHi.x) * 0.5f, floorY, (floorLo.z + floorHi.z) * 0.5f};
    float ext = std::max({floorHi.x - floorLo.x, floorHi.z - floorLo.z, 10.0f}) * 2.0f;
    const float quad[] = {centre.x - ext, floorY, centre.z - ext, centre.x + ext, floorY, centre.z - ext,
                          centre.x - ext, floorY, centre.z + ext, centre.x + ext, floorY, centre.z + ext};
    glBindBuffer(GL_ARRAY_BUFFER, floorVbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
    floor.Use();
    SetUniform(floor.Uniform("uViewProj"), viewProj);
    SetShadowUniforms(floor, stillMap, movingMap);
    SetUniform(floor.Uniform("uFloor"), rs.floorColor);
    SetUniform(floor.Uniform("uEdge"), rs.floorEdgeColor);
    SetUniform(floor.Uniform("uShadowTint"), rs.shadowColor);
    SetUniform(floor.Uniform("uVignette"), rs.vignette);
    glUniform4f(floor.Uniform("uViewport"), static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                static_cast<float>(vh));
    glUniform4f(floor.Uniform("uArea"), area[0], area[1], area[2], area[3]);
    SetUniform(floor.Uniform("uHasArea"), hasArea ? 1.0f : 0.0f);
    glBindVertexArray(floorVao);
    ++stats.drawCalls;
    stats.triangles += 2;
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void SceneRenderer::Impl::DrawMeshes(const RenderSettings& rs, bool still, bool stillMap, bool movingMap)
{
    // The camera's view mirrors z, so triangles wound counter-clockwise from outside reach the
    // screen clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    mesh.Use();
    SetUniform(mesh.Uniform("uViewProj"), viewProj);
    SetShadowUniforms(mesh, stillMap, movingMap);
    SetUniform(mesh.Uniform("uToLight"), toLight);
    SetUniform(mesh.Uniform("uLight"), ToLinear(rs.lightColor) * rs.lightIntensity);
    SetUniform(mesh.Uniform("uSky"), ToLinear(rs.skyColor) * rs.ambientIntensity);
    SetUniform(mesh.Uniform("uGround"), ToLinear(rs.groundColor) * rs.ambientIntensity);
    SetUniform(mesh.Uniform("uCameraPos"), camPos);
    SetUniform(mesh.Uniform("uFloorY"), floorY);
    bool blending = false;
    for (const Group& g : groups) {
        if (g.still != still) continue;
        if (g.blended && !blending) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        BindInstances(*g.mesh, g.first);
        DrawMesh(*g.mesh, g.count);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::Impl::DrawOverlay(const RenderSettings& rs)
{
    // Everything counts as moving and nothing is cached: an overlay is small and short-lived.
    for (Item& it : items) it.still = false;
    UploadInstances();
    stats.meshGroups = static_cast<int>(groups.size());
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (GLenum unit : {STILL_SHADOW_UNIT, MOVING_SHADOW_UNIT, LAYER_DEPTH_UNIT}) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    if (!items.empty()) DrawMeshes(rs, false, false, false);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::Impl::DrawSparkles(Scene& scene, const Camera& camera, int cullMask)
{
    // Every burst in flight: camera-facing stars, one draw for all.
    sparkles.clear();
    for (const ParticleBurst* b : ParticleBurst::Active()) {
        GameObject* go = b->gameObject();
        if (!go || go->scene() != &scene || !InCullingMask(cullMask, go->layer())) continue;
        for (const ParticleBurst::Particle& p : b->particles()) {
            float spin = std::fmod(static_cast<float>(sparkles.size()) * 2.399963f, 2 * PI) + p.age * 3.0f;
            float age = p.life > 1e-5f ? p.age / p.life : 1.0f;
            sparkles.push_back({{p.position.x, p.position.y, p.position.z, p.size}, {p.color.r, p.color.g, p.color.b, p.color.a}, {age, spin}});
        }
    }
    stats.particles = static_cast<int>(sparkles.size());
    if (sparkles.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, sparkleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sparkles.size() * sizeof(SparkleData)), sparkles.data(), GL_STREAM_DRAW);
    sparkle.Use();
    SetUniform(sparkle.Uniform("uViewProj"), viewProj);
    SetUniform(sparkle.Uniform("uRight"), camera.transform().right());
    SetUniform(sparkle.Uniform("uUp"), camera.transform().up());
    glBindVertexArray(sparkleVao);
    DrawArrays(GL_TRIANGLE_STRIP, 4, static_cast<GLsizei>(sparkles.size()), 2);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// [SECTION] The frame

SceneRenderer::SceneRenderer() : _impl(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

const FrameStats& SceneRenderer::stats() const { return _impl->stats; }

bool SceneRenderer::Init()
{
    _impl->ready = _impl->Build();
    if (!_impl->ready) Log::Error("Renderer: the 3D passes could not be set up; frames will only be cleared");
    return _impl->ready;
}

void SceneRenderer::InvalidateStillLayer() { _impl->layerValid = false; }

void SceneRenderer::Render(int width, int height)
{
    Scene* scene = Scene::ActivePtr();
    Camera* camera = Camera::Main();
    if (scene && camera && camera->gameObject() && camera->gameObject()->scene() != scene) camera = nullptr;
    if (!scene) {
        _impl->stats = {};
        glViewport(0, 0, std::max(width, 1), std::max(height, 1));
        const Color& c = settings.floorEdgeColor;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (uiPass) uiPass(width, height);
        return;
    }
    Render(*scene, camera, width, height);
}

void SceneRenderer::Render(Scene& scene, Camera* camera, int width, int height)
{
    Impl& im = *_impl;
    im.stats = {};
    im.width = width = std::max(width, 1);
    im.height = height = std::max(height, 1);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    im.target = static_cast<GLuint>(bound);
    const RenderSettings& rs = settings;

    auto finish = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, im.target);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glBindVertexArray(0);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        if (uiPass) uiPass(width, height);
    };

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!im.ready || !camera) {
        Color clear = camera && !rs.floor ? camera->backgroundColor() : rs.floorEdgeColor;
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        im.layerValid = false;
        finish();
        return;
    }
    ++im.frame;
    if (im.frame % 120 == 0) im.Sweep();

    // The camera covers the pixel rect it is given, else the whole target.
    Screen::Rect pr = camera->pixelRect();
    im.vx = static_cast<int>(pr.x);
    im.vy = static_cast<int>(pr.y);
    im.vw = std::max(1, static_cast<int>(pr.width));
    im.vh = std::max(1, static_cast<int>(pr.height));
    im.viewProj = camera->viewProjectionMatrix();
    im.camPos = camera->transform().position();

    im.Gather(scene, *camera);
    im.ComputeLight(*camera, rs);
    if (rs.overlay) {
        im.DrawOverlay(rs);
        finish();
        return;
    }
    im.FindPlayArea(scene);

    // The still layer: drawn again when what it was drawn with has changed.
    LayerKey key;
    key.scene = &scene;
    key.camera = camera;
    key.viewProj = im.viewProj;
    key.width = width;
    key.height = height;
    key.vx = im.vx, key.vy = im.vy, key.vw = im.vw, key.vh = im.vh;
    key.settings = rs;
    std::memcpy(key.area, im.area, sizeof(key.area));
    key.hasArea = im.hasArea;
    bool layerReady = im.layer.Ensure(width, height, rs.stillLayerSamples);
    bool rebuild = false;
    im.Classify(rs.cacheStill && layerReady, !(key == im.layerKey), rebuild);
    im.layerKey = key;
    im.UploadInstances();
    im.stats.meshGroups = static_cast<int>(im.groups.size());

    if (layerReady) {
        if (rebuild) im.BuildLayer(rs);
        im.CompositeLayer();
    } else {
        // No layer to be had: everything is drawn straight into the frame.
        glBindFramebuffer(GL_FRAMEBUFFER, im.target);
        const Color& clear = rs.floorEdgeColor;
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Item& it : im.items) im.stats.stillInstances += it.still ? 1 : 0;

    // What moves: its own shadow map, its shadows on the layer, its contact shadows, itself.
    const bool anyMoving = std::any_of(im.items.begin(), im.items.end(), [](const Item& it) { return !it.still; });
    const bool anyStill = im.stats.stillInstances > 0;
    const bool movingMap = rs.shadows && std::any_of(im.items.begin(), im.items.end(),
                                                     [](const Item& it) { return !it.still && it.castShadows; });
    if (movingMap) im.DrawShadowMap(im.movingShadow, false);
    glBindFramebuffer(GL_FRAMEBUFFER, im.target);
    glViewport(im.vx, im.vy, im.vw, im.vh);
    glActiveTexture(GL_TEXTURE0 + STILL_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, rs.shadows && anyStill ? im.stillShadow.tex : 0);
    glActiveTexture(GL_TEXTURE0 + MOVING_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, movingMap ? im.movingShadow.tex : 0);
    glActiveTexture(GL_TEXTURE0 + LAYER_DEPTH_UNIT);
    glBindTexture(GL_TEXTURE_2D, im.layer.depth);
    glActiveTexture(GL_TEXTURE0);
    if (!layerReady && rs.floor) im.DrawFloor(rs, false, movingMap);
    if (movingMap && layerReady) im.LayMovingShadows(rs);
    if (anyMoving) {
        if (rs.floor && rs.contactShadows) im.DrawBlobs(rs, false);
        im.DrawMeshes(rs, false, rs.shadows && anyStill, movingMap);
    }

    im.DrawOutlines(scene, rs);
    im.DrawSparkles(scene, *camera, camera->cullingMask());

    std::string err = gl::TakeGlError();
    if (!err.empty()) {
        static int reported = 0;
        if (reported++ < 5) Log::Error("Renderer: the frame's drawing failed: " + err);
    }
    finish();
}

}  // namespace engine::render
