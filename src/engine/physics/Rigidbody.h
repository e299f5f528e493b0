// A simulated body: the colliders of its object move with it. Settings may be changed at any time,
// before or after the body joins a world.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

struct Body;

enum class ForceMode {
    Force,           ///< mass × distance / time², spread over the next step
    Acceleration,    ///< distance / time², spread over the next step, ignoring mass
    Impulse,         ///< mass × distance / time, at once
    VelocityChange,  ///< distance / time, at once, ignoring mass
};

/// Locks, as bit flags in world axes: RigidbodyConstraints::FreezeRotationY | ...
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 1 << 1,
        FreezePositionY = 1 << 2,
        FreezePositionZ = 1 << 3,
        FreezeRotationX = 1 << 4,
        FreezeRotationY = 1 << 5,
        FreezeRotationZ = 1 << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

class Rigidbody : public Cloneable<Rigidbody> {
public:
    Rigidbody() = default;
    /// Copies settings; the copy starts at rest.
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float kg);
    /// Linear and angular drag per second at the fixed step (velocity × (1 − drag·dt) each step).
    float drag() const { return _drag; }
    void SetDrag(float d);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float d);
    /// Spin is clamped to this many radians per second (7 by default).
    float maxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radPerSecond);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool on);
    /// A kinematic body is moved only by game code and pushes dynamic bodies out of its way.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool k);
    int constraints() const { return _constraints; }
    /// Locked axes lose their velocity at once.
    void SetConstraints(int flags);
    /// Off: the body neither collides nor is found by queries.
    bool detectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool on);

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  ///< radians per second
    void SetAngularVelocity(const Vec3& w);

    /// The body's pose (the object's world pose). The setters teleport: contacts and queries see
    /// the new pose at once, and the body keeps its velocity.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    /// A kinematic body travels to the pose over the next step, pushing what is in its way; a
    /// dynamic one is teleported.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    /// A Force or Acceleration torque acts for the next step only.
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct WorldImpl;
    /// The live body, built first if needed (null when the object is in no world).
    Body* LiveBody() const;
    void Teleport(const Vec3& p, const Quat& q, bool asMove);

    WorldImpl* _world = nullptr;
    Body* _body = nullptr;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _maxAngularVelocity = 7.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _detectCollisions = true;
    int _constraints = RigidbodyConstraints::None;
    // Velocities set while the body is not built yet.
    Vec3 _pendingVelocity;
    Vec3 _pendingAngularVelocity;
};

}  // namespace engine::physics
