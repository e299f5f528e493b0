#include "economy/GameServiceLinker.h"

#include "engine/core/Log.h"

IGameService* GameServiceLinker::Service()
{
    if (!_gameService) _gameService = GetComponent<IGameService>();
    return _gameService;
}

void GameServiceLinker::Awake() { Service(); }

void GameServiceLinker::OnEnable()
{
    IGameService* service = Service();
    GameServiceData data = service ? service->GetServiceData() : GameServiceData{};
    _added = service && gameServiceHub && data.type && gameServiceHub->Add(*data.type, data.component);
    if (!_added) engine::Log::Error(NO_SERVICE);
}

void GameServiceLinker::OnDisable()
{
    // Only what this linker added: a refused duplicate must not take the first one's entry away.
    if (!_added) return;
    _added = false;
    IGameService* service = Service();
    GameServiceData data = service ? service->GetServiceData() : GameServiceData{};
    if (!service || !gameServiceHub || !data.type || !gameServiceHub->Remove(*data.type, data.component))
        engine::Log::Error(NO_SERVICE);
}
