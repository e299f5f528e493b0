#include "sdk/firebase/FirebaseAnalyticsService.h"

#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "sdk/SdkFixture.h"

using sdk::firebase::Analytics;
using sdk::firebase::Parameter;

namespace {

class FirebaseAnalyticsServiceTest : public sdk_tests::SdkTest {
protected:
    std::vector<nlohmann::json> Events()
    {
        Analytics::Flush();
        return Lines(Analytics::EventsFile());
    }
};

TEST_F(FirebaseAnalyticsServiceTest, AnEventIsOneJsonLineWithTheUserIdAndTypedParametersInTheChannelFile)
{
    Analytics::SetUserId("device-1");
    Analytics::LogEvent("level_start", {{"level", std::int64_t{3}}, {"param_placement", std::string("play_home")},
                                        {"value", 0.25}});
    Analytics::LogEvent("login");
    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "level_start");
    EXPECT_EQ(events[0]["user_id"], "device-1");
    EXPECT_TRUE(events[0]["params"]["level"].is_number_integer());
    EXPECT_EQ(events[0]["params"]["level"], 3);
    EXPECT_EQ(events[0]["params"]["param_placement"], "play_home");
    EXPECT_TRUE(events[0]["params"]["value"].is_number_float());
    EXPECT_TRUE(events[0].contains("time"));
    EXPECT_EQ(events[1]["event"], "login");
    EXPECT_TRUE(events[1]["params"].empty());
    EXPECT_EQ(Analytics::EventsFile(), engine::DataFolder::File("analytics/firebase.jsonl"));
}

TEST_F(FirebaseAnalyticsServiceTest, EventNamesFollowTheServicesRules)
{
    struct Case {
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"CompleteLeve5", true},   {"user_play_SS500", true}, {"ad_view_5", true},
        {"Level8ObjectsComplete", true}, {std::string(40, 'a'), true},
        {"", false},               {"5levels", false},        {"_hidden", false},
        {"has space", false},      {"dash-name", false},      {"firebase_x", false},
        {"ga_session", false},     {std::string(41, 'a'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(Analytics::IsValidEventName(c.name), c.valid) << c.name;
}

TEST_F(FirebaseAnalyticsServiceTest, AnInvalidEventIsDroppedAndReported)
{
    engine::LogCapture log;
    Analytics::LogEvent("not valid!");
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(log.Contains("\"not valid!\" is not valid", engine::LogLevel::Error));
}

TEST_F(FirebaseAnalyticsServiceTest, NothingIsCollectedWhileCollectionIsOff)
{
    Analytics::SetAnalyticsCollectionEnabled(false);
    Analytics::LogEvent("dropped");
    Analytics::SetAnalyticsCollectionEnabled(true);
    Analytics::LogEvent("kept");
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "kept");
}

TEST_F(FirebaseAnalyticsServiceTest, LongTextIsCutAndParametersBeyondTwentyFiveAreDropped)
{
    std::vector<Parameter> params;
    params.push_back({"long", std::string(150, 'x')});
    for (int i = 0; i < 30; ++i) params.push_back({"p" + std::to_string(i), std::int64_t{i}});
    Analytics::LogEvent("big", params);
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["long"].get<std::string>().size(), 100u);
    EXPECT_EQ(events[0]["params"].size(), 25u);
    EXPECT_TRUE(events[0]["params"].contains("p23"));
    EXPECT_FALSE(events[0]["params"].contains("p24"));
}

TEST_F(FirebaseAnalyticsServiceTest, TheChannelFileCanBeMovedByTheSettings)
{
    WriteSettings({{"firebase", {{"analyticsFile", "elsewhere.jsonl"}}}});
    Analytics::LogEvent("moved");
    Analytics::Flush();
    EXPECT_EQ(Lines(engine::DataFolder::File("elsewhere.jsonl")).size(), 1u);
}

TEST_F(FirebaseAnalyticsServiceTest, TheInstanceIdIsMadeOnceAndKeptInTheDataFolder)
{
    std::mutex m;
    std::vector<std::optional<std::string>> ids;
    auto ask = [&] {
        Analytics::GetAnalyticsInstanceIdAsync([&](std::optional<std::string> id) {
            std::lock_guard l(m);
            ids.push_back(id);
        });
    };
    ask();
    ask();
    Analytics::Flush();
    ASSERT_EQ(ids.size(), 2u);
    ASSERT_TRUE(ids[0].has_value());
    EXPECT_EQ(ids[0]->size(), 32u);
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(engine::Files::Read(engine::DataFolder::File("firebase-instance-id")), ids[0]);

    WriteSettings({{"firebase", {{"failInstanceId", true}}}});
    ask();
    Analytics::Flush();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_FALSE(ids[2].has_value());
}

}  // namespace
