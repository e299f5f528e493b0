// What a contact notice tells a component about the other object.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;             ///< points from the other object towards this one
    float separation = 0;    ///< negative when the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// Passed to OnCollisionEnter/Exit of the components of one object; every field describes the
/// other object.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< null for a static collider
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The other object's velocity relative to this one just before the step that made or broke
    /// the contact.
    Vec3 relativeVelocity;
    /// The touching points when the contact begins; empty at its end.
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine::physics
