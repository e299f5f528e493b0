// What only the studio library's pool does: its delayed give-back, its queries and its tint.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "framework/VemoraLibs/GPoolManager.h"
#include "framework/VemoraLibs/SpriteRenderer.h"
#include "SceneFixture.h"

using engine::GameObject;
using engine::LogLevel;
using VemoraLibs::GPoolManager;

namespace {
class StudioPoolTest : public framework_tests::SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        manager = scene->CreateGameObject("Pools")->AddComponent<GPoolManager>();
        block = scene->CreateGameObject("Block");
        block->SetActive(false);
        block->AddComponent<VemoraLibs::SpriteRenderer>();
        Frame();  // the manager starts, so its Update runs from now on
    }
    bool IsParked(GameObject* g) const { return !g->activeSelf() && g->transform().parent() == &manager->transform(); }

    GPoolManager* manager = nullptr;
    GameObject* block = nullptr;
};
}  // namespace

TEST_F(StudioPoolTest, IsFoundNotMade)
{
    scene->Destroy(manager->gameObject());
    scene->FlushDestroyed();
    size_t before = scene->ObjectCount();
    EXPECT_EQ(GPoolManager::instance(), nullptr);
    EXPECT_EQ(scene->ObjectCount(), before);
}

TEST_F(StudioPoolTest, DespawnReportsEachCopyItTakesBack)
{
    GameObject* a = manager->Spawn(block);
    engine::LogCapture log;
    manager->Despawn(a);
    EXPECT_EQ(log.Count("Despawn Object"), 1);
    EXPECT_FALSE(log.Contains("Despawn Object", LogLevel::Warning));
}

TEST_F(StudioPoolTest, DelayedDespawnCountsRealTime)
{
    time.timeScale = 0;  // a paused game: only real time moves
    GameObject* a = manager->Spawn(block);
    manager->Despawn(a, 0.5f);
    Frames(25, 0.01);  // 0.25 s
    EXPECT_FALSE(IsParked(a));
    Frames(26, 0.01);  // 0.51 s in all
    EXPECT_TRUE(IsParked(a));
}

TEST_F(StudioPoolTest, DelayedDespawnOfZeroWaitsForTheNextFrame)
{
    GameObject* a = manager->Spawn(block);
    GameObject* b = manager->Spawn(block);
    manager->Despawn(a, 0);
    manager->Despawn(b, -1);
    EXPECT_FALSE(IsParked(a));
    EXPECT_FALSE(IsParked(b));
    Frame();
    EXPECT_TRUE(IsParked(a));
    EXPECT_TRUE(IsParked(b));
}

TEST_F(StudioPoolTest, DelayedDespawnOfACopyGoneMeanwhileIsReported)
{
    GameObject* a = manager->Spawn(block);
    manager->Despawn(a, 0.1f);
    scene->Destroy(a);
    engine::LogCapture log;
    Frames(10);
    EXPECT_EQ(log.Count("Error Unable Despawn null Object"), 1);

    log.Clear();
    manager->Despawn(nullptr, 0.1f);
    EXPECT_TRUE(log.Contains("Error Unable Despawn null Object", LogLevel::Warning));
    Frames(10);
    EXPECT_EQ(log.Count("Error Unable Despawn null Object"), 1) << "reported once, when asked";
}

TEST_F(StudioPoolTest, DelayedDespawnOfACopyAlreadyBackIsUnknown)
{
    GameObject* a = manager->Spawn(block);
    manager->Despawn(a, 0.1f);
    manager->Despawn(a);
    engine::LogCapture log;
    Frames(10);
    EXPECT_TRUE(log.Contains("Unknown Despawn Object", LogLevel::Warning));
    EXPECT_EQ(manager->FindPool(block)->ParkedCount(), 1u);
}

TEST_F(StudioPoolTest, GetAllActiveBlockListsTheActiveLiveCopies)
{
    GameObject* a = manager->Spawn(block);
    GameObject* b = manager->Spawn(block);
    GameObject* c = manager->Spawn(block);
    manager->Despawn(b);
    c->SetActive(false);  // live but hidden by its user
    auto active = manager->GetAllActiveBlock(block);
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(*active, std::vector<GameObject*>{a});

    engine::LogCapture log;
    EXPECT_FALSE(manager->GetAllActiveBlock(nullptr).has_value());
    EXPECT_TRUE(log.Contains("Null object", LogLevel::Warning));
    GameObject* other = scene->CreateGameObject("Other");
    EXPECT_FALSE(manager->GetAllActiveBlock(other).has_value());
}

TEST_F(StudioPoolTest, SetColorAllTintsTheLiveCopies)
{
    GameObject* a = manager->Spawn(block);
    GameObject* b = manager->Spawn(block);
    manager->Despawn(b);
    GameObject* bare = scene->CreateGameObject("Bare");
    bare->SetActive(false);
    GameObject* noSprite = manager->Spawn(bare);
    const engine::Color red{1, 0, 0, 1};
    manager->SetColorAll(block, red);
    manager->SetColorAll(bare, red);  // copies without a sprite are passed over
    EXPECT_EQ(a->GetComponent<VemoraLibs::SpriteRenderer>()->color, red);
    EXPECT_EQ(b->GetComponent<VemoraLibs::SpriteRenderer>()->color, engine::Color::White()) << "parked";
    EXPECT_EQ(block->GetComponent<VemoraLibs::SpriteRenderer>()->color, engine::Color::White()) << "template";
    EXPECT_NE(noSprite, nullptr);

    struct Case { GameObject* target; const char* message; };
    GameObject* unknown = scene->CreateGameObject("Unknown");
    for (auto [target, message] : {Case{nullptr, "Error Unable Despawn null Object"}, {unknown, "Unknown Despawn Object"}}) {
        engine::LogCapture log;
        manager->SetColorAll(target, red);
        EXPECT_TRUE(log.Contains(message, LogLevel::Warning)) << message;
    }
}
