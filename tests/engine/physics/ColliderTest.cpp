#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"

namespace physics_test {
namespace {

using ColliderTest = PhysicsFixture;

/// A UV sphere of many vertices (far more than a hull keeps).
MeshPtr SphereMesh(float radius, int rings, Vec3 offset = {})
{
    auto m = std::make_shared<Mesh>();
    m->name = "sphere";
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s < 2 * rings; ++s) {
            float th = PI * static_cast<float>(r) / static_cast<float>(rings);
            float ph = PI * static_cast<float>(s) / static_cast<float>(rings);
            m->positions.push_back(offset + Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)} * radius);
        }
    return m;
}

MeshPtr CubeMesh(Vec3 lo, Vec3 hi)
{
    auto m = std::make_shared<Mesh>();
    m->name = "cube";
    for (int i = 0; i < 8; ++i) m->positions.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    // A vertex inside and a duplicate do not change the hull.
    m->positions.push_back((lo + hi) * 0.5f);
    m->positions.push_back(lo);
    return m;
}

TEST_F(ColliderTest, CopiesShareTheTemplatesHull)
{
    MeshPtr mesh = SphereMesh(0.5f, 12);
    GameObject* tmpl = scene.CreateGameObject("template");
    tmpl->SetActive(false);
    auto* mc = tmpl->AddComponent<MeshCollider>(mesh);
    tmpl->AddComponent<Rigidbody>();

    std::vector<GameObject*> copies;
    for (int i = 0; i < 3; ++i) {
        GameObject* c = scene.Instantiate(*tmpl);
        c->transform().SetPosition({static_cast<float>(i) * 2, 5, 0});
        c->SetActive(true);
        copies.push_back(c);
    }
    for (GameObject* c : copies) {
        auto* cmc = c->GetComponent<MeshCollider>();
        EXPECT_EQ(cmc->hullId(), mc->hullId());
        EXPECT_EQ(cmc->sharedMesh(), mesh);
    }
    EXPECT_EQ(world.bodyCount(), 3) << "the inactive template is not in the world";

    // Built separately from the same mesh: the same hull; from another mesh: another.
    auto* again = scene.CreateGameObject("again")->AddComponent<MeshCollider>(mesh);
    EXPECT_EQ(again->hullId(), mc->hullId());
    auto* other = scene.CreateGameObject("other")->AddComponent<MeshCollider>(SphereMesh(0.5f, 12));
    EXPECT_NE(other->hullId(), mc->hullId());
    again->gameObject()->SetActive(false);
    other->gameObject()->SetActive(false);

    // The copies collide as the template's shape: each falls onto the floor and rests on its hull.
    Floor();
    ASSERT_GT(RunUntilAsleep(300), 0);
    for (GameObject* c : copies) EXPECT_NEAR(c->GetComponent<Collider>()->bounds().min.y, 0.0f, 0.02f);
}

TEST_F(ColliderTest, HullIsReducedAndCentredOnItsMass)
{
    auto* big = scene.CreateGameObject("big")->AddComponent<MeshCollider>(SphereMesh(1, 16));
    EXPECT_LE(big->hullVertexCount(), 42);
    EXPECT_GE(big->hullVertexCount(), 20);

    // A cube off the origin: its hull keeps the 8 corners and its centre is the cube's.
    GameObject* g = scene.CreateGameObject("cube");
    auto* cube = g->AddComponent<MeshCollider>(CubeMesh({2, 0, 2}, {3, 1, 4}));
    EXPECT_EQ(cube->hullVertexCount(), 8);
    ExpectNear(cube->hullCenter(), {2.5f, 0.5f, 3}, 1e-4f, "centre of mass");
    Bounds b = cube->bounds();
    ExpectNear(b.min, {2, 0, 2}, 0.02f, "bounds min");
    ExpectNear(b.max, {3, 1, 4}, 0.02f, "bounds max");

    // Dynamic, it rests on its face where the mesh says, and the object keeps the mesh's frame.
    Floor(-1);
    g->AddComponent<Rigidbody>();
    ASSERT_GT(RunUntilAsleep(300), 0);
    EXPECT_NEAR(g->transform().position().y, -1.0f, 0.02f);
    EXPECT_NEAR(g->transform().position().x, 0.0f, 0.02f);
    EXPECT_LT(Quat::Angle(g->transform().rotation(), Quat::Identity()), 1.0f) << "a cube on its face does not tip";
}

TEST_F(ColliderTest, HullBoundsAreTightWhenTurned)
{
    // A long thin hull turned 45°: a bound from the rotated local box would be much larger.
    GameObject* g = scene.CreateGameObject("rod");
    g->transform().SetEulerAngles({0, 45, 0});
    auto* rod = g->AddComponent<MeshCollider>(CubeMesh({-2, -0.1f, -0.1f}, {2, 0.1f, 0.1f}));
    Bounds b = rod->bounds();
    const float reach = (2 + 0.1f) * std::sqrt(0.5f) + 0.01f;
    EXPECT_NEAR(b.max.x, reach, 0.01f);
    EXPECT_NEAR(b.max.y, 0.11f, 0.01f);
}

