// The routines phase under load: one Tick resuming 1,000 routines that each wait one frame.
// Target: well under 0.1 ms per Tick, and no allocation per resume once running.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of the process, so the benchmark can show the steady state makes none.
// (g++ sees malloc/free inside a replaced new/delete pair as a mismatch; they are the pair here.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

Routine C_EveryFrame(long* counter)
{
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

struct Holder : Component {};

/// Runs `count` routines, each owned (spread over 100 objects) or not, and times one Tick per
/// iteration.
void RunTicks(benchmark::State& state, bool owned)
{
    constexpr int kRoutines = 1000;
    SimulatedClock clock;
    Time time;
    Scene scene;
    RoutineScheduler scheduler;
    Time::SetCurrent(&time);
    RoutineScheduler::SetCurrent(&scheduler);
    clock.BeginFrame();
    time.BeginFrame(clock.Now());

    std::vector<Holder*> owners;
    if (owned)
        for (int i = 0; i < 100; ++i) owners.push_back(scene.CreateGameObject("o")->AddComponent<Holder>());
    long counter = 0;
    for (int i = 0; i < kRoutines; ++i)
        scheduler.StartRoutine(owned ? owners[static_cast<size_t>(i) % owners.size()] : nullptr, C_EveryFrame(&counter));
    ++time.frameCount;
    scheduler.Tick();  // warm-up: the first pass settles the scheduler's tables

    const long allocationsBefore = g_allocations.load();
    const long counterBefore = counter;
    for (auto _ : state) {
        ++time.frameCount;
        scheduler.Tick();
    }
    const long allocations = g_allocations.load() - allocationsBefore;
    const auto ticks = static_cast<double>(state.iterations());
    if (counter - counterBefore != static_cast<long>(state.iterations()) * kRoutines)
        state.SkipWithError("not every routine was resumed once per Tick");
    state.counters["allocs_per_tick"] = static_cast<double>(allocations) / ticks;
    state.SetItemsProcessed(state.iterations() * kRoutines);

    scheduler.Clear();
    RoutineScheduler::SetCurrent(nullptr);
    Time::SetCurrent(nullptr);
}

void BM_TickThousandNextFrame(benchmark::State& state) { RunTicks(state, false); }
void BM_TickThousandNextFrameOwned(benchmark::State& state) { RunTicks(state, true); }

}  // namespace

BENCHMARK(BM_TickThousandNextFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TickThousandNextFrameOwned)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
