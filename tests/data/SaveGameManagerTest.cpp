// The record files: their format and scrambling, the backup rotation, what a load makes of a
// missing, damaged or foreign file, and the ads record's round trip through them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/SaveGameManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "harness/TempDir.h"

namespace {

using engine::Files;

/// A record of one counter.
class Counter : public ISaveData {
public:
    // Saved as {"value":N}; zero is also what SetData falls back to, so a test that wants to see a
    // reset must start from another number.
    int value = 0;
    bool changed = false;
    // Each text passed to SetData, in order, so that a call with "" can be told from no call.
    std::vector<std::string> received;

    std::string GetDataJson() const override { return nlohmann::json{{"value", value}}.dump(); }
    void SetData(const std::string& data) override
    {
        received.push_back(data);
        // With exceptions turned off, unparsable text, "" included, gives a discarded value. That
        // is not an object, so the next line sets 0 instead of throwing.
        nlohmann::json j = nlohmann::json::parse(data, nullptr, false);
        value = j.is_object() && j.contains("value") ? j["value"].get<int>() : 0;
    }
    void RegisterSaveData() override {}
    bool GetDataChanged() const override { return changed; }
    void SetDataChanged(bool c) override { changed = c; }
};

class SaveGameManagerTest : public ::testing::Test {
public:
    void SetUp() override
    {
        engine::DataFolder::Set(dir.path());
        // The link reads `device` at each call, so a test can become another device midway by
        // assigning the member.
        SaveGameManager::deviceId = [this] { return device; };
        // The manager is one instance shared by the tests, and it is registered with addresses of
        // counters that belong to a single test. Clearing at both ends keeps one test's records
        // out of the next.
        saves().Clear();
    }
    void TearDown() override
    {
        saves().Clear();
        // The link captures this fixture, so it must not outlive it.
        SaveGameManager::deviceId = nullptr;
        engine::DataFolder::Set("");
    }
    static SaveGameManager& saves() { return SaveGameManager::instance(); }
    std::string Main() const { return dir.File(SaveGameManager::MANDATORY_SAVE_NAME); }
    std::string Backup() const { return dir.File(std::string("_") + SaveGameManager::MANDATORY_SAVE_NAME); }
    /// The record file's JSON as read back with this device's key.
    std::string Plain(const std::string& path) const
    {
        std::string bytes = Files::Read(path).value_or("");
        // The scrambling works in place and is its own inverse under the same key, so the call
        // that scrambles also restores. A missing file starts here as "".
        SaveGameManager::SimpleEncrypt(bytes);
        return bytes;
    }
    // Saves through the manager, so `record` must be registered first. The changed mark is set by
    // hand because a set without changes is not written.
    void Write(int value)
    {
        record.value = value;
        record.changed = true;
        saves().Save(true, true, true);
    }

    testing_support::TempDir dir;
    std::string device = "3f2a9c0d7e1b4a6f8c5d2e9b0a7f1c3d";
    Counter record;
};

TEST_F(SaveGameManagerTest, ScramblingTwiceGivesBackTheBytesAndTheFileIsNotPlainText)
{
    // The zero byte is appended as its own string because a literal would end there. With it and a
    // byte that is not valid UTF-8, the scrambling has to go by length and treat the content as
    // raw bytes.
    std::string bytes = std::string("{\"_keys\":[\"ads\"]}") + std::string(1, '\0') + "\xff tail";
    std::string copy = bytes;
    SaveGameManager::SimpleEncrypt(copy);
    EXPECT_NE(copy, bytes);
    SaveGameManager::SimpleEncrypt(copy);
    EXPECT_EQ(copy, bytes);
    EXPECT_EQ(SaveGameManager::EncryptBase64ToString(SaveGameManager::StringToEncryptBase64("Pseudo ID: 42")), "Pseudo ID: 42");
    // The asterisk lies outside the Base64 alphabet; undecodable input yields an empty string.
    EXPECT_EQ(SaveGameManager::EncryptBase64ToString("not*base64"), "");

    saves().RegisterMandatoryData("ads", &record);
    Write(3);
    std::string raw = Files::Read(Main()).value_or("");
    EXPECT_EQ(raw.find("_keys"), std::string::npos) << "scrambled on disk";
    // Names and values are two parallel arrays, and each value is the record's JSON kept as a
    // string, hence the escaped quotes. The exact match also rules out a missing file, which the
    // search above would let pass.
    EXPECT_EQ(Plain(Main()), R"({"_keys":["ads"],"_values":["{\"value\":3}"]})");
}

