// --screenshot: one frame drawn offscreen (EGL, software rendering is fine) and written as a PNG.
#pragma once

#include <memory>
#include <string>

#include "app/GameRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OffscreenTarget.h"

namespace engine {
class Engine;
}

namespace app {

class ScreenshotCapture {
public:
    ScreenshotCapture();
    ~ScreenshotCapture();
    /// An offscreen context and a picture of this size; false (logged) when there is none.
    bool Open(int width, int height);
    /// Runs one frame of the engine whose render phase draws into the picture, and writes it.
    bool CaptureFrame(engine::Engine& engine, const std::string& path);

private:
    // The context goes last: the renderer's and target's GL objects are freed while it is current.
    std::unique_ptr<engine::render::OffscreenContext> _context;
    std::unique_ptr<engine::render::OffscreenTarget> _target;
    std::unique_ptr<GameRenderer> _renderer;
};

}  // namespace app
