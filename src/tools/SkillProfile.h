// How a simulated player plays the board, in terms a designer can read and tune: how long it takes
// to spot a pair (by how many pairs are in sight), how fast it drags, how often it slips, how it
// digs and when it reaches for a booster. Three presets and a JSON file for custom ones.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct SkillProfile {
    std::string name;
    /// Seconds to spot a pair when exactly one pair is in sight.
    double findSecondsOnePair = 3.5;
    /// Seconds to spot a pair when ten or more pairs are in sight; in between it falls with 1/pairs.
    double findSecondsManyPairs = 1.0;
    /// Drag speed in screen heights per second (a drag across the whole board at 1.0 takes a second).
    double dragSpeed = 1.2;
    /// Chance that a pair attempt brings the object onto a look-alike that is not its twin.
    double wrongTwinChance = 0.04;
    /// Chance that the object is let go beside its twin instead of on it (it is picked again).
    double dropBesideChance = 0.06;
    /// Seconds one dig takes: looking over the pile, then moving a covering object aside.
    double digSeconds = 1.2;
    /// Digs without seeing a pair before the hint booster is used; 0 never uses it.
    int hintAfterDigs = 6;
    /// Share of the level's time left at which the freeze booster is used; 0 never uses it.
    double freezeWhenLeft = 0.2;
    /// Every pause varies at random by up to this share either way.
    double spread = 0.3;

    /// Seconds to spot a pair with `pairsInSight` pairs in sight (at least one).
    double FindSeconds(int pairsInSight) const;
};

/// casual, average and expert.
const std::vector<SkillProfile>& SkillPresets();

/// Custom skills from a JSON document: an object mapping each skill's name to an object of the
/// keys below, any of which may be left out; "base" names a preset the rest starts from (average
/// when absent). Keys: base, find_seconds_one_pair, find_seconds_many_pairs, drag_speed,
/// wrong_twin_chance, drop_beside_chance, dig_seconds, hint_after_digs, freeze_when_left, spread.
/// nullopt with `error` naming the skill, the key and the fault on any bad value or unknown key.
std::optional<std::vector<SkillProfile>> ParseSkillFile(std::string_view json, std::string& error);

/// The skills named in a comma-separated list, from the presets and then `custom` (a custom skill
/// of a preset's name replaces it). nullopt with `error` on an unknown or repeated name.
std::optional<std::vector<SkillProfile>> ResolveSkills(std::string_view list, const std::vector<SkillProfile>& custom,
                                                       std::string& error);

/// The profile as one line of its keys (the report shows what each skill meant).
std::string Describe(const SkillProfile& skill);

}  // namespace tools
