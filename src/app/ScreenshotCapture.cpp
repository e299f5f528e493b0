#include "app/ScreenshotCapture.h"

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/runtime/Engine.h"

namespace app {

ScreenshotCapture::ScreenshotCapture() = default;

ScreenshotCapture::~ScreenshotCapture()
{
    if (_context) _context->MakeCurrent();
    _renderer.reset();
    _target.reset();
}

bool ScreenshotCapture::Open(int width, int height)
{
    std::string why;
    _context = engine::render::OffscreenContext::Create(&why);
    if (!_context) {
        engine::Log::Error("Screenshot: no offscreen OpenGL ES 3.0 context (" + why + ")");
        return false;
    }
    _target = std::make_unique<engine::render::OffscreenTarget>();
    if (!_target->Resize(width, height)) return false;
    _renderer = std::make_unique<GameRenderer>();
    return _renderer->Init();
}

bool ScreenshotCapture::CaptureFrame(engine::Engine& engine, const std::string& path)
{
    if (!_renderer) return false;
    _context->MakeCurrent();
    bool drawn = false;
    auto previous = engine.renderHook;
    engine.renderHook = [&] {
        _target->Bind();
        _renderer->Render(_target->width(), _target->height());
        drawn = true;
    };
    engine.RunFrame();
    engine.renderHook = previous;
    if (!drawn) return false;
    std::vector<std::uint8_t> rgba;
    if (!_target->ReadPixels(rgba)) {
        engine::Log::Error("Screenshot: the picture cannot be read back");
        return false;
    }
    return engine::render::WritePng(path, _target->width(), _target->height(), rgba);
}

}  // namespace app
