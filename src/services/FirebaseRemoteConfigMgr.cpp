#include "services/FirebaseRemoteConfigMgr.h"

#include "engine/core/Log.h"
#include "services/TuningText.h"

using engine::Log;
namespace manager = Project::Scripts::Manager;

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Splits at every '|', keeping empty pieces ("10|" is two pieces, the second empty).
std::vector<std::string_view> SplitBars(std::string_view text)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}

std::string Key(std::string_view key) { return std::string(key); }

}  // namespace

// [SECTION] First level and interval

int FirebaseRemoteConfigMgr::ReadPiece(std::string_view key, const std::string& text, size_t index,
                                       std::string& lastWarned)
{
    auto pieces = SplitBars(text);
    std::optional<int> start = pieces.size() >= 2 ? manager::ParseInt32(pieces[0]) : std::nullopt;
    std::optional<int> distant = pieces.size() >= 2 ? manager::ParseInt32(pieces[1]) : std::nullopt;
    if ((!start || !distant) && text != lastWarned) {
        Log::Warning(Log::Format("Remote config: ", key, " \"", text,
                                 "\" is not <first level>|<interval>; a missing part reads as -1"));
        lastWarned = text;
    }
    return (index == 0 ? start : distant).value_or(-1);
}

int FirebaseRemoteConfigMgr::eggLevel_Start() { return ReadPiece(EGG_LEVEL, eggLevel, 0, _warnedEggLevel); }
int FirebaseRemoteConfigMgr::eggLevel_Distant() { return ReadPiece(EGG_LEVEL, eggLevel, 1, _warnedEggLevel); }
int FirebaseRemoteConfigMgr::specialLevel_Start() { return ReadPiece(SPECIAL_LEVEL, specialLevel, 0, _warnedSpecialLevel); }
int FirebaseRemoteConfigMgr::specialLevel_Distant()
{
    return ReadPiece(SPECIAL_LEVEL, specialLevel, 1, _warnedSpecialLevel);
}

// [SECTION] Help after failures

FirebaseRemoteConfigMgr::OptionLevelFailValues FirebaseRemoteConfigMgr::ParseOptionLevelFail(std::string_view text)
{
    OptionLevelFailValues values;
    auto pieces = SplitBars(text);
    if (pieces.size() != 3) {
        Log::Error(Log::Format("Option Skip Level Remote Config possible wrong format :", text));
        return values;
    }
    values.failValue = manager::ParseInt32(pieces[0]).value_or(0);
    values.timeBonusValue = manager::ParseInt32(pieces[1]).value_or(0);
    values.optionSkipLevel = manager::ParseInt32(pieces[2]).value_or(0);
    if (values.failValue <= 0) {
        values.failValue = 1000000;  // never reached: no skip and no bonus
        values.timeBonusValue = 0;
    } else if (values.timeBonusValue < 0) {
        values.timeBonusValue = 0;
    }
    if (values.optionSkipLevel < 0 || values.optionSkipLevel > 3) values.optionSkipLevel = 0;
    return values;
}

// [SECTION] Start-up

std::vector<std::pair<std::string, FirebaseRemoteConfigMgr::DefaultValue>> FirebaseRemoteConfigMgr::BuildDefaults()
{
    return {
        {Key(TIME_BETWEEN_2_INTERS_GAMEPLAY), timeBetween2IntersGameplay},
        {Key(TIME_BETWEEN_2_INTERS_GENERAL), timeBetween2IntersGeneral},
        {Key(SHOW_BANNER), showBanner},
        {Key(COIN_TO_CONTINUE), coinToContinue},
        {Key(CONTINUE_WITH_TWO_OPTION), continueWithTwoOption},
        {Key(EVENT_OFFER), eventOffer},
        {Key(ENABLE_COMBO), EnableCombo},
        {Key(BONUS_REWARD_CHEST), BonusRewardChest},
        {Key(HANDLE_NO_INTERNET), handleNoInternet},
        {Key(EGG_LEVEL), eggLevel},
        {Key(SPECIAL_LEVEL), specialLevel},
        {Key(CUSTOM_LEVEL), customLevel},
        {Key(ENABLE_EMBRACE), enableEmbrace},
        {Key(PIGGY_BANNER), PiggyBanner},
        {Key(USE_ADAPTIVE), useAdaptive},
        {Key(UKRAINE_HEART), ukraineHeart},
        {Key(LEVEL_TAG), _rawHardLevelLabel},
        {Key(DIFFICULTY_BY_BOOSTER), _difficultyByBooster},
        {Key(OPTION_LEVEL_FAIL), _optionLevelFail},
    };
}

void FirebaseRemoteConfigMgr::Awake()
{
    if (!service) {
        // Consumers keep reading the built-in defaults; nothing else depends on the fetch.
        Log::Warning("Remote config: no service connected; the built-in values stay in force");
        return;
    }
    StartUp(*service);
}

