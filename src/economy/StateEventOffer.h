// The seasonal event offer ("StateEventOffer"): a chain of three packs bought one after the other
// until the event's end, switched on and dated by the remote value "EventOffer" (comma-separated;
// the first field is the end date as US English writes it; the whole text is also the store key
// of how many packs were bought under it, so a new event starts again at pack 1).
//
// The popup's content (the three cards and their purchase) is not built yet: it shows its title
// and a close button. The offer's rules, which the home screen reads, are complete: whether there
// is something to buy, the end date, and the stamp of the automatic offers' day on opening.
#pragma once

#include <optional>
#include <string>

#include "engine/device/DeviceClock.h"
#include "screens/PlainPopup.h"

class StateEventOffer : public PlainPopup {
public:
    /// Set by the home screen around its own opening of the popup: enter without animation.
    static inline bool ShouldShowWithoutAnim = false;

    /// The remote value "EventOffer" as it reads now.
    static std::string EventText();
    /// Packs bought under the current event: −1 when there is no event, else 0 to 3.
    static int EventOfferIndex();
    /// The event's end as a local wall time, or nothing (no event, or a first field that is not a
    /// date).
    static std::optional<engine::DeviceClock::TimePoint> EndDate();
    /// An event is on, a pack of it is left, and its end lies ahead of the local clock.
    static bool HasSomeThingToBuy();

    void OnEnter(bool isAnim) override;
};
