// The simulated world: bodies for the enabled colliders and rigidbodies, stepped at the fixed rate,
// with contact and trigger notices delivered to the components of both objects after each step.
#pragma once

#include <memory>
#include <vector>

#include "engine/camera/Ray.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace engine::physics {

class Collider;
/// Bullet's side of a world (PhysicsInternal.h, private to the physics sources).
struct WorldImpl;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world components join when they are enabled. Without one set, a process-wide default.
    static PhysicsWorld& Current();
    static void SetCurrent(PhysicsWorld* world);

    /// One fixed step, called by the engine right after the FixedUpdate hooks: moved transforms go
    /// into their bodies, the simulation advances by fixedDt, dynamic bodies write their poses back
    /// to their transforms, then contact and trigger notices go out.
    void Step(float fixedDt);
    /// Pushes transforms moved by game code into their bodies now (queries call it).
    void SyncTransforms();

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    // Sleeping. A body whose speeds stay under both thresholds for the deactivation time sleeps,
    // together with everything it touches. The defaults (1.6 m/s, 2 rad/s, 0.5 s) let a landed
    // pile sleep within two seconds; they also stop a lone body gliding slower than 1.6 m/s.
    float linearSleepThreshold() const { return _linearSleep; }
    float angularSleepThreshold() const { return _angularSleep; }
    void SetSleepThresholds(float linear, float angular);
    float deactivationTime() const { return _deactivationTime; }
    void SetDeactivationTime(float seconds);

    /// Threads besides the stepping one that search the pairs of hulls in contact range (a few by
    /// default on a machine with several cores; 0: the step searches alone). Results are the same.
    int pairSearchThreads() const;
    void SetPairSearchThreads(int threads);

    // Queries; Physics:: forwards to the current world.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask);
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask);

    // Figures for tests and benchmarks.
    int bodyCount() const;
    /// Dynamic bodies that are not asleep.
    int awakeBodyCount() const;
    /// Pairs of bodies touching after the last step.
    int touchingPairCount() const;
    /// Pairs whose bounds overlap in the broadphase.
    int broadphasePairCount() const;
    /// Hull pairs of the last step searched by the pair search threads.
    int pairsSearchedAhead() const;
    unsigned stepCount() const { return _steps; }

private:
    friend struct WorldImpl;
    std::unique_ptr<WorldImpl> _impl;
    float _linearSleep = 1.6f;
    float _angularSleep = 2.0f;
    float _deactivationTime = 0.5f;
    unsigned _steps = 0;
};

}  // namespace engine::physics
