// A slow tumble for 3D models on the screens: the model turns about its own centre, about the
// vertical axis and the forward axis at once, for ever.
//
// Place it only on models with renderers: their bounds give the centre.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class RotateMe : public engine::Component {
public:
    /// Degrees per second about the vertical and the forward axis (game time).
    static constexpr float UP_SPEED = 10;
    static constexpr float FORWARD_SPEED = 15;

    /// The point the model turns about: the mean centre of its renderers' bounds, in world space.
    engine::Vec3 center_to_ratate;

    void Start() override;
    void Update() override;

    /// Turns a transform about a world point and a world axis, by degrees.
    static void RotateAround(engine::Transform& t, const engine::Vec3& point, const engine::Vec3& axis, float degrees);
};
