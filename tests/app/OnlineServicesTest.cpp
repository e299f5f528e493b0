// The games service, the shop badge, the banner strip, the offline notice and the privacy policy in
// the game as it ships, pressed through the pointer. DUO_SHOTS_DIR=dir also writes pictures of the
// leaderboard, the settings, a level under the banner and the offline notice there.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/RealGameFixture.h"
#include "ads/AdsManager.h"
#include "app/ScreenshotCapture.h"
#include "boosters/TutorialManager.h"
#include "data/GameData.h"
#include "engine/device/LinkOpener.h"
#include "engine/device/Network.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/MainThreadDispatcher.h"
#include "sdk/consent/ConsentSdk.h"
#include "sdk/firebase/FirebaseApp.h"
#include "sdk/firebase/RemoteConfigService.h"
#include "sdk/games/PlayGames.h"
#include "sdk/mediation/MediationSdk.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/GooglePlayerServiceMgr.h"
#include "services/NoInternetController.h"
#include "services/NotificationCenter.h"
#include "screens/ScreenStatesBuilder.h"

namespace app_tests {
namespace {

using sdk::games::PlayGames;
using sdk::mediation::MediationSdk;

class OnlineServices : public RealGame {
protected:
    void SetUp() override
    {
        RealGame::SetUp();
        PlayGames::Reset();
        MediationSdk::Reset();
        sdk::consent::ConsentInformation::Reset();
        sdk::firebase::RemoteConfig::Reset();
        FirebaseRemoteConfigMgr::ResetToDefaults();
        // These static flags outlive a scene, so a sign-in or a loaded banner from an earlier test
        // would otherwise be taken for this one's.
        GooglePlayerServiceMgr::isSignIn = false;
        NoInternetController::IS_BANNER_LOADED = false;
        engine::Network::SetOverride(true);
        // Zero delays let the services answer as soon as they are flushed. The file is written
        // here, before a test launches the game; a test that changes `settings` has to call Save
        // again.
        settings = {{"firebase", {{"checkDelaySeconds", 0}, {"fetchDelaySeconds", 0}}},
                    {"mediation", {{"interstitialLoadSeconds", 0}, {"rewardedLoadSeconds", 0}, {"bannerLoadSeconds", 0}}},
                    {"games", {{"signInSeconds", 0}, {"loadSeconds", 0}}}};
        Save();
        // Records each address in place of opening it and reports success, so a test can compare
        // exactly what would have been opened.
        engine::LinkOpener::SetHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // The check on `shots` keeps Restart, which runs SetUp again on the same fixture, from
        // opening the capture a second time.
        if (const char* dir = std::getenv("DUO_SHOTS_DIR"); dir && *dir && shots.empty()) {
            shots = dir;
            ASSERT_TRUE(capture.Open(engine::Screen::width, engine::Screen::height));
        }
    }
    void TearDown() override
    {
        // Pending answers are let in before the base fixture takes the game down, so none is left
        // to arrive afterwards.
        PlayGames::Flush();
        MediationSdk::Flush();
        RealGame::TearDown();
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        engine::LinkOpener::SetHandler(nullptr);
        PlayGames::Reset();
        MediationSdk::Reset();
        sdk::consent::ConsentInformation::Reset();
        GooglePlayerServiceMgr::isSignIn = false;
        NoInternetController::IS_BANNER_LOADED = false;
        // Waits for a fetch still under way before the reset; one that finished later could put
        // its values into the cleared state.
        sdk::firebase::RemoteConfig::WaitIdle();
        sdk::firebase::RemoteConfig::Reset();
        FirebaseRemoteConfigMgr::ResetToDefaults();
        // An empty optional removes the override, where true or false would go on forcing a
        // connection state on later tests.
        engine::Network::SetOverride(std::nullopt);
    }
    void Save() { ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("services.json"), settings.dump())); }
    // Does nothing unless a picture folder was given, so ordinary runs pass through these calls
    // without writing files.
    void Shoot(const std::string& name)
    {
        if (!shots.empty()) {
            EXPECT_TRUE(capture.CaptureFrame(*engine, shots + "/" + name));
        }
    }
    /// Lets the services answer and their answers land on the frame loop.
    void Settle(int frames = 3)
    {
        // Two rounds, because an answer handled in the first frames may send a further request, as
        // a sign-in followed by a load would; the second flush and frames bring that answer in
        // too.
        PlayGames::Flush();
        MediationSdk::Flush();
        RunFrames(frames);
        PlayGames::Flush();
        RunFrames(frames);
    }
    // The sign-in prompt and the leaderboard hang under the games service's own object and not
    // under a screen, so the lookups for them start here. Null when the service does not exist.
    engine::GameObject* GamesHost() const
    {
        GooglePlayerServiceMgr* mgr = GooglePlayerServiceMgr::Find();
        return mgr ? mgr->gameObject() : nullptr;
    }
    // Returns null both for a view that is missing and for one that is inactive, so the tests can
    // read null simply as "not on screen".
    engine::GameObject* GamesView(const char* name) const
    {
        engine::GameObject* host = GamesHost();
        engine::GameObject* view = host ? testing_support::FindByName(*host, name) : nullptr;
        return view && view->activeInHierarchy() ? view : nullptr;
    }
    std::string TextOf(engine::GameObject* root, const char* name) const
    {
        engine::GameObject* g = root ? testing_support::FindByName(*root, name) : nullptr;
        auto* t = g ? g->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : std::string("<none>");
    }
    // Counterpart of Tap for views outside the screens. It returns a bool, and GoogleTest's ASSERT
    // macros work only in void functions, hence the recorded failure and the early return.
    bool TapGames(const char* name)
    {
        engine::GameObject* host = GamesHost();
        if (!host) {
            ADD_FAILURE() << "no games service";
            return false;
        }
        return TapAndRun(*engine, *pointer, *host, name);
    }
    NoInternetController* Connectivity() const { return engine->scene().FindObjectOfType<NoInternetController>(); }
    // Gives one test a second fresh game. SetUp builds `settings` anew, so changes made to it
    // before the restart are lost and must be made and saved again.
    void Restart()
    {
        TearDown();
        SetUp();
    }
    // Screen rectangles start at their bottom edge with y growing upwards, so y plus height is the
    // top: a strip at y 0 with height 120 ends at 120.
    static float TopOf(const engine::ui::RectTransform* r)
    {
        engine::ui::Rect rect = r->ScreenRect();
        return rect.y + rect.height;
    }
    /// The top edge of the strip behind the banner, in screen pixels.
    float StripTop() const { return TopOf(Connectivity()->BannerBackground); }
    /// The top edge of the ad banner, in screen pixels; 0 when it is not up.
    float BannerTop() const
    {
        // Zero covers a missing ads manager, a missing view and a hidden one alike, so a caller
        // that only checks an upper limit must also check that the result is above zero.
        AFramework::Ads::AdsManager* ads = AFramework::Ads::AdsManager::Find();
        engine::GameObject* view = ads ? testing_support::FindByName(*ads->gameObject(), "Strip") : nullptr;
        return view && view->activeInHierarchy() ? TopOf(view->GetComponent<engine::ui::RectTransform>()) : 0;
    }
    /// Every named element of the in-level screen starts above `y`.
    void ExpectAbove(float y, std::initializer_list<const char*> names) const
    {
        for (const char* name : names) {
            engine::GameObject* g = testing_support::FindByName(*Game()->gameObject(), name);
            // A failed ASSERT leaves only this helper, not the test that called it, so the names
            // after a missing one go unchecked.
            ASSERT_NE(g, nullptr) << name;
            // Compares the element's bottom edge with `y`; the half pixel absorbs rounding in the
            // layout.
            EXPECT_GE(g->GetComponent<engine::ui::RectTransform>()->ScreenRect().y, y - 0.5f) << name << " reaches under the strip";
        }
    }

