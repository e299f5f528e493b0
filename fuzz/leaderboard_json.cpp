// The local leaderboard (leaderboard.json) and the games settings naming its id (gpgs.json), split
// at the first NUL byte: read, then a score added and read back.
#include "FuzzSupport.h"
#include "services/GooglePlayerServiceMgr.h"

DUO_FUZZ_SETUP

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::Text(data, size);
    const size_t cut = text.find('\0');
    engine::Files::Write(fuzz::File(std::string(GooglePlayerServiceMgr::LEADERBOARD_FILE)), text.substr(0, cut));
    if (cut != std::string_view::npos)
        engine::Files::Write(fuzz::File(std::string(GooglePlayerServiceMgr::SETTINGS_FILE)), text.substr(cut + 1));
    const std::string id = GooglePlayerServiceMgr::LeaderboardTotalLevelId();
    fuzz::Check(!id.empty(), "a leaderboard id");
    const std::optional<std::int64_t> before = GooglePlayerServiceMgr::BestScore(id);
    GooglePlayerServiceMgr::AddScoreToLeaderboard(id, 42);
    const std::optional<std::int64_t> after = GooglePlayerServiceMgr::BestScore(id);
    fuzz::Check(after.has_value() && *after >= 42 && (!before || *after >= *before), "a score is kept, never lowered");
    fuzz::ClearFiles();
    return 0;
}
