// Scene objects, their transforms and components: the life cycle the whole game is written against.
//
// Life cycle of a component: Awake when it is added to an object that is active in the hierarchy
// (else at the object's first activation), OnEnable each time it becomes active and enabled,
// Start once before its first FixedUpdate or Update, Update / LateUpdate / FixedUpdate each frame
// while active and enabled, OnDisable when it stops being so, OnDestroy when its destruction is
// carried out at the end of the frame. A destroyed object stays usable until then.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

namespace physics {
class Collider;
struct Collision;
}  // namespace physics

class GameObject;
class Scene;
class Transform;

/// A life token's weak side: expired once the object or component it names is destroyed.
using LifeToken = std::weak_ptr<void>;

/// Changes whenever the shape of any scene may have changed: an object made, destroyed or moved in
/// its hierarchy, switched on or off, a component added, destroyed, enabled or disabled. What is
/// found by walking a hierarchy can be kept while it holds.
class StructureEpoch {
public:
    static std::uint64_t Now() { return s_epoch.load(std::memory_order_relaxed); }
    static void Bump() { s_epoch.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> s_epoch{0};
};

// [SECTION] Component

class Component {
public:
    Component() = default;
    /// Copies settings only (used by Clone); the copy belongs to no object yet.
    Component(const Component& o) : _hooks(o._hooks), _enabled(o._enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() { StructureEpoch::Bump(); }

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool e);
    bool IsActiveAndEnabled() const;
    /// False once the destruction of the component or its object has been carried out.
    bool IsAlive() const { return _life != nullptr; }
    /// True from the destruction's request (of the component or its object) on.
    bool destroyRequested() const { return _destroyRequested; }
    LifeToken Token() const { return _life; }
    int GetInstanceID() const { return _id; }

    template <class T> T* GetComponent() const;

    /// A copy of this component's settings for Instantiate; components that can be copied from a
    /// template derive from Cloneable<T>.
    virtual std::unique_ptr<Component> Clone() const
    {
        assert(!"this component type cannot be copied from a template");
        return nullptr;
    }

    // Hooks, called by the scene.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCollisionEnter(const physics::Collision& c) {}
    virtual void OnCollisionExit(const physics::Collision& c) {}
    virtual void OnTriggerEnter(physics::Collider* other) {}
    virtual void OnTriggerExit(physics::Collider* other) {}

    /// The per-frame hooks a component type overrides, as bits: the scene's frame walks pass over
    /// components whose type leaves a hook empty. A hook that cannot be told apart (not
    /// accessible, overloaded) counts as overridden.
    enum Hook : unsigned char { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllHooks = 7 };
    template <class T>
    static constexpr unsigned char HooksOf()
    {
        unsigned char h = 0;
        if constexpr (!requires { &T::FixedUpdate; }) h |= kFixedUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kFixedUpdate;
        if constexpr (!requires { &T::Update; }) h |= kUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kUpdate;
        if constexpr (!requires { &T::LateUpdate; }) h |= kLateUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kLateUpdate;
        return h;
    }
    unsigned char hooks() const { return _hooks; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;
    std::shared_ptr<char> _life = std::make_shared<char>(0);
    int _id = 0;
    unsigned char _hooks = kAllHooks;  // set from the type by AddComponent, copied by Clone
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable called and OnDisable not yet
    bool _destroyRequested = false;
};

/// Gives a component type a Clone() through its copy constructor.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

// [SECTION] Transform

class Transform {
public:
    explicit Transform(GameObject* owner) : _gameObject(owner) {}

    GameObject* gameObject() const { return _gameObject; }
    Transform* parent() const { return _parent; }
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int i) const { return _children.at(static_cast<size_t>(i)); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Reparents; with worldPositionStays the world pose is kept, else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* other) const;
    Transform* Find(std::string_view childName) const;

