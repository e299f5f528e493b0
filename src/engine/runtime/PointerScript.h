// Scripted pointer input for tests and the built-in player: presses, moves spread over frames,
// rests and releases, fed to the engine's input one frame at a time.
#pragma once

#include <deque>

#include "engine/core/Math.h"

namespace engine {

class Engine;

class PointerScript {
public:
    /// Feeds `engine`'s input from now on (through Engine::inputHook).
    explicit PointerScript(Engine& engine);
    ~PointerScript();
    PointerScript(const PointerScript&) = delete;
    PointerScript& operator=(const PointerScript&) = delete;

    PointerScript& Press(Vec2 pos);
    /// Moves in a straight line, reaching `pos` after `frames` frames (at least one).
    PointerScript& MoveTo(Vec2 pos, int frames = 1);
    /// Keeps the pointer still for `frames` frames.
    PointerScript& Rest(int frames);
    PointerScript& Release();
    /// Press and release on the same frame's position: a tap.
    PointerScript& Tap(Vec2 pos) { return Press(pos).Rest(1).Release(); }

    bool Done() const { return _steps.empty(); }
    void Clear() { _steps.clear(); }
    Vec2 Position() const { return _pos; }

private:
    void Feed();
    enum class Kind { Press, Move, Rest, Release };
    struct Step { Kind kind; Vec2 to; int frames; int done = 0; Vec2 from; };
    Engine& _engine;
    std::deque<Step> _steps;
    Vec2 _pos;
};

}  // namespace engine
