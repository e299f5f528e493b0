#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

template <class F>
void ForEachGroup(const GameObject* obj, F&& f)
{
    for (const GameObject* g = obj; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
        for (auto* cg : g->GetComponents<CanvasGroup>())
            if (cg->enabled() && !f(*cg)) return;
}

}  // namespace

void CanvasGroup::SetAlpha(float a)
{
    if (!std::isfinite(a)) {
        Log::Warning(Log::Format("CanvasGroup '", name(), "': alpha ", a, " refused"));
        return;
    }
    _alpha = Clamp01(a);
}

float CanvasGroup::AlphaOf(const GameObject* obj)
{
    float a = 1;
    ForEachGroup(obj, [&](const CanvasGroup& g) { a *= g.alpha(); return true; });
    return a;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* obj)
{
    bool ok = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { ok = g.blocksRaycasts; return ok; });
    return ok;
}

bool CanvasGroup::AllowsInteraction(const GameObject* obj)
{
    bool ok = true;
    ForEachGroup(obj, [&](const CanvasGroup& g) { ok = g.interactable; return ok; });
    return ok;
}

namespace {

const GameObject* ParentOf(const GameObject* g)
{
    const Transform* p = g->transform().parent();
    return p ? p->gameObject() : nullptr;
}

}  // namespace

bool CanvasGroupChain::Holds(const GameObject* obj) const
{
    if (_line.empty() || _epoch != CanvasGroup::Epoch()) return false;
    size_t i = 0;
    for (const GameObject* g = obj; g; g = ParentOf(g), ++i)
        if (i >= _line.size() || _line[i] != g) return false;
    return i == _line.size();
}

bool CanvasGroupChain::AllowsInteraction(const GameObject* obj)
{
    if (!Holds(obj)) {
        _epoch = CanvasGroup::Epoch();
        _line.clear();
        _groups.clear();
        for (const GameObject* g = obj; g; g = ParentOf(g)) {
            _line.push_back(g);
            for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) _groups.push_back(cg);
        }
    }
    // A group whose destruction was asked for after this look stays listed until it is gone;
    // it no longer counts, as for the walk.
    for (const CanvasGroup* g : _groups)
        if (!g->destroyRequested() && g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine::ui