    Vec3 localPosition() const { return _localPosition; }
    Quat localRotation() const { return _localRotation; }
    Vec3 localScale() const { return _localScale; }
    Vec3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalPosition(const Vec3& p) { _localPosition = p; ++_version; }
    void SetLocalRotation(const Quat& q) { _localRotation = q.Normalized(); ++_version; }
    void SetLocalScale(const Vec3& s) { _localScale = s; ++_version; }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q) { SetPosition(p); SetRotation(q); }

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(const Vec3& p) const { return localToWorldMatrix().MultiplyPoint(p); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return worldToLocalMatrix().MultiplyPoint(p); }
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    void Translate(const Vec3& d) { SetPosition(position() + d); }
    void Rotate(const Vec3& eulerDegrees) { SetLocalRotation(_localRotation * Quat::Euler(eulerDegrees)); }

    /// Grows whenever this transform's local pose changes (physics uses it to see teleports).
    unsigned version() const { return _version; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale{1, 1, 1};
    unsigned _version = 0;
};

// [SECTION] GameObject

class GameObject {
public:
    GameObject(Scene* scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return _name; }
    void SetName(std::string n) { _name = std::move(n); }
    const std::string& tag() const { return _tag; }
    void SetTag(std::string t) { _tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return _tag == t; }
    int layer() const { return _layer; }
    /// Physics reads the layer at every step, so a change takes effect at the next one.
    void SetLayer(int layer) { _layer = layer; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    /// Kept up to date by SetActive and SetParent, so the per-frame walks read a flag.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    bool IsAlive() const { return _life != nullptr; }
    /// True from the destruction's request (of the object or one above it) on.
    bool destroyRequested() const { return _destroyRequested; }
    LifeToken Token() const { return _life; }
    int GetInstanceID() const { return _id; }
    /// Grows each time the object leaves the active hierarchy. Routines compare it with its value
    /// at their start, so a deactivation is seen even if the object was switched back on since.
    unsigned deactivationCount() const { return _deactivations; }

    template <class T, class... A>
    T* AddComponent(A&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        static_cast<Component*>(c.get())->_hooks = Component::HooksOf<T>();
        return static_cast<T*>(Attach(std::move(c)));
    }
    Component* Attach(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const
    {
        for (auto& c : _components)
            if (!c->_destroyRequested)
                if (auto* t = CastTo<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->_destroyRequested)
                if (auto* t = CastTo<T>(c.get())) out.push_back(t);
        return out;
    }
    /// dynamic_cast<T*>, quick when it fails. A failed cast compares type names letter by letter
    /// along the class tree, and a scene-wide search asks almost every component for a type it is
    /// not: remember, per component type, that it is not a T.
    template <class T>
    static T* CastTo(Component* c)
    {
        if constexpr (std::is_same_v<T, Component>) {
            return c;
        } else {
            thread_local std::unordered_set<const std::type_info*> notT;
            const std::type_info* type = &typeid(*c);
            if (notT.count(type)) return nullptr;
            T* t = dynamic_cast<T*>(c);
            if (!t) notT.insert(type);
            return t;
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : _transform._children)
            if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* ch : _transform._children) ch->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const
    {
        for (const GameObject* g = this; g; g = g->_transform._parent ? g->_transform._parent->_gameObject : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void UpdateActiveState(bool wasActive);  // runs OnEnable/OnDisable for this subtree
    void RecomputeActive();                   // refreshes the cached flag of this subtree
    void MarkDestroyed();

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyRequested = false;
    bool _persistent = false;  // survives scene changes
    unsigned char _hookLists = 0;  // the scene's frame-hook lists that hold this object
    int _id = 0;
    unsigned _deactivations = 0;
    Transform _transform{this};
    std::vector<std::unique_ptr<Component>> _components;
    std::shared_ptr<char> _life = std::make_shared<char>(0);
};

template <class T>
T* Component::GetComponent() const
{
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}

// [SECTION] WeakRef

/// A non-owning pointer that reads as null once its object or component is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : _p(p) { if (p) _token = p->Token(); }  // NOLINT: implicit on purpose
    WeakRef& operator=(T* p) { _p = p; _token = p ? p->Token() : LifeToken{}; return *this; }
    T* Get() const { return (_p && !_token.expired()) ? _p : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* _p = nullptr;
    LifeToken _token;
};

}  // namespace engine
