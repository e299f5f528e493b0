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

}  // namespace engine::ui
