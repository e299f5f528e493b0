#include "screens/ScreenServices.h"

#include "ads/AdsManager.h"
#include "board/BoardFeedback.h"
#include "data/GameData.h"
#include "economy/GameServiceHub.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "screens/StateManager.h"

namespace screens {

using AFramework::Ads::AdsManager;

AdsManager* FindAds()
{
    if (AdsManager::IsInstanceValid()) return AdsManager::instance();
    engine::Scene* scene = engine::Scene::ActivePtr();
    return scene ? scene->FindObjectOfType<AdsManager>(true) : nullptr;
}

void ShowInterstitial(std::function<void(bool)> callback, const std::string& reason, bool showLoading)
{
    if (AdsManager* ads = FindAds()) {
        ads->ShowInterstitial(std::move(callback), reason, showLoading);
        return;
    }
    if (callback) callback(false);
}

void ShowRewardVideo(std::function<void(bool)> callback, const std::string& reason)
{
    if (AdsManager* ads = FindAds()) ads->ShowRewardVideo(std::move(callback), reason);
}

bool IsRewardAvailable()
{
    AdsManager* ads = FindAds();
    return ads && ads->IsRewardAvailable();
}

void ShowBanner()
{
    if (AdsManager* ads = FindAds()) ads->ShowBanner();
}

void OpenShop()
{
    // The shop's own screen comes later: until then "Shop" is the plain popup of the state table.
    engine::Log::Warning("Shop: the shop screen is not built yet; its plain popup opens");
    if (StateManager* states = StateManager::instance()) states->LoadPopup("Shop", true, true, true);
}

void PlaySound(std::string_view clip, float volume) { BoardFeedback::Current().PlayEffect(clip, volume); }

void AnimateChangeGem(int volume, bool addCoinBeforeAnimation, std::function<void()> callBack)
{
    if (GameServiceHub::Shared().AnimateChangeGem(volume, addCoinBeforeAnimation, callBack)) return;
    // No counter on screen (logged by the registry): the purchase still goes through, without the
    // animation, rather than leaving a reward granted and its price unpaid.
    if (addCoinBeforeAnimation) GameData::IncreaseGem(volume);
    if (callBack) callBack();
}

}  // namespace screens
