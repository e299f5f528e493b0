#include "engine/ui/UIEventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {
namespace {

std::vector<UIEventSystem*> g_enabled;  // in order of enabling; the last is current

GameObject* ParentOf(GameObject* g) { return g->transform().parent() ? g->transform().parent()->gameObject() : nullptr; }

template <class I>
bool HasHandler(GameObject* g)
{
    for (I* h : g->GetComponents<I>())
        if (auto* c = dynamic_cast<Component*>(h); c && c->IsActiveAndEnabled()) return true;
    return false;
}

/// The first object at or above `start` with an active, enabled handler of kind I.
template <class I>
GameObject* FindHandler(GameObject* start)
{
    for (GameObject* g = start; g; g = ParentOf(g))
        if (HasHandler<I>(g)) return g;
    return nullptr;
}

bool IsInteractable(GameObject* obj)
{
    if (auto* s = obj->GetComponent<Selectable>()) return s->IsInteractable();
    return CanvasGroup::AllowsInteraction(obj);
}

/// Calls every active, enabled handler of kind I on `obj` (not its parents).
template <class I>
void Execute(GameObject* obj, PointerEventData data, void (I::*method)(PointerEventData&))
{
    if (!obj) return;
    data.interactable = IsInteractable(obj);
    for (I* h : obj->GetComponents<I>())
        if (auto* c = dynamic_cast<Component*>(h); c && c->IsActiveAndEnabled()) (h->*method)(data);
}

}  // namespace

// [SECTION] Registration

UIEventSystem* UIEventSystem::Current() { return g_enabled.empty() ? nullptr : g_enabled.back(); }

void UIEventSystem::ProcessCurrent()
{
    if (auto* es = Current()) es->Process();
}

void UIEventSystem::OnEnable() { g_enabled.push_back(this); }

void UIEventSystem::OnDisable()
{
    std::erase(g_enabled, this);
    // Quietly: this also runs while the scene is torn down, when handlers must not be called.
    _press = nullptr;
    _drag = nullptr;
    _hover = nullptr;
    _pressActive = _dragging = _eligibleForClick = false;
}

// [SECTION] Hit testing

Graphic* UIEventSystem::Raycast(const Scene& scene, Vec2 screen)
{
    const auto& layers = Canvas::CachedLayers(scene);
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        for (auto g = layer->graphics.rbegin(); g != layer->graphics.rend(); ++g)
            if ((*g)->raycastTarget && (*g)->IsActiveAndEnabled() && CanvasGroup::AllowsRaycasts((*g)->gameObject()) &&
                (*g)->IsHitBy(screen))
                return *g;
    return nullptr;
}

// [SECTION] Pointer events

void UIEventSystem::Process()
{
    Input& in = Input::Current();
    const bool down = in.PointerDown(), up = in.PointerUp();
    if (!down && !up && !_pressActive) return;  // no press, nothing to tell: touches have no hover
    _position = in.PointerPosition();
    Graphic* g = Raycast(*gameObject()->scene(), _position);
    GameObject* hit = g ? g->gameObject() : nullptr;

    if (down) {
        if (_pressActive) CancelPress();  // a release never reported: end the old press first
        Press(hit);
    } else if (_pressActive) {
        Move(hit);
    }
    if (up && _pressActive) Release(hit);
    if (_pressActive && !up && !in.PointerHeld()) CancelPress();
    _lastPosition = _position;
}

PointerEventData UIEventSystem::MakeData(GameObject* hit) const
{
    PointerEventData d;
    d.position = _position;
    d.pressPosition = _pressPosition;
    d.delta = _position - _lastPosition;
    d.hit = hit;
    d.pointerPress = _press.Get();
    d.dragging = _dragging;
    return d;
}

void UIEventSystem::Press(GameObject* hit)
{
    // Any graphic under the press, a handler or not (a panel, the shield), keeps it from the board.
    Input::Current().SetPointerOverUI(hit != nullptr);
    _pressActive = true;
    _eligibleForClick = true;
    _dragging = false;
    _pressPosition = _lastPosition = _position;
    UpdateHover(hit);

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    _press = press ? press : FindHandler<IPointerClickHandler>(hit);
    if (press) Execute(press, MakeData(hit), &IPointerDownHandler::OnPointerDown);
    _drag = FindHandler<IDragHandler>(hit);
    if (GameObject* drag = _drag.Get()) Execute(drag, MakeData(hit), &IDragHandler::OnInitializePotentialDrag);
}

void UIEventSystem::Move(GameObject* hit)
{
    UpdateHover(hit);
    GameObject* drag = _drag.Get();
    if (!drag) return;
    if (!_dragging && Vec2::Distance(_position, _pressPosition) >= dragThreshold) {
        _dragging = true;
        _eligibleForClick = false;  // a drag is never a click
        Execute(drag, MakeData(hit), &IDragHandler::OnBeginDrag);
        // The drag takes the press over: a button under a scrolled list lets go.
        GameObject* press = _press.Get();
        if (press && press != drag) {
            Execute(press, MakeData(hit), &IPointerUpHandler::OnPointerUp);
            _press = nullptr;
        }
    }
    if (_dragging && _position != _lastPosition) Execute(drag, MakeData(hit), &IDragHandler::OnDrag);
}

void UIEventSystem::Release(GameObject* hit)
{
    GameObject* press = _press.Get();
    if (press) Execute(press, MakeData(hit), &IPointerUpHandler::OnPointerUp);
    if (press && _eligibleForClick && FindHandler<IPointerClickHandler>(hit) == press)
        Execute(press, MakeData(hit), &IPointerClickHandler::OnPointerClick);
    if (_dragging)
        if (GameObject* drag = _drag.Get()) Execute(drag, MakeData(hit), &IDragHandler::OnEndDrag);
    UpdateHover(nullptr);
    _press = nullptr;
    _drag = nullptr;
    _pressActive = _dragging = _eligibleForClick = false;
}

void UIEventSystem::CancelPress()
{
    _eligibleForClick = false;
    Release(nullptr);
}

void UIEventSystem::UpdateHover(GameObject* hit)
{
    GameObject* target = nullptr;
    for (GameObject* g = hit; g && !target; g = ParentOf(g))
        if (HasHandler<IPointerEnterHandler>(g) || HasHandler<IPointerExitHandler>(g)) target = g;
    GameObject* old = _hover.Get();
    if (target == old) return;
    _hover = target;
    if (old) Execute(old, MakeData(hit), &IPointerExitHandler::OnPointerExit);
    if (target) Execute(target, MakeData(hit), &IPointerEnterHandler::OnPointerEnter);
}

}  // namespace engine::ui
