// List helpers on the process's shared generator (engine::Random), so --seed runs repeat them.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>

#include "engine/core/Random.h"

namespace AFramework {

class IListExtensions {
public:
    /// The same loop as ExtensionMethods::Shuffle, drawing from engine::Random.
    template <class List>
    static void Shuffle(List& list)
    {
        using std::swap;
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = engine::Random::Range(0, n);
            --n;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    /// A uniformly drawn item. Throws std::out_of_range on an empty list: the caller's operation
    /// ends there, the game goes on.
    template <class List>
    static typename List::value_type RandomItem(const List& list)
    {
        if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    /// Removes a uniformly drawn item and returns it; the others keep their order. Throws
    /// std::out_of_range on an empty list.
    template <class List>
    static typename List::value_type RemoveRandom(List& list)
    {
        if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
        auto index = static_cast<std::ptrdiff_t>(engine::Random::Range(0, static_cast<int>(list.size())));
        typename List::value_type item = std::move(list[static_cast<std::size_t>(index)]);
        list.erase(list.begin() + index);
        return item;
    }
};

}  // namespace AFramework
