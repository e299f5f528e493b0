// Behaviour the game's pool and the studio library's pool share, run on both, and what only the
// game's pool does.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "framework/GPoolManager.h"
#include "framework/VemoraLibs/GPoolManager.h"
#include "SceneFixture.h"

using framework_tests::SceneFixture;
using engine::GameObject;
using engine::LogLevel;

namespace {
struct Piece : engine::Cloneable<Piece> {
    int enables = 0;
    void OnEnable() override { ++enables; }
};
struct Extra : engine::Cloneable<Extra> {};

struct GamePool {
    using Manager = AFramework::GPoolManager;
    static constexpr LogLevel level = LogLevel::Error;
    static Manager* Make(engine::Scene&) { return Manager::instance(); }  // makes itself
};
struct StudioPool {
    using Manager = VemoraLibs::GPoolManager;
    static constexpr LogLevel level = LogLevel::Warning;
    static Manager* Make(engine::Scene& scene)  // found, never made: the scene holds one
    {
        return scene.CreateGameObject("Pools")->AddComponent<Manager>();
    }
};
}  // namespace

template <class Pool>
class PoolManagerTest : public SceneFixture {
protected:
    using Manager = typename Pool::Manager;
    void SetUp() override
    {
        SceneFixture::SetUp();
        manager = Pool::Make(*scene);
        ASSERT_EQ(Manager::instance(), manager);
        cube = MakeTemplate("Cube");
        ball = MakeTemplate("Ball");
    }
    GameObject* MakeTemplate(const char* name)
    {
        // Templates wait inactive in the scene, as loaded templates do.
        GameObject* t = scene->CreateGameObject(name);
        t->SetActive(false);
        t->AddComponent<Piece>();
        return t;
    }
    bool IsParked(GameObject* copy) const
    {
        return !copy->activeSelf() && copy->transform().parent() == &manager->transform();
    }
    bool IsOut(GameObject* copy) const { return copy->activeSelf() && copy->transform().parent() == nullptr; }

    Manager* manager = nullptr;
    GameObject* cube = nullptr;
    GameObject* ball = nullptr;
};

using Pools = ::testing::Types<GamePool, StudioPool>;
TYPED_TEST_SUITE(PoolManagerTest, Pools);

TYPED_TEST(PoolManagerTest, SpawnDespawnSpawnHandsBackTheSameCopy)
{
    GameObject* a = this->manager->Spawn(this->cube);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, this->cube);
    EXPECT_EQ(a->name(), "Cube");
    EXPECT_TRUE(this->IsOut(a));
    EXPECT_FALSE(this->cube->activeSelf()) << "the template is left as it was";

    a->transform().SetPosition({1, 2, 3});
    a->AddComponent<Extra>();
    this->manager->Despawn(a);
    EXPECT_TRUE(this->IsParked(a));

    GameObject* again = this->manager->Spawn(this->cube);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(this->IsOut(a));
    EXPECT_EQ(a->transform().position(), (engine::Vec3{1, 2, 3})) << "the caller places the copy";
    EXPECT_NE(a->GetComponent<Extra>(), nullptr) << "components added earlier stay";
    EXPECT_EQ(a->GetComponent<Piece>()->enables, 2);
}

TYPED_TEST(PoolManagerTest, SpawnsWithNothingParkedMakeNewCopies)
{
    size_t before = this->scene->ObjectCount();
    GameObject* a = this->manager->Spawn(this->cube);
    GameObject* b = this->manager->Spawn(this->cube);
    EXPECT_NE(a, b);
    EXPECT_EQ(this->scene->ObjectCount(), before + 2);
    auto* pool = this->manager->FindPool(this->cube);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->SpawnedCount(), 2u);
    EXPECT_EQ(this->manager->pools().size(), 1u) << "one pool per template";
}

TYPED_TEST(PoolManagerTest, ParkedCopiesComeBackLastInFirstOut)
{
    GameObject* a = this->manager->Spawn(this->cube);
    GameObject* b = this->manager->Spawn(this->cube);
    this->manager->Despawn(a);
    this->manager->Despawn(b);
    EXPECT_EQ(this->manager->Spawn(this->cube), b);
    EXPECT_EQ(this->manager->Spawn(this->cube), a);
}

