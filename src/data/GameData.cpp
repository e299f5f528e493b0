#include "data/GameData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "data/AnalyticsBridge.h"
#include "data/PlayableRanges.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/FeedbackSettings.h"

using engine::Log;
using engine::PreferenceStore;

namespace {

// The keys are shared with builds already on players' phones: never rename one.
constexpr std::string_view LEVEL = "level";
constexpr std::string_view START_INDEX = "startIndex";
constexpr std::string_view DIAMOND = "diamond";
constexpr std::string_view HINT = "hint";
constexpr std::string_view FREEZE = "freeze";
constexpr std::string_view XTIME = "xtime";
constexpr std::string_view LIGHTNING = "lightning";
constexpr std::string_view LEVEL_CHEST_REWARD = "LevelChestReward";
constexpr std::string_view CLAIM_LEVEL_CHEST_TIME = "ClaimLevelChestTime";
constexpr std::string_view STAR_CHEST_PROGRESS = "StarChestProgress";
constexpr std::string_view CLAIM_STAR_CHEST_TIME = "ClaimStarChestTime";
constexpr std::string_view STAR_MULTIPLE_COUNT = "StarMultipleCount";
constexpr std::string_view SESSION = "session";
constexpr std::string_view SOUND = "sound";
constexpr std::string_view VIBRATE = "vibrate";
constexpr std::string_view FIRST_SPLASH = "firstSplash";
constexpr std::string_view IS_LOGIN_LB = "isLoginLB";
constexpr std::string_view INTER_SHOWN = "InterShown";
constexpr std::string_view HINT_BOOSTER_ANIM = "HintBoosterAnim";
constexpr std::string_view FREEZE_BOOSTER_ANIM = "FreezeBoosterAnim";
constexpr std::string_view GAME_DATA = "gameData";
constexpr std::string_view LEVEL_FAIL_DATA = "LevelFailData";
constexpr std::string_view IS_OLD = "isOld";
constexpr std::string_view AUTO_FILL = "autoFill";
constexpr std::string_view LIVE_MODE = "liveMode";
constexpr std::string_view FINISH_TUT = "finishTut";
constexpr std::string_view SHARED_FACEBOOK = "sharedFacebook";
constexpr std::string_view SHARED_TWITTER = "sharedTwitter";

constexpr int HINT_DEFAULT = 5;
constexpr int FREEZE_DEFAULT = 5;
constexpr int XTIME_DEFAULT = 3;
constexpr int LIGHTNING_DEFAULT = 3;
constexpr int STAR_MULTIPLE_DEFAULT = 3;

PreferenceStore& Store() { return PreferenceStore::Current(); }

std::optional<int> ParseWholeInt(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return value;
    // A number written with a fraction ("12.7") is rounded rather than lost.
    double real = 0;
    auto [rend, rec] = std::from_chars(text.data(), text.data() + text.size(), real);
    if (text.empty() || rec != std::errc() || rend != text.data() + text.size()) return std::nullopt;
    real = std::round(real);
    if (!(real >= std::numeric_limits<int>::min() && real <= std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(real);
}

// A balance pushed past the 32-bit range would wrap to the opposite sign; stop at the edge instead.
int SaturatingAdd(std::string_view key, int value, int amount)
{
    std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    std::int64_t clamped = std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (clamped != sum)
        Log::Warning(Log::Format("Progress: \"", key, "\" ", value, " + ", amount, " leaves the 32-bit range; kept at ", clamped));
    return static_cast<int>(clamped);
}

int AddTo(std::string_view key, int defaultValue, int amount)
{
    int value = SaturatingAdd(key, GameData::ReadInt(key, defaultValue), amount);
    Store().SetInt(key, value);
    return value;
}

bool IsOne(std::string_view key, int defaultValue) { return GameData::ReadInt(key, defaultValue) == 1; }

}  // namespace

engine::Event<> GameData::OnGemCountChanged;
engine::Event<> GameData::OnHintCountChanged;
engine::Event<> GameData::OnFreezeCountChanged;
engine::Event<> GameData::OnExtraTimeCountChanged;
engine::Event<> GameData::OnLightningCountChanged;
engine::Event<> GameData::OnLevelChanged;

// [SECTION] Typed reads

int GameData::ReadInt(std::string_view key, int defaultValue)
{
    auto& store = Store();
    int value = store.GetInt(key, defaultValue);
    if (value != defaultValue || !store.HasKey(key)) return value;
    // The store answers the default both for an int equal to it and for a text: ask again with
    // another default to tell them apart.
    int probe = defaultValue == 0 ? 1 : 0;
    if (store.GetInt(key, probe) != probe) return value;

    std::string text = store.GetString(key);
    std::optional<int> parsed = ParseWholeInt(text);
    int repaired = parsed.value_or(defaultValue);
    Log::Warning(Log::Format("Progress: \"", key, "\" holds the text \"", text, "\" where a number belongs; ",
                             parsed ? "read as " : "reset to the default ", repaired));
    // Rewrite it as a number so the fault is reported once, not on every read.
    store.SetInt(key, repaired);
    return repaired;
}

std::string GameData::ReadString(std::string_view key)
{
    auto& store = Store();
    std::string value = store.GetString(key);
    if (!value.empty() || !store.HasKey(key)) return value;
    constexpr std::string_view probe = "?";
    if (store.GetString(key, probe) != probe) return value;

    Log::Warning(Log::Format("Progress: \"", key, "\" holds the number ", store.GetInt(key),
                             " where a text belongs; reset to the empty text"));
    store.SetString(key, "");
    return {};
}

// [SECTION] Level and object position

int GameData::GetCurrentLevel()
{
    return playable::Clamp("stored level", ReadInt(LEVEL, 0), playable::MIN_LEVEL, playable::MAX_LEVEL);
}

void GameData::IncreaseLevel()
{
    Store().SetInt(LEVEL, std::min(GetCurrentLevel() + 1, playable::MAX_LEVEL));
    OnLevelChanged.Invoke();
}

void GameData::ForceUpdateLevel(int level) { Store().SetInt(LEVEL, level); }

int GameData::GetCurrentStartIndex()
{
    return playable::Clamp("stored start index", ReadInt(START_INDEX, 0), playable::MIN_START_INDEX,
                           playable::MAX_START_INDEX);
}

void GameData::IncreaseStartIndex(int amount)
{
    // The draw uses it modulo the catalogue: past the edge it starts over rather than overflow.
    std::int64_t next = static_cast<std::int64_t>(GetCurrentStartIndex()) + amount;
    if (next > playable::MAX_START_INDEX) next %= playable::MAX_START_INDEX;
    Store().SetInt(START_INDEX, static_cast<int>(std::max<std::int64_t>(next, playable::MIN_START_INDEX)));
}

// [SECTION] Coins and boosters

int GameData::GetGem() { return ReadInt(DIAMOND, 0); }

void GameData::IncreaseGem(int amount)
{
    AddTo(DIAMOND, 0, amount);
    OnGemCountChanged.Invoke();
}

int GameData::GetHint() { return ReadInt(HINT, HINT_DEFAULT); }

void GameData::IncreaseHint(int amount)
{
    AddTo(HINT, HINT_DEFAULT, amount);
    OnHintCountChanged.Invoke();
}

int GameData::GetFreeze() { return ReadInt(FREEZE, FREEZE_DEFAULT); }

void GameData::IncreaseFreeze(int amount)
{
    AddTo(FREEZE, FREEZE_DEFAULT, amount);
    OnFreezeCountChanged.Invoke();
}

int GameData::GetExtraTime() { return ReadInt(XTIME, XTIME_DEFAULT); }

void GameData::IncreaseExtraTime(int amount)
{
    AddTo(XTIME, XTIME_DEFAULT, amount);
    OnExtraTimeCountChanged.Invoke();
}

int GameData::GetLightning() { return ReadInt(LIGHTNING, LIGHTNING_DEFAULT); }

void GameData::IncreaseLightning(int amount)
{
    AddTo(LIGHTNING, LIGHTNING_DEFAULT, amount);
    OnLightningCountChanged.Invoke();
}

int GameData::GetAllBoosterCount()
{
    std::int64_t sum = static_cast<std::int64_t>(GetExtraTime()) + GetHint() + GetLightning() + GetFreeze();
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// [SECTION] Chests and stars

int GameData::GetLevelChestRewardNext() { return ReadInt(LEVEL_CHEST_REWARD, 1); }

void GameData::ResetLevelChestProgress() { Store().SetInt(LEVEL_CHEST_REWARD, 1); }

void GameData::OnClaimLevelChest()
{
    // Chests skipped by playing on without claiming are not kept: the next one is due at the next
    // multiple of 5 above the level now shown.
    std::int64_t shown = static_cast<std::int64_t>(GetCurrentLevel()) + 1;
    PreferenceStore::Transaction claim(Store());
    Store().SetInt(LEVEL_CHEST_REWARD, static_cast<int>(shown / LEVEL_CHEST_REWARD_TIME + 1));
    int claims = AddTo(CLAIM_LEVEL_CHEST_TIME, 0, 1);
    claim.Commit();
    if (claims == 2 || claims == 4 || claims == 6 || claims == 8 || claims == 10)
        AnalyticsBridge::TrackEvent("ua_claim_level_chest_" + std::to_string(claims));
}

int GameData::GetStarChestProgress() { return ReadInt(STAR_CHEST_PROGRESS, 0); }

void GameData::IncreaseStarChestProgress(int amount)
{
    int sum = SaturatingAdd(STAR_CHEST_PROGRESS, GetStarChestProgress(), amount);
    Store().SetInt(STAR_CHEST_PROGRESS, std::min(sum, STAR_CHEST_REWARD_TIME));
}

void GameData::ResetStarChestProgress()
{
    PreferenceStore::Transaction claim(Store());
    Store().SetInt(STAR_CHEST_PROGRESS, 0);
    int claims = AddTo(CLAIM_STAR_CHEST_TIME, 0, 1);
    claim.Commit();
    if (claims == 4 || claims == 8 || claims == 12 || claims == 16 || claims == 20)
        AnalyticsBridge::TrackEvent("ua_claim_star_chest_" + std::to_string(claims));
}

int GameData::GetStarMultipleCount() { return ReadInt(STAR_MULTIPLE_COUNT, STAR_MULTIPLE_DEFAULT); }

void GameData::IncreaseStarMultipleCount(int amount) { AddTo(STAR_MULTIPLE_COUNT, STAR_MULTIPLE_DEFAULT, amount); }

void GameData::ResetStarMultipleCount() { Store().SetInt(STAR_MULTIPLE_COUNT, STAR_MULTIPLE_DEFAULT); }

// [SECTION] Settings and flags

bool GameData::GetIsSound() { return IsOne(SOUND, 1); }
void GameData::SetIsSound(bool on) { Store().SetInt(SOUND, on ? 1 : 0); }
bool GameData::GetIsVibrate() { return IsOne(VIBRATE, 1); }
void GameData::SetIsViBrate(bool on) { Store().SetInt(VIBRATE, on ? 1 : 0); }

void GameData::ConnectFeedbackSettings()
{
    AFramework::FeedbackSettings::isSoundOn = &GameData::GetIsSound;
    AFramework::FeedbackSettings::isVibrateOn = &GameData::GetIsVibrate;
}

bool GameData::IsFirstSplash() { return IsOne(FIRST_SPLASH, 1); }
void GameData::FirstSplash() { Store().SetInt(FIRST_SPLASH, 0); }

bool GameData::IsLoginedLB() { return IsOne(IS_LOGIN_LB, 0); }
void GameData::LoginLB() { Store().SetInt(IS_LOGIN_LB, 1); }
void GameData::NotLoginLB() { Store().SetInt(IS_LOGIN_LB, 0); }

bool GameData::IsOldUser() { return IsOne(IS_OLD, 0); }
void GameData::SetOldUser() { Store().SetInt(IS_OLD, 1); }

bool GameData::IsAutoFill() { return IsOne(AUTO_FILL, 1); }
void GameData::SetAutoFill(bool on) { Store().SetInt(AUTO_FILL, on ? 1 : 0); }

bool GameData::IsLiveMode() { return IsOne(LIVE_MODE, 1); }
void GameData::SetLiveMode(bool on) { Store().SetInt(LIVE_MODE, on ? 1 : 0); }

bool GameData::IsFinishTutorial() { return IsOne(FINISH_TUT, 0); }
void GameData::FinishTutorial() { Store().SetInt(FINISH_TUT, 1); }

void GameData::ShareFacebook() { Store().SetInt(SHARED_FACEBOOK, 1); }
void GameData::ShareTwitter() { Store().SetInt(SHARED_TWITTER, 1); }
bool GameData::IsSharedFacebook() { return IsOne(SHARED_FACEBOOK, 0); }
bool GameData::IsShareTwitter() { return IsOne(SHARED_TWITTER, 0); }

int GameData::CanShowTut(std::string_view name) { return ReadInt(name, 1); }
void GameData::SetShowTut(std::string_view name, int val) { Store().SetInt(name, val); }

bool GameData::ShouldShowHintBoosterAnim() { return ReadInt(HINT_BOOSTER_ANIM, 0) == 0; }
void GameData::ShowHintBoosterAnim() { Store().SetInt(HINT_BOOSTER_ANIM, 1); }
bool GameData::ShouldShowFreezeBoosterAnim() { return ReadInt(FREEZE_BOOSTER_ANIM, 0) == 0; }
void GameData::ShowFreezeBoosterAnim() { Store().SetInt(FREEZE_BOOSTER_ANIM, 1); }

// [SECTION] Sessions and ads history

int GameData::GetSessions() { return ReadInt(SESSION, 0); }

void GameData::IncreaseSession() { AnalyticsBridge::LogSession(AddTo(SESSION, 0, 1)); }

int GameData::GetInterAdShown() { return ReadInt(INTER_SHOWN, 0); }
void GameData::SetInterAdShown(int count) { Store().SetInt(INTER_SHOWN, count); }
bool GameData::HasInterAdShownKey() { return Store().HasKey(INTER_SHOWN); }

// [SECTION] Saved board and failure record

bool GameData::HasSaveGame() { return !ReadString(GAME_DATA).empty(); }
std::string GameData::GetGameData() { return ReadString(GAME_DATA); }
void GameData::SaveGame(std::string_view gameData) { Store().SetString(GAME_DATA, gameData); }

std::string GameData::LevelFailData() { return ReadString(LEVEL_FAIL_DATA); }
void GameData::LevelFailData(std::string_view value) { Store().SetString(LEVEL_FAIL_DATA, value); }
