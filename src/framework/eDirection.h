// The side a panel slides in from or out to.
#pragma once

#include <cstdint>

namespace AFramework {

enum class eDirection : std::int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

}  // namespace AFramework
