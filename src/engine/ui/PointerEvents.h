// What the event system tells user-interface components about the pointer. A component that
// wants a kind of event implements its interface; the event system finds, from the graphic under
// the pointer upwards, the first object with an active, enabled handler of that kind and calls
// every such handler on that object.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct PointerEventData {
    Vec2 position;        ///< screen pixels, origin bottom-left
    Vec2 pressPosition;   ///< where the current press began
    Vec2 delta;           ///< movement since the previous frame
    GameObject* hit = nullptr;           ///< object of the topmost graphic under the pointer, if any
    GameObject* pointerPress = nullptr;  ///< the object that received the press, if any
    bool dragging = false;
    /// Whether the receiving object takes clicks now (its button, or else the groups above it).
    /// Events reach non-interactable elements too, so they can answer with a "declined" look or sound.
    bool interactable = true;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Sent to the object that received the press, wherever the pointer is let go.
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// A press and release on the same object, not turned into a drag in between.
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

/// Dragging: the press's first handler of this kind gets OnInitializePotentialDrag at the press,
/// OnBeginDrag once the pointer has moved past the drag threshold (the press then stops being a
/// click), OnDrag for each move, OnEndDrag at the release.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) {}
    virtual void OnBeginDrag(PointerEventData& e) {}
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData& e) {}
};

}  // namespace engine::ui
