// The screens of the main scene, headless: every state of the state table built by the game's own
// builder, the state machine activated over them, and helpers that step the simulated clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/GameData.h"
#include "economy/TimeFromEventHelper.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "harness/HeadlessEngine.h"
#include "screens/GameState.h"
#include "screens/ScreenStatesBuilder.h"
#include "screens/StateHome.h"
#include "screens/StateLoading.h"
#include "screens/StateManager.h"
#include "services/FirebaseRemoteConfigMgr.h"

namespace screens_tests {

class ScreensTest : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        FirebaseRemoteConfigMgr::ResetToDefaults();
        scene().CreateGameObject("EventSystem")->AddComponent<engine::ui::UIEventSystem>();
        // A fresh run whose day's offers are done: the home screen opens nothing by itself unless
        // a test asks for it.
        StateHome::enterCount = 0;
        TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);
    }
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        FirebaseRemoteConfigMgr::ResetToDefaults();
        engine::Screen::SetSize(540, 960);
    }

    /// Builds the screens and activates the state machine, which shows the loading screen.
    /// `extra` runs before the activation, to add states of a test's own.
    void BuildScreens(const std::function<void()>& extra = {})
    {
        engine::GameObject* host = scene().CreateGameObject("StateManager");
        host->SetActive(false);
        manager = host->AddComponent<StateManager>();
        parts = BuildScreenStates(scene(), *manager);
        coinDisplay = manager->coinDisplay;
        if (extra) extra();
        host->SetActive(true);
    }

    /// A returning player: the loading screen hands over to "Home"; runs until that change is done.
    void StartOnHome()
    {
        GameData::ForceUpdateLevel(3);
        BuildScreens();
        ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home"; }, 5.0));
    }

    GameState* Popup(const char* name) const { return manager->FindPopupByName(name); }
    GameState* Screen(const char* name) const { return manager->FindStateByName(name); }

    StateManager* manager = nullptr;
    ScreenStatesParts parts;
    engine::GameObject* coinDisplay = nullptr;
};

}  // namespace screens_tests
