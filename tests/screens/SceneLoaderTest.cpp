// The splash scene's hand-over to the main scene: after just over 2 s once the remote values are
// in, after just over 4 s in any case, and never while the first-splash panel shows.
#include <gtest/gtest.h>

#include "data/GameData.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/ui/UIEventSystem.h"
#include "harness/HeadlessEngine.h"
#include "harness/UiTap.h"
#include "screens/Constant.h"
#include "screens/SceneLoader.h"
#include "screens/ScreenLayout.h"
#include "services/FirebaseRemoteConfigMgr.h"

namespace {

// Steps simulated time to just before and just after each limit and reads which scene is active.
// Each test begins with the remote values reset, a registered main scene holding a marker object,
// and a fresh SceneLoader. The derived fixture adds a screen size and an event system, so that the
// panel's button can be pressed by a tap instead of a direct call to its handler.
class Splash : public testing_support::HeadlessEngineTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because scene() is used below. The remote values are static
        // and would otherwise carry over between tests.
        HeadlessEngineTest::SetUp();
        FirebaseRemoteConfigMgr::ResetToDefaults();
        engine::SceneManager::Register(Constant::MainSceneIndex, "Main",
                                       [](engine::Scene& s) { s.CreateGameObject("MainSceneMarker"); });
        loader = scene().CreateGameObject("SceneLoader")->AddComponent<SceneLoader>();
    }
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        FirebaseRemoteConfigMgr::ResetToDefaults();
    }
    bool MainSceneActive() { return engine->scenes().ActiveSceneIndex() == Constant::MainSceneIndex; }

    SceneLoader* loader = nullptr;
};

TEST_F(Splash, HandsOverJustAfterTwoSecondsOnceTheRemoteValuesAreIn)
{
    FirebaseRemoteConfigMgr::isFinish = true;
    // 1.95 s and then 0.1 s more make 2.05 s, so the two checks pin the limit to a tenth of a
    // second.
    RunFor(1.95);
    EXPECT_FALSE(MainSceneActive());
    EXPECT_FALSE(loader->operation()->allowSceneActivation);
    RunFor(0.1);
    EXPECT_TRUE(MainSceneActive());
    // The marker shows that the registered builder ran, not just that the index changed.
    EXPECT_NE(scene().Find("MainSceneMarker"), nullptr);
}

TEST_F(Splash, WithoutTheRemoteValuesWaitsJustOverFourSeconds)
{
    RunFor(3.95);
    EXPECT_FALSE(MainSceneActive());
    RunFor(0.1);
    EXPECT_TRUE(MainSceneActive());
}

TEST_F(Splash, NeverWhileTheFirstSplashPanelShowsThenAtOnceAfterAccept)
{
    FirebaseRemoteConfigMgr::isFinish = true;
    loader->firstSplashPanel = scene().CreateGameObject("FirstSplash");
    // Six seconds exceed both limits with the remote values in, so only the panel can hold the
    // hand-over back.
    RunFor(6);
    EXPECT_FALSE(MainSceneActive());
    EXPECT_TRUE(GameData::IsFirstSplash());

    loader->AcceptClicked();
    EXPECT_FALSE(loader->firstSplashPanel->activeSelf());
    EXPECT_FALSE(GameData::IsFirstSplash()) << "remembered: the panel never shows again";
    RunFrames(2);
    EXPECT_TRUE(MainSceneActive());
}

/// The splash scene's own picture and panel, as the scene builds them.
class SplashPanel : public Splash {
protected:
    void SetUp() override
    {
        Splash::SetUp();
        engine::Screen::SetSize(540, 960);
        scene().CreateGameObject("EventSystem")->AddComponent<engine::ui::UIEventSystem>();
        // Set after Splash::SetUp, whose reset would undo it.
        FirebaseRemoteConfigMgr::isFinish = true;
    }
};

TEST_F(SplashPanel, OnTheFirstLaunchThePanelWaitsForItsAcceptButton)
{
    layout::BuildSplash(scene(), *loader);
    ASSERT_NE(loader->firstSplashPanel, nullptr);
    EXPECT_TRUE(loader->firstSplashPanel->activeInHierarchy());
    RunFor(5);
    EXPECT_FALSE(MainSceneActive());

    ASSERT_TRUE(testing_support::TapWouldReach(scene(), *loader->firstSplashPanel, "Accept"));
    // This only queues the press and returns a problem, if there is one; the frames run below
    // deliver it.
    auto problem = testing_support::QueueTap(*pointer, *loader->firstSplashPanel, "Accept");
    ASSERT_FALSE(problem) << *problem;
    RunFrames(4);
    EXPECT_FALSE(GameData::IsFirstSplash());
    EXPECT_TRUE(MainSceneActive()) << "past the time limits: the main scene takes over at once";
}

TEST_F(SplashPanel, OnceAcceptedThePanelNoLongerShows)
{
    GameData::FirstSplash();
    layout::BuildSplash(scene(), *loader);
    EXPECT_FALSE(loader->firstSplashPanel->activeSelf());
    RunFor(2.1);
    EXPECT_TRUE(MainSceneActive());
}

}  // namespace
