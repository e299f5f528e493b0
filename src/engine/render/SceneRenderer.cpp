// The 3D renderer's orchestration: its GPU resources, what each frame draws, the batches, the floor,
// meshes and sparkles, and the frame itself. The passes with more to them have files of their own:
// SceneRendererShadows.cpp (light and shadows), SceneRendererStillLayer.cpp (what lies still) and
// SceneRendererOutlines.cpp (outlines); SceneRendererInternal.h holds what they share.
//
// Sections: Resources · Batches · What is drawn · Floor, meshes and sparkles · The frame
#include "engine/render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSimplify.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SceneRendererInternal.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/Shaders.h"

// How a frame is put together. Most of the time the pile lies still and only the held object moves,
// so everything at rest — the floor, the copies that have not moved for a while, their shadows — is
// drawn into the still layer (colour and depth) and copied into each frame. What moves is drawn
// over it every frame: its shadows come from a second shadow map of the moving casters only, laid
// onto the layer in screen space, and onto the moving copies together with the still map. A copy
// that joins the layer is drawn onto it as it is (its shadow on other copies put right later, a
// piece at a time); when one leaves, only the rectangles of the picture (and of the still shadow
// map) that it touches are drawn again, with the copies that overlap them.
//
// A software driver (llvmpipe) does its vertex work and triangle set-up on the calling thread, so
// the main thread pays for every triangle: copies are batched (one draw, whatever their meshes),
// faces turned away from the eye (or the light) are left out of the batches, shadows are cast by
// welded, lighter meshes, copies out of view are left out, and when a crowd moves at once (the
// drop) its copies draw a lighter mesh that differs from theirs by a fraction of a pixel (the fast
// movers among them one lighter still) and cast with coarser casters. The lighter meshes are made
// on a worker thread; the batches of what moves and of the layer's rectangles are put together on
// another while this thread hands the passes before them to the driver.

