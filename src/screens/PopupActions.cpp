/*
 * Gathers actions that popups share: interstitials, leaderboards, and the sound and vibration
 * switches. A step that follows an ad goes through AfterInterstitial, which asks the StateManager
 * before requesting one. The flips prefer the toggle component on the given image and otherwise
 * change the GameData setting directly.
 */
#include "screens/PopupActions.h"

#include "ads/AdsManager.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "framework/VibrateManager.h"
#include "screens/ButtonSound.h"
#include "screens/ButtonVibrate.h"
#include "screens/StateManager.h"
#include "services/GameEventLog.h"
#include "services/GooglePlayerServiceMgr.h"

namespace popup_actions {

AFramework::Ads::AdsManager* FindAds() { return AFramework::Ads::AdsManager::Find(); }

void ShowInterstitial(std::function<void(bool)> callback, const std::string& placement, bool showLoading)
{
    if (AFramework::Ads::AdsManager* ads = FindAds()) {
        ads->ShowInterstitial(std::move(callback), placement, showLoading);
        return;
    }
    // Without an ads manager the callback still gets its answer, false, so a waiting caller can go
    // on.
    if (callback) callback(false);
}

void AfterInterstitial(const std::string& placement, std::function<void()> then)
{
    StateManager* states = StateManager::Find();
    // No state manager, or no permission for an ad, means the next step runs immediately.
    if (!states || !states->CanShowInterGeneral()) {
        if (then) then();
        return;
    }
    // The façade always answers, shown or not (at once when no ad is ready).
    ShowInterstitial(
        [then = std::move(then)](bool shown) {
            if (shown) GameEventLog::LogFirstInterAdShown();
            if (then) then();
        },
        placement, true);
}

void OpenLeaderboards()
{
    // The games service's screens may take the player out of the game: the return is not a new session.
    GameEventLog::sessionFlag = false;
    GooglePlayerServiceMgr::ShowLeaderboardsUI();
}

void ShowSwitch(engine::ui::Image* image, bool on, const std::string& onSprite, const std::string& offSprite)
{
    if (image) image->sprite = on ? onSprite : offSprite;
}

void FlipSound(engine::ui::Image* soundImage)
{
    // A null image or one without the toggle falls through to the saved setting, and no sprite is
    // changed here.
    if (auto* toggle = soundImage ? soundImage->GetComponent<ButtonSound>() : nullptr) {
        toggle->OnClicked();
        return;
    }
    GameData::SetIsSound(!GameData::GetIsSound());
}

void FlipVibrate(engine::ui::Image* vibrateImage)
{
    if (auto* toggle = vibrateImage ? vibrateImage->GetComponent<ButtonVibrate>() : nullptr) {
        toggle->OnClicked();
        return;
    }
    const bool on = !GameData::GetIsVibrate();
    GameData::SetIsViBrate(on);
    // Only switching on gives a buzz, after the new value is stored.
    if (on) AFramework::VibrateManager::instance()->Haptic(AFramework::HapticTypes::LightImpact);
}

}  // namespace popup_actions
