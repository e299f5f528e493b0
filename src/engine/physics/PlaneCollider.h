// An infinite static plane through the object's position, facing the object's up (+y): the cheap
// floor and walls of a play area. It is always static, whatever Rigidbody the object has.
#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

class PlaneCollider : public Cloneable<PlaneCollider, Collider> {
public:
    ColliderShape shape() const override { return ColliderShape::Plane; }
};

}  // namespace engine::physics
