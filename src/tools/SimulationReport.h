// What a sweep says about each level: win rate and time left per skill, the levels where the
// curve breaks, and report.html with its plots (drawn by gnuplot as SVG and put inside the page,
// so it opens offline and travels as one file).
#pragma once

#include <string>
#include <vector>

#include "tools/RunRecord.h"

namespace tools {

struct LevelStats {
    int level = 0;
    std::string skill;
    int runs = 0, wins = 0;
    double winRate = 0;                          ///< 0 … 1
    double medianLeft = 0, lowLeft = 0, highLeft = 0;  ///< time left: median, 25th and 75th percentile
    double meanMistakes = 0, meanBoosters = 0, meanGameTime = 0;
    bool timed = true;                           ///< false for a level without a clock (the tutorial board)
    bool harder = false;                         ///< much harder than the levels around it
    std::string why;                             ///< what makes it stand out
};

/// Per skill (in `skillOrder`, then any other) and level, in level order; flags the levels much
/// harder than their neighbours (up to three levels either side): a win rate 30 points or more
/// below theirs, or less than half their median time left where they leave 20 s or more.
std::vector<LevelStats> Summarize(const std::vector<RunRecord>& records, const std::vector<std::string>& skillOrder);

/// The `count` hardest levels of `skill`: lowest win rate first, then least time left (a level
/// without a clock counts as having all the time in the world).
std::vector<LevelStats> Hardest(const std::vector<LevelStats>& stats, const std::string& skill, int count);

struct SkillNote {
    std::string name;
    std::string description;
};

/// Writes report.html at `path`. The plots need gnuplot; without it the page holds the tables and
/// says so, and `notice` tells the caller. False with `error` when the page cannot be written.
bool WriteReport(const std::string& path, const std::vector<RunRecord>& records, const std::vector<SkillNote>& skills,
                 const std::string& title, std::string& notice, std::string& error);

}  // namespace tools
