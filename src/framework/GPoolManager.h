// Pools of copies per object template, so play never creates or destroys scene objects. A copy
// handed out is shown at the top level of the scene; a copy given back is hidden and parked under
// the pool manager's object.
#pragma once

#include <memory>
#include <vector>

#include "framework/ObjectPool.h"
#include "framework/SingletonMono.h"

namespace AFramework {

class GPoolManager : public SingletonMono<GPoolManager> {
public:
    using ObjectPool = AFramework::ObjectPool;

    /// A shown, top-level copy of the template, keeping whatever pose it had; the caller places it.
    /// Null (logged) for a null template or one destroyed before its first copy was needed.
    engine::GameObject* Spawn(engine::GameObject* gameObject);
    /// Gives a live copy back. A null or unknown copy (never spawned, or given back twice) is logged
    /// and left as it is.
    void Despawn(engine::GameObject* gameObject);
    /// Gives back every live copy of a template.
    void DespawnAll(engine::GameObject* gameObject);
    /// Gives back every live copy of every template.
    void DespawnEverything();
    /// The shared give-back step: hide, park under the pool manager, record as parked.
    void DespawnAndReset(ObjectPool& pool, engine::GameObject* gameObject);

    /// The first pool of a template, or null.
    ObjectPool* FindPool(const engine::GameObject* gameObject) const;
    const std::vector<std::unique_ptr<ObjectPool>>& pools() const { return m_Pools; }

private:
    void DespawnSpawned(ObjectPool& pool);

    std::vector<engine::GameObject*> m_Buffer;  // reused by the bulk give-backs
    std::vector<std::unique_ptr<ObjectPool>> m_Pools;  // in order of first use
};

}  // namespace AFramework
