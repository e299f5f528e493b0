#include "board/SeasonalPackManager.h"

#include <array>
#include <cctype>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

using engine::DeviceClock;
using engine::Log;

namespace {

// [SECTION] Reading US English dates

struct Cursor {
    std::string_view s;
    size_t i = 0;

    bool AtEnd() const { return i >= s.size(); }
    char Peek() const { return AtEnd() ? '\0' : s[i]; }
    void SkipSpaces()
    {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    bool Take(char c)
    {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    /// 1..maxDigits decimal digits.
    std::optional<int> Number(int maxDigits)
    {
        int value = 0, digits = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(s[i])) && digits < maxDigits) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        // More digits than allowed is not a number of this field.
        if (!AtEnd() && std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        return value;
    }
    std::string_view Word()
    {
        size_t start = i;
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
        return s.substr(start, i - start);
    }
};

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

int MonthFromName(std::string_view word)
{
    static constexpr std::array<std::string_view, 12> names = {"january", "february", "march",     "april",
                                                               "may",     "june",     "july",      "august",
                                                               "september", "october", "november", "december"};
    for (size_t m = 0; m < names.size(); ++m) {
        if (EqualsNoCase(word, names[m])) return static_cast<int>(m) + 1;
        if (word.size() == 3 && EqualsNoCase(word, names[m].substr(0, 3))) return static_cast<int>(m) + 1;
        if (m == 8 && EqualsNoCase(word, "sept")) return 9;
    }
    return 0;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[static_cast<size_t>(m - 1)];
}

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
};

/// "h:mm[:ss] [AM|PM]" or nothing at all, up to the end of the text.
std::optional<TimeOfDay> ReadTime(Cursor& c)
{
    TimeOfDay t;
    c.SkipSpaces();
    if (c.AtEnd()) return t;
    auto h = c.Number(2);
    if (!h || !c.Take(':')) return std::nullopt;
    auto mi = c.Number(2);
    if (!mi) return std::nullopt;
    std::optional<int> sec = 0;
    if (c.Take(':')) {
        sec = c.Number(2);
        if (!sec) return std::nullopt;
    }
    c.SkipSpaces();
    std::string_view meridiem = c.Word();
    c.SkipSpaces();
    if (!c.AtEnd()) return std::nullopt;
    if (*mi > 59 || *sec > 59) return std::nullopt;
    if (meridiem.empty()) {
        if (*h > 23) return std::nullopt;
        t.hour = *h;
    } else {
        bool pm = EqualsNoCase(meridiem, "PM");
        if (!pm && !EqualsNoCase(meridiem, "AM")) return std::nullopt;
        if (*h < 1 || *h > 12) return std::nullopt;
        t.hour = (*h % 12) + (pm ? 12 : 0);
    }
    t.minute = *mi;
    t.second = *sec;
    return t;
}

// The device clock counts nanoseconds, which hold the years 1678 to 2262 only; an event dated
// outside these years is a typing error, and reading it would overflow the clock.
constexpr int FIRST_EVENT_YEAR = 1900;
constexpr int LAST_EVENT_YEAR = 2200;

std::optional<DeviceClock::TimePoint> Make(int y, int m, int d, const TimeOfDay& t)
{
    if (y < FIRST_EVENT_YEAR || y > LAST_EVENT_YEAR || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
    return DeviceClock::FromParts(y, m, d, t.hour, t.minute, t.second);
}

}  // namespace

std::optional<SpecialEventPackManager::TimePoint> SpecialEventPackManager::ParseUsDate(std::string_view text)
{
    Cursor c{text};
    c.SkipSpaces();
    if (std::isalpha(static_cast<unsigned char>(c.Peek()))) {
        // "October 31 2021 [time]"
        int month = MonthFromName(c.Word());
        c.SkipSpaces();
        auto day = c.Number(2);
        c.SkipSpaces();
        auto year = c.Number(4);
        if (month == 0 || !day || !year) return std::nullopt;
        auto t = ReadTime(c);
        if (!t) return std::nullopt;
        return Make(*year, month, *day, *t);
    }
    auto first = c.Number(4);
    if (!first) return std::nullopt;
    if (c.Take('/')) {
        if (*first > 31) {
            // "yyyy/M/d [time]": a year first reads the other way round.
            auto month = c.Number(2);
            if (!month || !c.Take('/')) return std::nullopt;
            auto day = c.Number(2);
            if (!day) return std::nullopt;
            auto t = ReadTime(c);
            if (!t) return std::nullopt;
            return Make(*first, *month, *day, *t);
        }
        // "M/d/yyyy [time]", month first as US English writes it.
        auto day = c.Number(2);
        if (!day || !c.Take('/')) return std::nullopt;
        size_t yearStart = c.i;
        auto year = c.Number(4);
        if (!year) return std::nullopt;
        // Two-digit years fall in 1950..2049, as the US calendar reads them.
        if (c.i - yearStart <= 2) *year += *year <= 49 ? 2000 : 1900;
        auto t = ReadTime(c);
        if (!t) return std::nullopt;
        return Make(*year, *first, *day, *t);
    }
    if (c.Take('-')) {
        // "yyyy-MM-dd[Thh:mm:ss]"
        auto month = c.Number(2);
        if (!month || !c.Take('-')) return std::nullopt;
        auto day = c.Number(2);
        if (!day) return std::nullopt;
        if (c.Peek() == 'T' || c.Peek() == 't') ++c.i;
        auto t = ReadTime(c);
        if (!t) return std::nullopt;
        return Make(*first, *month, *day, *t);
    }
    return std::nullopt;
}

// [SECTION] Event data in the store

std::string_view SpecialEventPackManager::EventName(ESpecialEventPack pack)
{
    switch (pack) {
    case ESpecialEventPack::Halloween_2021: return "Halloween_2021";
    case ESpecialEventPack::Christmas_2021: return "Christmas_2021";
    }
    Log::Error(Log::Format("SpecialEventPackManager: unknown event pack ", static_cast<int>(pack)));
    return {};
}

bool SpecialEventPackManager::IsUnlockedSpecialEventPack(std::string_view eventName)
{
    return !GetEvent(eventName).empty();
}

bool SpecialEventPackManager::IsAttendingEvent(std::string_view eventName)
{
    std::string data = GetEvent(eventName);
    if (data.empty()) return false;
    std::optional<TimePoint> end = GetEndDate(data);
    if (!end) {
        // Treated as over, so the pack of an event with a date nobody can read joins the catalogue.
        Log::Warning(Log::Format("SpecialEventPackManager: the end date of ", eventName, " (\"", data,
                                 "\") does not read as a date; the event counts as over"));
        return false;
    }
    return *end > DeviceClock::LocalNow();
}

std::optional<SpecialEventPackManager::TimePoint> SpecialEventPackManager::GetEndDate(std::string_view eventData)
{
    size_t comma = eventData.find(',');
    return ParseUsDate(eventData.substr(0, comma));
}

std::string SpecialEventPackManager::GetEvent(std::string_view eventName)
{
    if (eventName.empty()) return {};
    return GameData::ReadString(eventName);
}

void SpecialEventPackManager::UnlockSpecialEventPack(std::string_view eventName, std::string_view eventData)
{
    if (IsUnlockedSpecialEventPack(eventName)) return;
    SetEvent(eventName, eventData);
}

void SpecialEventPackManager::SetEvent(std::string_view eventName, std::string_view eventData)
{
    if (eventName.empty()) {
        Log::Error("SpecialEventPackManager: an event needs a name");
        return;
    }
    engine::PreferenceStore::Current().SetString(eventName, eventData);
}

void SpecialEventPackManager::DeleteSpecialEventPack(std::string_view eventName)
{
    if (eventName.empty()) return;
    engine::PreferenceStore::Current().DeleteKey(eventName);
}
