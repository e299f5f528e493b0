// What a buy offer shows of a booster: its title, one line of description and its icon. One record
// per booster ships with the game; the in-level buttons and the pre-level holders hand theirs to
// the buy-booster popup.
#pragma once

#include <string>

#include "screens/StateBuyBooster.h"

struct BoosterInfo {
    std::string title;
    std::string description;
    /// The icon's sprite name.
    std::string icon;
    StateBuyBooster::Booster type = StateBuyBooster::Booster::hint;

    /// The shipped record of a booster.
    static const BoosterInfo& Of(StateBuyBooster::Booster type);
};
