// The board controller: the objects on the board, the held object and the candidate under it, the
// pair rule and the match, the pair count, the play state, the in-level ad break, the whole level
// flow (start, restore, win, time up, continue, pause, leave, app background) and the pile drop.
// One class, its sections in four files: GameManager.cpp (creation, play area, after a removal,
// pair count, play state), GameManager_Pointer.cpp (per-frame step, pick, drag, pair rule, match),
// GameManager_LevelFlow.cpp and GameManager_PileDrop.cpp.
//
// Scene set-up: create the holder object inactive, add this component, set the (scene) fields, then
// activate it, so that creation (Awake) and the first enable see them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/PlayerFailData.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "framework/SingletonMono.h"

namespace engine {
class Camera;
class ParticleBurst;
namespace physics {
class Rigidbody;
}
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class ClockController;
class ComboBar;
class DragableObject;
class StateGame;
struct BoardSnapshot;

class GameManager : public AFramework::SingletonMono<GameManager> {
public:
    enum class GamePlayState : std::int32_t { none = 0, pause = 1, play = 2 };

    /// Height at which a held object floats.
    static constexpr float DRAGABLE_HEIGHT = 3.5f;

    // [SECTION] Class-level data
    /// Raised by every play-state change with (old, new), before the new state is stored.
    static inline engine::Event<GamePlayState, GamePlayState> OnChangeGamePlayState;
    static inline bool isPhone = true;
    /// True while two matched objects fly together; the in-level pause button ignores presses then.
    static inline bool disablePause = false;
    /// The screen size in pixels, taken when the first board is created; pointer positions are
    /// tested against it.
    static engine::Vec2 CheckMousePosition_CreenSize;

    // [SECTION] Fields (those marked scene are set up by the scene and only read here)
    engine::ui::Text* pairCountText = nullptr;  ///< scene
    GamePlayState currentState = GamePlayState::none;
    /// The object of the last pick.
    engine::WeakRef<engine::GameObject> target;
    /// Screen projection of (0, DRAGABLE_HEIGHT, 0); its depth turns the pointer into a world point.
    engine::Vec3 screenSpace;
    /// World point of the top-right screen corner at the camera's height.
    engine::Vec3 screenBounds;
    bool isComplete = false;
    bool isSpawning = false;
    /// Seconds the pointer must rest on the same other object before it is selected.
    float defaultDelay = 0.2f;
    float currentDelay = 0;
    /// Every object on the board, in spawn order after shuffling.
    std::vector<DragableObject*> dragableObjects;
    engine::ui::RectTransform* StateGameRectTransform = nullptr;  ///< scene; nothing reads it
    engine::Camera* CameraMain = nullptr;                         ///< scene
    engine::GameObject* TopBoundary = nullptr;                    ///< scene
    engine::GameObject* BotBoundary = nullptr;                    ///< scene
    engine::GameObject* RightBoundary = nullptr;                  ///< scene
    engine::GameObject* LeftBoundary = nullptr;                   ///< scene
    engine::ParticleBurst* ParticleSystem = nullptr;              ///< scene: the match burst
    ::ClockController* ClockController = nullptr;                 ///< scene
    std::vector<engine::GameObject*> TutorialObjects;             ///< scene: templates of level 0
    /// scene: the drop chain, lowered into view to drop the pile; Piles[0] leads it.
    std::vector<engine::physics::Rigidbody*> Piles;
    engine::GameObject* PileParent = nullptr;                     ///< scene
    engine::Color Blue{0.1f, 0.55f, 1.0f, 1.0f};                  ///< scene: held or matching outline
    engine::Color Red{1.0f, 0.25f, 0.25f, 1.0f};                  ///< scene: wrong candidate outline
    /// Where Piles[0] rests: its position when the board was created.
    engine::Vec3 OriginalPilePos;
    engine::Vec3 ToPilePos{0, 11, 4};
    /// Zero-based index of the level being played; the player sees currentLevel + 1.
    int currentLevel = 0;
    float leftOffset = -2;
    float rightOffset = -2;
    float topOffset = 0.5f;
    /// scene: depth at which the combo bar's corner is taken for the bottom limit; the floor's
    /// depth under the camera (20 with the camera at height 20).
    float botLimitDepth = 20;
    /// scene: the pieces of the in-level display the pile must stay clear of (caption, clock,
    /// pause, star counter, combo meter, booster bar). When given, the play area shrinks to what
    /// lies between them and inside the view, so that nothing a button covers lies in the pile.
    std::vector<engine::ui::RectTransform*> displayRects;
    /// scene: how high a settled pile reaches. The limits taken from the display and the view are
    /// where a point this high meets their edges: in perspective a pile's top shows farther out
    /// than its foot.
    float pileTopHeight = 0;
    /// scene: pixels kept free between the pile and the display or the screen's edge.
    float displayMargin = 0;
    /// The layer "Dragable": every pick tests only this layer.
    int layerMask = 0;
    /// While true the per-frame step does nothing (no input, no clock).
    bool disableTouch = true;
    /// The clock's silent freeze holds input with this second lock.
    bool forceDisableTouch = false;
    /// Seconds of play since the last interstitial or rewarded video.
    float intersTimeCounter = 0;
    bool isStarted = false;
    /// Complete pairs still on the board.
    int pairCount = 0;
    engine::physics::Rigidbody* PileHead = nullptr;  ///< scene: the chain's last body

