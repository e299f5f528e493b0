#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {
Scene* g_active = nullptr;
std::function<void(const GameObject&)>& BeforeInstantiate()
{
    static std::function<void(const GameObject&)> hook;
    return hook;
}
}  // namespace

void Scene::SetBeforeInstantiate(std::function<void(const GameObject& original)> hook)
{
    BeforeInstantiate() = std::move(hook);
}

Scene::Scene() = default;

Scene::~Scene()
{
    for (auto& o : _objects) o->MarkDestroyed();
    _hasDestroyed = true;
    FlushDestroyed();
    if (g_active == this) g_active = nullptr;
}

Scene& Scene::Active()
{
    assert(g_active && "no active scene");
    return *g_active;
}
Scene* Scene::ActivePtr() { return g_active; }
void Scene::SetActive(Scene* s) { g_active = s; }

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent)
{
    _objects.push_back(std::make_unique<GameObject>(this, std::move(name)));
    GameObject* g = _objects.back().get();
    if (parent) g->transform().SetParent(&parent->transform(), false);
    return g;
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent)
{
    if (auto& hook = BeforeInstantiate()) hook(original);
    // Build the copy inactive so that every component of the hierarchy exists before the first
    // Awake, as a loaded template would.
    struct Copier {
        Scene* scene;
        GameObject* Copy(const GameObject& src, GameObject* dstParent)
        {
            GameObject* g = scene->CreateGameObject(src.name(), dstParent);
            g->_tag = src._tag;
            g->_layer = src._layer;
            g->_activeSelf = dstParent ? src._activeSelf : false;
            StructureEpoch::Bump();
            g->RecomputeActive();
            g->_transform._localPosition = src._transform._localPosition;
            g->_transform._localRotation = src._transform._localRotation;
            g->_transform._localScale = src._transform._localScale;
            for (auto& c : src._components)
                if (!c->_destroyRequested) g->Attach(c->Clone());
            for (Transform* ch : src._transform._children) Copy(*ch->_gameObject, g);
            return g;
        }
    };
    GameObject* root = Copier{this}.Copy(original, nullptr);
    if (parent) root->transform().SetParent(&parent->transform(), false);
    root->SetActive(original._activeSelf);
    return root;
}

void Scene::Destroy(GameObject* obj)
{
    if (!obj || obj->_destroyRequested) return;
    obj->MarkDestroyed();
    _hasDestroyed = true;
}

void Scene::Destroy(Component* c)
{
    if (!c || c->_destroyRequested) return;
    c->_destroyRequested = true;
    StructureEpoch::Bump();
    _hasDestroyed = true;
}

void Scene::DestroyImmediate(GameObject* obj)
{
    Destroy(obj);
    FlushDestroyed();
}

void Scene::DontDestroyOnLoad(GameObject* obj)
{
    if (!obj) return;
    if (obj->transform().parent()) obj->transform().SetParent(nullptr, true);
    obj->_persistent = true;
}

void Scene::UnloadNonPersistent()
{
    for (auto& o : _objects)
        if (!o->transform().parent() && !o->_persistent) Destroy(o.get());
}

