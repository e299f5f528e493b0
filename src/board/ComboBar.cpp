#include "board/ComboBar.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/StateManager.h"

using engine::tween::DOTween;
using engine::tween::DOVirtual;
using engine::tween::Ease;

namespace {
constexpr float POP_SCALE = 1.3f;
constexpr float REFILL_SECONDS = 0.1f;
constexpr float END_DELAY = 0.3f;
constexpr float END_SECONDS = 0.3f;
}  // namespace

float ComboBar::GetComboDuration(int index)
{
    switch (index) {
    case 1: return 8.0f;
    case 2: return 7.0f;
    case 3: return 6.0f;
    case 4: return 5.5f;
    case 5: return 5.0f;
    case 6: return 4.5f;
    case 7: return 4.0f;
    case 8: return 3.5f;
    case 9: return 3.0f;
    default: return 2.5f;
    }
}

float ComboBar::GetComboDuration() const { return GetComboDuration(comboIndex); }

void ComboBar::Start()
{
    if (!ComboBackground || !ComboText)
        engine::Log::Error("ComboBar: the bar image or the label is not set; the meter counts without showing");
}

void ComboBar::ShowIndex(int index)
{
    if (ComboText) ComboText->SetText("X" + std::to_string(index));
}

bool ComboBar::AnyPopupOpen()
{
    // Found, never made: a board without a state machine (a test, a tool) has no popups.
    StateManager* states = StateManager::Find();
    return states && !states->ShowingPopups().empty();
}

void ComboBar::IncreaseCombo()
{
    ++comboIndex;
    ShowIndex(comboIndex);
    DOTween::Kill(ComboBarTweenID);
    DOTween::Kill(ComboBarDelayTweenID);

    if (ComboText) {
        engine::Transform& t = ComboText->transform();
        t.SetLocalScale({POP_SCALE, POP_SCALE, POP_SCALE});
        engine::tween::DOScale(t, 1.0f, REFILL_SECONDS).SetId(ComboBarTweenID);
    }
    if (ComboBackground) {
        engine::tween::DOFillAmount(*ComboBackground, 1.0f, REFILL_SECONDS).SetId(ComboBarTweenID);
        // The drain starts from the full bar the refill has just reached.
        engine::tween::DOFillAmount(*ComboBackground, 0.0f, GetComboDuration())
            .From(1.0f, false)
            .SetEase(Ease::Linear)
            .SetDelay(REFILL_SECONDS)
            .SetId(ComboBarTweenID)
            .OnComplete([this] { ResetCombo(); });
    } else {
        // Without a bar the window still runs out.
        DOVirtual::DelayedCall(REFILL_SECONDS + GetComboDuration(), [this] { ResetCombo(); }, false)
            .SetId(ComboBarTweenID)
            .SetTarget(this);
    }
    if (AnyPopupOpen()) DOTween::Pause(ComboBarTweenID);
}

void ComboBar::ResetCombo()
{
    DOTween::Kill(ComboBarTweenID);
    if (ComboBackground) ComboBackground->SetFillAmount(0);
    comboIndex = 1;
    ShowIndex(comboIndex);
}

void ComboBar::PauseComboBar() { DOTween::Pause(ComboBarTweenID); }

void ComboBar::ResumeCombo()
{
    DOTween::Kill(ComboBarDelayTweenID);
    DOTween::Play(ComboBarTweenID);
}

void ComboBar::ResumeComboBarWithDelay()
{
    DOVirtual::DelayedCall(RESUME_DELAY, [] {
        if (!AnyPopupOpen()) DOTween::Play(ComboBarTweenID);
    }).SetId(ComboBarDelayTweenID).SetTarget(this);
}

void ComboBar::OnLevelComplete()
{
    DOTween::Kill(ComboBarDelayTweenID);
    DOTween::Kill(ComboBarTweenID);
    if (ComboBackground)
        engine::tween::DOFillAmount(*ComboBackground, 0.0f, END_SECONDS).SetEase(Ease::Linear).SetDelay(END_DELAY);
    DOVirtual::Int(comboIndex, 1, END_SECONDS, [this](int n) { ShowIndex(n); })
        .SetEase(Ease::Linear)
        .SetDelay(END_DELAY)
        .SetTarget(this);
}
