// Helpers shared by the screens and the board: panels that slide, scale and fade, colour tweaks of
// graphics, and the shuffle of the pile.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "framework/eDirection.h"

namespace engine::ui {
class Graphic;
class RectTransform;
}  // namespace engine::ui

namespace VemoraLibs {
class SpriteRenderer;
}

namespace AFramework {

class ExtensionMethods {
public:
    /// One full screen in the anchor units of the panel slides (anchors are fractions of the parent).
    static inline float offset = 1;

    // [SECTION] Panels
    // A panel rests at its anchors posMin / posMax (fractions of its parent) and slides one `offset`
    // off towards a side. Every tween here runs on real time, so a paused game (time scale 0) still
    // animates its screens. A null rectangle or graphic is logged and ignored.

    /// Activates the panel at scale 1, puts it one `offset` off towards `direction` and slides both
    /// anchors back to rest over `duration` after `delay`; `curve`, when set, replaces `ease`.
    /// `callback` runs when the max anchor arrives.
    static void Show(engine::ui::RectTransform* rect, eDirection direction, engine::Vec2 posMin, engine::Vec2 posMax,
                     std::function<void()> callback = {}, engine::tween::EaseFunction curve = {},
                     engine::tween::Ease ease = engine::tween::Ease::OutQuad, float duration = 0.5f,
                     float delay = 0);
    /// Puts the panel at rest and slides it one `offset` off towards `direction`; it stays active.
    static void Hide(engine::ui::RectTransform* rect, eDirection direction, engine::Vec2 posMin, engine::Vec2 posMax,
                     std::function<void()> callback = {}, engine::tween::Ease ease = engine::tween::Ease::OutQuad,
                     engine::tween::EaseFunction curve = {}, float delay = 0, float duration = 0.5f);
    /// Puts the panel one `offset` off towards `direction` at once.
    static void HideNoAnim(engine::ui::RectTransform* rect, eDirection direction, engine::Vec2 posMin,
                           engine::Vec2 posMax);
    /// Slides both anchors back to rest from wherever they are.
    static void GoBack(engine::ui::RectTransform* rect, engine::Vec2 posMin, engine::Vec2 posMax, float duration,
                       engine::tween::Ease ease);
    /// Slides both anchors to rest shifted by `off` (anchor units) towards `direction`.
    static void MoveAlitte(engine::ui::RectTransform* rect, eDirection direction, engine::Vec2 posMin,
                           engine::Vec2 posMax, float duration, engine::tween::Ease ease, float off,
                           engine::tween::EaseFunction curve = {});
    /// Pop-in / pop-out of a small element: 2/15 s to scale 1 (after activating) or to 0 (then
    /// deactivating).
    static void ShowByScale(engine::ui::RectTransform* rect, float delay = 0);
    static void HideByScale(engine::ui::RectTransform* rect, float delay = 0);
    /// Fade-in from alpha 0 after activating / fade-out from alpha 1 then deactivate, 0.4 s each.
    static void ShowByFade(engine::ui::Graphic* graphic, float delay = 0);
    static void HideByFade(engine::ui::Graphic* graphic, float delay = 0);
    /// The rest anchors moved one `offset` towards `direction` (Top is up: y + offset).
    static void OffsetAnchors(eDirection direction, float off, engine::Vec2& anchorMin, engine::Vec2& anchorMax);
    /// Stops the tweens of the panel's anchors, position and size and of its transform's scale.
    static void KillTweens(engine::ui::RectTransform* rect);

    // [SECTION] Colours
    /// Replaces only the alpha / only red, green and blue of the colour.
    static void SetAlpha(engine::ui::Graphic* graphic, float alpha);
    static void SetAlpha(VemoraLibs::SpriteRenderer* sprite, float alpha);
    static void SetColorWithOutAlpha(engine::ui::Graphic* graphic, engine::Color color);
    static void SetColorWithOutAlpha(VemoraLibs::SpriteRenderer* sprite, engine::Color color);
    /// Moves the anchored position down by y layout units.
    static void UpdateAnchorPosY(engine::ui::RectTransform* rect, float y);

    // [SECTION] Lists
    /// The generator of Shuffle: seeded from the clock on first use, so piles differ between runs.
    static std::mt19937& rng();
    /// Makes the following shuffles reproducible (tests, --seed runs).
    static void SeedRng(std::uint32_t seed) { rng().seed(seed); }

    /// In-place shuffle with rng(): n = count; while n > 1, draw k in [0, n), n -= 1, swap items k and
    /// n. A list of one item draws nothing.
    template <class List>
    static void Shuffle(List& list)
    {
        using std::swap;
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = std::uniform_int_distribution<int>(0, n - 1)(rng());
            --n;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};

}  // namespace AFramework
