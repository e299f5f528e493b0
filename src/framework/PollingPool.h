// A pool for components that finish by themselves (a sound that stops, a burst that dies out):
// there is no give-back; at most once a frame, Get takes back the items that have gone idle.
#pragma once

#include <list>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/RingQueue.h"

namespace AFramework {

/// T is a component type; the prefab's concrete components must be engine::Cloneable. An item that
/// goes idle is reused at the earliest on the first Get of a later frame.
template <class T>
class PollingPool {
public:
    explicit PollingPool(T* original) : prefab(original) {}
    virtual ~PollingPool() = default;
    PollingPool(const PollingPool&) = delete;
    PollingPool& operator=(const PollingPool&) = delete;

    /// An idle item, or a new copy of the prefab when none is idle; shown, and counted as in use.
    /// Null (logged) when a copy is needed and the prefab is gone.
    T* Get()
    {
        int frame = engine::Time::Current().frameCount;
        if (lastCheckFrame != frame) {
            lastCheckFrame = frame;
            CheckInUse();
        }
        T* item = nullptr;
        while (!item && !pool.empty()) item = pool.pop().Get();  // skips items destroyed while idle
        if (!item) item = MakeCopy();
        if (!item) return nullptr;
        if (nodePool.empty()) {
            inuse.push_back(item);
        } else {
            inuse.splice(inuse.end(), nodePool, nodePool.begin());
            inuse.back() = item;
        }
        item->gameObject()->SetActive(true);
        return item;
    }

    /// Takes back, in hand-out order, every item in use that IsActive no longer holds busy.
    void CheckInUse()
    {
        for (auto it = inuse.begin(); it != inuse.end();) {
            auto next = std::next(it);
            T* item = it->Get();
            if (!item) {
                nodePool.splice(nodePool.end(), inuse, it);  // destroyed while in use
            } else if (!IsActive(item)) {
                item->gameObject()->SetActive(false);
                pool.push(item);
                nodePool.splice(nodePool.end(), inuse, it);
            }
            it = next;
        }
    }

    /// Whether an item is still busy.
    virtual bool IsActive(T* component) = 0;

    int InUseCount() const { return static_cast<int>(inuse.size()); }
    int IdleCount() const { return static_cast<int>(pool.size()); }

protected:
    engine::WeakRef<T> prefab;
    RingQueue<engine::WeakRef<T>> pool;
    std::list<engine::WeakRef<T>> inuse;
    std::list<engine::WeakRef<T>> nodePool;  // spare nodes of inuse, so handing out allocates none
    int lastCheckFrame = -1;

private:
    T* MakeCopy()
    {
        T* original = prefab.Get();
        engine::Scene* scene = engine::Scene::ActivePtr();
        if (!original || !original->gameObject() || !scene) {
            engine::Log::Error("PollingPool: the prefab is missing, no item to hand out");
            return nullptr;
        }
        engine::GameObject* copy = scene->Instantiate(*original->gameObject());
        return copy->GetComponent<T>();
    }
};

}  // namespace AFramework
