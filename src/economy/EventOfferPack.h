// One card of the event offer's chain: a locked layer over the active one, a done layer with its
// check mark, and the buy button. Locked cards wait for the one before them; the bought one shows
// done with the check mark popping in.
#pragma once

#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

class EventOfferPack : public engine::Component {
public:
    static constexpr float DONE_DELAY = 0.3f;
    static constexpr float DONE_SECONDS = 0.3f;
    static constexpr float DONE_ALPHA = 0.9f;

    engine::GameObject* LockPart = nullptr;
    engine::GameObject* ActivePart = nullptr;
    engine::GameObject* DonePart = nullptr;
    engine::GameObject* PurchaseButton = nullptr;
    engine::ui::Image* ImageLock = nullptr;
    engine::ui::Image* ImageDone1 = nullptr;
    engine::ui::Image* ImageCheck = nullptr;

    void ResetUI();
    void ShowLockPart();
    void ShowActivePart();
    void ShowDonePart();
    void DoAnimActive();
    void DoAnimDone();

    bool IsLocked() const;
    bool IsDone() const;
    bool CanBuy() const;
};
