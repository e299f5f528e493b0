// The consent exchange as the loading screen sees it: WaitForConsent through every path.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/UmpManager.h"
#include "engine/core/Log.h"
#include "harness/HeadlessEngine.h"
#include "services/GameEventLog.h"

namespace {

/// A consent service whose answers the test hands out one at a time.
class ScriptedConsent : public UmpManager::IConsentService {
public:
    std::function<void(std::string)> pendingUpdate;
    std::function<void(std::shared_ptr<UmpManager::ConsentForm>, std::string)> pendingLoad;
    std::function<void(std::string)> pendingDismiss;
    bool formAvailable = true;
    UmpManager::ConsentStatus status = UmpManager::ConsentStatus::Required;
    int loads = 0, shows = 0;

    void RequestConsentInfoUpdate(std::function<void(std::string)> done) override { pendingUpdate = std::move(done); }
    bool IsConsentFormAvailable() const override { return formAvailable; }
    void LoadForm(std::function<void(std::shared_ptr<UmpManager::ConsentForm>, std::string)> done) override
    {
        ++loads;
        pendingLoad = std::move(done);
    }
    UmpManager::ConsentStatus Status() const override { return status; }
    void ShowForm(const std::shared_ptr<UmpManager::ConsentForm>&, std::function<void(std::string)> dismissed) override
    {
        ++shows;
        pendingDismiss = std::move(dismissed);
    }
    void AnswerLoad(std::string error = {})
    {
        auto f = std::move(pendingLoad);
        f(error.empty() ? std::make_shared<UmpManager::ConsentForm>() : nullptr, error);
    }
};

class Consent : public testing_support::HeadlessEngineTest {
protected:
    void TearDown() override
    {
        HeadlessEngineTest::TearDown();
        UmpManager::service = nullptr;
    }
    UmpManager* Make()
    {
        ump = scene().CreateGameObject("UmpManager")->AddComponent<UmpManager>();
        return ump;
    }
    UmpManager* ump = nullptr;
};

TEST_F(Consent, WithoutAServiceNoConsentIsNeededAndNothingWaits)
{
    Make();
    EXPECT_EQ(UmpManager::I, ump);
    EXPECT_TRUE(ump->consentInfoUpdated());
    EXPECT_FALSE(ump->WaitForConsent());
    EXPECT_FALSE(ump->needShowPopup());
}

TEST_F(Consent, WaitsForTheAnswerThenGoesOnWhenNoFormIsAvailable)
{
    ScriptedConsent service;
    service.formAvailable = false;
    UmpManager::service = &service;
    Make();
    EXPECT_TRUE(ump->WaitForConsent()) << "no decision yet";
    service.pendingUpdate({});
    EXPECT_FALSE(ump->WaitForConsent());
    EXPECT_EQ(service.loads, 0);
}

TEST_F(Consent, AFailedUpdateIsLoggedAndReleasesTheLoadingScreen)
{
    ScriptedConsent service;
    UmpManager::service = &service;
    Make();
    engine::LogCapture log;
    service.pendingUpdate("network down");
    EXPECT_TRUE(log.Contains("UMP - On load consent failed: network down"));
    EXPECT_FALSE(ump->WaitForConsent());
    EXPECT_EQ(service.loads, 0);
}

TEST_F(Consent, ARequiredFormHoldsUntilConsentIsObtainedAndIsShownAgainAfterADismissal)
{
    ScriptedConsent service;
    UmpManager::service = &service;
    Make();
    GameEventLog::sessionFlag = true;
    service.pendingUpdate({});
    ASSERT_EQ(service.loads, 1);
    service.AnswerLoad();
    EXPECT_EQ(service.shows, 1);
    EXPECT_FALSE(GameEventLog::sessionFlag) << "the return from the form starts no return-from-background ad";
    EXPECT_TRUE(ump->needShowPopup());
    EXPECT_TRUE(ump->WaitForConsent());

    service.pendingDismiss({});  // closed without consenting: loaded and shown again
    ASSERT_EQ(service.loads, 2);
    service.AnswerLoad();
    EXPECT_EQ(service.shows, 2);
    EXPECT_TRUE(ump->WaitForConsent());

    service.status = UmpManager::ConsentStatus::Obtained;
    EXPECT_FALSE(ump->WaitForConsent());
}

TEST_F(Consent, AFormThatIsNotRequiredOrFailsToLoadReleasesTheLoadingScreen)
{
    struct Case { UmpManager::ConsentStatus status; std::string loadError; };
    for (const Case& c : {Case{UmpManager::ConsentStatus::NotRequired, ""}, Case{UmpManager::ConsentStatus::Required, "no fill"}}) {
        ScriptedConsent service;
        service.status = c.status;
        UmpManager::service = &service;
        UmpManager* m = scene().CreateGameObject("UmpManager")->AddComponent<UmpManager>();
        service.pendingUpdate({});
        service.AnswerLoad(c.loadError);
        EXPECT_EQ(service.shows, 0);
        EXPECT_FALSE(m->WaitForConsent()) << c.loadError;
        scene().DestroyImmediate(m->gameObject());
    }
}

}  // namespace
