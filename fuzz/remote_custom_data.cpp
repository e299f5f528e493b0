// The remote "CustomData" text ("userId,level,markerKey"): a level correction for one player. The
// player id is taken from the text itself so that corrections do apply.
#include "FuzzSupport.h"
#include "data/GameData.h"
#include "data/PlayableRanges.h"
#include "screens/StateHome.h"

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(fuzz::Text(data, size));
    const std::string user = text.substr(0, text.find(','));
    if (StateHome::ApplyCustomData(text, user)) {
        const int level = GameData::GetCurrentLevel();
        fuzz::Check(level >= playable::MIN_LEVEL && level <= playable::MAX_LEVEL, "a corrected level is playable");
    }
    return 0;
}
