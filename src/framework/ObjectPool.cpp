#include "framework/ObjectPool.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace AFramework {

ObjectPool::ObjectPool(engine::Scene& scene, engine::GameObject* original) : _scene(&scene), _gameObject(original) {}

engine::GameObject* ObjectPool::Get()
{
    engine::GameObject* obj = nullptr;
    while (!obj && !_objectPool.empty()) {
        obj = _objectPool.back().Get();
        _objectPool.pop_back();
    }
    if (!obj) obj = Create();
    if (obj) _spawned.emplace_back(obj);
    return obj;
}

void ObjectPool::Push(engine::GameObject* obj)
{
    // Copies destroyed behind the pool's back leave the live list here too, so it does not grow.
    std::erase_if(_spawned, [obj](const auto& s) { return !s || s.Get() == obj; });
    _objectPool.emplace_back(obj);
}

bool ObjectPool::Check(const engine::GameObject* obj) const
{
    return obj && std::any_of(_spawned.begin(), _spawned.end(), [obj](const auto& s) { return s.Get() == obj; });
}

engine::GameObject* ObjectPool::Create()
{
    engine::GameObject* original = _gameObject.Get();
    return original ? _scene->Instantiate(*original) : nullptr;
}

std::vector<engine::GameObject*>& ObjectPool::GetSpawned(std::vector<engine::GameObject*>& buffer) const
{
    buffer.clear();
    for (const auto& s : _spawned)
        if (engine::GameObject* obj = s.Get()) buffer.push_back(obj);
    return buffer;
}

std::size_t ObjectPool::SpawnedCount() const
{
    return static_cast<std::size_t>(std::count_if(_spawned.begin(), _spawned.end(), [](const auto& s) { return bool(s); }));
}

std::size_t ObjectPool::ParkedCount() const
{
    return static_cast<std::size_t>(std::count_if(_objectPool.begin(), _objectPool.end(), [](const auto& s) { return bool(s); }));
}

}  // namespace AFramework
