// The registry through which screens reach the services of the scene they are on, one component
// per type; today the coin counter (StaticCoinPart), which the registry's AnimateChangeGem drives.
// Services join and leave it through a GameServiceLinker beside them, so the counter reachable is
// the one that is shown.
//
// Failures are logged as errors with their message and end the operation: the call returns false
// (or null) and changes nothing.
#pragma once

#include <functional>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Object.h"

class GameServiceHub {
public:
    static constexpr std::string_view ALREADY_ADDED = "This type of service already added: ";
    static constexpr std::string_view NOT_ADDED = "This type of service not added: ";

    /// The registry the scenes hand to every screen and linker: one for the whole run, like the
    /// shared data asset it stands for.
    static GameServiceHub& Shared();

    /// Registers the component under the type; false (logged) when the type already has a live one.
    bool Add(const std::type_info& type, engine::Component* component);
    /// Removes the type's entry only if it holds that same component; false when it does not.
    bool Remove(const std::type_info& type, engine::Component* component);
    /// The live component registered under the type; null (logged) when there is none.
    engine::Component* Get(const std::type_info& type) const;
    template <class T>
    T* GetService() const
    {
        return dynamic_cast<T*>(Get(typeid(T)));
    }
    /// Whether the type has a live component, without logging.
    bool Has(const std::type_info& type) const;

    /// Changes the balance by `volume` coins with the coin counter's animation (see
    /// StaticCoinPart::AnimateChangeGem). With no counter registered it is logged, returns false,
    /// and neither the coins nor the input shield change: the caller may then change the balance
    /// itself (GameData::IncreaseGem).
    bool AnimateChangeGem(int volume, bool addCoinBeforeAnimation, std::function<void()> callBack = {});

private:
    std::unordered_map<std::type_index, engine::WeakRef<engine::Component>> _gameServices;
};
