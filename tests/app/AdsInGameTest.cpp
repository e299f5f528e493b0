// The ads in the game as it ships: the main scene connects the façade to the local network and
// the record files; a shown interstitial takes the screen with the audio held and zeroes both
// interstitial pauses; a watched video is counted in the "ads" record, which a restart reads back.
// With DUO_SHOTS_DIR set it also draws the ad screens to that folder.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/IronSourceAdapter.h"
#include "app/RealGameFixture.h"
#include "app/ScreenshotCapture.h"
#include "data/SaveGameManager.h"
#include "engine/audio/Audio.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "sdk/consent/ConsentSdk.h"
#include "sdk/mediation/MediationSdk.h"
#include "ads/UmpManager.h"
#include "app/Profile.h"
#include "app/AutoPlayer.h"
#include "screens/StateLoading.h"

namespace app_tests {
namespace {

using AFramework::Ads::AdsManager;
using sdk::mediation::MediationSdk;

class AdsInGame : public RealGame {
protected:
    void SetUp() override
    {
        RealGame::SetUp();
        sdk::consent::ConsentInformation::Reset();
        MediationSdk::Reset();
        SaveGameManager::instance().Clear();
        nlohmann::json settings = {{"firebase", {{"checkDelaySeconds", 0}, {"fetchDelaySeconds", 0}}},
                                   {"mediation",
                                    {{"interstitialLoadSeconds", 0}, {"rewardedLoadSeconds", 0}, {"bannerLoadSeconds", 0}}}};
        ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("services.json"), settings.dump()));
        if (const char* dir = std::getenv("DUO_SHOTS_DIR"); dir && *dir) {
            shots = dir;
            ASSERT_TRUE(capture.Open(engine::Screen::width, engine::Screen::height));
        }
    }
    void TearDown() override
    {
        MediationSdk::Flush();
        RealGame::TearDown();
        MediationSdk::Reset();
        SaveGameManager::instance().Clear();
        sdk::consent::ConsentInformation::Reset();
    }
    void WriteSettings(const nlohmann::json& extra)
    {
        nlohmann::json settings = nlohmann::json::parse(engine::Files::Read(engine::DataFolder::File("services.json")).value_or("{}"));
        for (auto& [k, v] : extra.items()) settings[k] = v;
        ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("services.json"), settings.dump()));
    }
    /// Starts the game and lets it run to the loading screen, past the first launch's welcome.
    void StartToLoading(int level)
    {
        app::StartProfileAtLevel(level);
        scenes::RegisterGameScenes();
        engine->scenes().LoadScene(Constant::SplashSceneIndex);
        RunFrames(2);
        if (SceneLoader* loader = engine->scene().FindObjectOfType<SceneLoader>();
            loader && loader->firstSplashPanel && loader->firstSplashPanel->activeInHierarchy()) {
            ASSERT_TRUE(TapAndRun(*engine, *pointer, *loader->firstSplashPanel, "Accept"));
        }
        ASSERT_TRUE(engine->RunUntil([&] { return States() != nullptr; }, 10.0));
    }
    engine::GameObject* ConsentHost() const { return UmpManager::I ? UmpManager::I->gameObject() : nullptr; }
    engine::GameObject* ConsentForm() const
    {
        return ConsentHost() ? testing_support::FindByName(*ConsentHost(), sdk::consent::ConsentForm::FORM_VIEW) : nullptr;
    }
    void Shoot(const std::string& name)
    {
        if (!shots.empty()) {
            EXPECT_TRUE(capture.CaptureFrame(*engine, shots + "/" + name));
        }
    }
    AdsManager* Ads() const { return AdsManager::Find(); }
    engine::GameObject* AdsHost() const { return Ads()->Adapter()->gameObject(); }
    bool Until(const std::function<bool()>& done, double seconds = 20)
    {
        return engine->RunUntil([&] {
            MediationSdk::Flush();
            return done();
        }, seconds);
    }
    bool TapClose() { return TapAndRun(*engine, *pointer, *AdsHost(), MediationSdk::CLOSE_BUTTON); }

    std::string shots;
    app::ScreenshotCapture capture;
};

