#include "board/CustomLevel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/CustomLevelCondition_Creator.h"
#include "engine/core/Log.h"
#include "services/TuningText.h"

namespace Project::Scripts::Manager {

using engine::Log;

std::unique_ptr<CustomLevel> CustomLevel::CreateCustomLevelFromJson(std::string_view dataKey,
                                                                   const nlohmann::ordered_json& data)
{
    return Create(dataKey, data, 0);
}

std::unique_ptr<CustomLevel> CustomLevel::Create(std::string_view dataKey, const nlohmann::ordered_json& data,
                                                 int depth)
{
    auto node = std::make_unique<CustomLevel>();
    node->condition = CustomLevelCondition_Creator::CreateFrom(dataKey);

    std::string countText;
    std::string timeText;
    if (data.is_object()) {
        for (const auto& [key, value] : data.items()) {
            if (key == _objectKey) {
                countText = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            } else if (key == _timeKey) {
                timeText = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            } else if (depth >= MAX_TUNING_JSON_DEPTH) {
                // Parsed documents never get here (their depth is capped); a hand-built one might.
                Log::Warning(Log::Format("Custom level: node \"", key, "\" is nested too deep and is ignored"));
            } else if (auto child = Create(key, value, depth + 1)) {
                node->subCustomLevels.push_back(std::move(child));
            }
        }
    }
    node->ObjectCounts = ReadNumbers(countText, Log::Format("count of \"", dataKey, "\""));
    node->ArrayTimes = ReadNumbers(timeText, Log::Format("time of \"", dataKey, "\""));

    if (dataKey != RootCustomLevelKey && (node->ObjectCounts.empty() || node->ArrayTimes.empty())) {
        Log::Warning(Log::Format("Custom level: node \"", dataKey,
                                 "\" has no count or no time and is ignored with everything inside it"));
        return nullptr;
    }
    if (DebugLog)
        Log::Debug(Log::Format("Custom level: node \"", dataKey, "\" with ", node->ObjectCounts.size(), " counts, ",
                               node->ArrayTimes.size(), " times, ", node->subCustomLevels.size(), " children"));
    return node;
}

std::vector<int> CustomLevel::ReadNumbers(std::string_view jsonText, std::string_view context)
{
    std::string text;
    text.reserve(jsonText.size());
    for (char c : jsonText)
        if (c != '[' && c != ']') text.push_back(c);

    std::vector<int> numbers;
    auto isSeparator = [](char c) { return std::find(_separators.begin(), _separators.end(), c) != _separators.end(); };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && !isSeparator(text[end])) ++end;
        std::string_view piece(text.data() + start, end - start);
        if (!piece.empty()) {
            std::optional<int> value;
            if (auto number = ParseDecimal(piece)) value = RoundHalfEven(*number);
            if (value)
                numbers.push_back(*value);
            else
                Log::Warning(Log::Format("Custom level: \"", piece, "\" in the ", context, " is not a number and is skipped"));
        }
        start = end + 1;
    }
    return numbers;
}

const CustomLevel& CustomLevel::GetCustomLevel(int level) const
{
    for (const auto& child : subCustomLevels)
        if (child->IsCorrectCondition(level)) return child->GetCustomLevel(level);
    return *this;
}

int CustomLevel::Pick(const std::vector<int>& values, int index)
{
    if (values.empty()) return -1;
    if (values.size() == 1) return values.front();
    int n = static_cast<int>(values.size());
    int i = index % n;
    return values[static_cast<size_t>(i < 0 ? i + n : i)];  // a negative level must not index before the array
}

int CustomLevel::GetObjectCountByLevel(int level) const { return Pick(ObjectCounts, condition->GetIndexByLevel(level)); }

int CustomLevel::GetTimeByLevel(int level) const { return Pick(ArrayTimes, condition->GetIndexByLevel(level)); }

bool CustomLevel::IsCorrectCondition(int level) const { return condition->IsCorrectCondition(level); }

}  // namespace Project::Scripts::Manager
