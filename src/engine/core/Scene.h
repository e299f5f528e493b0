// The scene owns every object. It runs the component hooks in the frame's phases and carries out
// destruction at the end of the frame. Walks never see objects added during the walk; objects
// destroyed during it are skipped.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene& Active();
    static Scene* ActivePtr();
    static void SetActive(Scene* s);

    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    /// A deep copy of an object and its children with Clone()d components, at the top level (or
    /// under parent). The copy keeps the template's active flag, name and pose.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// Called with the original before every Instantiate, in any scene: lets content that is built
    /// on first use (template meshes) be made before it is copied. One hook per process.
    static void SetBeforeInstantiate(std::function<void(const GameObject& original)> hook);

    /// Deferred: carried out at the end of the frame (OnDisable, then OnDestroy, children first).
    void Destroy(GameObject* obj);
    void Destroy(Component* c);
    /// Carried out now; for tear-down and tools, never from inside a hook.
    void DestroyImmediate(GameObject* obj);

    /// Keeps an object (a top-level one) alive across LoadObjects/Unload.
    void DontDestroyOnLoad(GameObject* obj);
    /// Destroys every object not kept alive (a scene change).
    void UnloadNonPersistent();

    // Searching. "Live" means not destroyed; by default only objects active in the hierarchy count.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        for (auto& o : _objects) {
            if (o->_destroyRequested || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (auto& o : _objects) {
            if (o->_destroyRequested || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const { return _objects.size(); }

    // Frame phases (called by the engine's frame function, in this order).
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();

    // Used by GameObject and Component.
    void OnComponentReady(Component* c);
    void OnHooksAdded(GameObject* o, unsigned char hooks);
    int NextId() { return ++_nextId; }

private:
    void RunHook(int list, unsigned char hook, void (Component::*call)());
    void RebuildHookLists();
    std::vector<std::unique_ptr<GameObject>> _objects;
    // Per frame hook (FixedUpdate, Update, LateUpdate): the objects with a component that
    // overrides it, in the order of _objects. The newest object joins at the end and freed objects
    // leave; any other change rebuilds them before the next walk. A walk reads only the entries it
    // started with: what joins meanwhile is newer, or waits for its Start.
    std::vector<GameObject*> _hookObjects[3];
    bool _hookListsStale = true;
    std::vector<WeakRef<Component>> _pendingStart;
    bool _hasDestroyed = false;
    int _nextId = 0;
};

}  // namespace engine
