// A scroll view: drags move a content rectangle inside a viewport, kept within its edges (the
// content never leaves a gap at either end), and a flick keeps it gliding to a stop. The content
// must be a child of the viewport; the viewport usually carries a RectMask and an image to catch
// drags that start between rows.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIRect.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Cloneable<ScrollRect>, public IDragHandler {
public:
    ScrollRect() = default;
    /// Settings only; content and viewport, which name objects of the original, are not copied.
    ScrollRect(const ScrollRect& o)
        : Cloneable(o), horizontal(o.horizontal), vertical(o.vertical), inertia(o.inertia), decelerationRate(o.decelerationRate)
    {
    }

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  ///< null: this object's own rectangle
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    /// Fraction of the gliding speed kept after one second.
    float decelerationRate = 0.135f;

    /// 0 shows the content's left / bottom end, 1 its right / top end.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    /// Layout units per second of the content while gliding (or following the finger).
    Vec2 velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }
    /// The content's anchored position after each move.
    Event<Vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
    };
    RectTransform* View() const;
    bool Ready() const;
    /// The content's bounds in the viewport's space, widened to the viewport's size along an
    /// axis where it is smaller (around its pivot), and the viewport's own bounds.
    void GetBounds(Bounds& content, Bounds& view) const;
    /// What must be added to a move of the content by `delta` to keep it within the viewport.
    Vec2 ClampOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    void SetNormalizedAxis(int axis, float v);

    bool _dragging = false;
    Vec2 _pointerStart;   // in the viewport's space
    Vec2 _contentStart;
    Vec2 _prevPosition;
    Vec2 _velocity;
};

}  // namespace engine::ui
