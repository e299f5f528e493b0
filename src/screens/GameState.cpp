#include "screens/GameState.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ExtensionMethods.h"

using engine::tween::Ease;

namespace {
// The scale a panel starts its entry from and ends its exit at.
constexpr float PANEL_SMALL_SCALE = 0.9f;
// Backdrops are almost opaque while a state is on screen.
constexpr float BACKGROUND_ALPHA = 0.98f;
}  // namespace

void GameState::Init()
{
    _canvas = GetComponent<engine::ui::Canvas>();
    if (!_canvas) engine::Log::Error("State " + name() + " has no layer (Canvas) on its object");
    if (!_canvasGroup) _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    if (moveablePanel) {
        _anchorMin = moveablePanel->anchorMin();
        _anchorMax = moveablePanel->anchorMax();
    }
}

bool GameState::IsLayerVisible() const { return _canvas && _canvas->enabled(); }

void GameState::SetLayerVisible(bool visible)
{
    if (_canvas) _canvas->SetEnabled(visible);
}

void GameState::ResetPanelAnchors()
{
    if (moveablePanel) moveablePanel->SetAnchors(_anchorMin, _anchorMax);
}

void GameState::OnEnter(bool isAnim)
{
    if (!isAnim) {
        ResetPanelAnchors();
        return;
    }
    if (background) AFramework::ExtensionMethods::SetAlpha(background, BACKGROUND_ALPHA);
    if (!moveablePanel) return;
    AFramework::ExtensionMethods::KillTweens(moveablePanel);
    moveablePanel->transform().SetLocalScale({PANEL_SMALL_SCALE, PANEL_SMALL_SCALE, PANEL_SMALL_SCALE});
    engine::tween::DOScale(moveablePanel->transform(), 1.0f, durationIn);
}

void GameState::OnExit(bool isAnim)
{
    if (!isAnim) {
        ResetPanelAnchors();
        return;
    }
    if (!moveablePanel) {
        // Nothing to shrink: the layer goes at once.
        SetLayerVisible(false);
        return;
    }
    AFramework::ExtensionMethods::KillTweens(moveablePanel);
    engine::WeakRef<engine::ui::Canvas> layer = _canvas;
    engine::tween::DOScale(moveablePanel->transform(), PANEL_SMALL_SCALE, durationOut).OnComplete([layer] {
        if (auto* c = layer.Get()) c->SetEnabled(false);
    });
}

void GameState::GoBack()
{
    AFramework::ExtensionMethods::GoBack(moveablePanel, _anchorMin, _anchorMax, 0.3f, Ease::OutBack);
}

void GameState::OnKeyBack() {}
