// The help after failures: the remote "OptionLevelFail" text ("failValue|timeBonus|skipOption")
// and the stored "LevelFailData" ("level,times"), the first byte choosing which.
#include "FuzzSupport.h"
#include "board/PlayerFailData.h"
#include "data/GameData.h"

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    PlayerFailData fails;
    if (data[0] & 1) {
        fails.GetRemoteConfigData(text);
        fuzz::Check(fails.optionSkipLevel >= 0 && fails.optionSkipLevel <= 3, "a skip option is one of the four");
        fuzz::Check(fails.timeBonusValue >= 0, "a time bonus is never negative");
        fuzz::Check(fails.failValue > 0, "help needs at least one failure");
    } else {
        GameData::LevelFailData(text);
        fails.InitPlayerData();
    }
    // A failure more, and the bonus it earns, on whatever was read.
    fails.SavePlayerData(fails.FailLevel);
    (void)fails.TimeBonus();
    fails.failValue = 1;
    fails.timeBonusValue = 2147483647;
    (void)fails.TimeBonus();
    return 0;
}