TYPED_TEST(PoolManagerTest, DespawningTwiceIsReportedAndParksOnce)
{
    GameObject* a = this->manager->Spawn(this->cube);
    engine::LogCapture log;
    this->manager->Despawn(a);
    EXPECT_FALSE(log.Contains("Unknown Despawn Object"));
    this->manager->Despawn(a);
    EXPECT_TRUE(log.Contains("Unknown Despawn Object", TypeParam::level));
    EXPECT_EQ(log.Count("Unknown Despawn Object"), 1);
    auto* pool = this->manager->FindPool(this->cube);
    EXPECT_EQ(pool->ParkedCount(), 1u);
    EXPECT_EQ(pool->SpawnedCount(), 0u);
    EXPECT_EQ(this->manager->Spawn(this->cube), a);
    EXPECT_NE(this->manager->Spawn(this->cube), a) << "the copy was parked only once";
}

TYPED_TEST(PoolManagerTest, BadInputIsLoggedAndChangesNothing)
{
    GameObject* stranger = this->scene->CreateGameObject("stranger");
    GameObject* live = this->manager->Spawn(this->cube);
    struct Case { const char* what; std::function<void()> call; const char* message; };
    auto* m = this->manager;
    GameObject* unknownTemplate = this->ball;  // no pool has it yet
    Case cases[] = {
        {"spawn null", [&] { EXPECT_EQ(m->Spawn(nullptr), nullptr); }, "Error Unable Spawn null Object"},
        {"despawn null", [&] { m->Despawn(nullptr); }, "Error Unable Despawn null Object"},
        {"despawn never spawned", [&] { m->Despawn(stranger); }, "Unknown Despawn Object"},
        {"despawn a template", [&] { m->Despawn(this->cube); }, "Unknown Despawn Object"},
        {"despawn all null", [&] { m->DespawnAll(nullptr); }, "Error Unable Despawn null Object"},
        {"despawn all unknown", [&] { m->DespawnAll(unknownTemplate); }, "Unknown Despawn Object"},
    };
    for (auto& c : cases) {
        engine::LogCapture log;
        c.call();
        EXPECT_TRUE(log.Contains(c.message, TypeParam::level)) << c.what;
        if (TypeParam::level == LogLevel::Warning) {
            EXPECT_FALSE(log.Contains(c.message, LogLevel::Error)) << c.what;
        }
    }
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_EQ(stranger->transform().parent(), nullptr);
    EXPECT_TRUE(this->IsOut(live));
    EXPECT_FALSE(this->cube->activeSelf());
    EXPECT_EQ(this->cube->transform().parent(), nullptr);
    EXPECT_EQ(this->manager->pools().size(), 1u);
}

TYPED_TEST(PoolManagerTest, DespawnAllTakesBackOneTemplateAndDespawnEverythingAll)
{
    GameObject* c1 = this->manager->Spawn(this->cube);
    GameObject* c2 = this->manager->Spawn(this->cube);
    GameObject* b1 = this->manager->Spawn(this->ball);
    this->manager->DespawnAll(this->cube);
    EXPECT_TRUE(this->IsParked(c1));
    EXPECT_TRUE(this->IsParked(c2));
    EXPECT_TRUE(this->IsOut(b1));

    GameObject* c3 = this->manager->Spawn(this->cube);
    this->manager->DespawnEverything();
    for (GameObject* g : {c1, c2, c3, b1}) EXPECT_TRUE(this->IsParked(g)) << g->name();
    EXPECT_EQ(this->manager->FindPool(this->cube)->ParkedCount(), 2u);
    EXPECT_EQ(this->manager->FindPool(this->ball)->ParkedCount(), 1u);
}

TYPED_TEST(PoolManagerTest, ACopyDestroyedWhileParkedIsNotHandedOut)
{
    GameObject* a = this->manager->Spawn(this->cube);
    this->manager->Despawn(a);
    this->scene->Destroy(a);
    this->scene->FlushDestroyed();
    GameObject* b = this->manager->Spawn(this->cube);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsAlive());
    EXPECT_TRUE(this->IsOut(b));
    EXPECT_EQ(this->manager->FindPool(this->cube)->ParkedCount(), 0u);
}

TYPED_TEST(PoolManagerTest, ParkedCopiesGoWithTheManager)
{
    GameObject* a = this->manager->Spawn(this->cube);
    GameObject* b = this->manager->Spawn(this->cube);
    this->manager->Despawn(a);
    engine::WeakRef<GameObject> parked = a, out = b;
    this->scene->Destroy(this->manager->gameObject());
    this->scene->FlushDestroyed();
    EXPECT_FALSE(parked);
    EXPECT_TRUE(out) << "a copy in play is at the top level, not under the manager";
}

// [SECTION] The game's pool only

using GamePoolTest = SceneFixture;

TEST_F(GamePoolTest, MakesItsOwnManagerOnFirstUse)
{
    GameObject* t = scene->CreateGameObject("Coin");
    t->SetActive(false);
    GameObject* copy = AFramework::GPoolManager::I()->Spawn(t);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(scene->Find("GPoolManager"), nullptr);
}
