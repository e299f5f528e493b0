// Tweens of a Transform's position, scale and rotation. Each takes the transform as its target:
// DOKill(transform) finds them, and they die with the transform's object.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {

// Position (world or local), whole or one axis.
Tweener<Vec3> DOMove(Transform& t, Vec3 endValue, float duration);
Tweener<Vec3> DOMoveX(Transform& t, float endValue, float duration);
Tweener<Vec3> DOMoveY(Transform& t, float endValue, float duration);
Tweener<Vec3> DOMoveZ(Transform& t, float endValue, float duration);
Tweener<Vec3> DOLocalMove(Transform& t, Vec3 endValue, float duration);
Tweener<Vec3> DOLocalMoveX(Transform& t, float endValue, float duration);
Tweener<Vec3> DOLocalMoveY(Transform& t, float endValue, float duration);
Tweener<Vec3> DOLocalMoveZ(Transform& t, float endValue, float duration);

// Local scale.
Tweener<Vec3> DOScale(Transform& t, Vec3 endValue, float duration);
Tweener<Vec3> DOScale(Transform& t, float endValue, float duration);
Tweener<Vec3> DOScaleX(Transform& t, float endValue, float duration);
Tweener<Vec3> DOScaleY(Transform& t, float endValue, float duration);
Tweener<Vec3> DOScaleZ(Transform& t, float endValue, float duration);

// Rotation by Euler angles (degrees), interpolated angle by angle; or by quaternion, slerped.
Tweener<Vec3> DORotate(Transform& t, Vec3 endValue, float duration, RotateMode mode = RotateMode::Fast);
Tweener<Vec3> DOLocalRotate(Transform& t, Vec3 endValue, float duration, RotateMode mode = RotateMode::Fast);
Tweener<Quat> DORotateQuaternion(Transform& t, Quat endValue, float duration);
Tweener<Quat> DOLocalRotateQuaternion(Transform& t, Quat endValue, float duration);

// Punches: offsets from the start value of the local scale, local position or local Euler angles.
Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Paths through waypoints from the current position, at constant speed; the ease acts on distance.
Tween DOPath(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
             int resolution = 10);
Tween DOLocalPath(Transform& t, std::vector<Vec3> waypoints, float duration, PathType type = PathType::Linear,
                  int resolution = 10);

}  // namespace engine::tween
