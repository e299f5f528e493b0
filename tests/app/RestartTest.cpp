#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/Profile.h"
#include "board/ClockController.h"
#include "board/DragableObject.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/PointerScript.h"
#include "engine/storage/PreferenceStore.h"
#include "framework/ExtensionMethods.h"
#include "harness/TempDir.h"
#include "scenes/GameScenes.h"
#include "screens/Constant.h"
#include "screens/StateGame.h"
#include "screens/StateManager.h"

namespace {
/// One launch of the game on a data folder: the splash, then the main scene.
struct Launch {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::PointerScript> pointer;
    explicit Launch(const std::string& dataDir)
    {
        engine::EngineOptions o;
        o.dataDir = dataDir;
        o.seed = 9;
        engine = std::make_unique<engine::Engine>(o);
        pointer = std::make_unique<engine::PointerScript>(*engine);
        AFramework::ExtensionMethods::SeedRng(9);
        scenes::RegisterGameScenes();
        engine->scenes().LoadScene(Constant::SplashSceneIndex);
    }
    ~Launch()
    {
        pointer.reset();
        engine.reset();
        engine::PreferenceStore::Close();  // the process ends: the next launch opens the file anew
    }
    template <class T>
    T* Find() { return engine->scene().FindObjectOfType<T>(); }
};

struct Piece {
    std::string name;
    int index;
    engine::Vec3 pos;
};
}  // namespace

TEST(Restart, ALevelSentToTheBackgroundIsRestoredByTheNextStart)
{
    testing_support::TempDir dir;
    std::vector<Piece> before;
    float remain = 0, maxTime = 0;
    int stars = 0;
    {
        Launch first(dir.path());
        app::StartProfileAtLevel(4);
        // Play a few pairs as a person would, then leave the app mid-level.
        app::AutoPlayer player(*first.engine, *first.pointer, 1, 9);
        GameManager* gm = nullptr;
        ASSERT_TRUE(first.engine->RunUntil([&] {
            player.Tick();
            gm = first.Find<GameManager>();
            return gm && gm->currentState == GameManager::GamePlayState::play && !gm->isSpawning &&
                   gm->pairCount > 0 && gm->pairCount <= 14;  // level 4 has 18 pairs: 4 made
        }, 120));
        first.engine->RunUntil([&] { return first.pointer->Done() && !gm->CurrentDragableObject(); }, 5);
        first.engine->RunFor(3);  // the pile comes to rest
        first.engine->SetApplicationPaused(true);
        first.engine->RunFrame();
        ASSERT_TRUE(GameData::HasSaveGame());
        for (DragableObject* d : gm->dragableObjects) before.push_back({d->name(), d->Index(), d->transform().position()});
        remain = gm->ClockController->RemainTime();
        maxTime = gm->ClockController->MAXTime();
        stars = first.Find<StateGame>()->StarCount;
    }

    Launch second(dir.path());
    StateManager* sm = nullptr;
    ASSERT_TRUE(second.engine->RunUntil([&] {
        sm = second.Find<StateManager>();
        return sm && sm->CurrentStateName() == "Home" && !sm->IsBusy();
    }, 30)) << "a returning player lands on the home screen";
    GameManager* gm = second.Find<GameManager>();
    sm->LoadState("Game");
    gm->OnPlayClicked();
    second.engine->RunFrame();
    ASSERT_EQ(gm->dragableObjects.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].name);
        DragableObject* d = gm->dragableObjects[i];
        EXPECT_EQ(d->name(), before[i].name);
        EXPECT_EQ(d->Index(), before[i].index);
        EXPECT_LT(engine::Vec3::Distance(d->transform().position(), before[i].pos), 0.01f);
    }
    EXPECT_NEAR(gm->ClockController->RemainTime(), remain, 0.05f);
    EXPECT_FLOAT_EQ(gm->ClockController->MAXTime(), maxTime);
    EXPECT_EQ(second.Find<StateGame>()->StarCount, stars);
    EXPECT_EQ(gm->currentLevel, 3);
}
