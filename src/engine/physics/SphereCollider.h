#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    /// Before scale; the largest scale axis applies.
    float radius() const { return _radius; }
    void SetRadius(float r);
    Vec3 center() const { return _center; }
    void SetCenter(const Vec3& c);

private:
    float _radius = 0.5f;
    Vec3 _center;
};

}  // namespace engine::physics
