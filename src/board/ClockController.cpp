#include "board/ClockController.h"

#include <cmath>
#include <cstdio>

#include "board/BoardFeedback.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "data/SaveLoadManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/GameEventLog.h"

using engine::Log;
using engine::WaitForSeconds;
using engine::tween::DOTween;
using engine::tween::DOVirtual;

namespace {

constexpr float FREEZE_FADE_SECONDS = 0.3f;
constexpr float ADD_TIME_SECONDS = 1.0f;
constexpr float CLEAR_STEP_SECONDS = 10.0f;
constexpr float CLEAR_STEP_WAIT = 0.01f;
constexpr float CLEAR_START_DELAY = 0.5f;
constexpr float AFTER_CLEAR_DELAY = 0.5f;

/// The in-level screen: the state machine's handle, else the one in the scene.
StateGame* InLevelScreen()
{
    if (StateManager* states = StateManager::instance(); states && states->StateGame) return states->StateGame;
    engine::Scene* scene = engine::Scene::ActivePtr();
    return scene ? scene->FindObjectOfType<StateGame>(true) : nullptr;
}

void UpdateBoosterUI()
{
    if (StateGame* game = InLevelScreen()) game->UpdateBoosterUI();
}

}  // namespace

// [SECTION] Display

std::string ClockController::FormatTime(float seconds)
{
    // The magnitude, cut to whole seconds: a time a clear step took below zero shows as positive.
    const double whole = std::floor(std::fabs(static_cast<double>(seconds)));
    const long long total = std::isfinite(whole) ? static_cast<long long>(whole) : 0;
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>((total / 60) % 60), static_cast<int>(total % 60));
    return text;
}

bool ClockController::ShowTime(float seconds)
{
    std::string text = FormatTime(seconds);
    if (TimeText) TimeText->SetText(text);
    // Kept apart from the label, so the last seconds tick even without one.
    if (text == _shownText) return false;
    _shownText = std::move(text);
    return true;
}

void ClockController::ResetTimeDisplay() { ShowTime(0); }

void ClockController::ClearFreezeTint()
{
    if (!FreezeImage) return;
    engine::tween::DOKill(*FreezeImage);
    engine::Color c = FreezeImage->color();
    c.a = 0;
    FreezeImage->SetColor(c);
}

// [SECTION] Running

void ClockController::Init(float current, float max)
{
    isFreeze = false;
    ClearFreezeTint();
    UpdateBoosterUI();
    isTimeUp = false;
    remainTime = current;
    maxTime = max;
    ShowTime(current);
}

void ClockController::Tick(float deltaTime)
{
    if (isAddingTime || isForceFreeze) return;
    if (isFreeze) {
        // Time stands still while frozen; only the freeze's own length runs.
        freezeTimeCounter += deltaTime;
        if (freezeTimeCounter > FREEZE_DURATION) EndFreeze();
        return;
    }
    GameEventLog::TimeToComplete += deltaTime;
    remainTime = std::max(remainTime - deltaTime, 0.0f);
    if (ShowTime(remainTime) && remainTime > 0 && remainTime < TICK_SOUND_BELOW)
        BoardFeedback::Current().PlayEffect("Clock", 1.0f);
    if (remainTime == 0) OnTimeUp();
}

void ClockController::OnTimeUp()
{
    isTimeUp = true;
    // The board save goes first: a level that ran out of time cannot be resumed from it. Without
    // a save manager in the scene the stored save is dropped all the same.
    if (SaveLoadManager* save = SaveLoadManager::instance())
        save->ClearSaveGame();
    else
        GameData::SaveGame("");
    if (StateManager* states = StateManager::instance()) states->LoadPopup("TimeUp", true, true, true);
    if (GameManager* board = GameManager::instance()) board->OnTimeUp();
}

// [SECTION] Freezes

void ClockController::StartFreeze()
{
    if (Freeze) Freeze->interactable = false;
    if (efxFreezeImg) efxFreezeImg->gameObject()->SetActive(true);
    BoardFeedback::Current().PlayEffect("activate_bonus", 0.8f);
    if (FreezeImage) {
        ClearFreezeTint();
        engine::tween::DOFade(*FreezeImage, 1.0f, FREEZE_FADE_SECONDS);
    }
    freezeTimeCounter = 0;
    isFreeze = true;
}

void ClockController::EndFreeze()
{
    isFreeze = false;
    if (efxFreezeImg) efxFreezeImg->gameObject()->SetActive(false);
    UpdateBoosterUI();
    if (FreezeImage) {
        engine::tween::DOKill(*FreezeImage);
        engine::tween::DOFade(*FreezeImage, 0.0f, FREEZE_FADE_SECONDS);
    }
}

void ClockController::StartFreezeWithoutEfx()
{
    isForceFreeze = true;
    if (GameManager* board = GameManager::instance()) board->forceDisableTouch = true;
}

void ClockController::EndFreezeWithoutEfx()
{
    isForceFreeze = false;
    if (GameManager* board = GameManager::instance()) board->forceDisableTouch = false;
}

// [SECTION] Added time

void ClockController::PrepareAddTime() { isAddingTime = true; }

void ClockController::AddTime(float amount)
{
    engine::tween::DOTween::To([this] { return remainTime; },
                               [this](float t) {
                                   remainTime = t;
                                   ShowTime(t);
                               },
                               remainTime + amount, ADD_TIME_SECONDS)
        .SetTarget(this)
        .OnComplete([this] { isAddingTime = false; });
}

// [SECTION] From time left to stars

void ClockController::OnClear() { engine::StartRoutine(this, C_OnClear()); }

engine::Routine ClockController::C_OnClear()
{
    isFreeze = false;
    ClearFreezeTint();
    GameManager* board = GameManager::instance();
    if (board && board->currentLevel != 0) co_await WaitForSeconds(CLEAR_START_DELAY);
    float counted = 0;
    while (remainTime > 0) {
        remainTime -= CLEAR_STEP_SECONDS;
        counted += CLEAR_STEP_SECONDS;
        ShowTime(remainTime);
        if (counted == SECONDS_PER_STAR || remainTime <= 0) {
            counted = 0;
            if (StateGame* game = InLevelScreen()) game->AddStarOnClear();
        }
        co_await WaitForSeconds(CLEAR_STEP_WAIT);
    }
    co_await WaitForSeconds(CLEAR_STEP_WAIT);
    remainTime = 0;
    ShowTime(0);
    DOVirtual::DelayedCall(AFTER_CLEAR_DELAY, [] {
        if (GameManager* b = GameManager::instance()) b->AfterClockAddStar();
    }).SetTarget(this);
}
