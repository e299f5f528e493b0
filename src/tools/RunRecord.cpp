/*
 * Turns run records into CSV lines and back, reads and writes whole result files, puts records in
 * order without duplicates, and derives the seed of each run. The header, the line writer and the
 * line parser share one fixed column order, and a file is accepted only when its first line equals
 * the header exactly. Parsing stops at the first fault and passes a message up through `error`, to
 * which the file reader adds the path and line number.
 */
#include "tools/RunRecord.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <tuple>

namespace tools {
namespace {

// Returns views into `line`, which must outlive them. There is no quoting: each comma separates,
// so "a,,b" gives three fields with an empty one in the middle, and an empty line gives one empty
// field.
std::vector<std::string_view> Split(std::string_view line)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t comma = line.find(',', start);
        out.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// Succeeds only if the number takes up the whole text, so "12x", " 12" and an empty field are all
// refused.
template <class T>
bool Read(std::string_view text, T& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ReadDouble(std::string_view text, double& out)
{
    // from_chars for double is in this toolchain's library; a plain strtod keeps it portable.
    std::string s(text);
    // Needed because strtod consumes nothing from an empty string, which the end test below would
    // take for success.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// Must change together with CsvHeader, ToCsv and the field indices in FromCsv.
constexpr int COLUMNS = 13;

}  // namespace

// ReadResults compares this text as a whole, so renaming or moving a column makes it refuse files
// written before the change.
std::string CsvHeader()
{
    return "level,skill,run,seed,won,time_left,stars,pairs,matches,mistakes,boosters_used,game_time,wall_time";
}

// Times are rounded to two or three decimals, so a record read back may differ slightly from the
// one written. The skill goes out unquoted and must hold no comma, or FromCsv would count too many
// fields.
std::string ToCsv(const RunRecord& r)
{
    char line[512];
    std::snprintf(line, sizeof line, "%d,%s,%d,%llu,%d,%.2f,%d,%d,%d,%d,%d,%.2f,%.3f", r.level, r.skill.c_str(), r.run,
                  static_cast<unsigned long long>(r.seed), r.won ? 1 : 0, r.timeLeft, r.stars, r.pairs, r.matches,
                  r.mistakes, r.boostersUsed, r.gameTime, r.wallTime);
    return line;
}

std::optional<RunRecord> FromCsv(std::string_view line, std::string& error)
{
    // ReadResults has already removed the carriage return; this serves callers that pass a raw
    // line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto f = Split(line);
    if (static_cast<int>(f.size()) != COLUMNS) {
        error = "expected " + std::to_string(COLUMNS) + " fields, found " + std::to_string(f.size());
        return std::nullopt;
    }
    RunRecord r;
    // Read as a number first, so that anything but 0 or 1 can be refused before it becomes a bool.
    int won = 0;
    const char* bad = nullptr;
    // The chain stops at the first field that fails, so `bad` names the leftmost one.
    if (!Read(f[0], r.level)) bad = "level";
    else if (f[1].empty()) bad = "skill";
    else if (!Read(f[2], r.run)) bad = "run";
    else if (!Read(f[3], r.seed)) bad = "seed";
    else if (!Read(f[4], won) || (won != 0 && won != 1)) bad = "won";
    else if (!ReadDouble(f[5], r.timeLeft)) bad = "time_left";
    else if (!Read(f[6], r.stars)) bad = "stars";
    else if (!Read(f[7], r.pairs)) bad = "pairs";
    else if (!Read(f[8], r.matches)) bad = "matches";
    else if (!Read(f[9], r.mistakes)) bad = "mistakes";
    else if (!Read(f[10], r.boostersUsed)) bad = "boosters_used";
    else if (!ReadDouble(f[11], r.gameTime)) bad = "game_time";
    else if (!ReadDouble(f[12], r.wallTime)) bad = "wall_time";
    if (bad) {
        error = std::string("the field ") + bad + " does not read";
        return std::nullopt;
    }
    r.skill = std::string(f[1]);
    r.won = won == 1;
    return r;
}

// Appends to `out` without clearing it, so several files can be gathered in one list. On a bad
// line the records read before it stay there. A file with only the header succeeds and adds
// nothing.
bool ReadResults(const std::string& path, std::vector<RunRecord>& out, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank lines too, so that the number in a message matches the line in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != CsvHeader()) {
                error = path + ": line 1 is not the results header (" + CsvHeader() + ")";
                return false;
            }
            continue;
        }
        if (line.empty()) continue;
        std::string why;
        auto r = FromCsv(line, why);
        if (!r) {
            error = path + ": line " + std::to_string(number) + ": " + why;
            return false;
        }
        out.push_back(*r);
    }
    if (number == 0) {
        error = path + ": is empty";
        return false;
    }
    return true;
}

bool WriteResults(const std::string& path, const std::vector<RunRecord>& records, std::string& error)
{
    // Sits beside the target, so the rename stays within one directory.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        if (!out) {
            error = path + ": cannot be written";
            return false;
        }
        out << CsvHeader() << '\n';
        for (const RunRecord& r : records) out << ToCsv(r) << '\n';
        // Flushing brings out write errors, such as a full disk, while the old file is still in
        // place. The stream then closes at the end of this block, before the rename.
        if (!out.flush()) {
            error = path + ": cannot be written";
            return false;
        }
    }
    // Written whole, then put in place: a reader never sees half a file.
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

void SortAndDeduplicate(std::vector<RunRecord>& records, const std::vector<std::string>& skillOrder)
{
    // A skill missing from `skillOrder` ranks one past the last, so it sorts after all the listed
    // ones; the name in the key then keeps two such skills apart.
    auto rank = [&](const std::string& skill) {
        auto it = std::find(skillOrder.begin(), skillOrder.end(), skill);
        return static_cast<size_t>(it - skillOrder.begin());
    };
    auto key = [&](const RunRecord& r) { return std::make_tuple(r.level, rank(r.skill), r.skill, r.run); };
    // Sorting brings equal keys together, which std::unique needs. As the sort is stable, the
    // record that came first in the input is the one kept, even if its seed or results differ from
    // the later ones.
    std::stable_sort(records.begin(), records.end(), [&](const RunRecord& a, const RunRecord& b) { return key(a) < key(b); });
    records.erase(std::unique(records.begin(), records.end(),
                              [&](const RunRecord& a, const RunRecord& b) { return key(a) == key(b); }),
                  records.end());
}

// The same four inputs give the same seed, so a run can be repeated on its own. Changing the order
// of the mix calls or any constant changes the seeds.
std::uint64_t RunSeed(std::uint64_t sweepSeed, int level, std::string_view skill, int run)
{
    // FNV-1a over the parts, then a final mix: stable across machines and builds.
    std::uint64_t h = 1469598103934665603ull;
    // Takes the eight bytes lowest first by shifting, so the machine's byte order does not matter:
    // 258 feeds in 2, then 1, then six zeros.
    auto mix = [&](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    mix(sweepSeed);
    mix(static_cast<std::uint64_t>(level));
    // The cast keeps characters above 127 from being sign-extended where char is signed.
    for (char c : skill) mix(static_cast<unsigned char>(c));
    mix(static_cast<std::uint64_t>(run));
    // Multiplying carries bits only upwards, so these shifts fold the high half down into the low
    // bits that the mask keeps.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    // Kept below 2^31 so that every seeded part of the game (some take 32 bits) sees all of it.
    return h & 0x7fffffffull;
}

}  // namespace tools
