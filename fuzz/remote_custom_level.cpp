// The remote "CustomLevel" document: pairs and seconds per level.
#include <cmath>

#include "FuzzSupport.h"
#include "board/LevelManager.h"

using Project::Scripts::Manager::LevelManager;

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    LevelManager::CustomLevelDataLoaded = true;  // the document under test, not the shipped one
    LevelManager::GetCustomLevelData(fuzz::Text(data, size));
    for (int level : {-5, 0, 1, 2, 3, 9, 10, 11, 24, 25, 49, 50, 51, 75, 100, 777, 1000, 65536, 999'999, 1'000'000}) {
        const int pairs = LevelManager::GetObjectCountByLevel(level);
        const float seconds = LevelManager::GetTimeByLevel(level);
        fuzz::Check(pairs > 0, "a level has at least one pair");
        fuzz::Check(std::isfinite(seconds) && seconds > 0, "a level has a positive, finite time");
    }
    LevelManager::CustomLevelData.reset();
    return 0;
}
