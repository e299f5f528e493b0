#include "framework/ExtensionMethods.h"

#include <chrono>

namespace AFramework {

std::mt19937& ExtensionMethods::rng()
{
    static std::mt19937 generator(
        static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace AFramework
