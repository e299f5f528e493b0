// The guided first level: a fixed board of four pairs with a pulsing hand over the object to pick
// next, on every play of level 0 until the first match.
//
// Scene set-up: HandTransform (with HandImage on the same object) sits directly under the in-level
// screen's rectangle with its anchors at that rectangle's pivot, so that an anchored position is an
// offset from the pivot; CameraMain is the board camera.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "boosters/BoosterTutorialParts.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/SingletonMono.h"
#include "screens/StateBuyBooster.h"

namespace engine {
class Camera;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

class DragableObject;

class TutorialManager : public AFramework::SingletonMono<TutorialManager> {
public:
    /// Board positions of the tutorial objects, filled in this order (pairs on consecutive ones).
    static constexpr std::array<engine::Vec3, 8> TUTORIAL_POSITIONS = {{
        {-2, 0.5f, 0}, {2, 0.5f, -2}, {-2, 0.5f, 2}, {2, 0.5f, 0},
        {-2, 0.5f, -2}, {-2, 0.5f, 4}, {2, 0.5f, 2}, {2, 0.5f, 4},
    }};
    static constexpr int MAX_TUTORIAL_PAIRS = 4;
    /// The shipped tutorial templates, used when the scene gives none.
    static constexpr std::string_view TUTORIAL_FOLDER = "Tutorial";
    static constexpr float HAND_PULSE_SCALE = 1.2f;
    static constexpr float HAND_PULSE_SECONDS = 0.3f;

    // [SECTION] Scene data
    /// One template per pair; at most the first four are used.
    std::vector<engine::GameObject*> TutorialObjects;
    engine::ui::RectTransform* HandTransform = nullptr;
    engine::ui::Image* HandImage = nullptr;
    engine::Camera* CameraMain = nullptr;

    /// The booster tutorials' parts: the in-level screen's and the pre-level popup's. Taken from
    /// those screens when the scene leaves them empty.
    BoosterTutorialParts booster;
    BoosterTutorialParts prebooster;
    /// The buttons each tutorial lifts above its cover.
    engine::ui::RectTransform* hint = nullptr;
    engine::ui::RectTransform* freeze = nullptr;
    engine::ui::RectTransform* lightning = nullptr;
    engine::ui::RectTransform* time = nullptr;
    std::string hintDesText = "Tap the hint: a pair finds itself!";
    std::string freezeDesText = "Tap the freeze: the clock stops for 10 seconds!";
    std::string lightningDesText = "Pick lightning: it strikes away up to 5 pairs!";
    std::string timeDesText = "Pick extra time: 60 more seconds on the clock!";

    static constexpr float BOOSTER_TUTORIAL_DELAY = 0.5f;
    /// How far the hand stands from the button, and how far it slides and in how long.
    static constexpr float HAND_OFFSET = 100;
    static constexpr float HAND_SLIDE = 50;
    static constexpr float HAND_SLIDE_SECONDS = 0.5f;
    /// Real seconds the in-level tutorial waits for a level that has not started yet.
    static constexpr float WAIT_FOR_LEVEL_SECONDS = 3;

    // [SECTION] State
    bool _isStartTutorial = false;
    /// The hand's endless pulse.
    engine::tween::Tween _sequenceHand;

    bool IsStartTutorial() const { return _isStartTutorial; }
    void SetIsStartTutorial(bool on) { _isStartTutorial = on; }

    // [SECTION] First level
    /// Lays out the tutorial board (two copies of each template from the pool, appended to the
    /// board's objects) and points the hand at the first object.
    void SpawnTutorial();
    /// While the tutorial runs: the hand over the board's first object, or over the twin of the
    /// held one, pulsing.
    void PlayAnimHand();
    /// Stops the hand's pulse (the board hides the hand itself).
    void KillTutorialMainSequence();
    void SetActiveHand(bool active);
    void SetAlphaHand(float alpha);

    /// A board position as an offset from the pivot of a rectangle that covers the screen: the
    /// viewport position (vx, vy) through the camera, as (vx·w − w·px, vy·h − h·py) for the
    /// rectangle's size (w, h) and pivot (px, py).
    static engine::Vec2 WorldToCanvasPosition(const engine::ui::RectTransform* canvas, const engine::Camera* camera,
                                              engine::Vec3 position);

    // [SECTION] Booster tutorials
    /// Hint or freeze: half a second later, once the board has dropped its pile, the button is
    /// lifted above the dark cover with the hand sliding beside it.
    void ShowBoosterTutorial(StateBuyBooster::Booster kind);
    /// Lightning or extra time on the pre-level popup, at once.
    void ShowPreboosterTutorial(StateBuyBooster::Booster kind);
    void AfterShowBooster();
    void AfterShowPrebooster();
    void TurnBoosterTutHelper(bool on);
    void TurnPreboosterTutHelper(bool on);
    void StartBoosterHand(engine::ui::RectTransform* rect);
    void StartPreboosterHand(engine::ui::RectTransform* rect);
    static void MovePointyTo(engine::ui::RectTransform* pointy, engine::ui::RectTransform* rect);
    /// Whether the in-level / pre-level tutorial is on screen.
    bool IsBoosterTutorialShown() const { return _boosterShown; }
    bool IsPreboosterTutorialShown() const { return _preboosterShown; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine C_ShowBoosterTutorial(StateBuyBooster::Booster kind);
    void ShowOn(BoosterTutorialParts& parts, engine::ui::RectTransform* button, const std::string& text, bool sideways);
    void PutBack(BoosterTutorialParts& parts, engine::ui::RectTransform* a, engine::ui::RectTransform* b);
    /// Fills empty parts from the in-level screen and the pre-level popup.
    void FindParts();

    engine::tween::Tween boosterSeq;
    engine::tween::Tween preboosterSeq;
    engine::tween::Tween _boosterDelay;
    bool _boosterShown = false;
    bool _preboosterShown = false;
    engine::EventToken _boosterClickedToken = 0;
    engine::EventToken _holderClickedToken = 0;

    /// The first object on the board, in board order, that is not `drag`, has its index, may still
    /// be hinted and is not being matched.
    static DragableObject* TwinOf(const DragableObject* drag);
};
