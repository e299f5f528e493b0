// Small option types shared by the tween headers.
#pragma once

namespace engine::tween {

/// How a tween with several loops plays each new one: from the start again, mirrored in time
/// (odd loops run backwards), or from where the previous loop ended (the change accumulates).
enum class LoopType { Restart, Yoyo, Incremental };

/// How Euler-angle rotation tweens reach their end: the shortest way (angles folded to ±180°),
/// exactly the given angles (full turns allowed), or by adding the angles about world or local axes.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

/// The axes a vector tween drives; the others keep whatever value the target has at each update.
enum class AxisConstraint { None = 0, X = 1, Y = 2, Z = 4, W = 8 };

/// Linear paths run straight between waypoints; Catmull-Rom paths curve through them.
enum class PathType { Linear, CatmullRom };

}  // namespace engine::tween
