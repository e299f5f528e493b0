// One tweens phase of a frame with 1,000 position tweens running (looping, so none ends).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace engine::tween;

// Counts heap allocations, so the steady state can be shown to make none. The replaced operators
// pair malloc with free themselves, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n)
{
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void BM_TweenUpdate1000Moves(benchmark::State& state)
{
    TweenManager manager;
    TweenManager::SetCurrent(&manager);
    Scene scene;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = scene.CreateGameObject("cube")->transform();
        t.SetLocalPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
        DOMove(t, t.localPosition() + Vec3{0, 2, 0}, 0.5f + 0.001f * static_cast<float>(i))
            .SetEase(Ease::OutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
    manager.Update(1 / 60.0f, 1 / 60.0f);  // start-up reads happen here, outside the timing
    long before = g_allocations.load();
    for (auto _ : state) {
        manager.Update(1 / 60.0f, 1 / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_update"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["tweens"] = static_cast<double>(manager.TotalPlayingTweens());
    TweenManager::SetCurrent(nullptr);
}
BENCHMARK(BM_TweenUpdate1000Moves)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same with a sequence per object (a move then a punch), the shape most game animations take.
static void BM_TweenUpdate1000Sequences(benchmark::State& state)
{
    TweenManager manager;
    TweenManager::SetCurrent(&manager);
    Scene scene;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = scene.CreateGameObject("cube")->transform();
        DOTween::Sequence()
            .Append(DOMove(t, {1, 2, 3}, 0.5f))
            .Append(DOPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.3f))
            .SetLoops(-1);
    }
    for (int i = 0; i < 60; ++i) manager.Update(1 / 60.0f, 1 / 60.0f);  // one whole loop: every child started
    long before = g_allocations.load();
    for (auto _ : state) {
        manager.Update(1 / 60.0f, 1 / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_update"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
    TweenManager::SetCurrent(nullptr);
}
BENCHMARK(BM_TweenUpdate1000Sequences)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
