// Fixed numbers shared across the screens: scene build indices, booster pack prices and the
// one-time tutorial keys.
#pragma once

#include <string_view>

class Constant {
public:
    Constant() = delete;

    // Scene build indices. Scene 0 hands over to the splash once per process.
    static constexpr int SplashSceneIndex = 1;
    /// Declared for the tracking-permission scene, which this platform never loads.
    static constexpr int ATTSceneIndex = 2;
    static constexpr int MainSceneIndex = 3;

    // Booster packs bought with coins: the same for every caller.
    static constexpr int HINT_AMOUNT = 3;
    static constexpr int HINT_PRICE = 90;
    static constexpr int FREEZE_AMOUNT = 3;
    static constexpr int FREEZE_PRICE = 150;
    static constexpr int LIGHTNING_AMOUNT = 3;
    static constexpr int LIGHTNING_PRICE = 190;
    static constexpr int TIME_AMOUNT = 3;
    static constexpr int TIME_PRICE = 290;

    // One-time tutorial keys (1 = not shown yet, 0 = done).
    static constexpr std::string_view HINT_TUT = "hint_tut";
    static constexpr std::string_view FREEZE_TUT = "freeze_tut";
    static constexpr std::string_view LIGHTNING_TUT = "lightning_tut";
    static constexpr std::string_view TIME_TUT = "time_tut";
};
