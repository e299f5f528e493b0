// A scene component that exists at most once and never makes itself: access finds the live T in
// the scene (or nothing), and the instance can be set directly.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace AFramework {

template <class T>
class MonoSingleton : public engine::Component {
public:
    /// The stored T while it lives, else the first live T in the active scene, which may be none.
    /// An empty result is not remembered: a T added later is found by the next access.
    static T* instance()
    {
        if (T* alive = s_instance.Get()) return alive;
        engine::Scene* scene = engine::Scene::ActivePtr();
        s_instance = scene ? scene->FindObjectOfType<T>() : nullptr;
        return s_instance.Get();
    }
    static T* I() { return instance(); }
    static void SetInstance(T* value) { s_instance = value; }

protected:
    static inline engine::WeakRef<T> s_instance;
};

}  // namespace AFramework
