// Scenes by build index. A scene is a builder function that creates its objects; loading one
// destroys every object not kept alive (DontDestroyOnLoad) and runs the builder, at the end of the
// frame in which the load becomes due.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;

/// A background load: progress climbs to 0.9 over a few frames, then waits for
/// allowSceneActivation before the scene replaces the current one.
struct AsyncOperation {
    int sceneIndex = -1;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    Event<> completed;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Scene& scene) : _scene(scene) {}
    static SceneManager& Current();
    static void SetCurrent(SceneManager* m);

    /// The game's scenes; shared by every engine of the process.
    static void Register(int index, std::string name, Builder builder);
    static bool IsRegistered(int index);

    /// Loads at the end of this frame.
    void LoadScene(int index);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    int ActiveSceneIndex() const { return _activeIndex; }
    std::string ActiveSceneName() const;

    /// End-of-frame step (the engine's frame function): advances background loads and carries out
    /// the one that is due.
    void EndOfFrame();

    /// Frames a background load takes to reach 0.9.
    int loadFrames = 3;

private:
    void Activate(int index);
    Scene& _scene;
    int _activeIndex = -1;
    int _pendingIndex = -1;
    std::vector<std::pair<std::shared_ptr<AsyncOperation>, int>> _async;  // operation, frames spent
};

}  // namespace engine
