#include "framework/GButton.h"

#include "engine/ui/RectTransform.h"
#include "framework/AudioSystem.h"
#include "framework/VibrateManager.h"

namespace AFramework {

void GButton::Start() { Init(); }

void GButton::Init()
{
    if (_initialised) return;
    _initialised = true;
    if (graphic) originPos = graphic->anchoredPosition();
}

void GButton::OnPointerDown(engine::ui::PointerEventData& e)
{
    Init();
    if (!e.interactable) {
        if (canPlaySoundInActive) AudioSystem::instance.playEffect(DECLINE_SOUND, 1);
        return;
    }
    if (isShadowLike && graphic) {
        graphic->SetAnchoredPosition(originPos + engine::Vec2{0, -yOffset});
        _sunk = true;
    }
    // Both obey the player's settings themselves.
    if (canPlaySoundActive) AudioSystem::instance.playEffect(PRESS_SOUND, 1);
    if (canVibrate)
        if (VibrateManager* v = VibrateManager::instance()) v->Haptic(HapticTypes::LightImpact);
}

void GButton::OnPointerUp(engine::ui::PointerEventData& e)
{
    Init();
    // A sunk face comes back up even if the button stopped taking presses meanwhile.
    if (!graphic || !(_sunk || (e.interactable && isShadowLike))) return;
    graphic->SetAnchoredPosition(originPos);
    _sunk = false;
}

}  // namespace AFramework
