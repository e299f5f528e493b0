// The remote "DifficultyByBooster" document: pair and time factors by the boosters held.
#include <cmath>

#include "FuzzSupport.h"
#include "boosters/CountAndTimeByBooster.h"

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CountAndTimeByBooster table(fuzz::Text(data, size));
    for (int level : {0, 1, 5, 999'999}) {
        for (int boosters : {-1, 0, 1, 3, 10, 100, 2147483647}) {
            const float count = table.GetCountByBooster(boosters, level);
            const float time = table.GetTimeByBooster(boosters, level);
            fuzz::Check(std::isfinite(count) && std::isfinite(time), "factors are finite");
        }
    }
    return 0;
}