void FirebaseRemoteConfigMgr::StartUp(IRemoteConfigService& remote)
{
    // The service outlives the whole start-up scene, so holding it by reference is safe.
    remote.SetDefaults(BuildDefaults(), [&remote] {
        remote.Fetch(0.0, [&remote](FetchOutcome outcome) { ReadBack(remote, outcome); });
    });
}

void FirebaseRemoteConfigMgr::ReadBack(IRemoteValues& values, FetchOutcome outcome)
{
    if (outcome == FetchOutcome::Success) {
        Log::Warning("Load Config Completed.");
        values.ActivateFetched();
    } else {
        Log::Warning("Load Config Failed.");
    }

    // The intervals and the price come as 64-bit integers: to float, and to the low 32 bits.
    continueWithTwoOption = values.GetBoolean(CONTINUE_WITH_TWO_OPTION);
    timeBetween2IntersGameplay = static_cast<float>(values.GetLong(TIME_BETWEEN_2_INTERS_GAMEPLAY));
    timeBetween2IntersGeneral = static_cast<float>(values.GetLong(TIME_BETWEEN_2_INTERS_GENERAL));
    showBanner = values.GetBoolean(SHOW_BANNER);
    coinToContinue = static_cast<std::int32_t>(static_cast<std::uint32_t>(values.GetLong(COIN_TO_CONTINUE)));
    eventOffer = values.GetString(EVENT_OFFER);
    customData = values.GetString(CUSTOM_DATA);
    EnableCombo = values.GetBoolean(ENABLE_COMBO);
    handleNoInternet = values.GetBoolean(HANDLE_NO_INTERNET);
    eggLevel = values.GetString(EGG_LEVEL);
    specialLevel = values.GetString(SPECIAL_LEVEL);
    customLevel = values.GetString(CUSTOM_LEVEL);
    ukraineHeart = values.GetBoolean(UKRAINE_HEART);
    useAdaptive = values.GetBoolean(USE_ADAPTIVE);
    PiggyBanner = values.GetBoolean(PIGGY_BANNER);
    enableEmbrace = values.GetBoolean(ENABLE_EMBRACE);
    BonusRewardChest = values.GetBoolean(BONUS_REWARD_CHEST);
    _optionLevelFail = values.GetString(OPTION_LEVEL_FAIL);
    _rawHardLevelLabel = values.GetString(LEVEL_TAG);
    _difficultyByBooster = values.GetString(DIFFICULTY_BY_BOOSTER);

    Log::Info(Log::Format("is using adaptive banner: ", TrueFalse(useAdaptive)));
    Log::Info(Log::Format("embrace is enable: ", TrueFalse(enableEmbrace)));
    Log::Info(Log::Format("Level tag config: ", _rawHardLevelLabel));
    Log::Info(Log::Format("Difficulty by booster config: ", _difficultyByBooster));
    Log::Info(Log::Format("Option level fail config: ", _optionLevelFail));
    Log::Info(Log::Format("piggy banner: ", TrueFalse(PiggyBanner)));
    Log::Info(Log::Format("Bonus reward chest: ", TrueFalse(BonusRewardChest)));

    if (SetEmbraceEnable) SetEmbraceEnable(enableEmbrace);
    ++_valuesVersion;
    _hasReadBack = true;
    isFinish = true;
}

void FirebaseRemoteConfigMgr::ResetToDefaults()
{
    timeBetween2IntersGameplay = BuiltIn::timeBetween2IntersGameplay;
    timeBetween2IntersGeneral = BuiltIn::timeBetween2IntersGeneral;
    showBanner = BuiltIn::showBanner;
    coinToContinue = BuiltIn::coinToContinue;
    continueWithTwoOption = BuiltIn::continueWithTwoOption;
    eventOffer.clear();
    customData.clear();
    EnableCombo = BuiltIn::EnableCombo;
    handleNoInternet = BuiltIn::handleNoInternet;
    customLevel.clear();
    useAdaptive = BuiltIn::useAdaptive;
    eggLevel = BuiltIn::eggLevel;
    specialLevel = BuiltIn::specialLevel;
    ukraineHeart = BuiltIn::ukraineHeart;
    enableEmbrace = BuiltIn::enableEmbrace;
    BonusRewardChest = BuiltIn::BonusRewardChest;
    PiggyBanner = BuiltIn::PiggyBanner;
    _rawHardLevelLabel.clear();
    _difficultyByBooster.clear();
    _optionLevelFail.clear();
    ++_valuesVersion;
    _hasReadBack = false;
    _warnedEggLevel.clear();
    _warnedSpecialLevel.clear();
    isFinish = false;
}
