// The state machine with its neighbours: the board (the new player's first level, resuming after
// an app-open ad), the consent wait, and the banner kept in step with the popups by the ads façade.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "ads/BaseAdsAdapter.h"
#include "ads/UmpManager.h"
#include "board/GameManager.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "screens/ScreensFixture.h"

namespace screens_tests {
namespace {

using AFramework::Ads::AdsManager;
using AFramework::Ads::BaseAdsAdapter;

// Adds a board holder to the screens and clears the statics these tests set. The consent service
// in particular is a local of its test, so the pointer to it is dropped before the base class
// takes the screens down.
class ScreensWithBoard : public ScreensTest {
protected:
    void TearDown() override
    {
        GameManager::OnChangeGamePlayState.Clear();
        UmpManager::service = nullptr;
        AdsManager::createAdapter = nullptr;
        ScreensTest::TearDown();
    }
    /// The screens over a board holder with no scene data (it plays nothing; it holds the state).
    void BuildWithBoard(int level)
    {
        // Written before the screens are built, because the loading screen chooses by it where to
        // go: index 0 is a new player and leads straight to Game, higher ones to Home.
        GameData::ForceUpdateLevel(level);
        BuildScreens([&] {
            engine::GameObject* host = scene().CreateGameObject("GameManager");
            host->SetActive(false);
            board = host->AddComponent<GameManager>();
            host->SetActive(true);
        });
    }
    GameManager* board = nullptr;
};

TEST_F(ScreensWithBoard, ANewPlayerGoesStraightIntoTheFirstLevelWhichStartsHalfASecondLater)
{
    BuildWithBoard(0);
    StateLoading* loading = manager->stateLoading;
    ASSERT_TRUE(engine->RunUntil([&] { return loading->IsFinished(); }, 3.0));
    EXPECT_TRUE(manager->IsBusy()) << "the change to the in-level screen has begun";
    // Counted from the end of loading, 0.4 seconds is enough for the screen change but short of
    // the board's half second; the further 0.15 makes 0.55 and passes it.
    RunFor(0.4);
    EXPECT_EQ(manager->CurrentStateName(), "Game");
    EXPECT_FALSE(board->isStarted) << "the board waits half a second of real time";
    EXPECT_FALSE(Screen("Home")->IsLayerVisible()) << "the home screen is never shown";
    RunFor(0.15);
    EXPECT_TRUE(board->isStarted);
    EXPECT_EQ(board->currentState, GameManager::GamePlayState::play);
}

// A data folder that cannot be written: the loading screen says so, long enough to be read, over
// the progress read from the file; with a writable one it says nothing and hands over at once.
class LoadingWithStore : public ScreensWithBoard {
protected:
    // The screens go first and the store after them, so nothing on the screens is left using a
    // closed store.
    void TearDown() override
    {
        ScreensWithBoard::TearDown();
        engine::PreferenceStore::Close();  // the next test opens its own data folder's store
    }
    /// A returning player at level index 3 whose store opens read-only or not.
    void StartWithStore(bool readOnly)
    {
        // Saved while the store can still be written. The store is then closed and the same file
        // opened again, so the 3 read later can have come only from the file.
        GameData::ForceUpdateLevel(3);
        const std::string file = engine::PreferenceStore::Current().FilePath();
        engine::PreferenceStore::Close();
        // The switch is on for this single opening and off again right after it, so that no later
        // opening of a store is affected.
        engine::PreferenceStore::FailReadWriteOpenForTest(readOnly);
        engine::PreferenceStore::Open(file);
        engine::PreferenceStore::FailReadWriteOpenForTest(false);
        ASSERT_EQ(engine::PreferenceStore::Current().IsReadOnly(), readOnly);
        BuildScreens();
        RunFrame();
    }
};

TEST_F(LoadingWithStore, AReadOnlyDataFolderIsToldOnTheLoadingScreenLongEnoughToRead)
{
    StartWithStore(true);
    StateLoading* loading = manager->stateLoading;
    ASSERT_NE(loading->saveNotice, nullptr);
    EXPECT_TRUE(loading->saveNotice->activeInHierarchy());
    EXPECT_EQ(loading->saveNoticeText->text(), "Progress will not be saved: the data folder is read-only");
    // With a writable folder Home is reached within 2.5 seconds, as the next test requires. Still
    // being on Loading after that time, with the bar full, shows that the notice is what holds the
    // screen.
    RunFor(2.5);
    EXPECT_TRUE(loading->IsBarFull());
    EXPECT_EQ(manager->CurrentStateName(), "Loading") << "the notice stays up long enough to be read";
    ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home"; }, 3.0));
    EXPECT_EQ(GameData::GetCurrentLevel(), 3) << "the progress on file, not a fresh game";
    RunFor(0.5);
    EXPECT_FALSE(loading->IsLayerVisible()) << "shown once, with the loading screen";
}

TEST_F(LoadingWithStore, AWritableDataFolderShowsNoNotice)
{
    StartWithStore(false);
    StateLoading* loading = manager->stateLoading;
    ASSERT_NE(loading->saveNotice, nullptr);
    EXPECT_FALSE(loading->saveNotice->activeInHierarchy());
    // The limit is the same 2.5 seconds at which the read-only case must still be waiting, so the
    // two tests together pin down the extra delay.
    ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home"; }, 2.5));
}

/// A consent service that asks for consent and hands the form over at once.
class ConsentRequired : public UmpManager::IConsentService {
public:
    // Public so that a test can change the answer while the screens are running.
    UmpManager::ConsentStatus status = UmpManager::ConsentStatus::Required;
    void RequestConsentInfoUpdate(std::function<void(std::string)> done) override { done({}); }
    bool IsConsentFormAvailable() const override { return true; }
    void LoadForm(std::function<void(std::shared_ptr<UmpManager::ConsentForm>, std::string)> done) override
    {
        done(std::make_shared<UmpManager::ConsentForm>(), {});
    }
    UmpManager::ConsentStatus Status() const override { return status; }
    // Never calls back, so the form counts as still open and consent moves on only when the test
    // changes status.
    void ShowForm(const std::shared_ptr<UmpManager::ConsentForm>&, std::function<void(std::string)>) override {}
};

TEST_F(ScreensWithBoard, TheLoadingScreenHoldsAtFullUntilConsentIsObtained)
{
    ConsentRequired consent;
    UmpManager::service = &consent;
    GameData::ForceUpdateLevel(2);
    BuildScreens([&] { scene().CreateGameObject("UmpManager")->AddComponent<UmpManager>(); });
    // Far longer than loading needs: the bar and its text reach 100%, yet the screen may not hand
    // over while consent is still required.
    RunFor(4);
    EXPECT_TRUE(manager->stateLoading->IsBarFull());
    EXPECT_EQ(manager->stateLoading->loadingText->text(), "100%");
    EXPECT_EQ(manager->CurrentStateName(), "Loading");

    // Nothing is called back here; only the answer of Status changes. The loading screen therefore
    // has to go on by noticing the new status, and has 0.4 seconds to do so and to change to Home.
    consent.status = UmpManager::ConsentStatus::Obtained;
    RunFor(0.4);
    EXPECT_EQ(manager->CurrentStateName(), "Home");
}

TEST_F(ScreensWithBoard, PlayResumesOnlyOnTheInLevelScreenWithNoBlockingPopup)
{
    BuildWithBoard(3);
    ASSERT_TRUE(engine->RunUntil([&] { return manager->CurrentStateName() == "Home"; }, 5.0));
    // The play state alone is not enough. The test takes the three conditions in turn: the wrong
    // screen here, then a popup in the way, and last no level under way.
    board->ChangeGameState(GameManager::GamePlayState::play);
    EXPECT_FALSE(manager->IsAvailableToResumeGameplay()) << "on the home screen";
    manager->LoadState("Game");
    RunFor(0.4);
    EXPECT_TRUE(manager->IsAvailableToResumeGameplay());

    struct Case { const char* popup; bool resumes; };
    // Shop is the one popup here that does not stand in the way of resuming. Each popup is closed
    // before the next is opened, so each answer belongs to a single popup.
    for (auto [popup, resumes] : {Case{"Pause", false}, {"BuyBooster", false}, {"TimeUp", false}, {"Shop", true}}) {
        manager->LoadPopup(popup, false, true, false);
        RunFor(0.5);
        EXPECT_EQ(manager->IsAvailableToResumeGameplay(), resumes) << popup;
        manager->ExitPopUpAll();
        RunFor(0.5);
    }
    board->ChangeGameState(GameManager::GamePlayState::none);
    EXPECT_FALSE(manager->IsAvailableToResumeGameplay()) << "no level under way";
}

// The façade keeps a list with one base entry, to which a popup adds an entry when the first flag
// of LoadPopup is true. These tests compare the length of that list with what the adapter says
// about the banner.
class ScreensWithBanner : public ScreensWithBoard {
protected:
    void StartWithBanner()
    {
        AdsManager::createAdapter = [](engine::GameObject& host) -> BaseAdsAdapter* {
            return host.AddComponent<BaseAdsAdapter>();
        };
        // The façade and its adapter are set up before the screens, so they are already there when
        // the first popup opens.
        ads = scene().CreateGameObject("AdsManager")->AddComponent<AdsManager>();
        ads->SetData("");
        StartOnHome();
        ASSERT_NE(ads->AdBannerActOnPopupInOut(), nullptr);
    }
    // Asks the adapter, so it tells what is on screen and not what the façade's list would
    // suggest.
    bool BannerShown() const { return ads->Adapter()->MBannerVisibility(); }
    AdsManager* ads = nullptr;
};

TEST_F(ScreensWithBanner, TheBannerStaysHiddenUntilTheLastOfTwoHidingPopupsCloses)
{
    StartWithBanner();
    ASSERT_TRUE(BannerShown());
    manager->LoadPopup("TimeUp", true, true, true);
    RunFor(0.5);
    EXPECT_FALSE(BannerShown());
    manager->LoadPopup("Shop", true, true, true);
    RunFor(0.5);
    EXPECT_FALSE(BannerShown());

    // Closes the top popup, Shop. Its entry goes, and the one TimeUp added becomes the last and
    // keeps the banner hidden.
    manager->ExitPopUp(true, true, true);
    RunFor(0.5);
    EXPECT_FALSE(BannerShown()) << "the time-up popup below still hides it";
    manager->ExitPopUp(true, true, true);
    RunFor(0.5);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(ads->AdBannerActOnPopupInOut()->size(), 1u) << "back to the base entry";
}

TEST_F(ScreensWithBanner, PopupsThatKeepTheBannerAddNoEntryAndClosingAllRestoresIt)
{
    StartWithBanner();
    manager->LoadPopup("Setting", false, true, false);
    // Read without running a frame, as the list is changed by the LoadPopup call itself and not by
    // the popup's animation.
    EXPECT_EQ(ads->AdBannerActOnPopupInOut()->size(), 1u);
    manager->LoadPopup("Shop", true, true, true);
    manager->LoadPopup("Rating", true, true, false);
    RunFor(0.5);
    // The base entry, Shop and Rating make 3. Setting passed false as its first flag and is not
    // among them.
    EXPECT_EQ(ads->AdBannerActOnPopupInOut()->size(), 3u);
    EXPECT_FALSE(BannerShown());
    manager->ExitPopUpAll();
    RunFor(0.5);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(ads->AdBannerActOnPopupInOut()->size(), 1u) << "the base entry is never removed";
}

TEST_F(ScreensWithBanner, ClosingByNameDropsTheEntryOneBelowThePopupsPlaceAndNoneForTheBottomPopup)
{
    StartWithBanner();
    manager->LoadPopup("TimeUp", true, true, true);
    manager->LoadPopup("Fail", false, true, true);
    manager->LoadPopup("Shop", true, true, true);
    RunFor(0.5);
    // Three popups are up but Fail passed false first, so the list holds the base entry, TimeUp's
    // and Shop's. Places among the popups and places in the list therefore do not line up, which
    // is what the closings below depend on.
    ASSERT_EQ(ads->AdBannerActOnPopupInOut()->size(), 3u);

    // Shop is at place 2 among the popups, so entry 2 - 1 = 1 is dropped. That is TimeUp's entry;
    // Shop's own stays last and keeps the banner hidden.
    manager->ExitPopupByName("Shop", true, true, true);  // third from the bottom: entry 1 goes
    RunFor(0.5);
    EXPECT_EQ(ads->AdBannerActOnPopupInOut()->size(), 2u);
    EXPECT_FALSE(BannerShown()) << "an entry that was not the last changes nothing on screen";

    manager->ExitPopupByName("TimeUp", true, true, true);  // at the bottom: -1, nothing goes
    RunFor(0.5);
    EXPECT_EQ(ads->AdBannerActOnPopupInOut()->size(), 2u);

    // Fail is the popup left. Closing the top popup drops the last entry, the one Shop left
    // behind, and with only the base entry remaining the banner returns.
    manager->ExitPopUp(true, true, true);
    RunFor(0.5);
    EXPECT_EQ(ads->AdBannerActOnPopupInOut()->size(), 1u);
    EXPECT_TRUE(BannerShown());
}

}  // namespace
}  // namespace screens_tests
