// What the scene renderer's passes share: the data laid out for the GPU, the frame's items and
// batches, the shadow maps, the still layer's target and the renderer's state. Private to
// engine/render: only the renderer's .cpp files include it (it brings in GL).
#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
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
class Outline;
class Scene;
}  // namespace engine

namespace engine::render {
namespace internal {

// [SECTION] Data laid out for the GPU

/// A vertex of the lit passes, already in world space: position, normal, colour (tint included).
constexpr int LIT_FLOATS = 10;
/// A vertex of the depth and silhouette passes: the world position.
constexpr int DEPTH_FLOATS = 3;

struct SparkleData {
    float posSize[4];
    float color[4];
    float ageSpin[2];
};

/// A contact shadow: on the floor (centre x, z, radius, strength), or laid onto whatever lies
/// under a raised copy (its screen rect in NDC, then centre x, z, the copy's lowest point, radius,
/// strength).
constexpr int FLOOR_BLOB_FLOATS = 4;
constexpr int RAISED_BLOB_FLOATS = 9;

constexpr GLuint STILL_SHADOW_UNIT = 1, MOVING_SHADOW_UNIT = 2, MASK_UNIT = 3, ROWS_UNIT = 4, LAYER_COLOR_UNIT = 5,
                 LAYER_DEPTH_UNIT = 6;
constexpr int MAX_OUTLINE_RADIUS = 40;
constexpr float CASTER_HEIGHT = 14;  ///< objects up to this high above the floor still cast shadows
/// Frames a copy must keep its pose before it may join the still layer: a held object the finger
/// rests on for a moment stays out.
constexpr int STILL_FRAMES = 30;
/// A copy whose pose has not changed at all for this many frames lies asleep (a body the physics
/// put to rest): unless it is looked at (outlined), it joins without waiting STILL_FRAMES.
constexpr int ASLEEP_FRAMES = 8;
/// A copy that has moved no more than this (pixels a frame) for SLOW_FRAMES frames is all but at
/// rest: it joins as an asleep one does, and creeps on in the layer (see CREEP_PX_PER_FRAME).
constexpr float SLOW_PX_PER_FRAME = 0.05f;
constexpr int SLOW_FRAMES = 10;
/// How far (pixels on screen) a copy in the still layer may creep before it is drawn where it is:
/// a pile settles for seconds by fractions of a pixel a frame.
constexpr float POSE_TOLERANCE_PX = 0.6f;
/// A copy in the still layer that creeps slower than this (pixels a frame) stays there while the
/// pile settles around a pick or a match, shown where it was, and leaves the layer only when it
/// falls further behind than the lag or moves faster; once it rests it is drawn again where it lies,
/// with the copies that join. Drawing a slowly settling pile every frame as if it moved costs a
/// software driver more than all the rest of the frame, and drawing each creeper again as it creeps
/// costs more still (every copy its rectangle touches).
constexpr float CREEP_PX_PER_FRAME = 0.5f;
constexpr float CREEP_LAG_PX = 1.5f;
/// A copy that moves off faster but is still within the lag leaves the layer in a frame whose
/// redraw stays under this many triangles (or the frame after, when it is further behind).
constexpr int LEAVE_TRIANGLE_BUDGET = 12000;
/// Copies that came to rest join the layer a few at a time, the ones nearest each other together,
/// while what the frame draws into the layer stays under this many triangles.
constexpr int JOINS_PER_FRAME = 12;
constexpr int JOIN_TRIANGLE_BUDGET = 20000;
/// A copy that joins is drawn onto the layer as it is, with its shadow and contact shadow laid
/// over what lies there (as they were laid while it moved), instead of drawing again all that its
/// rectangle touches. The shadow it casts on other copies is then drawn again properly later, a
/// piece at a time, in frames that draw nothing else into the layer, each piece under this many
/// triangles; a copy creeping in the layer that came to rest is drawn again where it lies in such
/// a frame too.
constexpr int REFINE_TRIANGLE_BUDGET = 9000;
constexpr int MAX_PENDING_RECTS = 32;
/// Past this share of the picture, the layer is drawn again whole rather than by parts.
constexpr float WHOLE_LAYER_SHARE = 0.7f;
constexpr int MAX_DIRTY_RECTS = 6;
/// With more copies than this moving at once (the drop), those without an outline draw their
/// lighter mesh.
constexpr int CROWD = 24;

/// In a crowd, a copy moving faster than this (pixels on screen a frame) draws its lightest mesh:
/// motion hides a pixel or two of shape.
constexpr float FAST_PX_PER_FRAME = 3.0f;

/// How far (a share of its size) a crowd's coarser casters may move the surface.
constexpr float CROWD_CASTER_ERROR = 0.08f;

/// Which of a mesh's versions a copy draws.
enum class MeshLevel { Own, Crowd, Fast };

/// A mesh as the renderer keeps it: the vertices the batches transform (position, normal,
/// colour), lighter versions for crowds in motion (and for the fast movers among them) and a
/// welded, lighter one for casting shadows (all empty until made: the mesh itself stands in).
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    std::vector<float> lit, crowdLit, fastLit;      // LIT_FLOATS a vertex, in the mesh's space
    std::vector<std::uint32_t> indices, crowdIndices, fastIndices;
    std::vector<float> caster, crowdCaster;         // DEPTH_FLOATS a vertex
    std::vector<std::uint32_t> casterIndices, crowdCasterIndices;
    Vec3 boundsMin, boundsMax;
    bool valid = false;
};

/// One MeshRenderer in this frame.
struct Item {
    const MeshRenderer* renderer;
    GpuMesh* mesh;
    Mat4 model;   // as drawn: a copy in the still layer as it was drawn there
    Color tint;
    Vec3 lo, hi;  // world box
    bool blended, castShadows;
    bool still;    // drawn in the still layer
    bool settled;  // has kept its pose for STILL_FRAMES
    bool outlined; // an outline is drawn round it this frame
    float viewDepth;
    float speed = 0;  // pixels on screen it moved since the frame before (huge when it is new)
};

/// What a copy looked like the frames before, to tell rest from motion: the pose it has kept
/// (within the tolerance) and for how many frames.
struct Track {
    Mat4 anchor;
    Mat4 last;          // the pose of the frame before
    Color tint;
    const GpuMesh* mesh = nullptr;
    int stillFrames = 0;
    int unchangedFrames = 0;  // of them, frames with the very same pose as the frame before
    int slowFrames = 0;       // frames in a row it moved no more than SLOW_PX_PER_FRAME
    int seenFrame = 0;
    float speed = 1e9f;  // how far (pixels on screen) it moved since the frame before
};

/// A pixel rectangle, clamped to the target.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const PixelRect& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    PixelRect Union(const PixelRect& o) const
    {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    void Scissor() const { glScissor(x0, y0, x1 - x0, y1 - y0); }
};

/// Rectangles to draw again, merged so they stay few.
struct DirtyRects {
    std::vector<PixelRect> rects;
    void Add(const PixelRect& r);
    long long Area() const;
};

/// A copy drawn into the still layer, as it was drawn, with where it shows on screen (its own
/// pixels, its shadow and contact shadow) and where it lies in the shadow map.
struct LayerMember {
    Mat4 model;
    Color tint;
    const GpuMesh* mesh;
    Vec3 lo, hi;
    bool castShadows;
    PixelRect screen, footprint, light;
};

inline bool SameMatrix(const Mat4& a, const Mat4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

/// The world box of a copy, from the eight corners of its mesh's box.
void WorldBounds(const GpuMesh& mesh, const Mat4& model, Vec3& lo, Vec3& hi);

inline bool InCullingMask(int mask, int layer) { return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u); }

inline void SetUniform(GLint loc, const Vec3& v) { if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z); }
inline void SetUniform(GLint loc, const Color& c) { if (loc >= 0) glUniform3f(loc, c.r, c.g, c.b); }
inline void SetUniform(GLint loc, float v) { if (loc >= 0) glUniform1f(loc, v); }
inline void SetUniform(GLint loc, const Mat4& m) { if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }

