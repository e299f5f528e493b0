// The combo meter of the in-level screen: every removed pair raises the index and refills a bar
// that drains faster the higher the index; an empty bar drops the combo back to 1.
//
// Scene set-up: ComboBackground is a filled image (its fill amount is the bar), ComboText the label.
#pragma once

#include <string_view>

#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class ComboBar : public engine::Component {
public:
    /// Tween groups: the bar's own tweens, and the delayed resume, paused and killed together.
    static constexpr std::string_view ComboBarTweenID = "ComboBar";
    static constexpr std::string_view ComboBarDelayTweenID = "ComboBarDelay";
    /// Seconds before a resume after continuing past time-up.
    static constexpr float RESUME_DELAY = 3.0f;

    engine::ui::Image* ComboBackground = nullptr;
    engine::ui::Text* ComboText = nullptr;
    int comboIndex = 1;

    int ComboIndex() const { return comboIndex; }

    /// Seconds the bar takes to drain at the current index: 8 at 1, down to 2.5 from 10 on.
    float GetComboDuration() const;
    static float GetComboDuration(int index);

    /// A pair was removed: one more, and a fresh (faster) window.
    void IncreaseCombo();
    /// Back to 1 with an empty bar.
    void ResetCombo();
    void PauseComboBar();
    /// Plays the window on at once, dropping a pending delayed resume.
    void ResumeCombo();
    /// Plays the window on after 3 s, unless a popup is open by then.
    void ResumeComboBarWithDelay();
    /// The level is won: the bar drains and the number counts down to 1 (the index stays).
    void OnLevelComplete();

    void Start() override;

private:
    void ShowIndex(int index);
    static bool AnyPopupOpen();
};
