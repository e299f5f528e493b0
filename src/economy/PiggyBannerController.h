// Small banners that advertise something on a screen: the banner's own rectangle and the target
// rectangle it moves out of the way. The piggy-bank banner shows while the bank can be bought and
// the remote flag "PiggyBanner" is on; the bank is bought from it through the phone store (the
// confirmation shows on the screen that carries the banner), pays its content out as coins, and
// the banner slides away.
#pragma once

#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class StorePurchase;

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
    /// scene: the bank's content as "{progress}/600".
    engine::ui::Text* progressText = nullptr;
    StorePurchase* purchase = nullptr;

    /// Shows the banner when the flag is on and the bank can be bought; hides it otherwise.
    bool TryToShow() override;
    void Show() override;
    /// The banner leaves: the bar empties, the banner nudges right, then slides off to the left.
    void Anim() override;
    void Hide() override;

    /// The banner's buy button: the bank through the store, paid out once it went through.
    void OnBuyClicked();
    /// Pays the content out with the coins' fly-in, empties the bank and sends the banner away.
    void OnPurchasePiggyBank();

private:
    float _restX = 0;
    bool _restTaken = false;
};
