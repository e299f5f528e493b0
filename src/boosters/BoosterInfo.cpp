#include "boosters/BoosterInfo.h"

const BoosterInfo& BoosterInfo::Of(StateBuyBooster::Booster type)
{
    using Booster = StateBuyBooster::Booster;
    static const BoosterInfo lightning{"LIGHTNING", "Strikes away up to five pairs as the level starts.",
                                       "icon_lightning", Booster::lightning};
    static const BoosterInfo time{"EXTRA TIME", "Adds 60 seconds to the clock as the level starts.", "icon_time_plus",
                                  Booster::time};
    static const BoosterInfo hint{"HINT", "Finds a pair and matches it for you.", "icon_hint", Booster::hint};
    static const BoosterInfo freeze{"FREEZE", "Stops the clock for 10 seconds.", "icon_freeze", Booster::freeze};
    switch (type) {
        case Booster::lightning: return lightning;
        case Booster::time: return time;
        case Booster::freeze: return freeze;
        case Booster::hint: break;
    }
    return hint;
}
