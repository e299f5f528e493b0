#include "economy/TimeFromEventHelper.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/EconomyStoreFixture.h"
#include "engine/core/Log.h"

using engine::DeviceClock;
using engine::LogCapture;
using engine::LogLevel;
using namespace std::chrono;
using TimePoint = DeviceClock::TimePoint;

namespace {
class TimeFromEventHelperTest : public EconomyStoreFixture {};
}  // namespace

// [SECTION] The stored form

TEST(TimeFromEventHelperFormat, KnownStampsAndRoundTrip)
{
    // 2024-01-01T00:00:00Z: 638396640000000000 ticks with the UTC bit (1 << 62) set.
    TimePoint newYear = DeviceClock::FromParts(2024, 1, 1);
    EXPECT_EQ(TimeFromEventHelper::Encode(newYear), "5250082658427387904");
    EXPECT_EQ(TimeFromEventHelper::Decode("5250082658427387904"), newYear);
    // The same ticks without a kind are taken as UTC too.
    EXPECT_EQ(TimeFromEventHelper::Decode("638396640000000000"), newYear);

    TimePoint odd = DeviceClock::FromParts(2031, 7, 19, 3, 4, 5) + microseconds(123456) + nanoseconds(789);
    auto back = TimeFromEventHelper::Decode(TimeFromEventHelper::Encode(odd));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, odd - nanoseconds(89)) << "kept to the 100-ns tick, rounded down";
}

TEST(TimeFromEventHelperFormat, TextThatIsNoStampIsRefused)
{
    for (const char* text : {
             "",
             "abc",
             "5250082658427387904x",
             " 5250082658427387904",
             "2024-01-01T00:00:00",
             "99999999999999999999999",  // beyond 64 bits
             "-8584975396854775808",     // local-time kind: the zone it was written in is unknown
             "-1",                       // both kind bits set
             "7767064994427387904",      // ticks past the year 9999 with the UTC bit
             "4611686018427387904",      // 1 January of year 1: outside the platform clock
             // Before 1970 or from 2200 on: the wait from such a stamp to now overflowed.
             "538712323456812901",       // 1708
             "5233041986417387904",      // 1969-12-31 23:59:59
             "5305623170427387904",      // 2200-01-01
         })
        EXPECT_FALSE(TimeFromEventHelper::Decode(text).has_value()) << '"' << text << '"';
}

TEST_F(TimeFromEventHelperTest, StampIsStoredUnderItsKeyAndSurvivesReopening)
{
    SetClock(2024, 1, 1);
    TimeFromEventHelper::OnEventExecute("FreeCoin");
    EXPECT_EQ(Store().GetString("FreeCoin"), "5250082658427387904");
    Reopen();
    EXPECT_EQ(TimeFromEventHelper::GetDateTimeExecuteEvent("FreeCoin"), DeviceClock::FromParts(2024, 1, 1));
    EXPECT_FALSE(TimeFromEventHelper::GetDateTimeExecuteEvent("VideoCoin").has_value());
    EXPECT_EQ(TimeFromEventHelper::Now(), DeviceClock::UtcNow());
}

// [SECTION] Time since and time to the new day

TEST_F(TimeFromEventHelperTest, TimeFromEventIsNowMinusTheStamp)
{
    SetClock(2024, 5, 10, 8);
    EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("special"), nanoseconds::zero()) << "never stamped";
    TimeFromEventHelper::OnEventExecute("special");
    DeviceClock::Advance(90 * 60);
    EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("special"), minutes(90));
    DeviceClock::Advance(-3 * 3600);
    EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("special"), -minutes(90)) << "a clock set back gives a negative time";
}

TEST_F(TimeFromEventHelperTest, TimeToNewDayRunsToTheEndOfTheStampsDate)
{
    struct Case { int offsetHours; int nowHour; seconds expected; };
    for (auto [offsetHours, nowHour, expected] : {
             Case{0, 10, hours(13) + minutes(59) + seconds(59)},
             Case{0, 23, minutes(59) + seconds(59)},
             Case{2, 10, hours(11) + minutes(59) + seconds(59)},  // 23:59:59 local is 21:59:59 UTC
             Case{-5, 10, hours(18) + minutes(59) + seconds(59)},
             Case{3, 22, -(hours(1) + seconds(1))},              // already past the local end of that date
         }) {
        Store().DeleteAll();
        SetClock(2024, 3, 5, 10, 0, 0, hours(offsetHours));
        TimeFromEventHelper::OnEventExecute("AutoShowPiggyBank");
        SetClock(2024, 3, 5, nowHour, 0, 0, hours(offsetHours));
        EXPECT_EQ(TimeFromEventHelper::TimeToNewDay("AutoShowPiggyBank"), expected)
            << "offset " << offsetHours << " h, now " << nowHour << ":00";
    }
    EXPECT_EQ(TimeFromEventHelper::TimeToNewDay("never"), nanoseconds::zero());
}

// [SECTION] The hours test

TEST_F(TimeFromEventHelperTest, HoursTestNeedsTheFullWait)
{
    struct Case { const char* what; int waitingHours; double secondsLater; bool met; };
    for (auto [what, waitingHours, secondsLater, met] : {
             Case{"just stamped", 24, 0, false},
             Case{"one second short", 24, 24 * 3600 - 1, false},
             Case{"exactly the wait", 24, 24 * 3600, true},
             Case{"well past", 48, 100 * 3600, true},
             Case{"clock set back an hour", 24, -3600, false},
             Case{"clock set back a day", 1, -24 * 3600, false},
             Case{"no wait, just stamped", 0, 0, true},
             Case{"no wait, clock set back", 0, -1, false},
         }) {
        Store().DeleteAll();
        SetClock(2024, 6, 1, 12);
        EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", waitingHours)) << "never stamped";
        TimeFromEventHelper::OnEventExecute("FreeCoin");
        DeviceClock::Advance(secondsLater);
        EXPECT_EQ(TimeFromEventHelper::MeetConditionToExecuteNextEvent("FreeCoin", waitingHours), met) << what;
    }
}

