// A scene with a physics world stepped by hand, and builders for floors, walls and bodies.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;
using namespace engine::physics;

constexpr int DRAGABLE = 9;
constexpr int HELD = 10;

/// A convex lump about `size` across: points on a squashed sphere plus a few inside.
inline MeshPtr LumpMesh(std::uint32_t seed, float size, int points = 16)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1, 1);
    auto m = std::make_shared<Mesh>();
    m->name = "lump" + std::to_string(seed);
    Vec3 axes{size * 0.5f * (0.925f + 0.075f * u(rng)), size * 0.5f * (0.925f + 0.075f * u(rng)),
              size * 0.5f * (0.925f + 0.075f * u(rng))};
    while (static_cast<int>(m->positions.size()) < points) {
        Vec3 d{u(rng), u(rng), u(rng)};
        if (d.SqrLength() < 0.05f || d.SqrLength() > 1) continue;
        m->positions.push_back(Vec3::Scale(d.Normalized(), axes));
    }
    for (int i = 0; i < 4; ++i) m->positions.push_back(Vec3{u(rng), u(rng), u(rng)} * (size * 0.1f));
    return m;
}

/// Records every notice a component receives, as readable lines.
struct Recorder : Component {
    std::vector<std::string> events;
    std::vector<Collision> enters;
    void OnCollisionEnter(const Collision& c) override
    {
        events.push_back("collision enter " + c.gameObject->name());
        enters.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("collision exit " + c.gameObject->name()); }
    void OnTriggerEnter(Collider* other) override { events.push_back("trigger enter " + other->name()); }
    void OnTriggerExit(Collider* other) override { events.push_back("trigger exit " + other->name()); }
};

/// A world and a scene whose components join it; the previous current world returns afterwards.
struct PhysicsRig {
    PhysicsRig() : _previous(&PhysicsWorld::Current())
    {
        PhysicsWorld::SetCurrent(&world);
        LayerMask::SetLayerName(DRAGABLE, "Dragable");
        LayerMask::SetLayerName(HELD, "Held");
    }
    ~PhysicsRig()
    {
        sceneOwner.reset();  // objects leave the world while it exists
        PhysicsWorld::SetCurrent(_previous);
    }
    PhysicsRig(const PhysicsRig&) = delete;
    PhysicsRig& operator=(const PhysicsRig&) = delete;

    void RunSteps(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            scene.RunPendingStarts();
            scene.RunFixedUpdate();
            world.Step(0.02f);
        }
    }
    /// Steps until every dynamic body sleeps; the steps taken, or -1 past the limit.
    int RunUntilAsleep(int maxSteps)
    {
        for (int i = 1; i <= maxSteps; ++i) {
            RunSteps(1);
            if (world.awakeBodyCount() == 0) return i;
        }
        return -1;
    }

    GameObject* Plane(const char* name, Vec3 pos, Vec3 euler)
    {
        GameObject* g = scene.CreateGameObject(name);
        g->transform().SetPosition(pos);
        g->transform().SetEulerAngles(euler);
        g->AddComponent<PlaneCollider>();
        return g;
    }
    GameObject* Floor(float y = 0) { return Plane("floor", {0, y, 0}, {0, 0, 0}); }
    /// Four walls facing inwards around [-hx, hx] × [-hz, hz].
    void Walls(float hx, float hz)
    {
        Plane("wall -x", {-hx, 0, 0}, {0, 0, -90});
        Plane("wall +x", {hx, 0, 0}, {0, 0, 90});
        Plane("wall -z", {0, 0, -hz}, {90, 0, 0});
        Plane("wall +z", {0, 0, hz}, {-90, 0, 0});
    }

    template <class C>
    Rigidbody* Body(const char* name, Vec3 pos, int layer = 0)
    {
        GameObject* g = scene.CreateGameObject(name);
        g->SetLayer(layer);
        g->transform().SetPosition(pos);
        g->AddComponent<C>();
        return g->AddComponent<Rigidbody>();
    }
    Rigidbody* Box(const char* name, Vec3 pos, int layer = 0) { return Body<BoxCollider>(name, pos, layer); }
    Rigidbody* Ball(const char* name, Vec3 pos, int layer = 0) { return Body<SphereCollider>(name, pos, layer); }
    Rigidbody* Lump(const char* name, Vec3 pos, const MeshPtr& mesh, int layer = DRAGABLE)
    {
        GameObject* g = scene.CreateGameObject(name);
        g->SetLayer(layer);
        g->transform().SetPosition(pos);
        g->AddComponent<MeshCollider>(mesh);
        return g->AddComponent<Rigidbody>();
    }

    /// `count` lumps of 0.8 to 1.2 units dropped in a grid over a walled 6 × 6 floor.
    std::vector<Rigidbody*> DropPile(int count, std::uint32_t seed = 7)
    {
        Floor();
        Walls(3, 3);
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(0, 1);
        std::vector<MeshPtr> meshes;
        for (int i = 0; i < 8; ++i) meshes.push_back(LumpMesh(seed * 31 + static_cast<std::uint32_t>(i), 0.8f + 0.4f * u(rng)));
        std::vector<Rigidbody*> out;
        for (int i = 0; i < count; ++i) {
            Vec3 pos{-2.25f + 1.5f * static_cast<float>(i % 4), 1.0f + 1.3f * static_cast<float>(i / 16),
                     -2.25f + 1.5f * static_cast<float>((i / 4) % 4)};
            Rigidbody* rb = Lump(("lump " + std::to_string(i)).c_str(), pos, meshes[static_cast<size_t>(i) % meshes.size()]);
            rb->transform().SetEulerAngles({360 * u(rng), 360 * u(rng), 360 * u(rng)});
            out.push_back(rb);
        }
        return out;
    }

    PhysicsWorld world;
    std::unique_ptr<Scene> sceneOwner = std::make_unique<Scene>();
    Scene& scene = *sceneOwner;

private:
    PhysicsWorld* _previous;
};

class PhysicsFixture : public ::testing::Test, public PhysicsRig {};

inline void ExpectNear(const Vec3& a, const Vec3& b, float eps, const std::string& what = {})
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace physics_test
