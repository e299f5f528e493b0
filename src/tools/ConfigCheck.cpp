/*
 * Reports, key by key, what the game would do with a remote-configuration document, largely by
 * running the game's own readers on the values. RunConfigCheck handles the command line and the
 * file and calls CheckConfig, which looks up each key, lets a check build a Finding and hands it
 * to Print, where errors and warnings are counted. The level, tag and pack checks load their text
 * into the game's static state, question it for each listed level and reset it before they return.
 * They must therefore run one after another, and not beside a running game in the same process.
 */
#include "tools/ConfigCheck.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/CustomLevel.h"
#include "board/GameManager.h"
#include "board/HardLevelController.h"
#include "board/LevelManager.h"
#include "board/SeasonalPackManager.h"
#include "board/SpecialPack.h"
#include "boosters/CountAndTimeByBooster.h"
#include "data/PlayableRanges.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/resources/Resources.h"
#include "sdk/firebase/RemoteConfigService.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/TuningText.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;
using Project::Scripts::Manager::HardLevelController;
using Project::Scripts::Manager::LevelManager;
using Project::Scripts::Manager::LevelDifficulty;
using FRC = FirebaseRemoteConfigMgr;

/// What a check of one key found: the headline and the lines under it.
struct Finding {
    // The checks themselves only change this to "not set"; Print replaces it with "error" once
    // errors holds anything.
    std::string verdict = "ok";  // ok, not set, error
    std::string headline;
    std::vector<std::string> lines;
    std::vector<std::string> errors;    // each also makes the verdict "error"
    std::vector<std::string> warnings;  // doubtful but playable
};

/// The value as the remote-configuration service keeps it: its text.
std::string TextOf(const Json& v)
{
    // A string is taken as it is, because dump() would add quotes that the readers would then see.
    // Objects, arrays and fractions fall through to dump(), so a level document may be given
    // either as nested JSON or as a string holding JSON.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    return v.dump();
}

