// The board controller's core: creation, the play area, what follows every removal (the win
// test, the combo, the in-level ad break), the pair count and the play state. The pointer and the
// match, the level flow and the pile drop are in GameManager_Pointer.cpp, GameManager_LevelFlow.cpp
// and GameManager_PileDrop.cpp.
#include "board/GameManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "ads/AdsManager.h"
#include "board/BoardFeedback.h"
#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "board/DragableObject.h"
#include "data/BoardSnapshot.h"
#include "data/GameData.h"
#include "data/SaveGameManager.h"
#include "data/SaveLoadManager.h"
#include "economy/NewPackController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/EmbraceManager.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/TrackingManager.h"

using AFramework::Ads::AdsManager;
using engine::Log;
using engine::Vec2;
namespace ph = engine::physics;

engine::Vec2 GameManager::CheckMousePosition_CreenSize{};

// [SECTION] Life cycle

::PlayerFailData& GameManager::PlayerFailData()
{
    if (!_playerFailData) {
        _playerFailData = std::make_unique<::PlayerFailData>();
        _playerFailData->InitPlayerData();
        _playerFailData->GetRemoteConfigData(FirebaseRemoteConfigMgr::OptionLevelFail());
    }
    return *_playerFailData;
}

void GameManager::Awake()
{
    if (!_screenSizeCaptured) {
        CheckMousePosition_CreenSize = {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
        _screenSizeCaptured = true;
    }
    // Debug messages are for development builds; the shipped game is silent.
    Log::SetEnabled(false);

    BoardFeedback::Current().Init();
    if (AdsManager* ads = AdsManager::Find()) ads->RegisterSaveData();
    SaveGameManager::instance().Load(true, true);

    engine::Application::multiTouchEnabled = false;
    engine::Application::targetFrameRate = 60;

    layerMask = ph::LayerMask::GetMask("Dragable");
    if (!Piles.empty() && Piles[0]) OriginalPilePos = Piles[0]->transform().position();
    else Log::Warning("GameManager: the scene gave no drop chain (Piles)");
    if (PileParent) PileParent->SetActive(false);

    NewPackController::UpdateNewPackForOldUser();

    // The save of a level in progress knows the record, not the board: the board fills and applies it.
    SaveLoadManager::board = {[this] { return CaptureBoard(); }, [this] { return CanSaveBoard(); },
                              [this](const BoardSnapshot& saved) { RestoreBoard(saved); }, [this] { StartNewLevel(); },
                              this};
}

void GameManager::OnDestroy()
{
    if (SaveLoadManager::board.owner == this) SaveLoadManager::board = {};
}

void GameManager::OnEnable()
{
    if (_firstEnableDone) return;
    _firstEnableDone = true;

    dragableObjects.clear();
    if (CameraMain) {
        float depth = CameraMain->transform().position().y;
        screenBounds = CameraMain->ScreenToWorldPoint(
            {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height), depth});
    } else {
        Log::Error("GameManager: no board camera (CameraMain); the play area is empty");
    }
    if (TopBoundary) TopBoundary->transform().SetPosition({0, 0, TopLimit()});
    if (BotBoundary) BotBoundary->transform().SetPosition({0, 0, BotLimit()});
    if (LeftBoundary) LeftBoundary->transform().SetPosition({LeftLimit(), 0, 0});
    if (RightBoundary) RightBoundary->transform().SetPosition({RightLimit(), 0, 0});

    EmbraceManager::EndAppStartUp();
}

// [SECTION] Play-area limits

// Each limit is the offset one, pulled in where the scene gives the display to keep clear of.

float GameManager::TopLimit() const
{
    float limit = screenBounds.z - topOffset;
    return displayRects.empty() ? limit : std::min(limit, ClearOfDisplay().top);
}

float GameManager::RightLimit() const
{
    float limit = screenBounds.x - rightOffset;
    return displayRects.empty() ? limit : std::min(limit, ClearOfDisplay().right);
}

float GameManager::LeftLimit() const
{
    float limit = leftOffset - screenBounds.x;
    return displayRects.empty() ? limit : std::max(limit, ClearOfDisplay().left);
}

float GameManager::BotLimit() const
{
    // The bottom of the play area stops above the combo bar of the in-level screen.
    float limit = -screenBounds.z;
    StateGame* sg = LiveStateGame();
    if (CameraMain && sg && sg->comboRect) {
        std::array<Vec2, 4> corners = sg->comboRect->GetWorldCorners();
        limit = CameraMain->ScreenToWorldPoint({corners[0].x, corners[0].y, botLimitDepth}).z + 0.5f;
    } else if (CameraMain) {
        // Without the screen, the bottom edge of the view.
        limit = CameraMain->ScreenToWorldPoint({0, 0, botLimitDepth}).z + 0.5f;
    }
    return displayRects.empty() ? limit : std::max(limit, ClearOfDisplay().bottom);
}

GameManager::AreaClearOfDisplay GameManager::ClearOfDisplay() const
{
    const int frame = engine::Time::Current().frameCount;
    if (frame == _clearAreaFrame) return _clearArea;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    // Screen rows and columns left to the pile: the display's pieces in the upper half of the
    // screen bound it from above, those in the lower half from below.
    float top = h - displayMargin, bottom = displayMargin;
    for (const engine::ui::RectTransform* rect : displayRects) {
        if (!rect) continue;
        engine::ui::Rect r = rect->ScreenRect();
        if (r.width <= 0 || r.height <= 0 || r.height > h * 0.5f) continue;
        if (r.center().y > h * 0.5f) top = std::min(top, r.y - displayMargin);
        else bottom = std::max(bottom, r.y + r.height + displayMargin);
    }
    if (!CameraMain) return {-screenBounds.x, screenBounds.x, -screenBounds.z, screenBounds.z};
    const float depth = CameraMain->transform().position().y - pileTopHeight;
    engine::Vec3 low = CameraMain->ScreenToWorldPoint({displayMargin, bottom, depth});
    engine::Vec3 high = CameraMain->ScreenToWorldPoint({w - displayMargin, top, depth});
    _clearArea = {low.x, high.x, low.z, high.z};
    _clearAreaFrame = frame;
    return _clearArea;
}

