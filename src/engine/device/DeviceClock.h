// The device's calendar clock (UTC and local), which tests and tools can freeze and move by hand.
// Game time and frame time live in engine/core/Time.h; this clock is for dates: daily rewards,
// cool-downs that run while the app is closed, timestamps in saves.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A calendar breakdown. month 1-12, day 1-31, weekday 0 = Sunday, dayOfYear 1-366.
struct DateParts {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int weekday = 4, dayOfYear = 1;
    bool operator==(const DateParts&) const = default;
};

class DeviceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    /// Local wall time as a time_point: UtcNow() shifted by the zone's offset, so that Parts()
    /// of it reads the local date and hour (like a "local" DateTime).
    static TimePoint LocalNow();
    /// How far local time is ahead of UTC right now (negative west of Greenwich).
    static std::chrono::seconds LocalOffset();

    /// The calendar breakdown of a time point, read without any zone shift.
    static DateParts Parts(TimePoint t);
    /// The time point of a calendar date and time (no zone shift; out-of-range fields roll over,
    /// so day 32 of January is the 1st of February).
    static TimePoint FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// Midnight at the start of t's day.
    static TimePoint StartOfDay(TimePoint t);
    static std::int64_t UnixSeconds(TimePoint t);
    static TimePoint FromUnixSeconds(std::int64_t seconds);
    /// "2024-03-05T14:07:09" (seconds precision, no zone suffix).
    static std::string FormatIso(TimePoint t);
    /// Reads FormatIso's form, also with a "Z" suffix, fractional seconds or a space in place of
    /// the "T"; nullopt for anything else.
    static std::optional<TimePoint> ParseIso(std::string_view text);

    /// Freezes the clock at utcNow with the given local offset; only Advance() moves it then.
    static void SetOverride(TimePoint utcNow, std::chrono::seconds localOffset = std::chrono::seconds(0));
    /// Moves a frozen clock on (or back, when negative). Without an override it freezes the clock
    /// at the real time plus `seconds`.
    static void Advance(double seconds);
    static void ClearOverride();
    static bool IsOverridden();
};

}  // namespace engine
