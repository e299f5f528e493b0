// The studio library's pool of copies per object template. The same body as AFramework::GPoolManager
// (PoolManagerBody), but found rather than made (a MonoSingleton), reporting problems as warnings
// and each give-back as a debug line, and adding a give-back after a delay in real time, a query
// of the active copies and a tint of every copy.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "framework/MonoSingleton.h"
#include "framework/PoolManagerBody.h"

namespace VemoraLibs {

class GPoolManager : public AFramework::PoolManagerBody<GPoolManager, AFramework::MonoSingleton<GPoolManager>> {
public:
    static constexpr engine::LogLevel PROBLEM_LEVEL = engine::LogLevel::Warning;
    static constexpr bool LOG_EACH_DESPAWN = true;

    using PoolManagerBody::Despawn;
    /// Gives the copy back after delayTime seconds of real time (game time scaling has no effect),
    /// at the earliest in the next frame. Counted by this manager's Update, so it waits while the
    /// manager is inactive and is dropped if the manager goes away.
    void Despawn(engine::GameObject* gameObject, float delayTime);

    /// The live copies of the template that are active in the scene; none for a null template
    /// (warned) or a template no pool has.
    std::optional<std::vector<engine::GameObject*>> GetAllActiveBlock(engine::GameObject* gameObject);
    /// Sets the SpriteRenderer colour of every live copy that has one.
    void SetColorAll(engine::GameObject* gameObject, const engine::Color& color);

    void Update() override;

private:
    struct DelayedDespawn {
        engine::WeakRef<engine::GameObject> target;
        double due;        // real time
        int askedInFrame;  // never due in the frame it was asked
    };

    std::vector<DelayedDespawn> _delayed;
};

}  // namespace VemoraLibs
