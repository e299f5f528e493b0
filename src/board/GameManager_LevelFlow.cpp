// GameManager, the level flow: starting a level (fresh or from the save of a level in progress),
// winning, time up, continue, pause, leaving, and the app going to the background and back.
#include "board/GameManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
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
#include "data/PlayableRanges.h"
#include "data/SaveLoadManager.h"
#include "economy/NewPackController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Network.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/GPoolManager.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/GameEventLog.h"
#include "services/GooglePlayerServiceMgr.h"

using AFramework::Ads::AdsManager;
using engine::GameObject;
using Project::Scripts::Manager::LevelManager;
namespace tw = engine::tween;

namespace {

/// Special packs of the special levels, in turn.
constexpr int SPECIAL_PACK_TURNS[11] = {3, 1, 2, 4, 3, 1, 4, 3, 2, 1, 4};

}  // namespace

// [SECTION] Level flow: starting

void GameManager::CheckInternetAndTrack()
{
    Track(engine::Network::IsReachable() ? "PlayWithInternet" : "PlayWithoutInternet");
}

// A saved level is rebuilt from its save and StartNewLevel is skipped, so this branch has to do
// for itself what that method would have done: track the connection and allow pausing again.
// Calling CheckInternetAndTrack before the branch instead would count a fresh start twice.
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

// Resets the counters that a fresh deal and a restored level both start from. RestoreBoard must
// call this before it puts the saved TimeToComplete back, or the saved value would be wiped.
void GameManager::OnStartNewLevel()
{
    GameEventLog::TimeToComplete = 0;
    intersTimeCounter = 0;
    if (StateManager* sm = StateManager::Find()) sm->ResetInterGeneralTimerCounter();
}

void GameManager::ClearBoardForNewLevel()
{
    // Each pass erases the front entry before looking at it, so the loop ends even when the list
    // holds null entries.
    while (!dragableObjects.empty()) {
        DragableObject* d = dragableObjects.front();
        dragableObjects.erase(dragableObjects.begin());
        if (!d) continue;
        // Bodies go back to the pool without gravity, speed or an active collider. The pool hands
        // the same objects out again, and a reused one should not carry over the motion of the old
        // board.
        if (d->rig) {
            d->rig->SetUseGravity(false);
            d->rig->SetVelocity({});
        }
        if (d->meshCollider) d->meshCollider->SetEnabled(false);
        if (auto* pool = AFramework::GPoolManager::instance()) pool->Despawn(d->gameObject());
    }
}

// Takes the level number counted from one and returns -1 when no special pack applies. With a
// start of 10 and a distance of 5, level 20 gives k = 2 and so pack 2 from the table; after eleven
// turns the table starts over. The distance is tested before the modulo, which keeps a remote
// value of 0 from dividing by zero.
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
    // Tested last on purpose of order: when a level falls on both series, the egg pack replaces
    // the pack chosen above.
    if (se >= 2 && de >= 1 && levelNumber >= se && (levelNumber - se) % de == 0) specificPackIndex = SpecialPack::EGG_PACK_INDEX;
    return specificPackIndex;
}

