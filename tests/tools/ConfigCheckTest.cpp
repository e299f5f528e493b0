#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/FirebaseRemoteConfigMgr.h"
#include "tools/ConfigCheck.h"

namespace {

/// The document the game registers as its defaults, as the studio's console would export it.
std::string ShippedDefaults()
{
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : FirebaseRemoteConfigMgr::BuildDefaults())
        std::visit([&, k = key](const auto& v) { doc[k] = v; }, value);
    return doc.dump();
}

const char* EXAMPLE = R"({
  "CustomLevel": {"level": {"count": [20, 24], "time": 300,
      "from50": {"count": "40,45,50", "time": [420, 400], "odd": {"count": 44, "time": 380}},
      "hard": {"count": [60], "time": [450]},
      "12": {"count": 33, "time": 333}}},
  "LevelTag": "{\"from1\": {\"ExtraHard\": 7, \"SuperHard\": 50}, \"from200\": {\"ExtraHard\": 5, \"SuperHard\": 25}}"
})";

const char* MALFORMED = R"({
  "CustomLevel": "{\"level\": {\"count\": [20, \"x4\"], \"time\": 300, \"from50\": {\"count\": 50}}}",
  "LevelTag": {"From1": {"ExtraHard": 7, "SuperHard": 50}},
  "DifficultyByBooster": {"fromX": [110, 90]},
  "OptionLevelFail": "3|30",
  "EggLevel": "10",
  "SpecialLevel": "a|5",
  "EventOffer": "soon,pack",
  "CoinToContinue": "lots",
  "EnableCombo": "maybe",
  "CustomData": "user,abc,marker",
  "ShowBaner": true
})";

struct Case {
    const char* name;
    std::string document;
    int status;
    std::vector<std::string> lines;  ///< each must be a whole line of the output
    tools::LevelRange extra{1, 0};
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(ConfigCheck, SaysKeyByKeyWhatADocumentDoes)
{
    const std::vector<Case> cases = {
        {"shipped defaults", ShippedDefaults(), 0,
         {"CustomLevel: ok: empty: the shipped level document (DefaultLevel) applies",
          "  level 1: the tutorial board (no clock)",
          "LevelTag: ok: empty: every 7th level is hard, none super hard",
          "  hard: 7, 14, 21, 28, 35, 42, 49, 56, 63, 70, 77, 84, 91, 98",
          "EggLevel: ok: \"10|10\": the egg pack from level 10, every 10 levels",
          "  levels: 10, 20, 30, 40, 50, 60, 70, 80, 90, 100",
          "SpecialLevel: ok: \"15|10\": a special pack from level 15, every 10 levels",
          "  levels: 15, 25, 35, 45, 55, 65, 75, 85, 95",
          "TimeBetween2IntersGameplay: ok: 100 s: the least time between two interstitials in play",
          "CoinToContinue: ok: 100 coins: the price of more time when the clock runs out",
          "EnableCombo: ok: true: the combo meter",
          "DifficultyByBooster: ok: empty: levels keep their pairs and time whatever the player holds",
          "CustomData: not set: empty: no level is granted",
          "0 error(s), 0 warning(s)"}},
        {"the example document", EXAMPLE, 0,
         {"CustomLevel: ok: the document's levels, the built-in rules where it gives none",
          "  level 7: 24 pairs, 300 s", "  level 12: 33 pairs, 333 s", "  level 20: 60 pairs, 450 s",
          "  level 53: 44 pairs, 380 s", "  level 54: 45 pairs, 420 s", "  level 205: 44 pairs, 380 s",
          "  from level 1: every 7th level hard, every 50th super hard",
          "  from level 200: every 5th level hard, every 25th super hard", "  super hard: 50, 100, 200, 225",
          "EggLevel: not set: \"10|10\": the egg pack from level 10, every 10 levels (built in)",
          "0 error(s), 0 warning(s)"},
         {200, 225}},
        {"malformed values", MALFORMED, 1,
         {"  error: Custom level: \"x4\" in the count of \"level\" is not a number and is skipped",
          "  error: Custom level: node \"from50\" has no count or no time and is ignored with everything inside it",
          "LevelTag: error: no rule is in force: every 7th level is hard",
          "  error: Level tag: key \"From1\" is not \"from\" followed by a level number",
          "  error: Difficulty by booster: entry \"fromX\": [110,90] is not \"from<count>\": [count %, time %]; no scaling applied",
          "  error: needs three whole numbers failValue|timeBonusValue|optionSkipLevel, found 2 part(s); the defaults apply",
          "EggLevel: error: \"10\": no level uses the egg pack (it needs a first level of 2 or more and an interval of 1 or more)",
          "  error: Remote config: SpecialLevel \"a|5\" is not <first level>|<interval>; a missing part reads as -1",
          "  error: the first field \"soon\" is not a date as US English writes it (month/day/year hour:minute); no offer is shown",
          "  error: \"lots\" is not a number; the game reads 0",
          "  error: \"maybe\" is not true or false; the game reads it as false",
          "  error: the level \"abc\" is not a whole number; nothing is granted",
          "ShowBaner: error: not a key the game reads (misspelt?)"}},
        {"values outside the playable ranges", R"({"CustomLevel": {"level": {"count": [200], "time": [5]}},
            "DifficultyByBooster": {"from3": [500, 100]}})", 1,
         {"  level 2: 200 pairs, 5 s [outside the playable range: 200 pairs is outside 1 to 180] [outside the playable "
          "range: 5 s is outside 10 to 3600]",
          "  error: level 2: 200 pairs is outside 1 to 180 (the game brings it to the nearest edge)",
          "  error: from3: 500% is outside the playable range 1% to 300% (the game brings it to the nearest edge)"}},
        {"thresholds in the wrong order", R"({"DifficultyByBooster": "{\"from0\": [100, 100], \"from5\": [120, 80]}"})", 0,
         {"  holding 0 or more boosters: 100% pairs, 100% time",
          "  warning: from5 is never chosen: from0, listed before it, answers first (list the thresholds from the highest down)",
          "0 error(s), 1 warning(s)"}},
        {"thresholds from the highest down", R"({"DifficultyByBooster": {"from5": [120, 80], "from0": [100, 100]}})", 0,
         {"  holding 0-4 boosters: 100% pairs, 100% time", "  holding 5 or more boosters: 120% pairs, 80% time"}},
        {"help after failures", R"({"OptionLevelFail": "3|30|2"})", 0,
         {"OptionLevelFail: ok: after every 3 failures of a level: 30 s more on its clock; then skip for coins"}},
        {"not an object", "[1, 2]", 1, {"error: the document is not a JSON object of remote-configuration keys (it is array)"}},
        {"not JSON", "{\"CustomLevel\": ", 1, {}},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        EXPECT_EQ(tools::CheckConfig(c.document, c.extra, out), c.status) << c.name << "\n" << out.str();
        const auto lines = Lines(out.str());
        for (const std::string& expected : c.lines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                << c.name << ": no line \"" << expected << "\" in\n" << out.str();
    }
}

TEST(ConfigCheck, LeavesTheGameAsItFoundIt)
{
    std::ostringstream out;
    tools::CheckConfig(MALFORMED, {}, out);
    EXPECT_EQ(FirebaseRemoteConfigMgr::eggLevel, "10|10");
    EXPECT_EQ(FirebaseRemoteConfigMgr::specialLevel, "15|10");
    EXPECT_TRUE(FirebaseRemoteConfigMgr::customLevel.empty());
}
