/*
 * Checks how a board in play is turned into stored text and brought back. A snapshot goes from the
 * board's capture link through ToJson into GameData, and returns through FromJson to the restore
 * link, or to startAfresh when the text does not parse. The plain tests cover the text format
 * alone and need no store. The fixture tests need the preference store open and the static board
 * links set before any call, and they undo both afterwards.
 */
#include "data/SaveLoadManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using nlohmann::ordered_json;

namespace {

// Fractions such as 12.1f have no exact binary form, so digits lost on the way through text would
// show up. The pieces cover both pack cases: -1 for no pack, and pack 3.
BoardSnapshot TwoPieces()
{
    BoardSnapshot s;
    s.timeToComplete = 12.1f;
    s.remainTime = 81.3f;
    s.maxTime = 120;
    s.starCount = 7;
    s.pieces = {{{1.1f, 0.2f, -3.7f}, {0, 91.5f, 0.3f}, 4, -1}, {{-2, 0.5f, 1}, {10, 20, 30}, 0, 3}};
    return s;
}

// Compares floats for equality, without tolerance, because a record must survive the round trip
// unchanged.
void ExpectSame(const BoardSnapshot& a, const BoardSnapshot& b)
{
    EXPECT_EQ(a.timeToComplete, b.timeToComplete);
    EXPECT_EQ(a.remainTime, b.remainTime);
    EXPECT_EQ(a.maxTime, b.maxTime);
    EXPECT_EQ(a.starCount, b.starCount);
    // Stops before the loop could index past the shorter list. It leaves this helper only; the
    // calling test goes on.
    ASSERT_EQ(a.pieces.size(), b.pieces.size());
    for (size_t i = 0; i < a.pieces.size(); ++i) {
        EXPECT_EQ(a.pieces[i].position, b.pieces[i].position) << i;
        EXPECT_EQ(a.pieces[i].rotation, b.pieces[i].rotation) << i;
        EXPECT_EQ(a.pieces[i].index, b.pieces[i].index) << i;
        EXPECT_EQ(a.pieces[i].fromSpecificPackIndex, b.pieces[i].fromSpecificPackIndex) << i;
    }
}

// A real store in a temporary folder and a board connected through the save's links, recording
// what the save asks of it.
class SaveLoadManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreferenceStore::Open(_dir.File("prefs.db"));
        // Reads `live` at the time of the call, so a test may change the board before saving.
        SaveLoadManager::board.capture = [this] { return live; };
        SaveLoadManager::board.isSaveable = [this] { return saveable; };
        SaveLoadManager::board.restore = [this](const BoardSnapshot& s) { restored.push_back(s); };
        SaveLoadManager::board.startAfresh = [this] { ++freshStarts; };
    }
    void TearDown() override
    {
        // The links are static and capture this fixture, so they are emptied before it goes away.
        SaveLoadManager::board = {};
        PreferenceStore::Close();
    }

    SaveLoadManager save;
    BoardSnapshot live = TwoPieces();
    bool saveable = true;
    std::vector<BoardSnapshot> restored;
    int freshStarts = 0;

private:
    testing_support::TempDir _dir;
};

}  // namespace

TEST(BoardSaveText, ARecordReadsBackExactlyInTheStoredKeyOrder)
{
    // The ordered type keeps keys as they were inserted; plain nlohmann::json would sort them by
    // name.
    ordered_json j = SaveLoadManager::ToJson(TwoPieces());
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"timeToComplete", "remainTime", "maxTime", "starCount", "dragableObjs"}));
    // The flag follows from the index: -1 is written as false, 3 as true.
    EXPECT_EQ(j["dragableObjs"][0]["fromSpecificPack"], false);
    EXPECT_EQ(j["dragableObjs"][1]["fromSpecificPack"], true);
    EXPECT_EQ(j["dragableObjs"][1]["fromSpecificPackIndex"], 3);

    auto back = SaveLoadManager::FromJson(j.dump());
    ASSERT_TRUE(back);
    ExpectSame(*back, TwoPieces());
    EXPECT_FALSE(SaveLoadManager::ToJson(BoardSnapshot{}).contains("dragableObjs")) << "no objects, no list";
}

