// duomira3d simulate: plays a range of levels with simulated players of several skills, many runs
// each, every run a fresh profile at its level in a process of its own, and writes results.csv and
// report.html. `--merge` joins the results of shards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/RunRecord.h"
#include "tools/SkillProfile.h"

namespace engine {
class Engine;
}

namespace app {

struct SimulateOptions {
    int firstLevel = 0, lastLevel = 0;
    int runs = 10;
    std::string skillList = "casual,average,expert";
    std::string skillFile;
    std::uint64_t seed = 1;
    int jobs = 0;                 ///< 0: every core
    int shard = 1, shards = 1;    ///< this process plays the tasks i with i mod shards = shard − 1
    std::string configFile;       ///< a remote-configuration document the runs are played under
    std::string outDir = "simulation";
    std::vector<std::string> merge;  ///< results.csv files to join instead of playing
    bool quiet = false;           ///< no progress bar
};

/// Parses the arguments after "simulate"; nullopt with `error` (empty for --help) on bad input.
std::optional<SimulateOptions> ParseSimulateArgs(int argc, char** argv, std::string& error);
const char* SimulateUsage();

/// One run: a fresh data folder and profile at `level`, the game booted headless on the simulated
/// clock with `seed`, the level played by `skill` through the real screens until it is won or the
/// clock runs out. `config` is a remote-configuration document (JSON object text) or empty. Meant
/// for a process of its own (see tools::RunInChildren): it leaves the game's process-wide state
/// behind. nullopt with `error` when the level did not end. `pairSearchThreads` (when not
/// negative) sets the physics' contact-search threads: runs side by side share the cores.
std::optional<tools::RunRecord> PlayOneLevel(int level, const tools::SkillProfile& skill, int run, std::uint64_t seed,
                                             const std::string& config, std::string& error, int pairSearchThreads = -1);

/// Contact-search threads for each of `jobs` runs side by side: the cores left over, shared.
int PairSearchThreadsPerRun(int jobs);

/// Call before each frame of a run on the simulated clock. The splash holds until the remote values
/// are read back (or 4 s), and they come from a service thread: this waits for them in wall time
/// (at most 5 s in all, counted in `waited`), so that every run starts from the same values.
void HoldForRemoteValues(engine::Engine& engine, double& waited);

/// The whole command; returns the exit status.
int RunSimulate(int argc, char** argv);

}  // namespace app
