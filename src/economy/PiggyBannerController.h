// Small banners that advertise something on a screen: the banner's own rectangle and the target
// rectangle it moves out of the way. The piggy-bank banner shows while the bank can be bought and
// the remote flag "PiggyBanner" is on, and slides away once the bank is bought from it.
#pragma once

#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

class BannerController : public engine::Component {
public:
    engine::ui::RectTransform* rect = nullptr;
    engine::ui::RectTransform* target = nullptr;

    virtual bool TryToShow() = 0;
    virtual void Show();
    virtual void Anim();
    virtual void Hide();
    /// Moves the target's anchored position up by `distance`.
    virtual void AdjustHeight(float distance);
};

class PiggyBannerController : public BannerController {
public:
    engine::ui::Image* progressImage = nullptr;

    /// Shows the banner when the flag is on and the bank can be bought; hides it otherwise.
    bool TryToShow() override;
    void Show() override;
    /// The banner leaves: the bar empties, the banner nudges right, then slides off to the left.
    void Anim() override;
};
