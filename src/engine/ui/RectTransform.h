// The rectangle of a user-interface element, laid out in its parent's rectangle by anchors, pivot,
// anchored position and size. The object's Transform keeps the hierarchy and lends its local
// rotation and scale; its local position is not used (the anchors place the element).
//
// Spaces: an element's own space has its pivot at the origin, in layout units; `rect` is given in
// it. Screen space is window pixels, origin bottom-left, y up, as the pointer reports.
#pragma once

#include <array>

#include "engine/core/Object.h"
#include "engine/ui/UIRect.h"

namespace engine::ui {

class Canvas;

class RectTransform : public Cloneable<RectTransform> {
public:
    enum class Axis { Horizontal, Vertical };

    /// Anchors are fractions of the parent's rectangle; equal anchors pin a point, different ones
    /// stretch the element with the parent.
    Vec2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 v) { _anchorMin = v; }
    Vec2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 v) { _anchorMax = v; }
    void SetAnchors(Vec2 mn, Vec2 mx) { _anchorMin = mn; _anchorMax = mx; }
    /// The pivot as a fraction of the element's own rectangle: where it sits, scales and turns about.
    Vec2 pivot() const { return _pivot; }
    void SetPivot(Vec2 v) { _pivot = v; }
    /// The pivot's offset from the anchors' reference point (the anchors blended by the pivot).
    Vec2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 v) { _anchoredPosition = v; }
    /// Size beyond the span of the anchors: the size itself for point anchors.
    Vec2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 v) { _sizeDelta = v; }

    /// Edges' offsets from the anchors (lower-left and upper-right), as a stretched layout states them.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// Fills the parent: anchors (0,0)–(1,1), no offsets.
    void Stretch();
    /// Sets the size along one axis, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The element's rectangle in its own space (relative to the pivot).
    Rect rect() const;
    /// The pivot's place in the parent's own space.
    Vec2 localPosition() const;
    /// Own space to screen pixels (a 2D map carried by a 4×4 matrix; z is ignored).
    Mat4 LocalToScreenMatrix() const;

    /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    /// Screen-pixel bounds of the corners.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;
    /// Screen pixels to own space; false when the element is squashed flat (scale 0).
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    /// The pivot in screen pixels; the setter moves the anchored position to put it there.
    Vec2 screenPosition() const;
    void SetScreenPosition(Vec2 screen);

    /// The nearest canvas at or above this element (null outside any canvas).
    Canvas* canvas() const;

    /// A rectangle and its map to pixels: what an element offers its children to lay out in.
    struct Space {
        Rect rect;
        Mat4 toScreen;
    };
    Space ComputeSpace() const;
    /// The space an object's children lay out in: its RectTransform's, a top-level canvas's, the
    /// nearest such ancestor's, or the whole window in pixels when there is none.
    static Space SpaceOf(const GameObject* obj);

private:
    Space ParentSpace() const;
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0, 0};
    Vec2 _sizeDelta{100, 100};
};

}  // namespace engine::ui
