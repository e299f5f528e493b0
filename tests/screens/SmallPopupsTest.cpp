// The small popups through the pointer: the pause popup's ways out with and without an
// interstitial first, the sound and vibration switches shared with the settings popup, the rating
// popup, the feedback mail and the ad-break countdown.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/ScriptedAdapter.h"
#include "board/GameManager.h"
#include "data/GameData.h"
#include "engine/audio/Haptics.h"
#include "engine/device/LinkOpener.h"
#include "engine/ui/Image.h"
#include "harness/UiTap.h"
#include "screens/RatingCotroller.h"
#include "screens/ScreensFixture.h"
#include "screens/StateAdbreak.h"
#include "screens/StatePause.h"
#include "screens/StateSetting.h"
#include "screens/StateStarter.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"

namespace screens_tests {
namespace {

using AFramework::Ads::AdsManager;
using ads_tests::ScriptedAdapter;

// The fixture drives the screens by queued taps and reads the effects off the popup stack, the
// board's state, the scripted adapter and the collected links. Start has to run before PauseALevel
// and GateOpenWithAnAd, which use the board and adapter it creates. WriteSettings needs only the
// data folder, so tests can call it before Start.
class SmallPopups : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // A static flag, so a value left by an earlier test would carry over into this one and
        // could block the pause button.
        GameManager::disablePause = false;
        engine::Haptics::ResetCounts();
        // Collects addresses instead of opening them, and reports success to the caller. The
        // lambda holds this fixture, so TearDown has to take the handler away again.
        engine::LinkOpener::SetHandler([this](const std::string& url) {
            links.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        // The handler, the ad-break callback and the adapter factory are statics whose lambdas
        // point into the fixture or into a test's locals. They are cleared before the base class
        // takes the screens down, so nothing can call into them during or after that.
        engine::LinkOpener::SetHandler(nullptr);
        StateAdbreak::callback = nullptr;
        AdsManager::createAdapter = nullptr;
        GameManager::OnChangeGamePlayState.Clear();
        ScreensTest::TearDown();
    }

    /// A returning player on the home screen, with a board (no pieces: it holds the play state)
    /// and the ads façade over the scripted network.
    void Start(int level)
    {
        // Set before the AdsManager is created, because the façade gets its adapter from here. The
        // pointer is kept so that tests can script ad availability and end ads by hand; the
        // assertion at the end checks that the factory was really called.
        AdsManager::createAdapter = [this](engine::GameObject& host) {
            adapter = host.AddComponent<ScriptedAdapter>();
            return adapter;
        };
        GameData::ForceUpdateLevel(level);
        BuildScreens([&] {
            engine::GameObject* host = scene().CreateGameObject("GameManager");
            // The holder stays inactive until currentLevel is set, so the board already has its
            // level when the object becomes active.
            host->SetActive(false);
            board = host->AddComponent<GameManager>();
            board->currentLevel = level;
            host->SetActive(true);
            ads = scene().CreateGameObject("AdsManager")->AddComponent<AdsManager>();
            ads->SetData("");
        });
        // Being on Home is not enough to start tapping: a screen change still running would make
        // the manager busy, so both conditions are waited for, for at most 5 seconds.
        ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home" && !manager->IsBusy(); }, 5.0));
        ASSERT_NE(adapter, nullptr);
        // Home marks a returning player's first-interstitial record as dealt with (-1); these tests
        // follow a player who has not seen an interstitial yet.
        GameData::SetInterAdShown(0);
    }
    /// Into the level and its pause popup, through the in-level pause button.
    void PauseALevel()
    {
        manager->LoadState("Game");
        RunFor(0.5);
        // The board has no pieces and so no level of its own to start; play and touch are set by
        // hand, which gives the pause button a running level to interrupt.
        board->ChangeGameState(GameManager::GamePlayState::play);
        board->disableTouch = false;
        ASSERT_TRUE(Tap("Game", "Pause"));
        RunFor(0.5);
        ASSERT_TRUE(manager->IsPopupShowing("Pause"));
        ASSERT_EQ(board->currentState, GameManager::GamePlayState::pause);
    }
    // Presses an element by name and runs the frames the press takes, so callers can check its
    // result on the next line. A false return has already recorded a failure that says why.
    bool Tap(const char* state, const char* element)
    {
        // Popups are searched before screens, so one call serves both "Pause" and "Home". The name
        // must belong to one of them, since the result is used without a null check.
        GameState* s = manager->FindPopupByName(state);
        if (!s) s = manager->FindStateByName(state);
        // Checked before anything is queued: an element covered by a popup or overlay fails here,
        // with its name, instead of the press going to whatever lies on top.
        if (!testing_support::TapWouldReach(scene(), *s->gameObject(), element)) {
            ADD_FAILURE() << "a tap on " << element << " would land on something else";
            return false;
        }
        if (auto why = testing_support::QueueTap(*pointer, *s->gameObject(), element)) {
            ADD_FAILURE() << *why;
            return false;
        }
        // Gives the pointer up to 30 frames to play the press, then one frame more. Tests that
        // expect an effect at once, such as play resuming, rely on these frames having run.
        for (int i = 0; i < 30 && !pointer->Done(); ++i) RunFrame();
        RunFrame();
        return true;
    }
    /// Opens the general interstitial gate and has an interstitial ready.
    void GateOpenWithAnAd()
    {
        // Both halves are needed. The counter has to be past the 30 second gap, hence 31, and an
        // ad has to be ready; the first and third pause tests each leave one half out and expect
        // no interstitial.
        manager->intersGeneralTimeCounter = 31;
        adapter->interstitialAvailable = true;
    }
    void WriteSettings(const std::string& json)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next line runs. Opening it this way truncates, so each call replaces the whole
        // settings file.
        std::ofstream(dataDir.File("services.json")) << json;
    }
    /// The install-id request is answered on the service's thread: wait for it, then let the
    /// dispatcher hand the answer to the frame loop.
    void LetTheMailBeComposed()
    {
        sdk::firebase::Analytics::Flush();
        RunFrames(3);
    }
    // Names run from the bottom popup to the top one: after Restart the list is Pause, then
    // Prebooster above it.
    std::vector<std::string> PopupNames() const
    {
        std::vector<std::string> names;
        for (GameState* p : manager->ShowingPopups()) names.push_back(p->StateName());
        return names;
    }

