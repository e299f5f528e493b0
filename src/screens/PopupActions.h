// What the small popups share: the interstitial that may come before leaving a popup, the
// leaderboard buttons and the sound/vibration switches as they are stored.
#pragma once

#include <functional>
#include <string>

namespace engine::ui {
class Image;
}
namespace AFramework::Ads {
class AdsManager;
}

namespace popup_actions {

/// The live ads façade, or null: found, never made (the screens do not start the ad system).
AFramework::Ads::AdsManager* FindAds();
/// Asks the façade for an interstitial; `callback(shown)` always comes, at once with false when
/// there is no façade.
void ShowInterstitial(std::function<void(bool)> callback, const std::string& placement, bool showLoading);

/// Runs `then` at once when the general interstitial counter does not allow an interstitial yet;
/// otherwise shows one with the given placement (and the loading overlay) and runs `then` when it
/// is over, after recording the first interstitial when one was shown.
void AfterInterstitial(const std::string& placement, std::function<void()> then);

/// The leaderboard buttons: opens the games service's leaderboards when this build has them.
void OpenLeaderboards();

/// Shows a switch's picture for its stored setting.
void ShowSwitch(engine::ui::Image* image, bool on, const std::string& onSprite, const std::string& offSprite);

/// The sound and vibration buttons: flip the stored setting through the button's own switch when
/// it carries one (so its pulse and look go with it), else directly.
void FlipSound(engine::ui::Image* soundImage);
void FlipVibrate(engine::ui::Image* vibrateImage);

}  // namespace popup_actions
