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

// How a frame is put together. Most of the time the pile lies still and only the held object moves,
// so everything at rest — the floor, the copies that have not moved for a while, their shadows — is
// drawn once into the still layer (colour and depth) and copied into each frame. What moves is drawn
// over it every frame: its shadows come from a second shadow map of the moving casters only, laid
// onto the layer in screen space, and onto the moving copies together with the still map. The layer
// is rebuilt when anything in it changes, and soon after more copies come to rest.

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

constexpr GLuint STILL_SHADOW_UNIT = 1, MOVING_SHADOW_UNIT = 2, MASK_UNIT = 3, ROWS_UNIT = 4, LAYER_COLOR_UNIT = 5,
                 LAYER_DEPTH_UNIT = 6;
constexpr int MAX_OUTLINE_RADIUS = 40;
constexpr float CASTER_HEIGHT = 14;  ///< objects up to this high above the floor still cast shadows
/// Frames a copy must keep its pose before it may join the still layer: a held object the finger
/// rests on for a moment stays out.
constexpr int STILL_FRAMES = 30;
/// While something moves, copies that came to rest join the layer at most this often.
constexpr int REBUILD_INTERVAL = 20;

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
    Color tint;
    bool blended, castShadows;
    bool still;    // drawn in the still layer (this frame's layer, once it is built)
    bool settled;  // has kept its pose for STILL_FRAMES
    float viewDepth;
};

/// A run of items sharing a mesh: one instanced draw.
struct Group {
    GpuMesh* mesh;
    int first, count, casters;  // casters come first within the run
    bool still, blended;
};

/// What a copy looked like the frames before, to tell rest from motion.
struct Track {
    Mat4 model;
    Color tint;
    const GpuMesh* mesh = nullptr;
    int stillFrames = 0;
    int seenFrame = 0;
};

/// A copy drawn into the still layer, as it was drawn.
struct LayerMember {
    const MeshRenderer* renderer;
    Mat4 model;
    Color tint;
    const GpuMesh* mesh;
};

bool SameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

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

bool InCullingMask(int mask, int layer) { return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u); }

void SetUniform(GLint loc, const Vec3& v) { if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z); }
void SetUniform(GLint loc, const Color& c) { if (loc >= 0) glUniform3f(loc, c.r, c.g, c.b); }
void SetUniform(GLint loc, float v) { if (loc >= 0) glUniform1f(loc, v); }
void SetUniform(GLint loc, const Mat4& m) { if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }

/// A pixel rectangle, clamped to the target.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    void Scissor() const { glScissor(x0, y0, x1 - x0, y1 - y0); }
};

/// A shadow map: a depth texture that compares, in a framebuffer of its own.
struct ShadowMap {
    GLuint fbo = 0, tex = 0;
    int size = 0;
    void Ensure(int s)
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
    void Release()
    {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (tex) glDeleteTextures(1, &tex);
        fbo = tex = 0;
        size = 0;
    }
};

/// The still layer's picture: colour and depth textures, drawn through a multisampled framebuffer
/// when the driver has one and resolved into them.
struct LayerTarget {
    GLuint fbo = 0, color = 0, depth = 0;       // textures the frame reads
    GLuint msFbo = 0, msColor = 0, msDepth = 0;  // multisampled renderbuffers, when samples > 1
    int w = 0, h = 0, samples = 1;

