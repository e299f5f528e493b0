// The board on the real main scene, headless: frames of the largest built-in level (level 75, 90
// pairs) while its pile settles and at rest with an object being dragged, the whole pile drop,
// the pair count, the board save and whole levels (40 and 75) played by the built-in player.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/AutoPlayer.h"
#include "app/Profile.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "framework/ExtensionMethods.h"
#include "scenes/GameScenes.h"
#include "screens/Constant.h"
#include "screens/SceneLoader.h"
#include "screens/StateManager.h"

namespace {

/// A player's data folder at level 75, the game started and standing on the home screen.
struct Game {
    std::string dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PointerScript> pointer;
    GameManager* gm = nullptr;

    explicit Game(int level = 75)
    {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        char tmpl[] = "/tmp/duomira-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::EngineOptions o;
        o.dataDir = dir;
        o.seed = 5;
        engine = std::make_unique<engine::Engine>(o);
        AFramework::ExtensionMethods::SeedRng(5);
        pointer = std::make_unique<engine::PointerScript>(*engine);
        app::StartProfileAtLevel(level);
        scenes::RegisterGameScenes();
        // The first scene hands over to the splash once per process; later games start there.
        engine->scenes().LoadScene(Constant::SplashSceneIndex);
        engine->RunUntil([&] {
            // A new data folder is a first launch: the welcome panel waits for its accept.
            if (auto* loader = engine->scene().FindObjectOfType<SceneLoader>())
                if (loader->firstSplashPanel && loader->firstSplashPanel->activeInHierarchy()) loader->AcceptClicked();
            auto* sm = engine->scene().FindObjectOfType<StateManager>();
            return sm && sm->CurrentStateName() == "Home" && !sm->IsBusy();
        }, 30);
        gm = engine->scene().FindObjectOfType<GameManager>();
    }
    ~Game()
    {
        pointer.reset();
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    /// Starts the level as the home screen's Play does and runs until the pile has been dropped.
    void Play()
    {
        engine->scene().FindObjectOfType<StateManager>()->LoadState("Game");
        gm->OnPlayClicked();
        engine->RunUntil([&] { return gm->currentState == GameManager::GamePlayState::play && !gm->isSpawning; }, 30);
    }
    void Restart()
    {
        gm->OnGameToNext();
        gm->OnRestart();
        gm->StartNewLevel();
        engine->RunUntil([&] { return !gm->isSpawning; }, 30);
    }
    engine::Vec2 ScreenOf(DragableObject* d) const
    {
        engine::Vec3 s = gm->CameraMain->WorldToScreenPoint(d->transform().position());
        return {s.x, s.y};
    }
};

void BM_Level75FrameWhileSettling(benchmark::State& state)
{
    Game game;
    game.Play();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Restart();  // each round times the first second after a fresh drop
        state.ResumeTiming();
        for (int i = 0; i < 60; ++i) game.engine->RunFrame();
        frames += 60;
    }
    state.counters["objects"] = static_cast<double>(game.gm->dragableObjects.size());
    state.counters["ms_per_frame"] = benchmark::Counter(static_cast<double>(frames) / 1000.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Level75FrameWhileSettling)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level75FrameAtRestWhileDragging(benchmark::State& state)
{
    Game game;
    game.Play();
    game.engine->RunFor(5);  // the pile is asleep by now
    DragableObject* d = game.gm->dragableObjects.front();
    engine::Vec2 from = game.ScreenOf(d);
    game.pointer->Press(from);
    game.engine->RunFrames(3);
    float t = 0;
    for (auto _ : state) {
        // Keep the held object moving in a circle over the pile.
        t += 0.05f;
        engine::Vec2 p = from + engine::Vec2{std::cos(t), std::sin(t)} * 120.0f;
        game.pointer->MoveTo(p, 1);
        game.engine->RunFrame();
    }
    state.counters["awake_bodies"] = engine::physics::PhysicsWorld::Current().awakeBodyCount();
}
BENCHMARK(BM_Level75FrameAtRestWhileDragging)->Unit(benchmark::kMicrosecond);

void BM_Level75PileDrop(benchmark::State& state)
{
    Game game;
    game.Play();
    double simulated = 0;
    for (auto _ : state) {
        double t0 = game.engine->time().time;
        game.Restart();
        simulated += game.engine->time().time - t0;
    }
    state.counters["game_seconds"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Level75PileDrop)->Unit(benchmark::kMillisecond)->Iterations(5);

/// From the level's start until every body of the pile sleeps: the drop and the settling, in game
/// seconds (what the player waits) and in time taken.
void BM_Level75DropUntilAsleep(benchmark::State& state)
{
    Game game;
    game.Play();
    double simulated = 0, afterDrop = 0;
    for (auto _ : state) {
        double t0 = game.engine->time().time;
        game.Restart();
        double dropped = game.engine->time().time;
        game.engine->RunUntil([] { return engine::physics::PhysicsWorld::Current().awakeBodyCount() == 0; }, 20);
        simulated += game.engine->time().time - t0;
        afterDrop += game.engine->time().time - dropped;
    }
    state.counters["game_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["asleep_after_drop_s"] = afterDrop / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Level75DropUntilAsleep)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UpdatePairCount216(benchmark::State& state)
{
    Game game;
    game.Play();
    auto& list = game.gm->dragableObjects;
    auto saved = list;
    while (list.size() < 216) list.push_back(saved[list.size() % saved.size()]);
    for (auto _ : state) {
        game.gm->UpdatePairCount();
        benchmark::DoNotOptimize(game.gm->pairCount);
    }
    list = saved;
}
BENCHMARK(BM_UpdatePairCount216)->Unit(benchmark::kMicrosecond);

// The save taken after each match and once the pile rests: the board as JSON and one write of the
// store, on the main thread, so it must stay far below a frame.
void BM_Level75SaveAtSafePoint(benchmark::State& state)
{
    Game game;
    game.Play();
    game.engine->RunFor(5);
    for (auto _ : state) {
        state.PauseTiming();
        GameData::SaveGame("");  // an unchanged text is not written again
        state.ResumeTiming();
        game.gm->SaveAtSafePoint();
    }
    state.counters["objects"] = static_cast<double>(game.gm->dragableObjects.size());
    state.counters["bytes"] = static_cast<double>(GameData::GetGameData().size());
}
BENCHMARK(BM_Level75SaveAtSafePoint)->Unit(benchmark::kMicrosecond);

void BM_WholeLevelByTheBuiltInPlayer(benchmark::State& state)
{
    for (auto _ : state) {
        Game game(static_cast<int>(state.range(0)));
        app::AutoPlayer player(*game.engine, *game.pointer, 1, 5);
        double gameSeconds = 0;
        player.onLevelEnd = [&](const app::AutoPlayer::LevelResult& r) { gameSeconds = r.seconds; };
        auto t0 = std::chrono::steady_clock::now();
        double simStart = game.engine->time().unscaledTime;
        while (!player.Done() && game.engine->time().unscaledTime - simStart < 1200) {
            player.Tick();
            game.engine->RunFrame();
        }
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double played = game.engine->time().unscaledTime - simStart;
        state.counters["level_seconds"] = gameSeconds;
        state.counters["times_faster_than_play"] = played / wall;
        state.counters["won"] = player.won();
    }
}
// Levels 40 (39 pairs) and 75 (90 pairs, the largest of the tables): game seconds per wall second.
BENCHMARK(BM_WholeLevelByTheBuiltInPlayer)->Arg(40)->Arg(75)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
