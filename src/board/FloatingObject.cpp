/*
 * Moves an element by one endless routine that sets its position each frame from the rest position
 * plus a share of the travel, so no drift builds up; OnEnable finds the rectangle and rest
 * position before starting it.
 */
#include "board/FloatingObject.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"

namespace {

/// Ends are reached by clamping, so a small tolerance is enough to see them.
bool AtEnd(float value, float end) { return std::fabs(value - end) < 1e-4f; }

}  // namespace

void FloatingObject::OnEnable()
{
    if (!_objectBody) _objectBody = GetComponent<engine::ui::RectTransform>();
    if (!_objectBody) {
        engine::Log::Warning(engine::Log::Format("FloatingObject on '", name(), "' has no rectangle to move"));
        return;
    }
    // Once in the element's life: a re-enable starts again from the same rest position.
    if (!_recorded) {
        _orgPos = _objectBody->anchoredPosition();
        _recorded = true;
    }
    StartFloat();
}

void FloatingObject::OnDisable() { engine::StopRoutine(_float); }

void FloatingObject::StartFloat()
{
    // Without this, a second call would leave two routines moving the same rectangle.
    engine::StopRoutine(_float);
    _float = engine::StartRoutine(this, C_Float());
}

engine::Routine FloatingObject::C_Float()
{
    float direction = 1;
    float percentage = 0;
    engine::Vec2 ward{0, 1};
    const float speed = engine::Random::Range(_speedA, _speedB);
    // The height is read once per run, so a later resize counts from the next start.
    _realDistanceMove = engine::Random::Range(_distanceA, _distanceB) * _objectBody->rect().height;
    if (_randomDirection) ward = engine::Random::Range(0, 2) == 0 ? engine::Vec2{0, -1} : engine::Vec2{0, 1};
    for (bool first = true;; first = false) {
        // The first pass starts at 0, where a turn would waste a frame clamped there.
        if (!first && (AtEnd(percentage, 1) || AtEnd(percentage, 0))) direction = -direction;
        // With speed 0.4 the share goes 0.4, 0.8, 1, then back 0.6, 0.2, 0.
        percentage = engine::Clamp01(percentage + speed * direction);
        _objectBody->SetAnchoredPosition(_orgPos + ward * (_realDistanceMove * percentage));
        co_await engine::NextFrame();
    }
}
