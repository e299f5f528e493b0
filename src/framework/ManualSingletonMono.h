// A scene component registered by hand: the first T to wake takes the slot and clears it when it is
// destroyed. Access never searches, and a later T does not take over an empty slot.
#pragma once

#include "engine/core/Object.h"
#include "framework/TypeName.h"

namespace AFramework {

template <class T>
class ManualSingletonMono : public engine::Component {
public:
    static T* instance() { return s_registered.Get(); }
    static T* I() { return instance(); }
    static void SetInstance(T* value) { s_registered = value; }

    /// The editor's reset hook: the host object takes T's name.
    void Reset()
    {
        if (gameObject()) gameObject()->SetName(TypeName<T>());
    }

    // A T that overrides these must call them.
    void Awake() override
    {
        if (!s_registered) s_registered = static_cast<T*>(this);
    }
    void OnDestroy() override
    {
        if (s_registered.Get() == static_cast<T*>(this)) s_registered = nullptr;
    }

private:
    // Named apart from the accessor: C++ cannot give a static field and a function one name.
    static inline engine::WeakRef<T> s_registered;
};

}  // namespace AFramework