    // [SECTION] Accessors of the private fields
    /// The held object; the boosters and the tutorial hand one over or take it away.
    DragableObject* CurrentDragableObject() const { return _currentDragableObject; }
    void SetCurrentDragableObject(DragableObject* d) { _currentDragableObject = d; }
    /// The hovered candidate under the held object.
    DragableObject* CurrentSelectedObject() const { return _currentSelectedObject; }
    void SetCurrentSelectedObject(DragableObject* d) { _currentSelectedObject = d; }
    /// Made on first access, from "LevelFailData" and the remote help options.
    ::PlayerFailData& PlayerFailData();

    // [SECTION] Life cycle
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    /// The app goes to the background (true) or comes back (false).
    void OnApplicationPause(bool paused) override;

    // [SECTION] The board
    /// Plays the match of two objects; dragable2 none means the held object.
    void Match(DragableObject* dragable0, DragableObject* dragable2, std::function<void()> onDoneCallback);
    /// After objects left the board: relocation, pair count, win test, combo, in-level ad break.
    void OnDragableObjectsRemove(bool disableCombo);
    /// Recounts the complete pairs by index and refreshes the in-level counters.
    void UpdatePairCount();
    /// The end of the in-level ad break: the "StateAdbreak" popup's completion, called with the
    /// interstitial's result (true when one was shown). Counts the first interstitial and resumes
    /// play whatever the result.
    void OnAdBreakEnd(bool shown);
    bool CanShowIntersGame() const;
    void ResetInterTimeCounter();
    float TopLimit() const;
    float BotLimit() const;
    float LeftLimit() const;
    float RightLimit() const;
    /// The floor rectangle (x: left, right; z: bottom, top) whose pile, up to pileTopHeight, shows
    /// inside the view and clear of displayRects; the whole view at floor level when there are none.
    struct AreaClearOfDisplay {
        float left, right, bottom, top;
    };
    AreaClearOfDisplay ClearOfDisplay() const;
    /// The scene's pointer-up hook: the held object becomes pickable again.
    void OnPointerUp();
    void SetActiveMouseState(bool isActive) { _mouseState = isActive; }
    /// The pair rule: starts the match and returns true when drag pairs with the held object.
    bool CheckMatch(DragableObject* drag, std::function<void()> onDoneCallback);
    /// The object under the pointer: the ray first, else the nearest thing in a small sphere.
    engine::GameObject* GetClickedObject();
    /// Strictly inside the screen captured in CheckMousePosition_CreenSize.
    static bool CheckMousePositionInsideScene(engine::Vec2 p);
    void ChangeGameState(GamePlayState s);