    // The contents of services.json as last built in memory; nothing in it reaches the file until
    // Save.
    nlohmann::json settings;
    // Addresses the game asked to open, in order; a test that checks several presses clears it
    // between them.
    std::vector<std::string> opened;
    // Folder for the pictures; empty means that none are taken and `capture` was never opened.
    std::string shots;
    app::ScreenshotCapture capture;
};

// [SECTION] Leaderboard

TEST_F(OnlineServices, TheLeaderboardButtonSignsInFirstThenShowsTheRankAndTheList)
{
    Launch(7);
    // The rest depends on a profile that has never signed in, since only then does the first press
    // bring up the prompt.
    ASSERT_FALSE(GameData::IsLoginedLB());
    ASSERT_TRUE(Tap("Home", "Leaderboard"));
    RunFrames(2);
    ASSERT_NE(GamesView(PlayGames::SIGN_IN_VIEW), nullptr) << "a first press asks the player to sign in";
    EXPECT_EQ(GamesView(PlayGames::LEADERBOARD_VIEW), nullptr) << "and does not show the board";
    GooglePlayerServiceMgr::ShowLeaderboardsUI();  // pressed again from elsewhere meanwhile
    RunFrames(2);
    int prompts = 0;
    // Counts the host's direct children by name, hidden ones included, since each comparison adds
    // 0 or 1; a second prompt stacked on the first would make it 2.
    for (auto* child : GamesHost()->transform().children()) prompts += child->gameObject()->name() == PlayGames::SIGN_IN_VIEW;
    EXPECT_EQ(prompts, 1) << "one prompt at a time";
    Shoot("leaderboard-sign-in.png");
    ASSERT_TRUE(TapGames(PlayGames::SIGN_IN_BUTTON));
    Settle();
    EXPECT_EQ(GamesView(PlayGames::SIGN_IN_VIEW), nullptr);
    EXPECT_TRUE(GameData::IsLoginedLB());
    EXPECT_FALSE(GooglePlayerServiceMgr::isSignIn) << "the button's sign-in leaves the process flag alone";
    EXPECT_EQ(GamesView(PlayGames::LEADERBOARD_VIEW), nullptr) << "the board comes with the next press";

    // The level reached, as a win reports it.
    GooglePlayerServiceMgr::PostTotalLevel(GameData::GetCurrentLevel() + 1);
    // The lower number goes first and 60 second, so the rank below shows that the higher result is
    // the one that counts.
    GooglePlayerServiceMgr::PostTotalLevel(60);
    Settle();
    ASSERT_TRUE(Tap("Home", "Leaderboard"));
    Settle();
    engine::GameObject* board = GamesView(PlayGames::LEADERBOARD_VIEW);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(TextOf(board, "Rank"), "#6") << "60 levels sit after 212, 164, 131, 97 and 76";
    EXPECT_NE(TextOf(board, "Detail").find("Level 60"), std::string::npos) << TextOf(board, "Detail");
    int rows = 0;
    // Only active rows are counted, as the list may also hold inactive ones that the player does
    // not see.
    for (auto* child : testing_support::FindByName(*board, "List")->transform().children()) rows += child->gameObject()->activeSelf();
    EXPECT_EQ(rows, PlayGames::SHOWN_ROWS);
    EXPECT_FALSE(testing_support::TapWouldReach(engine->scene(), *States()->StateHome->gameObject(), "Play"))
        << "the board covers the home screen";
    Shoot("leaderboard.png");

    ASSERT_TRUE(TapGames(PlayGames::CLOSE_LEADERBOARD_BUTTON));
    RunFrames(2);
    EXPECT_EQ(GamesView(PlayGames::LEADERBOARD_VIEW), nullptr);
    EXPECT_TRUE(testing_support::TapWouldReach(engine->scene(), *States()->StateHome->gameObject(), "Play"))
        << "closed, the home screen takes touches again";
}

