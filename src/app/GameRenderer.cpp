#include "app/GameRenderer.h"

#include <algorithm>

#include "engine/core/Input.h"

namespace app {

bool GameRenderer::Init() { return _scene.Init(); }

void GameRenderer::Render(int width, int height)
{
    // The look is tuned at 540×960; a larger window keeps the outline as thick to the eye.
    _scene.settings.outlineScale = std::clamp(static_cast<float>(std::min(width, height)) / 540.0f, 1.0f, 3.0f);
    _scene.Render(width, height);
}

}  // namespace app
