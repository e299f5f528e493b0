#include "engine/runtime/PointerScript.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace engine {

PointerScript::PointerScript(Engine& engine) : _engine(engine)
{
    _engine.inputHook = [this] { Feed(); };
}

PointerScript::~PointerScript() { _engine.inputHook = nullptr; }

PointerScript& PointerScript::Press(Vec2 pos) { _steps.push_back({Kind::Press, pos, 1, 0, {}}); return *this; }
PointerScript& PointerScript::MoveTo(Vec2 pos, int frames) { _steps.push_back({Kind::Move, pos, std::max(1, frames), 0, {}}); return *this; }
PointerScript& PointerScript::Rest(int frames) { if (frames > 0) _steps.push_back({Kind::Rest, {}, frames, 0, {}}); return *this; }
PointerScript& PointerScript::Release() { _steps.push_back({Kind::Release, {}, 1, 0, {}}); return *this; }

void PointerScript::Feed()
{
    // One step's worth of events per frame, so every press and release shows on a frame of its own.
    if (_steps.empty()) return;
    Step& s = _steps.front();
    Input& in = _engine.input();
    switch (s.kind) {
        case Kind::Press:
            _pos = s.to;
            in.QueuePointerDown(_pos);
            _steps.pop_front();
            return;
        case Kind::Release:
            in.QueuePointerUp(_pos);
            _steps.pop_front();
            return;
        case Kind::Rest:
            if (++s.done >= s.frames) _steps.pop_front();
            return;
        case Kind::Move:
            if (s.done == 0) s.from = _pos;
            ++s.done;
            _pos = Vec2::Lerp(s.from, s.to, static_cast<float>(s.done) / static_cast<float>(s.frames));
            in.QueuePointerMove(_pos);
            if (s.done >= s.frames) _steps.pop_front();
            return;
    }
}

}  // namespace engine