/// Which way the triangles a batch draws face: towards an eye (a perspective view) or towards a
/// light far away (a parallel view). Triangles facing the other way are left out of the batch, as
/// the GPU's culling would drop them anyway: a software driver then neither shades what only they
/// use nor sets them up.
struct Facing {
    bool towardsPoint = true;
    Vec3 towards;  // the eye, or the direction towards the light (world space)
};

/// Copies in world space, one after another in one buffer: whatever their meshes, a batch draws in
/// one call. A software driver pays per vertex and per triangle, not per call, so the CPU's
/// transform costs what the driver's would have.
struct Batch {
    int floats = LIT_FLOATS;  // a vertex
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    GLuint vao = 0, vbo = 0, ibo = 0;

    void Init(int vertexFloats);
    void Release();
    void Clear()
    {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    /// Appends a copy of the mesh's lit vertices at the level asked (its own when that one is not
    /// made yet), tinted; returns its first index.
    GLsizei AddLit(const GpuMesh& m, const Mat4& model, const Color& tint, MeshLevel level, const Facing* facing = nullptr);
    GLsizei AddLit(const GpuMesh& m, const Mat4& model, const Color& tint, bool crowd)
    {
        return AddLit(m, model, tint, crowd ? MeshLevel::Crowd : MeshLevel::Own);
    }
    /// Appends a copy of the mesh's caster (or, with full, its own triangles; with crowd, its
    /// coarser caster) positions.
    GLsizei AddPositions(const GpuMesh& m, const Mat4& model, bool full, const Facing* facing = nullptr, bool crowd = false);
    /// Hands the data to the driver (in fresh storage, so frames in flight keep theirs) and binds it.
    void Upload();
    void Bind() const { glBindVertexArray(vao); }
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
    /// Copies the multisampled drawing inside r into the textures.
    void Resolve(const PixelRect& r) const;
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

/// Makes meshes' lighter versions away from the frame loop (SceneRenderer.cpp).
class LighterMeshWorker;
/// Puts the moving copies' batches together while the frame loop draws what comes before them.
class BatchWorker;

/// What the moving copies' batches hold.
struct MovingBatches {
    int tris = 0, crowdTris = 0, aboveTris = 0, blendTris = 0;
    int crowdInstances = 0, fastInstances = 0;
};

}  // namespace internal

struct SceneRenderer::Impl {
    bool ready = false;
    FrameStats stats;
    gl::GlProgram mesh, movingMesh, depth, mask, floor, blob, raisedBlob, outlineRows, outline, sparkle, composite, shadowOverlay,
        crowdShadowOverlay;
    gl::GlProgram stillMesh, crowdAboveMesh, stillFloor;  // the same reading one shadow map only

