// The guided first level: a fixed board of four pairs with a pulsing hand over the object to pick
// next, on every play of level 0 until the first match.
//
// Scene set-up: HandTransform (with HandImage on the same object) sits directly under the in-level
// screen's rectangle with its anchors at that rectangle's pivot, so that an anchored position is an
// offset from the pivot; CameraMain is the board camera.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "framework/SingletonMono.h"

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

    void OnDestroy() override;

private:
    /// The first object on the board, in board order, that is not `drag`, has its index, may still
    /// be hinted and is not being matched.
    static DragableObject* TwinOf(const DragableObject* drag);
};
