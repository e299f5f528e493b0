// A number that counts to a new value in steps instead of jumping, with an optional pulse of its
// text at each step (the chest screen's rewards).
//
// Scene set-up: put it on the text's object.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

class NumberCounter : public engine::Component {
public:
    /// The text it drives and its rectangle (for the pulse): the object's own, taken when created.
    engine::ui::Text* Text = nullptr;
    engine::ui::RectTransform* _rect = nullptr;
    /// Steps per second (game time).
    int CountFPS = 30;
    /// Seconds a count takes at most (about: the steps are whole numbers).
    float Duration = 1;
    /// How the steps' numbers are written: "N0" groups thousands with commas, "D" (or "") writes
    /// plain digits.
    std::string NumberFormat = "N0";
    /// The value the next count starts from.
    int _value = 0;

    void Awake() override;
    /// Shows prefix + previousValue + suffix at once, stops a count still running and counts to
    /// newValue. On a hidden counter the number jumps to newValue.
    void UpdateText(int previousValue, int newValue, std::string prefix, std::string suffix, bool isHaveScaleEffect);
    bool IsCounting() const;

    /// `value` written in `format` (see NumberFormat); an unknown format writes plain digits.
    static std::string FormatNumber(int value, std::string_view format);

private:
    engine::Routine C_Count(int newValue, std::string prefix, std::string suffix, bool isHaveScaleEffect);
    void Show(const std::string& text);
    engine::RoutineHandle _counting;
};
