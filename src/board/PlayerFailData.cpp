#include "board/PlayerFailData.h"

#include <algorithm>
#include <climits>

#include "data/GameData.h"
#include "economy/TimeFromEventHelper.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/TuningText.h"

namespace {

int PartOrZero(std::string_view text) { return Project::Scripts::Manager::ParseInt32(text).value_or(0); }

}  // namespace

void PlayerFailData::InitPlayerData()
{
    std::string stored = GameData::LevelFailData();
    if (stored.empty()) return;
    std::string_view text = stored;
    size_t comma = text.find(',');
    FailLevel = PartOrZero(text.substr(0, comma));
    FailTimes = comma == std::string_view::npos ? 0 : PartOrZero(text.substr(comma + 1));
}

void PlayerFailData::GetRemoteConfigData(std::string_view remoteText)
{
    // The remote values own the format and its fallbacks (and log a malformed text).
    FirebaseRemoteConfigMgr::OptionLevelFailValues v = FirebaseRemoteConfigMgr::ParseOptionLevelFail(remoteText);
    failValue = v.failValue;
    timeBonusValue = v.timeBonusValue;
    optionSkipLevel = v.optionSkipLevel;
}

void PlayerFailData::SavePlayerData(int levelFail)
{
    if (levelFail == FailLevel) {
        FailTimes += 1;
    } else {
        FailLevel = levelFail;
        FailTimes = 1;
    }
    GameData::LevelFailData(ToText());
}

void PlayerFailData::OnSkipLevelByAds() { TimeFromEventHelper::OnEventExecute(CANSKIPLEVELBYADS); }

int PlayerFailData::TimeBonus() const
{
    if (failValue <= 0 || FailTimes < failValue) return 0;
    // Remote values multiply here: widen so that a huge bonus saturates instead of wrapping.
    const long long bonus = static_cast<long long>(FailTimes / failValue) * timeBonusValue;
    return static_cast<int>(std::clamp<long long>(bonus, INT_MIN, INT_MAX));
}

bool PlayerFailData::CanSkipByAds() const { return TimeFromEventHelper::MeetConditionToExecuteNextEvent(CANSKIPLEVELBYADS); }

std::string PlayerFailData::ToText() const { return std::to_string(FailLevel) + "," + std::to_string(FailTimes); }
