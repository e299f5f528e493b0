// Scene queries and the layer collision matrix. Queries run against the current PhysicsWorld and
// first push transforms moved since the last step into it, so they see this frame's poses.
#pragma once

#include <limits>
#include <vector>

#include "engine/camera/Ray.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::physics {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< null for a static collider
    Transform* transform() const;
    GameObject* gameObject() const;
};

class Physics {
public:
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    /// Rays of unbounded length are cut at this distance, far beyond any scene, which keeps the
    /// hit distance precise in single precision.
    static constexpr float MAX_RAY_LENGTH = 1000.0f;

    /// The closest collider (triggers included) whose layer is in layerMask along the ray within
    /// maxDistance. A ray that starts inside a convex collider does not report it.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
    /// Every collider along the ray, nearest first, each once.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
    /// Every collider (triggers included) touching or inside the sphere, each once, in a stable order.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, int layerMask = AllLayers);

    /// The collision matrix, shared by every world; every pair of layers collides by default.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// The layers that layer collides with, as a mask.
    static int GetLayerCollisionMask(int layer);
    /// Grows at each change of the matrix, so worlds know to refresh their filters.
    static unsigned CollisionMatrixVersion();

    static Vec3 gravity();
    static void SetGravity(const Vec3& g);
    /// Pushes moved transforms into the current world now (queries do it by themselves).
    static void SyncTransforms();
};

}  // namespace engine::physics
