// The splash scene's loader: loads the main scene in the background and lets it take over once
// the remote configuration has been read (after just over 2 s) or in any case after just over 4 s,
// but never while the first-splash panel is up.
#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine {
struct AsyncOperation;
}

class SceneLoader : public engine::Component {
public:
    /// scene: the panel shown on the very first start, closed by its accept button.
    engine::GameObject* firstSplashPanel = nullptr;
    /// Real seconds since the load began.
    float timer = 0;
    /// Counting; cleared once the main scene may activate.
    bool tick = true;

    /// Earliest hand-over once the remote values are in, and the latest in any case (real seconds).
    static constexpr float MIN_SPLASH_SECONDS = 2;
    static constexpr float MAX_SPLASH_SECONDS = 4;

    /// The first-splash panel's button: remembers the panel was seen and closes it.
    void AcceptClicked();
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return _operation; }

    void OnEnable() override;
    void Update() override;

private:
    std::shared_ptr<engine::AsyncOperation> _operation;
    bool _loadStarted = false;
};
