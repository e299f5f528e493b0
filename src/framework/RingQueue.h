// A first-in-first-out queue on one growing buffer: unlike std::deque it frees and allocates
// nothing while its length stays within the largest it has reached.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace AFramework {

template <class T>
class RingQueue {
public:
    bool empty() const { return _count == 0; }
    std::size_t size() const { return _count; }

    void push(T value)
    {
        if (_count == _items.size()) Grow();
        _items[(_head + _count) % _items.size()] = std::move(value);
        ++_count;
    }
    /// Precondition: not empty.
    T pop()
    {
        T value = std::move(_items[_head]);
        _head = (_head + 1) % _items.size();
        --_count;
        return value;
    }

private:
    void Grow()
    {
        std::vector<T> bigger(_items.empty() ? 8 : _items.size() * 2);
        for (std::size_t i = 0; i < _count; ++i) bigger[i] = std::move(_items[(_head + i) % _items.size()]);
        _items = std::move(bigger);
        _head = 0;
    }

    std::vector<T> _items;
    std::size_t _head = 0, _count = 0;
};

}  // namespace AFramework
