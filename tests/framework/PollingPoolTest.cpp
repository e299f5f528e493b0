#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/ParticleBurst.h"
#include "framework/AudioPooling.h"
#include "framework/ParticlePooling.h"
#include "framework/SoundPool.h"
#include "SceneFixture.h"

using AFramework::AudioPooling;
using AFramework::SoundSource;

namespace {
struct FakeSound : engine::Cloneable<FakeSound, SoundSource> {
    bool playing = true;  // a sound starts playing as it is handed out
    bool IsPlaying() const override { return playing; }
    void OnEnable() override { playing = true; }
};

class PollingPoolTest : public framework_tests::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        GameObject* t = scene->CreateGameObject("Sfx");
        t->SetActive(false);
        prefab = t->AddComponent<FakeSound>();
    }
    using GameObject = engine::GameObject;
    static FakeSound* AsFake(SoundSource* s) { return static_cast<FakeSound*>(s); }
    FakeSound* prefab = nullptr;
};
}  // namespace

TEST_F(PollingPoolTest, HandsOutShownCopiesOfThePrefab)
{
    AudioPooling pool(prefab);
    SoundSource* a = pool.Spawn();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, prefab);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(prefab->gameObject()->activeSelf());
    EXPECT_EQ(a->gameObject()->name(), "Sfx");
    EXPECT_EQ(pool.InUseCount(), 1);
}

TEST_F(PollingPoolTest, AnItemGoneIdleIsReusedFromTheNextFrameOnly)
{
    AudioPooling pool(prefab);
    SoundSource* a = pool.Spawn();
    AsFake(a)->playing = false;
    SoundSource* b = pool.Spawn();  // this frame's check already ran before a went idle
    EXPECT_NE(b, a);
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "not taken back yet";

    Frame();
    SoundSource* c = pool.Spawn();
    EXPECT_EQ(c, a);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(pool.InUseCount(), 2);
    EXPECT_EQ(pool.IdleCount(), 0);
}

TEST_F(PollingPoolTest, BusyItemsAreKeptAndIdleOnesComeBackInHandOutOrder)
{
    AudioPooling pool(prefab);
    SoundSource* a = pool.Spawn();
    SoundSource* b = pool.Spawn();
    SoundSource* c = pool.Spawn();
    AsFake(c)->playing = false;
    AsFake(a)->playing = false;
    Frame();
    pool.CheckInUse();
    EXPECT_FALSE(a->gameObject()->activeSelf()) << "hidden once taken back";
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(pool.InUseCount(), 1);
    EXPECT_EQ(pool.IdleCount(), 2);

    EXPECT_EQ(pool.Spawn(), a);
    EXPECT_EQ(pool.Spawn(), c);
    SoundSource* d = pool.Spawn();
    EXPECT_NE(d, b);
    EXPECT_NE(d, a);
    EXPECT_NE(d, c);
}

TEST_F(PollingPoolTest, ChecksAtMostOncePerFrame)
{
    AudioPooling pool(prefab);
    SoundSource* a = pool.Spawn();
    Frame();
    pool.Spawn();  // the check of this frame: a still plays
    AsFake(a)->playing = false;
    pool.Spawn();
    pool.Spawn();
    EXPECT_EQ(pool.InUseCount(), 4);
    EXPECT_TRUE(a->gameObject()->activeSelf());
}

TEST_F(PollingPoolTest, ItemsDestroyedWhileInUseOrIdleAreDropped)
{
    AudioPooling pool(prefab);
    SoundSource* a = pool.Spawn();
    SoundSource* b = pool.Spawn();
    AsFake(b)->playing = false;
    scene->Destroy(a->gameObject());
    Frame();
    pool.CheckInUse();
    EXPECT_EQ(pool.InUseCount(), 0);
    EXPECT_EQ(pool.IdleCount(), 1);
    scene->Destroy(b->gameObject());
    Frame();
    SoundSource* c = pool.Spawn();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsAlive());
    EXPECT_EQ(pool.InUseCount(), 1);
}

TEST_F(PollingPoolTest, AMissingPrefabIsLoggedAndGivesNothing)
{
    AudioPooling none(nullptr);
    engine::LogCapture log;
    EXPECT_EQ(none.Spawn(), nullptr);
    EXPECT_TRUE(log.Contains("prefab", engine::LogLevel::Error));

    AudioPooling gone(prefab);
    scene->Destroy(prefab->gameObject());
    Frame();
    EXPECT_EQ(gone.Spawn(), nullptr);
}

TEST_F(PollingPoolTest, SoundPoolIsTheSameMechanism)
{
    AFramework::SoundPool pool(prefab);
    SoundSource* a = pool.Spawn();
    AsFake(a)->playing = false;
    Frame();
    EXPECT_EQ(pool.Spawn(), a);
}

TEST_F(PollingPoolTest, ParticleBurstsAreReusedOnceTheirParticlesDie)
{
    engine::GameObject* t = scene->CreateGameObject("Sparkle");
    t->SetActive(false);
    auto* burst = t->AddComponent<engine::ParticleBurst>();
    burst->lifeMin = burst->lifeMax = 0.1f;
    AFramework::ParticlePooling pool(burst);
    engine::ParticleBurst* a = pool.Spawn();
    ASSERT_NE(a, nullptr);
    a->Play();
    Frame();
    engine::LogCapture log;
    EXPECT_NE(pool.Spawn(), a) << "its particles still live";
    EXPECT_TRUE(log.Contains("ParticlePooling - IsActive: 24"));
    Frames(30);  // half a second: every particle of a has died
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_EQ(pool.Spawn(), a);
}
