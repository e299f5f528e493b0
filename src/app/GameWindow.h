// The window mode of duomira3d: the window, its renderer, and the frame's pacing.
#pragma once

#include <chrono>
#include <memory>

#include "app/GameRenderer.h"
#include "engine/window/Window.h"

namespace engine {
class Engine;
}

namespace app {

class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    /// Opens the window and hooks the renderer into the engine's render phase; false (logged)
    /// when there is no window or GL context to be had.
    bool Open(engine::Engine& engine, int width, int height);
    /// Events into the engine; false once the window is to close. While the app is paused it
    /// waits for events and returns with paused() true: no frame should run then.
    bool BeginFrame();
    bool paused() const { return _window && _window->paused(); }
    /// Shows the frame and waits out the rest of its time at the frame rate the game asks for.
    void EndFrame();

    /// Frames shown in the last full second-long window of measurement, and the mean time the
    /// render phase took over it (milliseconds).
    double framesPerSecond() const { return _fps; }
    double renderMilliseconds() const { return _renderMs; }
    /// Set when a new measurement is ready (about once a second); cleared on read.
    bool TakeMeasurement() { bool r = _measured; _measured = false; return r; }
    const GameRenderer& renderer() const { return *_renderer; }

private:
    engine::Engine* _engine = nullptr;
    std::unique_ptr<engine::window::Window> _window;
    std::unique_ptr<GameRenderer> _renderer;
    std::chrono::steady_clock::time_point _next, _measureStart;
    int _frames = 0;
    double _renderSum = 0;
    double _fps = 0, _renderMs = 0;
    bool _measured = false;
};

}  // namespace app
