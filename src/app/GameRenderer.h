// The whole picture of a frame: the 3D board, then the interface over it, with the picture of any
// overlay camera (a popup's 3D preview) slipped in between the interface layers it sits above and
// the ones above it; into whatever framebuffer is bound (the window's or an offscreen one). Needs a
// current ES 3.0 context.
#pragma once

#include <memory>

#include "engine/render/SceneRenderer.h"
#include "engine/render/interface/UiRenderer.h"

namespace engine {
class Scene;
}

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
    /// Draws the active scene at `width` × `height` pixels (engine::Screen's size). The second
    /// frame first warms the 3D passes up (see WarmUp), with the first one, the loading screen,
    /// on show meanwhile.
    void Render(int width, int height);
    /// Warms the 3D passes up now, into the bound framebuffer (as the frames to come).
    void WarmUp(int width, int height);

    engine::render::SceneRenderer& scene() { return _scene; }
    const engine::render::FrameStats& stats() const { return _scene.stats(); }
    /// The interface's share of the last frame, every slice of it added up.
    const engine::render::UiRenderer::Stats& uiStats() const { return _uiStats; }

private:
    void DrawInterface(engine::Scene& scene, int width, int height);

    engine::render::SceneRenderer _scene;
    engine::render::UiRenderer _ui;
    /// Draws overlay cameras' pictures; built the first time one is seen.
    std::unique_ptr<engine::render::SceneRenderer> _overlay;
    bool _overlayFailed = false;
    int _framesDrawn = 0;
    bool _warmedUp = false;
    engine::render::UiRenderer::Stats _uiStats;
};

}  // namespace app
