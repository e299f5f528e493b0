// One pointer (mouse or first touch) and the back key. A device or a test script queues events;
// BeginFrame turns them into this frame's state. Positions are in window pixels, origin at the
// bottom-left, y up.
#pragma once

#include <deque>

#include "engine/core/Math.h"

namespace engine {

class Input {
public:
    static Input& Current();
    static void SetCurrent(Input* i);

    // Queued by a device or a script; applied at the next BeginFrame.
    void QueuePointerDown(Vec2 pos) { _queue.push_back({Kind::Down, pos}); }
    void QueuePointerMove(Vec2 pos) { _queue.push_back({Kind::Move, pos}); }
    void QueuePointerUp(Vec2 pos) { _queue.push_back({Kind::Up, pos}); }
    void QueueBackKey() { _queue.push_back({Kind::Back, {}}); }

    /// Applies the queued events. A down and an up queued in one frame both show in it; a second
    /// press waits for the next frame so no press is lost.
    void BeginFrame();

    bool PointerDown() const { return _down; }   ///< went down this frame
    bool PointerUp() const { return _up; }       ///< went up this frame
    bool PointerHeld() const { return _held; }
    Vec2 PointerPosition() const { return _pos; }
    bool BackKeyDown() const { return _back; }
    /// Marks the pointer's press as taken by a user-interface element, so the board ignores it.
    void SetPointerOverUI(bool v) { _overUI = v; }
    bool PointerOverUI() const { return _overUI; }

private:
    enum class Kind { Down, Move, Up, Back };
    struct Ev { Kind kind; Vec2 pos; };
    std::deque<Ev> _queue;
    bool _down = false, _up = false, _held = false, _back = false, _overUI = false;
    Vec2 _pos;
};

/// The window's size in pixels and the safe area (a simulated notch can shrink it).
class Screen {
public:
    static int width;
    static int height;
    static float dpi;
    struct Rect { float x, y, width, height; };
    static Rect safeArea;
    /// Also resets the safe area to the whole window.
    static void SetSize(int w, int h);
    /// Sets the safe area in pixels (origin bottom-left), e.g. to simulate a notch; clamped into
    /// the window, and an empty or non-finite area falls back to the whole window with a warning.
    static void SetSafeArea(Rect area);
};

}  // namespace engine
