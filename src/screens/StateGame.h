// The in-level screen ("Game"): the head-up display over the board. Level caption, time panel,
// pause button, hint and freeze buttons with their counts, the combo meter and the star counter;
// it launches the stars that fly to the counter after each match and at the end of a level.
//
// Scene set-up: as for every state, the object carries its Canvas; create it inactive, set the
// fields, then activate it (the first enable records the rest anchors of the sliding panels).
#pragma once

#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "boosters/BoosterTutorialParts.h"
#include "screens/GameState.h"

namespace engine {
class Camera;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class ComboBar;
class LightEffectNoLoop;
struct BoosterInfo;

class StateGame : public GameState {
public:
    /// At most this many match stars are in the air at once; at higher combos each one counts for
    /// several, so they still read as separate stars and leave the counter in sight.
    static constexpr int MAX_MATCH_STARS_IN_FLIGHT = 6;
    /// Seconds (real time) between the steps of the star counter when it counts up several.
    static constexpr float STAR_COUNT_STEP = 0.03f;
    /// Seconds the extra-time booster adds to the clock.
    static constexpr float PREBOOSTER_TIME_SECONDS = 60;

    // [SECTION] Scene data
    /// What the buy-booster popup shows of the two boosters (the shipped booster records).
    const BoosterInfo* hintInfo = nullptr;
    const BoosterInfo* freezeInfo = nullptr;
    /// Flashes played when extra time lands; hidden at start.
    std::vector<LightEffectNoLoop*> LightEffectNoLoops;
    /// Buy badges shown instead of the count when a booster count is 0.
    engine::GameObject* btnMoreHint = nullptr;
    engine::GameObject* btnMoreFreeze = nullptr;
    /// The extra-time token, the middle waypoint of its flight, and the clock it lands on.
    engine::ui::RectTransform* preboosterTimeImage = nullptr;
    engine::ui::RectTransform* magicPos = nullptr;
    engine::ui::RectTransform* clock = nullptr;
    /// The combo meter's area; the board keeps its pile above it.
    engine::ui::RectTransform* comboRect = nullptr;
    ::ComboBar* ComboBar = nullptr;
    /// Turns board positions into screen positions for the match stars.
    engine::Camera* CameraMain = nullptr;
    engine::ui::Text* HintQuanlity = nullptr;
    /// The badges holding the two counts; null: the count texts alone.
    engine::GameObject* hintCountBadge = nullptr;
    engine::GameObject* freezeCountBadge = nullptr;
    engine::ui::Text* FreezeQuanlity = nullptr;
    engine::ui::Text* StarQuanlity = nullptr;
    engine::ui::Button* ButtonHint = nullptr;
    engine::ui::Button* ButtonFreeze = nullptr;
    /// Element 0: the locked look; element 1: the unlocked look.
    std::array<engine::GameObject*, 2> Hints{};
    std::array<engine::GameObject*, 2> Freeze{};
    engine::ui::CanvasGroup* BoosterCanvasGroup = nullptr;
    engine::ui::CanvasGroup* ComboCanvasGroup = nullptr;
    engine::ui::Text* TextLevel = nullptr;
    engine::ui::Image* ImagePause = nullptr;
    /// The level caption panel and the time panel, which slide in and out.
    engine::ui::RectTransform* TransformTextLevel = nullptr;
    engine::ui::RectTransform* TransformTimeProgress = nullptr;
    /// Start of the end-of-level stars, and the star counter every star flies to.
    engine::ui::RectTransform* RectStart01 = nullptr;
    engine::ui::RectTransform* RectTo = nullptr;
    /// Template of the flying star (pooled).
    engine::GameObject* Star = nullptr;
    /// The group of top-right function buttons.
    engine::GameObject* TRButton = nullptr;
    /// Optional counters written by the board when present.
    engine::ui::Text* PairCountText = nullptr;
    engine::ui::Text* ObjectCountText = nullptr;

