#include "framework/VemoraLibs/GPoolManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/VemoraLibs/SpriteRenderer.h"

namespace VemoraLibs {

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

}  // namespace VemoraLibs
