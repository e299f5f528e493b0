#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/ColliderChecks.h"

namespace engine::physics {

using namespace detail;

void CapsuleCollider::SetRadius(float r)
{
    if (!PositiveFinite(r)) return WarnBad(*this, "capsule radius", r);
    _radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h)
{
    if (!std::isfinite(h) || h < 0) return WarnBad(*this, "capsule height", h);
    _height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis)
{
    if (axis < 0 || axis > 2) return WarnBad(*this, "capsule direction", static_cast<float>(axis));
    _direction = axis;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& c)
{
    if (!Finite(c)) return WarnBad(*this, "capsule centre x", c.x);
    _center = c;
    ShapeChanged();
}

}  // namespace engine::physics
