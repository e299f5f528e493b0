#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {
namespace {

struct Matrix {
    std::array<std::uint32_t, 32> rows;
    unsigned version = 0;
    Matrix() { rows.fill(0xffffffffu); }
};

Matrix& CollisionMatrix()
{
    static Matrix m;
    return m;
}

bool ValidLayer(int l) { return l >= 0 && l < 32; }

}  // namespace

Transform* RaycastHit::transform() const { return collider && collider->gameObject() ? &collider->transform() : nullptr; }

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask)
{
    return PhysicsWorld::Current().Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask)
{
    RaycastHit hit;
    return PhysicsWorld::Current().Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask)
{
    return PhysicsWorld::Current().RaycastAll(ray, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask)
{
    return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Warning(Log::Format("Physics: IgnoreLayerCollision(", layer1, ", ", layer2, "): layers are 0 to 31"));
        return;
    }
    Matrix& m = CollisionMatrix();
    const std::uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    const auto r1 = m.rows[static_cast<size_t>(layer1)], r2 = m.rows[static_cast<size_t>(layer2)];
    if (ignore) {
        m.rows[static_cast<size_t>(layer1)] &= ~bit2;
        m.rows[static_cast<size_t>(layer2)] &= ~bit1;
    } else {
        m.rows[static_cast<size_t>(layer1)] |= bit2;
        m.rows[static_cast<size_t>(layer2)] |= bit1;
    }
    if (r1 != m.rows[static_cast<size_t>(layer1)] || r2 != m.rows[static_cast<size_t>(layer2)]) ++m.version;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2)
{
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (CollisionMatrix().rows[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

int Physics::GetLayerCollisionMask(int layer)
{
    if (!ValidLayer(layer)) return 0;
    return static_cast<int>(CollisionMatrix().rows[static_cast<size_t>(layer)]);
}

unsigned Physics::CollisionMatrixVersion() { return CollisionMatrix().version; }

Vec3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }

void Physics::SetGravity(const Vec3& g) { PhysicsWorld::Current().SetGravity(g); }

void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace engine::physics
