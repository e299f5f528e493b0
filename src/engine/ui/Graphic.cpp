#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::Awake()
{
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

Color Graphic::DrawColor() const
{
    Color c = _color;
    c.a *= CanvasGroup::AlphaOf(gameObject());
    return c;
}

bool Graphic::IsHitBy(Vec2 screen) const
{
    auto* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screen)) return false;
    Rect clip;
    return !RectMask::ClipRectFor(gameObject(), clip) || clip.Contains(screen);
}

}  // namespace engine::ui
