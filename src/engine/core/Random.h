// The shared uniform generator of the process (seeded by --seed for reproducible runs).
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(std::uint64_t seed) { Engine().seed(seed); }
    /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive)
    {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
    }
    /// Float in [min, max] (both ends included).
    static float Range(float min, float max)
    {
        if (max <= min) return min;
        return min + (max - min) * Value();
    }
    /// Float in [0, 1].
    static float Value() { return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1); }
    static std::mt19937_64& Engine()
    {
        static std::mt19937_64 e(0x5eedULL);
        return e;
    }
};

}  // namespace engine
