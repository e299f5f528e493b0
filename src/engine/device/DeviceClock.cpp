#include "engine/device/DeviceClock.h"

#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

using namespace std::chrono;

std::mutex g_mutex;
std::optional<DeviceClock::TimePoint> g_utc;  // set while frozen
seconds g_offset{0};

seconds SystemOffset(DeviceClock::TimePoint at)
{
    std::time_t t = system_clock::to_time_t(at);
    std::tm tm {};
    if (!localtime_r(&t, &tm)) return seconds(0);
    return seconds(tm.tm_gmtoff);
}

}  // namespace

DeviceClock::TimePoint DeviceClock::UtcNow()
{
    std::lock_guard lock(g_mutex);
    return g_utc ? *g_utc : system_clock::now();
}

std::chrono::seconds DeviceClock::LocalOffset()
{
    std::lock_guard lock(g_mutex);
    return g_utc ? g_offset : SystemOffset(system_clock::now());
}

DeviceClock::TimePoint DeviceClock::LocalNow()
{
    std::lock_guard lock(g_mutex);
    if (g_utc) return *g_utc + g_offset;
    TimePoint now = system_clock::now();
    return now + SystemOffset(now);
}

DateParts DeviceClock::Parts(TimePoint t)
{
    sys_days day = floor<days>(t);
    year_month_day ymd(day);
    auto inDay = t - day;
    DateParts p;
    p.year = int(ymd.year());
    p.month = int(unsigned(ymd.month()));
    p.day = int(unsigned(ymd.day()));
    p.hour = int(duration_cast<hours>(inDay).count());
    p.minute = int(duration_cast<minutes>(inDay).count() % 60);
    p.second = int(duration_cast<seconds>(inDay).count() % 60);
    p.millisecond = int(duration_cast<milliseconds>(inDay).count() % 1000);
    p.weekday = int(weekday(day).c_encoding());
    p.dayOfYear = int((day - sys_days(ymd.year() / January / 1)).count()) + 1;
    return p;
}

DeviceClock::TimePoint DeviceClock::FromParts(int year, int month, int day, int hour, int minute, int second)
{
    // Normalise the month first (month 13 is January of the next year); days, hours, minutes and
    // seconds then roll over by plain addition.
    int m0 = month - 1;
    int y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
    m0 -= (y - year) * 12;
    sys_days first = sys_days(std::chrono::year(y) / std::chrono::month(unsigned(m0 + 1)) / 1);
    return first + days(day - 1) + hours(hour) + minutes(minute) + seconds(second);
}

DeviceClock::TimePoint DeviceClock::StartOfDay(TimePoint t) { return floor<days>(t); }

std::int64_t DeviceClock::UnixSeconds(TimePoint t) { return floor<seconds>(t.time_since_epoch()).count(); }

DeviceClock::TimePoint DeviceClock::FromUnixSeconds(std::int64_t s) { return TimePoint(seconds(s)); }

std::string DeviceClock::FormatIso(TimePoint t)
{
    DateParts p = Parts(t);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

std::optional<DeviceClock::TimePoint> DeviceClock::ParseIso(std::string_view text)
{
    // YYYY-MM-DD[T| ]hh:mm:ss[.fff][Z]
    auto digits = [&](size_t at, size_t count, int& out) {
        if (at + count > text.size()) return false;
        out = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, s;
    if (text.size() < 19 || !digits(0, 4, y) || text[4] != '-' || !digits(5, 2, mo) || text[7] != '-' ||
        !digits(8, 2, d) || (text[10] != 'T' && text[10] != ' ') || !digits(11, 2, h) || text[13] != ':' ||
        !digits(14, 2, mi) || text[16] != ':' || !digits(17, 2, s))
        return std::nullopt;
    size_t at = 19;
    milliseconds fraction(0);
    if (at < text.size() && text[at] == '.') {
        ++at;
        int scale = 100, ms = 0;
        size_t start = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
            ms += (text[at] - '0') * scale;
        if (at == start) return std::nullopt;
        fraction = milliseconds(ms);
    }
    if (at < text.size() && text[at] == 'Z') ++at;
    if (at != text.size()) return std::nullopt;
    year_month_day ymd{std::chrono::year(y), std::chrono::month(unsigned(mo)), std::chrono::day(unsigned(d))};
    if (!ymd.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
    return FromParts(y, mo, d, h, mi, s) + fraction;
}

void DeviceClock::SetOverride(TimePoint utcNow, std::chrono::seconds localOffset)
{
    std::lock_guard lock(g_mutex);
    g_utc = utcNow;
    g_offset = localOffset;
}

void DeviceClock::Advance(double secondsToAdd)
{
    std::lock_guard lock(g_mutex);
    if (!g_utc) {
        TimePoint now = system_clock::now();
        g_utc = now;
        g_offset = SystemOffset(now);
    }
    *g_utc += duration_cast<system_clock::duration>(duration<double>(secondsToAdd));
}

void DeviceClock::ClearOverride()
{
    std::lock_guard lock(g_mutex);
    g_utc.reset();
    g_offset = seconds(0);
}

bool DeviceClock::IsOverridden()
{
    std::lock_guard lock(g_mutex);
    return g_utc.has_value();
}

}  // namespace engine
