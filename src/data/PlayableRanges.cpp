/*
 * Brings a number to the nearest edge of its range through one template behind three overloads,
 * and warns the first time each kind of value had to change. The kinds already warned about are
 * kept in a set shared by all callers, so a mutex covers it.
 */
#include "data/PlayableRanges.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace playable {
namespace {

std::mutex g_mutex;
std::set<std::string, std::less<>> g_logged;

template <class T>
T ClampAndLog(std::string_view what, T value, T lo, T hi)
{
    T result = value;
    if constexpr (std::is_floating_point_v<T>) {
        // NaN compares false with both edges, so the two tests below would let it through.
        if (std::isnan(value)) result = lo;
    }
    if (result < lo) result = lo;
    if (result > hi) result = hi;
    if (result == value) return result;
    std::lock_guard lock(g_mutex);
    if (g_logged.insert(std::string(what)).second)
        engine::Log::Warning(engine::Log::Format("Out of the playable range: ", what, " ", value, " taken as ", result,
                                                 " (allowed ", lo, " to ", hi, ")"));
    return result;
}

}  // namespace

int Clamp(std::string_view what, int value, int lo, int hi) { return ClampAndLog(what, value, lo, hi); }
float Clamp(std::string_view what, float value, float lo, float hi) { return ClampAndLog(what, value, lo, hi); }
double Clamp(std::string_view what, double value, double lo, double hi) { return ClampAndLog(what, value, lo, hi); }

void ResetLogged()
{
    std::lock_guard lock(g_mutex);
    g_logged.clear();
}

}  // namespace playable
