#include "framework/VemoraLibs/GPoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/VemoraLibs/SpriteRenderer.h"

namespace VemoraLibs {

engine::GameObject* GPoolManager::Spawn(engine::GameObject* gameObject)
{
    if (!gameObject) {
        engine::Log::Warning("Error Unable Spawn null Object");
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
        engine::Log::Warning("Error Unable Despawn null Object");
        return;
    }
    bool found = false;
    for (auto& pool : m_Pools)
        if (pool->Check(gameObject)) {
            engine::Log::Debug("Despawn Object");
            DespawnAndReset(*pool, gameObject);
            found = true;
        }
    if (!found) engine::Log::Warning("Unknown Despawn Object");
}

void GPoolManager::Despawn(engine::GameObject* gameObject, float delayTime)
{
    if (!gameObject) {
        engine::Log::Warning("Error Unable Despawn null Object");
        return;
    }
    const engine::Time& time = engine::Time::Current();
    _delayed.push_back({gameObject, time.unscaledTime + static_cast<double>(delayTime), time.frameCount});
}

void GPoolManager::Update()
{
    const engine::Time& time = engine::Time::Current();
    // Index walk: a give-back runs hooks that may ask for more delayed give-backs; those are never
    // due in this frame, so the walk passes over them.
    for (std::size_t i = 0; i < _delayed.size();) {
        const DelayedDespawn& d = _delayed[i];
        if (d.askedInFrame == time.frameCount || time.unscaledTime < d.due) {
            ++i;
            continue;
        }
        engine::GameObject* target = d.target.Get();  // null when destroyed meanwhile: reported
        _delayed.erase(_delayed.begin() + static_cast<std::ptrdiff_t>(i));
        Despawn(target);
    }
}

void GPoolManager::DespawnAll(engine::GameObject* gameObject)
{
    if (!gameObject) {
        engine::Log::Warning("Error Unable Despawn null Object");
        return;
    }
    ObjectPool* pool = FindPool(gameObject);
    if (!pool) {
        engine::Log::Warning("Unknown Despawn Object");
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
    // The scratch list is taken out while the copies' hooks run, so a nested bulk call cannot
    // refill the list being walked.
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

std::optional<std::vector<engine::GameObject*>> GPoolManager::GetAllActiveBlock(engine::GameObject* gameObject)
{
    if (!gameObject) {
        engine::Log::Warning("Null object");
        return std::nullopt;
    }
    ObjectPool* pool = FindPool(gameObject);
    if (!pool) return std::nullopt;
    std::vector<engine::GameObject*> active;
    for (engine::GameObject* copy : pool->GetSpawned(m_Buffer))
        if (copy->activeInHierarchy()) active.push_back(copy);
    return active;
}

void GPoolManager::SetColorAll(engine::GameObject* gameObject, const engine::Color& color)
{
    if (!gameObject) {
        engine::Log::Warning("Error Unable Despawn null Object");
        return;
    }
    ObjectPool* pool = FindPool(gameObject);
    if (!pool) {
        engine::Log::Warning("Unknown Despawn Object");
        return;
    }
    for (engine::GameObject* copy : pool->GetSpawned(m_Buffer))
        if (auto* sprite = copy->GetComponent<SpriteRenderer>()) sprite->color = color;
}

GPoolManager::ObjectPool* GPoolManager::FindPool(const engine::GameObject* gameObject) const
{
    if (!gameObject) return nullptr;
    for (auto& pool : m_Pools)
        if (pool->gameObject() == gameObject) return pool.get();
    return nullptr;
}

}  // namespace VemoraLibs