namespace engine::render {

using gl::GlProgram;
using namespace internal;

namespace internal {

void WorldBounds(const GpuMesh& mesh, const Mat4& model, Vec3& lo, Vec3& hi)
{
    lo = {1e9f, 1e9f, 1e9f};
    hi = {-1e9f, -1e9f, -1e9f};
    for (int c = 0; c < 8; ++c) {
        Vec3 p{c & 1 ? mesh.boundsMax.x : mesh.boundsMin.x, c & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
               c & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
        p = model.MultiplyPoint(p);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

}  // namespace internal

namespace {

/// The calling thread's CPU time in milliseconds: what a software driver costs the game's thread.
double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

/// DUO_RASTER_MS=MS: each pass waits until the driver has drawn it (glFinish), and a frame whose
/// passes take more than MS of wall time is printed with them, each as wall/main-thread CPU ms:
/// the difference is what the main thread waited for a software rasteriser's threads. It slows
/// every frame, so it is for looking, not for playing.
class RasterClock {
public:
    RasterClock()
    {
        static const double at = [] {
            const char* v = std::getenv("DUO_RASTER_MS");
            return v && *v ? std::atof(v) : -1.0;
        }();
        _at = at;
        if (On()) {
            glFinish();
            _last = std::chrono::steady_clock::now();
            _lastCpu = ThreadCpuMs();
        }
    }
    bool On() const { return _at >= 0; }
    void Mark(const char* pass)
    {
        if (!On()) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        const double cpu = ThreadCpuMs();
        if (_count < MAX) _laps[_count++] = {pass, std::chrono::duration<double, std::milli>(now - _last).count(), cpu - _lastCpu};
        _last = now;
        _lastCpu = cpu;
    }
    void Report(int frame) const
    {
        double sum = 0, cpu = 0;
        for (int i = 0; i < _count; ++i) sum += _laps[i].ms, cpu += _laps[i].cpuMs;
        if (!On() || sum <= _at) return;
        std::fprintf(stderr, "raster frame %d: %.2f/%.2f ms |", frame, sum, cpu);
        for (int i = 0; i < _count; ++i) std::fprintf(stderr, " %s %.2f/%.2f", _laps[i].pass, _laps[i].ms, _laps[i].cpuMs);
        std::fprintf(stderr, "\n");
    }

private:
    static constexpr int MAX = 16;
    struct Lap {
        const char* pass;
        double ms, cpuMs;
    };
    double _at = -1;
    std::chrono::steady_clock::time_point _last;
    double _lastCpu = 0;
    Lap _laps[MAX] = {};
    int _count = 0;
};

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

/// The mesh's vertices as the lit batches read them, in its own space.
void LitVertices(const Mesh& mesh, std::vector<float>& out)
{
    const size_t n = mesh.positions.size();
    out.resize(n * LIT_FLOATS);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.positions[i];
        Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3{0, 1, 0};
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        // As the vertex colours were stored before: bytes, so the picture keeps its exact shades.
        auto byte = [](float v) { return static_cast<float>(std::lround(Clamp01(v) * 255.0f)) / 255.0f; };
        float* v = &out[i * LIT_FLOATS];
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nn.x, v[4] = nn.y, v[5] = nn.z;
        v[6] = byte(c.r), v[7] = byte(c.g), v[8] = byte(c.b), v[9] = byte(c.a);
    }
}

/// Box corners under a pose, on screen (pixels); false when one is behind the eye.
bool ProjectBox(const Mat4& viewProj, const Mat4& model, const Vec3& bmin, const Vec3& bmax, int vx, int vy, int vw, int vh,
                Vec2 out[8])
{
    for (int c = 0; c < 8; ++c) {
        Vec3 p{c & 1 ? bmax.x : bmin.x, c & 2 ? bmax.y : bmin.y, c & 4 ? bmax.z : bmin.z};
        Vec3 w = model.MultiplyPoint(p);
        Vec4 clip = viewProj * Vec4{w.x, w.y, w.z, 1};
        if (clip.w <= 1e-4f) return false;
        out[c] = {vx + (clip.x / clip.w * 0.5f + 0.5f) * vw, vy + (clip.y / clip.w * 0.5f + 0.5f) * vh};
    }
    return true;
}

}  // namespace

namespace internal {

/// Meshes under this many triangles are simplified on the frame loop: in well under a millisecond.
constexpr size_t SIMPLIFY_AT_ONCE_TRIANGLES = 200;

/// A mesh's lighter versions, as GpuMesh keeps them.
struct LighterMeshes {
    std::vector<float> crowdLit, fastLit, caster, crowdCaster;
    std::vector<std::uint32_t> crowdIndices, fastIndices, casterIndices, crowdCasterIndices;
};

namespace {

/// Positions only, DEPTH_FLOATS a vertex.
void CasterVertices(const Mesh& mesh, std::vector<float>& out)
{
    out.resize(mesh.positions.size() * DEPTH_FLOATS);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        out[i * 3] = mesh.positions[i].x;
        out[i * 3 + 1] = mesh.positions[i].y;
        out[i * 3 + 2] = mesh.positions[i].z;
    }
}

/// Bounded by a share of the mesh's size: the crowd's by about half a pixel at the board's scale
/// (a piece is some 50 px across), the fast movers' by about two (they move more than that every
/// frame), the caster's by a texel or two of the shadow map, which its soft filter hides. A crowd
/// in motion casts its shadows with a coarser one still: a shadow that moves with its copy, laid
/// softly over what lies below, shows a few texels of shape change less than the copy itself.
LighterMeshes MakeLighter(const Mesh& mesh, float size)
{
    LighterMeshes out;
    Mesh crowd = SimplifyMesh(mesh, {0.01f * size, true, 0.1f});
    LitVertices(crowd, out.crowdLit);
    out.crowdIndices = std::move(crowd.indices);
    Mesh fast = SimplifyMesh(mesh, {0.04f * size, true, 0.05f});
    LitVertices(fast, out.fastLit);
    out.fastIndices = std::move(fast.indices);
    Mesh caster = SimplifyMesh(mesh, {0.03f * size, false, 0.05f});
    CasterVertices(caster, out.caster);
    out.casterIndices = std::move(caster.indices);
    Mesh crowdCaster = SimplifyMesh(mesh, {CROWD_CASTER_ERROR * size, false, 0.02f});
    CasterVertices(crowdCaster, out.crowdCaster);
    out.crowdCasterIndices = std::move(crowdCaster.indices);
    return out;
}

void Apply(GpuMesh& g, LighterMeshes&& l)
{
    g.crowdLit = std::move(l.crowdLit);
    g.crowdIndices = std::move(l.crowdIndices);
    g.fastLit = std::move(l.fastLit);
    g.fastIndices = std::move(l.fastIndices);
    g.caster = std::move(l.caster);
    g.casterIndices = std::move(l.casterIndices);
    g.crowdCaster = std::move(l.crowdCaster);
    g.crowdCasterIndices = std::move(l.crowdCasterIndices);
}

}  // namespace

/// One thread that simplifies copies of meshes: a game mesh takes milliseconds, and a new level
/// brings dozens at once, in the frames of its drop.
class LighterMeshWorker {
public:
    struct Job {
        const Mesh* key;
        std::weak_ptr<const Mesh> source;
        Mesh mesh;  // a copy: the original may change on the frame loop meanwhile
        float size;
    };
    struct Done {
        const Mesh* key;
        std::weak_ptr<const Mesh> source;
        LighterMeshes lighter;
    };

    LighterMeshWorker() : _thread([this] { Run(); }) {}
    ~LighterMeshWorker()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    LighterMeshWorker(const LighterMeshWorker&) = delete;
    LighterMeshWorker& operator=(const LighterMeshWorker&) = delete;

    void Add(Job job)
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _jobs.push_back(std::move(job));
        }
        _wake.notify_one();
    }
    std::vector<Done> Take()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return std::exchange(_done, {});
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
            if (_stop) return;
            Job job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            Done done{job.key, job.source, MakeLighter(job.mesh, job.size)};
            lock.lock();
            _done.push_back(std::move(done));
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    std::vector<Done> _done;
    bool _stop = false;
    std::thread _thread;  // last: it starts once the rest is made
};

/// One thread that runs one job at a time for the frame loop, which waits for it when it needs
/// the result.
class BatchWorker {
public:
    BatchWorker() : _thread([this] { Run(); }) {}
    ~BatchWorker()
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    BatchWorker(const BatchWorker&) = delete;
    BatchWorker& operator=(const BatchWorker&) = delete;

