#include "framework/ButtonTapSound.h"

#include "framework/AudioSystem.h"
#include "framework/FeedbackSettings.h"
#include "framework/VibrateManager.h"

namespace AFramework {

void ButtonTapSound::OnPointerDown(engine::ui::PointerEventData&) { OnPointerDown(); }

void ButtonTapSound::OnPointerDown()
{
    if (playSoundByDefault) AudioSystem::instance.playEffect("Button2", 1);  // obeys the sound setting itself
    if (FeedbackSettings::VibrateOn() && vibrateByDefault)
        if (VibrateManager* v = VibrateManager::instance()) v->Haptic(HapticTypes::LightImpact);
}

}  // namespace AFramework
