// The studio library's pool of copies per object template. It works like AFramework::GPoolManager
// but is found rather than made (a MonoSingleton), reports problems as warnings, and adds a give-back
// after a delay in real time, a query of the active copies and a tint of every copy.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPool.h"

namespace VemoraLibs {

class GPoolManager : public AFramework::MonoSingleton<GPoolManager> {
public:
    using ObjectPool = AFramework::ObjectPool;

    engine::GameObject* Spawn(engine::GameObject* gameObject);
    void Despawn(engine::GameObject* gameObject);
    /// Gives the copy back after delayTime seconds of real time (game time scaling has no effect),
    /// at the earliest in the next frame. Counted by this manager's Update, so it waits while the
    /// manager is inactive and is dropped if the manager goes away.
    void Despawn(engine::GameObject* gameObject, float delayTime);
    void DespawnAll(engine::GameObject* gameObject);
    void DespawnEverything();
    void DespawnAndReset(ObjectPool& pool, engine::GameObject* gameObject);

    /// The live copies of the template that are active in the scene; none for a null template
    /// (warned) or a template no pool has.
    std::optional<std::vector<engine::GameObject*>> GetAllActiveBlock(engine::GameObject* gameObject);
    /// Sets the SpriteRenderer colour of every live copy that has one.
    void SetColorAll(engine::GameObject* gameObject, const engine::Color& color);

    ObjectPool* FindPool(const engine::GameObject* gameObject) const;
    const std::vector<std::unique_ptr<ObjectPool>>& pools() const { return m_Pools; }

    void Update() override;

private:
    void DespawnSpawned(ObjectPool& pool);

    struct DelayedDespawn {
        engine::WeakRef<engine::GameObject> target;
        double due;         // real time
        int askedInFrame;   // never due in the frame it was asked
    };

    std::vector<engine::GameObject*> m_Buffer;
    std::vector<std::unique_ptr<ObjectPool>> m_Pools;
    std::vector<DelayedDespawn> _delayed;
};

}  // namespace VemoraLibs
