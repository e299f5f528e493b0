// The special-offer popup ("StateSpecialOffer"): the current double pack of the 48-hour rotation
// (SpecialOfferController). Its content (the pack and its purchase) is not built yet: it shows its
// title and a close button. What the home screen relies on is here: opening it stamps the day of
// the automatic offers, and it can open without its enter animation.
#pragma once

#include "screens/PlainPopup.h"

class StateSpecialOffer : public PlainPopup {
public:
    /// Set by the home screen around its own opening of the popup: enter without animation.
    static inline bool ShouldShowWithoutAnim = false;

    void OnEnter(bool isAnim) override;
};
