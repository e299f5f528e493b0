// The whole picture of a frame: the 3D board and then the interface over it, into whatever
// framebuffer is bound (the window's or an offscreen one). Needs a current ES 3.0 context.
#pragma once

#include "engine/render/SceneRenderer.h"
#include "engine/render/interface/UiRenderer.h"

namespace app {

class GameRenderer {
public:
    GameRenderer() = default;
    /// Frees the GL objects: the context must still be current.
    ~GameRenderer();
    GameRenderer(const GameRenderer&) = delete;
    GameRenderer& operator=(const GameRenderer&) = delete;

    /// False (logged) when the 3D passes or the interface cannot be built; what can be is drawn.
    bool Init();
    /// Draws the active scene at `width` × `height` pixels (engine::Screen's size).
    void Render(int width, int height);

    engine::render::SceneRenderer& scene() { return _scene; }
    const engine::render::FrameStats& stats() const { return _scene.stats(); }
    const engine::render::UiRenderer::Stats& uiStats() const { return _ui.lastFrame(); }

private:
    engine::render::SceneRenderer _scene;
    engine::render::UiRenderer _ui;
};

}  // namespace app
