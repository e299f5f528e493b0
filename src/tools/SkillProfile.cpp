/*
 * Supplies the profiles that describe simulated players: three built-in ones, custom ones read
 * from JSON, and the selection named in a comma-separated list. ParseSkillFile copies a preset for
 * each custom skill and lets a table of keys check and store the values; its result can then be
 * handed to ResolveSkills, which looks there before the presets. Both stop at the first fault, set
 * the error and return no list, so a caller never gets a partial one. Presets and key table are
 * built on first use and only read afterwards.
 */
#include "tools/SkillProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include <nlohmann/json.hpp>

namespace tools {

// Scales 1/n so that one pair gives share 1 and ten give share 0, then blends the two times. With
// 3.5 s and 1.0 s, two pairs give (0.5 - 0.1) / 0.9 = 0.44, so about 2.1 s.
double SkillProfile::FindSeconds(int pairsInSight) const
{
    constexpr int MANY = 10;
    // Zero or fewer counts as one pair, which also avoids dividing by zero; above ten nothing gets
    // faster.
    const int n = std::clamp(pairsInSight, 1, MANY);
    // 1/n runs from 1 (one pair) to 1/MANY: the more pairs in sight, the sooner one catches the eye.
    const double share = (1.0 / n - 1.0 / MANY) / (1.0 - 1.0 / MANY);
    return findSecondsManyPairs + (findSecondsOnePair - findSecondsManyPairs) * share;
}

// The vector is a function-local static, built once, so references and pointers into it stay valid
// for the rest of the program. Preset depends on that.
const std::vector<SkillProfile>& SkillPresets()
{
    static const std::vector<SkillProfile> presets = [] {
        // A field not set here keeps the struct's default; all three presets share the default
        // spread this way.
        SkillProfile casual;
        casual.name = "casual";
        casual.findSecondsOnePair = 9.0;
        casual.findSecondsManyPairs = 3.2;
        casual.dragSpeed = 0.7;
        casual.wrongTwinChance = 0.1;
        casual.dropBesideChance = 0.15;
        casual.digSeconds = 3.0;
        casual.hintAfterDigs = 10;
        casual.freezeWhenLeft = 0.1;
        SkillProfile average;  // the struct's defaults
        average.name = "average";
        SkillProfile expert;
        expert.name = "expert";
        expert.findSecondsOnePair = 1.6;
        expert.findSecondsManyPairs = 0.45;
        expert.dragSpeed = 2.2;
        expert.wrongTwinChance = 0.01;
        expert.dropBesideChance = 0.02;
        expert.digSeconds = 0.6;
        expert.hintAfterDigs = 4;
        expert.freezeWhenLeft = 0.25;
        return std::vector<SkillProfile>{casual, average, expert};
    }();
    return presets;
}

namespace {

using Json = nlohmann::ordered_json;

// One JSON key with its check. `set` stores the value and returns true, or returns false and
// leaves the profile as it was; `rule` completes the message "must be ...".
struct Key {
    const char* name;
    const char* rule;  // said in the error
    std::function<bool(const Json&, SkillProfile&)> set;
};

// Accepts a number between lo and hi, with hi included and lo excluded when loOpen is true. So 0
// is fine for a chance but refused for drag_speed. `out` is written only on success.
bool Number(const Json& v, double lo, double hi, bool loOpen, double& out)
{
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // NaN makes every comparison false and would slip through the range tests alone, hence
    // isfinite.
    if (!std::isfinite(d) || d > hi || (loOpen ? d <= lo : d < lo)) return false;
    out = d;
    return true;
}

// Each rule text repeats the bounds its lambda enforces, so the two have to change together.
const std::vector<Key>& Keys()
{
    static const std::vector<Key> keys = {
        {"find_seconds_one_pair", "a number of seconds above 0 and at most 120",
         [](const Json& v, SkillProfile& s) { return Number(v, 0, 120, true, s.findSecondsOnePair); }},
        {"find_seconds_many_pairs", "a number of seconds above 0 and at most 120",
         [](const Json& v, SkillProfile& s) { return Number(v, 0, 120, true, s.findSecondsManyPairs); }},
        {"drag_speed", "a number of screen heights per second above 0 and at most 20",
         [](const Json& v, SkillProfile& s) { return Number(v, 0, 20, true, s.dragSpeed); }},
        {"wrong_twin_chance", "a chance from 0 to 0.9",
         [](const Json& v, SkillProfile& s) { return Number(v, 0, 0.9, false, s.wrongTwinChance); }},
        {"drop_beside_chance", "a chance from 0 to 0.9",
         [](const Json& v, SkillProfile& s) { return Number(v, 0, 0.9, false, s.dropBesideChance); }},
        {"dig_seconds", "a number of seconds above 0 and at most 120",
         [](const Json& v, SkillProfile& s) { return Number(v, 0, 120, true, s.digSeconds); }},
        {"hint_after_digs", "a whole number from 0 (never) to 1000",
         [](const Json& v, SkillProfile& s) {
             // The type test refuses 6.0 and 6.5 alike, as both are floating-point in JSON. The
             // range is checked before the cast to int, so the cast cannot lose anything.
             if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000) return false;
             s.hintAfterDigs = static_cast<int>(v.get<long long>());
             return true;
         }},
        {"freeze_when_left", "a share of the time from 0 (never) to 1",
         [](const Json& v, SkillProfile& s) { return Number(v, 0, 1, false, s.freezeWhenLeft); }},
        {"spread", "a share from 0 to 0.9",
         [](const Json& v, SkillProfile& s) { return Number(v, 0, 0.9, false, s.spread); }},
    };
    return keys;
}

// Null when no preset has exactly this name; case matters.
const SkillProfile* Preset(std::string_view name)
{
    for (const SkillProfile& p : SkillPresets())
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace

std::optional<std::vector<SkillProfile>> ParseSkillFile(std::string_view json, std::string& error)
{
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        error = "the skill file is not JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || doc.empty()) {
        error = "the skill file must be an object mapping each skill's name to its keys";
        return std::nullopt;
    }
    std::vector<SkillProfile> skills;
    // ordered_json keeps the document's order, so the skills come out as written and the first
    // fault in that order is the one reported.
    for (auto& [name, body] : doc.items()) {
        const std::string where = "skill \"" + name + "\"";
        // ResolveSkills splits its list at commas, so a name containing one could never be
        // selected.
        if (name.empty() || name.find_first_of(",\"\n\r") != std::string::npos) {
            error = where + ": a name must be non-empty, without commas, quotes or line breaks";
            return std::nullopt;
        }
        if (!body.is_object()) {
            error = where + ": must be an object of keys";
            return std::nullopt;
        }
        // Dereferenced without a test, so SkillPresets must keep an entry called "average".
        SkillProfile skill = *Preset("average");
        // Looked up before the other keys are applied, so "base" may stand anywhere in the object
        // without overwriting them. It can name a preset, not another custom skill.
        if (auto base = body.find("base"); base != body.end()) {
            const SkillProfile* preset = base->is_string() ? Preset(base->get<std::string>()) : nullptr;
            if (!preset) {
                error = where + ": \"base\" must name casual, average or expert";
                return std::nullopt;
            }
            skill = *preset;
        }
        // Set after the copy, which brought the preset's name along.
        skill.name = name;
        for (auto& [key, value] : body.items()) {
            if (key == "base") continue;
            auto k = std::find_if(Keys().begin(), Keys().end(), [&](const Key& c) { return key == c.name; });
            if (k == Keys().end()) {
                error = where + ": unknown key \"" + key + "\"";
                return std::nullopt;
            }
            if (!k->set(value, skill)) {
                error = where + ": \"" + key + "\" must be " + k->rule + ", not " + value.dump();
                return std::nullopt;
            }
        }
        // Checked only when all keys are in, because either value may come from the base: "expert"
        // with only find_seconds_many_pairs set to 2.0 fails against the inherited 1.6.
        if (skill.findSecondsManyPairs > skill.findSecondsOnePair) {
            error = where + ": \"find_seconds_many_pairs\" is above \"find_seconds_one_pair\" (more pairs in sight "
                            "cannot make one slower to spot)";
            return std::nullopt;
        }
        skills.push_back(skill);
    }
    return skills;
}

std::optional<std::vector<SkillProfile>> ResolveSkills(std::string_view list, const std::vector<SkillProfile>& custom,
                                                       std::string& error)
{
    std::vector<SkillProfile> out;
    size_t start = 0;
    // The <= gives a trailing comma one more round: for "casual," start becomes 7, the list's
    // size, and the empty name is refused. An empty list fails the same way.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        std::string_view name = list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // After the last name, start is put past size(), which ends the loop.
        start = comma == std::string_view::npos ? list.size() + 1 : comma + 1;
        if (name.empty()) {
            error = "an empty skill name in \"" + std::string(list) + "\"";
            return std::nullopt;
        }
        const SkillProfile* found = nullptr;
        // Runs to the end without a break, so the last entry of that name would win.
        for (const SkillProfile& c : custom)
            if (c.name == name) found = &c;
        if (!found) found = Preset(name);
        if (!found) {
            error = "unknown skill \"" + std::string(name) + "\" (casual, average, expert or one of the skill file)";
            return std::nullopt;
        }
        if (std::any_of(out.begin(), out.end(), [&](const SkillProfile& s) { return s.name == name; })) {
            error = "skill \"" + std::string(name) + "\" is named twice";
            return std::nullopt;
        }
        // Stores a copy, so the result does not depend on how long `custom` lives.
        out.push_back(*found);
    }
    return out;
}

// Uses the JSON file's key names but leaves out the skill's own name. Values are rounded to two
// decimals, so 0.125 does not show in full. A new key needs a place here as well as in Keys.
std::string Describe(const SkillProfile& s)
{
    char line[400];
    std::snprintf(line, sizeof line,
                  "find_seconds_one_pair %.2f, find_seconds_many_pairs %.2f, drag_speed %.2f, wrong_twin_chance %.2f, "
                  "drop_beside_chance %.2f, dig_seconds %.2f, hint_after_digs %d, freeze_when_left %.2f, spread %.2f",
                  s.findSecondsOnePair, s.findSecondsManyPairs, s.dragSpeed, s.wrongTwinChance, s.dropBesideChance,
                  s.digSeconds, s.hintAfterDigs, s.freezeWhenLeft, s.spread);
    return line;
}

}  // namespace tools