TEST_F(SaveGameManagerTest, TheDumpShowsEachRecordReadBackAndNamesAFileThatDoesNot)
{
    saves().RegisterMandatoryData("ads", &record);
    Write(7);
    // Written directly, without scrambling, so undoing the scrambling does not give JSON.
    Files::Write(dir.File(SaveGameManager::OPTIONAL_SAVE_NAME), std::string("\xff\xfe not a record"));
    const std::string before = Files::Read(dir.File(SaveGameManager::OPTIONAL_SAVE_NAME)).value_or("");

    nlohmann::json dump = nlohmann::json::parse(SaveGameManager::DumpJson());
    // The stored string is expanded into nested JSON here, so the counter is reached as a number.
    EXPECT_EQ(dump[SaveGameManager::MANDATORY_SAVE_NAME]["ads"]["value"], 7);
    EXPECT_EQ(dump[SaveGameManager::OPTIONAL_SAVE_NAME], "does not read back on this device");
    EXPECT_EQ(Files::Read(dir.File(SaveGameManager::OPTIONAL_SAVE_NAME)).value_or(""), before)
        << "dumping moves nothing aside";
}

TEST_F(SaveGameManagerTest, EachSaveOfAChangedSetRotatesThePreviousFileIntoTheBackup)
{
    saves().RegisterMandatoryData("ads", &record);
    Write(1);
    // The first save has no earlier file to keep.
    EXPECT_FALSE(Files::Exists(Backup()));
    Write(2);
    // The pattern stands for the characters value\":2, since the quote is escaped inside the
    // stored string.
    EXPECT_NE(Plain(Main()).find("value\\\":2"), std::string::npos);
    EXPECT_NE(Plain(Backup()).find("value\\\":1"), std::string::npos);
    EXPECT_FALSE(record.changed) << "written records are no longer marked";

    // Nothing changed: nothing is written and both files stay as they were.
    std::string main = Files::Read(Main()).value_or(""), backup = Files::Read(Backup()).value_or("");
    // Calls Save directly because Write would mark the record as changed. A needless rotation
    // would show in the backup, which would go from 1 to 2.
    saves().Save(true, true, true);
    EXPECT_EQ(Files::Read(Main()).value_or(""), main);
    EXPECT_EQ(Files::Read(Backup()).value_or(""), backup);
    EXPECT_FALSE(Files::Exists(dir.File(SaveGameManager::OPTIONAL_SAVE_NAME))) << "an empty set writes no file";
}

TEST_F(SaveGameManagerTest, AKillBetweenTheTwoWritesLosesNothingTheBackupServes)
{
    saves().RegisterMandatoryData("ads", &record);
    Write(5);
    // The first of the two writes (the main file kept as the backup) happened, the second did not.
    ASSERT_TRUE(Files::Rename(Main(), Backup()));
    ASSERT_FALSE(Files::Exists(Main()));

    Counter restarted;
    saves().Clear();
    saves().RegisterMandatoryData("ads", &restarted);
    // The main file is missing, so the 5 can only come from the backup: `restarted` began at 0.
    saves().Load(true, true);
    EXPECT_EQ(restarted.value, 5);
}

