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
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/Shaders.h"

namespace engine::render {

using gl::GlProgram;

namespace {

// [SECTION] Data laid out for the GPU

/// One mesh copy: model rows (3×4), normal-matrix rows (3×3), tint.
struct InstanceData {
    float model[12];
    float normal[9];
    float tint[4];
};
static_assert(sizeof(InstanceData) == 25 * sizeof(float));

struct MeshVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
};
static_assert(sizeof(MeshVertex) == 28);

struct SparkleData {
    float posSize[4];
    float color[4];
    float ageSpin[2];
};

constexpr GLuint SHADOW_UNIT = 1, MASK_UNIT = 2, ROWS_UNIT = 3;
constexpr int MAX_OUTLINE_RADIUS = 40;
constexpr float CASTER_HEIGHT = 14;  ///< objects up to this high above the floor still cast shadows

struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Vec3 boundsMin, boundsMax;
    bool valid = false;
};

/// One MeshRenderer in this frame.
struct Item {
    const MeshRenderer* renderer;
    GpuMesh* mesh;
    Mat4 model;
    bool blended, castShadows;
    float viewDepth;  // for sorting blended items back to front
};

/// A run of items sharing a mesh: one instanced draw.
struct Group {
    GpuMesh* mesh;
    int first, count, casters;  // casters come first within the run
};

Vec3 ToLinear(const Color& c) { return {std::pow(c.r, 2.2f), std::pow(c.g, 2.2f), std::pow(c.b, 2.2f)}; }

Mat4 LookAt(const Vec3& eye, const Vec3& target, Vec3 up)
{
    Vec3 f = (target - eye).Normalized();
    if (std::fabs(Vec3::Dot(f, up.Normalized())) > 0.99f) up = {0, 0, 1};
    Vec3 s = Vec3::Cross(f, up).Normalized();
    Vec3 u = Vec3::Cross(s, f);
    Mat4 m;
    const Vec3 rows[3] = {s, u, -f};
    for (int i = 0; i < 3; ++i) {
        m.At(i, 0) = rows[i].x;
        m.At(i, 1) = rows[i].y;
        m.At(i, 2) = rows[i].z;
        m.At(i, 3) = -Vec3::Dot(rows[i], eye);
    }
    return m;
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

bool InCullingMask(int mask, int layer) { return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u); }

void SetUniform(GLint loc, const Vec3& v) { if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z); }
void SetUniform(GLint loc, const Color& c) { if (loc >= 0) glUniform3f(loc, c.r, c.g, c.b); }
void SetUniform(GLint loc, float v) { if (loc >= 0) glUniform1f(loc, v); }
void SetUniform(GLint loc, const Mat4& m) { if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }

}  // namespace

// [SECTION] Renderer state

struct SceneRenderer::Impl {
    bool ready = false;
    FrameStats stats;
    GlProgram mesh, depth, mask, floor, blob, outlineRows, outline, sparkle;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    int framesSinceSweep = 0;

    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint floorVao = 0, floorVbo = 0;
    GLuint quadVbo = 0;                      // a unit quad (-1..1) for blobs and sparkles
    GLuint blobVao = 0, blobVbo = 0;
    GLuint sparkleVao = 0, sparkleVbo = 0;
    GLuint emptyVao = 0;

    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 0;
    GLuint maskTex = 0, maskFbo = 0, rowsTex = 0, rowsFbo = 0;
    int maskW = 0, maskH = 0;

    // Per frame, kept to reuse their storage.
    std::vector<Item> items;
    std::vector<Group> groups;
    std::vector<InstanceData> instances;
    std::vector<float> blobs;
    std::vector<SparkleData> sparkles;

