#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

bool Selectable::IsInteractable() const { return interactable && _groups.AllowsInteraction(gameObject()); }

void Selectable::RefreshState()
{
    SelectionState s = !IsInteractable()                   ? SelectionState::Disabled
                       : (_pointerDown && _pointerInside) ? SelectionState::Pressed
                                                          : SelectionState::Normal;
    if (s == _state) return;
    _state = s;
    DoStateTransition(s);
}

void Selectable::OnPointerDown(PointerEventData& e)
{
    if (IsInteractable()) _pointerDown = true;
    RefreshState();
    onPointerDown.Invoke(e);
}

void Selectable::OnPointerUp(PointerEventData& e)
{
    _pointerDown = false;
    RefreshState();
    onPointerUp.Invoke(e);
}

void Selectable::OnPointerEnter(PointerEventData& e)
{
    _pointerInside = true;
    RefreshState();
    onPointerEnter.Invoke(e);
}

void Selectable::OnPointerExit(PointerEventData& e)
{
    _pointerInside = false;
    RefreshState();
    onPointerExit.Invoke(e);
}

void Selectable::OnDisable()
{
    _pointerDown = _pointerInside = false;
    if (_state == SelectionState::Normal) return;
    _state = SelectionState::Normal;
    DoStateTransition(_state);
}

}  // namespace engine::ui
