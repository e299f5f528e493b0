// The values the studio tunes after release, each a process-wide field with a built-in default.
// Start-up registers the defaults with the remote-configuration service, fetches once and then
// reads every key back over the held fields; consumers read the fields at the moment of use. The
// manager only holds and hands out values: what is made from a held text (the booster table, the
// level labels) is made by its reader, which asks ValuesVersion() whether to make it again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"

/// The remote-configuration service as the read-back sees it: the current value of a key, by the
/// service's own conversions. A key with neither a fetched value nor a default reads as empty text
/// (and as false / 0 through the other two).
class IRemoteValues {
public:
    virtual ~IRemoteValues() = default;
    virtual bool GetBoolean(std::string_view key) const = 0;
    virtual std::int64_t GetLong(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    /// Makes the values of the last fetch the active ones. Requested, never waited for; a source
    /// with nothing fetched has nothing to do.
    virtual void ActivateFetched() {}
};

/// The whole service as start-up uses it. Both completions must be delivered on the frame loop
/// (the service's own threads hand them over through the main-thread dispatcher).
class IRemoteConfigService : public IRemoteValues {
public:
    using DefaultValue = std::variant<float, bool, std::int32_t, std::string>;
    enum class FetchOutcome { Success, Failure, Cancelled };

    /// Registers the defaults; `done` runs when that completes, whatever its outcome.
    virtual void SetDefaults(std::vector<std::pair<std::string, DefaultValue>> defaults,
                             std::function<void()> done) = 0;
    /// Asks the server for fresh values, answering from no cache older than `cacheLifetimeSeconds`.
    virtual void Fetch(double cacheLifetimeSeconds, std::function<void(FetchOutcome)> done) = 0;
};

class FirebaseRemoteConfigMgr : public engine::Cloneable<FirebaseRemoteConfigMgr> {
public:
    // [SECTION] Keys, in the order of the table the studio works from
    static constexpr std::string_view TIME_BETWEEN_2_INTERS_GAMEPLAY = "TimeBetween2IntersGameplay";
    static constexpr std::string_view TIME_BETWEEN_2_INTERS_GENERAL = "TimeBetween2IntersGeneral";
    static constexpr std::string_view SHOW_BANNER = "ShowBanner";
    static constexpr std::string_view COIN_TO_CONTINUE = "CoinToContinue";
    static constexpr std::string_view CONTINUE_WITH_TWO_OPTION = "ContinueWithTwoOption";
    static constexpr std::string_view EVENT_OFFER = "EventOffer";
    static constexpr std::string_view CUSTOM_DATA = "CustomData";
    static constexpr std::string_view ENABLE_COMBO = "EnableCombo";
    static constexpr std::string_view HANDLE_NO_INTERNET = "HandleNoInternet";
    static constexpr std::string_view CUSTOM_LEVEL = "CustomLevel";
    static constexpr std::string_view USE_ADAPTIVE = "UseAdaptiveBanner";
    static constexpr std::string_view EGG_LEVEL = "EggLevel";
    static constexpr std::string_view SPECIAL_LEVEL = "SpecialLevel";
    static constexpr std::string_view UKRAINE_HEART = "Ukh";
    static constexpr std::string_view ENABLE_EMBRACE = "IsEmbraceSample";
    static constexpr std::string_view BONUS_REWARD_CHEST = "BonusRewardChest";
    static constexpr std::string_view PIGGY_BANNER = "PiggyBanner";
    static constexpr std::string_view LEVEL_TAG = "LevelTag";
    static constexpr std::string_view DIFFICULTY_BY_BOOSTER = "DifficultyByBooster";
    static constexpr std::string_view OPTION_LEVEL_FAIL = "OptionLevelFail";

private:
    // The built-in defaults, kept apart so that a reset restores exactly what the process began with.
    struct BuiltIn {
        static constexpr float timeBetween2IntersGameplay = 100;  // seconds
        static constexpr float timeBetween2IntersGeneral = 30;    // seconds
        static constexpr bool showBanner = true;
        static constexpr std::int32_t coinToContinue = 100;
        static constexpr bool continueWithTwoOption = true;
        static constexpr bool EnableCombo = true;
        static constexpr bool handleNoInternet = false;
        static constexpr bool useAdaptive = false;
        static constexpr std::string_view eggLevel = "10|10";     // first level | interval
        static constexpr std::string_view specialLevel = "15|10";
        static constexpr bool ukraineHeart = false;
        static constexpr bool enableEmbrace = false;
        static constexpr bool BonusRewardChest = false;
        static constexpr bool PiggyBanner = false;
    };

public:
    // [SECTION] Held values
    static inline float timeBetween2IntersGameplay = BuiltIn::timeBetween2IntersGameplay;
    static inline float timeBetween2IntersGeneral = BuiltIn::timeBetween2IntersGeneral;
    static inline bool showBanner = BuiltIn::showBanner;  ///< held only
    static inline std::int32_t coinToContinue = BuiltIn::coinToContinue;
    static inline bool continueWithTwoOption = BuiltIn::continueWithTwoOption;  ///< held only
    static inline std::string eventOffer;
    static inline std::string customData;  ///< "userId,level,markerKey"; no default is registered
    static inline bool EnableCombo = BuiltIn::EnableCombo;
    static inline bool handleNoInternet = BuiltIn::handleNoInternet;
    static inline std::string customLevel;  ///< JSON
    static inline bool useAdaptive = BuiltIn::useAdaptive;  ///< held and logged only
    static inline std::string eggLevel{BuiltIn::eggLevel};
    static inline std::string specialLevel{BuiltIn::specialLevel};
    static inline bool ukraineHeart = BuiltIn::ukraineHeart;
    static inline bool enableEmbrace = BuiltIn::enableEmbrace;
    static inline bool BonusRewardChest = BuiltIn::BonusRewardChest;
    static inline bool PiggyBanner = BuiltIn::PiggyBanner;
    /// True once the read-back after the fetch has ended, whether the fetch succeeded or not.
    static inline bool isFinish = false;