    void Start(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _job = std::move(job);
            _busy = true;
        }
        _wake.notify_all();
    }
    /// Until the job started last is done (at once when there is none).
    void Wait()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _wake.wait(lock, [this] { return !_busy; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || (_busy && _job); });
            if (_stop) return;
            std::function<void()> job = std::move(_job);
            _job = nullptr;
            lock.unlock();
            job();
            lock.lock();
            _busy = false;
            _wake.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::function<void()> _job;
    bool _busy = false, _stop = false;
    std::thread _thread;  // last: it starts once the rest is made
};

}  // namespace internal

// [SECTION] Resources

SceneRenderer::Impl::~Impl()
{
    batchWorker.reset();  // its job fills the batches
    GLuint buffers[] = {floorVbo, quadVbo, blobVbo, raisedVbo, sparkleVbo, shadowRectsVbo};
    glDeleteBuffers(6, buffers);
    GLuint vaos[] = {floorVao, blobVao, raisedVao, sparkleVao, emptyVao, shadowRectsVao};
    glDeleteVertexArrays(6, vaos);
    for (Batch* b : {&litBatch, &crowdBatch, &crowdAboveBatch, &blendBatch, &depthBatch, &layerLit, &layerDepth, &maskBatch})
        b->Release();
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
    bool ok = mesh.Build("mesh", s::MeshVertex, s::MeshFragment) &&
              movingMesh.Build("moving mesh", s::MeshVertex, s::MovingMeshFragment) && depth.Build("depth", s::DepthVertex, s::DepthFragment) &&
              mask.Build("mask", s::MaskVertex, s::MaskFragment) && floor.Build("floor", s::FloorVertex, s::FloorFragment) &&
              blob.Build("blob", s::BlobVertex, s::BlobFragment) &&
              raisedBlob.Build("raised blob", s::RaisedBlobVertex, s::RaisedBlobFragment) &&
              outlineRows.Build("outline rows", s::FullScreenVertex, s::OutlineRowsFragment) &&
              outline.Build("outline", s::FullScreenVertex, s::OutlineFragment) &&
              sparkle.Build("sparkle", s::SparkleVertex, s::SparkleFragment) &&
              composite.Build("still layer", s::FullScreenVertex, s::StillCompositeFragment) &&
              shadowOverlay.Build("moving shadows", s::ShadowRectsVertex, s::MovingShadowFragment) &&
              crowdShadowOverlay.Build("crowd shadows", s::ShadowRectsVertex, s::CrowdShadowFragment) &&
              stillMesh.Build("still mesh", s::MeshVertex, s::StillMeshFragment) &&
              crowdAboveMesh.Build("crowd above mesh", s::MeshVertex, s::CrowdAboveMeshFragment) &&
              stillFloor.Build("still floor", s::FloorVertex, s::StillFloorFragment);
    if (!ok) return false;

    glGenVertexArrays(1, &emptyVao);
    litBatch.Init(LIT_FLOATS);
    crowdBatch.Init(LIT_FLOATS);
    crowdAboveBatch.Init(LIT_FLOATS);
    blendBatch.Init(LIT_FLOATS);
    layerLit.Init(LIT_FLOATS);
    depthBatch.Init(DEPTH_FLOATS);
    layerDepth.Init(DEPTH_FLOATS);
    maskBatch.Init(DEPTH_FLOATS);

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
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, FLOOR_BLOB_FLOATS * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);

    glGenVertexArrays(1, &raisedVao);
    glGenBuffers(1, &raisedVbo);
    glBindVertexArray(raisedVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, raisedVbo);
    const GLsizei rs = RAISED_BLOB_FLOATS * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, rs, nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, rs, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, rs, reinterpret_cast<void*>(8 * sizeof(float)));
    for (GLuint a = 1; a <= 3; ++a) glVertexAttribDivisor(a, 1);

    glGenVertexArrays(1, &shadowRectsVao);
    glGenBuffers(1, &shadowRectsVbo);
    glBindVertexArray(shadowRectsVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, shadowRectsVbo);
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
    for (const GlProgram* p : {&mesh, &movingMesh, &floor, &shadowOverlay, &crowdShadowOverlay, &stillMesh, &crowdAboveMesh, &stillFloor}) {
        bindUnit(*p, "uStillShadow", STILL_SHADOW_UNIT);
        bindUnit(*p, "uMovingShadow", MOVING_SHADOW_UNIT);
    }
    bindUnit(outlineRows, "uMask", MASK_UNIT);
    bindUnit(outline, "uMask", MASK_UNIT);
    bindUnit(outline, "uRows", ROWS_UNIT);
    bindUnit(composite, "uColor", LAYER_COLOR_UNIT);
    bindUnit(composite, "uDepth", LAYER_DEPTH_UNIT);
    bindUnit(shadowOverlay, "uDepth", LAYER_DEPTH_UNIT);
    bindUnit(crowdShadowOverlay, "uDepth", LAYER_DEPTH_UNIT);
    bindUnit(raisedBlob, "uDepth", LAYER_DEPTH_UNIT);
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
        meshes.erase(it);  // a new mesh where a freed one lived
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
    mesh.Bounds(g.boundsMin, g.boundsMax);
    LitVertices(mesh, g.lit);
    g.indices.assign(mesh.indices.begin(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(mesh.indices.size() / 3 * 3));
    g.valid = true;
    // Its lighter versions come over the next frames (see BuildLighterMeshes); until then the
    // mesh itself stands in for them.
    pendingLighter.push_back(m.get());
    return &g;
}

