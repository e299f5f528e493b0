// One drawn frame of the largest built-in board (level 75, 90 pairs) on the real main scene, drawn
// offscreen at the window's 540×960 with the interface over it: at rest with the held object moving
// (the common case), with every copy moving (the drop), and with the still layer drawn again (the
// frame after a pick or a match). Each iteration ends with glFinish, so with a software driver
// (llvmpipe) the time includes the rasterising. Counters: draw calls, triangles, copies, meshes.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/GameRenderer.h"
#include "app/Profile.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "framework/ExtensionMethods.h"
#include "scenes/GameScenes.h"
#include "screens/Constant.h"
#include "screens/StateManager.h"

namespace {

constexpr int W = 540, H = 960;

/// A player at level 75 in the middle of the level: the pile dropped and asleep, one object held
/// with its outline grown.
struct Board {
    std::string dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PointerScript> pointer;
    GameManager* gm = nullptr;

    Board()
    {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        char tmpl[] = "/tmp/duomira-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::EngineOptions o;
        o.dataDir = dir;
        o.seed = 5;
        engine::Screen::SetSize(W, H);
        engine = std::make_unique<engine::Engine>(o);
        AFramework::ExtensionMethods::SeedRng(5);
        pointer = std::make_unique<engine::PointerScript>(*engine);
        app::StartProfileAtLevel(75);
        scenes::RegisterGameScenes();
        engine->scenes().LoadScene(Constant::SplashSceneIndex);
        engine->RunUntil([&] {
            auto* sm = engine->scene().FindObjectOfType<StateManager>();
            return sm && sm->CurrentStateName() == "Home" && !sm->IsBusy();
        }, 30);
        gm = engine->scene().FindObjectOfType<GameManager>();
        engine->scene().FindObjectOfType<StateManager>()->LoadState("Game");
        gm->OnPlayClicked();
        engine->RunUntil([&] { return gm->currentState == GameManager::GamePlayState::play && !gm->isSpawning; }, 30);
        engine->RunFor(4);
        // Hold one object, as a player does most of the time.
        if (!gm->dragableObjects.empty()) {
            engine::Vec3 s = gm->CameraMain->WorldToScreenPoint(gm->dragableObjects.front()->transform().position());
            pointer->Press({s.x, s.y}).MoveTo({s.x + 40, s.y + 40}, 10);
            engine->RunFor(1);
        }
    }
    ~Board()
    {
        pointer.reset();
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

/// The board, a context and a target, made once for every benchmark.
struct Fixture {
    Board board;
    std::unique_ptr<engine::render::OffscreenContext> context;
    std::unique_ptr<engine::render::OffscreenTarget> msaa, plain;
    std::unique_ptr<app::GameRenderer> renderer;
    bool ok = false;

    Fixture()
    {
        std::string why;
        context = engine::render::OffscreenContext::Create(&why);
        if (!context) {
            std::fprintf(stderr, "no offscreen context: %s\n", why.c_str());
            return;
        }
        msaa = std::make_unique<engine::render::OffscreenTarget>();
        plain = std::make_unique<engine::render::OffscreenTarget>();
        renderer = std::make_unique<app::GameRenderer>();
        ok = msaa->Resize(W, H, 4) && plain->Resize(W, H, 1) && renderer->Init();
        std::fprintf(stderr, "renderer: %s, %d samples\n", context->rendererName().c_str(), msaa->samples());
    }
    ~Fixture()
    {
        if (context) context->MakeCurrent();
        renderer.reset();
        msaa.reset();
        plain.reset();
    }
};

Fixture& Shared()
{
    static Fixture f;
    return f;
}

enum class Mode {
    AtRest,        ///< the pile still, the held object moving: the still layer copied, the rest drawn
    AllMoving,     ///< every copy drawn every frame, as while the pile drops and settles
    Rebuilding,    ///< the still layer drawn again every frame (the frame after a pick or a match)
};

void Frame(benchmark::State& state, Mode mode, bool multisampled, bool withInterface)
{
    Fixture& f = Shared();
    if (!f.ok) {
        state.SkipWithError("no offscreen OpenGL ES 3.0 context");
        return;
    }
    engine::render::OffscreenTarget& target = multisampled ? *f.msaa : *f.plain;
    engine::Scene& scene = engine::Scene::Active();
    engine::render::SceneRenderer& sr = f.renderer->scene();
    sr.settings.cacheStill = mode != Mode::AllMoving;
    GameManager* gm = f.board.gm;
    engine::Transform* held = gm->CurrentDragableObject() ? &gm->CurrentDragableObject()->transform() : nullptr;
    const engine::Vec3 heldAt = held ? held->position() : engine::Vec3{};
    float t = 0;
    auto draw = [&] {
        if (held) {
            // The held object circles over the pile, as under a finger.
            t += 0.05f;
            held->SetPosition(heldAt + engine::Vec3{std::cos(t), 0, std::sin(t)} * 2.0f);
        }
        if (mode == Mode::Rebuilding) sr.InvalidateStillLayer();
        target.Bind();
        if (withInterface)
            f.renderer->Render(W, H);
        else
            sr.Render(scene, engine::Camera::Main(), W, H);
        glFinish();
    };
    auto savedUi = sr.uiPass;
    if (!withInterface) sr.uiPass = nullptr;
    for (int i = 0; i < 40; ++i) draw();  // meshes uploaded, the resting copies in the still layer
    int builds = 0;
    for (auto _ : state) {
        draw();
        builds += sr.stats().layerBuilds;
    }
    sr.uiPass = savedUi;
    if (held) held->SetPosition(heldAt);
    const auto& s = sr.stats();
    state.counters["draw_calls_3d"] = s.drawCalls;
    if (withInterface) {
        state.counters["draw_calls_ui"] = f.renderer->uiStats().drawCalls;
        state.counters["draw_calls"] = s.drawCalls + f.renderer->uiStats().drawCalls;
    }
    state.counters["triangles"] = s.triangles;
    state.counters["objects"] = s.instances;
    state.counters["from_still_layer"] = s.stillInstances;
    state.counters["layer_builds"] = benchmark::Counter(builds, benchmark::Counter::kAvgIterations);
    state.counters["meshes"] = s.meshGroups;
    state.counters["outlines"] = s.outlines;
}

void BM_Level75Frame(benchmark::State& state) { Frame(state, Mode::AtRest, true, true); }
void BM_Level75FrameAllThreads(benchmark::State& state) { Frame(state, Mode::AtRest, true, true); }
void BM_Level75Frame3DOnly(benchmark::State& state) { Frame(state, Mode::AtRest, true, false); }
void BM_Level75FrameNoMultisampling(benchmark::State& state) { Frame(state, Mode::AtRest, false, true); }
void BM_Level75FrameEverythingMoving(benchmark::State& state) { Frame(state, Mode::AllMoving, true, true); }
void BM_Level75FrameEverythingMovingAllThreads(benchmark::State& state) { Frame(state, Mode::AllMoving, true, true); }
void BM_Level75FrameEverythingMovingNoMultisampling(benchmark::State& state) { Frame(state, Mode::AllMoving, false, true); }
void BM_Level75FrameRebuildingTheStillLayer(benchmark::State& state) { Frame(state, Mode::Rebuilding, true, true); }

// Wall time is what a frame costs the player; the thread's CPU time is the game's own share, and
// the process's (AllThreads) adds the software driver's rasterising threads. Medians of 5 runs.
#define DUO_FRAME_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true)
DUO_FRAME_BENCH(BM_Level75Frame);
DUO_FRAME_BENCH(BM_Level75FrameAllThreads)->MeasureProcessCPUTime();
DUO_FRAME_BENCH(BM_Level75Frame3DOnly);
DUO_FRAME_BENCH(BM_Level75FrameNoMultisampling);
DUO_FRAME_BENCH(BM_Level75FrameEverythingMoving);
DUO_FRAME_BENCH(BM_Level75FrameEverythingMovingAllThreads)->MeasureProcessCPUTime();
DUO_FRAME_BENCH(BM_Level75FrameEverythingMovingNoMultisampling);
DUO_FRAME_BENCH(BM_Level75FrameRebuildingTheStillLayer);

}  // namespace
