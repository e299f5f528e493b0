#include "engine/physics/SphereCollider.h"

#include "engine/physics/ColliderChecks.h"

namespace engine::physics {

using namespace detail;

void SphereCollider::SetRadius(float r)
{
    if (!PositiveFinite(r)) return WarnBad(*this, "sphere radius", r);
    _radius = r;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& c)
{
    if (!Finite(c)) return WarnBad(*this, "sphere centre x", c.x);
    _center = c;
    ShapeChanged();
}

}  // namespace engine::physics
