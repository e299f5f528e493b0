// The remote "LevelTag" document: which levels are hard and super hard.
#include "FuzzSupport.h"
#include "board/HardLevelController.h"

using Project::Scripts::Manager::HardLevelController;
using Project::Scripts::Manager::LevelDifficulty;

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HardLevelController::hardLevelLabelDataList.clear();
    HardLevelController::LoadLevelLabel(fuzz::Text(data, size));
    for (int level : {-2147483647 - 1, -1, 0, 1, 2, 7, 14, 100, 500000, 999'999, 2147483647}) {
        const LevelDifficulty d = HardLevelController::GetLevelDifficulty(level);
        fuzz::Check(d == LevelDifficulty::Normal || d == LevelDifficulty::Hard || d == LevelDifficulty::Super,
                    "a level's label is one of the three");
    }
    return 0;
}
