// Tap feedback for any pressable element: the button sound and a light pulse on pointer down.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace AFramework {

class ButtonTapSound : public engine::Cloneable<ButtonTapSound>, public engine::ui::IPointerDownHandler {
public:
    bool playSoundByDefault = true;
    bool vibrateByDefault = true;

    /// Pointer down on this object (the event system calls every pointer-down handler it holds).
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    /// The feedback itself, for callers that have no pointer event.
    void OnPointerDown();
};

}  // namespace AFramework
