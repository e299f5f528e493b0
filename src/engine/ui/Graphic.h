// What can be drawn on a canvas and hit by the pointer: the base of Image and Text.
#pragma once

#include "engine/core/Object.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    /// Whether the pointer can hit it. An invisible full-screen image with this on is a touch shield.
    bool raycastTarget = true;

    /// The element's rectangle; every graphic has one (added when missing).
    RectTransform* rectTransform() const;
    /// The layer it draws in: the nearest canvas at or above it.
    Canvas* canvas() const;
    /// The colour as drawn: its own with the alpha of the groups above multiplied in.
    Color DrawColor() const;
    /// Whether a screen point is on it: inside its rectangle and inside every mask above it.
    /// raycastTarget and groups are the event system's business, not this test's.
    virtual bool IsHitBy(Vec2 screen) const;

    void Awake() override;

private:
    Color _color = Color::White();
};

}  // namespace engine::ui