std::string Fmt(const char* format, auto... args)
{
    // Results longer than 511 characters are cut off, still terminated. The arguments go through C
    // varargs, so a std::string has to be passed as c_str().
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

/// Runs a reader of the game with its log captured: what it warns about is a fault of the value.
std::vector<std::string> Faults(const std::function<void()>& read)
{
    // Has to be alive before read() runs, or the warnings would go elsewhere. Some callers drop
    // the returned list and use this function only to keep a reader quiet.
    engine::LogCapture capture;
    read();
    std::vector<std::string> faults;
    for (const auto& line : capture.Lines())
        if (line.level >= engine::LogLevel::Warning) faults.push_back(line.text);
    return faults;
}

/// "2, 3, 5-9, 12": a sorted list of level numbers with runs folded.
std::string Ranges(const std::vector<int>& levels)
{
    std::string out;
    // Needs ascending input without duplicates. For 2, 3, 5, 6, 7, 8, 9, 12 the runs are 2 to 3, 5
    // to 9 and 12 alone; j ends on the last member of the run and i moves on to the one after it.
    for (size_t i = 0; i < levels.size();) {
        size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        out += std::to_string(levels[i]);
        // A run of two is written "2, 3" and not "2-3"; the dash starts at three.
        if (j > i) out += (j == i + 1 ? ", " : "-") + std::to_string(levels[j]);
        i = j + 1;
    }
    return out.empty() ? "none" : out;
}

// Levels 1 to 100, then whatever part of the extra range lies above 100, so an overlap lists
// nothing twice: 90-120 adds 101 to 120, and 20-30 adds nothing. The result is ascending, as
// Ranges requires.
std::vector<int> Levels(LevelRange extra)
{
    std::vector<int> levels;
    for (int n = 1; n <= 100; ++n) levels.push_back(n);
    for (int n = std::max(extra.first, 101); n <= extra.last; ++n) levels.push_back(n);
    return levels;
}

// [SECTION] Plain values

Finding Boolean(const Json* v, bool builtIn, const std::string& meaning)
{
    Finding f;
    if (!v) {
        f.verdict = "not set";
        f.headline = std::string(builtIn ? "true" : "false") + " (built in): " + meaning;
        return f;
    }
    std::string text = TextOf(*v);
    std::string lower = text;
    // The cast to unsigned char matters: tolower is undefined for a negative char, which a byte
    // outside ASCII can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool value = sdk::firebase::ConfigValue{text}.BooleanValue();
    // BooleanValue answers false both for a proper "no" and for text it cannot read. The accepted
    // false words are listed here to tell the two apart, so this list has to match what the
    // service accepts.
    const bool known = value || lower == "0" || lower == "false" || lower == "f" || lower == "no" || lower == "n" || lower == "off";
    if (!known) f.errors.push_back("\"" + text + "\" is not true or false; the game reads it as false");
    f.headline = std::string(value ? "true" : "false") + ": " + meaning;
    return f;
}

/// A value the game reads as a 64-bit integer.
Finding Whole(const Json* v, std::int64_t builtIn, std::int64_t lo, std::int64_t hi, const std::string& unit,
              const std::string& meaning)
{
    Finding f;
    if (!v) {
        f.verdict = "not set";
        f.headline = std::to_string(builtIn) + unit + " (built in): " + meaning;
        return f;
    }
    const std::string text = TextOf(*v);
    // Two readings of one text: ParseDecimal judges whether it is a number at all, LongValue gives
    // what the game will really use. The messages below come from comparing them.
    const auto number = Project::Scripts::Manager::ParseDecimal(text);
    const std::int64_t read = sdk::firebase::ConfigValue{text}.LongValue();
    if (!number) f.errors.push_back("\"" + text + "\" is not a number; the game reads 0");
    else if (*number != static_cast<double>(read))
        f.warnings.push_back("\"" + text + "\" is not a whole number; the game reads " + std::to_string(read));
    // The range is tested on the value the game reads, and only when the text is a number, so that
    // one bad text is not reported twice. For a price with the limits 0 to 1000000, "2000000"
    // gives an error here.
    if (number && (read < lo || read > hi))
        f.errors.push_back(Fmt("%lld%s is outside %lld to %lld", static_cast<long long>(read), unit.c_str(),
                               static_cast<long long>(lo), static_cast<long long>(hi)));
    f.headline = std::to_string(read) + unit + ": " + meaning;
    return f;
}

// [SECTION] Levels

Finding CustomLevelCheck(const Json* v, const std::vector<int>& levels)
{
    Finding f;
    const std::string text = v ? TextOf(*v) : std::string();
    // Drops any document loaded earlier, so that the answers below come from this key alone.
    LevelManager::CustomLevelData.reset();
    LevelManager::CustomLevelDataLoaded = true;  // answered from what is read here, never reloaded
    bool usable = false;
    if (!text.empty()) {
        // GetCustomLevelData stores what it reads in LevelManager's static data, which the pair
        // and time queries further down use. Success with no data stored means the document has no
        // "level" key.
        f.errors = Faults([&] { usable = LevelManager::GetCustomLevelData(text); });
        if (!usable) f.headline = "unusable: the shipped level document (DefaultLevel) applies in its place";
        else if (!LevelManager::CustomLevelData) f.headline = "no \"level\" key: the built-in levels apply";
        else f.headline = "the document's levels, the built-in rules where it gives none";
    }
    if (!usable) {
        // What the game falls back to, read as the game reads it.
        const std::string shipped = engine::Resources::LoadText(LevelManager::DEFAULT_LEVEL_RESOURCE).value_or("");
        // The faults are thrown away: a fault of the shipped document is not a fault of the value
        // being checked.
        Faults([&] { LevelManager::GetCustomLevelData(shipped); });
        // A key that is present but empty is a valid choice and stays "ok"; only an absent one is
        // "not set". For unusable text the headline written above is kept.
        if (text.empty()) {
            f.verdict = v ? "ok" : "not set";
            f.headline = "empty: the shipped level document (DefaultLevel) applies";
        }
    }
    for (int n : levels) {
        if (n < 2) {
            f.lines.push_back(Fmt("level %d: the tutorial board (no clock)", n));
            continue;
        }
        // Both figures come from the game's own functions, so the list shows the document and the
        // built-in rules combined as the game combines them.
        const int pairs = LevelManager::GetObjectCountByLevel(n);
        const int seconds = static_cast<int>(LevelManager::GetTimeByLevel(n));
        std::string line = Fmt("level %d: %d pairs, %d s", n, pairs, seconds);
        std::vector<std::string> outside;
        if (pairs < playable::MIN_PAIRS || pairs > playable::MAX_PAIRS)
            outside.push_back(Fmt("%d pairs is outside %d to %d", pairs, playable::MIN_PAIRS, playable::MAX_PAIRS));
        if (seconds < playable::MIN_LEVEL_SECONDS || seconds > playable::MAX_LEVEL_SECONDS)
            outside.push_back(Fmt("%d s is outside %.0f to %.0f", seconds, playable::MIN_LEVEL_SECONDS, playable::MAX_LEVEL_SECONDS));
        // A value out of range is noted twice, beside its level in the list and as an error of its
        // own, so that it also counts towards the exit status.
        for (const std::string& o : outside) {
            line += " [outside the playable range: " + o + "]";
            f.errors.push_back(Fmt("level %d: ", n) + o + " (the game brings it to the nearest edge)");
        }
        f.lines.push_back(line);
    }
    // Data and flag are reset together. With the flag left set, a later query would take the
    // missing document as already loaded and never fetch the real one.
    LevelManager::CustomLevelData.reset();
    LevelManager::CustomLevelDataLoaded = false;
    return f;
}

Finding LevelTagCheck(const Json* v, const std::vector<int>& levels)
{
    Finding f;
    const std::string text = v ? TextOf(*v) : std::string();
    // Rules left from an earlier load would otherwise be taken for this document's.
    HardLevelController::hardLevelLabelDataList.clear();
    if (!text.empty()) {
        f.errors = Faults([&] { HardLevelController::LoadLevelLabel(text); });
        // An empty list after loading means that no rule was accepted, whatever the text held, and
        // the game's default applies.
        if (HardLevelController::hardLevelLabelDataList.empty())
            f.headline = "no rule is in force: every 7th level is hard";
        else f.headline = "the document's rules";
        for (const auto& rule : HardLevelController::hardLevelLabelDataList)
            f.lines.push_back(Fmt("from level %d: every %d%s level hard, every %d%s super hard", rule.fromLevel, rule.HardLevel,
                                  rule.HardLevel == 1 ? "st" : "th", rule.SuperHardLevel, rule.SuperHardLevel == 1 ? "st" : "th"));
    } else {
        f.verdict = v ? "ok" : "not set";
        f.headline = "empty: every 7th level is hard, none super hard";
    }
    std::vector<int> hard, super;
    // Each level is put to the game's own function, so the order of precedence among several rules
    // need not be repeated here. Levels arrive in ascending order, which keeps both lists fit for
    // Ranges.
    for (int n : levels) {
        const auto label = HardLevelController::GetLevelDifficulty(n);
        if (label == LevelDifficulty::Hard) hard.push_back(n);
        else if (label == LevelDifficulty::Super) super.push_back(n);
    }
    f.lines.push_back("hard: " + Ranges(hard));
    f.lines.push_back("super hard: " + Ranges(super));
    f.lines.push_back("every other level listed is normal");
    HardLevelController::hardLevelLabelDataList.clear();
    return f;
}

Finding DifficultyCheck(const Json* v)
{
    Finding f;
    const std::string text = v ? TextOf(*v) : std::string();
    if (text.empty()) {
        f.verdict = v ? "ok" : "not set";
        f.headline = "empty: levels keep their pairs and time whatever the player holds";
        return f;
    }
    std::vector<CountAndTimeByBoosterData> entries;
    bool valid = false;
    f.errors = Faults([&] {
        // The table lives only inside the lambda, so its validity and entries are copied out
        // before it goes.
        CountAndTimeByBooster table(text);
        valid = table.IsValid();
        entries = table.CountAndTimeByBoosterList();
    });
    if (!valid || entries.empty()) {
        f.headline = "unusable: levels keep their pairs and time whatever the player holds";
        // Added only when the reader itself warned of nothing, so an unusable table carries at
        // least one error and exactly one explanation from here at most.
        if (f.errors.empty()) f.errors.push_back("the table has no entries");
        return f;
    }
    f.headline = "pairs and time scaled by the boosters the player holds (the first entry listed at or below the count answers)";
    // The highest threshold is where the scan can stop: from there on, a larger count meets no
    // further entry.
    int top = 0;
    for (const auto& e : entries) top = std::max(top, e.BoosterAmount());
    // The game's own choice for every count up to the highest threshold, folded into runs.
    int start = 0;
    // Builds a new table for every question, so nothing a table might keep from one query can
    // colour the next.
    auto answer = [&](int held) {
        CountAndTimeByBooster table(text);
        return std::pair{table.GetCountByBooster(held, 1'000'000 + held), table.GetTimeByBooster(held, 1'000'000 + held)};
    };
    for (int held = 0; held <= top; ++held) {
        auto now = answer(held);
        // A run goes on while the next count gets the same answer, and the top count always closes
        // the last one. With the thresholds 10 and 5 listed in that order and different
        // percentages throughout, the lines read 0-4, 5-9 and "10 or more".
        if (held < top && answer(held + 1) == now) continue;
        std::string range = held == top ? Fmt("%d or more", start) : start == held ? std::to_string(held) : Fmt("%d-%d", start, held);
        f.lines.push_back(Fmt("holding %s boosters: %.0f%% pairs, %.0f%% time", range.c_str(), now.first, now.second));
        start = held + 1;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        // An entry is hidden when an earlier one has an equal or lower threshold, since every
        // count that reaches the later entry also reaches the earlier. With from5 listed before
        // from10, a player holding 12 is answered by from5. The break keeps it to one warning per
        // hidden entry.
        for (size_t j = 0; j < i; ++j)
            if (entries[j].BoosterAmount() <= e.BoosterAmount()) {
                f.warnings.push_back(Fmt("from%d is never chosen: from%d, listed before it, answers first (list the "
                                         "thresholds from the highest down)",
                                         e.BoosterAmount(), entries[j].BoosterAmount()));
                break;
            }
        // Both percentages get the same limits, so one entry can add two errors.
        for (float p : {e.PercentCount(), e.PercentTime()})
            if (p < playable::MIN_FACTOR_PERCENT || p > playable::MAX_FACTOR_PERCENT)
                f.errors.push_back(Fmt("from%d: %.0f%% is outside the playable range %.0f%% to %.0f%% (the game brings it "
                                       "to the nearest edge)",
                                       e.BoosterAmount(), p, playable::MIN_FACTOR_PERCENT, playable::MAX_FACTOR_PERCENT));
    }
    return f;
}

Finding OptionLevelFailCheck(const Json* v)
{
    Finding f;
    const std::string text = v ? TextOf(*v) : std::string();
    if (text.empty()) {
        f.verdict = v ? "ok" : "not set";
        f.headline = "empty: no help for a player who keeps failing a level";
        return f;
    }
    FRC::OptionLevelFailValues values;
    f.errors = Faults([&] { values = FRC::ParseOptionLevelFail(text); });
    const std::string parts[] = {"failValue", "timeBonusValue", "optionSkipLevel"};
    std::vector<std::string> pieces;
    // Empty pieces are kept: "5||1" gives three pieces with an empty middle one, and a bar at the
    // end adds an empty last piece. Skipping them would shift the later values into the wrong
    // places.
    for (size_t start = 0;;) {
        size_t bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // The pieces are named by position, which only makes sense when there are exactly three.
    if (pieces.size() == 3)
        for (size_t i = 0; i < 3; ++i)
            if (!Project::Scripts::Manager::ParseInt32(pieces[i]))
                f.errors.push_back(parts[i] + " \"" + pieces[i] + "\" is not a whole number; the game reads 0");
    // Added only when the reader has complained, and put at the front so that the cause is read
    // before the reader's own messages.
    if (!f.errors.empty() && pieces.size() != 3)
        f.errors.insert(f.errors.begin(), Fmt("needs three whole numbers failValue|timeBonusValue|optionSkipLevel, found "
                                              "%zu part(s); the defaults apply",
                                              pieces.size()));
    // Indexed directly by the value the reader returns, so an option added to the reader needs its
    // text here too.
    static const char* SKIP[] = {"no skip", "skip by a video the first time", "skip for coins", "skip by a video"};
    // Help that is switched off shows up in the parsed values as a fail value of a million or
    // more, not as zero.
    if (values.failValue >= 1000000) {
        f.headline = "help is off (a fail value of 0 or less)";
    } else {
        f.headline = Fmt("after every %d failures of a level: %d s more on its clock; then %s", values.failValue,
                         values.timeBonusValue, SKIP[values.optionSkipLevel]);
        if (values.timeBonusValue > playable::MAX_FAIL_BONUS_SECONDS)
            f.warnings.push_back(Fmt("%d s a block grows past the %.0f s the game adds at most", values.timeBonusValue,
                                     playable::MAX_FAIL_BONUS_SECONDS));
    }
    // The parsed values no longer show an option outside 0 to 3, so the third piece of the text is
    // read again to report it.
    if (pieces.size() == 3) {
        const auto skip = Project::Scripts::Manager::ParseInt32(pieces[2]);
        if (skip && (*skip < 0 || *skip > 3)) f.errors.push_back(Fmt("optionSkipLevel %d is not 0 to 3; the game reads 0", *skip));
    }
    return f;
}

// Checks either pack key, with egg choosing which. The other key's value is needed as well,
// because the two schedules can claim the same level and the egg pack then wins.
Finding PackLevelsCheck(const Json* v, bool egg, const Json* other, const std::vector<int>& levels)
{
    Finding f;
    const std::string builtIn(egg ? "10|10" : "15|10");
    // An absent key is run with its built-in text, so the report still lists the levels it leads
    // to. "15|10" means a first level of 15 and one every 10 levels after it.
    const std::string text = v ? TextOf(*v) : builtIn;
    const std::string otherText = other ? TextOf(*other) : std::string(egg ? "15|10" : "10|10");
    (egg ? FRC::eggLevel : FRC::specialLevel) = text;
    (egg ? FRC::specialLevel : FRC::eggLevel) = otherText;
    int start = -1, interval = -1;
    // The readers take their text from the two static fields set just above, so the assignment has
    // to come first.
    f.errors = Faults([&] {
        start = egg ? FRC::eggLevel_Start() : FRC::specialLevel_Start();
        interval = egg ? FRC::eggLevel_Distant() : FRC::specialLevel_Distant();
    });
    Faults([&] { egg ? FRC::specialLevel_Start() : FRC::eggLevel_Start(); });  // the other key is checked on its own line
    if (!v) f.verdict = "not set";
    std::vector<int> found;
    for (int n : levels) {
        const int pack = GameManager::SpecificPackIndexForLevel(n);
        // Egg levels are those with exactly the egg index; special ones have any other index from
        // 0 up. A negative index means that the level has no pack.
        if (egg ? pack == SpecialPack::EGG_PACK_INDEX : pack >= 0 && pack != SpecialPack::EGG_PACK_INDEX) found.push_back(n);
    }
    const char* what = egg ? "the egg pack" : "a special pack";
    if (start < 2 || interval < 1)
        f.headline = Fmt("\"%s\": no level uses %s (it needs a first level of 2 or more and an interval of 1 or more)",
                         text.c_str(), what);
    else f.headline = Fmt("\"%s\": %s from level %d, every %d levels", text.c_str(), what, start, interval);
    if (!v) f.headline += " (built in)";
    f.lines.push_back("levels: " + Ranges(found));
    if (!egg) f.lines.push_back("an egg level that falls on the same level takes its place");
    // Both static texts were overwritten above; without this the next check would start from this
    // document's packs.
    FRC::ResetToDefaults();
    return f;
}

Finding EventOfferCheck(const Json* v)
{
    Finding f;
    const std::string text = v ? TextOf(*v) : std::string();
    if (text.empty()) {
        f.verdict = v ? "ok" : "not set";
        f.headline = "empty: no event offer";
        return f;
    }
    std::optional<engine::DeviceClock::TimePoint> end;
    // An empty result means the date could not be read. The reader's own warnings are kept, and
    // the error below adds which part of the text was at fault.
    f.errors = Faults([&] { end = SpecialEventPackManager::GetEndDate(text); });
    if (!end) {
        // Without a comma, find gives npos and substr returns the whole text, so a lone bad date
        // is quoted in full.
        f.errors.push_back("the first field \"" + text.substr(0, text.find(',')) +
                           "\" is not a date as US English writes it (month/day/year hour:minute); no offer is shown");
        f.headline = "unusable: no event offer";
        return f;
    }
    const auto p = engine::DeviceClock::Parts(*end);
    f.headline = Fmt("an event offer of three packs bought in turn, on until %04d-%02d-%02d %02d:%02d local time", p.year,
                     p.month, p.day, p.hour, p.minute);
    f.lines.push_back("the packs bought are counted under the whole text: a new text starts again at pack 1");
    // A warning and not an error, because the value is well formed. It depends on the clock, so a
    // document that passes today can gain this warning later.
    if (*end <= engine::DeviceClock::LocalNow()) f.warnings.push_back("that end lies in the past: no offer is shown now");
    return f;
}

Finding CustomDataCheck(const Json* v)
{
    Finding f;
    const std::string text = v ? TextOf(*v) : std::string();
    if (text.empty()) {
        f.verdict = v ? "ok" : "not set";
        f.headline = "empty: no level is granted";
        return f;
    }
    // Split by hand to keep empty fields: a trailing comma counts as a fourth field and is refused
    // by the exact count below.
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (fields.size() != 3) {
        // Returns without a headline; Print then leaves that part out and the error speaks for
        // itself.
        f.errors.push_back(Fmt("needs exactly three fields user id,level,marker key; found %zu; nothing is granted", fields.size()));
        return f;
    }
    const auto level = Project::Scripts::Manager::ParseInt32(fields[1]);
    if (!level) {
        f.errors.push_back("the level \"" + fields[1] + "\" is not a whole number; nothing is granted");
        return f;
    }
    // Unlike the faults above, this one does not return, so the headline still shows who would be
    // moved and where.
    if (*level < playable::MIN_LEVEL || *level > playable::MAX_LEVEL)
        f.errors.push_back(Fmt("level %d is outside the playable range %d to %d", *level, playable::MIN_LEVEL, playable::MAX_LEVEL));
    f.headline = Fmt("the player signed in as \"%s\" is moved once to level index %d (marker \"%s\")", fields[0].c_str(),
                     *level, fields[2].c_str());
    return f;
}

// Takes the finding by value because the verdict may be changed. The two counters are running
// totals over all keys, and CheckConfig derives its result from the error count.
void Print(std::ostream& out, std::string_view key, Finding f, int& errors, int& warnings)
{
    // Overrides "not set" too, so a key that falls back to a faulty shipped or built-in value is
    // still shown as an error.
    if (!f.errors.empty()) f.verdict = "error";
    out << key << ": " << f.verdict;
    if (!f.headline.empty()) out << ": " << f.headline;
    out << '\n';
    for (const std::string& e : f.errors) out << "  error: " << e << '\n';
    for (const std::string& w : f.warnings) out << "  warning: " << w << '\n';
    for (const std::string& l : f.lines) out << "  " << l << '\n';
    errors += static_cast<int>(f.errors.size());
    warnings += static_cast<int>(f.warnings.size());
}

}  // namespace

int CheckConfig(std::string_view document, LevelRange extra, std::ostream& out)
{
    std::string parseError;
    auto doc = Project::Scripts::Manager::ParseTuningJson(document, &parseError);
    // Two failures share this exit: text that is not JSON, where doc is empty and parseError says
    // why, and valid JSON of another type, which is named. No summary line follows.
    if (!doc || !doc->is_object()) {
        out << "error: the document is not a JSON object of remote-configuration keys"
            << (doc ? std::string(" (it is ") + doc->type_name() + ")" : " (" + parseError + ")") << '\n';
        return 1;
    }
    // Starts from the built-in values, so nothing loaded earlier in the process shows in the
    // report.
    FRC::ResetToDefaults();
    // A JSON null counts as absent. The pointer leads into doc, so doc must stay unchanged while
    // the checks run.
    auto at = [&](std::string_view key) -> const Json* {
        auto it = doc->find(std::string(key));
        return it == doc->end() || it->is_null() ? nullptr : &*it;
    };
    const std::vector<int> levels = Levels(extra);
    int errors = 0, warnings = 0;
    Print(out, FRC::CUSTOM_LEVEL, CustomLevelCheck(at(FRC::CUSTOM_LEVEL), levels), errors, warnings);
    Print(out, FRC::LEVEL_TAG, LevelTagCheck(at(FRC::LEVEL_TAG), levels), errors, warnings);
    Print(out, FRC::DIFFICULTY_BY_BOOSTER, DifficultyCheck(at(FRC::DIFFICULTY_BY_BOOSTER)), errors, warnings);
    Print(out, FRC::OPTION_LEVEL_FAIL, OptionLevelFailCheck(at(FRC::OPTION_LEVEL_FAIL)), errors, warnings);
    // The two pack checks get each other's value as well as their own, in swapped order.
    Print(out, FRC::EGG_LEVEL, PackLevelsCheck(at(FRC::EGG_LEVEL), true, at(FRC::SPECIAL_LEVEL), levels), errors, warnings);
    Print(out, FRC::SPECIAL_LEVEL, PackLevelsCheck(at(FRC::SPECIAL_LEVEL), false, at(FRC::EGG_LEVEL), levels), errors, warnings);
    Print(out, FRC::EVENT_OFFER, EventOfferCheck(at(FRC::EVENT_OFFER)), errors, warnings);
    Print(out, FRC::CUSTOM_DATA, CustomDataCheck(at(FRC::CUSTOM_DATA)), errors, warnings);
    // The numbers are the built-in value, shown when the key is absent, and the lowest and highest
    // value accepted without an error: here 100, then 0 to 86400 seconds.
    Print(out, FRC::TIME_BETWEEN_2_INTERS_GAMEPLAY,
          Whole(at(FRC::TIME_BETWEEN_2_INTERS_GAMEPLAY), 100, 0, 86400, " s", "the least time between two interstitials in play"),
          errors, warnings);
    Print(out, FRC::TIME_BETWEEN_2_INTERS_GENERAL,
          Whole(at(FRC::TIME_BETWEEN_2_INTERS_GENERAL), 30, 0, 86400, " s", "the least time between two interstitials between screens"),
          errors, warnings);
    Print(out, FRC::COIN_TO_CONTINUE,
          Whole(at(FRC::COIN_TO_CONTINUE), 100, 0, 1'000'000, " coins", "the price of more time when the clock runs out"),
          errors, warnings);
    // One row for each key that holds a plain true or false. The built-in value here is only what
    // the report prints for an absent key, so it has to be kept equal to the game's default.
    struct Flag {
        std::string_view key;
        bool builtIn;
        const char* meaning;
    };
    const Flag flags[] = {
        {FRC::SHOW_BANNER, true, "held only; the game does not read it"},
        {FRC::CONTINUE_WITH_TWO_OPTION, true, "held only; the game does not read it"},
        {FRC::ENABLE_COMBO, true, "the combo meter"},
        {FRC::HANDLE_NO_INTERNET, false, "house banners in place of the ad banner while offline"},
        {FRC::USE_ADAPTIVE, false, "held and logged only"},
        {FRC::UKRAINE_HEART, false, "one extra pair of the heart object in every pile"},
        {FRC::ENABLE_EMBRACE, false, "the monitoring service on this device"},
        {FRC::BONUS_REWARD_CHEST, false, "a bonus reward when a chest is opened"},
        {FRC::PIGGY_BANNER, false, "the piggy-bank banner"},
    };
    for (const Flag& fl : flags) Print(out, fl.key, Boolean(at(fl.key), fl.builtIn, fl.meaning), errors, warnings);

    // A key the game does not read is most often a misspelt one.
    const std::vector<std::string_view> known = {
        FRC::TIME_BETWEEN_2_INTERS_GAMEPLAY, FRC::TIME_BETWEEN_2_INTERS_GENERAL, FRC::SHOW_BANNER, FRC::COIN_TO_CONTINUE,
        FRC::CONTINUE_WITH_TWO_OPTION, FRC::EVENT_OFFER, FRC::CUSTOM_DATA, FRC::ENABLE_COMBO, FRC::HANDLE_NO_INTERNET,
        FRC::CUSTOM_LEVEL, FRC::USE_ADAPTIVE, FRC::EGG_LEVEL, FRC::SPECIAL_LEVEL, FRC::UKRAINE_HEART, FRC::ENABLE_EMBRACE,
        FRC::BONUS_REWARD_CHEST, FRC::PIGGY_BANNER, FRC::LEVEL_TAG, FRC::DIFFICULTY_BY_BOOSTER, FRC::OPTION_LEVEL_FAIL};
    // A new key needs an entry in the list above as well as its own check; otherwise every
    // document that uses it is reported as faulty.
    for (const auto& [key, value] : doc->items())
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            // Written directly and not through Print, so the error has to be counted by hand.
            out << key << ": error: not a key the game reads (misspelt?)\n";
            ++errors;
        }
    FRC::ResetToDefaults();
    out << errors << " error(s), " << warnings << " warning(s)\n";
    // Warnings leave the result at 0; only errors make it 1.
    return errors > 0 ? 1 : 0;
}

