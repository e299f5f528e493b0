// The body of a pool manager: pools of copies per object template, so play never creates or
// destroys scene objects. A copy handed out is shown at the top level of the scene; a copy given
// back is hidden and parked under the manager's object. Both pool managers (AFramework::GPoolManager
// and the studio library's VemoraLibs::GPoolManager) are this body on their own singleton base.
//
// Derived names its reporting: `static constexpr engine::LogLevel PROBLEM_LEVEL` for a null or
// unknown copy, and `static constexpr bool LOG_EACH_DESPAWN` for a debug line per copy given back.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/ObjectPool.h"

namespace AFramework {

template <class Derived, class SingletonBase>
class PoolManagerBody : public SingletonBase {
public:
    using ObjectPool = AFramework::ObjectPool;

    /// A shown, top-level copy of the template, keeping whatever pose it had; the caller places it.
    /// Null (reported) for a null template or one destroyed before its first copy was needed.
    engine::GameObject* Spawn(engine::GameObject* gameObject)
    {
        if (!gameObject) {
            Report("Error Unable Spawn null Object");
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

    /// Gives a live copy back. A null or unknown copy (never spawned, or given back twice) is
    /// reported and left as it is.
    void Despawn(engine::GameObject* gameObject)
    {
        if (!gameObject) {
            Report("Error Unable Despawn null Object");
            return;
        }
        bool found = false;
        for (auto& pool : m_Pools)
            if (pool->Check(gameObject)) {
                if constexpr (Derived::LOG_EACH_DESPAWN) engine::Log::Debug("Despawn Object");
                DespawnAndReset(*pool, gameObject);
                found = true;
            }
        if (!found) Report("Unknown Despawn Object");
    }

    /// Gives back every live copy of a template.
    void DespawnAll(engine::GameObject* gameObject)
    {
        if (!gameObject) {
            Report("Error Unable Despawn null Object");
            return;
        }
        ObjectPool* pool = FindPool(gameObject);
        if (!pool) {
            Report("Unknown Despawn Object");
            return;
        }
        DespawnSpawned(*pool);
    }

    /// Gives back every live copy of every template.
    void DespawnEverything()
    {
        for (auto& pool : m_Pools) DespawnSpawned(*pool);
    }

    /// The shared give-back step: hide, park under the pool manager, record as parked.
    void DespawnAndReset(ObjectPool& pool, engine::GameObject* gameObject)
    {
        gameObject->SetActive(false);
        gameObject->transform().SetParent(&this->transform());
        pool.Push(gameObject);
    }

    /// The first pool of a template, or null.
    ObjectPool* FindPool(const engine::GameObject* gameObject) const
    {
        if (!gameObject) return nullptr;
        for (auto& pool : m_Pools)
            if (pool->gameObject() == gameObject) return pool.get();
        return nullptr;
    }
    const std::vector<std::unique_ptr<ObjectPool>>& pools() const { return m_Pools; }

protected:
    static void Report(std::string_view message) { engine::Log::Write(Derived::PROBLEM_LEVEL, message); }

    void DespawnSpawned(ObjectPool& pool)
    {
        // The scratch list is taken out while the hooks of the copies run: one of them may give
        // back more, and a nested bulk call must not refill the list being walked.
        std::vector<engine::GameObject*> buffer = std::move(m_Buffer);
        for (engine::GameObject* copy : pool.GetSpawned(buffer))
            if (pool.Check(copy)) DespawnAndReset(pool, copy);
        m_Buffer = std::move(buffer);
    }

    std::vector<engine::GameObject*> m_Buffer;         // reused by the bulk give-backs
    std::vector<std::unique_ptr<ObjectPool>> m_Pools;  // in order of first use
};

}  // namespace AFramework