    ~Impl();
    bool Build();
    GpuMesh* Upload(const MeshPtr& m);
    void Sweep();
    void EnsureShadowMap(int size);
    void EnsureMasks(int w, int h);
    void BindInstances(GpuMesh& m, int first) const;
    /// An instanced draw of the bound mesh's triangles, counted in the stats.
    void DrawMesh(const GpuMesh& m, GLsizei instanceCount);
    /// An instanced draw of vertices without indices (quads, the full-screen triangle).
    void DrawArrays(GLenum mode, GLsizei count, GLsizei instanceCount, int trianglesEach);
};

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
    GLuint fbos[] = {shadowFbo, maskFbo, rowsFbo};
    glDeleteFramebuffers(3, fbos);
    GLuint textures[] = {shadowTex, maskTex, rowsTex};
    glDeleteTextures(3, textures);
}

bool SceneRenderer::Impl::Build()
{
    namespace s = gl::shaders;
    bool ok = mesh.Build("mesh", s::MeshVertex, s::MeshFragment) && depth.Build("depth", s::DepthVertex, s::DepthFragment) &&
              mask.Build("mask", s::MaskVertex, s::MaskFragment) && floor.Build("floor", s::FloorVertex, s::FloorFragment) &&
              blob.Build("blob", s::BlobVertex, s::BlobFragment) &&
              outlineRows.Build("outline rows", s::FullScreenVertex, s::OutlineRowsFragment) &&
              outline.Build("outline", s::FullScreenVertex, s::OutlineFragment) &&
              sparkle.Build("sparkle", s::SparkleVertex, s::SparkleFragment);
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
    bindUnit(mesh, "uShadowMap", SHADOW_UNIT);
    bindUnit(floor, "uShadowMap", SHADOW_UNIT);
    bindUnit(outlineRows, "uMask", MASK_UNIT);
    bindUnit(outline, "uMask", MASK_UNIT);
    bindUnit(outline, "uRows", ROWS_UNIT);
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

void SceneRenderer::Impl::EnsureShadowMap(int size)
{
    if (shadowTex && shadowSize == size) return;
    if (!shadowTex) glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize = size;
}

void SceneRenderer::Impl::EnsureMasks(int w, int h)
{
    if (maskTex && maskW == w && maskH == h) return;
    auto make = [w, h](GLuint& tex, GLuint& fbo) {
        if (!tex) glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (!fbo) glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    };
    make(maskTex, maskFbo);
    make(rowsTex, rowsFbo);
    maskW = w;
    maskH = h;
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

void SceneRenderer::Render(int width, int height)
{
    Scene* scene = Scene::ActivePtr();
    Camera* camera = Camera::main();
    if (scene && camera && camera->gameObject() && camera->gameObject()->scene() != scene) camera = nullptr;
    if (!scene) {
        Impl& im = *_impl;
        im.stats = {};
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
    width = std::max(width, 1);
    height = std::max(height, 1);
    GLint targetFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &targetFbo);
    const RenderSettings& rs = settings;

    auto finish = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        if (uiPass) uiPass(width, height);
    };

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    Color clear = camera && !rs.floor ? camera->backgroundColor() : rs.floorEdgeColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!im.ready || !camera) {
        finish();
        return;
    }
    if (++im.framesSinceSweep >= 120) {
        im.framesSinceSweep = 0;
        im.Sweep();
    }

    // The camera covers the pixel rect it is given, else the whole target.
    Screen::Rect pr = camera->pixelRect();
    const int vx = static_cast<int>(pr.x), vy = static_cast<int>(pr.y);
    const int vw = std::max(1, static_cast<int>(pr.width)), vh = std::max(1, static_cast<int>(pr.height));
    const Mat4 view = camera->worldToCameraMatrix();
    const Mat4 viewProj = camera->projectionMatrix() * view;
    const Vec3 camPos = camera->transform().position();
    const int cullMask = camera->cullingMask();

    // Gather what is drawn, grouped by mesh: casters first within each group, blended last.
    im.items.clear();
    for (const MeshRenderer* r : MeshRenderer::Active()) {
        GameObject* go = r->gameObject();
        if (!r->mesh || !go || go->scene() != &scene || !InCullingMask(cullMask, go->layer())) continue;
        GpuMesh* gm = im.Upload(r->mesh);
        if (!gm) continue;
        Item it{r, gm, go->transform().localToWorldMatrix(), r->tint.a < 0.999f, r->castShadows, 0};
        if (it.blended) it.viewDepth = -view.MultiplyPoint(it.model.MultiplyPoint({0, 0, 0})).z;
        im.items.push_back(it);
    }
    std::sort(im.items.begin(), im.items.end(), [](const Item& a, const Item& b) {
        if (a.blended != b.blended) return !a.blended;
        if (a.blended) return a.viewDepth > b.viewDepth;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.castShadows > b.castShadows;
    });
    im.groups.clear();
    im.instances.resize(im.items.size());
    for (size_t i = 0; i < im.items.size(); ++i) {
        const Item& it = im.items[i];
        InstanceData& d = im.instances[i];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) d.model[r * 4 + c] = it.model.At(r, c);
        NormalMatrix(it.model, d.normal);
        d.tint[0] = it.renderer->tint.r;
        d.tint[1] = it.renderer->tint.g;
        d.tint[2] = it.renderer->tint.b;
        d.tint[3] = it.renderer->tint.a;
        // Blended items draw one by one (sorted); opaque ones share a draw per mesh.
        if (!im.groups.empty() && !it.blended && im.groups.back().mesh == it.mesh && !im.items[i - 1].blended) {
            Group& g = im.groups.back();
            ++g.count;
            if (it.castShadows) ++g.casters;
        } else {
            im.groups.push_back({it.mesh, static_cast<int>(i), 1, it.castShadows ? 1 : 0});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, im.instanceVbo);
    size_t bytes = im.instances.size() * sizeof(InstanceData);
    if (bytes > im.instanceCapacity) {
        im.instanceCapacity = std::max(bytes, im.instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(im.instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), im.instances.data());
    im.stats.instances = static_cast<int>(im.items.size());
    im.stats.meshGroups = static_cast<int>(im.groups.size());

    // Where the view meets the floor (and a few units above it, where the pile lies): the shadow
    // map covers that, and the floor quad a generous margin around it.
    const float floorY = rs.floorHeight;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{0.5f, 0.5f}}) {
        Ray ray = camera->ViewportPointToRay(corner);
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
    const Vec3 centre{(lo.x + hi.x) * 0.5f, floorY, (lo.z + hi.z) * 0.5f};

    // Light space: an orthographic box around the covered area, deep enough for casters above it.
    Vec3 toLight = rs.toLight.Normalized();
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
    const Mat4 lightViewProj = Ortho(lx0 - pad, lx1 + pad, ly0 - pad, ly1 + pad, -lz1 - 1.0f, -lz0 + 1.0f) * lightView;
    const int shadowSize = std::clamp(rs.shadowMapSize, 256, 4096);
    const float texelWorld = std::max(lx1 - lx0, ly1 - ly0) / static_cast<float>(shadowSize);

    // Shadow map.
    const bool shadows = rs.shadows && !im.groups.empty();
    if (shadows) {
        im.EnsureShadowMap(shadowSize);
        glBindFramebuffer(GL_FRAMEBUFFER, im.shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Both faces: thin parts and open shells cast too; the offset and the receivers' normal
        // offset keep surfaces from shadowing themselves.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        im.depth.Use();
        SetUniform(im.depth.Uniform("uLightViewProj"), lightViewProj);
        for (const Group& g : im.groups) {
            if (g.casters == 0) continue;
            im.BindInstances(*g.mesh, g.first);
            im.DrawMesh(*g.mesh, g.casters);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
    glViewport(vx, vy, vw, vh);
    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, shadows ? im.shadowTex : 0);
    glActiveTexture(GL_TEXTURE0);

    auto setShadowUniforms = [&](const GlProgram& p) {
        SetUniform(p.Uniform("uLightViewProj"), lightViewProj);
        SetUniform(p.Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
        SetUniform(p.Uniform("uNormalOffset"), texelWorld * 1.5f);
        SetUniform(p.Uniform("uShadowsOn"), shadows ? 1.0f : 0.0f);
    };

    // Floor, then its contact shadows multiplied onto it.
    if (rs.floor) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        float ext = std::max({hi.x - lo.x, hi.z - lo.z, 10.0f}) * 2.0f;
        const float quad[] = {centre.x - ext, floorY, centre.z - ext, centre.x + ext, floorY, centre.z - ext,
                              centre.x - ext, floorY, centre.z + ext, centre.x + ext, floorY, centre.z + ext};
        glBindBuffer(GL_ARRAY_BUFFER, im.floorVbo);
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
        im.floor.Use();
        SetUniform(im.floor.Uniform("uViewProj"), viewProj);
        setShadowUniforms(im.floor);
        SetUniform(im.floor.Uniform("uFloor"), rs.floorColor);
        SetUniform(im.floor.Uniform("uEdge"), rs.floorEdgeColor);
        SetUniform(im.floor.Uniform("uShadowTint"), rs.shadowColor);
        SetUniform(im.floor.Uniform("uVignette"), rs.vignette);
        glUniform4f(im.floor.Uniform("uViewport"), static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                    static_cast<float>(vh));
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
        bool area = walls >= 4 && ax0 < ax1 && az0 < az1 && ax0 > -1e8f && ax1 < 1e8f && az0 > -1e8f && az1 < 1e8f;
        glUniform4f(im.floor.Uniform("uArea"), ax0, az0, ax1, az1);
        SetUniform(im.floor.Uniform("uHasArea"), area ? 1.0f : 0.0f);
        glBindVertexArray(im.floorVao);
        ++im.stats.drawCalls;
        im.stats.triangles += 2;
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

        if (rs.contactShadows && !im.items.empty()) {
            im.blobs.clear();
            for (const Item& it : im.items) {
                // The copy's bounds in the world, from the eight corners of its mesh's box.
                Vec3 bmin{1e9f, 1e9f, 1e9f}, bmax{-1e9f, -1e9f, -1e9f};
                for (int c = 0; c < 8; ++c) {
                    Vec3 p{c & 1 ? it.mesh->boundsMax.x : it.mesh->boundsMin.x, c & 2 ? it.mesh->boundsMax.y : it.mesh->boundsMin.y,
                           c & 4 ? it.mesh->boundsMax.z : it.mesh->boundsMin.z};
                    p = it.model.MultiplyPoint(p);
                    bmin = {std::min(bmin.x, p.x), std::min(bmin.y, p.y), std::min(bmin.z, p.z)};
                    bmax = {std::max(bmax.x, p.x), std::max(bmax.y, p.y), std::max(bmax.z, p.z)};
                }
                float lift = bmin.y - floorY;
                if (lift > 3.0f || bmax.y < floorY) continue;
                float strength = 0.6f * (1.0f - std::clamp(lift / 3.0f, 0.0f, 1.0f)) * (it.blended ? it.renderer->tint.a : 1.0f);
                float radius = 0.62f * std::max(bmax.x - bmin.x, bmax.z - bmin.z) * (1.0f + 0.3f * std::max(lift, 0.0f));
                im.blobs.insert(im.blobs.end(), {(bmin.x + bmax.x) * 0.5f, (bmin.z + bmax.z) * 0.5f, radius, strength});
            }
            if (!im.blobs.empty()) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_DST_COLOR, GL_ZERO);
                glBindBuffer(GL_ARRAY_BUFFER, im.blobVbo);
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(im.blobs.size() * sizeof(float)), im.blobs.data(),
                             GL_STREAM_DRAW);
                im.blob.Use();
                SetUniform(im.blob.Uniform("uViewProj"), viewProj);
                SetUniform(im.blob.Uniform("uFloorY"), floorY);
                SetUniform(im.blob.Uniform("uShadowTint"), rs.shadowColor);
                glBindVertexArray(im.blobVao);
                im.DrawArrays(GL_TRIANGLE_STRIP, 4, static_cast<GLsizei>(im.blobs.size() / 4), 2);
                glDisable(GL_BLEND);
            }
        }
    }

    // Lit meshes. The camera's view mirrors z, so triangles wound counter-clockwise from outside
    // reach the screen clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    im.mesh.Use();
    SetUniform(im.mesh.Uniform("uViewProj"), viewProj);
    setShadowUniforms(im.mesh);
    SetUniform(im.mesh.Uniform("uToLight"), toLight);
    SetUniform(im.mesh.Uniform("uLight"), ToLinear(rs.lightColor) * rs.lightIntensity);
    SetUniform(im.mesh.Uniform("uSky"), ToLinear(rs.skyColor) * rs.ambientIntensity);
    SetUniform(im.mesh.Uniform("uGround"), ToLinear(rs.groundColor) * rs.ambientIntensity);
    SetUniform(im.mesh.Uniform("uCameraPos"), camPos);
    SetUniform(im.mesh.Uniform("uFloorY"), floorY);
    bool blending = false;
    for (const Group& g : im.groups) {
        bool blended = im.items[static_cast<size_t>(g.first)].blended;
        if (blended && !blending) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        im.BindInstances(*g.mesh, g.first);
        im.DrawMesh(*g.mesh, g.count);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // Outlines: each outlined copy's silhouette goes into a mask, the distance to it is found in a
    // row pass and a column pass, and pixels within the width take the outline's colour. The line
    // lies at the depth of the copy's nearest point, so it passes over what lies below the copy and
    // under what lies above it.
    const float outlineScale = std::max(0.0f, rs.outlineScale);
    bool masksReady = false;
    for (const Outline* o : Outline::Active()) {
        GameObject* go = o->gameObject();
        if (!go || go->scene() != &scene) continue;
        float w = o->OutlineWidth * outlineScale;
        if (!(w > 0.01f) || !(o->OutlineColor.a > 0.004f)) continue;
        w = std::min(w, static_cast<float>(MAX_OUTLINE_RADIUS - 2));
        const MeshRenderer* r = go->GetComponent<MeshRenderer>();
        if (!r) r = go->GetComponentInChildren<MeshRenderer>();
        auto found = std::find_if(im.items.begin(), im.items.end(), [r](const Item& it) { return it.renderer == r; });
        if (!r || found == im.items.end()) continue;
        const Item& it = *found;
        const int index = static_cast<int>(found - im.items.begin());

        // Screen bounds of the copy (from its mesh's box) and the depth of its nearest corner.
        float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f, nearest = 1;
        bool behind = false;
        for (int c = 0; c < 8; ++c) {
            Vec3 p{c & 1 ? it.mesh->boundsMax.x : it.mesh->boundsMin.x, c & 2 ? it.mesh->boundsMax.y : it.mesh->boundsMin.y,
                   c & 4 ? it.mesh->boundsMax.z : it.mesh->boundsMin.z};
            Vec3 wp = it.model.MultiplyPoint(p);
            Vec4 clip = viewProj * Vec4{wp.x, wp.y, wp.z, 1};
            if (clip.w <= 1e-4f) {
                behind = true;
                continue;
            }
            float nx = clip.x / clip.w, ny = clip.y / clip.w, nz = clip.z / clip.w;
            sx0 = std::min(sx0, vx + (nx * 0.5f + 0.5f) * vw), sx1 = std::max(sx1, vx + (nx * 0.5f + 0.5f) * vw);
            sy0 = std::min(sy0, vy + (ny * 0.5f + 0.5f) * vh), sy1 = std::max(sy1, vy + (ny * 0.5f + 0.5f) * vh);
            nearest = std::min(nearest, nz * 0.5f + 0.5f);
        }
        if (behind) sx0 = 0, sy0 = 0, sx1 = static_cast<float>(width), sy1 = static_cast<float>(height), nearest = 0;
        const int radius = static_cast<int>(std::ceil(w)) + 1;
        auto clampRect = [&](int grow, int& x0, int& y0, int& x1, int& y1) {
            x0 = std::max(0, static_cast<int>(std::floor(sx0)) - grow);
            y0 = std::max(0, static_cast<int>(std::floor(sy0)) - grow);
            x1 = std::min(width, static_cast<int>(std::ceil(sx1)) + grow);
            y1 = std::min(height, static_cast<int>(std::ceil(sy1)) + grow);
            return x1 > x0 && y1 > y0;
        };
        int ox0, oy0, ox1, oy1, cx0, cy0, cx1, cy1;
        if (!clampRect(radius + 1, ox0, oy0, ox1, oy1)) continue;
        clampRect(2 * radius + 1, cx0, cy0, cx1, cy1);

        if (!masksReady) {
            im.EnsureMasks(width, height);
            masksReady = true;
        }
        glEnable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glViewport(vx, vy, vw, vh);

        // 1. The silhouette, whole even where other objects hide it.
        glBindFramebuffer(GL_FRAMEBUFFER, im.maskFbo);
        glScissor(cx0, cy0, cx1 - cx0, cy1 - cy0);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        im.mask.Use();
        SetUniform(im.mask.Uniform("uViewProj"), viewProj);
        im.BindInstances(*it.mesh, index);
        im.DrawMesh(*it.mesh, 1);

        // 2. Distances along rows.
        glViewport(0, 0, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, im.rowsFbo);
        glActiveTexture(GL_TEXTURE0 + MASK_UNIT);
        glBindTexture(GL_TEXTURE_2D, im.maskTex);
        im.outlineRows.Use();
        glUniform1i(im.outlineRows.Uniform("uRadius"), radius);
        glBindVertexArray(im.emptyVao);
        im.DrawArrays(GL_TRIANGLES, 3, 1, 1);

        // 3. The outline itself, into the picture.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
        glScissor(ox0, oy0, ox1 - ox0, oy1 - oy0);
        glActiveTexture(GL_TEXTURE0 + ROWS_UNIT);
        glBindTexture(GL_TEXTURE_2D, im.rowsTex);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        im.outline.Use();
        glUniform1i(im.outline.Uniform("uRadius"), radius);
        SetUniform(im.outline.Uniform("uWidth"), w);
        const Color& oc = o->OutlineColor;
        glUniform4f(im.outline.Uniform("uColor"), oc.r, oc.g, oc.b, Clamp01(oc.a));
        SetUniform(im.outline.Uniform("uDepth"), std::clamp(nearest - 1e-4f, 0.0f, 1.0f));
        im.DrawArrays(GL_TRIANGLES, 3, 1, 1);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        ++im.stats.outlines;
    }
    glViewport(vx, vy, vw, vh);

    // Sparkles of every burst in flight: camera-facing stars, one draw for all.
    im.sparkles.clear();
    for (const ParticleBurst* b : ParticleBurst::Active()) {
        GameObject* go = b->gameObject();
        if (!go || go->scene() != &scene || !InCullingMask(cullMask, go->layer())) continue;
        for (const ParticleBurst::Particle& p : b->particles()) {
            float spin = std::fmod(static_cast<float>(im.sparkles.size()) * 2.399963f, 2 * PI) + p.age * 3.0f;
            float age = p.life > 1e-5f ? p.age / p.life : 1.0f;
            im.sparkles.push_back({{p.position.x, p.position.y, p.position.z, p.size},
                                   {p.color.r, p.color.g, p.color.b, p.color.a},
                                   {age, spin}});
        }
    }
    im.stats.particles = static_cast<int>(im.sparkles.size());
    if (!im.sparkles.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, im.sparkleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(im.sparkles.size() * sizeof(SparkleData)), im.sparkles.data(),
                     GL_STREAM_DRAW);
        im.sparkle.Use();
        SetUniform(im.sparkle.Uniform("uViewProj"), viewProj);
        SetUniform(im.sparkle.Uniform("uRight"), camera->transform().right());
        SetUniform(im.sparkle.Uniform("uUp"), camera->transform().up());
        glBindVertexArray(im.sparkleVao);
        im.DrawArrays(GL_TRIANGLE_STRIP, 4, static_cast<GLsizei>(im.sparkles.size()), 2);
    }

    std::string err = gl::TakeGlError();
    if (!err.empty()) {
        static int reported = 0;
        if (reported++ < 5) Log::Error("Renderer: the frame's drawing failed: " + err);
    }
    finish();
}

}  // namespace engine::render
