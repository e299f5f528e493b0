// The game as it ships, headless: the real scenes built by the game's own scene builders, started
// as a launch starts them (splash, then the main scene), driven through the pointer queue.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/Profile.h"
#include "board/GameManager.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "framework/ExtensionMethods.h"
#include "harness/HeadlessEngine.h"
#include "harness/UiTap.h"
#include "scenes/GameScenes.h"
#include "screens/Constant.h"
#include "screens/SceneLoader.h"
#include "economy/TimeFromEventHelper.h"
#include "screens/StateGame.h"
#include "screens/StateHome.h"
#include "screens/StateManager.h"

namespace app_tests {

class RealGame : public testing_support::HeadlessEngineTest {
protected:
    /// Launches the game for a player about to play level number `level` (1 = a new player) and
    /// runs until the first screen after loading is current.
    void Launch(int level, std::uint64_t seed = 5)
    {
        if (level > 1) app::StartProfileAtLevel(level);
        // The day's offers are done: the home screen opens nothing by itself.
        StateHome::enterCount = 0;
        TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);
        AFramework::ExtensionMethods::SeedRng(static_cast<std::uint32_t>(seed));
        scenes::RegisterGameScenes();
        engine->scenes().LoadScene(Constant::SplashSceneIndex);
        // The very first start shows the welcome panel; its Accept lets the main scene in.
        RunFrames(2);
        if (SceneLoader* loader = engine->scene().FindObjectOfType<SceneLoader>();
            loader && loader->firstSplashPanel && loader->firstSplashPanel->activeInHierarchy()) {
            ASSERT_TRUE(TapAndRun(*engine, *pointer, *loader->firstSplashPanel, "Accept"));
        }
        ASSERT_TRUE(engine->RunUntil([&] {
            StateManager* m = States();
            return m && !m->IsBusy() && (m->CurrentStateName() == "Home" || m->CurrentStateName() == "Game");
        }, 10.0)) << "the main scene never showed its first screen";
    }

    StateManager* States() const { return engine->scene().FindObjectOfType<StateManager>(); }
    GameManager* Board() const { return engine->scene().FindObjectOfType<GameManager>(); }
    ::StateGame* Game() const { return States() ? States()->StateGame : nullptr; }

    /// The home screen's Play, then the pre-level popup's Play, through the pointer; runs until the
    /// level is in play: the in-level screen current, the pile down, no popup open.
    void PlayFromHome()
    {
        ASSERT_EQ(States()->CurrentStateName(), "Home");
        ASSERT_TRUE(Tap("Home", "Play"));
        ASSERT_TRUE(engine->RunUntil([&] { return States()->IsPopupShowing("Prebooster") && !States()->IsBusy(); }, 5.0));
        ASSERT_TRUE(Tap("Prebooster", "Play"));
        WaitForPlay();
    }

    void WaitForPlay()
    {
        ASSERT_TRUE(engine->RunUntil([&] {
            GameManager* gm = Board();
            StateManager* m = States();
            return gm && m && gm->currentState == GameManager::GamePlayState::play && !gm->isSpawning &&
                   !m->IsBusy() && !m->IsShieldRaised() && m->ShowingPopups().empty() &&
                   m->CurrentStateName() == "Game";
        }, 30.0)) << "the level never came into play";
        // The booster group takes touches once it has faded in.
        RunFor(1.0);
    }

    /// Taps the element named `name` on the state `stateName` (a screen or a popup) and runs the
    /// frames the tap takes. False, with the reason, when the element is missing, hidden or covered.
    bool Tap(const char* stateName, const char* name)
    {
        GameState* state = States()->FindStateByName(stateName);
        if (!state) state = States()->FindPopupByName(stateName);
        if (!state) {
            ADD_FAILURE() << "no state " << stateName;
            return false;
        }
        return TapAndRun(*engine, *pointer, *state->gameObject(), name);
    }

    /// Queues a tap on the named element under `root`, checks that it would land there and runs
    /// until it has been played, and a frame more for the click's work.
    static bool TapAndRun(engine::Engine& engine, engine::PointerScript& pointer, const engine::GameObject& root,
                          const char* name)
    {
        if (!testing_support::TapWouldReach(engine.scene(), root, name)) {
            ADD_FAILURE() << "a tap on " << name << " under " << root.name() << " would land on something else";
            return false;
        }
        if (std::optional<std::string> why = testing_support::QueueTap(pointer, root, name)) {
            ADD_FAILURE() << *why;
            return false;
        }
        for (int i = 0; i < 30 && !pointer.Done(); ++i) engine.RunFrame();
        engine.RunFrame();
        return true;
    }
};

}  // namespace app_tests
