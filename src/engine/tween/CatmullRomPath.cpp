#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace engine::tween {

CatmullRomPath::CatmullRomPath(std::vector<Vec3> waypoints, PathType type, int resolution)
    : _wps(std::move(waypoints)), _type(type)
{
    const size_t n = _wps.size();
    if (n < 2) return;  // a single point: zero length, every fraction is that point
    if (_type == PathType::Linear) {
        _segmentEnds.resize(n);
        _segmentEnds[0] = 0;
        for (size_t i = 1; i < n; ++i) _segmentEnds[i] = _segmentEnds[i - 1] + Vec3::Distance(_wps[i - 1], _wps[i]);
        _length = _segmentEnds.back();
        return;
    }
    // Open ends: the point before the start is the second waypoint (a zero start tangent); the
    // point after the end continues the last segment.
    _before = _wps[1];
    _after = _wps[n - 1] + (_wps[n - 1] - _wps[n - 2]);
    int subdivisions = static_cast<int>(n) * std::max(1, resolution);
    _times.resize(static_cast<size_t>(subdivisions));
    _lengths.resize(static_cast<size_t>(subdivisions));
    float incr = 1.0f / static_cast<float>(subdivisions);
    Vec3 prev = PointAtParameter(0);
    float len = 0;
    for (int i = 1; i <= subdivisions; ++i) {
        float t = incr * static_cast<float>(i);
        Vec3 cur = PointAtParameter(t);
        len += Vec3::Distance(cur, prev);
        prev = cur;
        _times[static_cast<size_t>(i - 1)] = t;
        _lengths[static_cast<size_t>(i - 1)] = len;
    }
    _length = len;
}

Vec3 CatmullRomPath::PointAtParameter(float t) const
{
    const size_t n = _wps.size();
    if (n == 0) return {};
    if (n == 1) return _wps[0];
    t = Clamp01(t);
    if (_type == PathType::Linear) {
        // Linear paths are parameterised by length already.
        float target = t * _length;
        for (size_t i = 1; i < n; ++i)
            if (_segmentEnds[i] >= target || i == n - 1) {
                float segLen = _segmentEnds[i] - _segmentEnds[i - 1];
                float u = segLen > 0 ? Clamp01((target - _segmentEnds[i - 1]) / segLen) : 1.0f;
                return Vec3::LerpUnclamped(_wps[i - 1], _wps[i], u);
            }
        return _wps.back();
    }
    const int sections = static_cast<int>(n) - 1;
    int seg = std::min(static_cast<int>(t * static_cast<float>(sections)), sections - 1);
    float u = t * static_cast<float>(sections) - static_cast<float>(seg);
    const Vec3& a = seg == 0 ? _before : _wps[static_cast<size_t>(seg - 1)];
    const Vec3& b = _wps[static_cast<size_t>(seg)];
    const Vec3& c = _wps[static_cast<size_t>(seg + 1)];
    const Vec3& d = static_cast<size_t>(seg + 2) > n - 1 ? _after : _wps[static_cast<size_t>(seg + 2)];
    return ((-a + b * 3.0f - c * 3.0f + d) * (u * u * u) + (a * 2.0f - b * 5.0f + c * 4.0f - d) * (u * u) +
            (-a + c) * u + b * 2.0f) *
           0.5f;
}

float CatmullRomPath::ParameterForFraction(float perc) const
{
    if (_type == PathType::Linear || _length <= 0) return Clamp01(perc);
    if (perc <= 0) return 0;
    if (perc >= 1) return 1;
    float target = _length * perc;
    float t0 = 0, l0 = 0;
    for (size_t i = 0; i < _lengths.size(); ++i) {
        if (_lengths[i] > target) {
            float t1 = _times[i], l1 = _lengths[i];
            if (i > 0) l0 = _lengths[i - 1];
            return Clamp01(t0 + (target - l0) / (l1 - l0) * (t1 - t0));
        }
        t0 = _times[i];
    }
    return 1;
}

}  // namespace engine::tween
