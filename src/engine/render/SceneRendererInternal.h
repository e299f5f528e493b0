// What the scene renderer's passes share: the data laid out for the GPU, the frame's items and
// groups, the shadow maps, the still layer's target and the renderer's state. Private to
// engine/render: only the renderer's .cpp files include it (it brings in GL).
#pragma once

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {
class Camera;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace engine::render {
namespace internal {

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

inline bool SameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

/// The world box of a copy, from the eight corners of its mesh's box.
void WorldBounds(const Item& it, Vec3& lo, Vec3& hi);

inline bool InCullingMask(int mask, int layer) { return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u); }

inline void SetUniform(GLint loc, const Vec3& v) { if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z); }
inline void SetUniform(GLint loc, const Color& c) { if (loc >= 0) glUniform3f(loc, c.r, c.g, c.b); }
inline void SetUniform(GLint loc, float v) { if (loc >= 0) glUniform1f(loc, v); }
inline void SetUniform(GLint loc, const Mat4& m) { if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }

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
    void Ensure(int s);
    void Release();
};

/// The still layer's picture: colour and depth textures, drawn through a multisampled framebuffer
/// when the driver has one and resolved into them.
struct LayerTarget {
    GLuint fbo = 0, color = 0, depth = 0;       // textures the frame reads
    GLuint msFbo = 0, msColor = 0, msDepth = 0;  // multisampled renderbuffers, when samples > 1
    int w = 0, h = 0, samples = 1;

    bool Ensure(int width, int height, int wantSamples);
    /// Where the layer is drawn.
    GLuint DrawFbo() const { return msFbo ? msFbo : fbo; }
    /// Copies the multisampled drawing into the textures.
    void Resolve() const;
    void Release();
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

}  // namespace internal

struct SceneRenderer::Impl {
    bool ready = false;
    FrameStats stats;
    gl::GlProgram mesh, depth, mask, floor, blob, outlineRows, outline, sparkle, composite, shadowOverlay;

    std::unordered_map<const Mesh*, internal::GpuMesh> meshes;
    int frame = 0;

    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint floorVao = 0, floorVbo = 0;
    GLuint quadVbo = 0;  // a unit quad (-1..1) for blobs and sparkles
    GLuint blobVao = 0, blobVbo = 0;
    GLuint sparkleVao = 0, sparkleVbo = 0;
    GLuint emptyVao = 0;

    internal::ShadowMap stillShadow, movingShadow;
    internal::LayerTarget layer;
    bool layerValid = false;
    internal::LayerKey layerKey;
    std::vector<internal::LayerMember> layerMembers;
    int layerBuiltFrame = -1000;
    std::unordered_map<const MeshRenderer*, internal::Track> tracks;

    GLuint maskTex = 0, maskFbo = 0, rowsTex = 0, rowsFbo = 0;
    int maskW = 0, maskH = 0;

    // Per frame, kept to reuse their storage.
    std::vector<internal::Item> items;
    std::vector<internal::Group> groups;
    std::vector<internal::InstanceData> instances;
    std::vector<float> blobs;
    std::vector<internal::SparkleData> sparkles;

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
    // Resources and what is drawn (SceneRenderer.cpp).
    bool Build();
    internal::GpuMesh* Upload(const MeshPtr& m);
    void Sweep();
    void BindInstances(internal::GpuMesh& m, int first) const;
    void DrawMesh(const internal::GpuMesh& m, GLsizei instanceCount);
    void DrawArrays(GLenum mode, GLsizei count, GLsizei instanceCount, int trianglesEach);
    void Gather(Scene& scene, const Camera& camera);
    void UploadInstances();
    void FindPlayArea(Scene& scene);
    void DrawFloor(const RenderSettings& rs, bool stillMap, bool movingMap);
    void DrawMeshes(const RenderSettings& rs, bool still, bool stillMap, bool movingMap);
    void DrawOverlay(const RenderSettings& rs);
    void DrawSparkles(Scene& scene, const Camera& camera, int cullMask);

    // Light and shadows (SceneRendererShadows.cpp).
    void ComputeLight(const Camera& camera, const RenderSettings& rs);
    void DrawShadowMap(internal::ShadowMap& map, bool still);
    void SetShadowUniforms(const gl::GlProgram& p, bool stillMap, bool movingMap) const;
    void DrawBlobs(const RenderSettings& rs, bool still);

    // The still layer (SceneRendererStillLayer.cpp).
    void Classify(bool useLayer, bool forceRebuild, bool& rebuild);
    void BuildLayer(const RenderSettings& rs);
    void CompositeLayer();
    void LayMovingShadows(const RenderSettings& rs);

    // Outlines (SceneRendererOutlines.cpp).
    void EnsureMasks(int w, int h);
    void DrawOutlines(Scene& scene, const RenderSettings& rs);
};

}  // namespace engine::render
