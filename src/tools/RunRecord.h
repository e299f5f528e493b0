// One simulated level as results.csv holds it, and the file's reading and writing. Every column
// but wall_time depends only on the seed, the level, the skill and the game, so shards and job
// counts give the same rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct RunRecord {
    int level = 0;             ///< level number as shown (1 is the tutorial board)
    std::string skill;
    int run = 0;               ///< 0-based run of this level and skill
    std::uint64_t seed = 0;
    bool won = false;
    double timeLeft = 0;       ///< seconds on the clock when the level ended (0 on time-up)
    int stars = 0;
    int pairs = 0;             ///< pairs dealt
    int matches = 0;           ///< pairs removed
    int mistakes = 0;          ///< wrong twins and drops beside the twin
    int boostersUsed = 0;
    double gameTime = 0;       ///< game seconds from the level's start to its end
    double wallTime = 0;       ///< wall seconds the run took on this machine
};

/// The header line, without a line break.
std::string CsvHeader();
std::string ToCsv(const RunRecord& r);
/// nullopt with `error` when the line has the wrong number of fields or a field that does not read.
std::optional<RunRecord> FromCsv(std::string_view line, std::string& error);

/// Appends the rows of a results.csv to `out`; false with `error` (naming the file and line) when
/// the file cannot be read, its header is not ours or a row is malformed.
bool ReadResults(const std::string& path, std::vector<RunRecord>& out, std::string& error);
bool WriteResults(const std::string& path, const std::vector<RunRecord>& records, std::string& error);

/// Into the sweep's order: by level, then by skill in the order given (skills not listed after,
/// by name), then by run. Rows of the same level, skill and run (a shard merged twice) keep one.
void SortAndDeduplicate(std::vector<RunRecord>& records, const std::vector<std::string>& skillOrder);

/// The seed of one run: a mix of the sweep's seed, the level, the skill's name and the run, so a
/// run plays the same whichever job or shard takes it.
std::uint64_t RunSeed(std::uint64_t sweepSeed, int level, std::string_view skill, int run);

}  // namespace tools