    bool Ensure(int width, int height, int wantSamples)
    {
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        int s = std::clamp(wantSamples, 1, std::max(1, static_cast<int>(maxSamples)));
        if (fbo && w == width && h == height && samples == s) return true;
        Release();
        auto texture = [&](GLuint& t, GLenum internal, GLenum format, GLenum type) {
            glGenTextures(1, &t);
            glBindTexture(GL_TEXTURE_2D, t);
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, type, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        };
        texture(color, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
        texture(depth, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (ok && s > 1) {
            auto rb = [&](GLuint& r, GLenum format) {
                glGenRenderbuffers(1, &r);
                glBindRenderbuffer(GL_RENDERBUFFER, r);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width, height);
            };
            rb(msColor, GL_RGBA8);
            rb(msDepth, GL_DEPTH_COMPONENT24);
            glGenFramebuffers(1, &msFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                // Smooth edges are not worth a missing layer.
                glDeleteFramebuffers(1, &msFbo);
                glDeleteRenderbuffers(1, &msColor);
                glDeleteRenderbuffers(1, &msDepth);
                msFbo = msColor = msDepth = 0;
                s = 1;
            }
        }
        if (!ok) {
            Log::Error(Log::Format("Renderer: the driver refuses a ", width, "x", height, " still layer"));
            Release();
            return false;
        }
        w = width;
        h = height;
        samples = s;
        return true;
    }
    /// Where the layer is drawn.
    GLuint DrawFbo() const { return msFbo ? msFbo : fbo; }
    /// Copies the multisampled drawing into the textures.
    void Resolve() const
    {
        if (!msFbo) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    void Release()
    {
        GLuint fbos[] = {fbo, msFbo};
        glDeleteFramebuffers(2, fbos);
        GLuint textures[] = {color, depth};
        glDeleteTextures(2, textures);
        GLuint rbs[] = {msColor, msDepth};
        glDeleteRenderbuffers(2, rbs);
        fbo = color = depth = msFbo = msColor = msDepth = 0;
        w = h = 0;
    }
};

/// Everything the still layer was drawn with; any difference means it must be drawn again.
struct LayerKey {
    const Scene* scene = nullptr;
    const Camera* camera = nullptr;
    Mat4 viewProj;
    int width = 0, height = 0;
    int vx = 0, vy = 0, vw = 0, vh = 0;
    RenderSettings settings;
    float area[4] = {0, 0, 0, 0};
    bool hasArea = false;
    bool operator==(const LayerKey& o) const
    {
        return scene == o.scene && camera == o.camera && SameMatrix(viewProj, o.viewProj) && width == o.width &&
               height == o.height && vx == o.vx && vy == o.vy && vw == o.vw && vh == o.vh && settings == o.settings &&
               std::memcmp(area, o.area, sizeof(area)) == 0 && hasArea == o.hasArea;
    }
};

}  // namespace

// [SECTION] Renderer state

struct SceneRenderer::Impl {
    bool ready = false;
    FrameStats stats;
    GlProgram mesh, depth, mask, floor, blob, outlineRows, outline, sparkle, composite, shadowOverlay;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    int frame = 0;

    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint floorVao = 0, floorVbo = 0;
    GLuint quadVbo = 0;  // a unit quad (-1..1) for blobs and sparkles
    GLuint blobVao = 0, blobVbo = 0;
    GLuint sparkleVao = 0, sparkleVbo = 0;
    GLuint emptyVao = 0;

    ShadowMap stillShadow, movingShadow;
    LayerTarget layer;
    bool layerValid = false;
    LayerKey layerKey;
    std::vector<LayerMember> layerMembers;
    int layerBuiltFrame = -1000;
    std::unordered_map<const MeshRenderer*, Track> tracks;

    GLuint maskTex = 0, maskFbo = 0, rowsTex = 0, rowsFbo = 0;
    int maskW = 0, maskH = 0;

    // Per frame, kept to reuse their storage.
    std::vector<Item> items;
    std::vector<Group> groups;
    std::vector<InstanceData> instances;
    std::vector<float> blobs;
    std::vector<SparkleData> sparkles;

    // This frame's view and light.
    Mat4 viewProj, lightViewProj;
    Vec3 camPos, toLight, floorLo, floorHi;
    float floorY = 0, texelWorld = 0.01f;
    int shadowSize = 1024;
    int vx = 0, vy = 0, vw = 1, vh = 1, width = 1, height = 1;
    GLuint target = 0;
    float area[4] = {0, 0, 0, 0};
    bool hasArea = false;

    ~Impl();
    bool Build();
    GpuMesh* Upload(const MeshPtr& m);
    void Sweep();
    void EnsureMasks(int w, int h);
    void BindInstances(GpuMesh& m, int first) const;
    void DrawMesh(const GpuMesh& m, GLsizei instanceCount);
    void DrawArrays(GLenum mode, GLsizei count, GLsizei instanceCount, int trianglesEach);

