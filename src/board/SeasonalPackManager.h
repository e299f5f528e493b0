// Seasonal object packs (Halloween, Christmas): whether the player has one and whether its event is
// still on. Each event's data is a preference entry named after the event: a text whose part before
// the first comma is the end date in US English form ("10/31/2021 11:59:59 PM"), read as local time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/DeviceClock.h"

enum class ESpecialEventPack : std::int32_t {
    Halloween_2021 = 0,
    Christmas_2021 = 1,
};

class SpecialEventPackManager {
public:
    using TimePoint = engine::DeviceClock::TimePoint;

    SpecialEventPackManager() = delete;

    /// The preference key of an event: the name of its value ("Halloween_2021").
    static std::string_view EventName(ESpecialEventPack pack);

    /// Unlocked, its end date readable and later than the local time now.
    static bool IsAttendingEvent(std::string_view eventName);
    /// The event's entry holds a non-empty text.
    static bool IsUnlockedSpecialEventPack(std::string_view eventName);
    /// The end date of an event's data (its part before the first comma), as a local wall time
    /// (the form DeviceClock::LocalNow uses); nothing when it does not read as a date.
    static std::optional<TimePoint> GetEndDate(std::string_view eventData);
    /// The event's data; empty when there is none.
    static std::string GetEvent(std::string_view eventName);
    /// Stores the data unless the event is already unlocked.
    static void UnlockSpecialEventPack(std::string_view eventName, std::string_view eventData);
    /// Stores the data, replacing what was there.
    static void SetEvent(std::string_view eventName, std::string_view eventData);
    static void DeleteSpecialEventPack(std::string_view eventName);

    /// A date as US English writes it: "M/d/yyyy" (or a two-digit year) with an optional time
    /// "h:mm[:ss] AM|PM" or "H:mm[:ss]"; "yyyy-MM-dd" with an optional "THH:mm:ss"; or a month by
    /// name, "October 31 2021" / "Oct 31 2021 8:00 PM". Surrounding spaces are ignored; any other
    /// text, or a date that does not exist (2/30/2021), gives nothing.
    static std::optional<TimePoint> ParseUsDate(std::string_view text);
};