void SceneRenderer::Impl::BuildLighterMeshes()
{
    // What the worker has made since.
    if (lighterWorker)
        for (LighterMeshWorker::Done& d : lighterWorker->Take()) {
            auto it = meshes.find(d.key);
            MeshPtr now = it != meshes.end() ? it->second.source.lock() : nullptr;
            MeshPtr then = d.source.lock();
            if (now && now == then) Apply(it->second, std::move(d.lighter));
        }
    // Small meshes are made at once, a few milliseconds a frame at most; the rest go to the
    // worker, and until they are back the mesh itself stands in.
    const auto start = std::chrono::steady_clock::now();
    while (!pendingLighter.empty() && std::chrono::steady_clock::now() - start < std::chrono::microseconds(1500)) {
        const Mesh* key = pendingLighter.front();
        pendingLighter.erase(pendingLighter.begin());
        auto it = meshes.find(key);
        if (it == meshes.end() || !it->second.valid) continue;
        MeshPtr source = it->second.source.lock();
        if (!source) continue;
        GpuMesh& g = it->second;
        const float size = std::max((g.boundsMax - g.boundsMin).Length(), 1e-4f);
        Mesh trimmed = *source;
        trimmed.indices = g.indices;
        if (g.indices.size() / 3 < SIMPLIFY_AT_ONCE_TRIANGLES) {
            Apply(g, MakeLighter(trimmed, size));
            continue;
        }
        if (!lighterWorker) lighterWorker = std::make_unique<LighterMeshWorker>();
        lighterWorker->Add({key, source, std::move(trimmed), size});
    }
}

void SceneRenderer::Impl::Sweep()
{
    // Meshes nobody holds any more (a scene change, templates unloaded) give their memory back.
    std::erase_if(meshes, [](const auto& kv) { return kv.second.source.expired(); });
}

// [SECTION] Batches

void SceneRenderer::Impl::StartBatching(std::function<void()> job)
{
    if (!batchWorker) batchWorker = std::make_unique<BatchWorker>();
    batchWorker->Start(std::move(job));
}

void SceneRenderer::Impl::WaitBatching()
{
    if (batchWorker) batchWorker->Wait();
}

void Batch::Init(int vertexFloats)
{
    floats = vertexFloats;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = floats * static_cast<GLsizei>(sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    if (floats == LIT_FLOATS) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBindVertexArray(0);
}

void Batch::Release()
{
    if (vao) glDeleteVertexArrays(1, &vao);
    GLuint buffers[] = {vbo, ibo};
    glDeleteBuffers(2, buffers);
    vao = vbo = ibo = 0;
}

namespace {

/// Appends the triangles of idx (over vertices of `stride` floats, their position first) that a
/// copy under `model` shows from `facing`, each index moved by base; with no facing, all of them.
void AppendFacing(std::vector<std::uint32_t>& out, const std::vector<float>& src, size_t stride,
                  const std::vector<std::uint32_t>& idx, std::uint32_t base, const Mat4& model, const Facing* facing)
{
    // A mirroring pose turns the winding over: its triangles are wound back, so the GPU's culling
    // keeps their outside.
    const float det = model.At(0, 0) * (model.At(1, 1) * model.At(2, 2) - model.At(1, 2) * model.At(2, 1)) -
                      model.At(0, 1) * (model.At(1, 0) * model.At(2, 2) - model.At(1, 2) * model.At(2, 0)) +
                      model.At(0, 2) * (model.At(1, 0) * model.At(2, 1) - model.At(1, 1) * model.At(2, 0));
    const bool mirrored = det < 0;
    if (!facing || std::fabs(det) < 1e-12f) {
        const size_t at = out.size();
        out.resize(at + idx.size());
        std::uint32_t* o = &out[at];
        for (size_t t = 0; t + 2 < idx.size(); t += 3, o += 3) {
            o[0] = base + idx[t];
            o[1] = base + idx[t + (mirrored ? 2 : 1)];
            o[2] = base + idx[t + (mirrored ? 1 : 2)];
        }
        return;
    }
    // The test runs in the mesh's own space, the eye (or the light's direction) taken there: a
    // face turns to it there as it does in the world, mirrored or not.
    float nm[9];
    NormalMatrix(model, nm);
    // The inverse of the upper 3×3 is the transpose of the normal matrix.
    Vec3 w = facing->towards;
    if (facing->towardsPoint) w = w - Vec3{model.At(0, 3), model.At(1, 3), model.At(2, 3)};
    const Vec3 local{nm[0] * w.x + nm[3] * w.y + nm[6] * w.z, nm[1] * w.x + nm[4] * w.y + nm[7] * w.z,
                     nm[2] * w.x + nm[5] * w.y + nm[8] * w.z};
    const size_t tris = idx.size() / 3;
    for (size_t t = 0; t < tris; ++t) {
        const std::uint32_t ia = idx[t * 3], ib = idx[t * 3 + 1], ic = idx[t * 3 + 2];
        const float* a = &src[ia * stride];
        const float* b = &src[ib * stride];
        const float* c = &src[ic * stride];
        const float e1x = b[0] - a[0], e1y = b[1] - a[1], e1z = b[2] - a[2];
        const float e2x = c[0] - a[0], e2y = c[1] - a[1], e2z = c[2] - a[2];
        const float nx = e1y * e2z - e1z * e2y, ny = e1z * e2x - e1x * e2z, nz = e1x * e2y - e1y * e2x;
        float vx = local.x, vy = local.y, vz = local.z;
        if (facing->towardsPoint) vx -= a[0], vy -= a[1], vz -= a[2];
        const float d = nx * vx + ny * vy + nz * vz;
        // Only what faces clearly away goes: a face seen edge on stays, whatever the rounding.
        if (d < 0 && d * d > 1e-8f * (nx * nx + ny * ny + nz * nz) * (vx * vx + vy * vy + vz * vz)) continue;
        if (mirrored)
            out.insert(out.end(), {base + ia, base + ic, base + ib});
        else
            out.insert(out.end(), {base + ia, base + ib, base + ic});
    }
}

}  // namespace

GLsizei Batch::AddLit(const GpuMesh& m, const Mat4& model, const Color& tint, MeshLevel level, const Facing* facing)
{
    const bool fast = level == MeshLevel::Fast && !m.fastIndices.empty();
    const bool crowd = !fast && level != MeshLevel::Own && !m.crowdIndices.empty();
    const std::vector<float>& src = fast ? m.fastLit : crowd ? m.crowdLit : m.lit;
    const std::vector<std::uint32_t>& idx = fast ? m.fastIndices : crowd ? m.crowdIndices : m.indices;
    float nm[9];
    NormalMatrix(model, nm);
    float r[12];
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 4; ++c) r[row * 4 + c] = model.At(row, c);
    const auto base = static_cast<std::uint32_t>(vertices.size() / LIT_FLOATS);
    const size_t count = src.size() / LIT_FLOATS;
    const size_t at = vertices.size();
    vertices.resize(at + src.size());
    float* out = &vertices[at];
    for (size_t i = 0; i < count; ++i, out += LIT_FLOATS) {
        const float* v = &src[i * LIT_FLOATS];
        out[0] = r[0] * v[0] + r[1] * v[1] + r[2] * v[2] + r[3];
        out[1] = r[4] * v[0] + r[5] * v[1] + r[6] * v[2] + r[7];
        out[2] = r[8] * v[0] + r[9] * v[1] + r[10] * v[2] + r[11];
        out[3] = nm[0] * v[3] + nm[1] * v[4] + nm[2] * v[5];
        out[4] = nm[3] * v[3] + nm[4] * v[4] + nm[5] * v[5];
        out[5] = nm[6] * v[3] + nm[7] * v[4] + nm[8] * v[5];
        out[6] = v[6] * tint.r, out[7] = v[7] * tint.g, out[8] = v[8] * tint.b, out[9] = v[9] * tint.a;
    }
    const auto first = static_cast<GLsizei>(indices.size());
    AppendFacing(indices, src, LIT_FLOATS, idx, base, model, facing);
    return first;
}

