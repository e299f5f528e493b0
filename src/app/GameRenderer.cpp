#include "app/GameRenderer.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"

namespace app {

GameRenderer::~GameRenderer() { _ui.Shutdown(); }

bool GameRenderer::Init()
{
    bool scene = _scene.Init();
    bool ui = _ui.Init();
    _scene.uiPass = [this](int width, int height) {
        if (engine::Scene* s = engine::Scene::ActivePtr()) _ui.Draw(*s, width, height);
    };
    return scene && ui;
}

void GameRenderer::Render(int width, int height)
{
    // The look is tuned at 540×960; a larger window keeps the outline as thick to the eye.
    _scene.settings.outlineScale = std::clamp(static_cast<float>(std::min(width, height)) / 540.0f, 1.0f, 3.0f);
    _scene.Render(width, height);
}

}  // namespace app