    void Gather(Scene& scene, const Camera& camera);
    void Classify(bool useLayer, bool forceRebuild, bool& rebuild);
    void UploadInstances();
    void ComputeLight(const Camera& camera, const RenderSettings& rs);
    void FindPlayArea(Scene& scene);
    void DrawShadowMap(ShadowMap& map, bool still);
    void SetShadowUniforms(const GlProgram& p, bool stillMap, bool movingMap) const;
    void DrawFloor(const RenderSettings& rs, bool stillMap, bool movingMap);
    void DrawBlobs(const RenderSettings& rs, bool still);
    void DrawMeshes(const RenderSettings& rs, bool still, bool stillMap, bool movingMap);
    void DrawOverlay(const RenderSettings& rs);
    void BuildLayer(const RenderSettings& rs);
    void CompositeLayer();
    void LayMovingShadows(const RenderSettings& rs);
    void DrawOutlines(Scene& scene, const RenderSettings& rs);
    void DrawSparkles(Scene& scene, const Camera& camera, int cullMask);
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

// [SECTION] What is drawn, and what lies still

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

void SceneRenderer::Impl::Classify(bool useLayer, bool forceRebuild, bool& rebuild)
{
    rebuild = forceRebuild || !layerValid;
    // The layer stays good while every copy in it is still there as it was drawn.
    std::unordered_map<const MeshRenderer*, const Item*> byRenderer;
    byRenderer.reserve(items.size());
    for (const Item& it : items) byRenderer[it.renderer] = &it;
    if (!rebuild) {
        for (const LayerMember& m : layerMembers) {
            auto f = byRenderer.find(m.renderer);
            if (f == byRenderer.end() || f->second->mesh != m.mesh || !(f->second->tint == m.tint) ||
                !SameMatrix(f->second->model, m.model)) {
                rebuild = true;
                break;
            }
        }
    }
    // Copies that came to rest join it: at once when nothing moves, else now and then.
    if (!rebuild && useLayer) {
        int settledOutside = 0, moving = 0;
        std::unordered_map<const MeshRenderer*, bool> inLayer;
        for (const LayerMember& m : layerMembers) inLayer[m.renderer] = true;
        for (const Item& it : items) {
            if (!it.settled && !it.blended) ++moving;
            if (it.settled && !inLayer.count(it.renderer)) ++settledOutside;
        }
        if (settledOutside > 0 && (moving == 0 || frame - layerBuiltFrame >= REBUILD_INTERVAL)) rebuild = true;
    }
    if (rebuild) {
        layerMembers.clear();
        if (useLayer)
            for (const Item& it : items)
                if (it.settled) layerMembers.push_back({it.renderer, it.model, it.tint, it.mesh});
    }
    std::unordered_map<const MeshRenderer*, bool> members;
    for (const LayerMember& m : layerMembers) members[m.renderer] = true;
    for (Item& it : items) it.still = members.count(it.renderer) > 0;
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

// [SECTION] Light, floor and shadows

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

// [SECTION] The still layer

void SceneRenderer::Impl::BuildLayer(const RenderSettings& rs)
{
    bool anyStill = std::any_of(items.begin(), items.end(), [](const Item& it) { return it.still; });
    const bool stillMap = rs.shadows && anyStill;
    if (stillMap) DrawShadowMap(stillShadow, true);
    glBindFramebuffer(GL_FRAMEBUFFER, layer.DrawFbo());
    glViewport(vx, vy, vw, vh);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color& clear = rs.floorEdgeColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0 + STILL_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, stillMap ? stillShadow.tex : 0);
    glActiveTexture(GL_TEXTURE0);
    if (rs.floor) {
        DrawFloor(rs, stillMap, false);
        if (rs.contactShadows) DrawBlobs(rs, true);
    }
    if (anyStill) DrawMeshes(rs, true, stillMap, false);
    layer.Resolve();
    layerBuiltFrame = frame;
    layerValid = true;
    ++stats.layerBuilds;
}

void SceneRenderer::Impl::CompositeLayer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0 + LAYER_COLOR_UNIT);
    glBindTexture(GL_TEXTURE_2D, layer.color);
    glActiveTexture(GL_TEXTURE0 + LAYER_DEPTH_UNIT);
    glBindTexture(GL_TEXTURE_2D, layer.depth);
    glActiveTexture(GL_TEXTURE0);
    composite.Use();
    glBindVertexArray(emptyVao);
    DrawArrays(GL_TRIANGLES, 3, 1, 1);
    glDepthFunc(GL_LESS);
}

