// Opacity and touch switches for a whole branch of the user interface. Groups nest: alphas
// multiply, and any group switched to "no touches" or "not interactable" holds for all below it.
#pragma once

#include "engine/core/Object.h"

namespace engine::ui {

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha() const { return _alpha; }
    /// Clamped to [0, 1]; a non-finite value is refused with a warning.
    void SetAlpha(float a);
    /// False makes the buttons below refuse clicks (they still catch touches).
    bool interactable = true;
    /// False lets touches pass through everything below, as if it were not there.
    bool blocksRaycasts = true;

    /// Product of the alphas of the enabled groups at and above `obj`.
    static float AlphaOf(const GameObject* obj);
    static bool AllowsRaycasts(const GameObject* obj);
    static bool AllowsInteraction(const GameObject* obj);

private:
    float _alpha = 1;
};

}  // namespace engine::ui
