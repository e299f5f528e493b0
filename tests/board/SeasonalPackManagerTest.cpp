// Seasonal event data: reading US English end dates and deciding whether an event is still on.
#include <gtest/gtest.h>

#include <optional>

#include "board/SeasonalPackManager.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceClock.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/HeadlessEngine.h"

using engine::DeviceClock;

namespace {

// Wraps the clock's time point in an optional, so that expected values compare directly with what
// the parser returns. Parts left out are zero, so a date alone means midnight at its start.
std::optional<DeviceClock::TimePoint> At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return DeviceClock::FromParts(y, mo, d, h, mi, s);
}

TEST(SpecialEventPackManager, ReadsUsEnglishDates)
{
    // An expected value of nullopt means that the text must be refused, not read as some nearby
    // date.
    struct Case {
        const char* text;
        std::optional<DeviceClock::TimePoint> expected;
    };
    // Two-digit years fall on both sides of 2000: 21 is read as 2021 and 99 as 1999. With PM, 8:00
    // becomes hour 20 while 12:30 stays 12:30. An hour of 13 or 0 together with AM or PM is
    // refused.
    const Case cases[] = {
        {"10/31/2021", At(2021, 10, 31)},
        {"10/31/2021 11:59:59 PM", At(2021, 10, 31, 23, 59, 59)},
        {"  1/2/2022 12:00 AM ", At(2022, 1, 2, 0, 0)},  // month first; 12 AM is midnight
        {"1/2/2022 12:30 pm", At(2022, 1, 2, 12, 30)},
        {"3/4/21 18:05", At(2021, 3, 4, 18, 5)},  // two-digit year, 24-hour time
        {"3/4/99", At(1999, 3, 4)},
        {"2/29/2024", At(2024, 2, 29)},
        {"2021/12/25", At(2021, 12, 25)},
        {"2021-12-25T20:00:00", At(2021, 12, 25, 20)},
        {"2021-12-25 08:15", At(2021, 12, 25, 8, 15)},
        {"October 31 2021", At(2021, 10, 31)},
        {"dec 24 2021 8:00 PM", At(2021, 12, 24, 20)},
        // Not dates: day first, days that do not exist, bad times, words, leftovers.
        {"", std::nullopt},
        {"31/10/2021", std::nullopt},
        {"2/29/2023", std::nullopt},
        {"4/31/2021", std::nullopt},
        {"10/31/2021 13:00 PM", std::nullopt},
        {"10/31/2021 0:30 AM", std::nullopt},
        {"10/31/2021 24:00", std::nullopt},
        {"10/31/2021 10:60", std::nullopt},
        {"10/31/2021 soon", std::nullopt},
        {"10/31", std::nullopt},
        {"Halloween", std::nullopt},
        {"Smarch 3 2021", std::nullopt},
        {"10/31/20211", std::nullopt},
        // Years the device clock cannot hold (it would overflow): not dates either.
        {"106/2/3", std::nullopt},
        {"0001-01-01", std::nullopt},
        {"1/1/1600", std::nullopt},
        {"9999/12/31 11:59 PM", std::nullopt},
        {"December 31 2300", std::nullopt},
        {"1/1/2200", At(2200, 1, 1)},
    };
    for (const Case& c : cases) {
        auto got = SpecialEventPackManager::ParseUsDate(c.text);
        // Checks that do not stop the test are used, so one bad row still lets the rest of the
        // table run.
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << "'" << c.text << "'";
        if (got && c.expected) {
            // The ISO texts are compared, not the time points, so a failure prints two readable
            // dates.
            EXPECT_EQ(DeviceClock::FormatIso(*got), DeviceClock::FormatIso(*c.expected)) << "'" << c.text << "'";
        }
    }
}

TEST(SpecialEventPackManager, TheEndDateIsTheTextBeforeTheFirstComma)
{
    EXPECT_EQ(SpecialEventPackManager::GetEndDate("11/1/2021 6:00 AM,pumpkins,bats"), At(2021, 11, 1, 6));
    EXPECT_EQ(SpecialEventPackManager::GetEndDate("11/1/2021"), At(2021, 11, 1));
    // Here the text before the comma is empty. The valid date after it must not be tried instead.
    EXPECT_FALSE(SpecialEventPackManager::GetEndDate(",11/1/2021").has_value());
}

