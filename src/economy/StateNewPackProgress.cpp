/*
 * Animates the progress bar from the previous count to the current one and performs the unlock
 * itself when the bar is due to fill. OnEnter reads the counts, unlocks if needed, then starts a
 * fade, a fill and a delayed call to the next popup. All three share this object as tween id,
 * which lets a new entry or OnExit stop them together.
 */
#include "economy/StateNewPackProgress.h"

#include <cmath>
#include <memory>
#include <string>

#include "board/GameManager.h"
#include "board/ObjectLoader.h"
#include "data/GameData.h"
#include "economy/NewPackController.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/StateManager.h"

using engine::tween::DOTween;

namespace {
// The bar is fully visible at 0.6 s and starts to fill at 1.0 s.
constexpr float FADE_DELAY = 0.3f;
constexpr float FADE_SECONDS = 0.3f;
constexpr float FILL_DELAY = 1.0f;
constexpr float FILL_SECONDS = 1.0f;
}  // namespace

std::string StateNewPackProgress::ProgressLabel(float fraction)
{
    // The default rounding mode sends halves to the even neighbour (42.5 → 42, 43.5 → 44).
    const double percent = std::nearbyint(static_cast<double>(fraction) * 100.0);
    // Cast to an integer because to_string on a double would print decimals, 40.000000 instead of
    // 40.
    return "%" + std::to_string(static_cast<long long>(percent));
}

void StateNewPackProgress::SetProgress(float fraction)
{
    if (ProgressImage) ProgressImage->SetFillAmount(fraction);
    if (ProgressText) ProgressText->SetText(ProgressLabel(fraction));
}

void StateNewPackProgress::OnEnter(bool isAnim)
{
    // Stops what an earlier entry may have left running; two delayed calls would open the next
    // popup twice.
    DOTween::Kill(engine::tween::TweenId(this));
    const int p = NewPackController::GetLevelProgressUnlockPack();
    const int n = NewPackController::LevelsToUnlockNewPack();
    // The count already includes the level just cleared, so the bar starts one step back: 2 of 5
    // runs from 0.2 to 0.4. A requirement of zero or less gives 0 to 1 and counts as full.
    const float from = n > 0 ? static_cast<float>(p - 1) / static_cast<float>(n) : 0.0f;
    const float to = n > 0 ? static_cast<float>(p) / static_cast<float>(n) : 1.0f;

    if (_canvasGroup) _canvasGroup->SetAlpha(1);
    GameState::OnEnter(isAnim);
    SetProgress(from);
    if (ProgressCvg) {
        ProgressCvg->SetAlpha(0);
        engine::tween::DOFade(*ProgressCvg, 1.0f, FADE_SECONDS)
            .SetDelay(FADE_DELAY)
            .SetUpdate(true)
            .SetId(engine::tween::TweenId(this));
    }
    // Done before the animation, so leaving early does not lose the pack. The fractions had to be
    // worked out first, because the unlock resets the count they come from.
    if (to >= 1) UnlockPack();

    // The getter and the setter share this value, and it has to outlive OnEnter for as long as the
    // tween runs.
    auto value = std::make_shared<float>(from);
    DOTween::To([value] { return *value; },
                [this, value](float f) {
                    *value = f;
                    SetProgress(f);
                },
                to, FILL_SECONDS)
        .SetDelay(FILL_DELAY)
        .SetEase(engine::tween::Ease::Linear)
        .SetUpdate(true)
        .SetId(engine::tween::TweenId(this))
        .SetLink(this);
    // The fill ends at 2.0 s, so the bar rests at its end for 0.2 s. The callback captures nothing
    // of the popup, which it closes itself.
    engine::tween::DOVirtual::DelayedCall(SHOW_SECONDS, [] {
        StateManager* sm = StateManager::Find();
        if (!sm) return;
        sm->ExitPopUp(true, true, true);
        sm->LoadPopup("NewPack", false, true, false);
    })
        .SetId(engine::tween::TweenId(this))
        .SetLink(this);
}

void StateNewPackProgress::OnExit(bool isAnim)
{
    // Closed from outside before its time: nothing of it goes on behind the next screen.
    DOTween::Kill(engine::tween::TweenId(this));
    GameState::OnExit(isAnim);
}

void StateNewPackProgress::UnlockPack()
{
    // The counters move first: the pack name and the next requirement read further down describe
    // the state after the unlock.
    NewPackController::ResetLevelProgressUnlockPack();
    NewPackController::IncreaseTotalPackUnlocked();
    GameManager* board = GameManager::Find();
    // The win has already moved the stored level on: the level just played is the one before.
    NewPackController::OnPackUnlock(board ? board->currentLevel : GameData::GetCurrentLevel() - 1);
    const std::string_view pack = NewPackController::LastUnlockedPackName();
    // Without a name there is no pack to hand to the loader; the counters stay as changed above.
    if (pack.empty()) return;
    engine::Log::Info(engine::Log::Format("New pack: ", pack, " unlocked (", NewPackController::GetTotalPackUnlocked(),
                                          " packs) after level ", GameData::GetCurrentLevel(), "; the next needs ",
                                          NewPackController::LevelsToUnlockNewPack(), " levels"));
    if (ObjectLoader* loader = ObjectLoader::Find())
        loader->UpDateTempPrefabs(pack);
    else
        engine::Log::Warning("New pack: no object loader to take the new pack " + std::string(pack));
}