// Returns 0 for help or a document without errors, 1 when the document has errors and 2 for a
// wrong command line or an unreadable file. The arguments are expected to begin after the
// command's own words, since the loop reads from index 0.
int RunConfigCheck(int argc, char** argv)
{
    const char* usage = "usage: duomira3d config check FILE [--levels A-B]\n"
                        "  reads a remote-configuration document (a JSON object of keys) and says what each key does\n"
                        "  --levels A-B   also list levels A to B (levels 1-100 are always listed)\n";
    std::string file;
    LevelRange extra;
    for (int i = 0; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        // When --levels comes last with no value, this test fails and the argument ends in the
        // final branch as unexpected.
        if (a == "--levels" && i + 1 < argc) {
            std::string_view v = argv[++i];
            size_t dash = v.find('-');
            int first = 0, last = 0;
            // "90-120" is split at the dash into 90 and 120; "150" without a dash stands for 150
            // to 150.
            auto okFirst = std::from_chars(v.data(), v.data() + (dash == std::string_view::npos ? v.size() : dash), first);
            // from_chars stops quietly at a stray character, so the end pointer is compared too;
            // "9x-12" is refused by this.
            bool ok = okFirst.ec == std::errc() && okFirst.ptr == v.data() + (dash == std::string_view::npos ? v.size() : dash);
            if (dash == std::string_view::npos) last = first;
            else {
                auto okLast = std::from_chars(v.data() + dash + 1, v.data() + v.size(), last);
                ok = ok && okLast.ec == std::errc() && okLast.ptr == v.data() + v.size();
            }
            // The order of A and B is tested here, so the subtraction in the next check works on
            // two positive numbers and cannot overflow.
            if (!ok || first < 1 || last < first || last > playable::MAX_LEVEL + 1) {
                std::fprintf(stderr, "config check: --levels takes A-B with 1 <= A <= B <= %d\n", playable::MAX_LEVEL + 1);
                return 2;
            }
            if (last - first > 100'000) {
                std::fprintf(stderr, "config check: --levels lists at most 100000 levels\n");
                return 2;
            }
            extra = {first, last};
        } else if (file.empty() && !a.starts_with("--")) {
            // The first argument that does not start with "--" is the file; a second one ends in
            // the branch below.
            file = a;
        } else {
            std::fprintf(stderr, "config check: unexpected \"%s\"\n%s", argv[i], usage);
            return 2;
        }
    }
    if (file.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Binary mode hands the parser the bytes exactly as stored, with no line-ending conversion on
    // any platform.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "config check: %s cannot be read\n", file.c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The readers' own log lines are shown as the faults they find, not as log noise.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    // The report is gathered in memory and written in one go once the checks are done.
    std::ostringstream report;
    const int status = CheckConfig(text.str(), extra, report);
    // Takes the silent sink away again, so that later log lines in this process are not swallowed.
    engine::Log::SetSink({});
    std::fputs(report.str().c_str(), stdout);
    return status;
}

}  // namespace tools