// Leaves the old board completely before dealing the new one: running routines are stopped, then
// the objects are despawned, then the new drop starts. The drop routine walks dragableObjects
// across frames, so emptying the list under a live routine would mix two levels.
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
        // A stopped routine never reaches its own ending, so the sound loop, the visible chain and
        // isSpawning are put right here. A leftover isSpawning would make CanSaveBoard refuse.
        FinishDrop();
    }
    // This routine waits for the previous pile to rest. Left running, it would find nothing moving
    // in the emptied list and try to save at once.
    if (engine::IsRunning(_restSaveRoutine)) engine::StopRoutine(_restSaveRoutine);
    ClearBoardForNewLevel();
    isComplete = false;
    _currentDragableObject = nullptr;
    if (ObjectLoader* loader = ObjectLoader::instance()) loader->CheckAndMergePrefabsAndTempPrefabs(true);

    // Level 0 is the tutorial. It returns before the drop, the clock and the pair text are set up,
    // so none of the steps below may be relied on for it.
    if (currentLevel == 0) {
        if (TutorialManager* tut = TutorialManager::instance()) tut->SpawnTutorial();
        Track("StartTutorial");
        return;
    }

    // currentLevel counts from zero, while the level tables and the special pack series count from
    // one.
    const int n = currentLevel + 1;
    const int boosters = GameData::GetAllBoosterCount();
    CountAndTimeByBooster* scaling = CountAndTimeByBooster::Current();
    float countPercent = scaling ? scaling->GetCountPercentByBooster(boosters) : 1.0f;
    float timePercent = scaling ? scaling->GetTimePercentByBooster(boosters) : 1.0f;

    // Remote tables can ask for anything: a level is dealt only within what can be played and end.
    using namespace playable;
    // The limits are in percent, so a factor of 1.2 is checked as 120 and then turned back into
    // 1.2.
    countPercent = Clamp("booster count factor %", countPercent * 100.0f, MIN_FACTOR_PERCENT, MAX_FACTOR_PERCENT) / 100.0f;
    timePercent = Clamp("booster time factor %", timePercent * 100.0f, MIN_FACTOR_PERCENT, MAX_FACTOR_PERCENT) / 100.0f;
    const int tablePairs = Clamp("level pair count", LevelManager::GetObjectCountByLevel(n), MIN_PAIRS, MAX_PAIRS);
    // Clamped a second time because scaling can push a valid table count out of range. The cast
    // drops the fraction: 25 pairs at a factor of 0.9 give 22, if the limits allow it.
    int pairs = Clamp("scaled pair count", static_cast<int>(static_cast<float>(tablePairs) * countPercent), MIN_PAIRS, MAX_PAIRS);
    int startIndex = GameData::GetCurrentStartIndex();
    const float tableTime = Clamp("level time", LevelManager::GetTimeByLevel(n), MIN_LEVEL_SECONDS, MAX_LEVEL_SECONDS);
    float time = Clamp("scaled level time", tableTime * timePercent, MIN_LEVEL_SECONDS, MAX_LEVEL_SECONDS);
    int specificPackIndex = SpecificPackIndexForLevel(n);

    // Only the log depends on this test. A pack index beyond the loader's special packs counts as
    // no special pack, just like a negative one.
    if (ObjectLoader* loader = ObjectLoader::instance();
        loader && loader->tempPrefabs.size() == ObjectLoader::NEW_PACK_SIZE &&
        (specificPackIndex < 0 || specificPackIndex >= loader->SpecialPackCount())) {
        std::string names;
        for (size_t i = 0; i < loader->tempPrefabs.size() && static_cast<int>(i) < pairs; ++i)
            names += (i ? ", " : "") + loader->tempPrefabs[i]->name();
        engine::Log::Info(engine::Log::Format("Level ", n, ": ", std::min(pairs, ObjectLoader::NEW_PACK_SIZE), " of ",
                                              pairs, " pairs from the new pack ", loader->tempPackName, " (", names, ")"));
    }
    // The routine suspends at its first wait, so the lines below run before any object exists.
    // That is why the pair text shows the planned number; the drop calls UpdatePairCount once the
    // pile is out.
    _spawnRoutine = engine::StartRoutine(this, SpawnDragableObject(pairs, startIndex, specificPackIndex, 0));

    ::PlayerFailData& fails = PlayerFailData();
    // The bonus applies only when this is the level recorded as failed. It is added after the
    // scaling and the time limits, so the booster factor does not touch it: 180 seconds and a
    // bonus of 30 start the clock at 210 of 210.
    float bonus = currentLevel == fails.FailLevel ? static_cast<float>(fails.TimeBonus()) : 0.0f;
    bonus = Clamp("fail time bonus", bonus, MIN_FAIL_BONUS_SECONDS, MAX_FAIL_BONUS_SECONDS);
    if (ClockController) ClockController->Init(time + bonus, time + bonus);
    if (pairCountText) pairCountText->SetText(std::to_string(pairs));
}

// [SECTION] Level flow: the save of a level in progress

BoardSnapshot GameManager::CaptureBoard() const
{
    // Copies the live board into plain values and changes nothing. Without a clock or a game
    // screen the matching fields are zero.
    BoardSnapshot snapshot;
    StateGame* sg = LiveStateGame();
    snapshot.timeToComplete = GameEventLog::TimeToComplete;
    snapshot.remainTime = ClockController ? ClockController->RemainTime() : 0.0f;
    snapshot.maxTime = ClockController ? ClockController->MAXTime() : 0.0f;
    snapshot.starCount = sg ? sg->StarCount : 0;
    for (DragableObject* d : dragableObjects) {
        if (!d || !d->IsAlive()) continue;
        int pack = d->FromSpecificPackIndex();
        // Stores the world position with the local angles, and RestoreBoard sets the same two, so
        // a change on one side needs the same change on the other. Any negative pack index is
        // stored as -1.
        snapshot.pieces.push_back({d->transform().position(), d->transform().localEulerAngles(), d->Index(), pack >= 0 ? pack : -1});
    }
    return snapshot;
}