TEST_F(OnlineServices, AFailedSignInShowsNoBoardAndTheNextPressAsksAgain)
{
    // Has to be saved before Launch, so that the failing answer is already in place when the game
    // starts its services.
    settings["games"]["signInFails"] = true;
    Save();
    Launch(7);
    // The second round starts from what the first failure left behind: the prompt must come up
    // again and must not be blocked by the earlier attempt.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(Tap("Home", "Leaderboard"));
        RunFrames(2);
        ASSERT_NE(GamesView(PlayGames::SIGN_IN_VIEW), nullptr);
        ASSERT_TRUE(TapGames(PlayGames::SIGN_IN_BUTTON));
        Settle();
        EXPECT_FALSE(GameData::IsLoginedLB());
        EXPECT_EQ(GamesView(PlayGames::LEADERBOARD_VIEW), nullptr);
    }
    // A win's report from a player who is not signed in does not reach the board.
    GooglePlayerServiceMgr::PostTotalLevel(8);
    Settle();
    // An empty optional means that no score was stored at all, which is stricter than a score of
    // zero.
    EXPECT_FALSE(GooglePlayerServiceMgr::BestScore(GooglePlayerServiceMgr::LeaderboardTotalLevelId()).has_value());
}

TEST_F(OnlineServices, AReturningPlayerIsSignedInAtStartAndAWinReportsTheLevelReached)
{
    // Marks the profile as signed in before the start. This is the path that sets `isSignIn`,
    // unlike the button's sign-in, which leaves it false.
    GameData::LoginLB();
    Launch(4);
    Settle();
    EXPECT_TRUE(GooglePlayerServiceMgr::isSignIn);
    PlayFromHome();
    // Wins the level directly, without playing it, so the report comes from the game's own win
    // handling and not from a call in the test.
    Board()->CompleteLevel();
    Settle();
    // Level index 3 cleared: the stored level is 4, and the board gets the number shown next, 5.
    EXPECT_EQ(GooglePlayerServiceMgr::BestScore(GooglePlayerServiceMgr::LeaderboardTotalLevelId()).value_or(0), 5);
}