GLsizei Batch::AddPositions(const GpuMesh& m, const Mat4& model, bool full, const Facing* facing, bool crowd)
{
    const auto first = static_cast<GLsizei>(indices.size());
    const auto base = static_cast<std::uint32_t>(vertices.size() / DEPTH_FLOATS);
    float r[12];
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 4; ++c) r[row * 4 + c] = model.At(row, c);
    auto put = [&](const float* v) {
        vertices.push_back(r[0] * v[0] + r[1] * v[1] + r[2] * v[2] + r[3]);
        vertices.push_back(r[4] * v[0] + r[5] * v[1] + r[6] * v[2] + r[7]);
        vertices.push_back(r[8] * v[0] + r[9] * v[1] + r[10] * v[2] + r[11]);
    };
    if (full || m.casterIndices.empty()) {
        for (size_t i = 0; i < m.lit.size(); i += LIT_FLOATS) put(&m.lit[i]);
        AppendFacing(indices, m.lit, LIT_FLOATS, m.indices, base, model, facing);
    } else if (crowd && !m.crowdCasterIndices.empty()) {
        for (size_t i = 0; i < m.crowdCaster.size(); i += DEPTH_FLOATS) put(&m.crowdCaster[i]);
        AppendFacing(indices, m.crowdCaster, DEPTH_FLOATS, m.crowdCasterIndices, base, model, facing);
    } else {
        for (size_t i = 0; i < m.caster.size(); i += DEPTH_FLOATS) put(&m.caster[i]);
        AppendFacing(indices, m.caster, DEPTH_FLOATS, m.casterIndices, base, model, facing);
    }
    return first;
}

void Batch::Upload()
{
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
}

