#include "services/FirebaseInitManager.h"

namespace AFramework::FirebaseService {

void FirebaseInitManager::Awake()
{
    firebaseSubModules.clear();
    for (engine::Transform* child : transform().children()) firebaseSubModules.push_back(child->gameObject());
}

void FirebaseInitManager::OnEnable()
{
    if (_started) return;
    _started = true;
    engine::StartRoutine(this, C_StartModules());
}

engine::Routine FirebaseInitManager::C_StartModules()
{
    // Copied: the list is a field of the owner, which this routine outlives only by dying with it.
    auto modules = firebaseSubModules;
    for (auto& module : modules) {
        if (engine::GameObject* go = module.Get()) go->SetActive(true);
        co_await engine::WaitForSeconds(MODULE_INTERVAL);
    }
}

}  // namespace AFramework::FirebaseService
