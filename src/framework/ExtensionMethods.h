// Helpers shared by the screens and the board: the panel slide distance and the shuffle of the pile.
#pragma once

#include <cstdint>
#include <random>
#include <utility>

#include "framework/eDirection.h"

namespace AFramework {

class ExtensionMethods {
public:
    /// One full screen in the anchor units of the panel slides (anchors are fractions of the parent).
    static inline float offset = 1;

    /// The generator of Shuffle: seeded from the clock on first use, so piles differ between runs.
    static std::mt19937& rng();
    /// Makes the following shuffles reproducible (tests, --seed runs).
    static void SeedRng(std::uint32_t seed) { rng().seed(seed); }

    /// In-place shuffle with rng(): n = count; while n > 1, draw k in [0, n), n -= 1, swap items k and
    /// n. A list of one item draws nothing.
    template <class List>
    static void Shuffle(List& list)
    {
        using std::swap;
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = std::uniform_int_distribution<int>(0, n - 1)(rng());
            --n;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};

}  // namespace AFramework
