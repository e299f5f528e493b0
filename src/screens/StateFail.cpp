/*
 * Handles a lost level: it saves the failure, decides which way out to offer beside Restart, and
 * carries out the choice. UpdateUI reads the board's failure record and shows Home or a skip by
 * video or coins. Restart and Home may pass through an interstitial first and go on whether or not
 * it was shown. Both skips end in SkipLevel, which completes the level on the board and closes the
 * popup.
 */
#include "screens/StateFail.h"

#include <string>

#include "board/GameManager.h"
#include "board/PlayerFailData.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "screens/ScreenServices.h"
#include "screens/StateManager.h"
#include "services/GameEventLog.h"

using SkipLevelOption = PlayerFailData::SkipLevelOption;

namespace {
void SetActive(engine::ui::Button* button, bool active)
{
    if (button) button->gameObject()->SetActive(active);
}
}  // namespace

void StateFail::OnEnter(bool isAnim)
{
    screens::PlaySound("Lose Orchestral", 0.7f);
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    UpdateUI();
    GameState::OnEnter(isAnim);
}

void StateFail::UpdateUI()
{
    // Looked up once and then kept; it points into the board's own data, and the skip handlers use
    // it too.
    if (!_playerLevelFailData) {
        if (GameManager* board = GameManager::Find()) _playerLevelFailData = &board->PlayerFailData();
    }
    SetActive(BtnRestart, true);
    if (!_playerLevelFailData) {
        engine::Log::Warning("StateFail: no board, so no failure record; Home and Restart only");
        SetActive(BtnHome, true);
        SetActive(BtnSkipByAds, false);
        SetActive(BtnSkipByCoin, false);
        return;
    }
    PlayerFailData& fails = *_playerLevelFailData;
    // Saved before CanSkipLevel is asked, so that the answer can take this failure into account.
    fails.SavePlayerData(GameData::GetCurrentLevel());

    if (!fails.CanSkipLevel()) {
        SetActive(BtnHome, true);
        SetActive(BtnSkipByAds, false);
        SetActive(BtnSkipByCoin, false);
        return;
    }
    const SkipLevelOption option = fails.OptionSkipLevel();
    const bool firstTimeAds = option == SkipLevelOption::FirstTimeAds;
    // A first-time offer is a video while CanSkipByAds holds and coins otherwise, so the two skip
    // buttons exclude each other. FullAds and FullCoin fix the choice without that test.
    const bool byAds = option == SkipLevelOption::FullAds || (firstTimeAds && fails.CanSkipByAds());
    const bool byCoin = option == SkipLevelOption::FullCoin || (firstTimeAds && !fails.CanSkipByAds());
    // Home gives way when a skip is offered: FullCoin, for example, leaves Restart and the coin
    // skip.
    SetActive(BtnHome, option == SkipLevelOption::CantSkip);
    SetActive(BtnSkipByAds, byAds);
    SetActive(BtnSkipByCoin, byCoin);
    if (SkipByCoinAmountText) SkipByCoinAmountText->SetText(std::to_string(PlayerFailData::CoinToSkip));
}

// [SECTION] Restart and home

void StateFail::OnRestartClicked()
{
    // When no interstitial may show, the restart happens at once instead of waiting for a
    // callback.
    if (!StateManager::instance()->CanShowInterGeneral()) {
        Restart();
        return;
    }
    engine::WeakRef<StateFail> self = this;
    screens::ShowInterstitial(
        [self](bool shown) {
            if (shown) GameEventLog::LogFirstInterAdShown();
            if (StateFail* popup = self.Get()) popup->Restart();
        },
        "LoseRestart", true);
}

void StateFail::Restart()
{
    // The board is reset and its level started before the popup closes. Without a board only the
    // popup goes.
    if (GameManager* board = GameManager::Find()) {
        board->OnRestart();
        board->StartNewLevel();
    }
    StateManager::instance()->ExitPopUp(true, true, true);
}

void StateFail::OnHomeClicked()
{
    StateManager* states = StateManager::instance();
    if (!states->CanShowInterGeneral()) {
        states->ExitPopUp(true, true, true);
        // Started after the exit call, so the home state loads a frame later than the popup's
        // closing.
        engine::StartRoutine(this, C_GoHomeNextFrame());
        return;
    }
    engine::WeakRef<StateFail> self = this;
    screens::ShowInterstitial(
        [self](bool shown) {
            if (shown) GameEventLog::LogFirstInterAdShown();
            StateFail* popup = self.Get();
            if (!popup) return;
            StateManager::instance()->ExitPopUp(true, true, true);
            engine::StartRoutine(popup, popup->C_GoHomeNextFrame());
        },
        "LoseHome", true);
}

engine::Routine StateFail::C_GoHomeNextFrame()
{
    co_await engine::NextFrame{};
    StateManager::instance()->LoadState("Home");
    if (GameManager* board = GameManager::Find()) board->OnGameToHome();
}

// [SECTION] Skipping

void StateFail::OnSkipByVideo()
{
    engine::WeakRef<StateFail> self = this;
    screens::ShowRewardVideo(
        [self](bool rewarded) {
            StateFail* popup = self.Get();
            // A video without its reward changes nothing: the popup stays and the player can
            // choose again.
            if (!rewarded || !popup) return;
            // Only the first-time offer is marked as used; a FullAds skip leaves the record alone.
            // The mark comes before SkipLevel, while the option still describes the level that was
            // lost.
            if (popup->_playerLevelFailData &&
                popup->_playerLevelFailData->OptionSkipLevel() == SkipLevelOption::FirstTimeAds)
                popup->_playerLevelFailData->OnSkipLevelByAds();
            popup->SkipLevel();
        },
        "SkipLevelByAd");
}

void StateFail::OnSkipByCoin()
{
    // Exactly CoinToSkip coins are enough. With fewer, the shop opens and neither coins nor level
    // change.
    if (GameData::GetGem() < PlayerFailData::CoinToSkip) {
        screens::OpenShop();
        return;
    }
    engine::WeakRef<StateFail> self = this;
    // The price is taken together with the skip, in one change of the store, once the counter has
    // run down: a kill during the animation keeps both the coins and the level.
    screens::AnimateChangeGem(-PlayerFailData::CoinToSkip, false, [self] {
        engine::PreferenceStore::Transaction skip(engine::PreferenceStore::Current());
        // The balance is changed here, by this callback, and not when the button is tapped.
        GameData::IncreaseGem(-PlayerFailData::CoinToSkip);
        if (StateFail* popup = self.Get()) popup->SkipLevel();
        skip.Commit();
    });
}

void StateFail::SkipLevel()
{
    // The skipped level goes through the board's CompleteLevel, so the board treats it as
    // completed rather than lost.
    if (GameManager* board = GameManager::Find()) board->CompleteLevel();
    // Closed by name, so this popup is the one that goes even if completing the level has opened
    // another over it.
    StateManager::instance()->ExitPopupByName("Fail", true, false, true);
}
