#include "engine/core/Input.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {
Input* g_input = nullptr;
}

int Screen::width = 540;
int Screen::height = 960;
float Screen::dpi = 160;
Screen::Rect Screen::safeArea = {0, 0, 540, 960};

void Screen::SetSize(int w, int h)
{
    width = w;
    height = h;
    safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

void Screen::SetSafeArea(Rect a)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    bool finite = std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.width) && std::isfinite(a.height);
    float x0 = finite ? std::clamp(a.x, 0.0f, w) : 0, y0 = finite ? std::clamp(a.y, 0.0f, h) : 0;
    float x1 = finite ? std::clamp(a.x + a.width, 0.0f, w) : 0, y1 = finite ? std::clamp(a.y + a.height, 0.0f, h) : 0;
    if (x1 <= x0 || y1 <= y0) {
        Log::Warning(Log::Format("Screen: safe area (", a.x, ", ", a.y, ", ", a.width, ", ", a.height,
                                 ") leaves nothing of the ", width, "x", height, " window; using the whole window"));
        safeArea = {0, 0, w, h};
        return;
    }
    safeArea = {x0, y0, x1 - x0, y1 - y0};
}

Input& Input::Current()
{
    assert(g_input && "no engine is running");
    return *g_input;
}
void Input::SetCurrent(Input* i) { g_input = i; }

void Input::BeginFrame()
{
    _down = _up = _back = false;
    while (!_queue.empty()) {
        Ev e = _queue.front();
        if (e.kind == Kind::Down && (_down || _up)) break;  // second press of the frame: next frame
        _queue.pop_front();
        switch (e.kind) {
            case Kind::Down: _pos = e.pos; _down = true; _held = true; break;
            case Kind::Move: _pos = e.pos; break;
            case Kind::Up: _pos = e.pos; _up = true; _held = false; break;
            case Kind::Back: _back = true; break;
        }
        if (e.kind == Kind::Up) break;  // moves after a release belong to the next frame
    }
    if (!_held && !_up) _overUI = false;
}

}  // namespace engine
