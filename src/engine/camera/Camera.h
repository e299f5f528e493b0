// The perspective camera: projection for the renderer and conversions between world, viewport and
// screen space for picking. Screen pixels have their origin at the bottom-left with y up, as Input.
#pragma once

#include <vector>

#include "engine/camera/Ray.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera : public Cloneable<Camera> {
public:
    Camera() = default;
    Camera(const Camera& o);
    ~Camera() override;

    /// The first active camera tagged "MainCamera", else the first active camera, else null.
    static Camera* Main();
    /// Active cameras in the order they became active.
    static const std::vector<Camera*>& AllCameras();

    /// Vertical field of view in degrees, in (0, 180).
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return _near; }
    void SetNearClipPlane(float distance);
    float farClipPlane() const { return _far; }
    void SetFarClipPlane(float distance);

    /// The part of the window this camera draws into, in pixels; the whole screen unless set.
    Screen::Rect pixelRect() const;
    void SetPixelRect(const Screen::Rect& r);
    /// Follow the whole screen again.
    void ResetPixelRect() { _hasRect = false; }
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    /// Width over height of the pixel rect.
    float aspect() const;

    /// Read by the renderer: the clear colour and the layers drawn (bit per layer).
    Color backgroundColor() const { return _background; }
    void SetBackgroundColor(const Color& c) { _background = c; }
    int cullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }

    // Conversions. Viewport space is (0, 0) at the bottom-left of the pixel rect and (1, 1) at its
    // top-right. In both viewport and screen points z is the depth in world units along the view
    // direction (the distance from the camera's plane, not from its position).
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    /// A ray from the near plane through the pixel, with a unit direction.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ViewportPointToRay(Vec2 viewport) const;

    // Matrices for the renderer, OpenGL conventions (column-major, clip depth in [-1, 1]). The view
    // matrix mirrors z, since the engine's forward is +z and GL's eye looks down -z; what is right
    // and up in the world stays right and up on screen.
    Mat4 projectionMatrix() const;
    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const { return worldToCameraMatrix().Inverse(); }
    /// projectionMatrix() * worldToCameraMatrix().
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    /// tan of half the vertical field of view, and the far plane made valid.
    float TanHalfFov() const;
    float ValidFar() const;

    float _fieldOfView = 60.0f;
    float _near = 0.3f;
    float _far = 1000.0f;
    bool _hasRect = false;
    Screen::Rect _rect{0, 0, 0, 0};
    Color _background{0.19f, 0.3f, 0.47f, 1};
    int _cullingMask = ~0;
    bool _registered = false;
};

}  // namespace engine
