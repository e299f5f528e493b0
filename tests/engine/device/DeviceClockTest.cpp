#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/device/DeviceClock.h"

using namespace engine;
using namespace std::chrono;

namespace {
struct ClockOverrideGuard {
    ~ClockOverrideGuard() { DeviceClock::ClearOverride(); }
};
}  // namespace

TEST(DeviceClock, PartsOfKnownDates)
{
    struct Case {
        std::int64_t unixTime;
        DateParts parts;
    };
    for (const Case& c : {
             Case{0, {1970, 1, 1, 0, 0, 0, 0, 4, 1}},
             Case{951782400, {2000, 2, 29, 0, 0, 0, 0, 2, 60}},         // leap day of a century leap year
             Case{978307199, {2000, 12, 31, 23, 59, 59, 0, 0, 366}},    // last second of a leap year
             Case{1709251199, {2024, 2, 29, 23, 59, 59, 0, 4, 60}},
             Case{4102444800, {2100, 1, 1, 0, 0, 0, 0, 5, 1}},          // past 2038
             Case{-1, {1969, 12, 31, 23, 59, 59, 0, 3, 365}},           // before the epoch
         })
        EXPECT_EQ(DeviceClock::Parts(DeviceClock::FromUnixSeconds(c.unixTime)), c.parts) << c.unixTime;

    auto withMillis = DeviceClock::FromUnixSeconds(10) + milliseconds(250);
    EXPECT_EQ(DeviceClock::Parts(withMillis).millisecond, 250);
    EXPECT_EQ(DeviceClock::UnixSeconds(withMillis), 10);
    EXPECT_EQ(DeviceClock::UnixSeconds(DeviceClock::FromUnixSeconds(-1) + milliseconds(500)), -1) << "floors";
}

TEST(DeviceClock, FromPartsRollsOverOutOfRangeFields)
{
    struct Case {
        int y, mo, d, h, mi, s;
        const char* expected;
    };
    for (const Case& c : {
             Case{2024, 3, 5, 14, 7, 9, "2024-03-05T14:07:09"},
             Case{2023, 1, 32, 0, 0, 0, "2023-02-01T00:00:00"},
             Case{2023, 13, 1, 0, 0, 0, "2024-01-01T00:00:00"},
             Case{2023, 0, 1, 0, 0, 0, "2022-12-01T00:00:00"},
             Case{2023, -12, 1, 0, 0, 0, "2021-12-01T00:00:00"},
             Case{2023, 3, 0, 0, 0, 0, "2023-02-28T00:00:00"},
             Case{2023, 12, 31, 24, 0, 0, "2024-01-01T00:00:00"},
             Case{2023, 6, 1, 0, 0, -1, "2023-05-31T23:59:59"},
         })
        EXPECT_EQ(DeviceClock::FormatIso(DeviceClock::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s)), c.expected);
    EXPECT_EQ(DeviceClock::FormatIso(DeviceClock::StartOfDay(DeviceClock::FromParts(2024, 7, 4, 18, 30, 1))),
              "2024-07-04T00:00:00");
}

TEST(DeviceClock, IsoTextRoundTripsAndRejectsGarbage)
{
    auto t = DeviceClock::FromParts(2031, 11, 9, 5, 4, 3);
    EXPECT_EQ(DeviceClock::ParseIso(DeviceClock::FormatIso(t)), t);
    EXPECT_EQ(DeviceClock::ParseIso("2031-11-09T05:04:03Z"), t);
    EXPECT_EQ(DeviceClock::ParseIso("2031-11-09 05:04:03"), t);
    EXPECT_EQ(DeviceClock::ParseIso("2031-11-09T05:04:03.5"), t + milliseconds(500));
    for (const char* bad : {"", "2031-11-09", "2031-11-09T05:04", "2031-13-09T05:04:03", "2031-02-30T05:04:03",
                            "2031-11-09T24:00:00", "2031-11-09T05:04:03+01:00", "2031-11-09T05:04:03.",
                            "abcd-11-09T05:04:03", "2031-11-09T05:04:03 trailing"})
        EXPECT_EQ(DeviceClock::ParseIso(bad), std::nullopt) << bad;
}

TEST(DeviceClock, OverrideFreezesAndAdvanceMovesTheClock)
{
    ClockOverrideGuard guard;
    auto start = DeviceClock::FromParts(2024, 12, 31, 23, 0, 0);
    DeviceClock::SetOverride(start, hours(2));
    EXPECT_TRUE(DeviceClock::IsOverridden());
    EXPECT_EQ(DeviceClock::UtcNow(), start);
    EXPECT_EQ(DeviceClock::UtcNow(), start) << "frozen";
    EXPECT_EQ(DeviceClock::LocalOffset(), hours(2));
    EXPECT_EQ(DeviceClock::FormatIso(DeviceClock::LocalNow()), "2025-01-01T01:00:00") << "a new year already, locally";

    DeviceClock::Advance(3600.5);
    EXPECT_EQ(DeviceClock::UtcNow(), start + hours(1) + milliseconds(500));
    DeviceClock::Advance(-7200);
    EXPECT_EQ(DeviceClock::FormatIso(DeviceClock::UtcNow()), "2024-12-31T22:00:00");

    DeviceClock::ClearOverride();
    EXPECT_FALSE(DeviceClock::IsOverridden());
    EXPECT_GT(DeviceClock::UtcNow(), DeviceClock::FromParts(2024, 1, 1));
}

TEST(DeviceClock, AdvanceWithoutOverrideFreezesAheadOfTheRealClock)
{
    ClockOverrideGuard guard;
    auto before = system_clock::now();
    DeviceClock::Advance(86400);
    auto after = system_clock::now();
    EXPECT_TRUE(DeviceClock::IsOverridden());
    EXPECT_GE(DeviceClock::UtcNow(), before + hours(24));
    EXPECT_LE(DeviceClock::UtcNow(), after + hours(24));
    EXPECT_EQ(DeviceClock::LocalNow() - DeviceClock::UtcNow(), DeviceClock::LocalOffset());
}

TEST(DeviceClock, LocalTimeFollowsTheMachinesZone)
{
    // A POSIX zone rule needs no zone database: "XYZ-05:30" is UTC+5:30, "XYZ+3" is UTC-3.
    std::optional<std::string> oldTz;
    if (const char* tz = getenv("TZ")) oldTz = tz;
    struct Case {
        const char* tz;
        seconds offset;
    };
    for (const Case& c : {Case{"XYZ-05:30", hours(5) + minutes(30)}, Case{"XYZ+3", -hours(3)}, Case{"UTC0", seconds(0)}}) {
        setenv("TZ", c.tz, 1);
        tzset();
        EXPECT_EQ(DeviceClock::LocalOffset(), c.offset) << c.tz;
        // The two reads are a moment apart on the real clock.
        auto gap = DeviceClock::LocalNow() - DeviceClock::UtcNow();
        EXPECT_LT(abs(gap - c.offset), seconds(5)) << c.tz;
    }
    if (oldTz) setenv("TZ", oldTz->c_str(), 1);
    else unsetenv("TZ");
    tzset();
}
