#include "economy/NumberCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

constexpr float PULSE_SCALE = 1.1f;

std::string Grouped(long long value)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[static_cast<size_t>(i)];
    }
    return value < 0 ? "-" + out : out;
}

}  // namespace

std::string NumberCounter::FormatNumber(int value, std::string_view format)
{
    if (format.empty() || format == "D" || format == "d") return std::to_string(value);
    if (format.front() == 'N' || format.front() == 'n') {
        // "N<k>": grouped, with k decimal places (zeros, for a whole number).
        int decimals = 0;
        if (format.size() > 1) {
            std::string rest(format.substr(1));
            char* end = nullptr;
            long k = std::strtol(rest.c_str(), &end, 10);
            if (end && *end == '\0' && k >= 0 && k <= 20) decimals = static_cast<int>(k);
        }
        std::string out = Grouped(value);
        if (decimals > 0) out += "." + std::string(static_cast<size_t>(decimals), '0');
        return out;
    }
    static bool warned = false;
    if (!warned) engine::Log::Warning("NumberCounter: unknown number format \"" + std::string(format) + "\"; plain digits");
    warned = true;
    return std::to_string(value);
}

void NumberCounter::Awake()
{
    if (!Text) Text = GetComponent<engine::ui::Text>();
    if (!_rect) _rect = GetComponent<engine::ui::RectTransform>();
}

bool NumberCounter::IsCounting() const { return engine::IsRunning(_counting); }

void NumberCounter::Show(const std::string& text)
{
    if (Text) Text->SetText(text);
}

void NumberCounter::UpdateText(int previousValue, int newValue, std::string prefix, std::string suffix,
                               bool isHaveScaleEffect)
{
    _value = previousValue;
    Show(prefix + std::to_string(previousValue) + suffix);
    engine::StopRoutine(_counting);
    _counting = {};
    if (!gameObject()->activeInHierarchy()) {
        // Nothing would resume the count: show where it would have ended.
        Show(prefix + FormatNumber(newValue, NumberFormat) + suffix);
        return;
    }
    _counting = engine::StartRoutine(this, C_Count(newValue, std::move(prefix), std::move(suffix), isHaveScaleEffect));
}

engine::Routine NumberCounter::C_Count(int newValue, std::string prefix, std::string suffix, bool isHaveScaleEffect)
{
    int fps = CountFPS;
    if (fps <= 0) {
        engine::Log::Warning(engine::Log::Format("NumberCounter on '", name(), "': CountFPS ", fps, "; counting at 30"));
        fps = 30;
    }
    const float wait = 1.0f / static_cast<float>(fps);
    int current = _value;
    // The step is a whole number rounded away from the start, so a count never stalls; a duration
    // of no time gets there in one step.
    const double steps = static_cast<double>(Duration) * fps;
    const double difference = static_cast<double>(newValue) - current;
    const double exact = steps > 0 ? difference / steps : difference;
    const long long step = static_cast<long long>(newValue >= current ? std::ceil(exact) : std::floor(exact));
    engine::Transform* pulse = _rect ? &_rect->transform() : &transform();
    while (current != newValue) {
        const long long next = current + step;  // wide: a step never overflows on the way
        current = static_cast<int>(newValue >= current ? std::min<long long>(next, newValue) : std::max<long long>(next, newValue));
        Show(prefix + FormatNumber(current, NumberFormat) + suffix);
        if (isHaveScaleEffect) engine::tween::DOScale(*pulse, PULSE_SCALE, wait);
        co_await engine::WaitForSeconds(wait);
    }
    if (isHaveScaleEffect) engine::tween::DOScale(*pulse, 1.0f, wait);
}