    std::unordered_map<const Mesh*, internal::GpuMesh> meshes;
    std::vector<const Mesh*> pendingLighter;  // meshes whose lighter versions are still to be made
    std::unique_ptr<internal::LighterMeshWorker> lighterWorker;  // started with the first large mesh
    std::unique_ptr<internal::BatchWorker> batchWorker;          // started with the first copy in motion
    internal::MovingBatches movingBatches;                       // what BatchMoving put together
    std::vector<size_t> movingOrder;                             // its scratch
    int frame = 0;

    GLuint floorVao = 0, floorVbo = 0;
    GLuint quadVbo = 0;  // a unit quad (-1..1) for blobs and sparkles
    GLuint blobVao = 0, blobVbo = 0, raisedVao = 0, raisedVbo = 0;
    GLuint shadowRectsVao = 0, shadowRectsVbo = 0;
    GLuint sparkleVao = 0, sparkleVbo = 0;
    GLuint emptyVao = 0;
    internal::Batch litBatch, crowdBatch, blendBatch, depthBatch, layerLit, layerDepth, maskBatch;
    internal::Batch crowdAboveBatch;  // crowd copies no caster at rest lies over: no still shadow reaches them
    std::vector<std::pair<internal::PixelRect, float>> stillCasters;  // per frame: light-map rect, top

    internal::ShadowMap stillShadow, movingShadow;
    internal::LayerTarget layer;
    bool layerValid = false;
    bool crowdShadows = false;  // the moving shadows are laid with half the taps (a crowd in motion)
    bool crowdCasters = false;  // the moving map is drawn with the coarser casters (a crowd in motion)
    internal::LayerKey layerKey;
    std::unordered_map<const MeshRenderer*, internal::LayerMember> layerMembers;
    std::unordered_map<const MeshRenderer*, internal::Track> tracks;
    internal::DirtyRects dirty, dirtyLight;
    std::vector<size_t> joining;                // items drawn onto the layer this frame as they are
    gl::GlProgram joinShadow;                   // their shadows laid onto it; made when first needed
    bool joinShadowTried = false;
    std::vector<internal::PixelRect> unrefined; // where joined copies' shadows are only laid over

    GLuint maskTex = 0, maskFbo = 0, rowsTex = 0, rowsFbo = 0;
    int maskW = 0, maskH = 0;

    // Per frame, kept to reuse their storage.
    std::vector<internal::Item> items;
    std::vector<std::pair<const Outline*, size_t>> outlined;  // this frame's outlines and their items
    std::vector<size_t> order;  // blended items, back to front
    std::vector<float> blobs, raised;
    std::vector<std::uint8_t> shadowTiles;  // which tiles of the screen a moving shadow can reach
    std::vector<float> shadowRects;         // those as clip-space rectangles (x0, y0, x1, y1)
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
    void BuildLighterMeshes();
    void Sweep();
    void DrawBatch(internal::Batch& b, int triangles);
    void Gather(Scene& scene, const Camera& camera);
    void FindPlayArea(Scene& scene);
    /// Screen rect of a world box (the whole target when part of it is behind the eye).
    internal::PixelRect ScreenRect(const Vec3& lo, const Vec3& hi) const;
    bool InView(const internal::Item& it) const;
    /// The lit program set up for this frame: the one with fewer shadow taps for a crowd in motion.
    void UseLit(const RenderSettings& rs, bool stillMap, bool movingMap, bool crowd = false);
    void DrawFloor(const RenderSettings& rs, bool stillMap, bool movingMap);
    /// Every copy drawn straight into the frame (no still layer).
    void DrawDirect(const RenderSettings& rs);
    /// The moving copies' batches (CPU only: it may run on the batch worker while the frame loop
    /// draws), then their draws.
    void BatchMoving();
    /// Runs a job on the batch worker (started when first needed); Wait until it is done.
    void StartBatching(std::function<void()> job);
    void WaitBatching();
    void DrawMoving(const RenderSettings& rs, bool stillMap, bool movingMap);
    void DrawSparkles(Scene& scene, const Camera& camera, int cullMask);

