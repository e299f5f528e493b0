// The save of a level in progress ("gameData"): read, written again, and read back the same.
#include <cmath>

#include "FuzzSupport.h"
#include "data/PlayableRanges.h"
#include "data/SaveLoadManager.h"

DUO_FUZZ_SETUP

namespace {
bool Finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace playable;
    std::optional<BoardSnapshot> saved = SaveLoadManager::FromJson(fuzz::Text(data, size));
    if (!saved) return 0;
    fuzz::Check(saved->remainTime >= 0 && saved->remainTime <= MAX_SAVED_CLOCK_SECONDS, "a saved clock that runs out");
    fuzz::Check(saved->maxTime >= 0 && saved->maxTime <= MAX_SAVED_CLOCK_SECONDS, "a saved clock length in range");
    fuzz::Check(saved->pieces.size() <= static_cast<size_t>(MAX_SAVED_OBJECTS), "a saved board of playable size");
    for (const BoardSnapshot::Piece& piece : saved->pieces) {
        fuzz::Check(Finite(piece.position) && Finite(piece.rotation), "finite poses");
        fuzz::Check(std::abs(piece.position.x) <= MAX_COORDINATE && std::abs(piece.position.y) <= MAX_COORDINATE &&
                        std::abs(piece.position.z) <= MAX_COORDINATE,
                    "positions on the board");
        fuzz::Check(piece.index >= 0 && piece.index <= MAX_OBJECT_INDEX, "pair indices in range");
    }
    const std::string again = SaveLoadManager::ToJson(*saved).dump();
    std::optional<BoardSnapshot> reread = SaveLoadManager::FromJson(again);
    fuzz::Check(reread.has_value(), "a written save reads back");
    fuzz::Check(reread->pieces.size() == saved->pieces.size(), "a written save keeps its objects");
    fuzz::Check(SaveLoadManager::ToJson(*reread).dump() == again, "a written save reads back the same");
    return 0;
}
