// Starts the outside-service modules one after another: each is an object directly under this one,
// inactive in the scene, switched on in scene order 0.1 s (game time) apart.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace AFramework::FirebaseService {

class FirebaseInitManager : public engine::Component {
public:
    static constexpr float MODULE_INTERVAL = 0.1f;

    std::vector<engine::WeakRef<engine::GameObject>> firebaseSubModules;

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine C_StartModules();
    bool _started = false;
};

}  // namespace AFramework::FirebaseService
