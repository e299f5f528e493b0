#include "services/IPDetector.h"

#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/LocalHttpServer.h"
#include "services/ServicesFixture.h"

using AFramework::Analytics::IPDetector;
using services_tests::AnalyticsParameters;
using services_tests::TrackingManager;
using testing_support::LocalHttpServer;

namespace {

class IPDetectorTest : public services_tests::ServicesTest {
protected:
    void UseLookup(const std::string& url, double timeout = 1)
    {
        WriteSettings({{"firebase", {{"checkDelaySeconds", 0}, {"fetchDelaySeconds", 0}}},
                       {"facebook", {{"initDelaySeconds", 0}}},
                       {"ipLookup", {{"url", url}, {"timeoutSeconds", timeout}}}});
    }
    /// The fan-out starts as the game starts it, with the lookup connected; runs until it has ended.
    void StartAndLookUp()
    {
        IPDetector::Connect();
        StartTracking();
        ASSERT_TRUE(engine->RunUntil([] { return IPDetector::Instance().Answered(); }, 5.0)) << "the lookup never ended";
    }
    static std::string Remembered() { return engine::PreferenceStore::Current().GetString("current_ip", ""); }
    LocalHttpServer server;
};

TEST_F(IPDetectorTest, EachAnswerOfTheServiceGivesTheAddressItShould)
{
    struct Case {
        const char* what;
        LocalHttpServer::Reply reply;
        std::string remembered;  // "current_ip" before the launch
        std::string address;     // GetIPAddress() after the lookup
        std::string stored;      // "current_ip" after it
        const char* logged;
    };
    const Case cases[] = {
        {"IPv4 answer", {200, R"({"status":"success","query":"203.0.113.7"})"}, "", "203.0.113.7", "203.0.113.7", "Set ip 203.0.113.7 to player data"},
        {"IPv6 answer", {200, R"({"query":"2001:db8::1"})"}, "198.51.100.1", "2001:db8::1", "2001:db8::1", "we have IPv6"},
        {"the same address again", {200, R"({"query":"198.51.100.1"})"}, "198.51.100.1", "198.51.100.1", "198.51.100.1", "we have IPv4"},
        {"not an address", {200, R"({"query":"hello"})"}, "198.51.100.1", "198.51.100.1", "198.51.100.1", "IP get from API not correct. Get IP from player data: 198.51.100.1"},
        {"no query member", {200, R"({"ip":"1.2.3.4"})"}, "198.51.100.1", "198.51.100.1", "198.51.100.1", "IP get from API not correct"},
        {"not JSON", {200, "1.2.3.4"}, "", "", "", "IP get from API not correct"},
        {"an address with more around it", {200, R"({"query":"1.2.3.4 evil"})"}, "", "", "", "IP get from API not correct"},
        {"server error", {500, "{}"}, "198.51.100.1", "198.51.100.1", "198.51.100.1", "Get IP from player data: 198.51.100.1"},
        {"hang-up", LocalHttpServer::HangUp(), "", "", "", "Get IP from player data: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services_tests::ResetServices();
        engine::PreferenceStore::Current().SetString("current_ip", c.remembered);
        server.SetReply(c.reply);
        UseLookup(server.Url("/json"));
        engine::LogCapture log;
        StartAndLookUp();
        EXPECT_EQ(IPDetector::Instance().GetIPAddress(), c.address);
        EXPECT_EQ(IPDetector::Instance().IsIPAddress(), !c.address.empty());
        EXPECT_EQ(Remembered(), c.stored);
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        // Each launch asks once.
        TrackingManager::instance()->gameObject()->scene()->Destroy(TrackingManager::instance()->gameObject());
        RunFrame();
    }
    EXPECT_EQ(server.Paths().size(), std::size(cases));
}

TEST_F(IPDetectorTest, ANetworkErrorOrASlowServiceFallsBackToTheRememberedAddress)
{
    struct Case {
        const char* what;
        std::string url;
        double delay;
    };
    const Case cases[] = {
        {"no service set", "", 0},
        {"connection refused", "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/json", 0},
        {"slower than the timeout", server.Url("/json"), 3.0},
        {"not a web address", "file:///etc/hostname", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services_tests::ResetServices();
        engine::PreferenceStore::Current().SetString("current_ip", "198.51.100.1");
        server.SetReply({200, R"({"query":"203.0.113.7"})", "application/json", c.delay});
        UseLookup(c.url, 0.3);
        engine::LogCapture log;
        StartAndLookUp();
        EXPECT_EQ(IPDetector::Instance().GetIPAddress(), "198.51.100.1");
        EXPECT_EQ(Remembered(), "198.51.100.1");
        EXPECT_TRUE(log.Contains("Get IP from player data: 198.51.100.1"));
        TrackingManager::instance()->gameObject()->scene()->Destroy(TrackingManager::instance()->gameObject());
        RunFrame();
    }
}

TEST_F(IPDetectorTest, FirstLaunchOfflineKnowsNoAddressAndEventsCarryNone)
{
    UseLookup("");
    StartAndLookUp();
    EXPECT_EQ(IPDetector::Instance().GetIPAddress(), "");
    Settle();
    TrackingManager::instance()->TrackEvent("probe");
    Settle();
    for (auto& line : FirebaseLines()) {
        if (line["event"] == "probe") {
            EXPECT_FALSE(line["params"].contains("ip"));
        }
    }
}

TEST_F(IPDetectorTest, EveryEventOfTheSuitesAnalyticsCarriesTheAddressFound)
{
    server.SetReply({200, R"({"query":"203.0.113.7"})"});
    UseLookup(server.Url("/json"));
    StartAndLookUp();
    Settle();
    TrackingManager::instance()->TrackEvent("probe", AnalyticsParameters{{"n", std::int32_t{1}}});
    GameEventLog::TrackEventLevelStart("play_home");
    Settle();
    int seen = 0;
    for (auto& line : FirebaseLines()) {
        if (line["event"] != "probe" && line["event"] != "level_start") continue;
        ++seen;
        EXPECT_EQ(line["params"]["ip"], "203.0.113.7") << line.dump();
    }
    EXPECT_EQ(seen, 2);
    ASSERT_NE(main->Find("probe"), nullptr);
}

}  // namespace
