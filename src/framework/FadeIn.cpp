#include "framework/FadeIn.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "framework/ExtensionMethods.h"

namespace AFramework {

engine::ui::Graphic* FadeIn::Image()
{
    if (!image) image = GetComponent<engine::ui::Graphic>();
    return image;
}

void FadeIn::Awake()
{
    if (engine::ui::Graphic* g = Image()) ExtensionMethods::SetAlpha(g, 0);
}

void FadeIn::OnEnable()
{
    engine::ui::Graphic* g = Image();
    if (!g) return;
    _fade.Kill();
    _fade = engine::tween::DOFade(*g, endValue, fadeInTime);
}

void FadeIn::OnDisable()
{
    _fade.Kill();
    if (engine::ui::Graphic* g = Image()) ExtensionMethods::SetAlpha(g, 0);
}

}  // namespace AFramework