    // [SECTION] Accessors
    static const std::string& OptionLevelFail() { return _optionLevelFail; }
    static const std::string& LevelTag() { return _rawHardLevelLabel; }
    static const std::string& DifficultyByBooster() { return _difficultyByBooster; }
    /// Changes with every read-back and every reset: a reader that derives something from a held
    /// value makes it again when this differs from what it last saw.
    static std::uint64_t ValuesVersion() { return _valuesVersion; }
    /// Whether a read-back has ended since the process began or the last reset.
    static bool HasReadBack() { return _hasReadBack; }

    /// First egg level and the interval between egg levels, from "first|interval"; −1 when the
    /// text has fewer than two pieces or the piece is not a whole number (logged once per text).
    /// Read on every call.
    static int eggLevel_Start();
    static int eggLevel_Distant();
    static int specialLevel_Start();
    static int specialLevel_Distant();

    /// The help for a player who keeps failing a level, from "failValue|timeBonusValue|optionSkipLevel".
    struct OptionLevelFailValues {
        int failValue = 100;       ///< failures of the same level before help is offered
        int timeBonusValue = 0;    ///< extra seconds per `failValue` failures
        int optionSkipLevel = 0;   ///< 0 can't skip, 1 first time by ad, 2 for coins, 3 by ad
    };
    /// Anything but exactly three pieces is logged as an error and gives the defaults; a piece that
    /// is not a whole number counts as 0; a fail value ≤ 0 turns the help off (1000000 failures,
    /// no bonus); a negative bonus becomes 0; a skip option outside 0..3 becomes 0.
    static OptionLevelFailValues ParseOptionLevelFail(std::string_view text);

    // [SECTION] Start-up
    using DefaultValue = IRemoteConfigService::DefaultValue;
    using FetchOutcome = IRemoteConfigService::FetchOutcome;

    /// The service this process talks to, set by the service start-up before the component is
    /// created; the component then starts the sequence below when it awakes.
    static inline IRemoteConfigService* service = nullptr;
    void Awake() override;

    /// Once per process: register the defaults, then fetch with no cache, then read back (even
    /// after a failed fetch).
    static void StartUp(IRemoteConfigService& remote);
    /// The 19 defaults registered with the service, in registration order, from the held values
    /// (the built-in defaults at start-up). CustomData has none.
    static std::vector<std::pair<std::string, DefaultValue>> BuildDefaults();

    /// Runs after the fetch whatever its outcome: activates a successful fetch, overwrites every held
    /// value from `values`, logs the values, hands the monitoring switch on, moves ValuesVersion()
    /// on and sets `isFinish`.
    static void ReadBack(IRemoteValues& values, FetchOutcome outcome);

    /// Receives the "IsEmbraceSample" value after each read-back: the monitoring service's switch,
    /// connected by the service start-up. Nothing is called while it is empty.
    static inline std::function<void(bool)> SetEmbraceEnable;

    /// Every held value back to its built-in default, no read-back, `isFinish` false (tests, tools).
    static void ResetToDefaults();

private:
    static int ReadPiece(std::string_view key, const std::string& text, size_t index, std::string& lastWarned);

    // The last malformed EggLevel / SpecialLevel text reported, so each bad value is logged once
    // rather than at every level start.
    static inline std::string _warnedEggLevel;
    static inline std::string _warnedSpecialLevel;

    static inline std::string _rawHardLevelLabel;
    static inline std::string _difficultyByBooster;
    static inline std::string _optionLevelFail;
    static inline std::uint64_t _valuesVersion = 0;
    static inline bool _hasReadBack = false;
};
