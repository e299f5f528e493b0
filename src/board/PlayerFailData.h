// How often the player has failed the level in front of them, and the help that earns: extra seconds
// on the next attempt and, on the fail screen, a way to skip the level. Kept in the preference
// "LevelFailData" as "{level},{times}".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class PlayerFailData {
public:
    /// How the fail screen may let the player skip the level.
    enum class SkipLevelOption : std::int32_t { CantSkip = 0, FirstTimeAds = 1, FullCoin = 2, FullAds = 3 };

    /// Preference key of the once-a-day allowance to skip the level by watching a video.
    static constexpr std::string_view CANSKIPLEVELBYADS = "CanSkipLevelByAds";
    static constexpr int CoinToSkip = 100;

    int failValue = 100;       ///< failures of one level after which help is offered
    int timeBonusValue = 0;    ///< extra seconds per completed block of failValue failures
    int optionSkipLevel = 0;   ///< a SkipLevelOption
    int FailLevel = 0;         ///< zero-based index of the level last failed
    int FailTimes = 0;         ///< consecutive failures of FailLevel

    /// Reads "LevelFailData"; a part that is not a number reads as 0.
    void InitPlayerData();
    /// Takes the help options from the remote "failValue|timeBonusValue|optionSkipLevel" text; a
    /// malformed text is logged and leaves the defaults.
    void GetRemoteConfigData(std::string_view remoteText);
    /// One more failure of levelFail (the first one when it is another level), written through.
    void SavePlayerData(int levelFail);
    /// Closes the skip-by-video allowance until the next calendar day.
    void OnSkipLevelByAds();

    /// Seconds added to the clock of FailLevel: one timeBonusValue per completed failValue block.
    int TimeBonus() const;
    bool CanSkipLevel() const { return FailTimes >= failValue; }
    SkipLevelOption OptionSkipLevel() const { return static_cast<SkipLevelOption>(optionSkipLevel); }
    /// True on a new calendar day since the last skip by video (or when there was none).
    bool CanSkipByAds() const;

    /// The stored text, "{FailLevel},{FailTimes}".
    std::string ToText() const;
};
