#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

// [SECTION] Component

Transform& Component::transform() const
{
    assert(_gameObject);
    return _gameObject->transform();
}

const std::string& Component::name() const
{
    static const std::string none;
    return _gameObject ? _gameObject->name() : none;
}

bool Component::IsActiveAndEnabled() const
{
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool e)
{
    if (_enabled == e) return;
    _enabled = e;
    StructureEpoch::Bump();
    if (!_gameObject || !_gameObject->activeInHierarchy() || _destroyRequested) return;
    if (e && !_enabledCalled) {
        _enabledCalled = true;
        OnEnable();
        _gameObject->_scene->OnComponentReady(this);
    } else if (!e && _enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

// [SECTION] Transform

int Transform::GetSiblingIndex() const
{
    if (!_parent) return 0;
    auto& c = _parent->_children;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!_parent) return;
    auto& c = _parent->_children;
    c.erase(std::find(c.begin(), c.end(), this));
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
    StructureEpoch::Bump();
}

bool Transform::IsChildOf(const Transform* other) const
{
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(std::string_view childName) const
{
    for (auto* c : _children)
        if (c->_gameObject->name() == childName) return c;
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == _parent) return;
    assert(!(parent && parent->IsChildOf(this)) && "a transform cannot become its own descendant");
    bool wasActive = _gameObject->activeInHierarchy();
    Vec3 wp = position(), ws = lossyScale();
    Quat wr = rotation();
    if (_parent) {
        auto& c = _parent->_children;
        c.erase(std::find(c.begin(), c.end(), this));
    }
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    StructureEpoch::Bump();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        _localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    ++_version;
    _gameObject->RecomputeActive();
    _gameObject->UpdateActiveState(wasActive);
}

Mat4 Transform::localToWorldMatrix() const
{
    Mat4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
    return _parent ? _parent->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const
{
    return _parent ? _parent->localToWorldMatrix().MultiplyPoint(_localPosition) : _localPosition;
}

Quat Transform::rotation() const
{
    return _parent ? (_parent->rotation() * _localRotation).Normalized() : _localRotation;
}

Vec3 Transform::lossyScale() const
{
    return _parent ? Vec3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

void Transform::SetPosition(const Vec3& p)
{
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    ++_version;
}

void Transform::SetRotation(const Quat& q)
{
    _localRotation = (_parent ? _parent->rotation().Inverse() * q : q).Normalized();
    ++_version;
}

// [SECTION] GameObject

GameObject::GameObject(Scene* scene, std::string name) : _scene(scene), _name(std::move(name))
{
    _id = scene ? scene->NextId() : 0;
    StructureEpoch::Bump();
}

GameObject::~GameObject() { StructureEpoch::Bump(); }

void GameObject::RecomputeActive()
{
    const Transform* p = _transform._parent;
    _activeInHierarchy = _activeSelf && (!p || p->_gameObject->_activeInHierarchy);
    for (Transform* ch : _transform._children) ch->_gameObject->RecomputeActive();
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active) return;
    bool was = activeInHierarchy();
    _activeSelf = active;
    StructureEpoch::Bump();
    RecomputeActive();
    UpdateActiveState(was);
}

void GameObject::UpdateActiveState(bool wasActive)
{
    bool now = activeInHierarchy();
    if (now == wasActive || _destroyRequested) return;
    if (!now) ++_deactivations;
    // Index walks: hooks may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_destroyRequested) continue;
        if (now) {
            if (!c->_awoken) {
                c->_awoken = true;
                c->Awake();
            }
            if (c->_enabled && !c->_enabledCalled && activeInHierarchy()) {
                c->_enabledCalled = true;
                c->OnEnable();
                _scene->OnComponentReady(c);
            }
        } else if (c->_enabledCalled) {
            c->_enabledCalled = false;
            c->OnDisable();
        }
    }
    auto children = _transform._children;
    for (Transform* ch : children)
        if (ch->_gameObject->_activeSelf) ch->_gameObject->UpdateActiveState(wasActive);
}

Component* GameObject::Attach(std::unique_ptr<Component> c)
{
    assert(c && !c->_gameObject);
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_id = _scene ? _scene->NextId() : 0;
    _components.push_back(std::move(c));
    StructureEpoch::Bump();
    if (_scene && raw->_hooks) _scene->OnHooksAdded(this, raw->_hooks);
    if (activeInHierarchy() && !_destroyRequested) {
        raw->_awoken = true;
        raw->Awake();
        if (raw->_enabled && !raw->_enabledCalled && !raw->_destroyRequested && activeInHierarchy()) {
            raw->_enabledCalled = true;
            raw->OnEnable();
            _scene->OnComponentReady(raw);
        }
    }
    return raw;
}

void GameObject::MarkDestroyed()
{
    _destroyRequested = true;
    StructureEpoch::Bump();
    for (auto& c : _components) c->_destroyRequested = true;
    for (Transform* ch : _transform._children) ch->_gameObject->MarkDestroyed();
}

}  // namespace engine
