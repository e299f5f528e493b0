/*
 * Turns text into numbers and JSON, answering malformed input with an empty optional. Both number
 * readers take the same path: trim the blanks, drop one plus sign, then require from_chars to
 * consume everything that is left. No state is kept between calls.
 */
#include "services/TuningText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Project::Scripts::Manager {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes a leading '-' but not a '+'; a second sign ("+-5") is refused.
bool StripPlus(std::string_view& s)
{
    if (s.empty() || s.front() != '+') return true;
    s.remove_prefix(1);
    // A lone "+" passes here and leaves s empty; from_chars then finds no digits and the text is
    // refused after all.
    return s.empty() || (s.front() != '+' && s.front() != '-');
}

}  // namespace

std::optional<int> ParseInt32(std::string_view text)
{
    std::string_view s = Trim(text);
    if (!StripPlus(s)) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    // from_chars stops at the first character it cannot use, so "12abc" yields 12 without an
    // error; only the test of the end pointer refuses it.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseDecimal(std::string_view text)
{
    std::string_view s = Trim(text);
    if (!StripPlus(s)) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars accepts "inf" and "nan", which is why finiteness is tested as well.
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> RoundHalfEven(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    double floor = std::floor(value);
    double diff = value - floor;
    double rounded = floor;
    // For -2.5 the floor is -3 and the difference 0.5; -3 is odd, so the result is -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
    // Tested before the cast, because converting an out-of-range double to int is undefined.
    if (rounded < static_cast<double>(std::numeric_limits<int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(rounded);
}

std::optional<nlohmann::ordered_json> ParseTuningJson(std::string_view text, std::string* error)
{
    bool tooDeep = false;
    auto depthGuard = [&tooDeep](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        if (depth > MAX_TUNING_JSON_DEPTH) tooDeep = true;
        return !tooDeep;  // once too deep, keep nothing more: the document is refused anyway
    };
    try {
        nlohmann::ordered_json value = nlohmann::ordered_json::parse(text.begin(), text.end(), depthGuard);
        // The callback can discard values but not stop the parser, so the flag is examined once
        // parsing is over.
        if (tooDeep) {
            if (error) *error = "nested deeper than " + std::to_string(MAX_TUNING_JSON_DEPTH) + " levels";
            return std::nullopt;
        }
        return value;
    } catch (const nlohmann::ordered_json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace Project::Scripts::Manager
