#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

RectTransform::Space WindowSpace()
{
    return {Rect{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)}, Mat4{}};
}

Vec2 Apply(const Mat4& m, Vec2 p) { return {m.m[0] * p.x + m.m[4] * p.y + m.m[12], m.m[1] * p.x + m.m[5] * p.y + m.m[13]}; }

/// Inverts the matrix's map of the z = 0 plane onto the screen.
bool Unapply(const Mat4& m, Vec2 screen, Vec2& out)
{
    float a = m.m[0], b = m.m[1], c = m.m[4], d = m.m[5];
    float det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12f)) return false;
    float dx = screen.x - m.m[12], dy = screen.y - m.m[13];
    out = {(d * dx - c * dy) / det, (a * dy - b * dx) / det};
    return true;
}

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

// [SECTION] Layout settings

Vec2 RectTransform::offsetMin() const { return _anchoredPosition - Mul(_sizeDelta, _pivot); }
Vec2 RectTransform::offsetMax() const { return _anchoredPosition + Mul(_sizeDelta, Vec2{1, 1} - _pivot); }

void RectTransform::SetOffsetMin(Vec2 v)
{
    Vec2 offset = v - offsetMin();
    _sizeDelta -= offset;
    _anchoredPosition += Mul(offset, Vec2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMax(Vec2 v)
{
    Vec2 offset = v - offsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Mul(offset, _pivot);
}

void RectTransform::Stretch()
{
    _anchorMin = {0, 0};
    _anchorMax = {1, 1};
    _anchoredPosition = {0, 0};
    _sizeDelta = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    Vec2 parent = ParentSpace().rect.size();
    if (axis == Axis::Horizontal)
        _sizeDelta.x = size - parent.x * (_anchorMax.x - _anchorMin.x);
    else
        _sizeDelta.y = size - parent.y * (_anchorMax.y - _anchorMin.y);
}

// [SECTION] Computed layout

RectTransform::Space RectTransform::SpaceOf(const GameObject* obj)
{
    for (const GameObject* g = obj; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr) {
        if (auto* rt = g->GetComponent<RectTransform>()) return rt->ComputeSpace();
        if (auto* c = g->GetComponent<Canvas>(); c && c->IsRootCanvas()) return {c->RootRect(), c->RootMatrix()};
    }
    return WindowSpace();
}

RectTransform::Space RectTransform::ParentSpace() const
{
    Transform* parent = transform().parent();
    return parent ? SpaceOf(parent->gameObject()) : WindowSpace();
}

RectTransform::Space RectTransform::ComputeSpace() const
{
    // A top-level canvas drives its own rectangle: the whole window.
    if (auto* c = GetComponent<Canvas>(); c && c->IsRootCanvas()) return {c->RootRect(), c->RootMatrix()};
    Space parent = ParentSpace();
    Vec2 span = _anchorMax - _anchorMin;
    Vec2 size = Mul(parent.rect.size(), span) + _sizeDelta;
    Rect own{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    Vec2 reference = parent.rect.min() + Mul(parent.rect.size(), _anchorMin + Mul(span, _pivot));
    Vec2 pos = reference + _anchoredPosition;
    const Transform& t = transform();
    return {own, parent.toScreen * Mat4::TRS({pos.x, pos.y, 0}, t.localRotation(), t.localScale())};
}

Rect RectTransform::rect() const { return ComputeSpace().rect; }

Vec2 RectTransform::localPosition() const
{
    Rect parent = ParentSpace().rect;
    Vec2 span = _anchorMax - _anchorMin;
    return parent.min() + Mul(parent.size(), _anchorMin + Mul(span, _pivot)) + _anchoredPosition;
}

Mat4 RectTransform::LocalToScreenMatrix() const { return ComputeSpace().toScreen; }

std::array<Vec2, 4> RectTransform::GetWorldCorners() const
{
    Space s = ComputeSpace();
    Vec2 mn = s.rect.min(), mx = s.rect.max();
    return {Apply(s.toScreen, mn), Apply(s.toScreen, {mn.x, mx.y}), Apply(s.toScreen, mx), Apply(s.toScreen, {mx.x, mn.y})};
}

Rect RectTransform::ScreenRect() const
{
    auto c = GetWorldCorners();
    Vec2 mn = c[0], mx = c[0];
    for (const Vec2& p : c) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::MinMax(mn, mx);
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const
{
    return Unapply(LocalToScreenMatrix(), screen, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const
{
    Space s = ComputeSpace();
    Vec2 local;
    return Unapply(s.toScreen, screen, local) && s.rect.Contains(local);
}

Vec2 RectTransform::screenPosition() const
{
    Mat4 m = LocalToScreenMatrix();
    return {m.m[12], m.m[13]};
}

void RectTransform::SetScreenPosition(Vec2 screen)
{
    Vec2 target;
    if (!Unapply(ParentSpace().toScreen, screen, target)) return;  // the parent is squashed flat
    _anchoredPosition += target - localPosition();
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

}  // namespace engine::ui
