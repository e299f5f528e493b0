// The game's pressable button look, placed beside a platform button: the face sinks while pressed,
// with the button sound and a light pulse; a button that refuses presses answers with the decline
// sound and does not move.
//
// Scene set-up: add it beside an engine::ui::Button and set `graphic` (the face that sinks). The
// resting position is read at the first frame.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {
class RectTransform;
}

namespace AFramework {

class GButton : public engine::Component,
                public engine::ui::IPointerDownHandler,
                public engine::ui::IPointerUpHandler {
public:
    /// The face that sinks.
    engine::ui::RectTransform* graphic = nullptr;
    bool canVibrate = true;
    bool canPlaySoundActive = true;
    bool canPlaySoundInActive = true;
    bool isShadowLike = true;
    /// Layout units the face sinks by while pressed.
    float yOffset = 22;
    /// The face's resting anchored position (taken at the first frame).
    engine::Vec2 originPos;

    static constexpr const char* PRESS_SOUND = "Button2";
    static constexpr const char* DECLINE_SOUND = "ui_decline";

    void Start() override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

private:
    void Init();
    bool _initialised = false;
    bool _sunk = false;
};

}  // namespace AFramework
