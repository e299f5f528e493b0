// A scene component that exists once and makes itself when missing: the first access finds the live
// T in the scene, or creates an object named after T to hold one.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/TypeName.h"

namespace AFramework {

template <class T>
class SingletonMono : public engine::Component {
public:
    /// The one T: the stored one while it lives, else the first live T in the active scene, else a
    /// new one. Null only when no scene is active. A second T in the scene is left alone.
    static T* instance()
    {
        if (T* alive = singleton.Get()) return alive;
        engine::Scene* scene = engine::Scene::ActivePtr();
        if (!scene) {
            engine::Log::Error("No active scene to hold a " + TypeName<T>());
            return nullptr;
        }
        singleton = scene->FindObjectOfType<T>();
        if (!singleton) {
            engine::GameObject* host = scene->CreateGameObject(TypeName<T>());
            // A T that reaches for instance() inside its Awake finds itself: it is attached
            // before Awake runs.
            singleton = host->AddComponent<T>();
        }
        return singleton.Get();
    }
    static T* I() { return instance(); }

    /// The live T without making one, for callers that must not start a missing T's work (tests
    /// and partial scenes may lack it): the stored one, else the first active T in the active
    /// scene (then stored), else an inactive one, since a scene may switch a T on only after the
    /// components that use it. Null when there is none.
    static T* Find()
    {
        if (T* alive = singleton.Get()) return alive;
        engine::Scene* scene = engine::Scene::ActivePtr();
        if (!scene) return nullptr;
        if (T* active = scene->FindObjectOfType<T>()) {
            singleton = active;
            return active;
        }
        return scene->FindObjectOfType<T>(true);
    }

    /// Whether an instance is stored and still alive; never searches or creates.
    static bool IsInstanceValid() { return singleton.Get() != nullptr; }

    /// The editor's reset hook: the host object takes T's name.
    void Reset()
    {
        if (gameObject()) gameObject()->SetName(TypeName<T>());
    }

protected:
    static inline engine::WeakRef<T> singleton;
};

}  // namespace AFramework
