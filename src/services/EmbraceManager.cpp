#include "services/EmbraceManager.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/storage/PreferenceStore.h"

using engine::Log;

namespace {

// Wall-clock seconds: the monitor measures the real start-up, whatever clock the frames run on.
double RealNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void EmbraceManager::SetEmbraceEnable(bool enabled)
{
    engine::PreferenceStore::Current().SetInt(ENABLE_EMBRACE_KEY, enabled ? 1 : 0);
    Log::Info(std::string("EmbraceManager setEnable ") + (enabled ? "True" : "False"));
    SetUpEmbraceSDKIfNeed();
}

bool EmbraceManager::IsEmbraceEnable() { return engine::PreferenceStore::Current().GetInt(ENABLE_EMBRACE_KEY, 0) == 1; }

void EmbraceManager::SetUpEmbraceSDKIfNeed()
{
    if (!IsEmbraceEnable() || _didCallStartSDK) return;
    Log::Info("EmbraceManager setupsdk");
    _startedAt = RealNow();
    Log::Info("Monitoring: session started");
    _didCallStartSDK = true;
}

void EmbraceManager::EndAppStartUp()
{
    if (!_didCallStartSDK || _didCallEndAppStartup) return;
    Log::Info("EmbraceManager EndAppStartup");
    Log::Info(Log::Format("Monitoring: app start-up ended after ", RealNow() - _startedAt, " s"));
    _didCallEndAppStartup = true;
}

void EmbraceManager::Awake() { SetUpEmbraceSDKIfNeed(); }

void EmbraceManager::OnEnable()
{
    if (_didCallStartMono) return;
    _didCallStartMono = true;
    if (engine::SceneManager::IsRegistered(SPLASH_SCENE_INDEX))
        engine::SceneManager::Current().LoadScene(SPLASH_SCENE_INDEX);
    else
        Log::Warning("EmbraceManager: no splash scene is registered at index 1");
}
