#include "framework/UIChangeAdapterController.h"

#include "engine/core/Log.h"

namespace AFramework {

void UIChangeAdapterController::Start() { Gather(); }

void UIChangeAdapterController::Gather()
{
    if (_gathered) return;
    _gathered = true;
    for (engine::GameObject* go : adapters) {
        IuIChangeAdapter* adapter = nullptr;
        if (go)
            for (IuIChangeAdapter* a : go->GetComponents<IuIChangeAdapter>())
                if (a != this) {  // never itself, which would call itself for ever
                    adapter = a;
                    break;
                }
        if (!adapter) {
            engine::Log::Warning(engine::Log::Format("UIChangeAdapterController on '", name(), "': '",
                                                     go ? go->name() : std::string("(none)"),
                                                     "' has no adapter; skipped"));
            continue;
        }
        _adapters.push_back(adapter);
        _lives.push_back(dynamic_cast<engine::Component*>(adapter)->Token());
    }
}

const std::vector<IuIChangeAdapter*>& UIChangeAdapterController::Adapters()
{
    Gather();
    return _adapters;
}

void UIChangeAdapterController::OnBecomeVisible()
{
    Gather();
    for (size_t i = 0; i < _adapters.size(); ++i)
        if (!_lives[i].expired()) _adapters[i]->OnBecomeVisible();
}

void UIChangeAdapterController::OnBecomeInvisible()
{
    Gather();
    for (size_t i = 0; i < _adapters.size(); ++i)
        if (!_lives[i].expired()) _adapters[i]->OnBecomeInvisible();
}

}  // namespace AFramework