void SceneRenderer::Impl::DrawBatch(Batch& b, int triangles)
{
    if (b.Empty()) return;
    b.Upload();
    ++stats.drawCalls;
    stats.triangles += triangles;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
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
        Item it{r, gm, go->transform().localToWorldMatrix(), r->tint, {}, {}, r->tint.a < 0.999f, r->castShadows, false, false, false, 0};
        WorldBounds(*gm, it.model, it.lo, it.hi);
        if (it.blended) it.viewDepth = -view.MultiplyPoint(it.model.MultiplyPoint({0, 0, 0})).z;
        items.push_back(it);
    }
    // How long has each copy kept its pose? A pose that creeps by less than the tolerance is kept.
    for (Item& it : items) {
        Track& t = tracks[it.renderer];
        bool same = t.seenFrame == frame - 1 && t.mesh == it.mesh && t.tint == it.tint;
        t.speed = !same ? 1e9f : SameMatrix(t.last, it.model) ? 0.0f : ScreenDrift(*it.mesh, t.last, it.model);
        t.last = it.model;
        it.speed = t.speed;
        if (same && !SameMatrix(t.anchor, it.model)) same = ScreenDrift(*it.mesh, t.anchor, it.model) <= POSE_TOLERANCE_PX;
        if (same) {
            ++t.stillFrames;
        } else {
            t.stillFrames = 0;
            t.anchor = it.model;
        }
        t.tint = it.tint;
        t.mesh = it.mesh;
        t.seenFrame = frame;
        it.settled = t.stillFrames >= STILL_FRAMES && !it.blended;
    }
    for (auto i = tracks.begin(); i != tracks.end();) i = i->second.seenFrame == frame ? std::next(i) : tracks.erase(i);

    std::unordered_set<const GpuMesh*> distinct;
    for (const Item& it : items) distinct.insert(it.mesh);
    stats.meshGroups = static_cast<int>(distinct.size());
    stats.instances = static_cast<int>(items.size());
}

float SceneRenderer::Impl::ScreenDrift(const GpuMesh& mesh, const Mat4& from, const Mat4& to) const
{
    Vec2 a[8], b[8];
    if (!ProjectBox(viewProj, from, mesh.boundsMin, mesh.boundsMax, vx, vy, vw, vh, a) ||
        !ProjectBox(viewProj, to, mesh.boundsMin, mesh.boundsMax, vx, vy, vw, vh, b))
        return 1e9f;
    float most = 0;
    for (int c = 0; c < 8; ++c) most = std::max(most, (a[c] - b[c]).SqrLength());
    return std::sqrt(most);
}

PixelRect SceneRenderer::Impl::ScreenRect(const Vec3& lo, const Vec3& hi) const
{
    Vec2 p[8];
    Mat4 identity;
    if (!ProjectBox(viewProj, identity, lo, hi, vx, vy, vw, vh, p)) return {0, 0, width, height};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& q : p) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    auto clampX = [&](float v) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(width))); };
    auto clampY = [&](float v) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(height))); };
    return {clampX(std::floor(x0)), clampY(std::floor(y0)), clampX(std::ceil(x1)), clampY(std::ceil(y1))};
}

bool SceneRenderer::Impl::InView(const Item& it) const
{
    // Outside when every corner of the box is beyond one plane of the view.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int c = 0; c < 8; ++c) {
        Vec4 q = viewProj * Vec4{c & 1 ? it.hi.x : it.lo.x, c & 2 ? it.hi.y : it.lo.y, c & 4 ? it.hi.z : it.lo.z, 1};
        outside[0] += q.x < -q.w, outside[1] += q.x > q.w, outside[2] += q.y < -q.w;
        outside[3] += q.y > q.w, outside[4] += q.z < -q.w, outside[5] += q.z > q.w;
    }
    return std::none_of(outside, outside + 6, [](int n) { return n == 8; });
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

// [SECTION] Floor, meshes and sparkles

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
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
    const GlProgram& fp = movingMap ? floor : stillFloor;
    fp.Use();
    SetUniform(fp.Uniform("uViewProj"), viewProj);
    SetShadowUniforms(fp, stillMap, movingMap);
    SetUniform(fp.Uniform("uFloor"), rs.floorColor);
    SetUniform(fp.Uniform("uEdge"), rs.floorEdgeColor);
    SetUniform(fp.Uniform("uShadowTint"), rs.shadowColor);
    SetUniform(fp.Uniform("uVignette"), rs.vignette);
    glUniform4f(fp.Uniform("uViewport"), static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                static_cast<float>(vh));
    glUniform4f(fp.Uniform("uArea"), area[0], area[1], area[2], area[3]);
    SetUniform(fp.Uniform("uHasArea"), hasArea ? 1.0f : 0.0f);
    glBindVertexArray(floorVao);
    ++stats.drawCalls;
    stats.triangles += 2;
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void SceneRenderer::Impl::UseLit(const RenderSettings& rs, bool stillMap, bool movingMap, bool crowd)
{
    const GlProgram& p = crowd ? (stillMap ? movingMesh : crowdAboveMesh) : (movingMap ? mesh : stillMesh);
    // The camera's view mirrors z, so triangles wound counter-clockwise from outside reach the
    // screen clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    p.Use();
    SetUniform(p.Uniform("uViewProj"), viewProj);
    SetShadowUniforms(p, stillMap, movingMap);
    SetUniform(p.Uniform("uToLight"), toLight);
    SetUniform(p.Uniform("uLight"), ToLinear(rs.lightColor) * rs.lightIntensity);
    SetUniform(p.Uniform("uSky"), ToLinear(rs.skyColor) * rs.ambientIntensity);
    SetUniform(p.Uniform("uGround"), ToLinear(rs.groundColor) * rs.ambientIntensity);
    SetUniform(p.Uniform("uCameraPos"), camPos);
    SetUniform(p.Uniform("uFloorY"), floorY);
}

