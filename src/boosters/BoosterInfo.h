// What a buy offer shows of a booster: its title, a line of description and its icon.
#pragma once

#include <cstdint>
#include <string>

/// The four booster kinds, numbered as the buy-booster popup numbers them (its Booster).
enum class BoosterType : std::int32_t { lightning = 0, time = 1, hint = 2, freeze = 3 };

struct BoosterInfo {
    std::string title;
    std::string description;
    /// The interface sprite of the booster's icon.
    std::string icon;
    BoosterType type = BoosterType::hint;
};