    // [SECTION] Level flow
    void OnPlayClicked();
    void StartNewLevel();
    void OnStartNewLevel();
    void CompleteLevel();
    void OnClear();
    void AfterClockAddStar();
    void OnTimeUp();
    void OnContinue();
    void OnRestart();
    void OnPause();
    void OnResume();
    void OnFailed();
    void OnGameToHome();
    void OnGameToNext();
    void CheckInternetAndTrack();
    /// The board as the save of a level in progress keeps it.
    BoardSnapshot CaptureBoard() const;
    /// A started, unfinished, settled level past the tutorial whose clock still runs.
    bool CanSaveBoard() const;
    /// Rebuilds the level from a save: the clock, the stars and every object where it lay.
    void RestoreBoard(const BoardSnapshot& saved);
    /// Saves the board when it can be resumed: called after each match and once the pile has come
    /// to rest after the drop, so that a killed game goes on with its level at the next start.
    void SaveAtSafePoint();
    /// Waits until every object on the board is still (or a few seconds have passed), then saves.
    engine::Routine SaveWhenPileRests();
    /// Development shortcut (nothing in the game calls it): the clock runs out.
    void CheatEndTime();

    // [SECTION] The pile drop
    /// The spawn routine: drops objectCount pairs through the chain. step has no effect.
    engine::Routine SpawnDragableObject(int objectCount, int startIndex, int specificPackIndex, int step);
    /// Builds the meshes and colliders of the level's templates not built yet, a few a frame while
    /// the chain comes down, so the frame that spawns the pile does not build them all at once.
    engine::Routine BuildTemplatesAhead(int objectCount, int startIndex, int specificPackIndex);
    /// A random point inside the play area; higher indices float a little higher.
    engine::Vec3 GetRandomPosInBound(int index) const;
    /// Every object back to the pool; the list is emptied.
    void ClearObjectOnBoard();

    // [SECTION] Rules shared with tests and tools
    /// The special pack of level number N (1-based), −1 for the normal catalogue, from the remote
    /// "SpecialLevel" and "EggLevel" values.
    static int SpecificPackIndexForLevel(int levelNumber);
    /// Ascending sort of arr[low..high] (Lomuto partition around the last element; recursion on
    /// the left part, a loop on the right).
    static void quickSort(std::vector<int>& arr, int low, int high);
    static int partition(std::vector<int>& arr, int low, int high);
    static void swap(std::vector<int>& arr, int i, int j);
    /// Pairs of equal values in an ascending array, walked from the start.
    static int CountPairsInSorted(const std::vector<int>& sorted);

private:
    /// An event through the analytics fan-out, which makes itself when missing.
    static void Track(const std::string& eventName);
    /// The in-level screen and its combo meter when the screens are up; never made.
    static StateGame* LiveStateGame();
    static ::ComboBar* LiveComboBar();

    void StartDrag();
    void DragFollow();
    bool CheckAndMatch();
    void SpinHeld();
    void ClearBoardForNewLevel();
    void DecideWhereToGo();
    void ResumeFromSplashAd();
    /// One object of pair index i, from the template the index draws (SpecialSpawn: the heart).
    void Spawn(int i, int startIndex, int specificPackIndex);
    void SpecialSpawn(int i);
    void AddToBoard(engine::GameObject* copy, int index, int specificPackIndex);
    /// Sends d from the chain's end to its spot of the pile.
    void Release(DragableObject* d, engine::Vec3 spot);
    /// Where each of count poured objects lands: spread evenly over the play area, layer by layer.
    std::vector<engine::Vec3> PourTargets(int count) const;
    /// Moves Piles[0] as a kinematic body, keeping the links awake.
    engine::tween::Tween MovePileTo(engine::Vec3 to, float duration, float delay);
    void StopDropLoop();
    /// Puts the chain away at once (a new level starts while a drop still runs).
    void FinishDrop();

    /// The pointer that grabbed the held object is still down.
    bool _mouseState = false;
    /// The held object.
    DragableObject* _currentDragableObject = nullptr;
    std::unique_ptr<::PlayerFailData> _playerFailData;
    /// The hovered candidate under the held object.
    DragableObject* _currentSelectedObject = nullptr;

    /// ClearOfDisplay of the current frame: the limits are asked for many times a frame.
    mutable AreaClearOfDisplay _clearArea{};
    mutable int _clearAreaFrame = -1;
    bool _firstEnableDone = false;
    engine::RoutineHandle _spawnRoutine;
    engine::RoutineHandle _restSaveRoutine;
    /// The chain is back at its resting place after a drop.
    bool _chainHome = true;
    /// The looping drop sound while the pile falls.
    engine::WeakRef<engine::GameObject> _dropLoop;
    static inline bool _screenSizeCaptured = false;
};
