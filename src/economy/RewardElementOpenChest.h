// One reward in the chest popup's row: its picture, its amount ("+15") and the burst it plays when
// a bonus video doubles it. The amount counts up through its NumberCounter.
//
// Scene set-up: the element's object holds its picture and the amount text (with a
// NumberCounter beside it); `doubleEffect` is a child that glows and twinkles, hidden at rest.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui
class LightEffectNoLoop;
class NumberCounter;

class RewardElementOpenChest : public engine::Component {
public:
    engine::ui::Text* amountText = nullptr;
    /// The burst: a glow behind the picture that pulses, with glints around it.
    engine::GameObject* doubleEffect = nullptr;
    std::vector<LightEffectNoLoop*> glints;
    NumberCounter* NumberCounterEffect = nullptr;

    void ChangeTextValue(std::string text);
    void ChangeTextColor(engine::Color color);
    /// Plays the burst.
    void TurnOnEffect();
    /// Stops the burst and hides it.
    void TurnOffEffect();
    bool IsEffectOn() const;
};
