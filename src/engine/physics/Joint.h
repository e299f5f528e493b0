// A ball joint: this object's rigidbody and connectedBody share one point and turn freely about
// it. The drop chain hangs its links from a kinematic head with these. Bodies joined by a joint
// never collide with each other and stay awake while joined (a kinematic body moving does not wake
// what hangs from it).
#pragma once

#include "engine/core/Object.h"

namespace engine::physics {

class Rigidbody;

class Joint : public Cloneable<Joint> {
public:
    /// The other body; none (or a destroyed one) leaves the joint idle.
    WeakRef<Rigidbody> connectedBody;
    /// The shared point in this object's local space.
    Vec3 anchor;
    /// The same point in the connected object's local space.
    Vec3 connectedAnchor;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool _registered = false;
};

}  // namespace engine::physics
