// The screen state machine on the real screens: start-up, screen changes, the popup stack, the
// coin display, the shield, the back key and the general interstitial counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ScreensFixture.h"
#include "screens/StateBuyBooster.h"
#include "screens/StateHome.h"
#include "screens/StatePrebooster.h"
#include "screens/StateTimeUp.h"

namespace screens_tests {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using Names = std::vector<std::string>;

// Reads the names in list order, so a failed comparison of the popup stack prints names instead of
// addresses and shows a wrong order as well as a wrong member. An empty list gives an empty
// vector. The pointers are dereferenced unchecked, so the list must hold no null.
Names NamesOf(const std::vector<GameState*>& list)
{
    Names out;
    for (GameState* s : list) out.push_back(s->StateName());
    return out;
}

/// A popup that counts the back key presses routed to it.
class BackKeyProbe : public GameState {
public:
    int backKeys = 0;
    // Only counts and leaves the popup open, so if the popup were to close after a key press, the
    // manager would have closed it and not the probe.
    void OnKeyBack() override { ++backKeys; }
};

TEST_F(ScreensTest, EveryStateOfTheTableIsFoundByNameAndStartsHiddenButTheLoadingScreen)
{
    BuildScreens();
    const Names popups{"Prebooster", "Shop", "BuyBooster", "Pause", "TimeUp", "Fail", "Clear",
                       "StarMultiple", "StatePiggyBankAnimation", "NewPackProgress", "NewPack", "Rating",
                       "Setting", "OpenChest", "ChestDetail", "StatePiggyBank", "StateSpecialOffer",
                       "StateEventOffer", "Starter", "StateAdbreak"};
    // The size is checked besides the names: the loop below finds only missing popups, while a
    // twenty-first one added to the manager would pass it unseen.
    ASSERT_EQ(manager->popups.size(), 20u);
    for (const std::string& name : popups) {
        GameState* p = manager->FindPopupByName(name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_FALSE(p->IsLayerVisible()) << name;
        EXPECT_EQ(manager->FindStateByName(name), nullptr) << name << " is a popup, not a screen";
    }
    for (const char* name : {"Home", "Game"}) {
        ASSERT_NE(Screen(name), nullptr) << name;
        EXPECT_FALSE(Screen(name)->IsLayerVisible()) << name;
    }
    EXPECT_EQ(manager->FindPopupByName("shop"), nullptr) << "names compare case-sensitively";
    EXPECT_EQ(manager->CurrentStateName(), "Loading");
    EXPECT_TRUE(manager->stateLoading->IsLayerVisible());
    EXPECT_FALSE(manager->IsShieldRaised());
    // The manager's direct pointers must lead to the same objects as the lookup by name. The casts
    // turn the derived pointers into GameState pointers, so that both sides of the comparison have
    // one type.
    EXPECT_EQ(manager->StateShop, Popup("Shop"));
    EXPECT_EQ(static_cast<GameState*>(manager->StateTimeUp), Popup("TimeUp"));
    EXPECT_EQ(static_cast<GameState*>(manager->StatePrebooster), Popup("Prebooster"));
    EXPECT_EQ(static_cast<GameState*>(manager->StateBuyBooster), Popup("BuyBooster"));
}

TEST_F(ScreensTest, AReturningPlayerGoesFromTheFilledBarToHome)
{
    // The level is stored before the screens are built, so the loading screen finds a returning
    // player from its first frame.
    GameData::ForceUpdateLevel(3);
    BuildScreens();
    StateLoading* loading = manager->stateLoading;
    RunFor(0.75);
    // The fill is read once and used for both checks, because the expected text is worked out from
    // it. A fill of 0.507 gives 50.7, the cast drops the fraction, and the text must be "50%".
    const float fill = loading->loadingImage->fillAmount();
    EXPECT_NEAR(fill, 0.5f, 0.05f);
    EXPECT_EQ(loading->loadingText->text(), std::to_string(static_cast<int>(fill * 100)) + "%")
        << "whole percent, fraction dropped";

    // The full bar and the change to Home are awaited separately. This leaves a moment in which
    // the bar stands at 100% and can be checked before the loading screen is hidden.
    ASSERT_TRUE(engine->RunUntil([&] { return loading->IsBarFull(); }, 2.0));
    EXPECT_FLOAT_EQ(loading->loadingImage->fillAmount(), 1);
    EXPECT_EQ(loading->loadingText->text(), "100%");
    ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home"; }, 1.0));
    EXPECT_TRUE(Screen("Home")->IsLayerVisible());
    EXPECT_FALSE(loading->IsLayerVisible());
    EXPECT_TRUE(coinDisplay->activeSelf()) << "the coin display belongs to the home screen";
    EXPECT_FALSE(manager->IsShieldRaised());
    EXPECT_TRUE(loading->IsFinished());
}

TEST_F(ScreensTest, LoadStateToTheCurrentScreenLogsItsNameAndChangesNothing)
{
    StartOnHome();
    LogCapture log;
    manager->LoadState("Home");
    EXPECT_TRUE(log.Contains("Home", LogLevel::Error));
    // Checked straight after the call, this shows that no change was begun. The half second below,
    // longer than the 0.3 s a change takes, shows that none comes later either.
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_FALSE(manager->IsShieldRaised());
    RunFor(0.5);
    EXPECT_EQ(manager->CurrentStateName(), "Home");
    EXPECT_TRUE(Screen("Home")->IsLayerVisible());
}

#ifdef NDEBUG
// Built only when NDEBUG is defined. There an unknown name is logged and the call returns, while
// in other builds it ends the process, which the test in the other branch expects.
TEST_F(ScreensTest, NamesNoStateBearsAreLoggedWithTheirCallerAndChangeNothing)
{
    StartOnHome();
    LogCapture log;
    // Both names exist, but in the other table: Shop is a popup and Home is a screen. The calls
    // therefore also prove that neither lookup falls back on the other's list.
    manager->LoadState("Shop");
    manager->LoadPopup("Home", false, true, false);
    EXPECT_EQ(log.Count("no screen named \"Shop\""), 1);
    EXPECT_EQ(log.Count("no popup named \"Home\""), 1);
    EXPECT_EQ(log.Count("StateManagerTest.cpp:"), 2) << "each names where it was asked";
    EXPECT_EQ(log.Count("NamesNoStateBearsAreLoggedWithTheirCallerAndChangeNothing"), 2);
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_FALSE(manager->IsShieldRaised());
    EXPECT_TRUE(manager->ShowingPopups().empty());
    // An empty list here means the failed LoadPopup left no coin display choice behind for a popup
    // that never opened.
    EXPECT_TRUE(manager->DisplayCoinActions().empty());
}
#else
TEST_F(ScreensTest, NamesNoStateBearsStopADebugBuild)
{
    StartOnHome();
    // EXPECT_DEATH runs its statement in a child process and matches the text against what that
    // process writes to stderr. The manager of this process lives on, so the second check can use
    // it.
    EXPECT_DEATH(manager->LoadState("Shop"), "no screen named \"Shop\"");
    EXPECT_DEATH(manager->LoadPopup("Home", false, true, false), "no popup named \"Home\"");
}
#endif

TEST_F(ScreensTest, AScreenChangeTakesEffectAfterPointThreeSecondsAndRefusesAnotherMeanwhile)
{
    StartOnHome();
    manager->LoadState("Game");
    EXPECT_TRUE(manager->IsBusy());
    EXPECT_TRUE(manager->IsShieldRaised());
    EXPECT_EQ(manager->CurrentStateName(), "Home") << "not yet";
    RunFor(0.2);
    LogCapture log;
    // Asked 0.2 s into the 0.3 s change. By 0.35 s Game must be current and the manager idle, so
    // the second request was dropped: had it restarted the wait, the change would end only at 0.5
    // s, and had it been queued, the manager would still be busy.
    manager->LoadState("Loading");
    EXPECT_TRUE(log.Lines().empty()) << "refused without a word";
    RunFor(0.15);
    EXPECT_EQ(manager->CurrentStateName(), "Game");
    EXPECT_FALSE(manager->IsBusy());
    EXPECT_FALSE(manager->IsShieldRaised());
    EXPECT_FALSE(Screen("Home")->IsLayerVisible());
    EXPECT_FALSE(coinDisplay->activeSelf());
}

TEST_F(ScreensTest, LoadStateIsRefusedDuringAPopupsEntry)
{
    StartOnHome();
    manager->LoadPopup("Setting", false, true, false);
    RunFor(0.2);
    // At 0.2 s the popup is still entering. The next half second would be enough for a 0.3 s
    // change, so staying on Home shows that the request was refused and not merely postponed until
    // the entry ended.
    manager->LoadState("Game");
    RunFor(0.5);
    EXPECT_EQ(manager->CurrentStateName(), "Home");
    manager->LoadState("Game");
    RunFor(0.4);
    EXPECT_EQ(manager->CurrentStateName(), "Game") << "accepted once the entry is over";
}

TEST_F(ScreensTest, LeavingTheGameKeepsItsLayerAndOnlyOtherScreensZoomIn)
{
    StartOnHome();
    GameState* game = Screen("Game");
    GameState* home = Screen("Home");
    manager->LoadState("Game");
    // The scale is read before a frame runs, because the starting scale of a zoom is set inside
    // LoadState itself. After some frames a zoom from 0.9 could already be back near 1 and the two
    // cases would look alike.
    EXPECT_FLOAT_EQ(game->moveablePanel->transform().localScale().x, 1) << "no zoom into the game";
    RunFor(0.4);

    manager->LoadState("Home");
    EXPECT_FLOAT_EQ(home->moveablePanel->transform().localScale().x, 0.9f) << "home zooms in from 0.9";
    RunFor(0.5);
    EXPECT_EQ(manager->CurrentStateName(), "Home");
    EXPECT_NEAR(home->moveablePanel->transform().localScale().x, 1, 1e-4f);
    EXPECT_TRUE(game->IsLayerVisible()) << "the in-level screen's layer is never hidden";
}

TEST_F(ScreensTest, PopupsStackBottomFirstAndAnOpenOneIsNotOpenedTwice)
{
    StartOnHome();
    auto* home = static_cast<StateHome*>(Screen("Home"));
    ASSERT_TRUE(home->TRButton->activeSelf());
    manager->LoadPopup("Setting", false, true, false);
    EXPECT_FALSE(home->TRButton->activeSelf()) << "popups hide the top-right buttons";
    EXPECT_TRUE(Popup("Setting")->IsLayerVisible());
    EXPECT_EQ(NamesOf(manager->ShowingPopups()), (Names{"Setting"})) << "in the list from its first step";
    RunFor(0.5);
    EXPECT_FALSE(manager->IsShieldRaised());

    // Puts the buttons back by hand, so that the repeated LoadPopup has something to hide. Without
    // this the next check would pass on the result of the first call.
    home->ShowTopRightFunctionButton();
    manager->LoadPopup("Setting", false, true, false);
    EXPECT_FALSE(home->TRButton->activeSelf()) << "hidden even though the popup is already open";
    EXPECT_FALSE(manager->IsShieldRaised());
    // The popup that was already open keeps its single coin display entry, so the entries still
    // match the popups in number.
    EXPECT_EQ(manager->DisplayCoinActions().size(), 1u);

    manager->LoadPopup("Shop", true, true, true);
    RunFor(0.5);
    EXPECT_EQ(NamesOf(manager->ShowingPopups()), (Names{"Setting", "Shop"}));
}

TEST_F(ScreensTest, AClosingPopupStaysInTheListUnderOneOpenedDuringItsExit)
{
    StartOnHome();
    manager->LoadPopup("Setting", false, true, false);
    RunFor(0.5);
    manager->ExitPopUp(true, true, true);
    // No frame runs between the exit and this call, so Setting is still on its way out when Shop
    // is put above it. When that exit ends it must remove Setting itself and not whatever is then
    // on top, or Shop would vanish from the list.
    manager->LoadPopup("Shop", true, true, true);
    EXPECT_EQ(NamesOf(manager->ShowingPopups()), (Names{"Setting", "Shop"}));
    RunFor(0.5);
    EXPECT_EQ(NamesOf(manager->ShowingPopups()), (Names{"Shop"}));
    EXPECT_FALSE(Popup("Setting")->IsLayerVisible()) << "its exit zoom hid its layer";
    EXPECT_TRUE(Popup("Shop")->IsLayerVisible());
}

TEST_F(ScreensTest, ExitPopupByNameClosesThatPopupWhereverItIs)
{
    StartOnHome();
    manager->LoadPopup("TimeUp", true, true, true);
    manager->LoadPopup("Fail", false, true, true);
    manager->LoadPopup("Shop", true, true, true);
    RunFor(0.5);
    // Fail lies between TimeUp and Shop, so a removal that took the top or the bottom entry would
    // leave a different pair of names.
    manager->ExitPopupByName("Fail", true, false, true);
    RunFor(0.5);
    EXPECT_EQ(NamesOf(manager->ShowingPopups()), (Names{"TimeUp", "Shop"}));
    EXPECT_FALSE(Popup("Fail")->IsLayerVisible());

    LogCapture log;
    manager->ExitPopupByName("Pause", true, true, true);
    RunFor(0.5);
    EXPECT_TRUE(log.Lines().empty()) << "a name that is not open does nothing at all";
    EXPECT_EQ(manager->ShowingPopups().size(), 2u);
}

TEST_F(ScreensTest, ExitPopUpAllDropsTheLowerPopupsAtOnceAndAnimatesTheTopOne)
{
    StartOnHome();
    manager->LoadPopup("Setting", false, true, false);
    manager->LoadPopup("Shop", true, true, true);
    manager->LoadPopup("StatePiggyBank", false, true, false);
    RunFor(0.5);
    ASSERT_FALSE(coinDisplay->activeSelf()) << "the piggy bank on top wants no coins";

    // The checks that follow run before the next frame and separate what happens at once from what
    // waits. The lower layers are hidden and the coin entries cleared in the call, but all three
    // popups stay in the list until the top one's exit ends, somewhere before 0.45 s.
    manager->ExitPopUpAll();
    EXPECT_FALSE(Popup("Setting")->IsLayerVisible());
    EXPECT_FALSE(Popup("Shop")->IsLayerVisible());
    EXPECT_TRUE(Popup("StatePiggyBank")->IsLayerVisible()) << "the top one animates out";
    EXPECT_TRUE(coinDisplay->activeSelf()) << "the coin display follows the current screen at once";
    EXPECT_TRUE(manager->DisplayCoinActions().empty());
    EXPECT_TRUE(manager->IsShieldRaised());
    EXPECT_EQ(manager->ShowingPopups().size(), 3u);
    RunFor(0.2);
    EXPECT_LT(Popup("StatePiggyBank")->moveablePanel->transform().localScale().x, 1);
    RunFor(0.25);
    EXPECT_TRUE(manager->ShowingPopups().empty());
    EXPECT_FALSE(Popup("StatePiggyBank")->IsLayerVisible());
    EXPECT_FALSE(manager->IsShieldRaised());
}

TEST_F(ScreensTest, ClosingWithNothingOpenWarnsAndStillShowsTheTopRightButtons)
{
    StartOnHome();
    auto* home = static_cast<StateHome*>(Screen("Home"));
    // The buttons are hidden first in both halves, so their return can only come from the closing
    // call, which has to show them even though it finds no popup to close.
    home->HideTopRightFunctionButton();
    LogCapture log;
    manager->ExitPopUp(true, true, true);
    EXPECT_EQ(log.Count("NO CURRENT POP-UP"), 1);
    EXPECT_TRUE(home->TRButton->activeSelf());
    home->HideTopRightFunctionButton();
    manager->ExitPopUpAll();
    EXPECT_EQ(log.Count("NO CURRENT POP-UP"), 2);
    EXPECT_TRUE(home->TRButton->activeSelf());
    EXPECT_FALSE(manager->IsShieldRaised());
}

TEST_F(ScreensTest, TheTopPopupDecidesTheCoinDisplayAndTheScreenDecidesWhenNoneIsOpen)
{
    StartOnHome();
    struct Step { const char* action; bool coinShown; };
    // The flag is the choice of the state left on top. After "open Shop" the stack is Setting,
    // Shop and coins show; after "close Shop" Setting is on top again and hides them; with nothing
    // open Home shows them. The closes must mirror the opens, since ExitPopUp takes the top popup.
    const Step steps[] = {{"open Setting", false}, {"open Shop", true}, {"close Shop", false}, {"close Setting", true}};
    for (const Step& step : steps) {
        const std::string a = step.action;
        if (a == "open Setting") manager->LoadPopup("Setting", false, true, false);
        if (a == "open Shop") manager->LoadPopup("Shop", true, true, true);
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test that covers both closing steps.
        if (a.rfind("close", 0) == 0) manager->ExitPopUp(true, true, true);
        RunFor(0.5);
        EXPECT_EQ(coinDisplay->activeSelf(), step.coinShown) << step.action;
    }
}

TEST_F(ScreensTest, TheBackKeyReachesTheTopStateAndChangesNothing)
{
    BackKeyProbe* probe = nullptr;
    GameData::ForceUpdateLevel(3);
    // The probe joins the popup list while the screens are being built, and the pointer is handed
    // out through the captured variable. It is opened below by the name of its game object, as
    // BackKeyProbe sets no name of its own.
    BuildScreens([&] {
        engine::GameObject* go = scene().CreateGameObject("Probe");
        go->AddComponent<engine::ui::Canvas>()->sortingOrder = 20;
        probe = go->AddComponent<BackKeyProbe>();
        manager->popups.push_back(probe);
    });
    ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home"; }, 5.0));

    // The first press comes with no popup open and must leave Home as it is. As the probe's count
    // is exactly 1 after the second press, this one did not reach the closed popup.
    engine->input().QueueBackKey();
    RunFrame();
    EXPECT_EQ(manager->CurrentStateName(), "Home");
    EXPECT_TRUE(manager->ShowingPopups().empty());

    manager->LoadPopup("Probe", false, true, false);
    RunFor(0.5);
    engine->input().QueueBackKey();
    RunFrame();
    EXPECT_EQ(probe->backKeys, 1);
    RunFor(0.5);
    EXPECT_EQ(NamesOf(manager->ShowingPopups()), (Names{"Probe"})) << "the popup stays open";
    EXPECT_EQ(manager->CurrentStateName(), "Home");
}

TEST_F(ScreensTest, TheShieldSwallowsTouchesWhileAPopupEnters)
{
    StartOnHome();
    manager->LoadPopup("Setting", false, true, false);
    GameState* setting = Popup("Setting");
    auto* close = setting->moveablePanel->transform().Find("Close")->gameObject()->GetComponent<engine::ui::Button>();
    ASSERT_NE(close, nullptr);
    int clicks = 0;
    // This handler is added beside those the button already has, so one tap both counts here and
    // closes the popup, which the last check relies on.
    close->onClick += [&] { ++clicks; };
    RunFrame();  // the panel has its place on screen
    const engine::Vec2 at = close->GetComponent<engine::ui::RectTransform>()->screenPosition();

    pointer->Tap(at);
    RunFrames(4);
    EXPECT_TRUE(manager->IsShieldRaised());
    EXPECT_EQ(clicks, 0) << "the shield took the tap";
    RunFor(0.4);
    ASSERT_FALSE(manager->IsShieldRaised());

    // The position is read afresh now that the entry is over, instead of reusing the one taken
    // while the panel was still coming in.
    pointer->Tap(close->GetComponent<engine::ui::RectTransform>()->screenPosition());
    RunFrames(4);
    EXPECT_EQ(clicks, 1);
    RunFor(0.5);
    EXPECT_TRUE(manager->ShowingPopups().empty()) << "its close button closes it";
}

TEST_F(ScreensTest, TheGeneralInterstitialCounterRunsOnGameTimeAgainstTheRemoteInterval)
{
    StartOnHome();
    // With an interval of 2 s the counter is tried on both sides of it: 1.9 s is too early, and
    // 0.2 s more makes 2.1 s, which is enough.
    FirebaseRemoteConfigMgr::timeBetween2IntersGeneral = 2;
    manager->ResetInterGeneralTimerCounter();
    RunFor(1.9);
    EXPECT_FALSE(manager->CanShowInterGeneral());
    RunFor(0.2);
    EXPECT_TRUE(manager->CanShowInterGeneral());
    EXPECT_TRUE(manager->CanShowInter());

    manager->ResetInterGeneralTimerCounter();
    EXPECT_FLOAT_EQ(manager->IntersGeneralTimeCounter(), 0);
    engine->time().timeScale = 0;
    // Three seconds would exceed the interval of 2 s, so a counter fed by real time would show
    // here; with the time scale at 0 it has to stay exactly at 0.
    RunFor(3);
    EXPECT_FLOAT_EQ(manager->IntersGeneralTimeCounter(), 0) << "frozen with the game";
}

}  // namespace
}  // namespace screens_tests
