#include "engine/core/Input.h"

#include <cassert>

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