bool GameManager::CanSaveBoard() const
{
    // A board is worth saving only when it is whole and still being played: not during a drop or a
    // restore, not after the win, and not for the tutorial at level 0. A clock that has run out
    // also rules it out.
    if (!isStarted || isComplete || isSpawning || currentLevel <= 0) return false;
    return !(ClockController && ClockController->IsTimeUp());
}

void GameManager::RestoreBoard(const BoardSnapshot& saved)
{
    // Keeps CanSaveBoard false while the board is half rebuilt. Both ways out of this method have
    // to clear it again.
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

    // The saved piece indices are resolved with the current start index, which therefore must not
    // move while a save exists. CompleteLevel moves it in the same transaction that clears the
    // save.
    const int startIndex = GameData::GetCurrentStartIndex();
    auto* pool = AFramework::GPoolManager::instance();
    const std::vector<BoardSnapshot::Piece> none;
    // Without a loader the loop runs over the empty list, so the loader is not dereferenced inside
    // it.
    for (const BoardSnapshot::Piece& piece : loader ? saved.pieces : none) {
        GameObject* prefab = loader->TemplateFor(piece.index, startIndex, piece.fromSpecificPackIndex);
        GameObject* copy = prefab ? pool->Spawn(prefab) : nullptr;
        // A piece whose template or copy is not available is left out and the rest of the board is
        // still restored.
        if (!copy) continue;
        AddToBoard(copy, piece.index, piece.fromSpecificPackIndex);
        copy->transform().SetPosition(piece.position);
        copy->transform().SetLocalEulerAngles(piece.rotation);
        // AddToBoard appends to the list, so back() is the piece just made. Nothing that adds
        // objects may come between the two calls.
        dragableObjects.back()->InitStep2(piece.position, piece.rotation, nullptr, false);
    }

    // Remaining and full time are passed separately here, so a level saved at 40 of 180 seconds
    // resumes at 40 of 180. A fresh deal passes the same value twice.
    if (ClockController) ClockController->Init(saved.remainTime, saved.maxTime);
    if (StateGame* sg = LiveStateGame()) {
        sg->StarCount = saved.starCount;
        sg->UpdateStarQuanlityText();
    }
    if (TutorialManager* tut = TutorialManager::instance()) tut->SetIsStartTutorial(false);
    // The count comes from the rebuilt board rather than from the save, and the log line below
    // prints it.
    UpdatePairCount();
    isSpawning = false;
    // Shown in the default log: it is how a resume after a kill is told from a fresh deal.
    engine::Log::Warning(engine::Log::Format("resumed level ", currentLevel + 1, " with ", pairCount, " pairs"));
}

void GameManager::SaveAtSafePoint()
{
    if (SaveLoadManager* save = SaveLoadManager::instance()) save->CheckAndSaveGame();
}

engine::Routine GameManager::SaveWhenPileRests()
{
    // Objects still sliding would be saved mid-fall; a pile that never quite settles (a piece
    // rocking on an edge) is saved anyway after a while.
    constexpr float REST_SPEED = 0.05f;
    constexpr float LONGEST_WAIT = 3.0f;
    float waited = 0;
    for (;;) {
        bool still = true;
        // The list is walked afresh each frame, with no iterator kept across the wait, because
        // pieces may be removed while the pile settles. One moving body is enough to keep waiting;
        // an empty list counts as at rest.
        for (DragableObject* d : dragableObjects) {
            engine::physics::Rigidbody* rig = d ? d->Rig() : nullptr;
            if (rig && !rig->IsSleeping() && rig->velocity().Length() > REST_SPEED) {
                still = false;
                break;
            }
        }
        if (still || waited >= LONGEST_WAIT) break;
        co_await engine::NextFrame();
        waited += engine::Time::Current().deltaTime;
    }
    SaveAtSafePoint();
}

// [SECTION] Level flow: winning

