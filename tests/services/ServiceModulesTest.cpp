// The service modules that wait on the suite's readiness: the analytics channel's set-up, the
// anonymous sign-in and the messaging subscription, started as the start-up manager starts them.
#include "services/FirebaseAuth.h"
#include "services/FirebaseMessaging.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "services/FirebaseInitManager.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/ServicesFixture.h"

using AFramework::Analytics::AppsFlyerAnalytics;
using AFramework::FirebaseService::FirebaseAuth;
using AFramework::FirebaseService::FirebaseInitManager;
using AFramework::FirebaseService::FirebaseInstance;
using AFramework::FirebaseService::FirebaseMessaging;
using sdk::firebase::App;
using Names = std::vector<std::string>;

namespace {

class ServiceModules : public services_tests::ServicesTest {
protected:
    /// The start-up manager with the sign-in and messaging modules under it, in that order.
    void BuildStartUp()
    {
        engine::GameObject* init = scene().CreateGameObject("FirebaseInitManager");
        init->SetActive(false);
        engine::GameObject* auth = scene().CreateGameObject("FirebaseAuth", init);
        auth->SetActive(false);
        auth->AddComponent<FirebaseAuth>();
        engine::GameObject* messaging = scene().CreateGameObject("FirebaseMessaging", init);
        messaging->SetActive(false);
        messaging->AddComponent<FirebaseMessaging>();
        init->AddComponent<FirebaseInitManager>();
        init->SetActive(true);
    }
    static int Index(const engine::LogCapture& log, std::string_view text)
    {
        for (std::size_t i = 0; i < log.Lines().size(); ++i)
            if (log.Lines()[i].text.find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(ServiceModules, ThreeModulesWaitForOneCheckAndEachSetsUpOnceInTheOrderTheyAsked)
{
    engine::LogCapture log;
    App::HoldChecks(true);
    StartTracking();  // the analytics channel asks first
    BuildStartUp();   // then the sign-in, then messaging, 0.1 s apart
    RunFor(0.5);
    EXPECT_EQ(FirebaseInstance::WaitingCount(), 3u);
    EXPECT_EQ(FirebaseAuth::UserId(), "");

    App::HoldChecks(false);
    RunFor(1.0);  // the sign-in and the token come on the game's clock
    EXPECT_EQ(App::ChecksAnswered(), 1);
    EXPECT_EQ(FirebaseInstance::WaitingCount(), 0u);
    EXPECT_FALSE(FirebaseAuth::UserId().empty());
    ASSERT_TRUE(FirebaseMessaging::FirebaseMessagingToken());
    EXPECT_EQ(AppsFlyerAnalytics::MessagingToken(), FirebaseMessaging::FirebaseMessagingToken());
    EXPECT_EQ(FirebaseEventNames(), (Names{"login"}));
    int signIn = Index(log, "User signed in successfully");
    int token = Index(log, "Received Registration Token");
    ASSERT_GE(signIn, 0);
    ASSERT_GE(token, 0);
    EXPECT_LT(signIn, token);
    EXPECT_FALSE(log.Contains(*FirebaseMessaging::FirebaseMessagingToken())) << "the token is never logged";

    // Switching the modules off and on again starts nothing more.
    std::string id = FirebaseAuth::UserId();
    for (auto* auth : scene().FindObjectsOfType<FirebaseAuth>()) {
        auth->gameObject()->SetActive(false);
        auth->gameObject()->SetActive(true);
    }
    RunFor(1.0);
    EXPECT_EQ(log.Count("User signed in successfully"), 1);
    EXPECT_EQ(log.Count("Received Registration Token"), 1);
    EXPECT_EQ(FirebaseAuth::UserId(), id);
}

TEST_F(ServiceModules, TheAnonymousIdStaysTheSameFromLaunchToLaunch)
{
    FirebaseInstance::ChecAndTryInit({});
    FirebaseAuth::SignInAnonymously();
    Settle();
    std::string first = FirebaseAuth::UserId();
    ASSERT_EQ(first.size(), 28u);

    FirebaseAuth::Reset();  // a new launch
    FirebaseAuth::SignInAnonymously();
    Settle();
    EXPECT_EQ(FirebaseAuth::UserId(), first);

    // A damaged file gives a new id, kept from then on.
    ASSERT_TRUE(engine::Files::Write(sdk::firebase::Auth::UserIdFile(), "../../x"));
    FirebaseAuth::Reset();
    FirebaseAuth::SignInAnonymously();
    Settle();
    EXPECT_NE(FirebaseAuth::UserId(), first);
    EXPECT_EQ(FirebaseAuth::UserId().size(), 28u);
}

TEST_F(ServiceModules, AFailedOrCancelledSignInLeavesNoIdAndIsNotRetried)
{
    struct Case {
        const char* result;
        const char* logged;
    };
    for (const Case& c : {Case{"failure", "SignInAnonymouslyAsync encountered an error: "},
                          Case{"cancelled", "SignInAnonymouslyAsync was canceled."}}) {
        SCOPED_TRACE(c.result);
        services_tests::ResetServices();
        WriteSettings({{"firebase", {{"checkDelaySeconds", 0}, {"signInResult", c.result}}}});
        engine::LogCapture log;
        BuildStartUp();
        RunFor(1.0);
        EXPECT_EQ(FirebaseAuth::UserId(), "");
        EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error));
        EXPECT_EQ(log.Count(c.logged), 1);
        for (auto* init : scene().FindObjectsOfType<FirebaseInitManager>()) scene().Destroy(init->gameObject());
        RunFrame();
    }
}

TEST_F(ServiceModules, TheAnswersKeepTheGameClock)
{
    WriteSettings({{"firebase", {{"checkDelaySeconds", 0.5}, {"signInDelaySeconds", 1.0}, {"tokenDelaySeconds", 1.0}}}});
    BuildStartUp();
    // However long the machine takes, nothing answers before its time on the game's clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    RunFor(1.4);
    EXPECT_EQ(FirebaseAuth::UserId(), "") << "answered on the machine's clock";
    EXPECT_FALSE(FirebaseMessaging::FirebaseMessagingToken());
    RunFor(0.4);  // the check at 0.5 s, then the sign-in and the token 1 s after it
    EXPECT_NE(FirebaseAuth::UserId(), "");
    EXPECT_TRUE(FirebaseMessaging::FirebaseMessagingToken());
}

TEST_F(ServiceModules, WithoutATokenTheAttributionServiceWaitsAndMessagesStillArrive)
{
    WriteSettings({{"firebase", {{"checkDelaySeconds", 0}, {"messagingToken", false}}}});
    std::vector<std::string> senders;
    std::mutex m;
    FirebaseMessaging::AddMessageReceived([&](const sdk::firebase::MessageNotice& n) {
        std::lock_guard lock(m);
        senders.push_back(n.from);
    });
    engine::LogCapture log;
    BuildStartUp();
    RunFor(1.0);
    EXPECT_FALSE(FirebaseMessaging::FirebaseMessagingToken());
    EXPECT_FALSE(AppsFlyerAnalytics::MessagingToken());
    sdk::firebase::Messaging::SendTestMessage({"studio", "hello"});
    RunFor(0.1);
    EXPECT_EQ(senders, (Names{"studio"}));
    EXPECT_TRUE(log.Contains("Received a new message from: studio"));
}

}  // namespace
