#include "economy/GameServiceHub.h"

#include <string>

#include "economy/StaticCoinPart.h"
#include "engine/core/Log.h"
#include "framework/TypeName.h"

GameServiceHub& GameServiceHub::Shared()
{
    static GameServiceHub hub;
    return hub;
}

bool GameServiceHub::Add(const std::type_info& type, engine::Component* component)
{
    if (!component) {
        engine::Log::Error("GameServiceHub: no component to add as " + AFramework::ShortTypeName(type));
        return false;
    }
    engine::WeakRef<engine::Component>& entry = _gameServices[std::type_index(type)];
    if (entry.Get()) {
        engine::Log::Error(std::string(ALREADY_ADDED) + AFramework::ShortTypeName(type));
        return false;
    }
    entry = component;  // an entry whose component is gone counts as free
    return true;
}

bool GameServiceHub::Remove(const std::type_info& type, engine::Component* component)
{
    auto it = _gameServices.find(std::type_index(type));
    if (it == _gameServices.end() || it->second.Get() != component) return false;
    _gameServices.erase(it);
    return true;
}

bool GameServiceHub::Has(const std::type_info& type) const
{
    auto it = _gameServices.find(std::type_index(type));
    return it != _gameServices.end() && it->second.Get();
}

engine::Component* GameServiceHub::Get(const std::type_info& type) const
{
    auto it = _gameServices.find(std::type_index(type));
    engine::Component* component = it == _gameServices.end() ? nullptr : it->second.Get();
    if (!component) engine::Log::Error(std::string(NOT_ADDED) + AFramework::ShortTypeName(type));
    return component;
}

bool GameServiceHub::AnimateChangeGem(int volume, bool addCoinBeforeAnimation, std::function<void()> callBack)
{
    StaticCoinPart* counter = GetService<StaticCoinPart>();
    if (!counter) return false;
    counter->AnimateChangeGem(volume, addCoinBeforeAnimation, std::move(callBack));
    return true;
}
