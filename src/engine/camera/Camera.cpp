#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<Camera*>& Registry()
{
    static std::vector<Camera*> cameras;
    return cameras;
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

Camera::Camera(const Camera& o)
    : Cloneable<Camera>(o),
      _fieldOfView(o._fieldOfView),
      _near(o._near),
      _far(o._far),
      _hasRect(o._hasRect),
      _rect(o._rect),
      _background(o._background),
      _cullingMask(o._cullingMask)
{
}

Camera::~Camera()
{
    // Normally OnDisable has already left the registry; this covers a camera freed without it.
    if (_registered) std::erase(Registry(), this);
}

Camera* Camera::Main()
{
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

const std::vector<Camera*>& Camera::AllCameras() { return Registry(); }

void Camera::OnEnable()
{
    if (!_registered) Registry().push_back(this);
    _registered = true;
}

void Camera::OnDisable()
{
    if (_registered) std::erase(Registry(), this);
    _registered = false;
}

// [SECTION] Settings

void Camera::SetFieldOfView(float degrees)
{
    if (!Finite(degrees) || degrees <= 0 || degrees >= 180) {
        Log::Warning(Log::Format("Camera '", name(), "': field of view ", degrees,
                                 " is outside (0, 180) degrees; keeping ", _fieldOfView));
        return;
    }
    _fieldOfView = degrees;
}

void Camera::SetNearClipPlane(float distance)
{
    if (!Finite(distance) || distance <= 0) {
        Log::Warning(Log::Format("Camera '", name(), "': near clip plane ", distance, " must be positive; keeping ", _near));
        return;
    }
    _near = distance;
}

void Camera::SetFarClipPlane(float distance)
{
    if (!Finite(distance) || distance <= 0) {
        Log::Warning(Log::Format("Camera '", name(), "': far clip plane ", distance, " must be positive; keeping ", _far));
        return;
    }
    _far = distance;
}

float Camera::ValidFar() const
{
    // The planes are set one at a time, so a far plane briefly in front of the near one is allowed
    // and treated as just beyond it.
    return _far > _near ? _far : _near * 1.001f + 1e-4f;
}

float Camera::TanHalfFov() const { return std::tan(_fieldOfView * DEG2RAD * 0.5f); }

Screen::Rect Camera::pixelRect() const
{
    if (_hasRect) return _rect;
    return {0, 0, static_cast<float>(std::max(Screen::width, 1)), static_cast<float>(std::max(Screen::height, 1))};
}

void Camera::SetPixelRect(const Screen::Rect& r)
{
    if (!Finite(r.x) || !Finite(r.y) || !Finite(r.width) || !Finite(r.height) || r.width <= 0 || r.height <= 0) {
        Log::Warning(Log::Format("Camera '", name(), "': pixel rect ", r.width, "x", r.height,
                                 " has no area; the camera keeps its previous rect"));
        return;
    }
    _rect = r;
    _hasRect = true;
}

float Camera::aspect() const
{
    Screen::Rect r = pixelRect();
    return r.width / r.height;
}

// [SECTION] Conversions

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const
{
    const Transform& t = transform();
    Vec3 local = t.rotation().Inverse() * (world - t.position());  // x right, y up, z depth
    float depth = local.z;
    if (std::fabs(depth) < 1e-7f) depth = depth < 0 ? -1e-7f : 1e-7f;
    float th = TanHalfFov();
    return {0.5f + 0.5f * local.x / (depth * th * aspect()), 0.5f + 0.5f * local.y / (depth * th), local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const
{
    const Transform& t = transform();
    float th = TanHalfFov();
    Vec3 local{(2 * viewport.x - 1) * th * aspect() * viewport.z, (2 * viewport.y - 1) * th * viewport.z, viewport.z};
    return t.position() + t.rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const
{
    Screen::Rect r = pixelRect();
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const
{
    Screen::Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec2 viewport) const
{
    const Transform& t = transform();
    float th = TanHalfFov();
    Vec3 slope{(2 * viewport.x - 1) * th * aspect(), (2 * viewport.y - 1) * th, 1};
    Vec3 dir = t.rotation() * slope;
    Ray ray;
    ray.origin = t.position() + dir * _near;
    ray.direction = dir.Normalized();
    return ray;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const
{
    Vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

// [SECTION] Matrices

Mat4 Camera::projectionMatrix() const
{
    float f = 1.0f / TanHalfFov(), n = _near, fa = ValidFar();
    Mat4 p;
    for (float& v : p.m) v = 0;
    p.At(0, 0) = f / aspect();
    p.At(1, 1) = f;
    p.At(2, 2) = (fa + n) / (n - fa);
    p.At(2, 3) = 2 * fa * n / (n - fa);
    p.At(3, 2) = -1;
    return p;
}

Mat4 Camera::worldToCameraMatrix() const
{
    const Transform& t = transform();
    Quat q = t.rotation();
    return Mat4::View(t.position(), q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1});
}

}  // namespace engine