TEST_F(TimeFromEventHelperTest, HoursTestAcrossMidnightCountsHoursNotDays)
{
    SetClock(2024, 6, 1, 23, 30);
    TimeFromEventHelper::OnEventExecute("special");
    SetClock(2024, 6, 2, 0, 30);
    EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("special", 48));
    EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("special", 1));
}

// [SECTION] The new-day test

TEST_F(TimeFromEventHelperTest, DayTestOpensOnALaterUtcDay)
{
    struct Stamp { int y, mo, d, h, mi, s; };
    struct Case { const char* what; Stamp then, now; bool met, skipped; };
    for (auto [what, then, now, met, skipped] : {
             Case{"same day, morning to night", {2024, 6, 1, 0, 0, 1}, {2024, 6, 1, 23, 59, 59}, false, false},
             Case{"one second across midnight", {2024, 6, 1, 23, 59, 59}, {2024, 6, 2, 0, 0, 0}, true, false},
             Case{"next day", {2024, 6, 1, 8, 0, 0}, {2024, 6, 2, 20, 0, 0}, true, false},
             Case{"a day left out", {2024, 6, 1, 8, 0, 0}, {2024, 6, 3, 1, 0, 0}, true, true},
             Case{"31 December to 1 January", {2023, 12, 31, 22, 0, 0}, {2024, 1, 1, 1, 0, 0}, true, false},
             Case{"leap-year 31 December to 1 January", {2024, 12, 31, 12, 0, 0}, {2025, 1, 1, 12, 0, 0}, true, false},
             Case{"30 December to 1 January", {2023, 12, 30, 12, 0, 0}, {2024, 1, 1, 12, 0, 0}, true, true},
             Case{"31 December to 1 January a year later", {2023, 12, 31, 12, 0, 0}, {2025, 1, 1, 12, 0, 0}, true, true},
             Case{"clock set back a day", {2024, 6, 2, 8, 0, 0}, {2024, 6, 1, 20, 0, 0}, false, false},
             Case{"clock set back a year, later day of year", {2024, 6, 2, 8, 0, 0}, {2023, 8, 1, 8, 0, 0}, false, false},
         }) {
        Store().DeleteAll();
        SetClock(then.y, then.mo, then.d, then.h, then.mi, then.s);
        TimeFromEventHelper::OnEventExecute("VideoCoin");
        SetClock(now.y, now.mo, now.d, now.h, now.mi, now.s);
        int skips = 0;
        EXPECT_EQ(TimeFromEventHelper::MeetConditionToExecuteNextEvent("VideoCoin", [&] { ++skips; }), met) << what;
        EXPECT_EQ(skips, skipped ? 1 : 0) << what;
        EXPECT_EQ(TimeFromEventHelper::MeetConditionToExecuteNextEvent("VideoCoin"), met) << what << ", without onSkip";
    }
}

TEST_F(TimeFromEventHelperTest, DayTestFollowsUtcNotTheLocalDate)
{
    // 20:00 UTC is already the next day at +9 h, but the UTC date has not changed.
    SetClock(2024, 6, 1, 10, 0, 0, hours(9));
    TimeFromEventHelper::OnEventExecute("AutoShowSpecialOffer");
    SetClock(2024, 6, 1, 20, 0, 0, hours(9));
    EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("AutoShowSpecialOffer"));
    SetClock(2024, 6, 2, 0, 0, 0, hours(9));
    EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("AutoShowSpecialOffer"));
}

TEST_F(TimeFromEventHelperTest, NeverStampedOpensWithoutASkip)
{
    SetClock(2024, 6, 1);
    int skips = 0;
    EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("dailyFree", [&] { ++skips; }));
    EXPECT_EQ(skips, 0);
}

// [SECTION] Damaged stamps

TEST_F(TimeFromEventHelperTest, UnreadableStampIsLoggedOnceAndCountsAsNeverStamped)
{
    struct Case { const char* what; void (*write)(); const char* logged; };
    for (auto [what, write, logged] : {
             Case{"text", [] { Store().SetString("RateShow", "yesterday"); }, "holds \"yesterday\""},
             Case{"empty text", [] { Store().SetString("RateShow", ""); }, "holds \"\""},
             Case{"number", [] { Store().SetInt("RateShow", 7); }, "holds the number 7"},
         }) {
        Store().DeleteAll();
        SetClock(2024, 6, 1);
        write();
        LogCapture log;
        EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("RateShow", 24)) << what;
        EXPECT_TRUE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("RateShow")) << what;
        EXPECT_EQ(TimeFromEventHelper::TimeFromEvent("RateShow"), nanoseconds::zero()) << what;
        EXPECT_EQ(log.Count(logged), 1) << what << ": reported once";
        EXPECT_TRUE(log.Contains("RateShow", LogLevel::Warning)) << what;
        EXPECT_FALSE(Store().HasKey("RateShow")) << what << ": dropped";

        TimeFromEventHelper::OnEventExecute("RateShow");
        EXPECT_FALSE(TimeFromEventHelper::MeetConditionToExecuteNextEvent("RateShow", 24)) << what << ": a new stamp works";
    }
}
