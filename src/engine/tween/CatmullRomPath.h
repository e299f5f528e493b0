// A path through waypoints, walked at constant speed: a Catmull-Rom curve (or straight segments)
// with a table from curve parameter to length along it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {

class CatmullRomPath {
public:
    static constexpr int DEFAULT_RESOLUTION = 10;  ///< length samples per waypoint

    CatmullRomPath() = default;
    /// Open path through every waypoint, in order. The curve leaves the first waypoint with a zero
    /// tangent and leaves the last as if a mirrored point followed it.
    CatmullRomPath(std::vector<Vec3> waypoints, PathType type = PathType::CatmullRom,
                   int resolution = DEFAULT_RESOLUTION);

    /// The point a fraction `perc` of the way along, at constant speed (perc is clamped to [0, 1]).
    Vec3 PointAtFraction(float perc) const { return PointAtParameter(ParameterForFraction(perc)); }
    /// The curve's own parameter: equal steps per segment, whatever the segments' lengths.
    Vec3 PointAtParameter(float t) const;
    /// The curve parameter at a fraction of the path's length.
    float ParameterForFraction(float perc) const;
    float Length() const { return _length; }
    const std::vector<Vec3>& waypoints() const { return _wps; }

private:
    std::vector<Vec3> _wps;
    PathType _type = PathType::CatmullRom;
    Vec3 _before, _after;      // the curve's control points beyond each end
    std::vector<float> _times, _lengths;  // parameter → length so far
    std::vector<float> _segmentEnds;      // linear paths: length so far at each waypoint
    float _length = 0;
};

}  // namespace engine::tween
