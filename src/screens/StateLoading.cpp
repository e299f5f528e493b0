#include "screens/StateLoading.h"

#include <string>

#include "ads/UmpManager.h"
#include "board/GameManager.h"
#include "engine/core/Log.h"
#include "data/GameData.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/DOVirtual.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/StateManager.h"
#include "services/GameEventLog.h"

namespace {
// Delay, in real seconds, between opening the in-level screen and starting the level on it, so the
// screen's panels are in place before the pile drops.
constexpr float PLAY_DELAY_SECONDS = 0.5f;
}  // namespace

std::optional<std::string> StateLoading::SaveNotice()
{
    const engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // The store has logged why; the player learns it here, once a run, rather than finding a
    // fresh game at the next start.
    if (store.IsReadOnly()) return "Progress will not be saved: the data folder is read-only";
    if (!store.FilePath().empty() && !store.IsPersistent())
        return "Progress will not be saved: the data folder cannot be written";
    return std::nullopt;
}

void StateLoading::OnEnter(bool isAnim)
{
    GameState::OnEnter(false);
    const std::optional<std::string> notice = SaveNotice();
    if (saveNoticeText) saveNoticeText->SetText(notice.value_or(""));
    if (saveNotice) saveNotice->SetActive(notice.has_value());
}

void StateLoading::Update()
{
    if (_finished) return;
    _shown += engine::Time::Current().deltaTime;
    if (current < time) {
        float fraction = current / time;
        if (loadingImage) loadingImage->SetFillAmount(fraction);
        if (loadingText) loadingText->SetText(std::to_string(static_cast<int>(fraction * 100)) + "%");
        current += engine::Time::Current().deltaTime;
        return;
    }
    if (!_disableLoading) {
        if (loadingImage) loadingImage->SetFillAmount(1);
        if (loadingText) loadingText->SetText("100%");
        _disableLoading = true;
    }
    if (UmpManager::I && UmpManager::I->WaitForConsent()) return;
    if (saveNotice && saveNotice->activeSelf() && _shown < SAVE_NOTICE_SECONDS) return;

    StateManager* screens = StateManager::instance();
    if (GameData::GetCurrentLevel() != 0 && !playAtOnce) {
        screens->LoadState("Home");
    } else {
        // A new player skips the home screen and starts the first level at once (and so does a
        // level under review).
        GameEventLog::TrackEventLevelStart("play_home");
        engine::tween::DOVirtual::DelayedCall(PLAY_DELAY_SECONDS, [] {
            if (GameManager* board = GameManager::Find())
                board->OnPlayClicked();
            else
                engine::Log::Warning("StateLoading: no board to start the first level on");
        });
        screens->LoadState("Game");
    }
    _finished = true;
}
