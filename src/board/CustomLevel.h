// One node of the custom-level document: a condition made from its key, the pair counts and times
// it gives, and the nodes nested in it. The first child whose condition applies answers for a level.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "board/CustomLevelCondition.h"

namespace Project::Scripts::Manager {

class CustomLevel {
public:
    static constexpr std::string_view RootCustomLevelKey = "level";
    static constexpr bool DebugLog = false;

    /// Builds the node for `dataKey` and, recursively, its children. None when a node other than
    /// the root lacks counts or times (it is dropped with its subtree; its siblings stay).
    static std::unique_ptr<CustomLevel> CreateCustomLevelFromJson(std::string_view dataKey,
                                                                  const nlohmann::ordered_json& data);

    /// The deepest node that applies to `level`, choosing the first applying child at each step;
    /// this node when no child applies.
    const CustomLevel& GetCustomLevel(int level) const;
    /// The node's pair count for `level`; −1 when it gives none.
    int GetObjectCountByLevel(int level) const;
    /// The node's time for `level` in seconds; −1 when it gives none.
    int GetTimeByLevel(int level) const;
    bool IsCorrectCondition(int level) const;

    /// A count or time value as the document may write it (a number, an array of numbers, or a
    /// string of numbers between any of the separators) turned into whole numbers, halves to even.
    /// A piece that is not a number is left out and named in a warning that mentions `context`.
    static std::vector<int> ReadNumbers(std::string_view jsonText, std::string_view context);

    std::vector<std::unique_ptr<CustomLevel>> subCustomLevels;
    std::unique_ptr<CustomLevelCondition> condition;
    std::vector<int> ObjectCounts;
    std::vector<int> ArrayTimes;

private:
    static constexpr std::string_view _objectKey = "count";
    static constexpr std::string_view _timeKey = "time";
    // The double quote is one of them so that a string value reads like an array.
    static constexpr std::array<char, 11> _separators = {',', '/', '?', ';', ':', '"', '!', '@', '#', '$', '%'};

    static std::unique_ptr<CustomLevel> Create(std::string_view dataKey, const nlohmann::ordered_json& data,
                                               int depth);
    static int Pick(const std::vector<int>& values, int index);
};

}  // namespace Project::Scripts::Manager
