// Synchronous notifications. Subscribing returns a token; a callback may subscribe or unsubscribe
// (itself or others) during a call: additions wait for the next call, removals take effect at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    EventToken Subscribe(Callback cb)
    {
        EventToken t = ++_next;
        _slots.push_back({t, std::make_shared<Callback>(std::move(cb))});
        return t;
    }
    EventToken operator+=(Callback cb) { return Subscribe(std::move(cb)); }

    /// Removes the subscription; a token that is no longer subscribed is ignored.
    void Unsubscribe(EventToken token)
    {
        for (auto it = _slots.begin(); it != _slots.end(); ++it)
            if (it->token == token) {
                _slots.erase(it);
                return;
            }
    }
    void operator-=(EventToken token) { Unsubscribe(token); }

    void Invoke(Args... args) const
    {
        if (_slots.empty()) return;
        // Walk a copy: additions during the call wait for the next one; a callback removed during the
        // call is skipped because it is no longer in the live list.
        auto snapshot = _slots;
        for (auto& s : snapshot) {
            if (!*s.cb || !Contains(s.token)) continue;
            (*s.cb)(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool Empty() const { return _slots.empty(); }
    std::size_t Count() const { return _slots.size(); }
    void Clear() { _slots.clear(); }

private:
    bool Contains(EventToken t) const
    {
        for (auto& s : _slots)
            if (s.token == t) return true;
        return false;
    }
    struct Slot {
        EventToken token;
        std::shared_ptr<Callback> cb;
    };
    std::vector<Slot> _slots;
    EventToken _next = 0;
};

/// Unsubscribes on destruction: a member of a component keeps its subscription no longer than itself.
template <class... Args>
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(Event<Args...>& e, typename Event<Args...>::Callback cb) : _event(&e), _token(e.Subscribe(std::move(cb))) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept : _event(o._event), _token(o._token) { o._event = nullptr; }
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept
    {
        if (this != &o) { Reset(); _event = o._event; _token = o._token; o._event = nullptr; }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset()
    {
        if (_event) _event->Unsubscribe(_token);
        _event = nullptr;
    }

private:
    Event<Args...>* _event = nullptr;
    EventToken _token = 0;
};

}  // namespace engine
