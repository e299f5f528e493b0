#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

constexpr float EPS = 0.001f;

}  // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport : GetComponent<RectTransform>(); }

bool ScrollRect::Ready() const { return content && View(); }

void ScrollRect::GetBounds(Bounds& c, Bounds& v) const
{
    RectTransform* view = View();
    Rect vr = view->rect();
    v = {vr.min(), vr.max()};
    c = v;
    bool first = true;
    for (Vec2 corner : content->GetWorldCorners()) {
        Vec2 p;
        if (!view->ScreenPointToLocalPoint(corner, p)) {
            c = v;  // a squashed viewport: treat the content as fitting exactly
            return;
        }
        if (first) {
            c = {p, p};
            first = false;
        }
        c.min = {std::min(c.min.x, p.x), std::min(c.min.y, p.y)};
        c.max = {std::max(c.max.x, p.x), std::max(c.max.y, p.y)};
    }
    // Content shorter than the viewport cannot scroll: widen it to the viewport about its pivot,
    // so the clamp holds it where its pivot puts it.
    Vec2 pivot = content->pivot();
    for (int a = 0; a < 2; ++a) {
        float excess = (At(v.max, a) - At(v.min, a)) - (At(c.max, a) - At(c.min, a));
        if (excess > 0) {
            At(c.min, a) -= excess * At(pivot, a);
            At(c.max, a) += excess * (1 - At(pivot, a));
        }
    }
}

Vec2 ScrollRect::ClampOffset(Vec2 delta) const
{
    Bounds c, v;
    GetBounds(c, v);
    Vec2 offset;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        float minOffset = At(v.min, a) - (At(c.min, a) + At(delta, a));  // < 0: a gap below / left
        float maxOffset = At(v.max, a) - (At(c.max, a) + At(delta, a));  // > 0: a gap above / right
        if (minOffset < -EPS)
            At(offset, a) = minOffset;
        else if (maxOffset > EPS)
            At(offset, a) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p)
{
    if (p == content->anchoredPosition()) return;
    content->SetAnchoredPosition(p);
    onValueChanged.Invoke(p);
}

// [SECTION] Dragging

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e)
{
    if (!Ready()) return;
    // From where the drag begins, not where the press was: the threshold's travel is no jump.
    if (!View()->ScreenPointToLocalPoint(e.position, _pointerStart)) return;
    _contentStart = content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e)
{
    if (!_dragging || !Ready()) return;
    Vec2 local;
    if (!View()->ScreenPointToLocalPoint(e.position, local)) return;
    Vec2 current = content->anchoredPosition();
    Vec2 pos = _contentStart + (local - _pointerStart);
    if (!horizontal) pos.x = current.x;
    if (!vertical) pos.y = current.y;
    pos += ClampOffset(pos - current);
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData& e) { _dragging = false; }

void ScrollRect::OnDisable()
{
    _dragging = false;
    _velocity = {};
}

// [SECTION] Gliding and keeping within bounds

void ScrollRect::LateUpdate()
{
    if (!Ready()) return;
    const float dt = Time::Current().unscaledDeltaTime;
    Vec2 pos = content->anchoredPosition();
    if (!_dragging) {
        for (int a = 0; a < 2; ++a) {
            float& v = At(_velocity, a);
            if (!inertia || !(a == 0 ? horizontal : vertical)) {
                v = 0;
                continue;
            }
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < 1) v = 0;
            At(pos, a) += v * dt;
        }
        // Also pulls the content back when it shrank or the viewport grew since the last frame.
        Vec2 offset = ClampOffset(pos - content->anchoredPosition());
        if (offset.x != 0) _velocity.x = 0;
        if (offset.y != 0) _velocity.y = 0;
        SetContentPosition(pos + offset);
    } else if (inertia && dt > 0) {
        Vec2 followed = (pos - _prevPosition) / dt;
        _velocity = Vec2::Lerp(_velocity, followed, std::min(dt * 10, 1.0f));
    }
    _prevPosition = content->anchoredPosition();
}

// [SECTION] Normalized position

Vec2 ScrollRect::normalizedPosition() const
{
    if (!Ready()) return {};
    Bounds c, v;
    GetBounds(c, v);
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        float cs = At(c.max, a) - At(c.min, a), vs = At(v.max, a) - At(v.min, a);
        if (cs - vs <= EPS)
            At(out, a) = At(v.min, a) - At(c.min, a) > EPS ? 1.0f : 0.0f;
        else
            At(out, a) = (At(v.min, a) - At(c.min, a)) / (cs - vs);
    }
    return out;
}

void ScrollRect::SetNormalizedAxis(int axis, float value)
{
    if (!Ready() || !std::isfinite(value)) return;
    Bounds c, v;
    GetBounds(c, v);
    float cs = At(c.max, axis) - At(c.min, axis), vs = At(v.max, axis) - At(v.min, axis);
    if (cs - vs <= EPS) return;  // nothing to scroll
    float newMin = At(v.min, axis) - Clamp01(value) * (cs - vs);
    float delta = newMin - At(c.min, axis);
    if (std::fabs(delta) <= EPS) return;
    Vec2 pos = content->anchoredPosition();
    At(pos, axis) += delta;
    SetContentPosition(pos);
    _velocity = {};
}

void ScrollRect::SetNormalizedPosition(Vec2 p)
{
    SetNormalizedAxis(0, p.x);
    SetNormalizedAxis(1, p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(1, v); }

}  // namespace engine::ui
