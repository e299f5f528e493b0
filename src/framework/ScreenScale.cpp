#include "framework/ScreenScale.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace AFramework {

void ScreenScale::Awake()
{
    InitScale();
    if (engine::Camera* cam = engine::Camera::Main()) {
        engine::Vec3 p = cam->transform().position();
        p.y = _ratioScale * CAMERA_HEIGHT;
        cam->transform().SetPosition(p);
    }
}

void ScreenScale::InitScale()
{
    float x = 1;
    if (engine::Screen::width > 0 && engine::Screen::height > 0) {
        x = (static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height)) / DESIGN_RATIO;
    } else {
        engine::Log::Warning("ScreenScale: the screen has no size yet; no scaling");
    }
    if (x < 1) {
        transform().SetLocalScale({x, x, x});
    } else {
        transform().SetLocalScale({1, 1, 1});
        x = 1;
    }
    _ratioScale = x;
}

bool ScreenScale::IsTablet()
{
    const int w = engine::Screen::width, h = engine::Screen::height;
    if (std::max(w, h) < TABLET_MIN_PIXELS) return false;
    const float dpi = engine::Screen::dpi;
    if (!(dpi > 0)) return false;  // unknown density: no way to tell, so a phone
    float inches = std::sqrt(static_cast<float>(w) * static_cast<float>(w) + static_cast<float>(h) * static_cast<float>(h)) / dpi;
    return inches >= TABLET_MIN_INCHES;
}

}  // namespace AFramework