void GameManager::CompleteLevel()
{
    if (StateGame* sg = LiveStateGame()) sg->HideTopRightFunctionButton();
    // Lets the win through once per deal. A second call would otherwise raise the level and the
    // start index again.
    if (isComplete) return;
    isComplete = true;

    {
        // The win is one change of the store: the save goes, the level and the start index move
        // on together. A kill part-way would otherwise lose the win or put the next level's
        // objects out of step.
        engine::PreferenceStore::Transaction win(engine::PreferenceStore::Current());
        if (SaveLoadManager* save = SaveLoadManager::instance()) save->ClearSaveGame();
        if (StateManager* sm = StateManager::Find()) sm->EnableShield();
        // Runs before the clock's own OnClear because the level report reads the remaining time.
        OnClear();
        win.Commit();
    }
    if (ClockController) ClockController->OnClear();

    // OnClear raises the stored level but leaves currentLevel alone, so this still tests the level
    // just won.
    if (currentLevel > 1 && FirebaseRemoteConfigMgr::EnableCombo)
        if (ComboBar* combo = LiveComboBar()) combo->OnLevelComplete();

    // Won with objects left: two pairs drew one template and were matched crosswise.
    if (!dragableObjects.empty()) Track("LackObject");
}

void GameManager::OnClear()
{
    // Reports first and moves on afterwards, so that the events describe the level that was won.
    const int level = currentLevel;
    disableTouch = true;

    GameEventLog::TrackLevelMilestones(level);
    const int count = LevelManager::GetObjectCountByLevel(level + 1);
    GameEventLog::TrackLevelReport(level, count, ClockController ? ClockController->RemainTime() : 0.0f);
    GameEventLog::TrackEventLevelEnd(true, "");

    GameData::IncreaseLevel();
    // The step is half the table's count, whatever number of pairs the booster factor dealt. A
    // table count of 25 moves the index by 12.
    GameData::IncreaseStartIndex(count / 2);
    GooglePlayerServiceMgr::AddScoreToLeaderboard(GooglePlayerServiceMgr::LeaderboardTotalLevelId(),
                                                  GameData::GetCurrentLevel() + 1);

    // In this state a switch to the background skips the save in OnApplicationPause.
    ChangeGameState(GamePlayState::none);
}

void GameManager::AfterClockAddStar()
{
    // The level is copied now because currentLevel may have changed by the time the delayed call
    // runs. Levels count from zero here: 4 and up open the piggy bank, 2 and 3 the star popup, and
    // the first two credit their stars directly and go straight on.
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
        // Progress moves only while a pack is left to unlock, and it is raised before the
        // comparison. With 5 levels needed and 4 done, this win makes 5 and opens the pack popup
        // in place of the clear popup.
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
    // Uses pause rather than none because the level can still go on through OnContinue. A held or
    // selected object is let go first, so no drag survives into the popup or the continued game.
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
    // The extra minute replaces both the remaining and the full time instead of being added to the
    // old clock.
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
    // State none marks the level as over, so a later switch to the background does not try to save
    // it.
    ChangeGameState(GamePlayState::none);
    if (ClockController) ClockController->EndFreeze();
}

void GameManager::OnGameToHome()
{
    currentDelay = 0;
    if (ClockController) ClockController->EndFreeze();
    // The level is marked as over before its objects return to the pool, so the emptied board is
    // not treated as one in play.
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
        // Reads the state after the block above may have changed play to pause, so both a running
        // and an already paused level reach the save.
        if (currentState != GamePlayState::none)
            if (SaveLoadManager* save = SaveLoadManager::instance()) save->CheckAndSaveGame();
        return;
    }

    AdsManager* ads = AdsManager::Find();
    // The game itself sent the player out (an ad, the consent form, the leaderboard): not a new session.
    if (!GameEventLog::sessionFlag || (ads && ads->IsRewardShowing())) {
        // The flag excuses a single return. It is set again here so that the next one counts as a
        // new session.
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
            // Both outcomes of the ad resume the game; only an ad that was really shown marks the
            // first interstitial, and only once.
            if (shown && GameData::GetInterAdShown() == 0) GameData::SetInterAdShown(1);
            ResumeFromSplashAd();
        },
        "SplashAd", true);
}

void GameManager::ResumeFromSplashAd()
{
    StateManager* sm = StateManager::Find();
    // The state manager can refuse, for instance leaving the game paused with touch as it was.
    // Without a state manager nothing resumes either.
    if (!sm || !sm->IsAvailableToResumeGameplay()) return;
    ChangeGameState(GamePlayState::play);
    disableTouch = false;
    if (ComboBar* combo = LiveComboBar()) combo->ResumeCombo();
}
