// The live components of one kind that the renderer draws, so a frame never walks the whole scene.
// A component joins when it becomes active and enabled and leaves when it stops being so; a copy
// made from a template starts outside the list.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class RenderList {
public:
    RenderList() = default;
    RenderList(const RenderList&) {}
    RenderList& operator=(const RenderList&) { return *this; }
    ~RenderList() { Leave(); }

    void Join(T* self)
    {
        if (_self) return;
        _self = self;
        Members().push_back(self);
    }
    void Leave()
    {
        if (!_self) return;
        auto& m = Members();
        m.erase(std::remove(m.begin(), m.end(), _self), m.end());
        _self = nullptr;
    }
    /// Every member in the order it joined, across all scenes (the renderer filters by scene).
    static std::vector<T*>& Members()
    {
        static std::vector<T*> members;
        return members;
    }

private:
    T* _self = nullptr;
};

}  // namespace engine
