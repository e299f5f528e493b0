#include "services/GooglePlayerServiceMgr.h"

#include <nlohmann/json.hpp>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "framework/MainThreadDispatcher.h"
#include "sdk/games/PlayGames.h"

using engine::Log;
using nlohmann::json;
using sdk::games::PlayGames;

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

void GooglePlayerServiceMgr::Authenticate(bool interactive, bool setSignIn, std::function<void()> afterSuccess)
{
    AFramework::MainThreadDispatcher::Ensure();
    PlayGames::Activate(true);
    PlayGames::Authenticate(interactive, [setSignIn, afterSuccess = std::move(afterSuccess)](bool success) {
        // The store belongs to the frame loop.
        AFramework::MainThreadDispatcher::Enqueue([setSignIn, success, afterSuccess] {
            if (setSignIn) isSignIn = success;
            if (success) {
                GameData::LoginLB();
            } else {
                GameData::NotLoginLB();
            }
            Log::Info(std::string("Games sign-in ") + (success ? "succeeded" : "failed"));
            if (success && afterSuccess) afterSuccess();
        });
    });
}

void GooglePlayerServiceMgr::SignIn() { Authenticate(false, true, {}); }

void GooglePlayerServiceMgr::SignIn01() { Authenticate(true, false, {}); }

void GooglePlayerServiceMgr::ShowLeaderboardsUI()
{
    // The service draws its prompt and its board under its own object: make sure it is there.
    instance();
    if (!GameData::IsLoginedLB()) {
        SignIn01();
        return;
    }
    PlayGames::Activate(true);
    if (!PlayGames::IsAuthenticated()) {
        // Signed in before but not yet in this process (the start-up sign-in is under way or
        // failed): sign in quietly and show the board once that went through.
        Authenticate(false, true, [] { PlayGames::ShowLeaderboardUI(LeaderboardTotalLevelId()); });
        return;
    }
    PlayGames::ShowLeaderboardUI(LeaderboardTotalLevelId());
}

void GooglePlayerServiceMgr::AddScoreToLeaderboard(std::string_view leaderboardId, std::int64_t score)
{
    if (score <= 0) return;
    if (leaderboardId.empty()) {
        Log::Warning("Leaderboard score without a leaderboard id is dropped");
        return;
    }
    PlayGames::ReportScore(std::string(leaderboardId), score, [](bool ok) {
        if (!ok) Log::Info("Leaderboard score was not reported");  // ignored, as the service's answer is
    });
}

void GooglePlayerServiceMgr::PostTotalLevel(std::int64_t totalLevel) { AddScoreToLeaderboard(LeaderboardTotalLevelId(), totalLevel); }

std::optional<std::int64_t> GooglePlayerServiceMgr::BestScore(std::string_view leaderboardId)
{
    return PlayGames::StoredBest(std::string(leaderboardId));
}

void GooglePlayerServiceMgr::OnEnable()
{
    if (_started) return;
    _started = true;
    // Lives across scene loads, like the service it stands for; its screens are drawn under it.
    if (gameObject() && gameObject()->transform().parent() == nullptr) gameObject()->scene()->DontDestroyOnLoad(gameObject());
    PlayGames::SetViewHost(gameObject());
    PlayGames::Activate(true);
    if (GameData::IsLoginedLB()) SignIn();
}
