#include "board/GameManager.h"

#include <algorithm>
#include <array>
#include <string>

#include "board/BoardFeedback.h"
#include "board/ClockController.h"
#include "board/ComboBar.h"
#include "board/DragableObject.h"
#include "board/LevelManager.h"
#include "board/ObjectLoader.h"
#include "board/SpecialPack.h"
#include "boosters/CountAndTimeByBooster.h"
#include "boosters/TutorialManager.h"
#include "data/BoardSnapshot.h"
#include "data/GameData.h"
#include "data/SaveLoadManager.h"
#include "economy/NewPackController.h"
#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Network.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ads/AdsManager.h"
#include "framework/ExtensionMethods.h"
#include "framework/GPoolManager.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/EmbraceManager.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/GameEventLog.h"
#include "services/GooglePlayerServiceMgr.h"
#include "services/TrackingManager.h"

using AFramework::Ads::AdsManager;
using engine::GameObject;
using engine::Log;
using engine::Vec2;
using engine::Vec3;
using Project::Scripts::Manager::LevelManager;
namespace tw = engine::tween;
namespace ph = engine::physics;

engine::Vec2 GameManager::CheckMousePosition_CreenSize{};

namespace {

constexpr const char* DRAGABLE_TAG = "Dragable";
constexpr float PICK_RAY_LENGTH = 20;
constexpr float PICK_SPHERE_RADIUS = 0.4f;
/// Special packs of the special levels, in turn.
constexpr int SPECIAL_PACK_TURNS[11] = {3, 1, 2, 4, 3, 1, 4, 3, 2, 1, 4};

/// An event through the analytics fan-out, which makes itself when missing.
void Track(const std::string& eventName)
{
    if (auto* tracking = AFramework::Analytics::TrackingManager::instance()) tracking->TrackEvent(eventName);
}

StateGame* LiveStateGame()
{
    StateManager* sm = StateManager::Find();
    return sm ? sm->StateGame : nullptr;
}

ComboBar* LiveComboBar()
{
    StateGame* sg = LiveStateGame();
    return sg ? sg->ComboBar : nullptr;
}

/// Lower bound first: when the range is empty the lower bound wins.
float ClampLowerWins(float v, float lo, float hi)
{
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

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

float GameManager::TopLimit() const { return screenBounds.z - topOffset; }
float GameManager::RightLimit() const { return screenBounds.x - rightOffset; }
float GameManager::LeftLimit() const { return leftOffset - screenBounds.x; }

float GameManager::BotLimit() const
{
    // The bottom of the play area stops above the combo bar of the in-level screen.
    StateGame* sg = LiveStateGame();
    if (CameraMain && sg && sg->comboRect) {
        std::array<Vec2, 4> corners = sg->comboRect->GetWorldCorners();
        return CameraMain->ScreenToWorldPoint({corners[0].x, corners[0].y, botLimitDepth}).z + 0.5f;
    }
    // Without the screen, the bottom edge of the view.
    if (CameraMain) return CameraMain->ScreenToWorldPoint({0, 0, botLimitDepth}).z + 0.5f;
    return -screenBounds.z;
}

// [SECTION] The per-frame step

void GameManager::Update()
{
    if (disableTouch || isSpawning || forceDisableTouch) return;
    engine::Input& input = engine::Input::Current();
    const float dt = engine::Time::Current().deltaTime;

    // A press taken by a button of the interface never reaches the board.
    if (input.PointerDown() && !input.PointerOverUI()) {
        GameObject* picked = GetClickedObject();
        target = picked;
        if (TutorialManager* tut = TutorialManager::Find()) {
            tut->KillTutorialMainSequence();
            if (tut->HandImage) tut->HandImage->SetEnabled(false);
        }
        DragableObject* d = picked ? picked->GetComponent<DragableObject>() : nullptr;
        if (d) {
            BoardFeedback::Current().PlayEffect("Pop Sound", 1);
            if (CheckMatch(d, nullptr)) return;
            if (_currentDragableObject) _currentDragableObject->EndDrag(false);
            _currentDragableObject = nullptr;
            StartDrag();
        }
    }

    if (input.PointerUp()) {
        if (currentLevel == 0) {
            tw::DOVirtual::DelayedCall(0.1f, [] {
                if (TutorialManager* tut = TutorialManager::Find()) tut->PlayAnimHand();
            }).SetTarget(this);
        }
        _mouseState = false;
        if (_currentDragableObject) _currentDragableObject->EnableDrag();
        if (CheckMatch(_currentSelectedObject, nullptr)) return;
    }

    SpinHeld();

    if (currentLevel != 0 && !isSpawning) {
        if (ClockController) ClockController->Tick(dt);
        intersTimeCounter += dt;
    }

    DragFollow();
}

void GameManager::SpinHeld()
{
    if (_currentDragableObject) _currentDragableObject->Spin();
}

bool GameManager::CheckMousePositionInsideScene(Vec2 p)
{
    return p.x > 0 && p.x < CheckMousePosition_CreenSize.x && p.y > 0 && p.y < CheckMousePosition_CreenSize.y;
}

GameObject* GameManager::GetClickedObject()
{
    Vec2 p = engine::Input::Current().PointerPosition();
    if (!CheckMousePositionInsideScene(p) || !CameraMain) return nullptr;

    GameObject* rayResult = nullptr;
    ph::RaycastHit hit;
    if (ph::Physics::Raycast(CameraMain->ScreenPointToRay(p), hit, PICK_RAY_LENGTH, layerMask) && hit.gameObject() &&
        hit.gameObject()->CompareTag(DRAGABLE_TAG))
        rayResult = hit.gameObject();

    // A finger is wider than a ray: whatever lies within a small sphere at the floor counts too.
    Vec3 floorPoint = CameraMain->ScreenToWorldPoint({p.x, p.y, CameraMain->transform().position().y});
    std::vector<ph::Collider*> near = ph::Physics::OverlapSphere(floorPoint, PICK_SPHERE_RADIUS, layerMask);
    if (near.empty()) return rayResult;
    if (!rayResult) return near[0]->gameObject();
    return rayResult;
}

void GameManager::StartDrag()
{
    _mouseState = true;
    if (CameraMain) screenSpace = CameraMain->WorldToScreenPoint({0, DRAGABLE_HEIGHT, 0});
    GameObject* t = target.Get();
    _currentDragableObject = t ? t->GetComponent<DragableObject>() : nullptr;
    if (_currentDragableObject) _currentDragableObject->OnDrag();
}

void GameManager::DragFollow()
{
    DragableObject* held = _currentDragableObject;
    Vec2 p = engine::Input::Current().PointerPosition();
    if (!held || !_mouseState || !CheckMousePositionInsideScene(p) || !CameraMain) return;

    Vec3 w = CameraMain->ScreenToWorldPoint({p.x, p.y, screenSpace.z});
    float x = ClampLowerWins(w.x, LeftLimit() + 3, RightLimit() - 3);
    float z = ClampLowerWins(w.z, BotLimit() + 3, TopLimit() - 3);

    const float dt = engine::Time::Current().deltaTime;
    Vec3 q = held->transform().position();
    // Only capped from above: the body is frozen while held, so this is what it takes along when
    // it is let go.
    Vec3 velocity{std::min((x - q.x) * dt * 1000, 20.0f), std::min((DRAGABLE_HEIGHT - q.y) * dt * 1000, 10.0f),
                  std::min((z - q.z) * dt * 1000, 20.0f)};
    if (held->rig) held->rig->SetVelocity(velocity);
    held->transform().SetPosition({x, DRAGABLE_HEIGHT, z});

    CheckAndMatch();
}

bool GameManager::CheckAndMatch()
{
    GameObject* c = GetClickedObject();
    target = c;
    DragableObject* candidate = c ? c->GetComponent<DragableObject>() : nullptr;
    if (!candidate) return false;

    if (_currentSelectedObject) {
        if (_currentSelectedObject == candidate) {
            if (currentDelay >= defaultDelay) {
                candidate->OnSelect();
                CheckMatch(candidate, nullptr);
            } else {
                currentDelay += engine::Time::Current().deltaTime;
            }
            return false;
        }
        _currentSelectedObject->OnDeselect(false);
    }
    currentDelay = 0;
    _currentSelectedObject = candidate;
    return false;
}

void GameManager::OnPointerUp()
{
    if (_currentDragableObject) _currentDragableObject->EnableDrag();
}

// [SECTION] Pairs

bool GameManager::CheckMatch(DragableObject* drag, std::function<void()> onDoneCallback)
{
    DragableObject* held = _currentDragableObject;
    if (!drag || !held) return false;
    if (drag->isMatching || held->isMatching || drag == held) return false;
    // Copies of one template share its name: names decide pairs.
    if (drag->name() != held->name()) return false;
    Match(drag, nullptr, std::move(onDoneCallback));
    return true;
}

void GameManager::Match(DragableObject* dragable0, DragableObject* dragable2, std::function<void()> onDoneCallback)
{
    if (!dragable0) return;
    dragable0->isMatching = true;
    if (!dragable2) dragable2 = _currentDragableObject;
    if (!dragable2 || dragable2 == dragable0) {
        Log::Error("GameManager.Match: no second object to match with");
        dragable0->isMatching = false;
        return;
    }
    dragable2->isMatching = true;
    _currentDragableObject = nullptr;
    if (TutorialManager* tut = TutorialManager::Find()) tut->SetIsStartTutorial(false);

    if (_currentSelectedObject) {
        if (_currentSelectedObject != dragable0 && !_currentSelectedObject->isMatching) {
            _currentSelectedObject->OnDeselect(false);
            _currentSelectedObject = nullptr;
        } else if (_currentSelectedObject == dragable0 || _currentSelectedObject == dragable2) {
            // Leaving the board: forget it without touching its matching outline, so that a
            // later release cannot match a copy recycled into the next level.
            _currentSelectedObject = nullptr;
        }
    }

    if (dragable0->meshCollider) dragable0->meshCollider->SetEnabled(false);
    if (dragable2->meshCollider) dragable2->meshCollider->SetEnabled(false);
    std::erase(dragableObjects, dragable0);
    std::erase(dragableObjects, dragable2);
    dragable2->OnDropToTarget();
    dragable0->OnDropToTarget();

    disablePause = true;

    Vec3 m = (dragable0->transform().position() + dragable2->transform().position()) * 0.5f;
    Vec3 scale = dragable0->OriginScale() * 1.5f;
    tw::DOMove(dragable2->transform(), m + Vec3{1, 0, 0}, 0.3f);
    tw::DOMove(dragable0->transform(), m - Vec3{1, 0, 0}, 0.3f);
    tw::DOScale(dragable2->transform(), scale, 0.3f);
    tw::DOScale(dragable0->transform(), scale, 0.3f);

    tw::DOMove(dragable2->transform(), m, 0.3f).SetDelay(0.3f);
    GameObject* go0 = dragable0->gameObject();
    GameObject* go2 = dragable2->gameObject();
    tw::DOMove(dragable0->transform(), m, 0.3f).SetDelay(0.3f).OnComplete([this, go0, go2] {
        if (auto* pool = AFramework::GPoolManager::instance()) {
            pool->Despawn(go0);
            pool->Despawn(go2);
        }
        BoardFeedback::Current().Haptic(BoardFeedback::HapticTypes::MediumImpact);
        disablePause = false;
        OnDragableObjectsRemove(false);
    });

    engine::WeakRef<GameObject> last = go2;
    tw::DOVirtual::DelayedCall(0.6f, [this, last, cb = std::move(onDoneCallback)] {
        Vec3 at = last ? last->transform().position() : Vec3{};
        if (ParticleSystem) ParticleSystem->transform().SetPosition(at);
        if (StateGame* sg = LiveStateGame()) sg->OnMatch(at);
        if (ParticleSystem) ParticleSystem->Play();
        BoardFeedback::Current().PlayEffect("Appear_01", 0.45f);
        if (cb) cb();
    }).SetTarget(this);
}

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

// [SECTION] Level flow: starting

void GameManager::CheckInternetAndTrack()
{
    Track(engine::Network::IsReachable() ? "PlayWithInternet" : "PlayWithoutInternet");
}

void GameManager::OnPlayClicked()
{
    ChangeGameState(GamePlayState::play);
    if (GameData::HasSaveGame()) {
        CheckInternetAndTrack();
        if (SaveLoadManager* save = SaveLoadManager::instance()) save->RestoreGame();
        isStarted = true;
        disablePause = false;
        return;
    }
    StartNewLevel();
    isStarted = true;
}

void GameManager::OnStartNewLevel()
{
    GameEventLog::TimeToComplete = 0;
    intersTimeCounter = 0;
    if (StateManager* sm = StateManager::Find()) sm->ResetInterGeneralTimerCounter();
}

void GameManager::ClearBoardForNewLevel()
{
    while (!dragableObjects.empty()) {
        DragableObject* d = dragableObjects.front();
        dragableObjects.erase(dragableObjects.begin());
        if (!d) continue;
        if (d->rig) {
            d->rig->SetUseGravity(false);
            d->rig->SetVelocity({});
        }
        if (d->meshCollider) d->meshCollider->SetEnabled(false);
        if (auto* pool = AFramework::GPoolManager::instance()) pool->Despawn(d->gameObject());
    }
}

int GameManager::SpecificPackIndexForLevel(int levelNumber)
{
    int specificPackIndex = -1;
    int s = FirebaseRemoteConfigMgr::specialLevel_Start();
    int d = FirebaseRemoteConfigMgr::specialLevel_Distant();
    if (s >= 2 && d >= 1 && levelNumber >= s && (levelNumber - s) % d == 0) {
        int k = (levelNumber - s) / d;
        specificPackIndex = SPECIAL_PACK_TURNS[k % 11];
    }
    int se = FirebaseRemoteConfigMgr::eggLevel_Start();
    int de = FirebaseRemoteConfigMgr::eggLevel_Distant();
    if (se >= 2 && de >= 1 && levelNumber >= se && (levelNumber - se) % de == 0) specificPackIndex = SpecialPack::EGG_PACK_INDEX;
    return specificPackIndex;
}

void GameManager::StartNewLevel()
{
    CheckInternetAndTrack();
    disablePause = false;
    currentLevel = GameData::GetCurrentLevel();
    OnStartNewLevel();
    disableTouch = false;
    if (StateGame* sg = LiveStateGame()) sg->OnStartNewLevel();

    // A drop still running belongs to the level being left.
    if (engine::IsRunning(_spawnRoutine)) {
        engine::StopRoutine(_spawnRoutine);
        FinishDrop();
    }
    ClearBoardForNewLevel();
    isComplete = false;
    _currentDragableObject = nullptr;
    if (ObjectLoader* loader = ObjectLoader::instance()) loader->CheckAndMergePrefabsAndTempPrefabs(true);

    if (currentLevel == 0) {
        if (TutorialManager* tut = TutorialManager::instance()) tut->SpawnTutorial();
        Track("StartTutorial");
        return;
    }

    const int n = currentLevel + 1;
    const int boosters = GameData::GetAllBoosterCount();
    CountAndTimeByBooster* scaling = CountAndTimeByBooster::Current();
    float countPercent = scaling ? scaling->GetCountPercentByBooster(boosters) : 1.0f;
    float timePercent = scaling ? scaling->GetTimePercentByBooster(boosters) : 1.0f;

    int pairs = static_cast<int>(static_cast<float>(LevelManager::GetObjectCountByLevel(n)) * countPercent);
    int startIndex = GameData::GetCurrentStartIndex();
    float time = LevelManager::GetTimeByLevel(n) * timePercent;
    int specificPackIndex = SpecificPackIndexForLevel(n);

    _spawnRoutine = engine::StartRoutine(this, SpawnDragableObject(pairs, startIndex, specificPackIndex, 0));

    ::PlayerFailData& fails = PlayerFailData();
    float bonus = currentLevel == fails.FailLevel ? static_cast<float>(fails.TimeBonus()) : 0.0f;
    if (ClockController) ClockController->Init(time + bonus, time + bonus);
    if (pairCountText) pairCountText->SetText(std::to_string(pairs));
}

// [SECTION] Level flow: the save of a level in progress

BoardSnapshot GameManager::CaptureBoard() const
{
    BoardSnapshot snapshot;
    StateGame* sg = LiveStateGame();
    snapshot.timeToComplete = GameEventLog::TimeToComplete;
    snapshot.remainTime = ClockController ? ClockController->RemainTime() : 0.0f;
    snapshot.maxTime = ClockController ? ClockController->MAXTime() : 0.0f;
    snapshot.starCount = sg ? sg->StarCount : 0;
    for (DragableObject* d : dragableObjects) {
        if (!d || !d->IsAlive()) continue;
        int pack = d->FromSpecificPackIndex();
        snapshot.pieces.push_back({d->transform().position(), d->transform().localEulerAngles(), d->Index(), pack >= 0 ? pack : -1});
    }
    return snapshot;
}

bool GameManager::CanSaveBoard() const
{
    if (!isStarted || isComplete || isSpawning || currentLevel <= 0) return false;
    return !(ClockController && ClockController->IsTimeUp());
}

void GameManager::RestoreBoard(const BoardSnapshot& saved)
{
    isSpawning = true;
    _mouseState = false;
    currentLevel = GameData::GetCurrentLevel();
    OnStartNewLevel();
    disableTouch = false;
    GameEventLog::TimeToComplete = saved.timeToComplete;
    if (StateGame* sg = LiveStateGame()) sg->OnStartNewLevel();

    ClearBoardForNewLevel();
    _currentDragableObject = nullptr;
    _currentSelectedObject = nullptr;
    isComplete = false;
    ObjectLoader* loader = ObjectLoader::instance();
    if (loader) loader->CheckAndMergePrefabsAndTempPrefabs(true);

    if (currentLevel == 0) {
        // Only an older build could have saved the tutorial level: it is dealt again.
        if (TutorialManager* tut = TutorialManager::instance()) tut->SpawnTutorial();
        Track("StartTutorial");
        isSpawning = false;
        return;
    }

    const int startIndex = GameData::GetCurrentStartIndex();
    auto* pool = AFramework::GPoolManager::instance();
    const std::vector<BoardSnapshot::Piece> none;
    for (const BoardSnapshot::Piece& piece : loader ? saved.pieces : none) {
        GameObject* prefab = loader->TemplateFor(piece.index, startIndex, piece.fromSpecificPackIndex);
        GameObject* copy = prefab ? pool->Spawn(prefab) : nullptr;
        if (!copy) continue;
        AddToBoard(copy, piece.index, piece.fromSpecificPackIndex);
        copy->transform().SetPosition(piece.position);
        copy->transform().SetLocalEulerAngles(piece.rotation);
        dragableObjects.back()->InitStep2(piece.position, piece.rotation, nullptr, false);
    }

    if (ClockController) ClockController->Init(saved.remainTime, saved.maxTime);
    if (StateGame* sg = LiveStateGame()) {
        sg->StarCount = saved.starCount;
        sg->UpdateStarQuanlityText();
    }
    if (TutorialManager* tut = TutorialManager::instance()) tut->SetIsStartTutorial(false);
    UpdatePairCount();
    isSpawning = false;
}

// [SECTION] Level flow: winning

void GameManager::CompleteLevel()
{
    if (StateGame* sg = LiveStateGame()) sg->HideTopRightFunctionButton();
    if (isComplete) return;
    isComplete = true;

    if (SaveLoadManager* save = SaveLoadManager::instance()) save->ClearSaveGame();
    if (StateManager* sm = StateManager::Find()) sm->EnableShield();

    OnClear();
    if (ClockController) ClockController->OnClear();

    if (currentLevel > 1 && FirebaseRemoteConfigMgr::EnableCombo)
        if (ComboBar* combo = LiveComboBar()) combo->OnLevelComplete();

    // Won with objects left: two pairs drew one template and were matched crosswise.
    if (!dragableObjects.empty()) Track("LackObject");
}

void GameManager::OnClear()
{
    const int level = currentLevel;
    disableTouch = true;

    GameEventLog::TrackLevelMilestones(level);
    const int count = LevelManager::GetObjectCountByLevel(level + 1);
    GameEventLog::TrackLevelReport(level, count, ClockController ? ClockController->RemainTime() : 0.0f);
    GameEventLog::TrackEventLevelEnd(true, "");

    GameData::IncreaseLevel();
    GameData::IncreaseStartIndex(count / 2);
    GooglePlayerServiceMgr::AddScoreToLeaderboard(GooglePlayerServiceMgr::LeaderboardTotalLevelId(),
                                                  GameData::GetCurrentLevel() + 1);

    ChangeGameState(GamePlayState::none);
}

void GameManager::AfterClockAddStar()
{
    const int level = currentLevel;
    tw::DOVirtual::DelayedCall(0.5f, [this, level] {
        StateManager* sm = StateManager::Find();
        if (level >= 4) {
            if (sm) sm->LoadPopup("StatePiggyBankAnimation", false, true, false);
        } else if (level == 2 || level == 3) {
            if (sm) sm->LoadPopup("StarMultiple", false, true, false);
        } else {
            if (StateGame* sg = LiveStateGame()) GameData::IncreaseStarChestProgress(sg->StarCount);
            DecideWhereToGo();
        }
    }).SetTarget(this);
}

void GameManager::DecideWhereToGo()
{
    StateManager* sm = StateManager::Find();
    if (!sm) return;
    if (NewPackController::HasPackToUnlock()) {
        NewPackController::IncreaseLevelProgressUnlockPack();
        if (NewPackController::GetLevelProgressUnlockPack() >= NewPackController::LevelsToUnlockNewPack()) {
            sm->LoadPopup("NewPackProgress", false, true, false);
            return;
        }
    }
    sm->LoadPopup("Clear", false, true, false);
}

// [SECTION] Level flow: time up, continue, pause, leave

void GameManager::OnTimeUp()
{
    ChangeGameState(GamePlayState::pause);
    if (_currentSelectedObject) {
        _currentSelectedObject->OnDeselect(false);
        _currentSelectedObject = nullptr;
    }
    _mouseState = false;
    if (_currentDragableObject) {
        _currentDragableObject->EndDrag(false);
        _currentDragableObject = nullptr;
    }
    BoardFeedback::Current().PlayEffect("ClockEnd", 1);
    disableTouch = true;
    if (ComboBar* combo = LiveComboBar()) combo->PauseComboBar();
}

void GameManager::OnContinue()
{
    ChangeGameState(GamePlayState::play);
    disableTouch = false;
    currentDelay = 0;
    if (ClockController) ClockController->Init(60, 60);
    if (ComboBar* combo = LiveComboBar()) combo->ResumeComboBarWithDelay();
}

void GameManager::OnPause()
{
    ChangeGameState(GamePlayState::pause);
    disableTouch = true;
    if (ComboBar* combo = LiveComboBar()) combo->PauseComboBar();
}

void GameManager::OnResume()
{
    ChangeGameState(GamePlayState::play);
    disableTouch = false;
    if (ComboBar* combo = LiveComboBar()) combo->ResumeCombo();
}

void GameManager::OnRestart() { ChangeGameState(GamePlayState::play); }

void GameManager::OnFailed()
{
    ChangeGameState(GamePlayState::none);
    if (ClockController) ClockController->EndFreeze();
}

void GameManager::OnGameToHome()
{
    currentDelay = 0;
    if (ClockController) ClockController->EndFreeze();
    ChangeGameState(GamePlayState::none);
    ClearObjectOnBoard();
}

void GameManager::OnGameToNext() { OnGameToHome(); }

void GameManager::CheatEndTime()
{
    if (ClockController) ClockController->SetRemainTime(0);
}

// [SECTION] App background and return

void GameManager::OnApplicationPause(bool paused)
{
    if (paused) {
        if (currentState == GamePlayState::play) {
            if (_currentDragableObject) _currentDragableObject->EnableDrag();
            ChangeGameState(GamePlayState::pause);
            disableTouch = true;
            if (ComboBar* combo = LiveComboBar()) combo->PauseComboBar();
        }
        if (currentState != GamePlayState::none)
            if (SaveLoadManager* save = SaveLoadManager::instance()) save->CheckAndSaveGame();
        return;
    }

    AdsManager* ads = AdsManager::Find();
    // The game itself sent the player out (an ad, the consent form, the leaderboard): not a new session.
    if (!GameEventLog::sessionFlag || (ads && ads->IsRewardShowing())) {
        GameEventLog::sessionFlag = true;
        ResumeFromSplashAd();
        return;
    }
    GameData::IncreaseSession();
    if (!ads) {
        ResumeFromSplashAd();
        return;
    }
    ads->ShowInterstitial(
        [this](bool shown) {
            if (shown && GameData::GetInterAdShown() == 0) GameData::SetInterAdShown(1);
            ResumeFromSplashAd();
        },
        "SplashAd", true);
}

void GameManager::ResumeFromSplashAd()
{
    StateManager* sm = StateManager::Find();
    if (!sm || !sm->IsAvailableToResumeGameplay()) return;
    ChangeGameState(GamePlayState::play);
    disableTouch = false;
    if (ComboBar* combo = LiveComboBar()) combo->ResumeCombo();
}

// [SECTION] The pile drop

engine::Routine GameManager::SpawnDragableObject(int objectCount, int startIndex, int specificPackIndex, int step)
{
    isSpawning = true;
    co_await engine::WaitForSeconds(0.1f);

    // The chain hangs straight, one unit per link, at rest.
    for (size_t k = 0; k < Piles.size(); ++k) {
        ph::Rigidbody* body = Piles[k];
        if (!body) continue;
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->transform().SetRotation(engine::Quat::Identity());
        if (k > 0 && Piles[k - 1]) body->transform().SetPosition(Piles[k - 1]->transform().position() + Vec3{0, -1, 0});
    }
    co_await engine::WaitForSeconds(0.1f);

    if (PileParent) PileParent->SetActive(true);
    if (!Piles.empty() && Piles[0]) {
        ph::Rigidbody* head = Piles[0];
        head->transform().SetPosition(OriginalPilePos);
        tw::Tween lower = MovePileTo(ToPilePos, 0.5f, 0);
        // A named awaitable: g++ 12 destroys a capturing lambda twice when it is built inside the
        // co_await expression itself.
        engine::WaitWhile lowering([lower] { return lower.IsActive(); });
        co_await lowering;
    }
    co_await engine::WaitForSeconds(0.3f);

    _dropLoop = BoardFeedback::Current().PlayEffectLoop("icon_drop_1", 1);
    for (int i = 0; i < objectCount; ++i) {
        Spawn(i, startIndex, specificPackIndex);
        Spawn(i, startIndex, specificPackIndex);
    }
    if (FirebaseRemoteConfigMgr::ukraineHeart) {
        int heartIndex = static_cast<int>(dragableObjects.size()) / 2 + 1;
        SpecialSpawn(heartIndex);
        SpecialSpawn(heartIndex);
    }
    co_await engine::NextFrame();

    AFramework::ExtensionMethods::Shuffle(dragableObjects);
    co_await engine::NextFrame();

    // Two objects leave the pile per frame; the chain is shaken after each.
    for (size_t k = 0; k < dragableObjects.size(); ++k) {
        if (dragableObjects[k]) Release(dragableObjects[k]);
        if (k % 2 == 0) co_await engine::NextFrame();
        if (PileHead) {
            Vec3 dir = Vec3{1, 0, 0} * engine::Random::Range(-400.0f, 400.0f) +
                       Vec3{0, 0, 1} * engine::Random::Range(-400.0f, 400.0f);
            if (dir.Length() > 1e-5f) PileHead->AddForce(dir.Normalized() * 400.0f, ph::ForceMode::Force);
        }
        BoardFeedback::Current().Haptic(BoardFeedback::HapticTypes::LightImpact);
    }

    StopDropLoop();
    MovePileTo(OriginalPilePos, 0.5f, 0.3f).OnComplete([this] {
        if (PileParent) PileParent->SetActive(false);
        isSpawning = false;
        UpdatePairCount();
    });
}

tw::Tween GameManager::MovePileTo(Vec3 to, float duration, float delay)
{
    ph::Rigidbody* head = Piles.empty() ? nullptr : Piles[0];
    if (!head) return {};
    std::vector<ph::Rigidbody*> links = Piles;
    // The leading body is moved as a kinematic body would be, dragging the links, which are kept
    // awake while it moves.
    return tw::DOTween::To([head] { return head->transform().position(); },
                           [head, links](Vec3 v) {
                               head->MovePosition(v);
                               for (ph::Rigidbody* link : links)
                                   if (link) link->WakeUp();
                           },
                           to, duration)
        .SetDelay(delay)
        .SetTarget(&head->transform());
}

void GameManager::StopDropLoop()
{
    if (GameObject* loop = _dropLoop.Get()) engine::Scene::Active().Destroy(loop);
    _dropLoop = nullptr;
}

void GameManager::FinishDrop()
{
    StopDropLoop();
    if (!Piles.empty() && Piles[0]) {
        tw::DOKill(Piles[0]->transform());
        Piles[0]->transform().SetPosition(OriginalPilePos);
    }
    if (PileParent) PileParent->SetActive(false);
    isSpawning = false;
}

void GameManager::AddToBoard(GameObject* copy, int index, int specificPackIndex)
{
    DragableObject* d = copy->GetComponent<DragableObject>();
    if (!d) {
        d = copy->AddComponent<DragableObject>();
        d->OnFirstSpawn(specificPackIndex);
    } else {
        d->SetFromSpecificPackIndex(specificPackIndex);
    }
    d->InitStep1(index);
    dragableObjects.push_back(d);
}

void GameManager::Spawn(int i, int startIndex, int specificPackIndex)
{
    ObjectLoader* loader = ObjectLoader::instance();
    if (!loader) return;
    int storedIndex = i;
    GameObject* prefab = loader->TemplateFor(i, startIndex, specificPackIndex, &storedIndex);
    if (!prefab) return;
    GameObject* copy = AFramework::GPoolManager::instance()->Spawn(prefab);
    if (!copy) return;
    AddToBoard(copy, storedIndex, specificPackIndex);
}

void GameManager::SpecialSpawn(int i)
{
    ObjectLoader* loader = ObjectLoader::instance();
    SpecialPack* packs = loader ? loader->_specialPack : nullptr;
    if (!packs || packs->PackCount() <= SpecialPack::HEART_PACK_INDEX ||
        packs->_packs[SpecialPack::HEART_PACK_INDEX].objectList.empty()) {
        Log::Warning("GameManager: no heart pack to spawn the heart pair from");
        return;
    }
    GameObject* prefab = packs->_packs[SpecialPack::HEART_PACK_INDEX].objectList[0];
    GameObject* copy = AFramework::GPoolManager::instance()->Spawn(prefab);
    if (!copy) return;
    AddToBoard(copy, i, SpecialPack::HEART_PACK_INDEX);
}

void GameManager::Release(DragableObject* d)
{
    Vec3 at = PileHead ? PileHead->transform().position() : ToPilePos;
    d->InitStep2(at, {}, PileHead, false);
}

Vec3 GameManager::GetRandomPosInBound(int index) const
{
    float x = engine::Random::Range(-5.0f, 5.0f);
    float y = 2 + static_cast<float>(index) * 0.02f;
    float z = engine::Random::Range(BotLimit() + 8, TopLimit()) - 3;
    return {x, y, z};
}

void GameManager::ClearObjectOnBoard()
{
    auto* pool = AFramework::GPoolManager::instance();
    for (DragableObject* d : dragableObjects)
        if (d && pool) pool->Despawn(d->gameObject());
    dragableObjects.clear();
}