// [SECTION] Shop badge

TEST_F(OnlineServices, TheShopBadgeShowsWhileTheFreeCoinsWait)
{
    Launch(7);
    RunFrames(2);
    NotificationCenter* badge = NotificationCenter::Find();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->FreeCoinNotificationActive()) << "never claimed: the gift waits";
    EXPECT_TRUE(testing_support::FindByName(*States()->StateHome->gameObject(), "FreeCoinBadge")->activeInHierarchy());
    ASSERT_TRUE(Tap("Home", "Shop"));
    // The popup counts as showing before its transition is over, so the wait also covers IsBusy; a
    // tap during the transition could be lost.
    ASSERT_TRUE(engine->RunUntil([&] { return States()->IsPopupShowing("Shop") && !States()->IsBusy(); }, 5.0));
    ASSERT_TRUE(Tap("Shop", "FreeReward"));
    RunFrames(2);
    EXPECT_FALSE(badge->FreeCoinNotificationActive()) << "claimed: the next gift is a day away";
    // Claiming can leave a shield over the screen for a while, and the Close button can be tapped
    // only once that is down.
    ASSERT_TRUE(engine->RunUntil([&] { return !States()->IsBusy() && !States()->IsShieldRaised(); }, 5.0));
    // A day later it is back, with the shop closed.
    ASSERT_TRUE(Tap("Shop", "Close"));
    ASSERT_TRUE(engine->RunUntil([&] { return !States()->IsPopupShowing("Shop") && !States()->IsBusy(); }, 5.0));
    // Removing the stored key stands for the passing of the day: the profile is again as it was
    // before the claim, when the badge was showing.
    engine::PreferenceStore::Current().DeleteKey("FreeCoin");
    RunFrames(2);
    EXPECT_TRUE(badge->FreeCoinNotificationActive());
}

// [SECTION] Banner strip

