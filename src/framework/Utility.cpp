#include "framework/Utility.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/device/DeviceId.h"
#include "engine/storage/DataFolder.h"
#include "framework/AppVersion.h"

namespace AFramework {

std::string Utility::GetSavePath()
{
    static std::string cached;
    static std::uint64_t cachedGeneration = 0;
    static bool valid = false;
    std::uint64_t generation = engine::DataFolder::Generation();
    if (!valid || generation != cachedGeneration) {
        cached = engine::DataFolder::Path() + "/";
        cachedGeneration = generation;
        valid = true;
    }
    return cached;
}

std::string Utility::GetUDID()
{
    static const std::string udid = engine::DeviceId::Get();
    return udid;
}

std::string Utility::TimeFormat(float seconds)
{
    if (!std::isfinite(seconds)) {
        engine::Log::Warning(engine::Log::Format("TimeFormat: not a time: ", seconds));
        seconds = 0;
    }
    // Clamped before the cast: a float above the range of long long would be undefined.
    double rounded = std::clamp(std::ceil(static_cast<double>(seconds)), 0.0, 1e15);
    auto total = static_cast<long long>(rounded);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total % 3600 / 60, total % 60);
    return text;
}

int Utility::GetVersionNumber()
{
    static const int number = VersionNumberOf(APP_VERSION);
    return number;
}

int Utility::VersionNumberOf(std::string_view versionText)
{
    int number = 0;
    std::size_t start = 0;
    while (start <= versionText.size()) {
        std::size_t dot = versionText.find('.', start);
        std::string_view part = versionText.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        int value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc{} || end != part.data() + part.size()) {
            engine::Log::Warning(engine::Log::Format("Version part \"", part, "\" of \"", versionText, "\" is not a number"));
            value = 0;
        }
        number = number * 10 + value;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return number;
}

}  // namespace AFramework
