#include "app/GameRenderer.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/OverlayCamera.h"

namespace app {

GameRenderer::~GameRenderer() { _ui.Shutdown(); }

bool GameRenderer::Init()
{
    bool scene = _scene.Init();
    bool ui = _ui.Init();
    _scene.uiPass = [this](int width, int height) {
        if (engine::Scene* s = engine::Scene::ActivePtr()) DrawInterface(*s, width, height);
    };
    return scene && ui;
}

void GameRenderer::WarmUp(int width, int height)
{
    _warmedUp = true;
    _scene.WarmUp(width, height);
}

void GameRenderer::Render(int width, int height)
{
    if (!_warmedUp && _framesDrawn++ == 1) WarmUp(width, height);
    // The look is tuned at 540×960; a larger window keeps the outline as thick to the eye.
    _scene.settings.outlineScale = std::clamp(static_cast<float>(std::min(width, height)) / 540.0f, 1.0f, 3.0f);
    _uiStats = {};
    _scene.Render(width, height);
}

void GameRenderer::DrawInterface(engine::Scene& scene, int width, int height)
{
    auto add = [this] {
        const auto& s = _ui.lastFrame();
        _uiStats.layers += s.layers;
        _uiStats.quads += s.quads;
        _uiStats.drawCalls += s.drawCalls;
    };
    std::vector<engine::OverlayCamera*> overlays;
    for (engine::OverlayCamera* o : engine::OverlayCamera::Active()) {
        auto* camera = o->GetComponent<engine::Camera>();
        if (o->gameObject()->scene() == &scene && camera && camera->enabled()) overlays.push_back(o);
    }
    if (!overlays.empty() && !_overlay && !_overlayFailed) {
        _overlay = std::make_unique<engine::render::SceneRenderer>();
        if (_overlay->Init()) {
            _overlay->settings.overlay = true;
            _overlay->settings.floor = false;
            _overlay->settings.shadows = false;
            _overlay->settings.cacheStill = false;
        } else {
            engine::Log::Error("Renderer: overlay cameras cannot be drawn; their pictures are left out");
            _overlay.reset();
            _overlayFailed = true;
        }
    }
    if (!_overlay) overlays.clear();
    std::stable_sort(overlays.begin(), overlays.end(), [](const engine::OverlayCamera* a, const engine::OverlayCamera* b) {
        return a->aboveSortingOrder < b->aboveSortingOrder;
    });

    int from = std::numeric_limits<int>::min();
    for (engine::OverlayCamera* o : overlays) {
        if (o->aboveSortingOrder >= from) {
            _ui.Draw(scene, width, height, from, o->aboveSortingOrder);
            add();
        }
        _overlay->settings.outlineScale = _scene.settings.outlineScale;
        _overlay->Render(scene, o->GetComponent<engine::Camera>(), width, height);
        if (o->aboveSortingOrder == std::numeric_limits<int>::max()) return;
        from = std::max(from, o->aboveSortingOrder + 1);
    }
    _ui.Draw(scene, width, height, from, std::numeric_limits<int>::max());
    add();
}

}  // namespace app
