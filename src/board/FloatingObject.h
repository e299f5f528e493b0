// A gentle bob for an interface element: it travels back and forth along a vertical line between
// its rest position and a point a random fraction of its height away, a fixed fraction of the way
// each frame.
//
// Scene set-up: add it to an inactive element, set the five ranges, then activate.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class RectTransform;
}

class FloatingObject : public engine::Component {
public:
    /// scene: up or down at random each run (else always up).
    bool _randomDirection = false;
    /// scene: the travel, as a fraction of the element's height, drawn in [A, B] for each run.
    float _distanceA = 0.05f;
    float _distanceB = 0.1f;
    /// scene: the speed, as a fraction of the travel per frame, drawn in [A, B] for each run.
    float _speedA = 0.01f;
    float _speedB = 0.02f;

    /// The element moved: the object's own rectangle.
    engine::ui::RectTransform* _objectBody = nullptr;
    /// The element's anchored position when first enabled.
    engine::Vec2 _orgPos;
    /// Layout units of travel chosen for the current run.
    float _realDistanceMove = 0;
    engine::RoutineHandle _float;

    void OnEnable() override;
    void OnDisable() override;
    void StartFloat();

private:
    engine::Routine C_Float();
    bool _recorded = false;
};
