// The level clock: counts the level's time down while the board lets it, shows it as mm:ss, ticks
// audibly in the last seconds, ends the level at zero, can be frozen by the freeze booster or held
// silently during a booster tutorial, takes added time with a short animation, and turns the time
// left into stars when the level is won.
//
// Scene set-up: the images, the label and the freeze button are parts of the in-level screen.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class ClockController : public engine::Component {
public:
    /// Seconds a freeze booster holds the clock.
    static constexpr float FREEZE_DURATION = 10.0f;
    /// Below this many seconds every change of the shown second ticks.
    static constexpr float TICK_SOUND_BELOW = 6.0f;
    /// Seconds of time left that make one star at the end of a level.
    static constexpr float SECONDS_PER_STAR = 30.0f;

    // Scene data
    engine::ui::Image* efxFreezeImg = nullptr;
    engine::ui::Text* TimeText = nullptr;
    engine::ui::Image* FreezeImage = nullptr;
    engine::ui::Button* Freeze = nullptr;

    // State, in declaration order
    float remainTime = 0;
    /// The level's full time; the board save keeps it.
    float maxTime = 0;
    bool isTimeUp = false;
    bool isFreeze = false;
    /// The silent freeze: the clock and the board's input both held, nothing shown.
    bool isForceFreeze = false;
    float freezeTimeCounter = 0;
    /// Added time is being animated; the clock does not tick meanwhile.
    bool isAddingTime = false;

    bool IsFreeze() const { return isFreeze; }
    bool IsTimeUp() const { return isTimeUp; }
    float RemainTime() const { return remainTime; }
    void SetRemainTime(float t) { remainTime = t; }
    float MAXTime() const { return maxTime; }

    /// A fresh clock with `current` seconds left of `max` (level start, continue, board restore).
    void Init(float current, float max);
    /// One frame of play, `deltaTime` game seconds: the board calls it every frame it lets the
    /// clock run (from level index 1 on, never while spawning or with input locked).
    void Tick(float deltaTime);
    /// The clock reached zero: the save is dropped and the time-up popup opens.
    void OnTimeUp();
    void StartFreeze();
    void EndFreeze();
    void StartFreezeWithoutEfx();
    void EndFreezeWithoutEfx();
    void PrepareAddTime();
    /// Adds `amount` seconds over 1 s; the end value is fixed now.
    void AddTime(float amount);
    /// The level is won: the time left counts down in 10 s steps, a star every 30 s of it (and one
    /// for what is left at the end), then the board goes on after 0.5 s.
    void OnClear();
    /// Shows 00:00 on the home and pre-level screens; the clock's state is left alone.
    void ResetTimeDisplay();

    /// "mm:ss" of a time in seconds: whole minutes and whole seconds of its magnitude
    /// (59.7 → "00:59", -9 → "00:09"), minutes taken modulo 60.
    static std::string FormatTime(float seconds);

private:
    engine::Routine C_OnClear();
    /// Shows a time; true when the text changed.
    bool ShowTime(float seconds);
    /// Makes the frozen tint invisible and stops its fades.
    void ClearFreezeTint();

    std::string _shownText;
};
