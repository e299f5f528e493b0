// The studio's pressable button look, placed beside a platform button: while pressed the graphic
// sinks, the graphics under the button take a tint and the graphic may scale. Sliding the finger
// off the button lifts the look; sliding back on while still pressed puts it back.
//
// Scene set-up: add it beside an engine::ui::Button and set `graphic` (the face that sinks);
// everything else has defaults. It reads the resting pose and colours at its first frame.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {
class Graphic;
class RectTransform;
}  // namespace engine::ui

namespace VemoraLibs::UIComponent {

class AdvancedButton : public engine::Component,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::IPointerEnterHandler,
                       public engine::ui::IPointerExitHandler {
public:
    /// The visible part that sinks, scales and is measured.
    engine::ui::RectTransform* graphic = nullptr;
    bool canVibrate = true;
    bool canPlaySoundActive = true;
    bool canPlaySoundInActive = true;
    bool isShadowLike = true;
    /// Layout units the graphic sinks by while pressed.
    float yOffset = 22;
    bool isScalable = false;
    float initScale = 1;
    float scaleTo = 1;
    bool canTintGraphics = true;
    /// Multiplies each tinted graphic's resting colour while pressed (alpha included).
    engine::Color tintColor{0.78f, 0.78f, 0.78f, 1};

    /// Every graphic at and under the button, inactive ones too (collected at the first frame).
    std::vector<engine::WeakRef<engine::ui::Graphic>> tints;
    /// The graphic's resting anchored position (taken at the first frame).
    engine::Vec2 originPos;
    /// The resting colour of each entry of `tints`.
    std::vector<engine::Color> originColors;
    bool pressedDown = false;

    void Start() override;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;

    /// A hook for variants that play sounds: isActive tells a press of an interactable button
    /// from one of a refused button. Nothing here.
    virtual void PlaySound(bool isActive) {}

    /// A light pulse, when the player's vibration setting is on.
    void Vibrate();
    /// Cross-fades every tint graphic to its pressed colour over 0.1 s of real time.
    void Tint();
    /// Cross-fades every tint graphic back to its resting colour over 0.1 s of real time.
    void Untint();
    /// Scales the graphic to `scaleTo` (animIn) or back to `initScale` over 0.1 s.
    void DoScale(bool animIn);

private:
    void Init();
    void PressLook();
    void ReleaseLook();
    void CrossFade(bool pressed);

    bool _initialised = false;
    std::vector<engine::tween::Tween> _tintTweens;
    engine::tween::Tween _scaleTween;
};

}  // namespace VemoraLibs::UIComponent
