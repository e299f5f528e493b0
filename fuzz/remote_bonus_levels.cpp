// The remote "EggLevel" and "SpecialLevel" texts ("first level|interval"), split at the first
// newline: which levels draw from the egg pack or a special pack.
#include "FuzzSupport.h"
#include "board/GameManager.h"
#include "services/FirebaseRemoteConfigMgr.h"

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::Text(data, size);
    const size_t cut = text.find('\n');
    FirebaseRemoteConfigMgr::eggLevel = std::string(text.substr(0, cut));
    FirebaseRemoteConfigMgr::specialLevel = cut == std::string_view::npos ? std::string() : std::string(text.substr(cut + 1));
    for (int level : {-2147483647 - 1, -1, 0, 1, 2, 10, 15, 20, 25, 110, 999'999, 1'000'000, 2147483647}) {
        const int pack = GameManager::SpecificPackIndexForLevel(level);
        fuzz::Check(pack >= -1, "a pack index is -1 or a pack");
    }
    return 0;
}
