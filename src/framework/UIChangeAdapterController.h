// Passes a screen's "became visible / invisible" on to the adapters of the elements it lists, in
// list order. The home screen and the pre-level screen call it when they are entered and left.
//
// Scene set-up: fill `adapters` with the objects whose component implements IuIChangeAdapter.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "framework/IuIChangeAdapter.h"

namespace AFramework {

class UIChangeAdapterController : public engine::Component, public IuIChangeAdapter {
public:
    /// scene: the objects carrying an adapter.
    std::vector<engine::GameObject*> adapters;

    /// Gathers the adapters (once; also done by the first call if the screen calls before).
    void Start() override;
    void OnBecomeVisible() override;
    void OnBecomeInvisible() override;

    /// The adapters found, in the order of `adapters`.
    const std::vector<IuIChangeAdapter*>& Adapters();

private:
    void Gather();
    bool _gathered = false;
    std::vector<IuIChangeAdapter*> _adapters;
    std::vector<engine::LifeToken> _lives;  // one per adapter: a destroyed one is skipped
};

}  // namespace AFramework
