// A position tween along a path; the ease applies to the distance travelled.
#pragma once

#include <functional>
#include <vector>

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/internal/TweenCore.h"

namespace engine::tween::internal {

class PathTween final : public TweenCore {
public:
    PathTween(TweenManager* m, std::function<Vec3()> g, std::function<void(Vec3)> s, std::vector<Vec3> waypoints,
              float duration, PathType type, int resolution);

    std::function<Vec3()> getter;
    std::function<void(Vec3)> setter;

    bool Startup() override;
    bool ApplyTween(float, int, int, bool useInversePosition, UpdateMode) override;
    const CatmullRomPath& path() const { return _path; }

private:
    std::vector<Vec3> _waypoints;
    PathType _type;
    int _resolution;
    CatmullRomPath _path;
};

}  // namespace engine::tween::internal
