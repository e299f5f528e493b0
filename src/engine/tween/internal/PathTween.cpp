#include "engine/tween/internal/PathTween.h"

namespace engine::tween::internal {

PathTween::PathTween(TweenManager* m, std::function<Vec3()> g, std::function<void(Vec3)> s,
                     std::vector<Vec3> waypoints, float dur, PathType type, int resolution)
    : TweenCore(m, false), getter(std::move(g)), setter(std::move(s)), _waypoints(std::move(waypoints)), _type(type),
      _resolution(resolution)
{
    duration = dur;
}

bool PathTween::Startup()
{
    // The path starts where the target is, unless the first waypoint is already there.
    Vec3 cur = getter();
    std::vector<Vec3> wps;
    wps.reserve(_waypoints.size() + 1);
    if (_waypoints.empty() || Vec3::Distance(_waypoints.front(), cur) >= 1e-5f) wps.push_back(cur);
    wps.insert(wps.end(), _waypoints.begin(), _waypoints.end());
    _path = CatmullRomPath(std::move(wps), _type, _resolution);
    startupDone = true;
    return true;
}

bool PathTween::ApplyTween(float, int, int, bool useInversePosition, UpdateMode)
{
    float pos = useInversePosition ? duration - position : position;
    setter(_path.PointAtFraction(EaseValue(pos, duration)));
    return false;
}

}  // namespace engine::tween::internal
