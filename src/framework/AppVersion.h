// The app's version text, kept in this one place: GetVersionNumber reads it, the about screens show it.
#pragma once

#include <string_view>

namespace AFramework {

inline constexpr std::string_view APP_VERSION = "1.0.0";

}  // namespace AFramework
