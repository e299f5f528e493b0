// The special offer's rotation: two double packs take turns, each for a period of 48 hours. A
// period starts at the first start-up, whenever 48 hours have passed, and when a pack is bought in
// the shop; the number of periods started picks the pack (even: the coin pack, odd: the booster
// pack). The home screen shows the time left in the current period.
#pragma once

#include <chrono>
#include <string_view>

#include "framework/SingletonMono.h"

class SpecialOfferController : public AFramework::SingletonMono<SpecialOfferController> {
public:
    using Duration = std::chrono::system_clock::duration;

    /// The time stamp of the current period's start.
    static constexpr std::string_view keyEvent = "special";
    /// Periods started so far (−1 before the first).
    static constexpr std::string_view refreshTime = "refreshTime";
    static constexpr int totoalWaitingHour = 48;
    /// Set to 1 once the one-time beginner pack has been bought.
    static constexpr std::string_view BEGINNER_BOUGHT_KEY = "Special";

    /// Time left in the current period, never negative (as of the last UpdateTimeToNext).
    Duration timeToNextSpecialOffer{};
    Duration TimeToNextSpecialOffer() const { return timeToNextSpecialOffer; }

    void Awake() override;
    /// Starts a new period when 48 hours have passed since the last one began (or none did).
    void Init();
    /// Starts a new period now.
    void ResetSepecialOffer();
    static int RefreshTime();
    /// Recomputes the time left: 48 h minus the time since the period began, at least zero. The
    /// home screen calls it every frame while it or the shop is shown.
    void UpdateTimeToNext();
    /// Whether the coin pack (rather than the booster pack) is the current one.
    static bool ShouldShowDoublePack();
    static bool CanShowSpecial() { return true; }
    /// The beginner pack is offered until it has been bought.
    static bool CanShowSpecialBeginer();
};