GameObject* Scene::Find(std::string_view name) const
{
    for (auto& o : _objects)
        if (!o->_destroyRequested && o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    for (auto& o : _objects)
        if (!o->_destroyRequested && o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const
{
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (!o->_destroyRequested && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::RootObjects() const
{
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (!o->_destroyRequested && !o->transform().parent()) out.push_back(o.get());
    return out;
}

void Scene::OnComponentReady(Component* c)
{
    if (!c->_started) _pendingStart.push_back(c);
}

void Scene::RunPendingStarts()
{
    // Starts added by these Starts wait for the next call.
    auto pending = std::move(_pendingStart);
    _pendingStart.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->_started || c->_destroyRequested || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        c->Start();
    }
}

namespace {
constexpr unsigned char kHookBits[3] = {Component::kFixedUpdate, Component::kUpdate, Component::kLateUpdate};
}

void Scene::OnHooksAdded(GameObject* o, unsigned char hooks)
{
    const unsigned char missing = hooks & ~o->_hookLists;
    if (_hookListsStale || !missing) return;
    // The newest object comes after every listed one; anyone else's place needs a rebuild.
    if (_objects.empty() || _objects.back().get() != o) {
        _hookListsStale = true;
        return;
    }
    for (int h = 0; h < 3; ++h)
        if (missing & kHookBits[h]) _hookObjects[h].push_back(o);
    o->_hookLists |= missing;
}

void Scene::RebuildHookLists()
{
    for (auto& list : _hookObjects) list.clear();
    for (auto& o : _objects) {
        o->_hookLists = 0;
        if (o->_destroyRequested) continue;
        unsigned char any = 0;
        for (auto& c : o->_components) any |= c->_hooks;
        for (int h = 0; h < 3; ++h)
            if (any & kHookBits[h]) _hookObjects[h].push_back(o.get());
        o->_hookLists = any & Component::kAllHooks;
    }
    _hookListsStale = false;
}

void Scene::RunHook(int list, unsigned char hook, void (Component::*call)())
{
    if (_hookListsStale) RebuildHookLists();
    // The walk reads the list by index and never rebuilds it: objects are freed only by
    // FlushDestroyed, and components added meanwhile wait for their Start.
    const std::vector<GameObject*>& objects = _hookObjects[list];
    for (size_t i = 0, n = objects.size(); i < n; ++i) {
        GameObject* o = objects[i];
        if (o->_destroyRequested || !o->activeInHierarchy()) continue;
        for (size_t k = 0, m = o->_components.size(); k < m; ++k) {
            Component* c = o->_components[k].get();
            if (!(c->_hooks & hook) || !c->_started || !c->_enabledCalled || c->_destroyRequested) continue;
            (c->*call)();
            if (o->_destroyRequested || !o->activeInHierarchy()) break;
        }
    }
}

void Scene::RunFixedUpdate() { RunHook(0, Component::kFixedUpdate, &Component::FixedUpdate); }
void Scene::RunUpdate() { RunHook(1, Component::kUpdate, &Component::Update); }
void Scene::RunLateUpdate() { RunHook(2, Component::kLateUpdate, &Component::LateUpdate); }

void Scene::BroadcastApplicationPause(bool paused)
{
    for (size_t i = 0, n = _objects.size(); i < n; ++i) {
        GameObject* o = _objects[i].get();
        if (o->_destroyRequested || !o->activeInHierarchy()) continue;
        for (size_t k = 0, m = o->_components.size(); k < m; ++k) {
            Component* c = o->_components[k].get();
            if (c->_enabledCalled && !c->_destroyRequested) c->OnApplicationPause(paused);
        }
    }
}

void Scene::BroadcastApplicationQuit()
{
    for (size_t i = 0, n = _objects.size(); i < n; ++i) {
        GameObject* o = _objects[i].get();
        for (size_t k = 0, m = o->_components.size(); k < m; ++k)
            if (!o->_components[k]->_destroyRequested) o->_components[k]->OnApplicationQuit();
    }
}

void Scene::FlushDestroyed()
{
    // OnDestroy may destroy more; repeat until nothing is left (bounded against ping-pong).
    for (int round = 0; _hasDestroyed && round < 16; ++round) {
        _hasDestroyed = false;
        // Lone components first.
        for (size_t i = 0; i < _objects.size(); ++i) {
            GameObject* o = _objects[i].get();
            if (o->_destroyRequested) continue;
            for (size_t k = 0; k < o->_components.size();) {
                Component* c = o->_components[k].get();
                if (!c->_destroyRequested) { ++k; continue; }
                if (c->_enabledCalled) { c->_enabledCalled = false; c->OnDisable(); }
                if (c->_awoken) c->OnDestroy();
                c->_life.reset();
                o->_components.erase(o->_components.begin() + static_cast<long>(k));
            }
        }
        // Whole objects: every hook first, then unlink and free, so hooks still see their parents.
        std::vector<GameObject*> doomed;
        for (auto& o : _objects)
            if (o->_destroyRequested && o->_life) doomed.push_back(o.get());
        if (doomed.empty()) continue;
        for (GameObject* o : doomed)
            for (auto& c : o->_components)
                if (c->_enabledCalled) { c->_enabledCalled = false; c->OnDisable(); }
        for (GameObject* o : doomed)
            for (auto& c : o->_components) {
                if (c->_awoken && c->_life) c->OnDestroy();
                c->_life.reset();
            }
        for (GameObject* o : doomed) {
            o->_life.reset();
            Transform& t = o->_transform;
            if (t._parent && !t._parent->_gameObject->_destroyRequested) {
                auto& c = t._parent->_children;
                c.erase(std::find(c.begin(), c.end(), &t));
            }
        }
        for (auto& list : _hookObjects)
            std::erase_if(list, [](const GameObject* o) { return o->_destroyRequested && !o->_life; });
        std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_destroyRequested && !o->_life; });
    }
}

}  // namespace engine
