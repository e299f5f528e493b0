#include "board/LevelManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/TuningText.h"

namespace Project::Scripts::Manager {

using engine::Log;

std::unique_ptr<CustomLevel> LevelManager::CustomLevelData;
bool LevelManager::CustomLevelDataLoaded = false;

namespace {
constexpr int TUTORIAL_PAIRS = 600;  // booked at the end of the tutorial level; it has no real count
constexpr float TUTORIAL_TIME = 1;   // the tutorial level has no clock
}  // namespace

int LevelManager::GetObjectCountByLevel(int level)
{
    if (level < 2) return TUTORIAL_PAIRS;
    LoadLevelDataIfNeed();
    if (CustomLevelData) {
        int count = CustomLevelData->GetCustomLevel(level).GetObjectCountByLevel(level);
        if (count > 0) return count;
    }
    return BuiltInObjectCount(level);
}

float LevelManager::GetTimeByLevel(int level)
{
    if (level < 2) return TUTORIAL_TIME;
    LoadLevelDataIfNeed();
    if (CustomLevelData) {
        int time = CustomLevelData->GetCustomLevel(level).GetTimeByLevel(level);
        if (time > 0) return static_cast<float>(time);
    }
    return timeArray[static_cast<size_t>((level - 2) % static_cast<int>(timeArray.size()))];
}

int LevelManager::BuiltInObjectCount(int level)
{
    static constexpr int EARLY[] = {15, 21, 18, 18, 24, 27, 30, 30, 45};  // levels 2 … 10
    if (level <= 10) return EARLY[level - 2];
    // The first divisor that fits decides, so 18 counts as a multiple of 9, not of 6.
    if (level <= 50) {
        if (level % 9 == 0) return 30;
        if (level % 8 == 0) return 39;
        if (level % 7 == 0) return 50;
        if (level % 6 == 0) return 40;
        if (level % 5 == 0) return 42;
        if (level % 4 == 0) return 45;
        if (level % 3 == 0) return 51;
        return level % 2 == 0 ? 58 : 63;
    }
    if (level % 25 == 0) return 90;
    if (level % 9 == 0) return 52;
    if (level % 8 == 0) return 61;
    if (level % 7 == 0) return 72;
    if (level % 6 == 0) return 63;
    if (level % 5 == 0) return 65;
    if (level % 4 == 0) return 67;
    if (level % 3 == 0) return 73;
    return level % 2 == 0 ? 81 : 63;
}

void LevelManager::LoadLevelDataIfNeed()
{
    if (CustomLevelDataLoaded) return;
    CustomLevelDataLoaded = true;  // once per process: a remote value that comes later waits for the next start
    if (GetCustomLevelData(FirebaseRemoteConfigMgr::customLevel)) return;
    // A missing resource is logged by the resource reader and reads as empty text here.
    std::string shipped = engine::Resources::LoadText(DEFAULT_LEVEL_RESOURCE).value_or(std::string());
    if (!GetCustomLevelData(shipped))
        Log::Warning("Custom level: neither the remote document nor \"DefaultLevel\" is usable; built-in levels apply");
}

bool LevelManager::GetCustomLevelData(std::string_view json)
{
    if (json.empty()) {
        CustomLevelData.reset();
        return false;
    }
    std::string error;
    auto document = ParseTuningJson(json, &error);
    if (!document) {
        Log::Warning(Log::Format("Custom level: the document cannot be read as JSON (", error, ")"));
        CustomLevelData.reset();
        return false;
    }
    bool hasRoot = false;
    if (document->is_object()) {
        for (const auto& [key, value] : document->items()) {
            if (key != CustomLevel::RootCustomLevelKey) continue;
            CustomLevelData = CustomLevel::CreateCustomLevelFromJson(key, value);
            hasRoot = true;
        }
    }
    // Still a usable answer: the built-in rules then apply to every level.
    if (!hasRoot) Log::Warning("Custom level: the document has no top-level \"level\" key; built-in levels apply");
    return true;
}

}  // namespace Project::Scripts::Manager
