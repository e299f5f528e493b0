#include "economy/NewPackController.h"

#include <cstdint>

#include "data/AnalyticsBridge.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

using engine::Log;
using engine::PreferenceStore;

namespace {
constexpr int PACK_COUNT = static_cast<int>(NewPackController::packNames.size());
}

void NewPackController::UpdateNewPackForOldUser()
{
    auto& store = PreferenceStore::Current();
    if (store.HasKey(totalPackUnlockKey)) return;
    store.SetInt(totalPackUnlockKey, GameData::GetCurrentLevel() != 0 ? PACKS_FOR_OLD_USER : 0);
}

int NewPackController::GetTotalPackUnlocked() { return GameData::ReadInt(totalPackUnlockKey, 0); }

bool NewPackController::HasPackToUnlock() { return GetTotalPackUnlocked() < PACK_COUNT; }

int NewPackController::GetLevelProgressUnlockPack() { return GameData::ReadInt(levelProgressUnlockPackKey, 0); }

void NewPackController::IncreaseLevelProgressUnlockPack()
{
    int progress = GetLevelProgressUnlockPack();
    if (progress == INT32_MAX) return;  // cannot happen in play; keeps the count from wrapping
    PreferenceStore::Current().SetInt(levelProgressUnlockPackKey, progress + 1);
}

void NewPackController::ResetLevelProgressUnlockPack() { PreferenceStore::Current().SetInt(levelProgressUnlockPackKey, 0); }

int NewPackController::LevelsToUnlockNewPack()
{
    int total = GetTotalPackUnlocked();
    if (total <= 0) return 2;
    if (total == 1) return 3;
    if (total == 2) return 5;
    if (total < 20) return 10;
    return 20;
}

void NewPackController::IncreaseTotalPackUnlocked()
{
    int total = GetTotalPackUnlocked();
    if (total >= PACK_COUNT) {
        Log::Warning(Log::Format("New pack: all ", PACK_COUNT, " packs are already unlocked; the count stays"));
        return;
    }
    PreferenceStore::Current().SetInt(totalPackUnlockKey, total + 1);
    if (total + 1 == PACK_COUNT) AnalyticsBridge::TrackEvent("OutOfPack");
}

std::string_view NewPackController::LastUnlockedPackName()
{
    int total = GetTotalPackUnlocked();
    if (total < 1 || total > PACK_COUNT) {
        Log::Warning(Log::Format("New pack: ", total, " packs unlocked has no last pack among the ", PACK_COUNT,
                                 "; no pack objects are shown"));
        return {};
    }
    return packNames[static_cast<std::size_t>(total - 1)];
}

void NewPackController::OnPackUnlock(int level) { PreferenceStore::Current().SetInt(nearestLevelUnlockPackKey, level); }

bool NewPackController::NeedPackObjectInLevel(int level)
{
    std::int64_t since =
        static_cast<std::int64_t>(level) - GameData::ReadInt(nearestLevelUnlockPackKey, NEAREST_LEVEL_UNLOCK_PACK_DEFAULT);
    return since < LEVELS_WITH_NEW_PACK;
}
