// The balancing simulator's speed: game seconds a simulated player plays per wall second on one
// core (levels 40 and 75, each run a process of its own as the simulator runs it), and the
// throughput of a sweep against the number of jobs.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Simulate.h"
#include "tools/JobPool.h"
#include "tools/RunRecord.h"
#include "tools/SkillProfile.h"

namespace {

const tools::SkillProfile& Average() { return tools::SkillPresets()[1]; }

/// Plays `count` runs of `level` with `jobs` at once; sums their game and wall seconds.
void Sweep(int level, int count, int jobs, double& gameSeconds, double& runSeconds, int& failed)
{
    gameSeconds = runSeconds = 0;
    failed = 0;
    tools::RunInChildren(
        count, jobs,
        [&](int run) {
            std::string error;
            auto r = app::PlayOneLevel(level, Average(), run, tools::RunSeed(1, level, "average", run), "", error,
                                       app::PairSearchThreadsPerRun(jobs));
            return r ? tools::ToCsv(*r) : std::string();
        },
        [&](const tools::JobOutcome& out) {
            std::string error;
            auto r = tools::FromCsv(out.output, error);
            if (!out.ok || !r) {
                ++failed;
                return;
            }
            gameSeconds += r->gameTime;
            runSeconds += r->wallTime;
        },
        900);
}

void BM_SimulatedLevelOnOneCore(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double game = 0, wall = 0;
        int failed = 0;
        Sweep(level, 2, 1, game, wall, failed);
        state.counters["level_game_seconds"] = game / 2;
        // Wall time of the whole run: start-up, the screens before the level and the level itself.
        state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
        state.counters["failed"] = failed;
    }
}
BENCHMARK(BM_SimulatedLevelOnOneCore)->Arg(40)->Arg(75)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SweepThroughputByJobs(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    const int runs = 2 * jobs;  // two rounds of runs, so every job stays busy
    for (auto _ : state) {
        double game = 0, wall = 0;
        int failed = 0;
        const double start = tools::WallSeconds();
        Sweep(20, runs, jobs, game, wall, failed);
        const double elapsed = tools::WallSeconds() - start;
        state.counters["runs_per_wall_s"] = runs / elapsed;
        state.counters["game_s_per_wall_s"] = game / elapsed;
        state.counters["failed"] = failed;
    }
}
BENCHMARK(BM_SweepThroughputByJobs)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
