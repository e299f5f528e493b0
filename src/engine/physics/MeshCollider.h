// A convex collider built from a mesh: the hull of its vertices, reduced to at most 42 points and
// centred on its centre of mass. The hull is built once per mesh and shared by every collider of
// that mesh, copies included.
#pragma once

#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine::physics {

struct HullShape;

class MeshCollider : public Cloneable<MeshCollider, Collider> {
public:
    MeshCollider() = default;
    explicit MeshCollider(MeshPtr mesh) { SetMesh(std::move(mesh)); }

    ColliderShape shape() const override { return ColliderShape::Mesh; }

    const MeshPtr& sharedMesh() const { return _mesh; }
    void SetMesh(MeshPtr mesh);
    /// Always convex: a concave mesh is wrapped in its hull (a request for concave is logged).
    bool convex() const { return true; }
    void SetConvex(bool convex);

    /// Points of the reduced hull (0 without a usable mesh).
    int hullVertexCount() const;
    /// The hull's centre of mass in the mesh's space.
    Vec3 hullCenter() const;
    /// Identifies the shared hull: equal for colliders that share one.
    const void* hullId() const { return _hull.get(); }
    const std::shared_ptr<HullShape>& hull() const { return _hull; }

private:
    MeshPtr _mesh;
    std::shared_ptr<HullShape> _hull;
};

}  // namespace engine::physics
