// Turns a key of the custom-level document into the condition of its node.
#pragma once

#include <memory>
#include <string_view>

#include "board/CustomLevelCondition.h"

namespace Project::Scripts::Manager {

class CustomLevelCondition_Creator {
public:
    /// "odd", "even", "hard" (every tenth level), a level number ("12"), a divisor ("%5"), a lower
    /// bound ("from50"), an upper bound ("to20") or the root "level"; any other key gives the base
    /// condition, which never applies.
    static std::unique_ptr<CustomLevelCondition> CreateFrom(std::string_view key);
};

}  // namespace Project::Scripts::Manager
