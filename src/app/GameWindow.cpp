#include "app/GameWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"

namespace app {

using Clock = std::chrono::steady_clock;

GameWindow::GameWindow() = default;

GameWindow::~GameWindow()
{
    if (_engine) _engine->renderHook = nullptr;
    // Sound and haptics close before SDL does (the window owns SDL's lifetime).
    engine::Audio::CloseDevice();
    engine::Haptics::CloseDevice();
    _renderer.reset();  // GL objects go while the window's context still exists
    _window.reset();
}

bool GameWindow::Open(engine::Engine& engine, int width, int height)
{
    engine::window::WindowOptions o;
    o.width = width;
    o.height = height;
    _window = engine::window::Window::Open(o);
    if (!_window) return false;
    _renderer = std::make_unique<GameRenderer>();
    _renderer->Init();
    _engine = &engine;
    // Only a window plays sound and pulses: headless runs stay silent and keep time on their clock.
    engine::Audio::OpenDevice();
    engine::Haptics::OpenDevice();
    engine.renderHook = [this] {
        auto t0 = Clock::now();
        _renderer->Render(_window->drawableWidth(), _window->drawableHeight());
        _renderSum += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    _next = _measureStart = Clock::now();
    return true;
}

bool GameWindow::BeginFrame()
{
    if (!_window->PumpEvents(*_engine)) return false;
    if (_window->paused()) {
        _window->WaitForEvent(100);
        _next = Clock::now();
    }
    return true;
}

void GameWindow::EndFrame()
{
    // With the renderer's pass timing on (DUO_RASTER_MS), the swap's own time too: the picture's
    // copy to the display.
    static const bool timeSwap = std::getenv("DUO_RASTER_MS") != nullptr;
    const auto swapStart = Clock::now();
    _window->Present();
    if (timeSwap)
        std::fprintf(stderr, "swap %.2f ms\n", std::chrono::duration<double, std::milli>(Clock::now() - swapStart).count());
    ++_frames;
    auto now = Clock::now();
    double span = std::chrono::duration<double>(now - _measureStart).count();
    if (span >= 1.0) {
        _fps = _frames / span;
        _renderMs = _renderSum / std::max(1, _frames);
        _frames = 0;
        _renderSum = 0;
        _measureStart = now;
        _measured = true;
    }
    // Vsync already waits for the display; this keeps to the game's rate where it does not.
    auto period = std::chrono::microseconds(1000000 / std::max(1, engine::Application::targetFrameRate));
    _next += period;
    if (_next < now - period) _next = now;  // fell behind (a slow frame): do not rush to catch up
    std::this_thread::sleep_until(_next);
}

}  // namespace app