TEST_F(OnlineServices, InALevelTheBannerSitsInItsStripAndTheBoostersAboveIt)
{
    Launch(6);
    PlayFromHome();
    // The limit is in game time, and RunUntil returns as soon as the banner is up, so a normal run
    // is much shorter than 30 seconds.
    ASSERT_TRUE(engine->RunUntil([] { return MediationSdk::IsBannerShown(); }, 30.0)) << "the banner never came";
    RunFrames(2);
    const float stripTop = StripTop();
    EXPECT_LE(BannerTop(), stripTop + 0.5f) << "the banner lies inside its strip";
    // BannerTop gives 0 for a banner that is not up, which would satisfy the upper limit above;
    // this line makes that check count.
    EXPECT_GT(BannerTop(), 0);
    ExpectAbove(stripTop, {"ButtonHint", "ButtonFreeze", "Combo"});
    for (const char* name : {"ButtonHint", "ButtonFreeze"})
        EXPECT_TRUE(testing_support::TapWouldReach(engine->scene(), *Game()->gameObject(), name)) << name;
    Shoot("level-banner.png");
}

TEST_F(OnlineServices, ABoosterLessonsLiftedButtonStaysAboveTheBanner)
{
    struct Case {
        int level;
        const char* button;
    };
    // The hint lesson comes on the fifth level, the freeze lesson on the tenth.
    for (const Case& c : {Case{5, "ButtonHint"}, Case{10, "ButtonFreeze"}}) {
        SCOPED_TRACE(c.level);
        // The first case uses the game SetUp prepared; the second needs a new one, because its
        // level is chosen at launch.
        if (c.level != 5) Restart();
        Launch(c.level);
        ASSERT_TRUE(Tap("Home", "Play"));
        // Play may lead to the prebooster popup or straight into the level, so either ends the
        // wait, and the popup is passed with a second Play.
        ASSERT_TRUE(engine->RunUntil(
            [&] { return (States()->IsPopupShowing("Prebooster") || States()->CurrentStateName() == "Game") && !States()->IsBusy(); },
            5.0));
        if (States()->IsPopupShowing("Prebooster")) {
            ASSERT_TRUE(Tap("Prebooster", "Play"));
        }
        // The lesson and the banner arrive independently, and the layout matters only when both
        // are up, so both are awaited together.
        ASSERT_TRUE(engine->RunUntil(
            [] {
                TutorialManager* tut = TutorialManager::Find();
                return tut && tut->IsBoosterTutorialShown() && MediationSdk::IsBannerShown();
            },
            40.0))
            << "no lesson under a banner";
        // Gives the lifted button a second to reach its place before its position is compared with
        // the strip.
        RunFor(1.0);
        ExpectAbove(StripTop(), {c.button});
        EXPECT_TRUE(testing_support::TapWouldReach(engine->scene(), *Game()->gameObject(), c.button)) << c.button;
        if (c.level == 5) Shoot("level-banner-hint-lesson.png");
    }
}

