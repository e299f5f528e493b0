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

bool CanvasGroupChain::AllowsInteraction(const GameObject* obj)
{
    const auto epoch = CanvasGroup::Epoch();
    if (obj != _obj || epoch != _epoch) {
        _obj = obj;
        _epoch = epoch;
        _groups.clear();
        for (const GameObject* g = obj; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
            for (const auto& c : g->components())
                if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) _groups.push_back(cg);
    }
    // Kept through a destruction's request until the group is gone; skipped meanwhile, as the
    // walk skips it.
    for (const CanvasGroup* g : _groups)
        if (!g->destroyRequested() && g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace engine::ui
