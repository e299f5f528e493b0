// Puts the service on its object into the registry while the object is shown, and takes it out
// when hidden.
//
// Scene set-up: add it after the service component (StaticCoinPart), on the same object;
// `gameServiceHub` is the shared registry unless set.
#pragma once

#include "economy/GameServiceHub.h"
#include "economy/IGameService.h"
#include "engine/core/Object.h"

class GameServiceLinker : public engine::Component {
public:
    static constexpr const char* NO_SERVICE = "Doesn't exist game service";

    GameServiceHub* gameServiceHub = &GameServiceHub::Shared();
    /// The service on the same object (found when created, or at the first enable).
    IGameService* _gameService = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    IGameService* Service();
    bool _added = false;
};
