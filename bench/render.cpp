// Frames of the largest built-in board (level 75, 90 pairs) on the real main scene, each a whole
// engine frame (input, physics, the game's own steps, tweens) drawn offscreen at the window's
// 540×960 with the interface over it, multisampled as the window is, and ended with glFinish so a
// software driver (llvmpipe) has rasterised it. The CPU column is the main thread's CPU time of a
// frame (the driver's rasterising threads are not in it); render_cpu_ms is the drawing's share,
// ui_cpu_ms the interface's part of that and sim_cpu_ms what is not drawing.
//
//   Level75Rest      the pile at rest, one object held and moving (most of a level)
//   Level75Drop      the frames of the pile drop, from Play until the pile lies still
//   Level75Match     the frames from letting go over the twin until the pair has popped
//   Level75Autoplay  a whole level played by the built-in player: the worst frame of each kind
//
// Counters: draw_calls (3D + interface, the last frame's or the worst), worst_* over the run.
// With DUO_RENDER_SHOTS=DIR it also writes pictures there: held objects of several colours with
// their outline, a wrong candidate's outline, frames of the drop and one after a match.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameRenderer.h"
#include "app/Profile.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PngFile.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "framework/ExtensionMethods.h"
#include "scenes/GameScenes.h"
#include "screens/Constant.h"
#include "screens/StateManager.h"

namespace {

constexpr int W = 540, H = 960;

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

/// What one frame cost.
struct FrameCost {
    double cpuMs = 0;        ///< the main thread, the whole frame
    double renderCpuMs = 0;  ///< the main thread, drawing only (the interface included)
    double uiCpuMs = 0;      ///< the main thread, the interface's share of the drawing
    int drawCalls = 0;       ///< 3D and interface
    int layerBuilds = 0;
    int layerAdded = 0;  ///< copies drawn onto the still layer as they joined
    engine::render::FrameStats scene;  ///< what the 3D pass drew
    engine::FrameProfile sim;          ///< the frame's phases (only while tracing)
};

/// DUO_RENDER_TRACE=MS prints every frame that costs more than MS of CPU, with what it drew.
double TraceAboveMs()
{
    static const double ms = [] {
        const char* v = std::getenv("DUO_RENDER_TRACE");
        return v && *v ? std::atof(v) : -1.0;
    }();
    return ms;
}

void Trace(const char* kind, const FrameCost& c)
{
    if (TraceAboveMs() < 0 || c.cpuMs <= TraceAboveMs()) return;
    const auto& s = c.scene;
    std::fprintf(stderr,
                 "%s: cpu %.2f render %.2f (prepare %.2f layer %.2f moving %.2f outlines %.2f ui %.2f) | calls %d | copies %d "
                 "still %d crowd %d outlines %d | tris moving %d layer %d | layer rects %d redrawn %d crept %d added %d\n",
                 kind, c.cpuMs, c.renderCpuMs, s.prepareMs, s.layerMs, s.movingMs, s.outlineMs, c.uiCpuMs, c.drawCalls,
                 s.instances, s.stillInstances, s.crowdInstances, s.outlines, s.movingTriangles, s.layerTriangles,
                 s.layerRects, s.layerRedrawn, s.layerCrept, s.layerAdded);
    using P = engine::FrameProfile;
    const auto& ph = c.sim.phaseMs;
    const auto& pa = c.sim.partMs;
    std::fprintf(stderr,
                 "  sim %.2f: steps %d input %.2f ui %.2f starts %.2f fixed %.2f physics %.2f (prepare %.2f broad %.2f narrow "
                 "%.2f islands %.2f solver %.2f integrate %.2f writeback %.2f contacts %.2f) update %.2f routines %.2f "
                 "tweens %.2f late %.2f destroyed %.2f loads %.2f\n",
                 c.cpuMs - c.renderCpuMs, c.sim.fixedSteps, ph[P::Input], ph[P::Interface], ph[P::Starts], ph[P::FixedHooks],
                 ph[P::Physics], pa[P::Prepare], pa[P::Broadphase], pa[P::Narrowphase], pa[P::Islands], pa[P::Solver],
                 pa[P::Integrate], pa[P::WriteBack], pa[P::Contacts], ph[P::Update], ph[P::Routines], ph[P::Tweens],
                 ph[P::LateUpdate], ph[P::Destroyed], ph[P::SceneLoads]);
}

/// The game at level 75 with a GL context, drawing every frame it runs into an offscreen target.
struct Game {
    std::string dir;
    std::unique_ptr<engine::render::OffscreenContext> context;
    std::unique_ptr<engine::render::OffscreenTarget> target;
    std::unique_ptr<app::GameRenderer> renderer;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PointerScript> pointer;
    GameManager* gm = nullptr;
    StateManager* sm = nullptr;
    bool ok = false;
    std::string why;
    FrameCost last;

