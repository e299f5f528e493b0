// Turns the pointer into user-interface events, once per frame. Process() must run after input is
// read and before any per-frame hook looks at the pointer: a press that lands on any graphic
// marks the pointer as over the user interface for the whole press, so the board ignores it.
//
// Hit order: enabled canvases from the highest sorting order down; within a canvas, the graphic
// drawn last (later sibling, deeper child) first. A graphic counts when it is active, enabled, a
// raycast target, inside the masks above it and under no group that lets touches through.
// Touch rules: enter and exit only while pressed (exit at the release), up goes to the object
// that got the down, click when the release is over that same object and no drag began.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class Graphic;

class UIEventSystem : public Cloneable<UIEventSystem> {
public:
    UIEventSystem() = default;
    /// Settings only: a press in progress stays with the original.
    UIEventSystem(const UIEventSystem& o) : Cloneable(o), dragThreshold(o.dragThreshold) {}

    /// Pixels the pointer must travel from the press before a drag begins.
    float dragThreshold = 10;

    /// The most recently enabled event system, or null.
    static UIEventSystem* Current();
    /// What the engine's frame calls right after reading input: Process() on Current(), if any.
    static void ProcessCurrent();
    /// Delivers this frame's pointer events (reads engine::Input::Current()).
    void Process();

    /// The topmost graphic that takes touches at a screen point in `scene`, or null.
    static Graphic* Raycast(const Scene& scene, Vec2 screen);

    /// The object holding the current press (null when none, or once a drag took it over).
    GameObject* pressTarget() const { return _press.Get(); }
    bool dragging() const { return _dragging; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Press(GameObject* hit);
    void Move(GameObject* hit);
    void Release(GameObject* hit);
    void UpdateHover(GameObject* hit);
    void CancelPress();
    PointerEventData MakeData(GameObject* hit) const;

    WeakRef<GameObject> _press;   // got the down; gets the up
    WeakRef<GameObject> _drag;    // drag handler of the press
    WeakRef<GameObject> _hover;   // enter/exit handler under the pointer
    bool _pressActive = false;
    bool _eligibleForClick = false;
    bool _dragging = false;
    Vec2 _position, _lastPosition, _pressPosition;
};

}  // namespace engine::ui
