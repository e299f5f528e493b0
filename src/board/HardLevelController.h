// Which levels are labelled hard or super hard: every level number divisible by the period in
// force. The periods come from the remote "LevelTag" rules once they are loaded, else (7, 500000).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "board/LevelDifficulty.h"
#include "engine/core/Math.h"

namespace Project::Scripts::Manager {

class HardLevelController {
public:
    struct HardLevelData {
        int fromLevel = 0;  ///< first level number the rule applies to
    };
    struct HardLevelLabelData : HardLevelData {
        int HardLevel = 0;       ///< level numbers divisible by it are hard; 0 never matches
        int SuperHardLevel = 0;  ///< level numbers divisible by it are super hard; 0 never matches

        /// Fills the rule from one entry of the document: `key` is "from" and a level number, `value`
        /// an object with only "ExtraHard" and "SuperHard", each an integer above 0. False (and a
        /// warning naming the entry) when the entry breaks any of that.
        bool InitDataFromJson(std::string_view key, const nlohmann::ordered_json& value);
        /// The level number of a "from…" key; false unless the key is exactly "from" and an integer.
        static bool HandleFromString(std::string_view key, int& fromLevel);
    };

    /// The label of the level the player will play next (the preference "level" + 1).
    static LevelDifficulty GetLevelDifficulty();
    /// The label of level number `level`, under the rules loaded now.
    static LevelDifficulty GetLevelDifficulty(int level);

    /// Appends the rules of the parsed "LevelTag" value in document order. One bad rule empties
    /// the whole list (every level then uses the default periods) and stops the loading.
    static void InitLevelLabelDataList(const nlohmann::ordered_json& node);
    /// Hands a non-empty "LevelTag" text to InitLevelLabelDataList when it parses; a text that does
    /// not is logged and leaves the rules as they were.
    static void LoadLevelLabel(std::string_view levelTag);

    /// (hard period, super-hard period) while no rule is loaded.
    static constexpr engine::Vec2 DefaultLevelLabel{7, 500000};
    static std::vector<HardLevelLabelData> hardLevelLabelDataList;

private:
    /// Loads the "LevelTag" value once after each read-back of the remote values.
    static void FollowRemoteValues();
    static inline std::uint64_t _loadedVersion = 0;
};

}  // namespace Project::Scripts::Manager
