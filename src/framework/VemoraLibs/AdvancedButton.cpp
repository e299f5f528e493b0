#include "framework/VemoraLibs/AdvancedButton.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/VibrateManager.h"

namespace VemoraLibs::UIComponent {
namespace {

constexpr float PRESS_SECONDS = 0.1f;

engine::Color Multiply(const engine::Color& a, const engine::Color& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void AdvancedButton::Start() { Init(); }

void AdvancedButton::Init()
{
    if (_initialised) return;
    _initialised = true;
    if (!graphic) {
        if (isShadowLike) {
            engine::Transform* parent = transform().parent();
            engine::Log::Error(engine::Log::Format("AdvancedButton has no graphic to press, under '",
                                                   parent ? parent->gameObject()->name() : name(), "'"));
        }
    } else {
        originPos = graphic->anchoredPosition();
    }
    if (canTintGraphics) {
        std::vector<engine::ui::Graphic*> found;
        gameObject()->GetComponentsInChildren<engine::ui::Graphic>(found, true);
        tints.assign(found.begin(), found.end());
        originColors.clear();
        for (engine::ui::Graphic* g : found) originColors.push_back(g->color());
    }
    if (isScalable && graphic) graphic->transform().SetLocalScale({initScale, initScale, initScale});
}

// [SECTION] Pointer

void AdvancedButton::OnPointerDown(engine::ui::PointerEventData& e)
{
    Init();
    if (!e.interactable) {
        if (canPlaySoundInActive) PlaySound(false);
        return;
    }
    pressedDown = true;
    PressLook();
}

void AdvancedButton::OnPointerUp(engine::ui::PointerEventData& e)
{
    Init();
    // A press that made the look is always lifted, even if the button stopped taking presses
    // meanwhile: a face left sunk would read as stuck.
    if (!e.interactable && !pressedDown) return;
    pressedDown = false;
    ReleaseLook();
}

void AdvancedButton::OnPointerEnter(engine::ui::PointerEventData& e)
{
    // The finger slid back onto the button it pressed.
    if (pressedDown) OnPointerDown(e);
}

void AdvancedButton::OnPointerExit(engine::ui::PointerEventData& e)
{
    Init();
    if (!e.interactable && !pressedDown) return;
    ReleaseLook();  // pressedDown stays: sliding back on presses again
}

void AdvancedButton::PressLook()
{
    if (isShadowLike && graphic) graphic->SetAnchoredPosition(originPos + engine::Vec2{0, -yOffset});
    if (canPlaySoundActive) PlaySound(true);
    if (canVibrate) Vibrate();
    if (canTintGraphics) Tint();
    if (isScalable) DoScale(true);
}

void AdvancedButton::ReleaseLook()
{
    if (graphic) graphic->SetAnchoredPosition(originPos);
    if (canTintGraphics) Untint();
    if (isScalable) DoScale(false);
}

// [SECTION] Single effects

void AdvancedButton::Vibrate()
{
    // The manager obeys the player's vibration setting at each pulse.
    if (AFramework::VibrateManager* v = AFramework::VibrateManager::instance())
        v->Haptic(AFramework::HapticTypes::LightImpact);
}

void AdvancedButton::Tint() { CrossFade(true); }

void AdvancedButton::Untint() { CrossFade(false); }

void AdvancedButton::CrossFade(bool pressed)
{
    Init();
    for (engine::tween::Tween& t : _tintTweens) t.Kill();
    _tintTweens.clear();
    for (size_t i = 0; i < tints.size() && i < originColors.size(); ++i) {
        engine::ui::Graphic* g = tints[i].Get();
        if (!g) continue;
        engine::Color to = pressed ? Multiply(originColors[i], tintColor) : originColors[i];
        // Real time: a paused game's popups still answer presses.
        _tintTweens.push_back(engine::tween::DOColor(*g, to, PRESS_SECONDS).SetUpdate(true));
    }
}

void AdvancedButton::DoScale(bool animIn)
{
    Init();
    if (!graphic) return;
    _scaleTween.Kill();
    _scaleTween = engine::tween::DOScale(graphic->transform(), animIn ? scaleTo : initScale, PRESS_SECONDS);
}

}  // namespace VemoraLibs::UIComponent
