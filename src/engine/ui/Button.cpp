#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData& e)
{
    // A click on a button that does not take clicks is dropped; its pointer-down has already
    // reached the listeners with e.interactable false, for the "declined" answer.
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine::ui