void SceneRenderer::Impl::BatchMoving()
{
    // Opaque copies in one batch; in a crowd, the lighter meshes of those nobody is looking at.
    MovingBatches& mb = movingBatches;
    mb = {};
    int moving = 0;
    for (const Item& it : items) moving += !it.still && !it.blended ? 1 : 0;
    const bool crowd = moving > CROWD;
    // Nearest first: what lies under is then mostly rejected by its depth before it is shaded.
    std::vector<size_t>& order = movingOrder;
    order.clear();
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].still && !items[i].blended && InView(items[i])) order.push_back(i);
    auto nearness = [&](const Item& it) {
        const Vec3 c = (it.lo + it.hi) * 0.5f;
        return (c - camPos).SqrLength();
    };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return nearness(items[a]) < nearness(items[b]); });
    litBatch.Clear();
    crowdBatch.Clear();
    crowdAboveBatch.Clear();
    // Copies that no caster at rest lies over, towards the light: no shadow in the still map can
    // reach them, so in a crowd they are lit without its taps.
    stillCasters.clear();
    if (crowd)
        for (const Item& it : items)
            if (it.still && it.castShadows) stillCasters.emplace_back(LightRect(it.lo, it.hi), it.hi.y);
    auto clearOfStill = [&](const Item& it) {
        const PixelRect r = LightRect(it.lo, it.hi);
        // A little of height to spare: creepers are drawn a little off their pose.
        return std::none_of(stillCasters.begin(), stillCasters.end(),
                            [&](const auto& c) { return c.second > it.lo.y - 0.25f && c.first.Overlaps(r); });
    };
    // Faces turned away from the camera are culled (the camera is always a perspective one).
    const Facing eye{true, camPos};
    for (size_t i : order) {
        const Item& it = items[i];
        const MeshLevel level = !crowd || it.outlined ? MeshLevel::Own
                                : it.speed > FAST_PX_PER_FRAME ? MeshLevel::Fast
                                                               : MeshLevel::Crowd;
        Batch& b = level == MeshLevel::Own ? litBatch : clearOfStill(it) ? crowdAboveBatch : crowdBatch;
        GLsizei first = b.AddLit(*it.mesh, it.model, it.tint, level, &eye);
        (level == MeshLevel::Own ? mb.tris : &b == &crowdAboveBatch ? mb.aboveTris : mb.crowdTris) +=
            static_cast<int>(b.indices.size() - static_cast<size_t>(first)) / 3;
        mb.crowdInstances += level != MeshLevel::Own ? 1 : 0;
        mb.fastInstances += level == MeshLevel::Fast ? 1 : 0;
    }
    // Blended copies back to front, in one batch: a draw keeps its triangles' order.
    order.clear();
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].still && items[i].blended && InView(items[i])) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items[a].viewDepth > items[b].viewDepth; });
    blendBatch.Clear();
    for (size_t i : order) {
        GLsizei first = blendBatch.AddLit(*items[i].mesh, items[i].model, items[i].tint, MeshLevel::Own, &eye);
        mb.blendTris += static_cast<int>(blendBatch.indices.size() - static_cast<size_t>(first)) / 3;
    }
}

