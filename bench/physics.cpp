// The pile of the board: 216 small convex bodies dropped into an 11 × 17 walled area, stepped at
// 50 Hz. Steps while the pile lands and settles, steps once it sleeps, the time it takes to fall
// asleep, and one pick (a ray and a sphere) among the resting bodies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;
using namespace engine::physics;

namespace {

constexpr int BODIES = 216;
constexpr float HALF_X = 5.5f, HALF_Z = 8.5f;
constexpr float DT = 0.02f;
constexpr int DRAGABLE = 9;

/// A convex lump `size` across with `points` vertices, all on its hull.
MeshPtr Lump(std::mt19937& rng, float size, int points)
{
    std::uniform_real_distribution<float> u(-1, 1);
    auto m = std::make_shared<Mesh>();
    Vec3 axes{size * 0.5f * (0.8f + 0.2f * std::fabs(u(rng))), size * 0.5f * (0.8f + 0.2f * std::fabs(u(rng))),
              size * 0.5f * (0.8f + 0.2f * std::fabs(u(rng)))};
    // Golden-spiral directions, jittered: evenly spread, so every point is a hull vertex.
    for (int i = 0; i < points; ++i) {
        float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(points);
        float r = std::sqrt(std::max(0.0f, 1 - y * y));
        float a = 2.39996323f * static_cast<float>(i) + 0.3f * u(rng);
        Vec3 d{r * std::cos(a), y, r * std::sin(a)};
        m->positions.push_back(Vec3::Scale(d.Normalized(), axes));
    }
    return m;
}

/// The board: floor and walls as planes, the objects in pairs sharing a template mesh.
struct Pile {
    PhysicsWorld world;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    std::vector<Rigidbody*> bodies;
    Camera* camera = nullptr;