    Game()
    {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        context = engine::render::OffscreenContext::Create(&why);
        if (!context) return;
        target = std::make_unique<engine::render::OffscreenTarget>();
        renderer = std::make_unique<app::GameRenderer>();
        if (!target->Resize(W, H, 4) || !renderer->Init()) {
            why = "the offscreen target or the renderer could not be made";
            return;
        }
        std::fprintf(stderr, "renderer: %s, %d samples\n", context->rendererName().c_str(), target->samples());
        target->Bind();
        renderer->WarmUp(W, H);  // as the game does while it loads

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
        GameData::FirstSplash();  // a returning player: no welcome panel waits for a tap
        scenes::RegisterGameScenes();
        engine->scenes().LoadScene(Constant::SplashSceneIndex);
        engine->RunUntil([&] {
            sm = engine->scene().FindObjectOfType<StateManager>();
            return sm && sm->CurrentStateName() == "Home" && !sm->IsBusy();
        }, 60);
        {
            auto ui = renderer->scene().uiPass;
            renderer->scene().uiPass = [this, ui](int w, int h) {
                double t0 = ThreadCpuMs();
                ui(w, h);
                last.uiCpuMs = ThreadCpuMs() - t0;
            };
        }
        // Drawn from the home screen on: the splash is no part of a level.
        engine->renderHook = [this] {
            target->Bind();
            double t0 = ThreadCpuMs();
            renderer->Render(W, H);
            glFinish();
            last.renderCpuMs = ThreadCpuMs() - t0;
            last.drawCalls = renderer->stats().drawCalls + renderer->uiStats().drawCalls;
            last.layerBuilds = renderer->stats().layerBuilds;
            last.layerAdded = renderer->stats().layerAdded;
            last.scene = renderer->stats();
        };
        // A player sees the home screen before the first level: its frames draw the interface
        // for the first time and take the letters the font renders ahead, as in the game.
        for (int i = 0; i < 60; ++i) engine->RunFrame();
        gm = engine->scene().FindObjectOfType<GameManager>();
        if (!gm || !sm) {
            why = "the game did not reach its home screen";
            return;
        }
        ok = true;
    }
    ~Game()
    {
        if (context) context->MakeCurrent();
        pointer.reset();
        engine.reset();
        renderer.reset();
        target.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    FrameCost Frame()
    {
        last = {};
        if (TraceAboveMs() >= 0) engine::FrameProfile::SetCurrent(&last.sim);
        double t0 = ThreadCpuMs();
        engine->RunFrame();
        last.cpuMs = ThreadCpuMs() - t0;
        engine::FrameProfile::SetCurrent(nullptr);
        return last;
    }

    bool Playing() const { return gm->currentState == GameManager::GamePlayState::play && !gm->isComplete; }

    /// From the home screen, or from a level in any state, to a new level 75 whose pile has not
    /// dropped yet.
    void NewLevel()
    {
        pointer->Clear();
        if (sm->CurrentStateName() == "Home") {
            // A popup the home screen opened (an offer) would stay over the board and take presses.
            sm->ExitPopUpAll();
            sm->LoadState("Game");
            gm->OnPlayClicked();
        } else {
            sm->ExitPopUpAll();
            gm->OnRestart();
            gm->StartNewLevel();
        }
    }

    /// The drop is over when the player may touch and no copy has moved for a while.
    bool Dropping() const
    {
        if (gm->isSpawning || gm->currentState != GameManager::GamePlayState::play) return true;
        const auto& s = renderer->stats();
        return s.stillInstances < s.instances - 1;
    }

    /// Screen positions of a pair the player can see: the first object and its twin.
    bool FindPair(engine::Vec2& a, engine::Vec2& b) const
    {
        engine::Camera* cam = engine::Camera::Main();
        if (!cam) return false;
        std::vector<DragableObject*> live;
        for (DragableObject* d : gm->dragableObjects)
            if (d && !d->isMatching && d->gameObject()->activeInHierarchy()) live.push_back(d);
        for (size_t i = 0; i < live.size(); ++i)
            for (size_t j = i + 1; j < live.size(); ++j) {
                if (live[i]->gameObject()->name() != live[j]->gameObject()->name()) continue;
                engine::Vec3 sa = cam->WorldToScreenPoint(live[i]->transform().position());
                engine::Vec3 sb = cam->WorldToScreenPoint(live[j]->transform().position());
                auto inside = [](const engine::Vec3& s) { return s.z > 0 && s.x > 40 && s.y > 200 && s.x < W - 40 && s.y < H - 200; };
                if (!inside(sa) || !inside(sb)) continue;
                // Both in sight: a press on a covered one would pick up what covers it.
                auto onTop = [&](const DragableObject* d, const engine::Vec3& s) {
                    engine::physics::RaycastHit hit;
                    return engine::physics::Physics::Raycast(cam->ScreenPointToRay({s.x, s.y}), hit, 40, gm->layerMask) &&
                           hit.gameObject() == d->gameObject();
                };
                if (!onTop(live[i], sa) || !onTop(live[j], sb)) continue;
                a = {sa.x, sa.y};
                b = {sb.x, sb.y};
                return true;
            }
        return false;
    }
};

Game& Shared()
{
    static Game g;
    return g;
}

/// The worst and the sum of what frames cost.
struct Tally {
    const char* name = nullptr;  ///< the frames' kind, for the trace
    int frames = 0;
    double cpuSum = 0, renderSum = 0, worstCpu = 0, worstRender = 0, worstUi = 0, worstSim = 0;
    int worstDrawCalls = 0, layerBuilds = 0, layerAdded = 0;
    void Add(const FrameCost& c)
    {
        if (name) Trace(name, c);
        ++frames;
        cpuSum += c.cpuMs;
        renderSum += c.renderCpuMs;
        worstCpu = std::max(worstCpu, c.cpuMs);
        worstRender = std::max(worstRender, c.renderCpuMs);
        worstUi = std::max(worstUi, c.uiCpuMs);
        worstSim = std::max(worstSim, c.cpuMs - c.renderCpuMs);
        worstDrawCalls = std::max(worstDrawCalls, c.drawCalls);
        layerBuilds += c.layerBuilds;
        layerAdded += c.layerAdded;
    }
    void Report(benchmark::State& state, const std::string& prefix = "") const
    {
        if (frames == 0) return;
        state.counters[prefix + "frames"] = frames;
        state.counters[prefix + "cpu_ms"] = cpuSum / frames;
        state.counters[prefix + "render_cpu_ms"] = renderSum / frames;
        state.counters[prefix + "worst_cpu_ms"] = worstCpu;
        state.counters[prefix + "worst_render_cpu_ms"] = worstRender;
        state.counters[prefix + "worst_ui_cpu_ms"] = worstUi;
        // Outside drawing: physics, the game's hooks, routines, tweens, the interface's input.
        state.counters[prefix + "sim_cpu_ms"] = (cpuSum - renderSum) / frames;
        state.counters[prefix + "worst_sim_cpu_ms"] = worstSim;
        state.counters[prefix + "worst_draw_calls"] = worstDrawCalls;
        state.counters[prefix + "layer_builds"] = layerBuilds;
        state.counters[prefix + "layer_added"] = layerAdded;
    }
};

bool Ready(benchmark::State& state, Game& g)
{
    if (g.ok) return true;
    state.SkipWithError(("no game to draw: " + g.why).c_str());
    return false;
}

/// Starts a level and runs it until its pile lies still.
void DropAndSettle(Game& g, Tally* tally)
{
    g.NewLevel();
    for (int i = 0; i < 1200 && g.Dropping(); ++i) {
        FrameCost c = g.Frame();
        if (tally) tally->Add(c);
    }
}

/// Pictures for looking at the outline and the held object's shadow (not timed).
void WriteShots(Game& g, const std::string& dir)
{
    auto save = [&](const std::string& name) {
        std::vector<std::uint8_t> rgba;
        if (g.target->ReadPixels(rgba)) engine::render::WritePng(dir + "/render-" + name + ".png", W, H, rgba);
    };
    g.NewLevel();
    for (int i = 0; i < 70; ++i) g.Frame();
    save("drop");
    // The pile landing and settling: most copies in motion, slowly.
    for (int i = 0; i < 60; ++i) g.Frame();
    save("drop-landing");
    for (int i = 0; i < 60; ++i) g.Frame();
    save("drop-settling");
    DropAndSettle(g, nullptr);
    for (int i = 0; i < 30; ++i) g.Frame();
    save("rest");
    // Hold objects of different templates in turn; for the last, rest over another one too.
    engine::Camera* cam = engine::Camera::Main();
    std::vector<std::string> seen;
    int shots = 0;
    for (size_t k = 0; k < g.gm->dragableObjects.size() && shots < 5; k += 7) {
        DragableObject* d = g.gm->dragableObjects[k];
        const std::string name = d->gameObject()->name();
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        engine::Vec3 s = cam->WorldToScreenPoint(d->transform().position());
        if (s.x < 60 || s.x > W - 60 || s.y < 260 || s.y > H - 260) continue;
        seen.push_back(name);
        g.pointer->Press({s.x, s.y}).Rest(2).MoveTo({s.x + 30, s.y + 20}, 10);
        for (int i = 0; i < 50; ++i) g.Frame();
        save("held-" + std::to_string(++shots) + "-" + name);
        if (shots == 3) {
            // Over an object of another template: the wrong candidate's red outline.
            for (DragableObject* o : g.gm->dragableObjects) {
                if (o == d || o->gameObject()->name() == name) continue;
                engine::Vec3 t = cam->WorldToScreenPoint(o->transform().position());
                if (t.x < 80 || t.x > W - 80 || t.y < 300 || t.y > H - 300) continue;
                g.pointer->MoveTo({t.x, t.y}, 12).Rest(30);
                for (int i = 0; i < 44; ++i) g.Frame();
                save("candidate-" + o->gameObject()->name());
                break;
            }
        }
        g.pointer->Clear();
        g.pointer->MoveTo({s.x, s.y}, 10).Release();
        for (int i = 0; i < 90; ++i) g.Frame();
    }
    // A pair let go over its twin: the pile closing the gap.
    engine::Vec2 a, b;
    if (g.FindPair(a, b)) {
        g.pointer->Press(a).Rest(2).MoveTo(b, 20);
        while (!g.pointer->Done()) g.Frame();
        g.pointer->Release();
        for (int i = 0; i < 30; ++i) g.Frame();
        save("match");
        for (int i = 0; i < 90; ++i) g.Frame();  // the pair gone, the pile at rest again
    }
}

void BM_Level75Rest(benchmark::State& state)
{
    Game& g = Shared();
    if (!Ready(state, g)) return;
    static bool shotsTaken = false;
    if (const char* dir = std::getenv("DUO_RENDER_SHOTS"); dir && !shotsTaken) {
        shotsTaken = true;
        WriteShots(g, dir);
    }
    if (!g.Playing() || g.Dropping()) DropAndSettle(g, nullptr);
    engine::Vec2 a, b;
    if (!g.FindPair(a, b)) {
        state.SkipWithError("no pair in sight");
        return;
    }
    // Hold one object and circle with it over the pile, as under a finger.
    g.pointer->Press(a).Rest(2);
    for (int i = 0; i < 40; ++i) g.Frame();  // the held object lifted, the rest back in the still layer
    if (!g.gm->CurrentDragableObject()) {
        state.SkipWithError("the press picked nothing up");
        return;
    }
    Tally t{"rest"};
    float phase = 0;
    for (auto _ : state) {
        phase += 0.08f;
        g.pointer->MoveTo(a + engine::Vec2{std::cos(phase), std::sin(phase)} * 60.0f, 1);
        t.Add(g.Frame());
    }
    g.pointer->Clear();
    g.pointer->Release();
    g.Frame();
    t.Report(state);
    state.counters["draw_calls"] = g.last.drawCalls;
}

void BM_Level75Drop(benchmark::State& state)
{
    Game& g = Shared();
    if (!Ready(state, g)) return;
    Tally t{"drop"};
    g.NewLevel();
    for (auto _ : state) {
        if (!g.Dropping()) {
            state.PauseTiming();
            g.NewLevel();
            state.ResumeTiming();
        }
        t.Add(g.Frame());
    }
    t.Report(state);
}

void BM_Level75Match(benchmark::State& state)
{
    Game& g = Shared();
    if (!Ready(state, g)) return;
    Tally t{"match"};
    int remaining = 0;  // frames of the current match left to time
    int pairs = 0, missed = 0;
    size_t before = 0;  // objects on the board when the pair was let go
    for (auto _ : state) {
        if (remaining == 0) {
            state.PauseTiming();
            if (before > 0) (g.gm->dragableObjects.size() < before ? pairs : missed) += 1;
            // The next pair: picked up, carried onto its twin; timed from the release on.
            if (!g.Playing() || g.Dropping() || g.gm->dragableObjects.size() < 20) DropAndSettle(g, nullptr);
            engine::Vec2 a, b;
            if (!g.FindPair(a, b)) DropAndSettle(g, nullptr);
            if (!g.FindPair(a, b)) {
                state.SkipWithError("no pair in sight");
                break;
            }
            g.pointer->Press(a).Rest(2).MoveTo(b, 20);
            while (!g.pointer->Done()) g.Frame();
            g.pointer->Release();
            before = g.gm->dragableObjects.size();
            remaining = 60;  // a second: the flight, the pop, the pile closing the gap
            state.ResumeTiming();
        }
        t.Add(g.Frame());
        --remaining;
    }
    t.Report(state);
    state.counters["pairs"] = pairs;
    state.counters["missed_pairs"] = missed;
}

void BM_Level75Autoplay(benchmark::State& state)
{
    Game& g = Shared();
    if (!Ready(state, g)) return;
    Tally all, drop{"autoplay drop"}, rest{"autoplay rest"}, match{"autoplay match"};
    for (auto _ : state) {
        state.PauseTiming();
        if (g.Playing()) g.NewLevel();  // a whole board, from its drop on
        app::AutoPlayer player(*g.engine, *g.pointer, 1, 11);
        state.ResumeTiming();
        bool dropping = true;
        int matchFrames = 0;
        size_t objects = 0;
        for (int frame = 0; frame < 60 * 900 && !player.Done(); ++frame) {
            player.Tick();
            // What the frame shows: the drop until the pile first lies still, a match from the
            // frame a pair starts to fly for a second, the rest otherwise.
            if (!g.pointer->Done() && !g.gm->isSpawning && g.Playing()) dropping = false;
            // A matched pair leaves the board's list as it starts to fly.
            const size_t onBoard = g.gm->dragableObjects.size();
            if (onBoard < objects) matchFrames = 60;
            objects = onBoard;
            FrameCost c = g.Frame();
            all.Add(c);
            (dropping ? drop : matchFrames > 0 ? match : rest).Add(c);
            if (matchFrames > 0) --matchFrames;
        }
    }
    all.Report(state);
    drop.Report(state, "drop_");
    match.Report(state, "match_");
    rest.Report(state, "rest_");
}

#define DUO_FRAME_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()
// Counted in frames, not time: a busy machine's driver threads make frames slow to the clock
// without changing what they cost the game's thread.
DUO_FRAME_BENCH(BM_Level75Rest)->Iterations(120);
DUO_FRAME_BENCH(BM_Level75Drop)->Iterations(420);
DUO_FRAME_BENCH(BM_Level75Match)->Iterations(240);
DUO_FRAME_BENCH(BM_Level75Autoplay)->Iterations(1);

}  // namespace