// [SECTION] After objects leave the board

void GameManager::OnDragableObjectsRemove(bool disableCombo)
{
    for (DragableObject* d : std::vector<DragableObject*>(dragableObjects))
        if (d && d->IsOut()) d->Relocate();

    UpdatePairCount();
    if (pairCount == 0) {
        CompleteLevel();
        return;
    }

    if (!disableCombo && currentLevel > 1 && FirebaseRemoteConfigMgr::EnableCombo)
        if (ComboBar* combo = LiveComboBar()) combo->IncreaseCombo();
    SaveAtSafePoint();

    // The in-level ad break, after long enough play and only with plenty of level left.
    StateManager* sm = StateManager::Find();
    if (!(intersTimeCounter > FirebaseRemoteConfigMgr::timeBetween2IntersGameplay)) return;
    if (dragableObjects.size() <= 6) return;
    if (!sm || !sm->CanShowInterGeneral()) return;
    if (!ClockController || !(ClockController->RemainTime() > 30)) return;
    if (disableTouch) return;

    if (_currentDragableObject) _currentDragableObject->EnableDrag();
    ChangeGameState(GamePlayState::pause);
    disableTouch = true;
    if (ComboBar* combo = LiveComboBar()) combo->PauseComboBar();

    AdsManager* ads = AdsManager::Find();
    if (!ads || !ads->IsInterstitialAvailabie()) {
        // Nothing to show: the break is over at once.
        OnAdBreakEnd(false);
        return;
    }
    // The popup counts down, shows the interstitial and hands its result to OnAdBreakEnd (the
    // generic popup that stands for it today has no countdown and does not call back yet). The
    // board is saved first: the player may leave the app during the ad.
    if (SaveLoadManager* save = SaveLoadManager::instance()) save->UpdateGameData();
    sm->LoadPopup("StateAdbreak", false, true, false);
}

void GameManager::OnAdBreakEnd(bool shown)
{
    if (shown && GameData::GetInterAdShown() == 0) GameData::SetInterAdShown(1);
    ChangeGameState(GamePlayState::play);
    disableTouch = false;
    if (ComboBar* combo = LiveComboBar()) combo->ResumeCombo();
}

bool GameManager::CanShowIntersGame() const
{
    return intersTimeCounter > FirebaseRemoteConfigMgr::timeBetween2IntersGameplay;
}

void GameManager::ResetInterTimeCounter()
{
    intersTimeCounter = 0;
    if (StateManager* sm = StateManager::Find()) sm->ResetInterGeneralTimerCounter();
}

// [SECTION] Pair count

void GameManager::swap(std::vector<int>& arr, int i, int j)
{
    int t = arr[static_cast<size_t>(i)];
    arr[static_cast<size_t>(i)] = arr[static_cast<size_t>(j)];
    arr[static_cast<size_t>(j)] = t;
}

int GameManager::partition(std::vector<int>& arr, int low, int high)
{
    int pivot = arr[static_cast<size_t>(high)];
    int i = low - 1;
    for (int j = low; j < high; ++j)
        if (arr[static_cast<size_t>(j)] < pivot) swap(arr, ++i, j);
    swap(arr, i + 1, high);
    return i + 1;
}

void GameManager::quickSort(std::vector<int>& arr, int low, int high)
{
    while (low < high) {
        int pi = partition(arr, low, high);
        quickSort(arr, low, pi - 1);
        low = pi + 1;
    }
}

int GameManager::CountPairsInSorted(const std::vector<int>& sorted)
{
    int pairs = 0;
    size_t i = 0;
    while (i + 1 < sorted.size()) {
        if (sorted[i] == sorted[i + 1]) {
            ++pairs;
            i += 2;
        } else {
            i += 1;
        }
    }
    return pairs;
}

void GameManager::UpdatePairCount()
{
    // The count compares indices while matching compares names: they disagree only when one level
    // draws a template for two indices.
    std::vector<int> indices;
    indices.reserve(dragableObjects.size());
    for (DragableObject* d : dragableObjects)
        if (d) indices.push_back(d->Index());
    quickSort(indices, 0, static_cast<int>(indices.size()) - 1);
    pairCount = CountPairsInSorted(indices);

    if (StateGame* sg = LiveStateGame()) {
        if (sg->ObjectCountText) sg->ObjectCountText->SetText(std::to_string(indices.size()));
        if (sg->PairCountText) sg->PairCountText->SetText(std::to_string(pairCount));
    }
}

void GameManager::ChangeGameState(GamePlayState s)
{
    if (!OnChangeGamePlayState.Empty()) OnChangeGamePlayState.Invoke(currentState, s);
    currentState = s;
}

// [SECTION] Shared look-ups

void GameManager::Track(const std::string& eventName)
{
    if (auto* tracking = AFramework::Analytics::TrackingManager::instance()) tracking->TrackEvent(eventName);
}

StateGame* GameManager::LiveStateGame()
{
    StateManager* sm = StateManager::Find();
    return sm ? sm->StateGame : nullptr;
}

ComboBar* GameManager::LiveComboBar()
{
    StateGame* sg = LiveStateGame();
    return sg ? sg->ComboBar : nullptr;
}