TEST(BoardSaveText, MissingValuesReadAsZeroAndOnlyObjectEntriesCount)
{
    // Of the three entries the bare 7 is skipped, so pieces[1] below is the third entry.
    auto back = SaveLoadManager::FromJson(
        R"({"remainTime": "80", "dragableObjs": [{"index": 2, "fromSpecificPackIndex": 4}, 7, {"posx": 1.5,
            "fromSpecificPack": true, "fromSpecificPackIndex": 2}]})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->remainTime, 0) << "a text is not a number";
    ASSERT_EQ(back->pieces.size(), 2u);
    EXPECT_EQ(back->pieces[0].index, 2);
    // The text gives 4 but no flag, so the index is ignored.
    EXPECT_EQ(back->pieces[0].fromSpecificPackIndex, -1) << "a pack counts only with its flag";
    EXPECT_EQ(back->pieces[1].position, engine::Vec3(1.5f, 0, 0));
    EXPECT_EQ(back->pieces[1].index, 0);
    EXPECT_EQ(back->pieces[1].fromSpecificPackIndex, 2);
    // The first two texts are not valid JSON; the others parse, but not to an object. Both kinds
    // give no record.
    for (const char* text : {"", "{", "[1]", "3", "\"board\""}) EXPECT_FALSE(SaveLoadManager::FromJson(text)) << text;
}

TEST_F(SaveLoadManagerTest, SavesTheBoardsRecordAndOnlyWhenTheBoardSaysSo)
{
    save.UpdateGameData();
    ASSERT_TRUE(GameData::HasSaveGame());
    ExpectSame(*SaveLoadManager::FromJson(GameData::GetGameData()), live);

    // Removes the save just made, so that what HasSaveGame reports next depends on
    // CheckAndSaveGame alone.
    save.ClearSaveGame();
    saveable = false;
    save.CheckAndSaveGame();
    EXPECT_FALSE(GameData::HasSaveGame());
    saveable = true;
    save.CheckAndSaveGame();
    EXPECT_TRUE(GameData::HasSaveGame());
}

TEST_F(SaveLoadManagerTest, RestoreHandsTheStoredRecordToTheBoard)
{
    // Stored directly through GameData, so the restore is tested apart from the saving calls.
    GameData::SaveGame(SaveLoadManager::ToJson(live).dump());
    save.RestoreGame();
    ASSERT_EQ(restored.size(), 1u);
    ExpectSame(restored[0], live);
    // The manager keeps the record it restored as well as passing it on.
    ExpectSame(save._currentGameData, live);
    EXPECT_EQ(freshStarts, 0);
}

TEST_F(SaveLoadManagerTest, ASaveThatDoesNotParseIsDroppedAndTheLevelStartsAfresh)
{
    // Cut off inside the first piece, as an incomplete write would leave it.
    GameData::SaveGame("{\"dragableObjs\":[{\"index\":");
    LogCapture log;
    save.RestoreGame();
    EXPECT_TRUE(log.Contains("does not parse", LogLevel::Error));
    // Once dropped, the broken text cannot fail again at the next restore.
    EXPECT_FALSE(GameData::HasSaveGame());
    EXPECT_TRUE(restored.empty());
    EXPECT_EQ(freshStarts, 1);
}

TEST_F(SaveLoadManagerTest, WithNoBoardConnectedNothingIsSavedOrLost)
{
    // Empties the links that SetUp connected, leaving the store open.
    SaveLoadManager::board = {};
    GameData::SaveGame(SaveLoadManager::ToJson(live).dump());
    const std::string stored = GameData::GetGameData();
    LogCapture log;
    save.RestoreGame();
    save.UpdateGameData();
    save.CheckAndSaveGame();
    // Comparing the whole text also catches a save replaced by an empty record, which HasSaveGame
    // could not tell apart.
    EXPECT_EQ(GameData::GetGameData(), stored);
    // Three calls were made, yet two messages are expected in total.
    EXPECT_EQ(log.Count("no board connected"), 2);
}
