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
#include "screens/GameState.h"

namespace engine {
class Camera;
class ParticleBurst;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

class ComboBar;

class StateGame : public GameState {
public:
    // [SECTION] Scene data
    /// Flashes played when extra time lands; hidden at start.
    std::vector<engine::ParticleBurst*> LightEffectNoLoops;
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

    engine::ui::RectTransform* ComboRect() const { return comboRect; }

    // [SECTION] Operations
    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;

    void OnPauseClicked();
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
    /// A new or restored level: no stars yet, combo meter shown and reset where it applies.
    void OnStartNewLevel();
    /// (1−t)²·p0 + 2(1−t)t·p1 + t²·p2.
    static engine::Vec2 CalculateQuadraticBezierPoint(float t, engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2);

    // [SECTION] Life cycle
    void OnEnable() override;
    void OnDisable() override;

private:
    /// One star's flight to the counter, a step per frame.
    engine::Routine IAddStar(bool fromMatching, engine::Vec3 startPos);
    /// Layout units of the screen to window pixels (the star flight works in pixels).
    float PixelsPerUnit() const;

    bool _firstEnableDone = false;
    engine::EventToken _hintToken = 0;
    engine::EventToken _freezeToken = 0;
    bool _subscribed = false;
};
