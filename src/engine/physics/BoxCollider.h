#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }
    /// Full size along the object's local axes, before the transform's scale.
    Vec3 size() const { return _size; }
    void SetSize(const Vec3& s);
    /// Offset of the box's centre in the object's local space.
    Vec3 center() const { return _center; }
    void SetCenter(const Vec3& c);

private:
    Vec3 _size{1, 1, 1};
    Vec3 _center;
};

}  // namespace engine::physics
