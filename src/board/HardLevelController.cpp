/*
 * Answers whether a level number is normal, hard or super hard, from an ordered list of rules
 * parsed out of a remotely configured JSON text. A query first checks whether the remote values
 * have changed and, if so, parses and validates the text into the shared static list, so no
 * separate loading call is needed beforehand. It then picks one rule by level number and tests the
 * number against that rule's two periods. All state is static, so every caller sees the same
 * rules.
 */
#include "board/HardLevelController.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "board/PlayerLevel.h"
#include "engine/core/Log.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/TuningText.h"

namespace Project::Scripts::Manager {

using engine::Log;

std::vector<HardLevelController::HardLevelLabelData> HardLevelController::hardLevelLabelDataList;

LevelDifficulty HardLevelController::GetLevelDifficulty() { return GetLevelDifficulty(PlayerLevelIndex() + 1); }

void HardLevelController::FollowRemoteValues()
{
    const std::uint64_t version = FirebaseRemoteConfigMgr::ValuesVersion();
    if (version == _loadedVersion) return;
    // Noted before the load, so a text that fails to parse is tried and logged once per version,
    // not again on every query.
    _loadedVersion = version;
    // A reset of the remote values leaves the rules already loaded alone.
    if (FirebaseRemoteConfigMgr::HasReadBack()) LoadLevelLabel(FirebaseRemoteConfigMgr::LevelTag());
}

void HardLevelController::LoadLevelLabel(std::string_view levelTag)
{
    Log::Info(Log::Format("json: ", levelTag, " ", levelTag.empty() ? "True" : "False"));
    if (levelTag.empty()) return;
    std::string error;
    auto node = ParseTuningJson(levelTag, &error);
    if (!node) {
        Log::Warning(Log::Format("Level tag: cannot be read as JSON (", error, "); level labels unchanged"));
        return;
    }
    InitLevelLabelDataList(*node);
}

LevelDifficulty HardLevelController::GetLevelDifficulty(int level)
{
    FollowRemoteValues();
    float hard = DefaultLevelLabel.x;
    float super = DefaultLevelLabel.y;
    if (!hardLevelLabelDataList.empty()) {
        bool any = false;
        for (const auto& rule : hardLevelLabelDataList) {
            if (rule.fromLevel <= level) {  // the last rule in force wins, whatever the order
                hard = static_cast<float>(rule.HardLevel);
                super = static_cast<float>(rule.SuperHardLevel);
                any = true;
            }
        }
        // Once rules exist the default periods no longer apply: with a single rule "from10", level
        // 7 is Normal, though the default period 7 would make it Hard.
        if (!any) return LevelDifficulty::Normal;
    }
    // In floating point, as the periods are kept: a period of 0 gives NaN and so never matches.
    float n = static_cast<float>(level);
    // Super is tested first because a number can be divisible by both periods. With periods 4 and
    // 10, level 20 is Super, 24 is Hard and 25 is Normal.
    if (std::fmod(n, super) == 0.0f) return LevelDifficulty::Super;
    if (std::fmod(n, hard) == 0.0f) return LevelDifficulty::Hard;
    return LevelDifficulty::Normal;
}

void HardLevelController::InitLevelLabelDataList(const nlohmann::ordered_json& node)
{
    if (!node.is_object()) {
        Log::Warning(Log::Format("Level tag: expected an object of \"from\" rules, got ", node.type_name(),
                                 "; all level label rules are dropped"));
        hardLevelLabelDataList.clear();
        return;
    }
    for (const auto& [key, value] : node.items()) {
        HardLevelLabelData rule;
        if (!rule.InitDataFromJson(key, value)) {
            Log::Warning(Log::Format("Level tag: rule \"", key, "\" is invalid; all level label rules are dropped"));
            hardLevelLabelDataList.clear();
            return;
        }
        hardLevelLabelDataList.push_back(rule);
    }
}

bool HardLevelController::HardLevelLabelData::HandleFromString(std::string_view key, int& level)
{
    constexpr std::string_view prefix = "from";
    // A key shorter than the prefix simply compares unequal. Past this test the key has at least
    // four characters, so the substr below cannot throw.
    if (key.substr(0, prefix.size()) != prefix) return false;
    auto n = ParseInt32(key.substr(prefix.size()));
    if (!n) return false;
    level = *n;
    return true;
}

bool HardLevelController::HardLevelLabelData::InitDataFromJson(std::string_view key, const nlohmann::ordered_json& value)
{
    if (!HandleFromString(key, fromLevel)) {
        Log::Warning(Log::Format("Level tag: key \"", key, "\" is not \"from\" followed by a level number"));
        return false;
    }
    if (!value.is_object()) {
        Log::Warning(Log::Format("Level tag: \"", key, "\" must hold an object with ExtraHard and SuperHard"));
        return false;
    }
    for (const auto& [name, period] : value.items()) {
        int* target = name == "ExtraHard" ? &HardLevel : name == "SuperHard" ? &SuperHardLevel : nullptr;
        if (!target) {
            Log::Warning(Log::Format("Level tag: \"", key, "\" has the unknown entry \"", name, "\""));
            return false;
        }
        // The type test must come first, since get throws on a string or an object. The upper
        // bound keeps the later cast to int from overflowing: 2147483647 passes, 2147483648 does
        // not. 7.0 is refused too, being stored as a float.
        bool positiveInt = period.is_number_integer() && period.get<std::int64_t>() > 0 &&
                           period.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!positiveInt) {
            // The replace handler lets dump print text with invalid UTF-8, where the default
            // handler would throw.
            Log::Warning(Log::Format("Level tag: \"", key, "\" needs a whole number above 0 for ", name, ", got ",
                                     period.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
            return false;
        }
        *target = static_cast<int>(period.get<std::int64_t>());
    }
    // Neither entry is required: a period left out stays 0, so that label never matches under this
    // rule.
    return true;
}

}  // namespace Project::Scripts::Manager
