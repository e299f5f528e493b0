#include "services/GooglePlayerServiceMgr.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

using engine::Log;
using nlohmann::json;

namespace {

/// The whole local board: id → {"best": score}. A missing or damaged file reads as empty (logged).
json ReadBoard(const std::string& path)
{
    std::optional<std::string> text = engine::Files::Read(path);
    if (!text) return json::object();
    json board = json::parse(*text, nullptr, false);
    if (board.is_discarded() || !board.is_object()) {
        // Kept aside, not overwritten by the next score: it may be recovered by hand.
        std::string aside = engine::Files::MoveAside(path);
        Log::Warning("Leaderboard file " + path + " is not a JSON object; " +
                     (aside.empty() ? std::string("it could not be moved aside") : "moved aside as " + aside) +
                     "; starting a new one");
        return json::object();
    }
    return board;
}

}  // namespace

std::string GooglePlayerServiceMgr::LeaderboardTotalLevelId()
{
    std::optional<std::string> text = engine::Files::Read(engine::DataFolder::File(std::string(SETTINGS_FILE)));
    if (text) {
        json settings = json::parse(*text, nullptr, false);
        if (settings.is_object() && settings.contains("leaderboard_total_level") &&
            settings["leaderboard_total_level"].is_string() &&
            !settings["leaderboard_total_level"].get<std::string>().empty())
            return settings["leaderboard_total_level"].get<std::string>();
        Log::Warning("Games settings do not name leaderboard_total_level; using the local board's id");
    }
    return std::string(DEFAULT_TOTAL_LEVEL_ID);
}

void GooglePlayerServiceMgr::AddScoreToLeaderboard(std::string_view leaderboardId, std::int64_t score)
{
    if (score <= 0) return;
    if (leaderboardId.empty()) {
        Log::Warning("Leaderboard score without a leaderboard id is dropped");
        return;
    }
    const std::string path = engine::DataFolder::File(std::string(LEADERBOARD_FILE));
    json board = ReadBoard(path);
    json& entry = board[std::string(leaderboardId)];
    if (!entry.is_object()) entry = json::object();
    std::int64_t best = entry.contains("best") && entry["best"].is_number_integer() ? entry["best"].get<std::int64_t>() : 0;
    // A report that does not beat the best is accepted and changes nothing, as a games service does.
    if (score <= best) return;
    entry["best"] = score;
    if (!engine::Files::Write(path, board.dump())) Log::Warning("Leaderboard score could not be written");  // ignored
}

void GooglePlayerServiceMgr::PostTotalLevel(std::int64_t totalLevel) { AddScoreToLeaderboard(LeaderboardTotalLevelId(), totalLevel); }

std::optional<std::int64_t> GooglePlayerServiceMgr::BestScore(std::string_view leaderboardId)
{
    json board = ReadBoard(engine::DataFolder::File(std::string(LEADERBOARD_FILE)));
    auto it = board.find(std::string(leaderboardId));
    if (it == board.end() || !it->is_object() || !it->contains("best") || !(*it)["best"].is_number_integer())
        return std::nullopt;
    return (*it)["best"].get<std::int64_t>();
}

void GooglePlayerServiceMgr::OnEnable()
{
    // Lives across scene loads, like the service it stands for.
    if (gameObject() && gameObject()->transform().parent() == nullptr) gameObject()->scene()->DontDestroyOnLoad(gameObject());
}
