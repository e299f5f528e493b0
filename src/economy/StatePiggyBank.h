// The piggy-bank popup ("StatePiggyBank"), opened by the home screen's piggy button and by the
// home screen itself once a day while the bank can be bought. Its content (the bank's coins and
// the purchase) is not built yet: it shows its title and a close button. What the home screen
// relies on is here: opening it while the bank can be bought stamps the day, so the home screen
// does not offer it by itself again that day, and it can open without its enter animation.
#pragma once

#include "screens/PlainPopup.h"

class StatePiggyBank : public PlainPopup {
public:
    /// Set by the home screen around its own opening of the popup: enter without animation.
    static inline bool ShouldShowWithoutAnim = false;

    void OnEnter(bool isAnim) override;
};