void SceneRenderer::Impl::LayMovingShadows(const RenderSettings& rs)
{
    // Only where a moving caster's shadow can fall: its box and that box pushed down to the floor
    // along the light, on screen.
    float sx0 = 1e9f, sy0 = 1e9f, sx1 = -1e9f, sy1 = -1e9f;
    bool behind = false;
    for (const Item& it : items) {
        if (it.still || !it.castShadows) continue;
        Vec3 lo, hi;
        WorldBounds(it, lo, hi);
        for (int c = 0; c < 8; ++c) {
            Vec3 p{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
            float drop = toLight.y > 0.05f ? (p.y - floorY) / toLight.y : 0.0f;
            for (Vec3 q : {p, p - toLight * std::max(drop, 0.0f)}) {
                Vec4 clip = viewProj * Vec4{q.x, q.y, q.z, 1};
                if (clip.w <= 1e-4f) {
                    behind = true;
                    continue;
                }
                float x = vx + (clip.x / clip.w * 0.5f + 0.5f) * vw, y = vy + (clip.y / clip.w * 0.5f + 0.5f) * vh;
                sx0 = std::min(sx0, x), sx1 = std::max(sx1, x), sy0 = std::min(sy0, y), sy1 = std::max(sy1, y);
            }
        }
    }
    if (behind) sx0 = sy0 = -1e9f, sx1 = sy1 = 1e9f;
    const float grow = 12;  // the soft edge
    PixelRect r{std::max(0, static_cast<int>(sx0 - grow)), std::max(0, static_cast<int>(sy0 - grow)),
                std::min(width, static_cast<int>(sx1 + grow) + 1), std::min(height, static_cast<int>(sy1 + grow) + 1)};
    if (r.Empty()) return;
    glEnable(GL_SCISSOR_TEST);
    r.Scissor();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    shadowOverlay.Use();
    SetShadowUniforms(shadowOverlay, false, true);
    SetUniform(shadowOverlay.Uniform("uInvViewProj"), viewProj.Inverse());
    glUniform4f(shadowOverlay.Uniform("uViewport"), static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                static_cast<float>(vh));
    SetUniform(shadowOverlay.Uniform("uShadowTint"), rs.shadowColor);
    SetUniform(shadowOverlay.Uniform("uToLight"), toLight);
    glBindVertexArray(emptyVao);
    DrawArrays(GL_TRIANGLES, 3, 1, 1);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

// [SECTION] Outlines and sparkles

void SceneRenderer::Impl::DrawOutlines(Scene& scene, const RenderSettings& rs)
{
    // Each outlined copy's silhouette goes into a mask, the distance to it is found in a row pass
    // and a column pass, and pixels within the width take the outline's colour. The line lies at
    // the depth of the copy's nearest point, so it passes over what lies below the copy and under
    // what lies above it.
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
        auto found = std::find_if(items.begin(), items.end(), [r](const Item& it) { return it.renderer == r; });
        if (!r || found == items.end()) continue;
        const Item& it = *found;
        const int index = static_cast<int>(found - items.begin());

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
        auto grown = [&](int g) {
            return PixelRect{std::max(0, static_cast<int>(std::floor(sx0)) - g), std::max(0, static_cast<int>(std::floor(sy0)) - g),
                             std::min(width, static_cast<int>(std::ceil(sx1)) + g),
                             std::min(height, static_cast<int>(std::ceil(sy1)) + g)};
        };
        // The outline's own rectangle, and around it what the row pass reads.
        PixelRect lineRect = grown(radius + 1), readRect = grown(2 * radius + 1);
        if (lineRect.Empty()) continue;

        if (!masksReady) {
            EnsureMasks(width, height);
            masksReady = true;
        }
        glEnable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glViewport(vx, vy, vw, vh);

        // 1. The silhouette, whole even where other objects hide it.
        glBindFramebuffer(GL_FRAMEBUFFER, maskFbo);
        readRect.Scissor();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        mask.Use();
        SetUniform(mask.Uniform("uViewProj"), viewProj);
        BindInstances(*it.mesh, index);
        DrawMesh(*it.mesh, 1);

        // 2. Distances along rows.
        glViewport(0, 0, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, rowsFbo);
        glActiveTexture(GL_TEXTURE0 + MASK_UNIT);
        glBindTexture(GL_TEXTURE_2D, maskTex);
        outlineRows.Use();
        glUniform1i(outlineRows.Uniform("uRadius"), radius);
        glBindVertexArray(emptyVao);
        DrawArrays(GL_TRIANGLES, 3, 1, 1);

        // 3. The outline itself, into the picture.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        lineRect.Scissor();
        glActiveTexture(GL_TEXTURE0 + ROWS_UNIT);
        glBindTexture(GL_TEXTURE_2D, rowsTex);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        outline.Use();
        glUniform1i(outline.Uniform("uRadius"), radius);
        SetUniform(outline.Uniform("uWidth"), w);
        const Color& oc = o->OutlineColor;
        glUniform4f(outline.Uniform("uColor"), oc.r, oc.g, oc.b, Clamp01(oc.a));
        SetUniform(outline.Uniform("uDepth"), std::clamp(nearest - 1e-4f, 0.0f, 1.0f));
        DrawArrays(GL_TRIANGLES, 3, 1, 1);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        ++stats.outlines;
    }
    glViewport(vx, vy, vw, vh);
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
    Camera* camera = Camera::main();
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