    // [SECTION] State
    /// Rest anchors of the two sliding panels, recorded at the first enable.
    engine::Vec2 TransformTextLevelAnchorMin, TransformTextLevelAnchorMax;
    engine::Vec2 TransformTimeProgressAnchorMin, TransformTimeProgressAnchorMax;
    /// Stars earned in the current level; the result popups read it.
    int StarCount = 0;
    /// Raised whenever a hint or freeze is used from this screen (the booster tutorial listens).
    static inline engine::Event<> boosterClicked;
    /// The hint and freeze tutorials' cover, description, hand and lifted-button container.
    BoosterTutorialParts boosterTutorial;
    /// The hint and freeze lessons come on these level indices, once each.
    static constexpr int HINT_TUTORIAL_LEVEL = 4;
    static constexpr int FREEZE_TUTORIAL_LEVEL = 9;

    engine::ui::RectTransform* ComboRect() const { return comboRect; }

    // [SECTION] Operations
    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    void OnPauseClicked();
    /// Uses a hint when one is held and the board can take it; with none left, offers 3 for 90 coins.
    void OnHintClicked();
    /// Uses a freeze when one is held, the board can take it and the clock is not frozen already;
    /// with none left, offers 3 for 150 coins.
    void OnFreezeTimeClicked();
    /// Redraws both booster buttons from the level and the counts.
    void UpdateBoosterUI();
    void OnHintChange() { UpdateBoosterUI(); }
    void OnFreezeChange() { UpdateBoosterUI(); }
    /// The caption shows the level about to be played; then the booster buttons.
    void UpdateLevelText();
    void HideTopRightFunctionButton();
    void ShowTopRightFunctionButton();
    void UpdateStarQuanlityText();
    /// Launches the stars a match is worth, from the match's board position.
    void OnMatch(engine::Vec3 position);
    /// Launches one end-of-level star.
    void AddStarOnClear();
    /// A new or restored level: no stars yet, combo meter shown and reset where it applies, and the
    /// caption, the time panel, the top-right buttons and the boosters follow the level now played
    /// (a next level or a restart does not enter the screen again).
    void OnStartNewLevel();
    /// The extra-time booster: once the pile is down, the token flies to the clock and adds a minute.
    void OnUsePreboosterTime();
    /// Brings the time panel in from the top over 1 s unless it is marked as showing (the
    /// pre-level popup's Play).
    void ShowTimePanel();
    /// (1−t)²·p0 + 2(1−t)t·p1 + t²·p2.
    static engine::Vec2 CalculateQuadraticBezierPoint(float t, engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2);

    // [SECTION] Life cycle
    void OnEnable() override;
    void OnDisable() override;

    /// Whether the screen is entered (between OnEnter and OnExit) and whether its time panel is in.
    bool IsEntered() const { return _entered; }
    /// The time panel counts as showing while it is in, on its way in, or brought in by another
    /// screen (the pre-level popup slides it in itself).
    bool IsTimePanelShown() const;
    /// Stars in the air right now.
    int StarsInFlight() const { return _starsInFlight; }

private:
    /// One star's flight to the counter, a step per frame. It adds `carried` stars to StarCount when
    /// it lands; `arc` bends its curve to one side or the other (0: the plain curve), so stars
    /// launched together fly apart.
    engine::Routine IAddStar(bool fromMatching, engine::Vec3 startPos, int carried = 1, int arc = 0);
    /// The counter catches up with StarCount one star per STAR_COUNT_STEP, punching each time.
    engine::Routine C_CountUpStars();
    engine::Routine C_UsePreboosterTime();
    /// Opens the buy-booster popup with `amount` boosters for `price` coins; buying logs `event`
    /// and adds them through `grant`.
    void OfferBoosters(int price, int amount, const BoosterInfo* info, const char* event, void (*grant)(int));
    /// Brings the time panel in from the top or takes it away at once, as the level asks.
    void FollowLevelTimePanel(int level);
    /// `force`: whatever it is doing now (entering the screen); otherwise only when not showing.
    void SlideTimePanelIn(bool force);
    /// Layout units of the screen to window pixels (the star flight works in pixels).
    float PixelsPerUnit() const;

    bool _firstEnableDone = false;
    bool _entered = false;
    bool _timePanelShown = false;
    /// Bumped by every level start: stars still in the air from the level before count for nothing.
    int _starGeneration = 0;
    int _starsInFlight = 0;
    /// What the star counter shows; it counts up to StarCount.
    int _shownStars = 0;
    bool _countingUp = false;
    engine::EventToken _hintToken = 0;
    engine::EventToken _freezeToken = 0;
    bool _subscribed = false;
};
