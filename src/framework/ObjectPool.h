// The copies of one object template: parked ones (hidden, last parked first out) and live ones
// (handed out, in hand-out order). A copy is in one of the two lists, never both.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace AFramework {

class ObjectPool {
public:
    /// Copies are made in `scene`, the scene of the pool manager that parks them.
    ObjectPool(engine::Scene& scene, engine::GameObject* original);

    /// The template; null once it has been destroyed.
    engine::GameObject* gameObject() const { return _gameObject.Get(); }

    /// The most recently parked copy that still lives, else a fresh copy; recorded as live. Null only
    /// when a copy is needed and the template is gone.
    engine::GameObject* Get();
    /// Records a live copy as parked.
    void Push(engine::GameObject* obj);
    /// Whether obj is a live copy of this pool.
    bool Check(const engine::GameObject* obj) const;
    /// A fresh copy of the template (null when the template is gone); not recorded anywhere.
    engine::GameObject* Create();
    /// Clears buffer and fills it with the live copies, in hand-out order; returns it.
    std::vector<engine::GameObject*>& GetSpawned(std::vector<engine::GameObject*>& buffer) const;

    std::size_t SpawnedCount() const;
    std::size_t ParkedCount() const;

private:
    engine::Scene* _scene;
    engine::WeakRef<engine::GameObject> _gameObject;
    // Weak, so a copy destroyed behind the pool's back is skipped instead of handed out.
    std::vector<engine::WeakRef<engine::GameObject>> _objectPool;
    std::vector<engine::WeakRef<engine::GameObject>> _spawned;
};

}  // namespace AFramework