void SceneRenderer::Impl::DrawMoving(const RenderSettings& rs, bool stillMap, bool movingMap)
{
    const MovingBatches& mb = movingBatches;
    stats.crowdInstances += mb.crowdInstances;
    stats.fastInstances += mb.fastInstances;
    if (litBatch.Empty() && crowdBatch.Empty() && crowdAboveBatch.Empty() && blendBatch.Empty()) return;
    stats.movingTriangles += mb.tris + mb.crowdTris + mb.aboveTris + mb.blendTris;
    UseLit(rs, stillMap, movingMap);
    DrawBatch(litBatch, mb.tris);
    // The crowd's copies in motion with fewer shadow taps: motion hides the coarser filter. Those
    // above the rest first: they are the nearer.
    if (!crowdAboveBatch.Empty()) {
        UseLit(rs, false, movingMap, true);
        DrawBatch(crowdAboveBatch, mb.aboveTris);
        // Rasterised by the driver's threads while this one works through the rest's vertices.
        if (!crowdBatch.Empty()) glFlush();
    }
    if (!crowdBatch.Empty()) {
        UseLit(rs, stillMap, movingMap, true);
        DrawBatch(crowdBatch, mb.crowdTris);
    }
    if (!blendBatch.Empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawBatch(blendBatch, mb.blendTris);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void SceneRenderer::Impl::DrawDirect(const RenderSettings& rs)
{
    // Everything counts as moving: drawn straight into the frame, shadows from one map.
    for (Item& it : items) it.still = false;
    const bool movingMap = rs.shadows && !rs.overlay &&
                           std::any_of(items.begin(), items.end(), [](const Item& it) { return it.castShadows; });
    if (movingMap) DrawShadowMap(movingShadow, false, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    if (rs.overlay) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        const Color& clear = rs.floorEdgeColor;
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glActiveTexture(GL_TEXTURE0 + STILL_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0 + MOVING_SHADOW_UNIT);
    glBindTexture(GL_TEXTURE_2D, movingMap ? movingShadow.tex : 0);
    glActiveTexture(GL_TEXTURE0 + LAYER_DEPTH_UNIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    if (!rs.overlay && rs.floor) {
        DrawFloor(rs, false, movingMap);
        // Contact shadows on the bare floor, before what lies on it, as in the still layer.
        if (rs.contactShadows) DrawBlobs(rs, false, nullptr);
    }
    BatchMoving();
    DrawMoving(rs, false, movingMap);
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
    ++stats.drawCalls;
    stats.triangles += 2 * static_cast<int>(sparkles.size());
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sparkles.size()));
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
    RasterClock raster;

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
        raster.Mark("3d");
        if (uiPass) uiPass(width, height);
        raster.Mark("ui");
        raster.Report(im.frame);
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

    double clock = ThreadCpuMs();
    auto lap = [&clock](double& into) {
        const double now = ThreadCpuMs();
        into += now - clock;
        clock = now;
    };
    im.Gather(scene, *camera);
    im.BuildLighterMeshes();
    im.ComputeLight(*camera, rs);
    im.MarkOutlined(scene);
    lap(im.stats.prepareMs);
    if (rs.overlay) {
        im.DrawDirect(rs);
        lap(im.stats.movingMs);
        finish();
        return;
    }
    im.FindPlayArea(scene);

    // The still layer: drawn again whole when what it was drawn with has changed.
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
    const bool useLayer = rs.cacheStill && im.layer.Ensure(width, height, rs.stillLayerSamples);
    if (!useLayer) {
        // No layer wanted or to be had: everything is drawn straight into the frame.
        im.layerMembers.clear();
        im.layerValid = false;
        im.DrawDirect(rs);
        lap(im.stats.movingMs);
    } else {
        im.Classify(true, !(key == im.layerKey));
        im.layerKey = key;
        im.UpdateLayer(rs);
        raster.Mark("layer");
        im.CompositeLayer();
        raster.Mark("composite");
        for (const Item& it : im.items) im.stats.stillInstances += it.still ? 1 : 0;
        lap(im.stats.layerMs);

        // What moves: its own shadow map, its shadows on the layer, its contact shadows, itself.
        const bool anyMoving = std::any_of(im.items.begin(), im.items.end(), [](const Item& it) { return !it.still; });
        const bool stillMap = rs.shadows && !im.layerMembers.empty();
        const bool movingMap = rs.shadows && std::any_of(im.items.begin(), im.items.end(), [&](const Item& it) {
                                   return !it.still && it.castShadows && im.InLight(it);
                               });
        // The moving copies' batches are put together on a worker meanwhile: the driver's vertex
        // work for the shadow map and the passes before them keeps this thread busy.
        if (anyMoving) im.StartBatching([&im] { im.BatchMoving(); });
        // A crowd in motion (the drop) casts with its coarser casters, but for what is looked at.
        im.crowdCasters = std::count_if(im.items.begin(), im.items.end(), [](const Item& it) { return !it.still; }) > CROWD;
        if (movingMap) im.DrawShadowMap(im.movingShadow, false, nullptr);
        im.crowdCasters = false;
        raster.Mark("shadowmap");
        glBindFramebuffer(GL_FRAMEBUFFER, im.target);
        glViewport(im.vx, im.vy, im.vw, im.vh);
        glActiveTexture(GL_TEXTURE0 + STILL_SHADOW_UNIT);
        glBindTexture(GL_TEXTURE_2D, stillMap ? im.stillShadow.tex : 0);
        glActiveTexture(GL_TEXTURE0 + MOVING_SHADOW_UNIT);
        glBindTexture(GL_TEXTURE_2D, movingMap ? im.movingShadow.tex : 0);
        glActiveTexture(GL_TEXTURE0 + LAYER_DEPTH_UNIT);
        glBindTexture(GL_TEXTURE_2D, im.layer.depth);
        glActiveTexture(GL_TEXTURE0);
        if (movingMap) {
            // A crowd in motion (the drop) lays its shadows with half the taps, as its copies
            // are lit: motion hides the coarser filter, and the pass covers most of the board.
            im.crowdShadows = std::count_if(im.items.begin(), im.items.end(), [](const Item& it) { return !it.still; }) > CROWD;
            im.LayMovingShadows(rs);
            im.crowdShadows = false;
            raster.Mark("shadows");
        }
        if (anyMoving) {
            // Contact shadows on the floor lie under the copies: drawn after the opaque ones, the
            // parts those cover fail the depth test before they are shaded. A see-through copy
            // must find them already there.
            const bool contact = rs.floor && rs.contactShadows;
            const bool blobsLast = std::none_of(im.items.begin(), im.items.end(), [](const Item& it) { return !it.still && it.blended; });
            if (contact) {
                if (!blobsLast) im.DrawBlobs(rs, false, nullptr);
                im.DrawRaisedBlobs(rs);
                raster.Mark("blobs");
            }
            // A software driver rasterises what it was given only when told to flush: the shadows
            // laid so far are then drawn by its threads while this thread works out the copies.
            glFlush();
            im.WaitBatching();
            im.DrawMoving(rs, stillMap, movingMap);
            raster.Mark("copies");
            if (contact && blobsLast) {
                im.DrawBlobs(rs, false, nullptr);
                raster.Mark("floor blobs");
            }
        }
        lap(im.stats.movingMs);
    }

    im.DrawOutlines(scene, rs);
    raster.Mark("outlines");
    im.DrawSparkles(scene, *camera, camera->cullingMask());
    lap(im.stats.outlineMs);

    std::string err = gl::TakeGlError();
    if (!err.empty()) {
        static int reported = 0;
        if (reported++ < 5) Log::Error("Renderer: the frame's drawing failed: " + err);
    }
    finish();
}

}  // namespace engine::render
