// The game's scenes by build index, as scene files would describe them: which objects exist, with
// which components, fields and wiring.
#pragma once

#include <functional>

namespace engine {
class Scene;
}

namespace scenes {

/// Registers the first scene (0), the splash scene (1) and the main scene (3) with the engine's
/// scene manager and connects the framework to the player's settings. Safe to call more than once.
void RegisterGameScenes();

/// Run once, just before the main scene is first built: by then the remote values are in (or the
/// splash has given up waiting for them). Tools that shape the stored progress from the level
/// tables (a profile at level N) do it here, so the tables are the remote ones.
inline std::function<void()> beforeMainScene;

void BuildFirstScene(engine::Scene& scene);
void BuildSplashScene(engine::Scene& scene);
void BuildMainScene(engine::Scene& scene);

}  // namespace scenes