class SpecialEventStoreTest : public testing_support::HeadlessEngineTest {
protected:
    // The clock override is static and would outlast this test, leaving later ones on a made-up
    // time.
    void TearDown() override
    {
        DeviceClock::ClearOverride();
        HeadlessEngineTest::TearDown();
    }
    /// Local time now = the given wall time, in a zone two hours ahead of UTC.
    void LocalNowIs(int y, int mo, int d, int h, int mi = 0)
    {
        // The override takes UTC and a zone offset, so the offset is first taken off the wall
        // time. For 12:00 local it stores 10:00 UTC, and adding the two hours gives 12:00 again.
        DeviceClock::SetOverride(DeviceClock::FromParts(y, mo, d, h, mi) - std::chrono::hours(2), std::chrono::hours(2));
    }
    static constexpr std::string_view HALLOWEEN = "Halloween_2021";
};

TEST_F(SpecialEventStoreTest, AnEventRunsWhileItsEndDateIsAheadOfLocalTime)
{
    EXPECT_EQ(SpecialEventPackManager::EventName(ESpecialEventPack::Halloween_2021), HALLOWEEN);
    EXPECT_EQ(SpecialEventPackManager::EventName(ESpecialEventPack::Christmas_2021), "Christmas_2021");

    // With nothing stored, an event is neither unlocked nor running.
    EXPECT_FALSE(SpecialEventPackManager::IsUnlockedSpecialEventPack(HALLOWEEN));
    EXPECT_FALSE(SpecialEventPackManager::IsAttendingEvent(HALLOWEEN));

    SpecialEventPackManager::SetEvent(HALLOWEEN, "10/31/2021 11:00 PM,extra");
    EXPECT_TRUE(SpecialEventPackManager::IsUnlockedSpecialEventPack(HALLOWEEN));
    // Local time decides: 22:59 local is before the end although UTC reads 20:59.
    LocalNowIs(2021, 10, 31, 22, 59);
    EXPECT_TRUE(SpecialEventPackManager::IsAttendingEvent(HALLOWEEN));
    // In UTC it is 21:00 now, two hours before the end, so a comparison in UTC would wrongly keep
    // the event on. Locally it is exactly 23:00, and the end must lie strictly ahead.
    LocalNowIs(2021, 10, 31, 23, 0);
    EXPECT_FALSE(SpecialEventPackManager::IsAttendingEvent(HALLOWEEN)) << "over at the end date itself";
    // Being unlocked depends on stored data alone, so it outlives the end date.
    EXPECT_TRUE(SpecialEventPackManager::IsUnlockedSpecialEventPack(HALLOWEEN));
}

TEST_F(SpecialEventStoreTest, AnUnreadableDateCountsAsOverWithAWarning)
{
    // The clock stands well before the end of October, so the refusal below can come only from the
    // date being unreadable and not from its having passed.
    LocalNowIs(2021, 10, 1, 12);
    SpecialEventPackManager::SetEvent(HALLOWEEN, "31.10.2021,extra");
    // Opened after SetEvent, so the warning must come from asking about the event, not from
    // storing it.
    engine::LogCapture log;
    EXPECT_TRUE(SpecialEventPackManager::IsUnlockedSpecialEventPack(HALLOWEEN));
    EXPECT_FALSE(SpecialEventPackManager::IsAttendingEvent(HALLOWEEN));
    EXPECT_TRUE(log.Contains("Halloween_2021", engine::LogLevel::Warning));
}

TEST_F(SpecialEventStoreTest, UnlockKeepsExistingDataSetReplacesItDeleteRemovesIt)
{
    SpecialEventPackManager::UnlockSpecialEventPack(HALLOWEEN, "10/31/2021");
    // Data is already there, so this second unlock must leave the first date in place. Only
    // SetEvent below may replace it.
    SpecialEventPackManager::UnlockSpecialEventPack(HALLOWEEN, "12/31/2021");
    EXPECT_EQ(SpecialEventPackManager::GetEvent(HALLOWEEN), "10/31/2021");
    SpecialEventPackManager::SetEvent(HALLOWEEN, "12/31/2021");
    EXPECT_EQ(SpecialEventPackManager::GetEvent(HALLOWEEN), "12/31/2021");
    SpecialEventPackManager::DeleteSpecialEventPack(HALLOWEEN);
    // Looks in the store itself, since the key has to be gone and not merely emptied.
    EXPECT_FALSE(engine::PreferenceStore::Current().HasKey(HALLOWEEN));
    EXPECT_FALSE(SpecialEventPackManager::IsUnlockedSpecialEventPack(HALLOWEEN));
}

}  // namespace
