// The base of every collider. A collider on an object with an enabled Rigidbody moves with it;
// without one it is static and follows its transform when game code moves it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

class Rigidbody;
struct Body;

/// Axis-aligned box in world space.
struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool Contains(const Vec3& p) const
    {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Plane };

class Collider : public Component {
public:
    Collider() = default;
    /// Copies settings only; the copy joins a world when it is enabled.
    Collider(const Collider& o);
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    /// A trigger reports overlaps (OnTriggerEnter/Exit) and pushes nothing.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool t);
    /// Coulomb friction (0.6 by default) and restitution (0 by default) of this collider's surface.
    float friction() const { return _friction; }
    void SetFriction(float f);
    float bounciness() const { return _bounciness; }
    void SetBounciness(float b);

    /// The enabled Rigidbody of this object, else null.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounds of the collider's body (zero box when it is not in a world).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    /// Shape settings changed: the body is rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend struct WorldImpl;
    WorldImpl* _world = nullptr;
    Body* _body = nullptr;
    bool _isTrigger = false;
    float _friction = 0.6f;
    float _bounciness = 0.0f;
};

}  // namespace engine::physics
