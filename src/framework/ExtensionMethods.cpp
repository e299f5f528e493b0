#include "framework/ExtensionMethods.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/VemoraLibs/SpriteRenderer.h"

namespace AFramework {

using engine::Vec2;
using engine::tween::Ease;
using engine::tween::EaseFunction;
using engine::ui::RectTransform;

namespace {

bool Present(const void* p, const char* what)
{
    if (p) return true;
    engine::Log::Warning(std::string("ExtensionMethods.") + what + ": no target given");
    return false;
}

template <class T>
void ApplyEase(T& tween, Ease ease, const EaseFunction& curve)
{
    if (curve)
        tween.SetEase(curve);
    else
        tween.SetEase(ease);
}

/// Both anchors to (min, max) on real time; `callback` rides on the max anchor's tween.
void TweenAnchors(RectTransform& rect, Vec2 toMin, Vec2 toMax, float duration, float delay, Ease ease,
                  const EaseFunction& curve, std::function<void()> callback)
{
    auto a = engine::tween::DOAnchorMin(rect, toMin, duration).SetDelay(delay).SetUpdate(true);
    ApplyEase(a, ease, curve);
    auto b = engine::tween::DOAnchorMax(rect, toMax, duration).SetDelay(delay).SetUpdate(true);
    ApplyEase(b, ease, curve);
    if (callback) b.OnComplete(std::move(callback));
}

}  // namespace

void ExtensionMethods::OffsetAnchors(eDirection direction, float off, Vec2& anchorMin, Vec2& anchorMax)
{
    Vec2 d;
    switch (direction) {
    case eDirection::Left: d = {-off, 0}; break;
    case eDirection::Right: d = {off, 0}; break;
    case eDirection::Top: d = {0, off}; break;
    case eDirection::Bottom: d = {0, -off}; break;
    }
    anchorMin = anchorMin + d;
    anchorMax = anchorMax + d;
}

void ExtensionMethods::KillTweens(RectTransform* rect)
{
    if (!rect) return;
    engine::tween::DOKill(*rect);
    engine::tween::DOKill(rect->transform());
}

void ExtensionMethods::Show(RectTransform* rect, eDirection direction, Vec2 posMin, Vec2 posMax,
                            std::function<void()> callback, EaseFunction curve, Ease ease, float duration, float delay)
{
    if (!Present(rect, "Show")) return;
    rect->gameObject()->SetActive(true);
    rect->transform().SetLocalScale({1, 1, 1});
    KillTweens(rect);
    Vec2 startMin = posMin, startMax = posMax;
    OffsetAnchors(direction, offset, startMin, startMax);
    rect->SetAnchors(startMin, startMax);
    TweenAnchors(*rect, posMin, posMax, duration, delay, ease, curve, std::move(callback));
}

void ExtensionMethods::Hide(RectTransform* rect, eDirection direction, Vec2 posMin, Vec2 posMax,
                            std::function<void()> callback, Ease ease, EaseFunction curve, float delay, float duration)
{
    if (!Present(rect, "Hide")) return;
    KillTweens(rect);
    rect->SetAnchors(posMin, posMax);
    Vec2 endMin = posMin, endMax = posMax;
    OffsetAnchors(direction, offset, endMin, endMax);
    TweenAnchors(*rect, endMin, endMax, duration, delay, ease, curve, std::move(callback));
}

void ExtensionMethods::HideNoAnim(RectTransform* rect, eDirection direction, Vec2 posMin, Vec2 posMax)
{
    if (!Present(rect, "HideNoAnim")) return;
    KillTweens(rect);
    OffsetAnchors(direction, offset, posMin, posMax);
    rect->SetAnchors(posMin, posMax);
}

void ExtensionMethods::GoBack(RectTransform* rect, Vec2 posMin, Vec2 posMax, float duration, Ease ease)
{
    if (!Present(rect, "GoBack")) return;
    TweenAnchors(*rect, posMin, posMax, duration, 0, ease, {}, {});
}

void ExtensionMethods::MoveAlitte(RectTransform* rect, eDirection direction, Vec2 posMin, Vec2 posMax, float duration,
                                  Ease ease, float off, EaseFunction curve)
{
    if (!Present(rect, "MoveAlitte")) return;
    OffsetAnchors(direction, off, posMin, posMax);
    TweenAnchors(*rect, posMin, posMax, duration, 0, ease, curve, {});
}

// 2/15 s: eight frames at 60 frames per second, the pop the studio's widgets use.
constexpr float SCALE_POP_DURATION = 0.13333334f;
constexpr float FADE_DURATION = 0.4f;

void ExtensionMethods::ShowByScale(RectTransform* rect, float delay)
{
    if (!Present(rect, "ShowByScale")) return;
    rect->gameObject()->SetActive(true);
    engine::tween::DOScale(rect->transform(), 1.0f, SCALE_POP_DURATION).SetDelay(delay).SetUpdate(true);
}

void ExtensionMethods::HideByScale(RectTransform* rect, float delay)
{
    if (!Present(rect, "HideByScale")) return;
    engine::GameObject* go = rect->gameObject();
    engine::tween::DOScale(rect->transform(), 0.0f, SCALE_POP_DURATION)
        .SetDelay(delay)
        .SetUpdate(true)
        .OnComplete([go] { go->SetActive(false); });
}

void ExtensionMethods::ShowByFade(engine::ui::Graphic* graphic, float delay)
{
    if (!Present(graphic, "ShowByFade")) return;
    graphic->gameObject()->SetActive(true);
    SetAlpha(graphic, 0);
    engine::tween::DOFade(*graphic, 1.0f, FADE_DURATION).SetDelay(delay).SetUpdate(true);
}

void ExtensionMethods::HideByFade(engine::ui::Graphic* graphic, float delay)
{
    if (!Present(graphic, "HideByFade")) return;
    SetAlpha(graphic, 1);
    engine::GameObject* go = graphic->gameObject();
    engine::tween::DOFade(*graphic, 0.0f, FADE_DURATION)
        .SetDelay(delay)
        .SetUpdate(true)
        .OnComplete([go] { go->SetActive(false); });
}

void ExtensionMethods::SetAlpha(engine::ui::Graphic* graphic, float alpha)
{
    if (!Present(graphic, "SetAlpha")) return;
    engine::Color c = graphic->color();
    c.a = alpha;
    graphic->SetColor(c);
}

void ExtensionMethods::SetAlpha(VemoraLibs::SpriteRenderer* sprite, float alpha)
{
    if (!Present(sprite, "SetAlpha")) return;
    sprite->color.a = alpha;
}

void ExtensionMethods::SetColorWithOutAlpha(engine::ui::Graphic* graphic, engine::Color color)
{
    if (!Present(graphic, "SetColorWithOutAlpha")) return;
    color.a = graphic->color().a;
    graphic->SetColor(color);
}

void ExtensionMethods::SetColorWithOutAlpha(VemoraLibs::SpriteRenderer* sprite, engine::Color color)
{
    if (!Present(sprite, "SetColorWithOutAlpha")) return;
    color.a = sprite->color.a;
    sprite->color = color;
}

void ExtensionMethods::UpdateAnchorPosY(RectTransform* rect, float y)
{
    if (!Present(rect, "UpdateAnchorPosY")) return;
    Vec2 p = rect->anchoredPosition();
    p.y -= y;
    rect->SetAnchoredPosition(p);
}

std::mt19937& ExtensionMethods::rng()
{
    static std::mt19937 generator(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace AFramework
