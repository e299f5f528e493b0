#include "screens/SceneLoader.h"

#include "data/GameData.h"
#include "engine/core/Time.h"
#include "engine/runtime/SceneManager.h"
#include "screens/Constant.h"
#include "services/FirebaseRemoteConfigMgr.h"

void SceneLoader::OnEnable()
{
    if (_loadStarted) return;
    _loadStarted = true;
    _operation = engine::SceneManager::Current().LoadSceneAsync(Constant::MainSceneIndex);
    _operation->allowSceneActivation = false;
}

void SceneLoader::Update()
{
    if (!tick) return;
    timer += engine::Time::Current().unscaledDeltaTime;
    if (firstSplashPanel && firstSplashPanel->activeInHierarchy()) return;
    if ((timer > MIN_SPLASH_SECONDS && FirebaseRemoteConfigMgr::isFinish) || timer > MAX_SPLASH_SECONDS) {
        if (_operation) _operation->allowSceneActivation = true;
        tick = false;
    }
}

void SceneLoader::AcceptClicked()
{
    GameData::FirstSplash();
    if (firstSplashPanel) firstSplashPanel->SetActive(false);
}