TEST_F(SaveGameManagerTest, AForeignOrDamagedFileIsMovedAsideAndItsRecordsStartFromDefaults)
{
    struct Case {
        const char* what;
        // Runs between the last save and the load. The first case changes the key and leaves the
        // file alone; the second cuts the file in half under the same key.
        std::function<void(SaveGameManagerTest&)> spoil;
    };
    for (const Case& c : {Case{"another device's file", [](SaveGameManagerTest& t) { t.device = "0000aaaa1111bbbb2222cccc3333dddd"; }},
                          Case{"a damaged file", [](SaveGameManagerTest& t) {
                                   std::string bytes = Files::Read(t.Main()).value_or("");
                                   Files::Write(t.Main(), bytes.substr(0, bytes.size() / 2));
                               }}}) {
        // The fixture lives through both rounds, so the device, the files and the registrations
        // left by the previous round are reset here. A leftover set-aside file would satisfy the
        // check below without any move.
        device = "3f2a9c0d7e1b4a6f8c5d2e9b0a7f1c3d";
        Files::Delete(Main());
        Files::Delete(Backup());
        Files::Delete(Main() + SaveGameManager::SET_ASIDE_SUFFIX);
        saves().Clear();
        saves().RegisterMandatoryData("ads", &record);
        Write(7);
        // The second write puts 7 into the backup. In the damaged case that backup is still
        // intact, yet the record is expected to get "" and not 7: the backup stands in for a
        // missing main file, not for an unreadable one.
        Write(8);
        std::string written = Files::Read(Main()).value_or("");
        c.spoil(*this);

        Counter restarted;
        // Neither the default nor a saved number, so the 0 below shows that the load reset it.
        restarted.value = 99;
        saves().Clear();
        saves().RegisterMandatoryData("ads", &restarted);
        saves().Load(true, true);
        EXPECT_EQ(restarted.received, std::vector<std::string>{""}) << c.what;
        EXPECT_EQ(restarted.value, 0) << c.what;
        EXPECT_FALSE(Files::Exists(Main())) << c.what << ": not left to be written over";
        EXPECT_TRUE(Files::Exists(Main() + SaveGameManager::SET_ASIDE_SUFFIX)) << c.what;
        // Only the foreign file can be compared with `written`; the damaged one was cut after that
        // copy was taken.
        if (std::string(c.what) == "another device's file") {
            EXPECT_EQ(Files::Read(Main() + SaveGameManager::SET_ASIDE_SUFFIX).value_or(""), written) << "kept as it was";
        }

        // The next save starts the set afresh on this device.
        restarted.value = 1;
        // Save skips a set with no changes, and assigning the value does not mark it.
        restarted.changed = true;
        saves().Save(true, true, true);
        saves().Clear();
        Counter again;
        saves().RegisterMandatoryData("ads", &again);
        saves().Load(true, true);
        EXPECT_EQ(again.value, 1) << c.what;
    }
}

TEST_F(SaveGameManagerTest, LoadHandsEveryRecordItsTextOrAnEmptyOne)
{
    Counter other;
    saves().RegisterMandatoryData("ads", &record);
    saves().RegisterMandatoryData("other", &other);
    Write(4);
    // Drops both old registrations, so the load meets a file that holds "other", which nobody now
    // asks for, and lacks "missing", which somebody does.
    saves().Clear();

    Counter ads, missing;
    saves().RegisterMandatoryData("ads", &ads);
    saves().RegisterMandatoryData("missing", &missing);
    saves().Load(true, true);
    EXPECT_EQ(ads.value, 4);
    // One call with an empty text, not silence: a record absent from the file is still told to
    // start over.
    EXPECT_EQ(missing.received, std::vector<std::string>{""});

    // A set with no file at all: every record starts from its defaults.
    Counter optional;
    saves().RegisterOptionalData("opt", &optional);
    // With false as the first argument the load reaches the optional set.
    saves().Load(false, true);
    EXPECT_EQ(optional.received, std::vector<std::string>{""});
}

TEST_F(SaveGameManagerTest, DeleteAllRemovesBothFilesAndTheRegistrations)
{
    saves().RegisterMandatoryData("ads", &record);
    Write(1);
    // The second save creates the backup; after a single one its absence below would prove
    // nothing.
    Write(2);
    saves().DeleteAll();
    EXPECT_FALSE(Files::Exists(Main()));
    EXPECT_FALSE(Files::Exists(Backup()));
    EXPECT_FALSE(saves().AnyChanged());
}

}  // namespace
