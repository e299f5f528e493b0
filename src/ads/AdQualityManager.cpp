#include "ads/AdQualityManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/MainThreadDispatcher.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "sdk/mediation/MediationSdk.h"
#include "services/FirebaseInstance.h"

using engine::Log;
namespace med = sdk::mediation;

namespace AFramework::Ads {

void AdQualityManager::Awake()
{
    I = this;
    engine::GameObject* host = gameObject();
    if (host && host->scene() && !host->transform().parent()) host->scene()->DontDestroyOnLoad(host);
    currentConfig = IronSourceAdapterConfig::Load();
    MainThreadDispatcher::Ensure();
    engine::LifeToken life = Token();
    med::AdQuality::InitCallback callback;
    callback.success = [this, life] {
        MainThreadDispatcher::Enqueue([this, life] {
            if (!life.expired()) OnInitSuccess();
        });
    };
    callback.failure = [](const std::string& kind, const std::string& message) {
        Log::Error("AdQuality init failed: " + kind + " " + message);
    };
    med::AdQuality::Initialize(currentConfig.Android.AppId, med::AdQuality::LogLevel::Info, std::move(callback));
}

void AdQualityManager::OnDestroy()
{
    if (I == this) I = nullptr;
}

void AdQualityManager::OnInitSuccess()
{
    Log::Info("AdQuality init success");
    _initialized = true;
    SetExtraUserID();
}

void AdQualityManager::SetExtraUserID() { engine::StartRoutine(this, CRWaitForFirebase()); }

engine::Routine AdQualityManager::CRWaitForFirebase()
{
    while (!FirebaseService::FirebaseInstance::HasInstance()) co_await engine::NextFrame{};
    engine::LifeToken life = Token();
    sdk::firebase::Analytics::GetAnalyticsInstanceIdAsync([this, life](std::optional<std::string> id) {
        MainThreadDispatcher::Enqueue([this, life, id] {
            if (life.expired()) return;
            if (!id) {
                Log::Warning("Encounted an error fetching app instance ID no id was given");
                return;
            }
            Log::Info("App instance ID: " + *id);
            _userPseudoID = *id;
            if (!_userPseudoID.empty()) {
                Log::Info("Pseudo ID: " + _userPseudoID);
                med::AdQuality::ChangeUserId(_userPseudoID);
            }
        });
    });
}

}  // namespace AFramework::Ads
