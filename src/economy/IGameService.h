// A component that offers itself to the game's service registry (GameServiceHub), under its type.
#pragma once

#include <typeinfo>

#include "engine/core/Object.h"

struct GameServiceData {
    const std::type_info* type = nullptr;
    engine::Component* component = nullptr;
};

class IGameService {
public:
    virtual ~IGameService() = default;
    /// The type the service is registered under, and the component itself.
    virtual GameServiceData GetServiceData() = 0;
};
