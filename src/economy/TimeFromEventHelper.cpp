#include "economy/TimeFromEventHelper.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

using engine::DeviceClock;
using engine::Log;
using engine::PreferenceStore;

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;  // 100 ns

constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;  // 1970-01-01 counted from 0001-01-01
constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
// The stamps the game writes lie between 1970 and 2200: outside, a stamp is damaged, and the time
// from it to now would overflow the platform clock's count of nanoseconds (about 292 years).
constexpr std::int64_t FIRST_STAMP_TICKS = UNIX_EPOCH_TICKS;        // 1970-01-01
constexpr std::int64_t END_STAMP_TICKS = 693'937'152'000'000'000;   // 2200-01-01
constexpr std::uint64_t TICKS_MASK = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t KIND_UTC = 1;
constexpr std::uint64_t KIND_UNSPECIFIED = 0;

// The stamp under key, or nothing. An unreadable stamp is logged and removed, so the event counts
// as never having happened (the offer opens rather than staying locked for good) and the warning
// is not repeated on every frame that asks.
std::optional<TimeFromEventHelper::TimePoint> ReadStamp(std::string_view key)
{
    auto& store = PreferenceStore::Current();
    if (!store.HasKey(key)) return std::nullopt;
    std::string text = store.GetString(key);
    if (auto stamp = TimeFromEventHelper::Decode(text)) return stamp;
    if (text.empty() && store.GetString(key, "?") == "?")
        Log::Warning(Log::Format("Time stamp \"", key, "\" holds the number ", store.GetInt(key),
                                 " instead of a stamp text; dropped, as if the event never happened"));
    else
        Log::Warning(Log::Format("Time stamp \"", key, "\" holds \"", text,
                                 "\", which is not a readable time; dropped, as if the event never happened"));
    store.DeleteKey(key);
    return std::nullopt;
}

}  // namespace

std::string TimeFromEventHelper::Encode(TimePoint utc)
{
    std::int64_t ticks = std::chrono::floor<Ticks>(utc.time_since_epoch()).count() + UNIX_EPOCH_TICKS;
    std::uint64_t bits = (static_cast<std::uint64_t>(ticks) & TICKS_MASK) | (KIND_UTC << 62);
    return std::to_string(static_cast<std::int64_t>(bits));
}

std::optional<TimeFromEventHelper::TimePoint> TimeFromEventHelper::Decode(std::string_view text)
{
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    auto bits = static_cast<std::uint64_t>(value);
    std::uint64_t kind = bits >> 62;
    // Plain ticks (no kind) are taken as UTC too; a local-time stamp would need the zone it was
    // written in, which is not kept, so it is refused.
    if (kind != KIND_UTC && kind != KIND_UNSPECIFIED) return std::nullopt;
    auto ticks = static_cast<std::int64_t>(bits & TICKS_MASK);
    if (ticks > MAX_TICKS || ticks < FIRST_STAMP_TICKS || ticks >= END_STAMP_TICKS) return std::nullopt;
    return TimePoint(std::chrono::duration_cast<Duration>(Ticks(ticks - UNIX_EPOCH_TICKS)));
}

void TimeFromEventHelper::OnEventExecute(std::string_view key) { PreferenceStore::Current().SetString(key, Encode(Now())); }

TimeFromEventHelper::TimePoint TimeFromEventHelper::Now() { return DeviceClock::UtcNow(); }

TimeFromEventHelper::Duration TimeFromEventHelper::TimeFromEvent(std::string_view key)
{
    auto stamp = ReadStamp(key);
    return stamp ? Now() - *stamp : Duration::zero();
}

TimeFromEventHelper::Duration TimeFromEventHelper::TimeToNewDay(std::string_view key)
{
    auto stamp = ReadStamp(key);
    if (!stamp) return Duration::zero();
    engine::DateParts day = DeviceClock::Parts(*stamp);
    TimePoint endOfDayLocal = DeviceClock::FromParts(day.year, day.month, day.day, 23, 59, 59);
    return (endOfDayLocal - DeviceClock::LocalOffset()) - Now();
}

std::optional<TimeFromEventHelper::TimePoint> TimeFromEventHelper::GetDateTimeExecuteEvent(std::string_view key)
{
    return ReadStamp(key);
}

bool TimeFromEventHelper::MeetConditionToExecuteNextEvent(std::string_view key, int waitingHours)
{
    auto stamp = ReadStamp(key);
    if (!stamp) return true;
    // An event stamped this very moment has not waited at all: only a wait of 0 hours is met.
    return Now() - *stamp >= std::chrono::hours(waitingHours);
}

bool TimeFromEventHelper::MeetConditionToExecuteNextEvent(std::string_view key, const std::function<void()>& onSkip)
{
    auto stamp = ReadStamp(key);
    if (!stamp) return true;
    using std::chrono::days;
    auto daysApart = (std::chrono::floor<days>(Now()) - std::chrono::floor<days>(*stamp)).count();
    if (daysApart <= 0) return false;  // the same UTC day, or the clock was set back before the stamp
    // Counted in calendar days across year ends too: 31 December to 1 January is one day, to the
    // 1 January of the year after that 367.
    if (daysApart >= 2 && onSkip) onSkip();
    return true;
}
