// New object packs: every few cleared levels a themed set of eight objects joins the level
// catalogue. This counts the cleared levels toward the next pack and the packs unlocked so far,
// all in the preference store; the popups and the object loader do the showing and the loading.
#pragma once

#include <array>
#include <string_view>

class NewPackController {
public:
    NewPackController() = delete;

    static constexpr std::string_view totalPackUnlockKey = "totalPack";
    static constexpr std::string_view levelProgressUnlockPackKey = "levelProgressUnlockPack";
    /// The level index at which the last pack was unlocked; far enough back by default that no
    /// level mixes a pack in before the first unlock.
    static constexpr std::string_view nearestLevelUnlockPackKey = "NearestLevelUnlockPack";
    static constexpr int NEAREST_LEVEL_UNLOCK_PACK_DEFAULT = -10;
    /// Levels after an unlock whose draw still mixes in the new pack's objects.
    static constexpr int LEVELS_WITH_NEW_PACK = 6;
    /// A player who played before packs existed starts with this many.
    static constexpr int PACKS_FOR_OLD_USER = 12;

    /// The object folders of the packs in unlock order (23 and 24 swapped on purpose).
    static constexpr std::array<std::string_view, 75> packNames = {
        "Pack01", "Pack02", "Pack03", "Pack04", "Pack05", "Pack06", "Pack07", "Pack08", "Pack09", "Pack10",
        "Pack11", "Pack12", "Pack13", "Pack14", "Pack15", "Pack16", "Pack17", "Pack18", "Pack19", "Pack20",
        "Pack21", "Pack22", "Pack24", "Pack23", "Pack25", "Pack26", "Pack27", "Pack28", "Pack29", "Pack30",
        "Pack31", "Pack32", "Pack33", "Pack34", "Pack35", "Pack36", "Pack37", "Pack38", "Pack39", "Pack40",
        "Pack41", "Pack42", "Pack43", "Pack44", "Pack45", "Pack46", "Pack47", "Pack48", "Pack49", "Pack50",
        "Pack51", "Pack52", "Pack53", "Pack54", "Pack55", "Pack56", "Pack57", "Pack58", "Pack59", "Pack60",
        "Pack61", "Pack62", "Pack63", "Pack64", "Pack65", "Pack66", "Pack67", "Pack68", "Pack69", "Pack70",
        "Pack71", "Pack72", "Pack73", "Pack74", "Pack75",
    };

    /// Once at start-up: a store without a pack count gets 12 for a player past level 0, else 0.
    static void UpdateNewPackForOldUser();
    static int GetTotalPackUnlocked();
    /// While fewer than all packs are unlocked.
    static bool HasPackToUnlock();
    static int GetLevelProgressUnlockPack();
    static void IncreaseLevelProgressUnlockPack();
    static void ResetLevelProgressUnlockPack();
    /// Cleared levels the next pack needs: 2, 3, 5 for the first three, 10 up to the twentieth,
    /// then 20.
    static int LevelsToUnlockNewPack();
    /// +1, up to all packs; the unlock of the last one is reported as "OutOfPack".
    static void IncreaseTotalPackUnlocked();
    /// The folder of the pack unlocked last (packNames[totalPack - 1]); empty, with a warning, while
    /// none is unlocked or the stored count is out of range.
    static std::string_view LastUnlockedPackName();
    /// Remembers the level index at which a pack was unlocked.
    static void OnPackUnlock(int level);
    /// Whether `level` is close enough after the last unlock to mix the new pack in.
    static bool NeedPackObjectInLevel(int level);
};
