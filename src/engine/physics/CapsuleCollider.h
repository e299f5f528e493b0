#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    float radius() const { return _radius; }
    void SetRadius(float r);
    /// Full height including both caps; a height below twice the radius gives a sphere.
    float height() const { return _height; }
    void SetHeight(float h);
    /// The capsule's axis: 0 = x, 1 = y, 2 = z.
    int direction() const { return _direction; }
    void SetDirection(int axis);
    Vec3 center() const { return _center; }
    void SetCenter(const Vec3& c);

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
    Vec3 _center;
};

}  // namespace engine::physics
