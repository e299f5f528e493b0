#include "screens/StateTimeUp.h"

#include <algorithm>
#include <array>
#include <string>

#include "board/GameManager.h"
#include "data/GameData.h"
#include "economy/PiggyBannerController.h"
#include "data/SaveLoadManager.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ScreenServices.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/FacebookAnalytics.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/GameEventLog.h"
#include "services/TrackingManager.h"

using AFramework::Analytics::TrackingManager;

namespace {
constexpr std::string_view TIME_UP_COUNT = "TimeUpCount";
constexpr std::string_view CONTINUE_COUNT = "ContinueCount";
// The stored counts whose reaching is reported.
constexpr std::array<int, 11> TIME_UP_MILESTONES = {5, 7, 9, 10, 12, 15, 17, 18, 20, 22, 25};
constexpr std::array<int, 5> CONTINUE_MILESTONES = {2, 4, 6, 8, 10};
constexpr float FACE_SECONDS = 0.2f;
constexpr float EXIT_THEN_CONTINUE_SECONDS = 0.1f;

template <size_t N>
bool OneOf(int value, const std::array<int, N>& set)
{
    return std::find(set.begin(), set.end(), value) != set.end();
}

/// One more of a stored counter; the new value.
int Increment(std::string_view key)
{
    const int value = GameData::ReadInt(key, 0) + 1;
    engine::PreferenceStore::Current().SetInt(key, value);
    return value;
}

void SetScale(engine::ui::RectTransform* rect, float s)
{
    if (rect) rect->transform().SetLocalScale({s, s, s});
}

void SetX(engine::ui::RectTransform* rect, float x)
{
    if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}
}  // namespace

// [SECTION] Entering and leaving

void StateTimeUp::OnEnter(bool isAnim)
{
    SetScale(StarPart, 0);
    SetScale(ClockPart, 1);
    if (StarPart) StarPart->gameObject()->SetActive(false);
    if (ClockPart) ClockPart->gameObject()->SetActive(true);

    if (TextCoinToContinue) TextCoinToContinue->SetText(std::to_string(FirebaseRemoteConfigMgr::coinToContinue));
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    GameState::OnEnter(isAnim);
    if (piggyBannerController) piggyBannerController->TryToShow();

    const int timeUps = Increment(TIME_UP_COUNT);
    if (OneOf(timeUps, TIME_UP_MILESTONES)) {
        const std::string name = "TimeUp_" + std::to_string(timeUps);
        TrackingManager* tracking = TrackingManager::instance();
        tracking->TrackEvent(name);
        tracking->TrackLimitedEvent(name);
    }
    GameEventLog::TrackEventLevelEnd(false, "time_up");
}

void StateTimeUp::OnExit(bool isAnim)
{
    screens::ShowBanner();
    GameState::OnExit(isAnim);
    if (_canvasGroup) engine::tween::DOFade(*_canvasGroup, 0.0f, durationOut);
}

void StateTimeUp::GoBack() { GameState::GoBack(); }

void StateTimeUp::OnKeyBack() {}

void StateTimeUp::Update()
{
    if (!IsLayerVisible() || !VideoContinue) return;
    const bool available = screens::IsRewardAvailable();
    VideoContinue->interactable = available;
    if (auto* image = VideoContinue->GetComponent<engine::ui::Image>()) image->sprite = available ? videoSprite : graySprite;
}

bool StateTimeUp::IsStarFaceShown() const { return StarPart && StarPart->gameObject()->activeSelf(); }

// [SECTION] Continuing

void StateTimeUp::OnVideoRewardClicked()
{
    engine::WeakRef<StateTimeUp> self = this;
    screens::ShowRewardVideo(
        [self](bool rewarded) {
            StateTimeUp* popup = self.Get();
            if (!rewarded || !popup) return;
            StateManager::instance()->ExitPopUp(true, true, true);
            if (GameManager* board = GameManager::Find()) board->OnContinue();
            if (SaveLoadManager* save = SaveLoadManager::instance()) save->CheckAndSaveGame();
            screens::PlaySound("Update Cut", 1);
            TimeFromEventHelper::OnEventExecute(FREE_CONTINUE);
            popup->OnContinue();
            GameEventLog::TrackAdContinue();
        },
        "MoreTime");
}

void StateTimeUp::OnContinue()
{
    const int continues = Increment(CONTINUE_COUNT);
    if (OneOf(continues, CONTINUE_MILESTONES)) TrackingManager::instance()->TrackEvent("Continue_" + std::to_string(continues));
}

void StateTimeUp::OnCoinClicked()
{
    const int cost = FirebaseRemoteConfigMgr::coinToContinue;
    if (GameData::GetGem() < cost) {
        screens::OpenShop();
        return;
    }
    AFramework::Analytics::FacebookAnalytics::LogSpendCreditsEvent("coinContinue", static_cast<float>(cost));
    GameEventLog::TrackCoinContinue();
    engine::WeakRef<StateTimeUp> self = this;
    // The counter only shows the price going; it is taken with the continue itself once counted,
    // so a kill during the count keeps both the coins and the level as it was.
    screens::AnimateChangeGem(-cost, false, [self, cost] {
        StateTimeUp* popup = self.Get();
        if (!popup) return;
        popup->ContinueForCoins(cost);
        engine::StartRoutine(popup, popup->C_ExitThenContinue());
    });
}

void StateTimeUp::ContinueForCoins(int cost)
{
    engine::PreferenceStore::Transaction paid(engine::PreferenceStore::Current());
    GameData::IncreaseGem(-cost);
    if (GameManager* board = GameManager::Find()) board->OnContinue();
    // The time-up dropped the board save; the minute bought is kept in a new one.
    if (SaveLoadManager* save = SaveLoadManager::instance()) save->CheckAndSaveGame();
    paid.Commit();
}

engine::Routine StateTimeUp::C_ExitThenContinue()
{
    co_await engine::WaitForSeconds(EXIT_THEN_CONTINUE_SECONDS);
    StateManager::instance()->ExitPopUp(true, true, true);
    screens::PlaySound("Update Cut", 1);
}

// [SECTION] Declining

void StateTimeUp::OnNoThanksClicked()
{
    ::StateGame* game = StateManager::instance()->StateGame;
    const int stars = game ? game->StarCount : 0;
    if (ClockPart && ClockPart->gameObject()->activeSelf() && stars > 0) {
        screens::PlaySound("GameOver", 1);
        if (SadStarQuantity) SadStarQuantity->SetText(std::to_string(stars));
        const bool small = stars < 10;
        if (SadStarQuantity) SetX(SadStarQuantity->rectTransform(), small ? 80.0f : 115.0f);
        SetX(StarImage, small ? -50.0f : -112.0f);
        engine::WeakRef<engine::ui::RectTransform> starFace = StarPart;
        engine::tween::DOScale(ClockPart->transform(), 0.0f, FACE_SECONDS).OnComplete([starFace] {
            if (auto* face = starFace.Get()) engine::tween::DOScale(face->transform(), 1.0f, FACE_SECONDS);
        });
        if (StarPart) StarPart->gameObject()->SetActive(true);
        ClockPart->gameObject()->SetActive(false);
        return;
    }
    if (GameManager* board = GameManager::Find()) board->OnFailed();
    StateManager* states = StateManager::instance();
    states->ExitPopUp(true, true, true);
    states->LoadPopup("Fail", false, true, true);
}