    // Null until Start has run. The tests that loop over cases look at board to start the screens
    // on the first pass only.
    GameManager* board = nullptr;
    AdsManager* ads = nullptr;
    ScriptedAdapter* adapter = nullptr;
    std::vector<std::string> links;
};

// [SECTION] Pause

TEST_F(SmallPopups, PauseCloseWithinTheGapResumesAtOnceWithoutAnInterstitial)
{
    Start(5);
    PauseALevel();
    adapter->interstitialAvailable = true;  // ready, but the last one was less than 30 s ago
    ASSERT_TRUE(Tap("Pause", "Close"));
    // Checked straight after the tap, before the popup has had time to leave: play resumes with
    // the press, and only the popup's exit takes the following half second.
    EXPECT_EQ(board->currentState, GameManager::GamePlayState::play);
    EXPECT_FALSE(board->disableTouch);
    RunFor(0.5);
    EXPECT_TRUE(manager->ShowingPopups().empty());
    EXPECT_TRUE(adapter->interstitialShows.empty());
}

TEST_F(SmallPopups, PauseCloseAfterTheGapShowsAnInterstitialAndResumesWhenItEnds)
{
    Start(5);
    PauseALevel();
    GateOpenWithAnAd();
    ASSERT_TRUE(Tap("Pause", "Close"));
    // The press is repeated while the first request is pending. The list below must hold
    // "PauseClose" exactly once, so the second press may not ask for another ad.
    ASSERT_TRUE(Tap("Pause", "Close"));  // a second press while the ad is on its way
    RunFor(1.0);  // past the loading overlay's moment
    EXPECT_EQ(adapter->interstitialShows, (std::vector<std::string>{"PauseClose"}));
    EXPECT_TRUE(manager->IsPopupShowing("Pause")) << "nothing moves while the ad plays";
    EXPECT_EQ(board->currentState, GameManager::GamePlayState::pause);

    // Ending the ad resumes play inside this very call, so the state is checked without running a
    // frame. The record goes from the 0 that Start wrote to 1.
    adapter->FinishInterstitial(true);
    EXPECT_EQ(board->currentState, GameManager::GamePlayState::play);
    EXPECT_EQ(GameData::GetInterAdShown(), 1) << "the first interstitial is recorded";
    RunFor(0.5);
    EXPECT_TRUE(manager->ShowingPopups().empty());
}

TEST_F(SmallPopups, PauseCloseAfterTheGapWithNoAdReadyResumesAtOnce)
{
    Start(5);
    PauseALevel();
    // Only the time half of the gate is opened and the adapter is left without an ad. Play must
    // not wait for one, and the record stays 0 because nothing was shown.
    manager->intersGeneralTimeCounter = 31;
    ASSERT_TRUE(Tap("Pause", "Close"));
    EXPECT_EQ(board->currentState, GameManager::GamePlayState::play);
    EXPECT_EQ(GameData::GetInterAdShown(), 0);
}

TEST_F(SmallPopups, PauseRestartEndsTheAttemptAndOpensThePreLevelPopupOverIt)
{
    struct Case { bool gate; };
    // Both passes use the same screens. Start runs on the first, and the end of the loop body goes
    // back to Home so that PauseALevel can enter the level again.
    for (auto [gate] : {Case{false}, Case{true}}) {
        SCOPED_TRACE(gate ? "after the gap" : "within the gap");
        if (!board) Start(5);
        PauseALevel();
        if (gate) GateOpenWithAnAd();
        // Forgets the shows of the previous pass, so the comparison below sees this pass alone.
        adapter->interstitialShows.clear();
        ASSERT_TRUE(Tap("Pause", "Restart"));
        // The attempt ends with the press in both cases, before any ad; only the pre-level popup
        // has to wait.
        EXPECT_EQ(board->currentState, GameManager::GamePlayState::none) << "the attempt is over";
        RunFor(1.0);
        if (gate) {
            EXPECT_EQ(adapter->interstitialShows, (std::vector<std::string>{"PauseRestart"}));
            EXPECT_EQ(PopupNames(), (std::vector<std::string>{"Pause"})) << "the pre-level popup waits for the ad";
            // The ad ends with the opposite outcome to the one in the close test, and the
            // pre-level popup must open all the same.
            adapter->FinishInterstitial(false);
            RunFor(0.5);
        } else {
            EXPECT_TRUE(adapter->interstitialShows.empty());
        }
        EXPECT_EQ(PopupNames(), (std::vector<std::string>{"Pause", "Prebooster"}));
        // Pause and Prebooster are still up here. They have to go before the next pass can tap the
        // in-level pause button.
        manager->ExitPopUpAll();
        manager->LoadState("Home");
        RunFor(0.6);
    }
}

TEST_F(SmallPopups, PauseHomeClosesThePopupAndTheHomeScreenTakesOver)
{
    struct Case { bool gate; };
    // The pass with an ad comes last because it leaves the special offer on the home screen, and
    // the loop does not close it. The first pass ends on a bare home screen, from which the second
    // can start.
    for (auto [gate] : {Case{false}, Case{true}}) {
        SCOPED_TRACE(gate ? "after the gap" : "within the gap");
        if (!board) Start(5);
        PauseALevel();
        if (gate) GateOpenWithAnAd();
        adapter->interstitialShows.clear();
        ASSERT_TRUE(Tap("Pause", "Home"));
        if (gate) {
            RunFor(1.0);
            EXPECT_EQ(adapter->interstitialShows, (std::vector<std::string>{"PauseHome"}));
            EXPECT_EQ(manager->CurrentStateName(), "Game") << "the screens wait for the ad";
            adapter->FinishInterstitial(true);
        }
        RunFor(0.6);
        EXPECT_EQ(manager->CurrentStateName(), "Home");
        if (gate) {
            // The first interstitial was just shown: home follows it with the special offer.
            ASSERT_EQ(manager->ShowingPopups().size(), 1u);
            EXPECT_EQ(manager->ShowingPopups().back()->StateName(), "StateSpecialOffer");
        } else {
            EXPECT_TRUE(manager->ShowingPopups().empty());
        }
        EXPECT_EQ(board->currentState, GameManager::GamePlayState::none);
    }
}

// [SECTION] Switches

TEST_F(SmallPopups, SoundAndVibrationSwitchedInOnePopupShowInTheOther)
{
    Start(5);
    ASSERT_TRUE(Tap("Home", "Setting"));
    RunFor(0.5);
    ASSERT_TRUE(manager->IsPopupShowing("Setting"));
    // The pointer is kept to the end of the test: closing the popup does not destroy it, and the
    // same object is read again once it is reopened.
    auto* setting = static_cast<StateSetting*>(Popup("Setting"));
    EXPECT_EQ(setting->Sound->sprite, "btn_sound_on");
    ASSERT_TRUE(Tap("Setting", "Sound"));
    EXPECT_FALSE(GameData::GetIsSound());
    EXPECT_EQ(setting->Sound->sprite, "btn_sound_off");
    ASSERT_TRUE(Tap("Setting", "Close"));
    RunFor(0.5);

    PauseALevel();
    auto* pause = static_cast<StatePause*>(Popup("Pause"));
    EXPECT_EQ(pause->Sound->sprite, "btn_sound_off") << "the pause popup shows what the settings set";
    EXPECT_EQ(pause->Vibrate->sprite, "btn_vibration_on");
    engine::Haptics::ResetCounts();  // the home buttons' own press pulses are not the switch's
    ASSERT_TRUE(Tap("Pause", "Vibrate"));
    EXPECT_FALSE(GameData::GetIsVibrate());
    EXPECT_EQ(pause->Vibrate->sprite, "btn_vibration_off");
    EXPECT_EQ(engine::Haptics::PulseCount(), 0) << "switching off gives no pulse";
    ASSERT_TRUE(Tap("Pause", "Vibrate"));
    EXPECT_TRUE(GameData::GetIsVibrate());
    EXPECT_EQ(engine::Haptics::PulseCount(engine::HapticKind::Light), 1) << "switching on gives one light pulse";
    // Vibration has now gone off, on and off again, and the next press turns sound back on. Both
    // differ from what the settings popup last showed, so the final two checks can pass only if it
    // refreshes on opening.
    ASSERT_TRUE(Tap("Pause", "Vibrate"));
    ASSERT_TRUE(Tap("Pause", "Sound"));
    EXPECT_TRUE(GameData::GetIsSound());

    ASSERT_TRUE(Tap("Pause", "Home"));
    RunFor(0.7);
    ASSERT_TRUE(Tap("Home", "Setting"));
    RunFor(0.5);
    EXPECT_EQ(setting->Sound->sprite, "btn_sound_on");
    EXPECT_EQ(setting->Vibrate->sprite, "btn_vibration_off");
}

// [SECTION] Rating

TEST_F(SmallPopups, RatingEitherWayOpensThePreLevelPopupAndOnlyRateOpensTheStore)
{
    // The identifier written here is the one expected after "id=" in the store link below.
    WriteSettings(R"({"app": {"packageId": "com.example.duomira"}})");
    Start(5);
    manager->LoadPopup("Rating", true, true, false);
    RunFor(0.5);
    ASSERT_TRUE(Tap("Rating", "Close"));
    RunFor(0.5);
    // Rating is gone from the list and only the pre-level popup is left, so Close both leaves and
    // leads on. The same list is expected after Rate; the link and the rated mark are the only
    // differences.
    EXPECT_EQ(PopupNames(), (std::vector<std::string>{"Prebooster"}));
    EXPECT_TRUE(links.empty());
    EXPECT_FALSE(RatingCotroller::instance()->isRated());
    manager->ExitPopUpAll();
    RunFor(0.5);

    manager->LoadPopup("Rating", true, true, false);
    RunFor(0.5);
    ASSERT_TRUE(Tap("Rating", "Rate"));
    RunFor(0.5);
    EXPECT_EQ(PopupNames(), (std::vector<std::string>{"Prebooster"}));
    EXPECT_EQ(links, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.duomira"}));
    EXPECT_TRUE(RatingCotroller::instance()->isRated());
}

TEST_F(SmallPopups, RateWithoutAPackageIdentifierOpensNothingAndIsNotRemembered)
{
    Start(5);
    RatingCotroller::instance()->Rate();
    EXPECT_TRUE(links.empty());
    EXPECT_FALSE(RatingCotroller::instance()->isRated());
    // Put into the store link unchanged, this would read as id=x followed by a second parameter
    // y=1. Refusing it must also leave the rated mark unset.
    WriteSettings(R"({"app": {"packageId": "x&y=1"}})");
    RatingCotroller::instance()->Rate();
    EXPECT_TRUE(links.empty()) << "an identifier that would change the address is refused";
}

// [SECTION] Feedback mail

TEST_F(SmallPopups, TheFeedbackMailGoesToTheSupportAddressWithTheGamesFactsEscaped)
{
    WriteSettings(R"({"app": {"supportMail": "help@example.com"}})");
    // Levels are stored from 0 and written from 1, so index 7 has to appear in the mail as
    // "Current Level: 8".
    Start(7);
    ASSERT_TRUE(Tap("Home", "Setting"));
    RunFor(0.5);
    ASSERT_TRUE(Tap("Setting", "MailUs"));
    LetTheMailBeComposed();
    ASSERT_EQ(links.size(), 1u);
    const std::string& link = links.front();
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" test; text found further on would not count.
    EXPECT_EQ(link.rfind("mailto:help@example.com?subject=Duomira%203D-%20Feedback&body=", 0), 0u) << link;
    EXPECT_NE(link.find("%0AApp%20name%3A%20Duomira%203D%0AVersion%3A%20"), std::string::npos) << link;
    EXPECT_NE(link.find("Ads%20Status%3A%20Enable%0ACurrent%20Level%3A%208"), std::string::npos) << link;
    // In a mailto link a plus sign is a literal plus, not a space, so spaces have to appear as %20
    // and neither character may be left in the link.
    EXPECT_EQ(link.find('+'), std::string::npos);
    EXPECT_EQ(link.find(' '), std::string::npos);
    EXPECT_TRUE(engine::LinkOpener::IsSafeLink(link));
}

TEST_F(SmallPopups, AFailedInstallIdStillGivesTheMailWithAnEmptyPseudoId)
{
    WriteSettings(R"({"app": {"supportMail": "help@example.com"}, "firebase": {"failInstanceId": true}})");
    Start(3);
    // Called on the popup object without opening it, since composing the mail does not depend on
    // the popup being shown.
    static_cast<StateSetting*>(Popup("Setting"))->SendEmail();
    LetTheMailBeComposed();
    ASSERT_EQ(links.size(), 1u);
    // The label's own %20 is followed directly by the line break %0A: the id is empty, but its
    // line and the ones after it are still there.
    EXPECT_NE(links.front().find("User%20Pseudo%20ID%3A%20%0AAds%20Status"), std::string::npos) << links.front();
}

TEST_F(SmallPopups, NoMailIsComposedWithoutAPlainSupportAddress)
{
    struct Case { const char* settings; };
    // No address at all, an address whose "?cc=" would add another recipient to the link, and text
    // that is no address. In each case nothing may be opened.
    for (auto [settings] : {Case{"{}"}, Case{R"({"app": {"supportMail": "help@example.com?cc=all@example.com"}})"},
                            Case{R"({"app": {"supportMail": "not an address"}})"}}) {
        SCOPED_TRACE(settings);
        WriteSettings(settings);
        if (!board) Start(3);
        // A link collected in an earlier round must not be counted against this one.
        links.clear();
        static_cast<StateSetting*>(Popup("Setting"))->SendEmail();
        LetTheMailBeComposed();
        EXPECT_TRUE(links.empty());
    }
}

TEST(FeedbackMail, EscapingKeepsOnlyUnreservedCharactersAndTurnsSpacesIntoPercentTwenty)
{
    // Needs no screens, as the function is static. The accented letter is two bytes in UTF-8, C3
    // and A9, and each byte is escaped by itself; the line break becomes %0A, while ~ . _ and -
    // pass through unchanged.
    struct Case { const char* text; const char* escaped; };
    for (auto [text, escaped] : {Case{"Duomira 3D- Feedback", "Duomira%203D-%20Feedback"}, {"a+b", "a%2Bb"},
                                 {"x\ny:z", "x%0Ay%3Az"}, {"~._-", "~._-"}, {"é", "%C3%A9"}, {"&?=#", "%26%3F%3D%23"}})
        EXPECT_EQ(StateSetting::EscapeURL(text), escaped) << text;
}

// [SECTION] Ad break

TEST_F(SmallPopups, TheAdBreakCountsDownThenShowsTheInterstitialAndPassesItsOutcomeOn)
{
    Start(5);
    std::vector<bool> heard;
    adapter->interstitialAvailable = true;
    StateAdbreak::callback = [&](bool shown) { heard.push_back(shown); };
    manager->LoadPopup("StateAdbreak", false, true, false);
    auto* popup = static_cast<StateAdbreak*>(Popup("StateAdbreak"));
    // The checks fall at 0.4, 1.2 and 1.5 seconds: the bar still empty, then well over half full
    // with no ad yet, then the ad requested.
    RunFor(0.4);
    EXPECT_NEAR(popup->Fill->fillAmount(), 0, 0.05f) << "the bar waits for the popup's entry";
    RunFor(0.8);
    EXPECT_GT(popup->Fill->fillAmount(), 0.6f);
    EXPECT_TRUE(adapter->interstitialShows.empty());
    EXPECT_TRUE(heard.empty());
    RunFor(0.3);
    EXPECT_EQ(adapter->interstitialShows, (std::vector<std::string>{"Adbreak"})) << "no loading overlay first";
    EXPECT_TRUE(heard.empty()) << "the board hears when the ad is over";
    // The outcome reaches the callback inside this call, once, with the value the ad ended with.
    adapter->FinishInterstitial(true);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    RunFor(0.5);
    EXPECT_TRUE(manager->ShowingPopups().empty());
}

TEST_F(SmallPopups, AnAdBreakWhoseAdCannotShowStillHandsPlayBack)
{
    Start(5);
    std::vector<bool> heard;
    StateAdbreak::callback = [&](bool shown) { heard.push_back(shown); };
    manager->LoadPopup("StateAdbreak", false, true, false);
    // The adapter was given no ad, so nobody ends one here. The callback must still hear false
    // once the countdown is over, or the board would wait for ever.
    RunFor(1.6);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    RunFor(0.5);
    EXPECT_TRUE(manager->ShowingPopups().empty());
}

// [SECTION] Starter pack

TEST_F(SmallPopups, TheStarterPackCannotBeBoughtBeforeTheShopAndItsGrantAddsTheCoins)
{
    Start(5);
    const int coins = GameData::GetGem();
    manager->LoadPopup("Starter", false, true, false);
    RunFor(0.5);
    // The press must change neither the coins nor the popup.
    ASSERT_TRUE(Tap("Starter", "Buy"));
    RunFor(0.5);
    EXPECT_EQ(GameData::GetGem(), coins) << "nothing is charged or granted";
    EXPECT_TRUE(manager->IsPopupShowing("Starter"));

    // Calls the grant handler directly, without a purchase. It has to add PACK_COINS to the
    // balance held before and close the popup.
    static_cast<StateStarter*>(Popup("Starter"))->OnPackGranted();
    RunFor(0.5);
    EXPECT_EQ(GameData::GetGem(), coins + StateStarter::PACK_COINS);
    EXPECT_TRUE(manager->ShowingPopups().empty());
}

TEST_F(SmallPopups, AnAdBreakWithoutACallbackEndsOnTheBoardWhichResumesPlay)
{
    Start(5);
    manager->LoadState("Game");
    RunFor(0.5);
    // No callback is set in this test, so the popup has to turn to the board itself. Both the
    // pause and the touch lock are put on by hand because both must be lifted when the ad ends.
    board->ChangeGameState(GameManager::GamePlayState::pause);  // as the board does before a break
    board->disableTouch = true;
    adapter->interstitialAvailable = true;
    manager->LoadPopup("StateAdbreak", false, true, false);
    RunFor(1.6);
    adapter->FinishInterstitial(true);
    EXPECT_EQ(board->currentState, GameManager::GamePlayState::play);
    EXPECT_FALSE(board->disableTouch);
    EXPECT_EQ(GameData::GetInterAdShown(), 1);
}

}  // namespace
}  // namespace screens_tests
