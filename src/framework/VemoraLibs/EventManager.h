// A process-wide publish/subscribe bus keyed by event name. Listeners of a name are called in the
// order they subscribed, synchronously, with the message given to TriggerEvent.
//
// A listener is an EventManager::Listener: a callable with an identity that its copies share. That
// identity is what StopListening matches, so the same listener can be added twice and removed once;
// keep the Listener you subscribed to remove it later (a lambda passed again is a new listener).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace VemoraLibs {

class EventManager : public engine::Component {
public:
    using Message = std::unordered_map<std::string, std::any>;

    class Listener {
    public:
        Listener() = default;
        template <class F>
            requires(!std::is_same_v<std::remove_cvref_t<F>, Listener> && std::is_invocable_v<F&, const Message&>)
        Listener(F&& f)  // NOLINT: implicit, so a lambda can be passed where a Listener is asked
            : _call(std::make_shared<const std::function<void(const Message&)>>(std::forward<F>(f)))
        {
        }
        void operator()(const Message& message) const
        {
            if (_call && *_call) (*_call)(message);
        }
        /// True for copies of one listener; two listeners made apart never match.
        bool operator==(const Listener& other) const { return _call == other._call; }
        explicit operator bool() const { return _call && *_call; }

    private:
        std::shared_ptr<const std::function<void(const Message&)>> _call;
    };

    /// The bus: the stored one while it lives, else the one in the scene (kept across scene
    /// changes), else a new one with a warning (not kept). Null only when no scene is active.
    static EventManager* instance();

    /// Creates the table of listeners if it does not exist yet.
    void Init();

    /// Appends listener to the name's list (made on first use of the name).
    static void StartListening(const std::string& eventName, const Listener& listener);
    /// Removes the occurrence of listener added last; the name's entry stays, maybe empty. Does
    /// nothing, and makes no bus, when there is no bus.
    static void StopListening(const std::string& eventName, const Listener& listener);
    /// Calls each listener of the name with message. The list is the one at the moment of the call:
    /// listeners added or removed by a listener take effect from the next trigger.
    static void TriggerEvent(const std::string& eventName, const Message& message);

    /// Whether the name has an entry (tests, tools).
    bool HasEntry(const std::string& eventName) const;
    /// The number of listeners of the name; 0 for an unknown name.
    int ListenerCount(const std::string& eventName) const;

private:
    std::unique_ptr<std::unordered_map<std::string, std::vector<Listener>>> eventDictionary;
    static inline engine::WeakRef<EventManager> eventManager;
};

}  // namespace VemoraLibs