TEST_F(OnlineServices, TheStripHeightFollowsTheScreensDensity)
{
    struct Case {
        float dpi;
        bool tablet;
        float canvasHeight, screenHeight, expected;
    };
    // Density gives the height in pixels, which is then scaled to canvas units: 160 dpi makes 60
    // px, and a 1920 canvas on 960 px doubles that to 120. An unknown density or a screen height
    // of zero must give 0 and not a division by zero.
    const Case cases[] = {
        {420, false, 1920, 2400, 126},  // 420 × 60 / 160 × 1920 / 2400
        {160, false, 1920, 960, 120},
        {320, true, 1920, 2560, 160.5f},  // 320 × 107 / 160 × 1920 / 2560
        {0, false, 1920, 960, 0},
        {160, false, 1920, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(NoInternetController::StripHeight(c.dpi, c.tablet, c.canvasHeight, c.screenHeight), c.expected, 0.01f)
            << c.dpi << " dpi, " << c.screenHeight << " px";

    Launch(7);
    NoInternetController* strip = Connectivity();
    ASSERT_NE(strip, nullptr);
    const float canvasHeight = strip->_canvasRect->rect().height;
    // The cases above check the formula; this checks that the strip in the running scene was
    // really sized with it.
    EXPECT_NEAR(strip->BannerBackground->rect().height, NoInternetController::StripHeightFor(canvasHeight), 0.01f);
    EXPECT_TRUE(strip->BannerBackground->gameObject()->activeInHierarchy());
}

// [SECTION] Offline

TEST_F(OnlineServices, OfflineTheHouseBannerFillsTheStripAndTheNoticeFlashesEveryHalfMinute)
{
    // Written before the scenes load, so the fetch made during the splash finds the switch on.
    ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("remote_config.json"), R"({"HandleNoInternet": true})"));
    // The connection goes once the remote values are in, before the main scene starts.
    app::StartProfileAtLevel(7);
    // This counter is static, so visits to the home screen in earlier tests would otherwise carry
    // over into this start.
    StateHome::enterCount = 0;
    TimeFromEventHelper::OnEventExecute(StateHome::AutoShowSpecialOffer);
    scenes::RegisterGameScenes();
    engine->scenes().LoadScene(Constant::SplashSceneIndex);
    RunFrames(2);
    // The consent panel is accepted only if it is up; a start without it simply goes on.
    if (SceneLoader* loader = engine->scene().FindObjectOfType<SceneLoader>();
        loader && loader->firstSplashPanel && loader->firstSplashPanel->activeInHierarchy()) {
        ASSERT_TRUE(TapAndRun(*engine, *pointer, *loader->firstSplashPanel, "Accept"));
    }
    // The services answer in real time: let each answer in before the next frame, so the splash
    // does not give up on them.
    for (int frame = 0; frame < 600 && !FirebaseRemoteConfigMgr::handleNoInternet; ++frame) {
        sdk::firebase::App::WaitIdle();
        sdk::firebase::RemoteConfig::WaitIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the threads that answer in between
        RunFrame();
    }
    ASSERT_TRUE(FirebaseRemoteConfigMgr::handleNoInternet);
    // The order matters: cut earlier, the fetch could not have brought the switch; cut after the
    // main scene starts, the controller would have begun online.
    engine::Network::SetOverride(false);
    // States() is tested first because it is null until the main scene exists.
    ASSERT_TRUE(engine->RunUntil([&] { return States() && !States()->IsBusy() && States()->CurrentStateName() == "Home"; }, 10.0));
    NoInternetController* c = Connectivity();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->IsCheckingConnection()) << "the remote switch was on at start";
    EXPECT_FALSE(NoInternetController::IS_BANNER_LOADED);
    EXPECT_TRUE(c->BannerParent->activeInHierarchy());
    EXPECT_TRUE(c->BannerBackground->gameObject()->activeSelf());
    int shown = 0;
    for (engine::GameObject* b : c->Banners) shown += b->activeSelf();
    EXPECT_EQ(shown, 1) << "one house banner at a time";

    // The notice: up from 3 s after start for 5 s, then every 30 s while offline.
    ASSERT_TRUE(engine->RunUntil([&] { return c->Top->gameObject()->activeSelf() && c->Top->alpha() > 0.99f; }, 5.0));
    Shoot("offline-notice.png");
    // One second more than the notice stays up, so it must have faded out by now.
    RunFor(6);
    EXPECT_LT(c->Top->alpha(), 0.01f);
    engine::Network::SetOverride(true);
    RunFor(30);
    EXPECT_LT(c->Top->alpha(), 0.01f) << "online again: no notice";
    engine::Network::SetOverride(false);
    // The limit is one full 30-second period plus a second, so the next flash falls inside it
    // wherever in the period the connection dropped.
    ASSERT_TRUE(engine->RunUntil([&] { return c->Top->alpha() > 0.99f; }, 31.0)) << "offline again: it flashes again";

    // An ad banner loads: the house banners go, for good.
    NoInternetController::OnBannerLoaded();
    EXPECT_FALSE(c->BannerParent->activeInHierarchy());
    // Asks for the house banner again while still offline; it must stay hidden, because a loaded
    // ad banner rules it out from then on.
    c->ShowNoInternetBanner();
    EXPECT_FALSE(c->BannerParent->activeInHierarchy());
}

