// A pressable element: takes the pointer's down, up, enter and exit, keeps a press state for the
// pressed look, and tells listeners. Its interactable flag and the groups above it decide whether
// it accepts presses; events still arrive when it does not, flagged, so a game can answer them.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

/// The look a pressable element should show. There is no hover state: touches have no hover.
enum class SelectionState { Normal, Pressed, Disabled };

class Selectable : public Cloneable<Selectable>,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    Selectable() = default;
    /// Settings only: a copy starts with no listeners (their captures belong to the original).
    Selectable(const Selectable& o) : Cloneable(o), interactable(o.interactable) {}

    bool interactable = true;
    /// Its own flag and every group above it allow interaction.
    bool IsInteractable() const;
    SelectionState currentState() const { return _state; }

    /// Every pointer event that reaches the element, interactable or not (see e.interactable).
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onPointerEnter;
    Event<const PointerEventData&> onPointerExit;
    /// The pressed look's hook: fired when currentState() changes.
    Event<SelectionState> onStateChanged;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void OnEnable() override { RefreshState(); }
    void OnDisable() override;
    /// Picks up interactable changes made during the frame, before it is drawn.
    void LateUpdate() override { RefreshState(); }

protected:
    /// Called on each change of state; the default tells onStateChanged.
    virtual void DoStateTransition(SelectionState state) { onStateChanged.Invoke(state); }
    void RefreshState();

private:
    mutable CanvasGroupChain _groups;  // IsInteractable is asked every frame
    bool _pointerDown = false;    // pressed while interactable and not yet released
    bool _pointerInside = false;
    SelectionState _state = SelectionState::Normal;
};

}  // namespace engine::ui