    // Light and shadows (SceneRendererShadows.cpp).
    void ComputeLight(const Camera& camera, const RenderSettings& rs);
    internal::PixelRect LightRect(const Vec3& lo, const Vec3& hi) const;
    bool InLight(const internal::Item& it) const;
    /// The casters of items (still ones or moving ones), in the map; with rects, only there.
    void DrawShadowMap(internal::ShadowMap& map, bool still, const std::vector<internal::PixelRect>* rects);
    void SetShadowUniforms(const gl::GlProgram& p, bool stillMap, bool movingMap) const;
    void BeginCasterPass(internal::ShadowMap& map);
    void BeginShadeMultiply(const gl::GlProgram& p);
    void DrawShadowOverlay(const gl::GlProgram& p, const internal::PixelRect& r, bool stillMap, const Color& tint);
    /// The same over the rectangles in shadowRects, in one draw.
    void DrawShadowRects(const gl::GlProgram& p, const Color& tint);
    /// Contact shadows on the floor: of the layer's copies (still) or of the moving ones.
    void DrawBlobs(const RenderSettings& rs, bool still, const internal::PixelRect* only);
    /// Contact shadows of raised moving copies, laid on what the still layer shows under them.
    void DrawRaisedBlobs(const RenderSettings& rs);

    // The still layer (SceneRendererStillLayer.cpp).
    void Classify(bool useLayer, bool keyChanged);
    void UpdateLayer(const RenderSettings& rs);
    /// This frame's joining copies, drawn onto the layer without drawing again what lies there:
    /// their own shadow map and the rectangle they touch (true when they cast shadows), their
    /// shadows, contact shadows and themselves on the bound layer, then their casters in the
    /// still map.
    bool PrepareJoining(const RenderSettings& rs, internal::PixelRect& touched);
    void DrawJoining(const RenderSettings& rs, const internal::PixelRect& touched, bool casts);
    void AddJoiningCasters();
    std::vector<internal::Item> joinAlone;
    /// The still shadow map drawn again inside the rectangles.
    void RedrawStillMap(const std::vector<internal::PixelRect>& rects);
    /// Drops from the batch's triangles from firstIndex on those facing away or whose screen box
    /// misses r.
    void KeepTrianglesOver(internal::Batch& b, size_t firstVertex, size_t firstIndex, const internal::PixelRect& r,
                           std::vector<float>& scratch) const;
    std::vector<float> screenScratch, layerScratch;
    /// The batch of the rectangles drawn again (layerRects, from layerDraws), each rectangle's run
    /// of it in layerRanges; CPU only: it runs on the batch worker.
    void BatchLayerRects();
    struct LayerDraw {
        const MeshRenderer* renderer;
        const internal::GpuMesh* mesh;
        Mat4 model;
        Color tint;
        internal::PixelRect screen;
    };
    struct RectRange {
        size_t first = 0, count = 0;  // indices
    };
    std::vector<LayerDraw> layerDraws;
    std::vector<internal::PixelRect> layerRects;
    std::vector<RectRange> layerRanges;
    std::vector<const MeshRenderer*> layerRedrawn;
    /// Picks the next rectangle of the layer to draw properly again, cut down to the budget.
    bool NextRefinement(internal::PixelRect& out);
    void CompositeLayer();
    void LayMovingShadows(const RenderSettings& rs);
    internal::LayerMember MemberOf(const internal::Item& it) const;
    /// How far (pixels on screen) a copy's box moves from one pose to another; huge when either
    /// is behind the eye.
    float ScreenDrift(const internal::GpuMesh& mesh, const Mat4& from, const Mat4& to) const;

    // Outlines (SceneRendererOutlines.cpp).
    void MarkOutlined(Scene& scene);
    void EnsureMasks(int w, int h);
    void DrawOutlines(Scene& scene, const RenderSettings& rs);
};

}  // namespace engine::render
