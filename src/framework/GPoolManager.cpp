#include "framework/GPoolManager.h"

#include "engine/core/Log.h"

namespace AFramework {

engine::GameObject* GPoolManager::Spawn(engine::GameObject* gameObject)
{
    if (!gameObject) {
        engine::Log::Error("Error Unable Spawn null Object");
        return nullptr;
    }
    ObjectPool* pool = FindPool(gameObject);
    engine::GameObject* copy = pool ? pool->Get() : nullptr;
    if (!copy) {
        m_Pools.push_back(std::make_unique<ObjectPool>(*this->gameObject()->scene(), gameObject));
        copy = m_Pools.back()->Get();
    }
    copy->SetActive(true);
    copy->transform().SetParent(nullptr);
    return copy;
}

void GPoolManager::Despawn(engine::GameObject* gameObject)
{
    if (!gameObject) {
        engine::Log::Error("Error Unable Despawn null Object");
        return;
    }
    bool found = false;
    for (auto& pool : m_Pools)
        if (pool->Check(gameObject)) {
            DespawnAndReset(*pool, gameObject);
            found = true;
        }
    if (!found) engine::Log::Error("Unknown Despawn Object");
}

void GPoolManager::DespawnAll(engine::GameObject* gameObject)
{
    if (!gameObject) {
        engine::Log::Error("Error Unable Despawn null Object");
        return;
    }
    ObjectPool* pool = FindPool(gameObject);
    if (!pool) {
        engine::Log::Error("Unknown Despawn Object");
        return;
    }
    DespawnSpawned(*pool);
}

void GPoolManager::DespawnEverything()
{
    for (auto& pool : m_Pools) DespawnSpawned(*pool);
}

void GPoolManager::DespawnSpawned(ObjectPool& pool)
{
    // The scratch list is taken out while the hooks of the copies run: one of them may give back
    // more, and a nested bulk call must not refill the list being walked.
    std::vector<engine::GameObject*> buffer = std::move(m_Buffer);
    for (engine::GameObject* copy : pool.GetSpawned(buffer))
        if (pool.Check(copy)) DespawnAndReset(pool, copy);
    m_Buffer = std::move(buffer);
}

void GPoolManager::DespawnAndReset(ObjectPool& pool, engine::GameObject* gameObject)
{
    gameObject->SetActive(false);
    gameObject->transform().SetParent(&transform());
    pool.Push(gameObject);
}

GPoolManager::ObjectPool* GPoolManager::FindPool(const engine::GameObject* gameObject) const
{
    if (!gameObject) return nullptr;
    for (auto& pool : m_Pools)
        if (pool->gameObject() == gameObject) return pool.get();
    return nullptr;
}

}  // namespace AFramework
