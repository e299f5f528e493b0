// The short countdown before an in-level interstitial ("StateAdbreak"): a bar fills over a second,
// then the popup closes and the interstitial shows; its outcome goes to `callback` when one is set,
// else to the board (GameManager::OnAdBreakEnd), which resumes play.
#pragma once

#include <functional>

#include "screens/GameState.h"

namespace engine::ui {
class Image;
}

class StateAdbreak : public GameState {
public:
    /// Seconds the bar takes to fill, after the popup's entry.
    static constexpr float FILL_SECONDS = 1.0f;

    /// Set by whoever opens the popup to hear whether the interstitial was shown; taken on use.
    static std::function<void(bool)> callback;

    /// scene: the countdown bar (a filled image).
    engine::ui::Image* Fill = nullptr;

    void OnEnter(bool isAnim) override;
    void OnExit(bool isAnim) override;
    void GoBack() override;
    void OnKeyBack() override;

private:
    void OnFillComplete();
};
