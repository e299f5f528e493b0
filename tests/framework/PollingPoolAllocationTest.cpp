// Steady use of a polling pool must not allocate: it hands out sounds every frame of play. Counted
// with a replaced global operator new, for this test executable only.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "framework/AudioPooling.h"
#include "SceneFixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow forms too (std::stable_sort's buffer uses them): every new of this executable must
// pair with the free below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// GCC cannot see that these replace the global pair and takes free() here for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {
struct ShortSound : engine::Cloneable<ShortSound, AFramework::SoundSource> {
    int framesLeft = 0;
    bool IsPlaying() const override { return framesLeft > 0; }
    void OnEnable() override { framesLeft = 2; }
    void Update() override { --framesLeft; }
};
}  // namespace

using PollingPoolAllocationTest = framework_tests::SceneFixture;

TEST_F(PollingPoolAllocationTest, SteadyUseAllocatesNothing)
{
    engine::GameObject* t = scene->CreateGameObject("Click");
    t->SetActive(false);
    AFramework::AudioPooling pool(t->AddComponent<ShortSound>());
    // Warm up: three sounds a frame, each lasting two frames, reach a steady set of copies.
    for (int i = 0; i < 10; ++i) {
        for (int k = 0; k < 3; ++k) pool.Spawn();
        Frame();
    }
    int copies = pool.InUseCount() + pool.IdleCount();
    long before = g_allocations.load();
    for (int i = 0; i < 200; ++i) {
        for (int k = 0; k < 3; ++k) pool.Spawn();
        Frame();
    }
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(pool.InUseCount() + pool.IdleCount(), copies) << "no copies beyond the warm-up";
}
