// Texts in the preference store, which a damaged or edited file may hold anywhere: a time stamp
// where the day's offers keep theirs, a text where the level and the start index belong, and any
// text in the dump of the store (--dump-prefs). The first byte chooses which.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "data/GameData.h"
#include "data/PlayableRanges.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/storage/PreferenceStore.h"

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    switch (data[0] % 3) {
    case 0:
        store.SetString("dailyFree", text);
        (void)TimeFromEventHelper::GetDateTimeExecuteEvent("dailyFree");
        store.SetString("dailyFree", text);
        (void)TimeFromEventHelper::MeetConditionToExecuteNextEvent("dailyFree", 24);
        store.SetString("dailyFree", text);
        (void)TimeFromEventHelper::MeetConditionToExecuteNextEvent("dailyFree");
        store.SetString("dailyFree", text);
        (void)TimeFromEventHelper::TimeToNewDay("dailyFree");
        break;
    case 1: {
        store.SetString("level", text);
        store.SetString("startIndex", text);
        const int level = GameData::GetCurrentLevel();
        fuzz::Check(level >= playable::MIN_LEVEL && level <= playable::MAX_LEVEL, "a stored level is playable");
        const int start = GameData::GetCurrentStartIndex();
        fuzz::Check(start >= playable::MIN_START_INDEX && start <= playable::MAX_START_INDEX, "a start index in range");
        GameData::IncreaseLevel();
        GameData::IncreaseStartIndex(playable::MAX_PAIRS);
        break;
    }
    default:
        store.SetString("gameData", text);
        fuzz::Check(nlohmann::json::accept(store.DumpJson()), "the dump of the store is JSON");
        store.DeleteKey("gameData");
        break;
    }
    return 0;
}