TEST_F(ColliderTest, ScaledCopiesCollideAtTheirScale)
{
    MeshPtr mesh = CubeMesh({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
    Floor();
    GameObject* small = scene.CreateGameObject("small");
    small->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    small->AddComponent<MeshCollider>(mesh);
    GameObject* flat = scene.CreateGameObject("flat");
    flat->transform().SetPosition({3, 0, 0});
    flat->transform().SetLocalScale({2, 0.2f, 2});
    flat->AddComponent<MeshCollider>(mesh);
    ExpectNear(small->GetComponent<Collider>()->bounds().max, {0.25f, 0.25f, 0.25f}, 0.02f, "small");
    ExpectNear(flat->GetComponent<Collider>()->bounds().max, {4, 0.1f, 1}, 0.02f, "flat");

    // A scale change reshapes the collider.
    small->transform().SetLocalScale({1, 1, 1});
    ExpectNear(small->GetComponent<Collider>()->bounds().max, {0.5f, 0.5f, 0.5f}, 0.02f, "rescaled");
}

TEST_F(ColliderTest, PrimitiveShapesRestOnTheirSurfaces)
{
    Floor();
    Rigidbody* box = Box("box", {0, 2, 0});
    box->GetComponent<BoxCollider>()->SetSize({1, 0.4f, 1});
    Rigidbody* ball = Ball("ball", {3, 2, 0});
    ball->GetComponent<SphereCollider>()->SetRadius(0.3f);
    Rigidbody* capsule = Body<CapsuleCollider>("capsule", {-3, 2, 0});
    auto* cap = capsule->GetComponent<CapsuleCollider>();
    cap->SetRadius(0.25f);
    cap->SetHeight(2);
    capsule->SetConstraints(RigidbodyConstraints::FreezeRotation);  // stands upright
    Rigidbody* offset = Box("offset", {6, 2, 0});
    offset->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    ASSERT_GT(RunUntilAsleep(300), 0);
    EXPECT_NEAR(box->transform().position().y, 0.2f, 0.02f);
    EXPECT_NEAR(ball->transform().position().y, 0.3f, 0.02f);
    EXPECT_NEAR(capsule->transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(offset->transform().position().y, -0.5f, 0.02f) << "the box sits one unit above its object";
}

TEST_F(ColliderTest, SeveralCollidersOnOneBodyActAsOne)
{
    Floor();
    Rigidbody* rb = Box("dumbbell", {0, 2, 0});
    auto* left = rb->GetComponent<BoxCollider>();
    left->SetCenter({-1, 0, 0});
    auto* right = rb->gameObject()->AddComponent<SphereCollider>();
    right->SetCenter({1, 0, 0});
    ASSERT_GT(RunUntilAsleep(300), 0);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f) << "rests on both ends";
    EXPECT_EQ(world.bodyCount(), 2);

    // Queries name the part that was hit.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({1, 5, 0}, {0, -1, 0}), hit, 10, 1));
    EXPECT_EQ(hit.collider, right);
    ASSERT_TRUE(Physics::Raycast(Ray({-1, 5, 0}, {0, -1, 0}), hit, 10, 1));
    EXPECT_EQ(hit.collider, left);
    std::vector<Collider*> around = Physics::OverlapSphere({1, 0.5f, 0}, 0.2f, 1);
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0], right);
}

TEST_F(ColliderTest, StaticCollidersFollowTheirTransform)
{
    GameObject* wall = scene.CreateGameObject("wall");
    wall->AddComponent<BoxCollider>();
    GameObject* parent = scene.CreateGameObject("board");
    wall->transform().SetParent(&parent->transform());
    EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0})));
    parent->transform().SetPosition({5, 0, 0});  // moving the parent moves the wall
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0})));
    EXPECT_TRUE(Physics::Raycast(Ray({5, 5, 0}, {0, -1, 0})));
}

TEST_F(ColliderTest, UnusableMeshesAndMisplacedPlanesAreReported)
{
    LogCapture log;
    auto empty = std::make_shared<Mesh>();
    empty->name = "empty";
    GameObject* g = scene.CreateGameObject("hollow");
    g->AddComponent<MeshCollider>(empty);
    Rigidbody* rb = g->AddComponent<Rigidbody>();
    EXPECT_TRUE(log.Contains("'empty' has no usable vertices"));
    RunSteps(5);
    EXPECT_LT(rb->transform().position().y, 0.0f) << "without a shape it still falls";

    GameObject* p = scene.CreateGameObject("moving floor");
    p->AddComponent<PlaneCollider>();
    p->AddComponent<Rigidbody>();
    RunSteps(5);
    EXPECT_TRUE(log.Contains("stays a static plane"));
    EXPECT_EQ(p->transform().position(), Vec3{});

    auto flat = std::make_shared<Mesh>();
    flat->name = "card";
    flat->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    auto* card = scene.CreateGameObject("card")->AddComponent<MeshCollider>(flat);
    EXPECT_TRUE(log.Contains("'card' is flat"));
    EXPECT_EQ(card->hullVertexCount(), 4);
}

}  // namespace
}  // namespace physics_test
