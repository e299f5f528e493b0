/*
 * Turns the remote text into a list of thresholds with two percentages and answers which entry
 * applies to a booster count. The constructor accepts the whole text or ends with an empty table,
 * and the getters then fall back to 100 per cent. Both getters go through Choose, which marks the
 * entry it picks with the level, so count and time for one level come from the same entry.
 * Current() keeps one shared table and rebuilds it when the version of the remote values changes.
 */
#include "boosters/CountAndTimeByBooster.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "board/PlayerLevel.h"
#include "engine/core/Log.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/TuningText.h"

using engine::Log;
namespace manager = Project::Scripts::Manager;

namespace {

// With the replace handler, invalid UTF-8 in the remote text is substituted; the default handler
// would throw while the warning is being built.
std::string Text(const nlohmann::ordered_json& v)
{
    return v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ReadInt(const nlohmann::ordered_json& v, int& out)
{
    // A number written with a fraction is refused, even 20.0.
    if (!v.is_number_integer()) return false;
    std::int64_t n = v.get<std::int64_t>();
    // Large unsigned values need their own check: 18446744073709551615 converts to -1 as a signed
    // 64-bit number and would pass the range test below.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return false;
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace

CountAndTimeByBooster* CountAndTimeByBooster::Current()
{
    const std::uint64_t version = FirebaseRemoteConfigMgr::ValuesVersion();
    // A rebuild destroys the old table, so a pointer returned earlier must not be kept across a
    // version change.
    if (version != _currentVersion) {
        _currentVersion = version;
        _current = FirebaseRemoteConfigMgr::HasReadBack()
                       ? std::make_unique<CountAndTimeByBooster>(FirebaseRemoteConfigMgr::DifficultyByBooster())
                       : nullptr;
    }
    return _current.get();
}

CountAndTimeByBooster::CountAndTimeByBooster(std::string_view remoteText)
{
    if (remoteText.empty()) return;  // the default: no scaling, nothing to report

    std::string error;
    auto document = manager::ParseTuningJson(remoteText, &error);
    if (!document) {
        Log::Warning(Log::Format("Difficulty by booster: cannot be read as JSON (", error, "); no scaling applied"));
        return;
    }
    if (!document->is_object()) {
        Log::Warning(Log::Format("Difficulty by booster: expected an object, got ", document->type_name(),
                                 "; no scaling applied"));
        return;
    }
    // Entries are stored in the order in which the document yields them, and Choose depends on
    // that order.
    for (const auto& [key, value] : document->items()) {
        std::string_view rest = key;
        // The prefix is optional: "from20" and "20" both give the threshold 20.
        if (rest.substr(0, 4) == "from") rest.remove_prefix(4);
        auto threshold = manager::ParseInt32(rest);
        int percentCount = 0;
        int percentTime = 0;
        // The size is tested before the elements are read; elements after the second are ignored.
        bool pair = value.is_array() && value.size() >= 2 && ReadInt(value[0], percentCount) &&
                    ReadInt(value[1], percentTime);
        if (!threshold || !pair) {
            Log::Warning(Log::Format("Difficulty by booster: entry \"", key, "\": ", Text(value),
                                     " is not \"from<count>\": [count %, time %]; no scaling applied"));
            // One bad entry also discards the good ones read before it, so a half-read table is
            // never used.
            Invalidate();
            return;
        }
        _countAndTimeByBoosterList.emplace_back(*threshold, static_cast<float>(percentCount),
                                                static_cast<float>(percentTime));
    }
    // Reached for an empty object too, which gives a valid table without entries.
    _isValid = true;
}

void CountAndTimeByBooster::Invalidate()
{
    _countAndTimeByBoosterList.clear();
    _isValid = false;
}

// With thresholds 20, 10 and 5, a player holding 12 at level 7 gets the entry for 10, marked 7.
// Holding 25 later at level 7 still gives that entry; at level 8 it gives the one for 20.
CountAndTimeByBoosterData* CountAndTimeByBooster::Choose(int currentBoosterAmount, int currentLevel)
{
    // An entry never chosen carries level 0, so at level 0 the first entry answers; the board
    // never scales level 0 (the tutorial), so that reading is never used.
    for (auto& entry : _countAndTimeByBoosterList)
        if (entry.Level == currentLevel) return &entry;
    // First listed threshold at or below the count: with thresholds from the highest down, the
    // highest one the player has reached.
    for (auto& entry : _countAndTimeByBoosterList) {
        if (entry.BoosterAmount() <= currentBoosterAmount) {
            entry.Level = currentLevel;
            return &entry;
        }
    }
    // The count is below the listed thresholds, or the table is empty; the getters read this as
    // 100 per cent.
    return nullptr;
}

float CountAndTimeByBooster::GetCountByBooster(int currentBoosterAmount, int currentLevel)
{
    auto* entry = Choose(currentBoosterAmount, currentLevel);
    return entry ? entry->PercentCount() : 100.0f;
}

float CountAndTimeByBooster::GetTimeByBooster(int currentBoosterAmount, int currentLevel)
{
    auto* entry = Choose(currentBoosterAmount, currentLevel);
    return entry ? entry->PercentTime() : 100.0f;
}

float CountAndTimeByBooster::GetCountPercentByBooster(int currentBoosterAmount)
{
    // A stored 150 comes out as the factor 1.5.
    return GetCountByBooster(currentBoosterAmount, manager::PlayerLevelIndex()) / 100.0f;
}

float CountAndTimeByBooster::GetTimePercentByBooster(int currentBoosterAmount)
{
    return GetTimeByBooster(currentBoosterAmount, manager::PlayerLevelIndex()) / 100.0f;
}
