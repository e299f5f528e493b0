#include "framework/FeedbackSettings.h"

namespace AFramework {

std::function<bool()> FeedbackSettings::isSoundOn;
std::function<bool()> FeedbackSettings::isVibrateOn;

bool FeedbackSettings::SoundOn() { return isSoundOn ? isSoundOn() : true; }

bool FeedbackSettings::VibrateOn() { return isVibrateOn ? isVibrateOn() : true; }

}  // namespace AFramework
