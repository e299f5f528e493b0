#include "framework/UIShiny.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ExtensionMethods.h"

namespace AFramework {

void UIShiny::Awake()
{
    if (auto* g = GetComponent<engine::ui::Graphic>()) ExtensionMethods::SetAlpha(g, 0);
}

void UIShiny::Play(float duration)
{
    auto* g = GetComponent<engine::ui::Graphic>();
    auto* rt = GetComponent<engine::ui::RectTransform>();
    if (!g || !rt) {
        engine::Log::Warning(engine::Log::Format("UIShiny on '", name(), "' has no graphic to shine"));
        return;
    }
    using namespace engine::tween;
    _sweep.Kill();
    ExtensionMethods::SetAlpha(g, 0);
    rt->SetAnchoredPosition(from);
    const float half = duration * 0.5f;
    _sweep = DOTween::Sequence();
    _sweep.Append(DOAnchorPos(*rt, to, duration).SetEase(Ease::InOutSine))
        .Insert(0, DOFade(*g, peakAlpha, half).SetEase(Ease::OutSine))
        .Insert(half, DOFade(*g, 0, half).SetEase(Ease::InSine))
        .SetLink(this);
}

bool UIShiny::IsPlaying() const { return _sweep.IsActive() && !_sweep.IsComplete(); }

}  // namespace AFramework
