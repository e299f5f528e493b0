// Hides a button's drop shadow while it is pressed, so the face reads as pushed into the shadow.
//
// Scene set-up: add it beside an engine::ui::Button and set `shadow`.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace AFramework {

class GButtonRealShadowHelper : public engine::Component,
                                public engine::ui::IPointerDownHandler,
                                public engine::ui::IPointerUpHandler {
public:
    /// What draws the shadow (an image under the face, say): switched off while pressed.
    engine::Component* shadow = nullptr;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

private:
    bool _hidden = false;
};

}  // namespace AFramework