    explicit Pile(std::uint32_t seed = 1)
    {
        PhysicsWorld::SetCurrent(&world);
        LayerMask::SetLayerName(DRAGABLE, "Dragable");
        auto plane = [&](Vec3 pos, Vec3 euler) {
            GameObject* g = scene->CreateGameObject("wall");
            g->transform().SetPosition(pos);
            g->transform().SetEulerAngles(euler);
            g->AddComponent<PlaneCollider>();
        };
        plane({0, 0, 0}, {0, 0, 0});
        plane({-HALF_X, 0, 0}, {0, 0, -90});
        plane({HALF_X, 0, 0}, {0, 0, 90});
        plane({0, 0, -HALF_Z}, {90, 0, 0});
        plane({0, 0, HALF_Z}, {-90, 0, 0});

        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(0, 1);
        std::vector<MeshPtr> templates;
        for (int i = 0; i < BODIES / 2; ++i)
            templates.push_back(Lump(rng, 0.8f + 0.6f * u(rng), 12 + static_cast<int>(u(rng) * 8.99f)));
        // Two loose grid layers just above the floor.
        const int nx = 9, nz = 12;
        const float sx = 2 * HALF_X / nx, sz = 2 * HALF_Z / nz;
        for (int i = 0; i < BODIES; ++i) {
            int layer = i / (nx * nz), cell = i % (nx * nz);
            Vec3 pos{-HALF_X + sx * (0.5f + static_cast<float>(cell % nx)) + 0.1f * (u(rng) - 0.5f), 0.9f + 1.3f * static_cast<float>(layer),
                     -HALF_Z + sz * (0.5f + static_cast<float>(cell / nx)) + 0.1f * (u(rng) - 0.5f)};
            GameObject* g = scene->CreateGameObject("object " + std::to_string(i));
            g->SetLayer(DRAGABLE);
            g->transform().SetPosition(pos);
            g->transform().SetEulerAngles({360 * u(rng), 360 * u(rng), 360 * u(rng)});
            g->AddComponent<MeshCollider>(templates[static_cast<size_t>(i / 2)]);
            Rigidbody* rb = g->AddComponent<Rigidbody>();
            rb->SetDrag(1);
            rb->SetAngularDrag(10);
            bodies.push_back(rb);
        }
        GameObject* cam = scene->CreateGameObject("camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 24, 0});
        cam->transform().SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<Camera>();
    }
    ~Pile()
    {
        scene.reset();
        PhysicsWorld::SetCurrent(nullptr);
    }

    void Step()
    {
        scene->RunFixedUpdate();
        world.Step(DT);
    }
    /// Steps until all sleep; the steps taken (or -1 after a minute).
    int SettleSteps()
    {
        for (int i = 1; i <= 3000; ++i) {
            Step();
            if (world.awakeBodyCount() == 0) return i;
        }
        return -1;
    }
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// [SECTION] Benchmarks

/// One step while the pile lands and settles, from 0.4 s after the drop (all bodies down) to 3 s,
/// with sleeping switched off so that every body stays awake (the worst case, as when a removal
/// wakes the whole pile).
void BM_AwakeStep(benchmark::State& state)
{
    std::unique_ptr<Pile> pile;
    std::uint32_t seed = 0;
    int step = 0;
    double pairs = 0, touching = 0;
    for (auto _ : state) {
        if (!pile || step == 150) {
            pile.reset();
            pile = std::make_unique<Pile>(++seed);
            pile->world.SetDeactivationTime(0);  // never sleep
            for (step = 0; step < 20; ++step) pile->Step();
        }
        auto t0 = std::chrono::steady_clock::now();
        pile->Step();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0));
        ++step;
        pairs += pile->world.broadphasePairCount();
        touching += pile->world.touchingPairCount();
    }
    state.counters["broadphase pairs"] = pairs / static_cast<double>(state.iterations());
    state.counters["touching pairs"] = touching / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AwakeStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500)->Repetitions(9)->ReportAggregatesOnly(true);

/// One step of the pile once everything sleeps.
void BM_AsleepStep(benchmark::State& state)
{
    Pile pile;
    if (pile.SettleSteps() < 0) {
        state.SkipWithError("the pile never fell asleep");
        return;
    }
    for (auto _ : state) pile.Step();
    state.counters["awake"] = pile.world.awakeBodyCount();
}
BENCHMARK(BM_AsleepStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

/// Simulated seconds from the drop, and from the first landing, until all bodies sleep; the time
/// reported is the real time this takes.
void BM_TimeToSleep(benchmark::State& state)
{
    double afterDrop = 0, afterLanding = 0;
    int runs = 0;
    std::uint32_t seed = 100;
    for (auto _ : state) {
        Pile pile(++seed);
        int falling = 0;
        while (pile.world.touchingPairCount() == 0) {
            pile.Step();
            ++falling;
        }
        int rest = pile.SettleSteps();
        if (rest < 0) {
            state.SkipWithError("the pile never fell asleep");
            return;
        }
        afterDrop += (falling + rest) * DT;
        afterLanding += rest * DT;
        ++runs;
    }
    state.counters["s after drop"] = afterDrop / runs;
    state.counters["s after landing"] = afterLanding / runs;
}
BENCHMARK(BM_TimeToSleep)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(1);

/// A pair leaves the sleeping pile (as when the player matches one): the time reported is the
/// mean step until the pile sleeps again, and the counter how long that takes.
void BM_AfterRemovingAPair(benchmark::State& state)
{
    Pile pile;
    if (pile.SettleSteps() < 0) {
        state.SkipWithError("the pile never fell asleep");
        return;
    }
    double untilAsleep = 0;
    long removals = 0;
    for (auto _ : state) {
        // The pair: the highest body (the one a player sees first) and its twin.
        Rigidbody* top = nullptr;
        size_t topIndex = 0;
        for (size_t k = 0; k < pile.bodies.size(); ++k) {
            Rigidbody* rb = pile.bodies[k];
            if (rb->gameObject()->activeSelf() && (!top || rb->transform().position().y > top->transform().position().y)) {
                top = rb;
                topIndex = k;
            }
        }
        if (!top) break;
        auto t0 = std::chrono::steady_clock::now();
        top->gameObject()->SetActive(false);
        pile.bodies[topIndex ^ 1]->gameObject()->SetActive(false);
        int steps = pile.SettleSteps();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - t0) / std::max(steps, 1));
        untilAsleep += std::max(steps, 0) * DT;
        ++removals;
    }
    state.counters["s until asleep"] = untilAsleep / static_cast<double>(std::max(1L, removals));
}
BENCHMARK(BM_AfterRemovingAPair)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3)->ReportAggregatesOnly(true);

/// One pick among the resting bodies: a ray through a screen point, then a sphere around the
/// point the ray reached, as a finger's touch is resolved.
void BM_Pick(benchmark::State& state)
{
    Pile pile;
    if (pile.SettleSteps() < 0) {
        state.SkipWithError("the pile never fell asleep");
        return;
    }
    // Touches anywhere over the board.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> ux(-HALF_X, HALF_X), uz(-HALF_Z, HALF_Z);
    std::vector<Vec2> touches;
    for (int i = 0; i < 256; ++i) {
        Vec3 s = pile.camera->WorldToScreenPoint({ux(rng), 1, uz(rng)});
        touches.push_back({s.x, s.y});
    }
    const int mask = LayerMask::GetMask("Dragable");
    size_t i = 0;
    long hits = 0, found = 0;
    for (auto _ : state) {
        Ray ray = pile.camera->ScreenPointToRay(touches[i++ & 255]);
        RaycastHit hit;
        bool h = Physics::Raycast(ray, hit, 100, mask);
        Vec3 at = h ? hit.point : ray.GetPoint((ray.origin.y - 1) / -ray.direction.y);
        std::vector<Collider*> near = Physics::OverlapSphere(at, 0.6f, mask);
        hits += h;
        found += static_cast<long>(near.size());
        benchmark::DoNotOptimize(near.data());
    }
    state.counters["ray hit %"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["in sphere"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
