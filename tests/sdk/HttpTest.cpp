#include "sdk/common/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "harness/LocalHttpServer.h"
#include "sdk/SdkFixture.h"
#include "sdk/firebase/RemoteConfigService.h"

using sdk::Http;
using sdk::firebase::FetchStatus;
using sdk::firebase::RemoteConfig;
using testing_support::LocalHttpServer;

namespace {

TEST(HttpTest, OnlyWebAddressesAreFetched)
{
    for (const char* url : {"http://127.0.0.1/x", "HTTPS://example.com", "https://a.b/c?d=e"}) EXPECT_TRUE(Http::IsWebAddress(url)) << url;
    for (const char* url : {"", "http://", "file:///etc/passwd", "ftp://example.com/x", "gopher://h", "example.com",
                            "http://a b", "javascript:alert(1)"}) {
        EXPECT_FALSE(Http::IsWebAddress(url)) << url;
        sdk::HttpResult r = Http::Get(url, 1);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_EQ(r.status, 0) << url;
    }
}

TEST(HttpTest, LogLinesLeaveOutQueriesAndCredentials)
{
    EXPECT_EQ(Http::ForLog("https://api.example.com/json?key=SECRET"), "https://api.example.com/json?…");
    EXPECT_EQ(Http::ForLog("https://user:pw@example.com/x"), "https://example.com/x");
    EXPECT_EQ(Http::ForLog("http://example.com/"), "http://example.com/");
}

TEST(HttpTest, AnswersErrorsAndTimeoutsFromALocalServer)
{
    LocalHttpServer server;
    server.SetReply({200, R"({"query":"1.2.3.4"})"});
    sdk::HttpResult good = Http::Get(server.Url("/json"), 2);
    EXPECT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.status, 200);
    EXPECT_EQ(good.body, R"({"query":"1.2.3.4"})");
    EXPECT_EQ(server.Paths().back(), "/json");

    server.SetReply({500, "oops"});
    sdk::HttpResult failed = Http::Get(server.Url(), 2);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.status, 500);
    EXPECT_TRUE(failed.body.empty());

    server.SetReply(LocalHttpServer::HangUp());
    EXPECT_FALSE(Http::Get(server.Url(), 2).ok);

    sdk::HttpResult refused = Http::Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/", 2);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.empty());

    server.SetReply({200, "{}", "application/json", 3.0});
    auto start = std::chrono::steady_clock::now();
    sdk::HttpResult slow = Http::Get(server.Url(), 0.3);
    EXPECT_FALSE(slow.ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the timeout was not kept";
}

TEST(HttpTest, AnAnswerLargerThanTheCapIsRefused)
{
    LocalHttpServer server;
    server.SetReply({200, std::string(Http::MAX_BODY_BYTES + 10, 'x')});
    sdk::HttpResult r = Http::Get(server.Url(), 5);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
}

// [SECTION] The remote document from a web server

class RemoteDocumentOverHttp : public sdk_tests::SdkTest {
protected:
    void UseServer(const std::string& url, double timeout = 2)
    {
        WriteSettings({{"firebase", {{"fetchDelaySeconds", 0}, {"remoteConfigUrl", url}, {"fetchTimeoutSeconds", timeout}}}});
    }
    FetchStatus FetchAndActivate()
    {
        std::optional<FetchStatus> status;
        RemoteConfig::FetchAsync(0, [&](FetchStatus s) { status = s; });
        RemoteConfig::WaitIdle();
        RemoteConfig::ActivateAsync();
        RemoteConfig::WaitIdle();
        return status.value_or(FetchStatus::Cancelled);
    }
    LocalHttpServer server;
};

TEST_F(RemoteDocumentOverHttp, TheServedDocumentIsFetchedInsteadOfTheFile)
{
    ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("remote_config.json"), R"({"CoinToContinue": 1})"));
    server.SetReply({200, R"({"CoinToContinue": 250, "CustomLevel": {"levels": [1]}})"});
    UseServer(server.Url("/config.json"));
    EXPECT_EQ(FetchAndActivate(), FetchStatus::Success);
    EXPECT_EQ(RemoteConfig::GetValue("CoinToContinue").LongValue(), 250);
    EXPECT_EQ(nlohmann::json::parse(RemoteConfig::GetValue("CustomLevel").StringValue()), nlohmann::json::parse(R"({"levels":[1]})"));
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/config.json"});
}

TEST_F(RemoteDocumentOverHttp, AServerThatFailsKeepsTheActiveValues)
{
    server.SetReply({200, R"({"CoinToContinue": 250})"});
    UseServer(server.Url());
    ASSERT_EQ(FetchAndActivate(), FetchStatus::Success);

    struct Case {
        const char* what;
        LocalHttpServer::Reply reply;
        std::string url;
        double timeout;
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/";
    const Case cases[] = {
        {"server error", {500, "{}"}, server.Url(), 2},
        {"not a JSON object", {200, "[1, 2"}, server.Url(), 2},
        {"hang-up", LocalHttpServer::HangUp(), server.Url(), 2},
        {"refused", {}, refused, 2},
        {"slower than the timeout", {200, R"({"CoinToContinue": 9})", "application/json", 3.0}, server.Url(), 0.3},
        {"not a web address", {}, "file:///etc/hostname", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetReply(c.reply);
        UseServer(c.url, c.timeout);
        EXPECT_EQ(FetchAndActivate(), FetchStatus::Failure);
        EXPECT_EQ(RemoteConfig::GetValue("CoinToContinue").LongValue(), 250);
    }
}

}  // namespace
