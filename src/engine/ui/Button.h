// A pressable element that reports clicks: a press and release on it while it is interactable.
#pragma once

#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
public:
    Button() = default;
    /// Settings only: a copy starts with no listeners.
    Button(const Button& o) : Cloneable(o) {}

    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine::ui