TEST_F(AdsInGame, TheMainSceneConnectsTheNetworkAndTheAdsRecord)
{
    // Banners are off unless asked for.
    WriteSettings({{"mediation",
                    {{"interstitialLoadSeconds", 0}, {"rewardedLoadSeconds", 0}, {"bannerLoadSeconds", 0},
                     {"bannerFillRate", 1}}}});
    Launch(5);
    ASSERT_NE(Ads(), nullptr);
    EXPECT_NE(dynamic_cast<AFramework::Ads::IronSourceAdapter*>(Ads()->Adapter()), nullptr);
    ASSERT_NE(Ads()->AdBannerActOnPopupInOut(), nullptr) << "the record was loaded and the ad system started";
    RunFrame();
    EXPECT_TRUE(engine::Files::Exists(engine::DataFolder::File(SaveGameManager::MANDATORY_SAVE_NAME)))
        << "the fresh record is written at once";
    EXPECT_TRUE(Until([&] { return MediationSdk::IsBannerShown(); }));
    RunFrames(2);
    Shoot("ads-banner.png");
}

TEST_F(AdsInGame, AnInterstitialHoldsTheAudioZeroesBothPausesAndClosesAfterItsCountdown)
{
    Launch(5);
    ASSERT_TRUE(Until([&] { return Ads()->IsInterstitialAvailabie(); }));
    EXPECT_GT(States()->IntersGeneralTimeCounter(), 10.0f);
    Board()->intersTimeCounter = 50;
    std::vector<bool> heard;
    Ads()->ShowInterstitial([&](bool r) { heard.push_back(r); }, "WinHome", true);
    RunFor(0.3);
    Shoot("ads-loading.png");
    RunFor(0.6);
    MediationSdk::Flush();
    RunFrames(2);
    EXPECT_TRUE(engine::Audio::IsPausedAll());
    EXPECT_LT(States()->IntersGeneralTimeCounter(), 1.0f);
    EXPECT_EQ(Board()->intersTimeCounter, 0.0f);
    ASSERT_NE(testing_support::FindByName(*AdsHost(), MediationSdk::INTERSTITIAL_VIEW), nullptr);
    RunFor(1);
    Shoot("ads-interstitial-countdown.png");
    RunFor(4.5);
    Shoot("ads-interstitial.png");
    ASSERT_TRUE(TapClose());
    ASSERT_TRUE(Until([&] { return !heard.empty(); }, 2));
    EXPECT_EQ(heard, std::vector<bool>{true});
    RunFor(0.3);
    EXPECT_FALSE(engine::Audio::IsPausedAll());
}

TEST_F(AdsInGame, AWatchedVideoIsCountedAndARestartReadsTheCountBack)
{
    Launch(5);
    ASSERT_TRUE(Until([&] { return Ads()->IsRewardAvailable(); }));
    std::vector<bool> heard;
    Ads()->ShowRewardVideo([&](bool r) { heard.push_back(r); }, "MoreTime");
    MediationSdk::Flush();
    RunFor(6);
    Shoot("ads-rewarded.png");
    RunFor(9.5);
    Shoot("ads-rewarded-earned.png");
    ASSERT_TRUE(TapClose());
    ASSERT_TRUE(Until([&] { return !heard.empty(); }, 2));
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(Ads()->GetRewardAdsViewNumber(), 1);
    RunFrame();

    // The next start of the main scene reads the record back from the files.
    Ads()->SetData("");
    EXPECT_EQ(Ads()->GetRewardAdsViewNumber(), 0);
    SaveGameManager::instance().Load(true, true);
    EXPECT_EQ(Ads()->GetRewardAdsViewNumber(), 1);
}

// [SECTION] Consent

TEST_F(AdsInGame, WithoutConsentRequiredNoFormIsShownAndLoadingGoesOn)
{
    Launch(5);
    ASSERT_NE(ConsentHost(), nullptr);
    EXPECT_EQ(ConsentForm(), nullptr);
    EXPECT_FALSE(UmpManager::I->WaitForConsent());
    EXPECT_EQ(sdk::consent::ConsentInformation::Status(), sdk::consent::ConsentStatus::NotRequired);
}

