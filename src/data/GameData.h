// The player's lasting progress: level, coins, boosters, chests, settings and one-time flags. It
// holds no state of its own; every value is one entry of the preference store, read with a fixed
// default (never written back on reading) or read-modified-written. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"

class GameData {
public:
    GameData() = delete;

    // One-time tutorial flags (1 = may still be shown, 0 = shown).
    static constexpr std::string_view HINT_TUT = "hint_tut";
    static constexpr std::string_view FREEZE_TUT = "freeze_tut";
    static constexpr std::string_view LIGHTNING_TUT = "lightning_tut";
    static constexpr std::string_view TIME_TUT = "time_tut";

    /// Chest k is ready once level + 1 >= k * LEVEL_CHEST_REWARD_TIME; the star chest is ready at
    /// STAR_CHEST_REWARD_TIME stars, where its progress is capped.
    static constexpr int LEVEL_CHEST_REWARD_TIME = 5;
    static constexpr int STAR_CHEST_REWARD_TIME = 1000;

    // Level and object position
    /// Levels cleared so far, also the zero-based index of the level to play next.
    static int GetCurrentLevel();
    /// +1, then OnLevelChanged.
    static void IncreaseLevel();
    /// Sets the level and raises nothing (the remote level correction).
    static void ForceUpdateLevel(int level);
    static int GetCurrentStartIndex();
    static void IncreaseStartIndex(int amount);

    // Coins and boosters: each Increase writes value + amount (negative spends; callers check the
    // balance first), then raises its notification.
    static int GetGem();
    static void IncreaseGem(int amount);
    static int GetHint();
    static void IncreaseHint(int amount);
    static int GetFreeze();
    static void IncreaseFreeze(int amount);
    static int GetExtraTime();
    static void IncreaseExtraTime(int amount);
    static int GetLightning();
    static void IncreaseLightning(int amount);
    /// Extra time + hint + lightning + freeze, each with its default.
    static int GetAllBoosterCount();

    // Chests and stars
    static int GetLevelChestRewardNext();
    static void ResetLevelChestProgress();
    /// The next chest waits for the next multiple of 5 above the level shown; counts the claim and
    /// reports claims 2, 4, 6, 8 and 10.
    static void OnClaimLevelChest();
    static int GetStarChestProgress();
    /// Adds amount, capped at STAR_CHEST_REWARD_TIME.
    static void IncreaseStarChestProgress(int amount);
    /// Empties the star chest; counts the claim and reports claims 4, 8, 12, 16 and 20.
    static void ResetStarChestProgress();
    static int GetStarMultipleCount();
    static void IncreaseStarMultipleCount(int amount);
    static void ResetStarMultipleCount();

    // Settings and flags
    static bool GetIsSound();
    static void SetIsSound(bool on);
    static bool GetIsVibrate();
    static void SetIsViBrate(bool on);
    /// Points the framework's sound and haptics at these two switches; start-up calls it.
    static void ConnectFeedbackSettings();
    static bool IsFirstSplash();
    static void FirstSplash();
    static bool IsLoginedLB();
    static void LoginLB();
    static void NotLoginLB();
    static bool IsOldUser();
    static void SetOldUser();
    static bool IsAutoFill();
    static void SetAutoFill(bool on);
    static bool IsLiveMode();
    static void SetLiveMode(bool on);
    static bool IsFinishTutorial();
    static void FinishTutorial();
    static void ShareFacebook();
    static void ShareTwitter();
    static bool IsSharedFacebook();
    static bool IsShareTwitter();
    /// The tutorial flag named `name` (HINT_TUT ...), 1 until written.
    static int CanShowTut(std::string_view name);
    static void SetShowTut(std::string_view name, int val);
    static bool ShouldShowHintBoosterAnim();
    static void ShowHintBoosterAnim();
    static bool ShouldShowFreezeBoosterAnim();
    static void ShowFreezeBoosterAnim();

    // Sessions and ads history
    static int GetSessions();
    /// +1 and hands the new count to the session logger.
    static void IncreaseSession();
    /// 0 = no interstitial yet, 1 = the first has just been shown, -1 = dealt with / not new.
    static int GetInterAdShown();
    static void SetInterAdShown(int count);
    /// Whether the marker was ever written (GetInterAdShown() reads 0 either way).
    static bool HasInterAdShownKey();

    // Saved board and failure record
    static bool HasSaveGame();
    static std::string GetGameData();
    /// An empty text means there is no save.
    static void SaveGame(std::string_view gameData);
    /// The failure record "{level},{times}" (parsed by the level flow).
    static std::string LevelFailData();
    static void LevelFailData(std::string_view value);

    // Change notifications: raised after the write, so a subscriber reads the new value.
    static engine::Event<> OnGemCountChanged;
    static engine::Event<> OnHintCountChanged;
    static engine::Event<> OnFreezeCountChanged;
    static engine::Event<> OnExtraTimeCountChanged;
    static engine::Event<> OnLightningCountChanged;
    static engine::Event<> OnLevelChanged;

    /// Reads an int entry with its default. A value of the wrong type (text under an int key) is
    /// logged and replaced once: by the number it spells, else by the default. Shared with the
    /// other owners of int entries in the same store.
    static int ReadInt(std::string_view key, int defaultValue);
    /// Reads a text entry; a number under a text key is logged and replaced by the empty text.
    static std::string ReadString(std::string_view key);
};