TEST_F(OnlineServices, WithoutTheRemoteSwitchAtStartThereIsNoNoticeAndNoHouseBanner)
{
    // Offline from the beginning, so the missing switch is the only thing that can keep the notice
    // away.
    engine::Network::SetOverride(false);
    Launch(7);
    NoInternetController* c = Connectivity();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsCheckingConnection());
    FirebaseRemoteConfigMgr::handleNoInternet = true;  // too late for this launch
    // Longer than the first 3-second delay and a whole 30-second period together, so a notice that
    // was going to come would have come.
    RunFor(40);
    EXPECT_FALSE(c->Top->gameObject()->activeSelf());
    EXPECT_FALSE(c->BannerParent->activeInHierarchy());
}

// [SECTION] Privacy policy

TEST_F(OnlineServices, ThePrivacyButtonOpensOnlyACheckedWebAddress)
{
    struct Case {
        const char* policyUrl;
        std::vector<std::string> opened;
    };
    // A web address is opened with its space escaped as %20; a script address, a file address and
    // an empty one must open nothing, hence the empty lists.
    const Case cases[] = {
        {"https://studio.example/privacy policy", {"https://studio.example/privacy%20policy"}},
        {"javascript:alert(1)", {}},
        {"file:///etc/passwd", {}},
        {"", {}},
    };
    Launch(7);
    ASSERT_TRUE(Tap("Home", "Setting"));
    ASSERT_TRUE(engine->RunUntil([&] { return States()->IsPopupShowing("Setting") && !States()->IsBusy(); }, 5.0));
    Shoot("settings-privacy.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policyUrl);
        opened.clear();
        // The file changes while the game runs and no restart follows, so the test relies on the
        // address being looked up at each press.
        settings["app"] = {{"policyUrl", c.policyUrl}};
        Save();
        ASSERT_TRUE(Tap("Setting", "ShowPolicy"));
        EXPECT_EQ(opened, c.opened);
    }
}

}  // namespace
}  // namespace app_tests

namespace app_tests {
namespace {

// Every button of every screen and popup that keeps the banner lies above the strip.
TEST_F(OnlineServices, NoButtonOfAPopupThatKeepsTheBannerLiesUnderTheStrip)
{
    Launch(7);
    const float stripTop = StripTop();
    // With a strip of zero height no button could lie under it and the test would pass without
    // checking anything.
    ASSERT_GT(stripTop, 0);
    // Offenders are collected and reported together at the end, so one run names each button that
    // has to move.
    std::vector<std::string> under;
    auto check = [&](const std::string& state, engine::GameObject& root) {
        std::vector<engine::ui::Button*> buttons;
        root.GetComponentsInChildren<engine::ui::Button>(buttons, false);
        for (engine::ui::Button* b : buttons) {
            auto* rect = b->GetComponent<engine::ui::RectTransform>();
            // The bottom edge decides: a button that is only partly covered counts too, with half
            // a pixel allowed for rounding.
            if (rect && rect->ScreenRect().y < stripTop - 0.5f)
                under.push_back(state + "/" + b->gameObject()->name() + " at " + std::to_string(rect->ScreenRect().y));
        }
    };
    check("Home", *States()->StateHome->gameObject());
    for (const std::string& name : PopupStateNames()) {
        if (name == "Rating" || name == "Shop" || name == "TimeUp") continue;  // these hide the banner
        States()->LoadPopup(name, false, true, false);
        RunFor(1.0);
        EXPECT_TRUE(States()->IsPopupShowing(name)) << name;
        if (GameState* p = States()->FindPopupByName(name)) check(name, *p->gameObject());
        // Closes the popup before the next one opens, so that popups do not pile up and each is
        // measured on its own.
        States()->ExitPopUpAll();
        RunFor(1.0);
    }
    EXPECT_TRUE(under.empty()) << testing::PrintToString(under);
}

}  // namespace
}  // namespace app_tests