TEST_F(AdsInGame, WithConsentRequiredTheLoadingScreenWaitsForTheFormsAnswer)
{
    WriteSettings({{"consent", {{"required", true}}}});
    StartToLoading(5);
    RunFor(8);
    // The consent service answers from its own thread: wait for its form, however busy the machine.
    ASSERT_TRUE(engine->RunUntil([&] {
        sdk::consent::ConsentInformation::Flush();
        return ConsentForm() != nullptr;
    }, 10));
    EXPECT_EQ(States()->CurrentStateName(), "Loading") << "held at 100 % while consent is asked";
    EXPECT_TRUE(UmpManager::I->WaitForConsent());
    Shoot("ads-consent.png");

    ASSERT_TRUE(TapAndRun(*engine, *pointer, *ConsentHost(), sdk::consent::ConsentForm::CONSENT_BUTTON));
    ASSERT_TRUE(Until([&] { return States()->CurrentStateName() == "Home" && !States()->IsBusy(); }, 10));
    EXPECT_EQ(ConsentForm(), nullptr);
    EXPECT_EQ(sdk::consent::ConsentInformation::Status(), sdk::consent::ConsentStatus::Obtained);
    EXPECT_FALSE(UmpManager::I->WaitForConsent());
}

TEST_F(AdsInGame, AFailedConsentUpdateReleasesTheLoadingScreenWithoutAForm)
{
    WriteSettings({{"consent", {{"required", true}, {"failUpdate", true}}}});
    Launch(5);
    EXPECT_EQ(ConsentForm(), nullptr);
}

// [SECTION] The built-in player

TEST_F(AdsInGame, TheBuiltInPlayerAnswersTheConsentAndWatchesTheOfferedVideosToTheEnd)
{
    WriteSettings({{"consent", {{"required", true}}}});
    app::StartProfileAtLevel(3);
    scenes::RegisterGameScenes();
    engine->scenes().LoadScene(Constant::SplashSceneIndex);
    app::AutoPlayer player(*engine, *pointer, 3, 5);
    std::vector<std::string> presses;
    player.onPress = [&](const std::string& state, const std::string& button) { presses.push_back(state + "/" + button); };
    engine->RunUntil([&] {
        MediationSdk::Flush();
        player.Tick();
        return player.Done();
    }, 3600.0);
    ASSERT_TRUE(player.Done()) << ::testing::PrintToString(presses);
    auto pressed = [&](const std::string& what) { return std::find(presses.begin(), presses.end(), what) != presses.end(); };
    EXPECT_TRUE(pressed("ConsentForm/Consent"));
    EXPECT_TRUE(pressed("StarMultiple/ButtonMultiple"));
    EXPECT_TRUE(pressed("RewardedVideoAd/CloseAd"));
    EXPECT_GE(Ads()->GetRewardAdsViewNumber(), 1) << "watched to the end, so rewarded";
    StateLoading::playAtOnce = false;
}

TEST_F(AdsInGame, TheBuiltInPlayerClosesAnInterstitialOnlyAfterItsCountdown)
{
    Launch(5);
    ASSERT_TRUE(Until([&] { return Ads()->IsInterstitialAvailabie(); }));
    app::AutoPlayer player(*engine, *pointer, 1, 5);
    std::vector<std::string> presses;
    player.onPress = [&](const std::string& state, const std::string& button) { presses.push_back(state + "/" + button); };
    std::vector<bool> heard;
    Ads()->ShowInterstitial([&](bool r) { heard.push_back(r); }, "WinHome", false);
    const double shown = engine->time().time;
    double closedAt = -1;
    ASSERT_TRUE(engine->RunUntil([&] {
        MediationSdk::Flush();
        if (presses.empty()) player.Tick();
        if (!presses.empty() && closedAt < 0) closedAt = engine->time().time;
        return !heard.empty();
    }, 30.0));
    ASSERT_FALSE(presses.empty());
    EXPECT_EQ(presses.front(), "InterstitialAd/CloseAd");
    EXPECT_GE(closedAt - shown, 5.0) << "not before the countdown ran out";
    EXPECT_EQ(heard, std::vector<bool>{true});
}

}  // namespace
}  // namespace app_tests
