// The game's window: an SDL2 window with an OpenGL ES 3.0 context, and the event pump that turns
// the desktop's (or phone's) events into the engine's: pointer and back key, window size, and
// going to the background and back. SDL stays inside the implementation.
#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace engine::window {

struct WindowOptions {
    std::string title = "Duomira 3D";
    int width = 540, height = 960;  ///< portrait, in window points
    bool resizable = true;
    bool vsync = true;
    int samples = 4;                ///< multisampling; falls back to none when refused
};

class Window {
public:
    /// Null when SDL, the window or an ES 3.0 context cannot be had; `error` (when given) says why.
    /// Sets engine::Screen to the drawable size.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Hands every pending event to the engine: mouse and the first touch as the pointer (pixels,
    /// origin bottom-left), Escape and the phone's back key as the back key, size changes to
    /// engine::Screen, minimising or the app going to the background as a pause (focus loss alone
    /// is not one). False once the window has been asked to close.
    bool PumpEvents(Engine& engine);
    /// Waits up to `milliseconds` for an event (while paused, instead of spinning).
    void WaitForEvent(int milliseconds);
    /// Shows the frame drawn into the default framebuffer.
    void Present();

    int drawableWidth() const { return _drawW; }
    int drawableHeight() const { return _drawH; }
    /// In the background (minimised or told so by the system): no frames should run.
    bool paused() const { return _paused; }
    bool vsync() const { return _vsync; }
    const std::string& rendererName() const { return _renderer; }

private:
    Window() = default;
    void UpdateSize();
    void SetPaused(Engine& engine, bool paused);

    void* _window = nullptr;   // SDL_Window*
    void* _context = nullptr;  // SDL_GLContext
    int _drawW = 0, _drawH = 0, _winW = 0, _winH = 0;
    bool _paused = false;
    bool _minimised = false;        // paused because the window was minimised (not by the system)
    bool _vsync = false;
    bool _pointerDown = false;      // the mouse button or the tracked finger is down
    long long _finger = -1;         // the touch that is the pointer, -1 when none
    std::string _renderer;
};

}  // namespace engine::window
