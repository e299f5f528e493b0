// Opacity and touch switches for a whole branch of the user interface. Groups nest: alphas
// multiply, and any group switched to "no touches" or "not interactable" holds for all below it.
#pragma once

#include <atomic>
#include <vector>

#include "engine/core/Object.h"

namespace engine::ui {

class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    CanvasGroup() { s_made.fetch_add(1, std::memory_order_relaxed); }
    CanvasGroup(const CanvasGroup& o) : Cloneable(o), interactable(o.interactable), blocksRaycasts(o.blocksRaycasts), _alpha(o._alpha)
    {
        s_made.fetch_add(1, std::memory_order_relaxed);
    }
    ~CanvasGroup() override { s_made.fetch_add(1, std::memory_order_relaxed); }

    float alpha() const { return _alpha; }
    /// Clamped to [0, 1]; a non-finite value is refused with a warning.
    void SetAlpha(float a);
    /// False makes the buttons below refuse clicks (they still catch touches).
    bool interactable = true;
    /// False lets touches pass through everything below, as if it were not there.
    bool blocksRaycasts = true;

    /// Product of the alphas of the enabled groups at and above `obj`.
    static float AlphaOf(const GameObject* obj);
    static bool AllowsRaycasts(const GameObject* obj);
    static bool AllowsInteraction(const GameObject* obj);

    /// Changes whenever a group is made or goes away.
    static unsigned Epoch() { return s_made.load(std::memory_order_relaxed); }

private:
    float _alpha = 1;
    static inline std::atomic<unsigned> s_made{0};
};

/// The groups at and above one object, found once and used again while no group was made or
/// went away and the object's line of parents is the same: a button asks every frame whether it
/// takes presses, and what is above it rarely changes.
class CanvasGroupChain {
public:
    /// CanvasGroup::AllowsInteraction(obj), from the groups found last time while they hold.
    bool AllowsInteraction(const GameObject* obj);

private:
    bool Holds(const GameObject* obj) const;
    unsigned _epoch = 0;
    std::vector<const GameObject*> _line;  ///< the object and its parents when the groups were found
    std::vector<CanvasGroup*> _groups;     ///< nearest first, each object's in component order
};

}  // namespace engine::ui
