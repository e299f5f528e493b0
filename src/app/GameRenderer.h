// The whole picture of a frame: the 3D board and then the interface over it, into whatever
// framebuffer is bound (the window's or an offscreen one). Needs a current ES 3.0 context.
#pragma once

#include "engine/render/SceneRenderer.h"

namespace app {

class GameRenderer {
public:
    /// False (logged) when the 3D passes cannot be built; frames are then only cleared.
    bool Init();
    /// Draws the active scene at `width` × `height` pixels (engine::Screen's size).
    void Render(int width, int height);

    engine::render::SceneRenderer& scene() { return _scene; }
    const engine::render::FrameStats& stats() const { return _scene.stats(); }

private:
    engine::render::SceneRenderer _scene;
};

}  // namespace app
