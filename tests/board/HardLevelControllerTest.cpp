/*
 * Checks how a level number becomes a Normal, Hard or Super label, first from built-in periods and
 * then from rules given as JSON. The rules sit in one static list that the lookup reads and each
 * load appends to, so the fixture empties it around every test and opens a preference store for
 * the lookup that takes no level. The later tests reach the same list through a remote read-back,
 * which only supplies the text; the next lookup is what parses and loads it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "board/HardLevelController.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/TempDir.h"
#include "services/FirebaseRemoteConfigMgr.h"
#include "services/RemoteValues.h"

using namespace Project::Scripts::Manager;
using nlohmann::ordered_json;

namespace {

class HardLevelControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store must be open before a test calls PreferenceStore::Current().
        engine::PreferenceStore::Open(dir.File("prefs.db"));
        HardLevelController::hardLevelLabelDataList.clear();
    }
    void TearDown() override
    {
        HardLevelController::hardLevelLabelDataList.clear();
        engine::PreferenceStore::Close();
    }
    // ordered_json::parse throws on malformed text, so this helper suits well-formed JSON only;
    // broken text goes through ReadBack in the later fixture.
    static void Load(const char* json) { HardLevelController::InitLevelLabelDataList(ordered_json::parse(json)); }

    // Destroyed with the fixture, after TearDown has run, so the store is closed before this
    // object goes.
    testing_support::TempDir dir;
};

constexpr auto Normal = LevelDifficulty::Normal;
constexpr auto Hard = LevelDifficulty::Hard;
constexpr auto Super = LevelDifficulty::Super;

}  // namespace

TEST_F(HardLevelControllerTest, DefaultPeriodsMakeEverySeventhLevelHard)
{
    struct Case { int level; LevelDifficulty label; };
    // 499996 is 7 × 71428 and therefore Hard, while 500000 is no multiple of 7 and gets Super from
    // a separate period.
    for (auto [level, label] : {Case{1, Normal}, {6, Normal}, {7, Hard}, {14, Hard}, {15, Normal}, {49, Hard},
                                {500000, Super}, {1000000, Super}, {499996, Hard}})
        EXPECT_EQ(HardLevelController::GetLevelDifficulty(level), label) << "level " << level;
}

TEST_F(HardLevelControllerTest, RulesTakeOverFromTheirFirstLevel)
{
    Load(R"({"from1": {"ExtraHard": 7, "SuperHard": 50}, "from200": {"ExtraHard": 5, "SuperHard": 25}})");
    ASSERT_EQ(HardLevelController::hardLevelLabelDataList.size(), 2u);
    struct Case { int level; LevelDifficulty label; };
    // 175 is a multiple of 25, yet stays Hard because the second rule starts at 200. In the other
    // direction, 203 is 29 × 7 but Normal, since period 7 no longer counts there. 200 fits both 5
    // and 25, which shows Super taking precedence over Hard.
    for (auto [level, label] : {Case{7, Hard}, {49, Hard}, {50, Super}, {100, Super}, {175, Hard}, {176, Normal}, {196, Hard},
                                {199, Normal}, {200, Super}, {205, Hard}, {210, Hard}, {225, Super}, {350, Super},
                                {203, Normal}})
        EXPECT_EQ(HardLevelController::GetLevelDifficulty(level), label) << "level " << level;
}

TEST_F(HardLevelControllerTest, TheLastRuleInForceWinsAndLevelsBeforeEveryRuleAreNormal)
{
    // Listing order decides, not the starting level, so the JSON type has to keep keys as written;
    // sorted keys would put from10 before from100. Level 150 divides by both 2 and 3, so 153 is
    // the level that tells the two rules apart.
    Load(R"({"from100": {"ExtraHard": 3, "SuperHard": 1000}, "from10": {"ExtraHard": 2, "SuperHard": 1000}})");
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(7), Normal) << "no rule yet: not even the default periods";
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(12), Hard);
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(150), Hard) << "from10 is listed last, so it wins at 150";
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(153), Normal) << "153 is a multiple of 3 but not of 2";
}

TEST_F(HardLevelControllerTest, AMissingPeriodNeverMatches)
{
    Load(R"({"from1": {"ExtraHard": 4}})");
    ASSERT_EQ(HardLevelController::hardLevelLabelDataList.size(), 1u);
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(8), Hard);
    // 500000 would be Super under the default periods, so Hard shows that a rule does not borrow
    // the default for a period it omits.
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(500000), Hard) << "the super-hard period is 0 in this rule";
    HardLevelController::hardLevelLabelDataList.clear();
    Load(R"({"from1": {"SuperHard": 4}})");
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(8), Super);
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(7), Normal);
}

TEST_F(HardLevelControllerTest, RulesAppendToWhatIsLoaded)
{
    Load(R"({"from1": {"ExtraHard": 3, "SuperHard": 100}})");
    Load(R"({"from50": {"ExtraHard": 4, "SuperHard": 100}})");
    ASSERT_EQ(HardLevelController::hardLevelLabelDataList.size(), 2u);
    // 51 is 17 × 3 and would be Hard under the first rule; Normal shows that the appended rule
    // governs from 50.
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(51), Normal);
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(52), Hard);
}

TEST_F(HardLevelControllerTest, OneBadRuleDiscardsEveryRule)
{
    // Each entry breaks one thing: the prefix's case or presence, the number after it, a period's
    // sign, type or range, a key's spelling, or the shape of the value. An explicit period of 0 is
    // rejected, although an omitted one is held as 0.
    const char* bad[] = {
        R"({"from1": {"ExtraHard": 7, "SuperHard": 50}, "From200": {"ExtraHard": 5, "SuperHard": 25}})",
        R"({"from1": {"ExtraHard": 7, "SuperHard": 50}, "fromX": {"ExtraHard": 5}})",
        R"({"from1": {"ExtraHard": 7, "SuperHard": 50}, "200": {"ExtraHard": 5}})",
        R"({"from1": {"ExtraHard": 7, "SuperHard": 50}, "from": {"ExtraHard": 5}})",
        R"({"from1": {"ExtraHard": 0, "SuperHard": 50}})",
        R"({"from1": {"ExtraHard": -7, "SuperHard": 50}})",
        R"({"from1": {"ExtraHard": 7.5, "SuperHard": 50}})",
        R"({"from1": {"ExtraHard": "7", "SuperHard": 50}})",
        R"({"from1": {"ExtraHard": 99999999999, "SuperHard": 50}})",
        R"({"from1": {"ExtraHard": 7, "SuperHard": 50, "Hard": 3}})",
        R"({"from1": {"extrahard": 7}})",
        R"({"from1": 7})",
        R"({"from1": [7, 50]})",
        R"([{"from1": {"ExtraHard": 7}}])",
        R"("from1")",
    };
    for (const char* json : bad) {
        HardLevelController::hardLevelLabelDataList.clear();
        // Under this rule level 7 is Normal and level 9 Super, the opposite of what is expected
        // below, so a leftover rule would show.
        Load(R"({"from1": {"ExtraHard": 3, "SuperHard": 9}})");  // an earlier, valid load is discarded too
        engine::LogCapture log;
        Load(json);
        EXPECT_TRUE(HardLevelController::hardLevelLabelDataList.empty()) << json;
        EXPECT_TRUE(log.Contains("Level tag", engine::LogLevel::Warning)) << json;
        EXPECT_EQ(HardLevelController::GetLevelDifficulty(7), Hard) << json << ": default periods again";
        EXPECT_EQ(HardLevelController::GetLevelDifficulty(9), Normal) << json;
    }
}

// The lookup without an argument uses the stored count of cleared levels plus one: 6 gives level
// 7, and 7 gives level 8.
TEST_F(HardLevelControllerTest, LabelIsForTheLevelAboutToBePlayed)
{
    auto& prefs = engine::PreferenceStore::Current();
    prefs.SetInt("level", 6);  // six levels cleared: level 7 comes next
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(), Hard);
    prefs.SetInt("level", 7);
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(), Normal);
    prefs.DeleteKey("level");
    EXPECT_EQ(HardLevelController::GetLevelDifficulty(), Normal) << "a new player plays level 1";
}

// [SECTION] Rules from the remote values

namespace {

class HardLevelFromRemoteTest : public HardLevelControllerTest {
protected:
    void SetUp() override
    {
        HardLevelControllerTest::SetUp();
        engine::Log::SetEnabled(false);  // the read-back's info lines; captures switch it back on
        FirebaseRemoteConfigMgr::ResetToDefaults();
        GetLevelDifficulty(1);  // take in the reset before the test's read-back
    }
    void TearDown() override
    {
        FirebaseRemoteConfigMgr::ResetToDefaults();
        // The log switch is global, so it is restored for the tests that follow.
        engine::Log::SetEnabled(true);
        HardLevelControllerTest::TearDown();
    }
    static LevelDifficulty GetLevelDifficulty(int level) { return HardLevelController::GetLevelDifficulty(level); }
    // Hands over the tag without loading it, so a LogCapture created after this call still sees
    // the messages of the load.
    static void ReadBack(const char* levelTag, IRemoteConfigService::FetchOutcome outcome)
    {
        testing_support::RemoteValues values({{"LevelTag", std::string(levelTag)}});
        FirebaseRemoteConfigMgr::ReadBack(values, outcome);
    }
};

}  // namespace

TEST_F(HardLevelFromRemoteTest, TheLevelTagOfEachReadBackIsLoadedOnce)
{
    // The tag is taken up after a failed fetch as well as a successful one.
    for (auto outcome : {IRemoteConfigService::FetchOutcome::Success, IRemoteConfigService::FetchOutcome::Failure}) {
        // Loads append, so without this the second pass would end with two rules and fail the size
        // check.
        HardLevelController::hardLevelLabelDataList.clear();
        ReadBack(R"({"from1": {"ExtraHard": 4, "SuperHard": 9}})", outcome);
        engine::LogCapture log;
        EXPECT_EQ(GetLevelDifficulty(8), Hard);
        EXPECT_EQ(GetLevelDifficulty(9), Super);
        EXPECT_EQ(GetLevelDifficulty(7), Normal);
        EXPECT_EQ(HardLevelController::hardLevelLabelDataList.size(), 1u) << "loaded at the first ask only";
        EXPECT_EQ(log.Count("json: {\"from1\""), 1);
    }
    FirebaseRemoteConfigMgr::ResetToDefaults();
    // Level 9 is Normal under the default periods, so Super can only come from the kept rule.
    EXPECT_EQ(GetLevelDifficulty(9), Super) << "a reset of the remote values keeps the rules";
}

TEST_F(HardLevelFromRemoteTest, ALevelTagThatIsEmptyOrNotJsonLeavesTheRulesAlone)
{
    Load(R"({"from1": {"ExtraHard": 3, "SuperHard": 1000}})");
    // The last tag starts with a complete object, but the trailing text makes the whole tag
    // unreadable.
    for (const char* tag : {"", "{\"from1\": ", "from1=3", "{\"from1\": {}} extra"}) {
        ReadBack(tag, IRemoteConfigService::FetchOutcome::Success);
        engine::LogCapture log;
        EXPECT_EQ(GetLevelDifficulty(9), Hard) << tag;
        // The echoed tag proves the lookup did take it up, so the unchanged rules are not simply
        // the result of it going unnoticed.
        EXPECT_TRUE(log.Contains(std::string("json: ") + tag)) << tag;
        EXPECT_EQ(HardLevelController::hardLevelLabelDataList.size(), 1u) << tag;
        if (*tag) {
            EXPECT_TRUE(log.Contains("Level tag: cannot be read as JSON", engine::LogLevel::Warning)) << tag;
        } else {
            EXPECT_TRUE(log.Contains("json:  True")) << "an empty tag says so";
        }
    }
}

TEST_F(HardLevelFromRemoteTest, ALevelTagWithABadRuleDropsEveryRule)
{
    ReadBack(R"({"from1": {"ExtraHard": 7, "SuperHard": 50}, "From200": {"ExtraHard": 5}})",
             IRemoteConfigService::FetchOutcome::Success);
    engine::LogCapture log;
    EXPECT_EQ(GetLevelDifficulty(7), Hard) << "the default periods";
    // Level 7 is Hard under from1 as well as by default, so the empty list is what proves that the
    // valid rule went too.
    EXPECT_TRUE(HardLevelController::hardLevelLabelDataList.empty());
    EXPECT_TRUE(log.Contains("From200", engine::LogLevel::Warning));
}
