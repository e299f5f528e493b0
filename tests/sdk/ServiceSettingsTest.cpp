#include "sdk/common/ServiceSettings.h"

#include "engine/core/Log.h"
#include "sdk/SdkFixture.h"

using sdk::ServiceSettings;

namespace {

class ServiceSettingsTest : public sdk_tests::SdkTest {};

TEST_F(ServiceSettingsTest, WithNoFileEverySectionIsEmptyAndEveryReadGivesItsDefault)
{
    nlohmann::json section = ServiceSettings::Section("firebase");
    EXPECT_TRUE(section.empty());
    EXPECT_EQ(ServiceSettings::String(section, "x", "fallback"), "fallback");
    EXPECT_TRUE(ServiceSettings::Bool(section, "x", true));
    EXPECT_EQ(ServiceSettings::Integer(section, "x", 7), 7);
    EXPECT_DOUBLE_EQ(ServiceSettings::Seconds(section, "x", 0.5), 0.5);
}

TEST_F(ServiceSettingsTest, ValuesAreReadBySectionAndKeyAndAnEditedFileIsReadAgain)
{
    WriteSettings({{"firebase", {{"name", "a"}, {"delay", 0.25}, {"count", 3}, {"on", true}}}});
    nlohmann::json section = ServiceSettings::Section("firebase");
    EXPECT_EQ(ServiceSettings::String(section, "name", ""), "a");
    EXPECT_DOUBLE_EQ(ServiceSettings::Seconds(section, "delay", 0), 0.25);
    EXPECT_EQ(ServiceSettings::Integer(section, "count", 0), 3);
    EXPECT_TRUE(ServiceSettings::Bool(section, "on", false));
    EXPECT_TRUE(ServiceSettings::Section("other").empty());

    WriteSettings({{"firebase", {{"name", "b"}}}});
    EXPECT_EQ(ServiceSettings::String(ServiceSettings::Section("firebase"), "name", ""), "b");
}

TEST_F(ServiceSettingsTest, AValueOfTheWrongTypeGivesTheDefaultAndIsReportedOnce)
{
    WriteSettings({{"s", {{"name", 5}, {"on", "yes"}, {"delay", -1}, {"count", "three"}}}});
    engine::LogCapture log;
    for (int pass = 0; pass < 2; ++pass) {
        nlohmann::json section = ServiceSettings::Section("s");
        EXPECT_EQ(ServiceSettings::String(section, "name", "d"), "d");
        EXPECT_FALSE(ServiceSettings::Bool(section, "on", false));
        EXPECT_DOUBLE_EQ(ServiceSettings::Seconds(section, "delay", 0.1), 0.1);
        EXPECT_EQ(ServiceSettings::Integer(section, "count", 2), 2);
    }
    EXPECT_EQ(log.Count("\"name\" should be text"), 1);
    EXPECT_EQ(log.Count("\"delay\" should be a number of seconds"), 1);
}

TEST_F(ServiceSettingsTest, AFileThatIsNotAJsonObjectIsReportedAndIgnored)
{
    ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("services.json"), "{ not json"));
    engine::LogCapture log;
    EXPECT_TRUE(ServiceSettings::Section("firebase").empty());
    EXPECT_TRUE(log.Contains("is not a JSON object", engine::LogLevel::Error));

    WriteSettings({{"firebase", "a section must be an object"}});
    EXPECT_TRUE(ServiceSettings::Section("firebase").empty());
    EXPECT_TRUE(log.Contains("section \"firebase\" is not an object"));
}

// A settings file may come from anywhere: the files it names stay inside the data folder.
TEST_F(ServiceSettingsTest, AFileNameThatWouldLeaveTheDataFolderIsRefusedForTheDefault)
{
    struct Case {
        std::string name;
        bool kept;
    };
    const Case cases[] = {{"events.jsonl", true},         {"analytics/fb.jsonl", true},
                          {"./a/./b.json", true},         {"../../x.jsonl", false},
                          {"analytics/../../x.jsonl", false}, {"/tmp/x.jsonl", false},
                          {"", false},                    {".", false},
                          {"analytics/", false},          {std::string("a\0b.jsonl", 9), false},
                          {"line\nbreak.json", false},    {"..hidden", true}};
    for (const Case& c : cases) {
        const std::string& name = c.name;
        SCOPED_TRACE(name);
        WriteSettings({{"facebook", {{"eventsFile", name}}}});
        engine::LogCapture log;
        const std::string file = ServiceSettings::DataFile(ServiceSettings::Section("facebook"), "eventsFile", "d.jsonl");
        EXPECT_EQ(file, engine::DataFolder::File(c.kept ? name : "d.jsonl"));
        EXPECT_EQ(log.Contains("not a file inside the data folder", engine::LogLevel::Warning), !c.kept);
    }
}

}  // namespace

namespace {

class ServiceFileNames : public sdk_tests::SdkTest {};

TEST_F(ServiceFileNames, EveryChannelFileAndTheServerFileGoThroughTheCheck)
{
    WriteSettings({{"firebase", {{"analyticsFile", "../fb.jsonl"}, {"remoteConfigFile", "/tmp/x.json"}}},
                   {"facebook", {{"eventsFile", "a/../../b.jsonl"}}},
                   {"appsflyer", {{"eventsFile", "plain.jsonl"}}}});
    EXPECT_EQ(sdk::firebase::Analytics::EventsFile(), engine::DataFolder::File("analytics/firebase.jsonl"));
    EXPECT_EQ(sdk::firebase::RemoteConfig::ValuesFile(), engine::DataFolder::File("remote_config.json"));
    EXPECT_EQ(sdk::facebook::FB::EventsFile(), engine::DataFolder::File("analytics/facebook.jsonl"));
    EXPECT_EQ(sdk::appsflyer::AppsFlyer::EventsFile(), engine::DataFolder::File("plain.jsonl"));
}

}  // namespace
