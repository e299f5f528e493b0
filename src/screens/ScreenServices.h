// What the level popups need of the rest of the game, reached the way screens reach it: the ads
// façade found but never made (the screens do not start the ad system), the shop popup, the sound
// player, and the coin change with its fly-in.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace AFramework::Ads {
class AdsManager;
}

namespace screens {

/// The live ads façade, or null.
AFramework::Ads::AdsManager* FindAds();
/// Asks for an interstitial; `callback(shown)` always comes, at once with false when there is no
/// façade.
void ShowInterstitial(std::function<void(bool)> callback, const std::string& reason, bool showLoading);
/// Asks for a rewarded video; `callback(rewarded)` comes only when a video was shown.
void ShowRewardVideo(std::function<void(bool)> callback, const std::string& reason);
bool IsRewardAvailable();
void ShowBanner();
/// The shop popup (hides the banner, shows the coin display), opened when coins are short.
void OpenShop();
/// A sound effect through the board's feedback (the player's sound setting applies).
void PlaySound(std::string_view clip, float volume);
/// Changes the balance by `volume` with the coin counter's animation (GameServiceHub), then
/// `callBack`; without a counter on screen, at once and without the animation.
void AnimateChangeGem(int volume, bool addCoinBeforeAnimation, std::function<void()> callBack);

}  // namespace screens
