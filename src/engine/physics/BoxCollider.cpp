#include "engine/physics/BoxCollider.h"

#include "engine/physics/ColliderChecks.h"

namespace engine::physics {

using namespace detail;

void BoxCollider::SetSize(const Vec3& s)
{
    if (!Finite(s) || s.x < 0 || s.y < 0 || s.z < 0) return WarnBad(*this, "box size x", s.x);
    _size = s;
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& c)
{
    if (!Finite(c)) return WarnBad(*this, "box centre x", c.x);
    _center = c;
    ShapeChanged();
}

}  // namespace engine::physics
