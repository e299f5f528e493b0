// The base of every screen and popup: a drawing layer of its own, a panel that scales in and out,
// and a backdrop. The state machine (StateManager) shows and hides the layer and calls the hooks.
//
// Scene set-up: the state's object carries a Canvas (its layer) beside the state component; the
// panel and the backdrop are children. Init() is called by the state machine before first use.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

class GameState : public engine::Component {
public:
    /// scene: the panel that scales in and out; its anchors when Init() runs are its rest position.
    engine::ui::RectTransform* moveablePanel = nullptr;
    /// scene: the full-screen backdrop behind the panel.
    engine::ui::Image* background = nullptr;
    /// Seconds of the enter and exit animations (game time).
    float durationIn = 0.4f;
    float durationOut = 0.4f;

    /// Takes the state's layer and records the panel's rest anchors. Not virtual.
    void Init();

    // In the order every state overrides them.
    virtual void OnEnter(bool isAnim);
    virtual void OnExit(bool isAnim);
    virtual void GoBack();
    /// The device's back key while this state is on top: nothing, in every state of the game.
    virtual void OnKeyBack();

    /// The state's name: that of its scene object, compared exactly.
    const std::string& StateName() const { return name(); }
    engine::ui::Canvas* canvas() const { return _canvas; }
    /// Whether the layer is switched on (a state is visible only then).
    bool IsLayerVisible() const;
    void SetLayerVisible(bool visible);
    engine::Vec2 RestAnchorMin() const { return _anchorMin; }
    engine::Vec2 RestAnchorMax() const { return _anchorMax; }

protected:
    /// Puts the panel's anchors back to the recorded rest.
    void ResetPanelAnchors();

    engine::ui::Canvas* _canvas = nullptr;
    engine::Vec2 _anchorMin{0, 0};
    engine::Vec2 _anchorMax{1, 1};
    /// Used by screens that fade their whole content; taken from the state's object when present.
    engine::ui::CanvasGroup* _canvasGroup = nullptr;
};
