// The range of every number the game takes from outside (remote values, stored progress, board
// saves, the command line) that it can actually play. A value outside is brought to the nearest
// edge, logged once per kind, and play goes on: no out-of-memory pile, no endless drop, no clock
// that never runs out, no level that cannot end.
//
// Where the edges come from: the level tables deal at most 90 pairs (every 25th level past 50) and
// give each level well under ten minutes; the remote booster table scales them by a few per cent
// either way. The edges leave room for remote tuning, and stop far short of what would stall a
// frame or overflow a sum.
#pragma once

#include <cmath>
#include <string_view>

namespace playable {

/// Level index (levels cleared). Shown as index + 1; + 1 on the highest cannot overflow.
inline constexpr int MIN_LEVEL = 0;
inline constexpr int MAX_LEVEL = 999'999;
/// Catalogue position of the next level's draw: grows by at most MAX_PAIRS a level.
inline constexpr int MIN_START_INDEX = 0;
inline constexpr int MAX_START_INDEX = 100'000'000;
/// Pairs dealt in one level, after the booster scaling. Twice the largest level of the tables.
inline constexpr int MIN_PAIRS = 1;
inline constexpr int MAX_PAIRS = 180;
/// Objects a board save may hold (two per pair).
inline constexpr int MAX_SAVED_OBJECTS = 2 * MAX_PAIRS;
/// Booster scaling of the pair count and of the level time, in per cent. Small factors are the
/// designer's to choose (a level of a few pairs): the pair and time bounds keep it playable.
inline constexpr float MIN_FACTOR_PERCENT = 1;
inline constexpr float MAX_FACTOR_PERCENT = 300;
/// Seconds on the clock of a new level (table time × factor).
inline constexpr float MIN_LEVEL_SECONDS = 10;
inline constexpr float MAX_LEVEL_SECONDS = 3600;
/// Seconds added on a level failed often.
inline constexpr float MIN_FAIL_BONUS_SECONDS = 0;
inline constexpr float MAX_FAIL_BONUS_SECONDS = 600;
/// Seconds a saved clock may hold: a level's longest time, its bonus and a few continues.
inline constexpr float MAX_SAVED_CLOCK_SECONDS = MAX_LEVEL_SECONDS + MAX_FAIL_BONUS_SECONDS + 600;
/// Seconds played on a level, as saved.
inline constexpr float MAX_SAVED_PLAYED_SECONDS = 1'000'000;
/// Stars earned in one level, as saved.
inline constexpr int MAX_SAVED_STARS = 100'000;
/// A saved world coordinate: the board lies within a few units of the origin.
inline constexpr float MAX_COORDINATE = 50;
/// A saved object's pair index.
inline constexpr int MAX_OBJECT_INDEX = 100'000;

/// Brings value into [lo, hi]. A change is logged as a warning the first time `what` is clamped
/// in this run (repeats would flood the log every frame). NaN goes to lo.
int Clamp(std::string_view what, int value, int lo, int hi);
float Clamp(std::string_view what, float value, float lo, float hi);
double Clamp(std::string_view what, double value, double lo, double hi);

/// Forgets which kinds were logged (tests).
void ResetLogged();

}  // namespace playable
