// Named time stamps in the preference store: when an event (a free-coin claim, an offer shown) last
// happened, and whether enough time or a new calendar day has passed since. Times are UTC from the
// device clock. A stamp is kept as the decimal text of a 64-bit number: 100-ns ticks since
// 1 January of year 1 in the low 62 bits and bit 62 set to mark UTC, the form saves of earlier
// builds already hold.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device/DeviceClock.h"

class TimeFromEventHelper {
public:
    using TimePoint = engine::DeviceClock::TimePoint;
    using Duration = TimePoint::duration;

    TimeFromEventHelper() = delete;

    /// Stamps `key` with the current UTC time.
    static void OnEventExecute(std::string_view key);
    static TimePoint Now();
    /// Now minus the stamp (negative when the clock was set back); zero when there is no stamp.
    static Duration TimeFromEvent(std::string_view key);
    /// The end of the stamp's calendar day (its date at 23:59:59 local time) minus now; zero when
    /// there is no stamp.
    static Duration TimeToNewDay(std::string_view key);
    /// The stamp, or nothing when there is none (or it was unreadable).
    static std::optional<TimePoint> GetDateTimeExecuteEvent(std::string_view key);

    /// True when there is no stamp or at least `waitingHours` hours have passed since it. A clock
    /// set back before the stamp waits until it passes the stamp again.
    static bool MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours);
    /// True when there is no stamp or today's UTC calendar day is later than the stamp's. `onSkip`
    /// runs when it is true and at least one whole calendar day lay between the two.
    static bool MeetConditionToExecuteNextEvent(std::string_view key, const std::function<void()>& onSkip = {});

    /// The stored text of a time point, and back (nothing for text that is not a stamp).
    static std::string Encode(TimePoint utc);
    static std::optional<TimePoint> Decode(std::string_view text);
};
