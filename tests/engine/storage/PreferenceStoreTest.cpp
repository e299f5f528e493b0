#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/TempDir.h"

using namespace engine;
using testing_support::TempDir;

namespace {

std::vector<std::string> CorruptCopies(const TempDir& dir)
{
    std::vector<std::string> found;
    for (const std::string& name : Files::List(dir.path()))
        if (name.rfind("prefs.db.corrupt-", 0) == 0) found.push_back(name);
    return found;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(PreferenceStore, ValuesSurviveReopening)
{
    TempDir dir;
    const std::string longText(100000, 'x');
    {
        PreferenceStore store(dir.File("prefs.db"));
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("zero", 0);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetString("empty", "");
        store.SetString("unicode", "caf\xc3\xa9 \xf0\x9f\x8d\x8e");
        store.SetString("embedded nul", std::string("a\0b", 3));
        store.SetString("long", longText);
        store.SetString("", "empty key");
        store.SetInt("changed", 1);
        store.SetInt("changed", 2);
    }
    PreferenceStore store(dir.File("prefs.db"));
    EXPECT_EQ(store.GetInt("zero", 7), 0);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("unicode"), "caf\xc3\xa9 \xf0\x9f\x8d\x8e");
    EXPECT_EQ(store.GetString("embedded nul"), std::string("a\0b", 3));
    EXPECT_EQ(store.GetString("long"), longText);
    EXPECT_EQ(store.GetString(""), "empty key");
    EXPECT_EQ(store.GetInt("changed"), 2);
    EXPECT_EQ(store.GetInt("missing", -5), -5);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
}

TEST(PreferenceStore, WriteSurvivesKillingTheWriter)
{
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    {
        PreferenceStore before(file);
        before.SetInt("coins", 10);
    }
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child never returns into the test runner: it reports and waits to be killed.
        close(pipeFds[0]);
        alarm(30);
        auto* store = new PreferenceStore(file);
        store->SetInt("coins", 1234);
        store->SetString("note", "written just before the kill");
        store->DeleteKey("nothing here");
        char ok = store->IsPersistent() ? 'y' : 'n';
        if (write(pipeFds[1], &ok, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(pipeFds[1]);
    char reply = 0;
    ASSERT_EQ(read(pipeFds[0], &reply, 1), 1);
    close(pipeFds[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(reply, 'y');
    // The killed writer had no chance to checkpoint: the values live in the WAL only.
    EXPECT_TRUE(Files::Exists(file + "-wal"));

    PreferenceStore after(file);
    EXPECT_EQ(after.GetInt("coins"), 1234);
    EXPECT_EQ(after.GetString("note"), "written just before the kill");
}

TEST(PreferenceStore, DamagedFileIsMovedAsideAndTheStoreStartsEmpty)
{
    std::string validDb;
    {
        TempDir scratch;
        {
            PreferenceStore store(scratch.File("prefs.db"));
            for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
        }
        validDb = Files::Read(scratch.File("prefs.db")).value();
        ASSERT_GT(validDb.size(), 16384u);
    }
    std::mt19937 rng(7);
    std::string randomBytes(8192, '\0');
    for (char& c : randomBytes) c = static_cast<char>(rng());

    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"random bytes", randomBytes}, Case{"truncated", validDb.substr(0, validDb.size() / 2)},
                          Case{"header only", validDb.substr(0, 100)}, Case{"text file", "{\"coins\": 5}\n"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(dir.File("prefs.db"), c.bytes);
        LogCapture log;
        {
            PreferenceStore store(dir.File("prefs.db"));
            EXPECT_TRUE(log.Contains("damaged", LogLevel::Error));
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.Keys().empty());
            store.SetInt("coins", 42);
        }
        std::vector<std::string> copies = CorruptCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(Files::Read(dir.File(copies[0])), c.bytes) << "the damaged file is kept as it was";

        log.Clear();
        PreferenceStore reopened(dir.File("prefs.db"));
        EXPECT_EQ(reopened.GetInt("coins"), 42);
        EXPECT_FALSE(log.Contains("damaged")) << "the fresh file is healthy";
    }
}

TEST(PreferenceStore, EmptyFileIsAnEmptyStore)
{
    TempDir dir;
    WriteBytes(dir.File("prefs.db"), "");
    LogCapture log;
    PreferenceStore store(dir.File("prefs.db"));
    // Nothing to keep aside, but the player's progress is gone: the log says why.
    EXPECT_TRUE(log.Contains("is empty (0 bytes", LogLevel::Error));
    store.SetInt("a", 1);
    EXPECT_TRUE(CorruptCopies(dir).empty());
}

TEST(PreferenceStore, AKeyHoldsOneTypeAtATime)
{
    TempDir dir;
    {
        PreferenceStore store(dir.File("prefs.db"));
        store.SetString("level", "seven");
        store.SetInt("level", 7);
        EXPECT_EQ(store.GetInt("level"), 7);
        EXPECT_EQ(store.GetString("level", "none"), "none");
        store.SetInt("name", 3);
        store.SetString("name", "three");
        EXPECT_EQ(store.GetInt("name", -1), -1);
    }
    PreferenceStore store(dir.File("prefs.db"));
    EXPECT_EQ(store.GetInt("level"), 7);
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetString("name"), "three");
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"level", "name"}));
}

TEST(PreferenceStore, DeleteKeyAndDeleteAll)
{
    TempDir dir;
    {
        PreferenceStore store(dir.File("prefs.db"));
        store.SetInt("a", 1);
        store.SetString("b", "two");
        store.SetInt("c", 3);
        EXPECT_TRUE(store.HasKey("a"));
        store.DeleteKey("a");
        store.DeleteKey("never set");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", -1), -1);
    }
    {
        PreferenceStore store(dir.File("prefs.db"));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        store.DeleteAll();
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("after", 1);  // the store keeps working after a wipe
    }
    PreferenceStore store(dir.File("prefs.db"));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"after"}));
}

TEST(PreferenceStore, ManyKeys)
{
    TempDir dir;
    constexpr int count = 5000;
    {
        PreferenceStore store(dir.File("prefs.db"));
        for (int i = 0; i < count; ++i) {
            if (i % 2) store.SetInt("k" + std::to_string(i), i * 3);
            else store.SetString("k" + std::to_string(i), "v" + std::to_string(i));
        }
    }
    PreferenceStore store(dir.File("prefs.db"));
    std::vector<std::string> keys = store.Keys();
    ASSERT_EQ(keys.size(), static_cast<size_t>(count));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    for (int i = 0; i < count; ++i) {
        std::string key = "k" + std::to_string(i);
        if (i % 2) EXPECT_EQ(store.GetInt(key), i * 3) << key;
        else EXPECT_EQ(store.GetString(key), "v" + std::to_string(i)) << key;
    }
}

TEST(PreferenceStore, DumpIsValidJsonOfEveryEntry)
{
    PreferenceStore store;  // memory only: the dump does not need a file
    store.SetInt("coins", -12);
    store.SetString("quote\"back\\slash", "line\nbreak\ttab\x01");
    store.SetString("utf8", "caf\xc3\xa9");
    store.SetString("broken utf8", "a\xff\xc3");
    store.SetString("save", R"({"level":3})");
    // Bytes F5-FF never lead a sequence, whatever follows them (they passed as a three-byte one).
    store.SetString("no lead", "\xff\x87\x97|\xf8\x88\x80");

    nlohmann::json dump = nlohmann::json::parse(store.DumpJson());
    EXPECT_EQ(dump.size(), 6u);
    EXPECT_EQ(dump["no lead"], "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd|\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(dump["coins"], -12);
    EXPECT_EQ(dump["quote\"back\\slash"], "line\nbreak\ttab\x01");
    EXPECT_EQ(dump["utf8"], "caf\xc3\xa9");
    EXPECT_EQ(dump["broken utf8"], "a\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(dump["save"], R"({"level":3})");
    EXPECT_EQ(nlohmann::json::parse(PreferenceStore().DumpJson()), nlohmann::json::object());
}

TEST(PreferenceStore, UnopenableFileLeavesAWorkingMemoryStore)
{
    TempDir dir;
    Files::CreateFolder(dir.File("prefs.db"));  // a folder where the file should be
    LogCapture log;
    PreferenceStore store(dir.File("prefs.db"));
    EXPECT_TRUE(log.Contains("cannot open", LogLevel::Error));
    EXPECT_FALSE(store.IsPersistent());
    store.SetInt("coins", 9);
    EXPECT_EQ(store.GetInt("coins"), 9);
    EXPECT_TRUE(CorruptCopies(dir).empty()) << "a file we cannot open is not moved";
}

TEST(PreferenceStore, CurrentFollowsTheDataFolder)
{
    TempDir a, b;
    DataFolder::Set(a.path());
    PreferenceStore::Current().SetInt("where", 1);
    EXPECT_EQ(PreferenceStore::Current().FilePath(), a.File("prefs.db"));
    EXPECT_TRUE(Files::Exists(a.File("prefs.db")));

    DataFolder::Set(b.path());
    EXPECT_FALSE(PreferenceStore::Current().HasKey("where"));
    PreferenceStore::Current().SetInt("where", 2);

    PreferenceStore::Open(a.File("prefs.db"));
    EXPECT_EQ(PreferenceStore::Current().GetInt("where"), 1);
    PreferenceStore::Close();
    EXPECT_EQ(PreferenceStore::Current().GetInt("where"), 2) << "closing returns to the data folder";
    PreferenceStore::Close();
    DataFolder::Set("");
}

TEST(PreferenceStore, UseFromAnotherThreadIsSafe)
{
    TempDir dir;
    PreferenceStore& store = PreferenceStore::Open(dir.File("prefs.db"));
    std::thread writer([&] {
        for (int i = 0; i < 300; ++i) store.SetInt("thread" + std::to_string(i % 10), i);
    });
    for (int i = 0; i < 300; ++i) {
        store.SetString("main", std::to_string(i));
        (void)store.GetInt("thread3");
        (void)store.Keys();
    }
    writer.join();
    EXPECT_EQ(store.GetInt("thread9"), 299);
    EXPECT_EQ(store.GetString("main"), "299");
    PreferenceStore::Close();
}

// [SECTION] Transactions

TEST(PreferenceStoreTransaction, KillInsideTheGroupKeepsTheOldValues)
{
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    {
        PreferenceStore before(file);
        before.SetInt("level", 4);
        before.SetInt("startIndex", 40);
    }
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        alarm(30);
        auto* store = new PreferenceStore(file);
        auto* tx = new PreferenceStore::Transaction(*store);
        store->SetInt("level", 5);
        store->SetString("gameData", "");
        char ok = 'y';
        if (write(pipeFds[1], &ok, 1) != 1) _exit(2);
        for (;;) pause();  // killed before the second half and the commit
        (void)tx;
    }
    close(pipeFds[1]);
    char reply = 0;
    ASSERT_EQ(read(pipeFds[0], &reply, 1), 1);
    close(pipeFds[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    PreferenceStore after(file);
    EXPECT_EQ(after.GetInt("level"), 4);
    EXPECT_EQ(after.GetInt("startIndex"), 40);
    EXPECT_FALSE(after.HasKey("gameData"));
}

TEST(PreferenceStoreTransaction, CommitKeepsNestedScopesJoinAndAFailureUndoesTheWholeGroup)
{
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    struct Case {
        const char* name;
        int failAt;       // 0: no failure
        bool innerCommits;
        bool kept;
    };
    const Case cases[] = {
        {"all committed", 0, true, true},
        {"first write fails", 1, true, false},
        {"write inside the inner scope fails", 2, true, false},
        {"last write fails", 3, true, false},
        {"inner scope left without commit", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore store(file);
        store.DeleteAll();
        store.SetInt("a", 1);
        store.SetInt("b", 1);
        store.SetInt("c", 1);
        LogCapture log;
        store.FailWriteForTest(c.failAt);
        bool committed = false;
        {
            PreferenceStore::Transaction outer(store);
            store.SetInt("a", 2);
            {
                PreferenceStore::Transaction inner(store);
                store.SetInt("b", 2);
                if (c.innerCommits) {
                    EXPECT_EQ(inner.Commit(), c.failAt != 2 && c.failAt != 1);
                }
            }
            store.SetInt("c", 2);
            committed = outer.Commit();
        }
        store.FailWriteForTest(0);
        EXPECT_EQ(committed, c.kept);
        const int want = c.kept ? 2 : 1;
        for (const char* key : {"a", "b", "c"}) {
            EXPECT_EQ(store.GetInt(key), want) << key << " in memory";
        }
        PreferenceStore reopened(file);
        for (const char* key : {"a", "b", "c"}) {
            EXPECT_EQ(reopened.GetInt(key), want) << key << " in the file";
        }
        EXPECT_EQ(log.Contains("rolled back", LogLevel::Error), !c.kept);
    }
}

TEST(PreferenceStoreTransaction, AnExceptionInsideTheGroupRollsItBack)
{
    TempDir dir;
    PreferenceStore store(dir.File("prefs.db"));
    store.SetInt("coins", 100);
    store.FailWriteForTest(2, true);
    try {
        PreferenceStore::Transaction tx(store);
        store.SetInt("hint", 9);
        store.SetInt("coins", 0);
        tx.Commit();
        ADD_FAILURE() << "the second write should have thrown";
    } catch (const PreferenceStore::StoreKilled&) {
    }
    EXPECT_EQ(store.GetInt("coins"), 100);
    EXPECT_FALSE(store.HasKey("hint"));
    store.SetInt("coins", 50);  // the store goes on working
    EXPECT_EQ(PreferenceStore(dir.File("prefs.db")).GetInt("coins"), 50);
}

// [SECTION] A folder that cannot be written

TEST(PreferenceStoreReadOnly, AnUnwritableStoreIsReadAndSaysItWillNotSave)
{
    TempDir dir;
    const std::string file = dir.File("prefs.db");
    {
        PreferenceStore before(file);
        before.SetInt("level", 42);
        before.SetString("gameData", "{\"remainTime\":5}");
    }
    struct Case {
        const char* what;
        bool byMode;  // real file modes (not possible as root) or the test hook
    };
    for (const Case& c : {Case {"unwritable open", false}, Case {"read-only folder and file", true}}) {
        SCOPED_TRACE(c.what);
        if (c.byMode && geteuid() == 0) continue;  // root writes whatever the modes say
        if (c.byMode) {
            ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
            ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        } else {
            PreferenceStore::FailReadWriteOpenForTest(true);
        }
        LogCapture log;
        {
            PreferenceStore store(file);
            EXPECT_TRUE(store.IsReadOnly());
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("level"), 42) << "the player's progress, not level 1";
            EXPECT_EQ(store.GetString("gameData"), "{\"remainTime\":5}");
            store.SetInt("level", 43);  // play goes on in memory
            EXPECT_EQ(store.GetInt("level"), 43);
        }
        EXPECT_TRUE(log.Contains("will not be saved", LogLevel::Error));
        PreferenceStore::FailReadWriteOpenForTest(false);
        ::chmod(dir.path().c_str(), 0755);
        ::chmod(file.c_str(), 0644);
        PreferenceStore after(file);
        EXPECT_FALSE(after.IsReadOnly());
        EXPECT_EQ(after.GetInt("level"), 42) << "the file was left as it was";
        EXPECT_TRUE(CorruptCopies(dir).empty()) << "an unwritable store is not damaged";
    }
}

// [SECTION] Fresh starts are explained

TEST(PreferenceStoreFreshStart, EachFallbackSaysWhyAndKeepsWhatExplainsIt)
{
    struct Case {
        const char* what;
        // Damages the files of a store holding coins = 10 committed and coins = 20 in its WAL.
        void (*damage)(const std::string& file, const std::string& walCopy, const std::string& dbCopy);
        const char* logged;
        const char* keptPrefix;  // a file kept beside the store, or empty
    };
    const Case cases[] = {
        {"zero-length store", [](const std::string& file, const std::string&, const std::string&) {
             Files::Delete(file + "-wal");
             WriteBytes(file, "");
         }, "is empty (0 bytes", ""},
        {"store deleted beside its WAL", [](const std::string& file, const std::string& wal, const std::string&) {
             Files::Delete(file);
             WriteBytes(file + "-wal", *Files::Read(wal));
         }, "is missing but its WAL", "prefs.db-wal.orphan-"},
        {"truncated WAL", [](const std::string& file, const std::string& wal, const std::string& db) {
             WriteBytes(file, *Files::Read(db));
             std::string bytes = *Files::Read(wal);
             WriteBytes(file + "-wal", bytes.substr(0, bytes.size() - 100));
         }, "ends part-way through a change", "prefs.db-wal.truncated-"},
        {"renamed table", [](const std::string& file, const std::string&, const std::string&) {
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "ALTER TABLE prefs RENAME TO prefs_old", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }, "no prefs table", "prefs.db.corrupt-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string file = dir.File("prefs.db");
        const std::string walCopy = dir.File("wal.copy"), dbCopy = dir.File("db.copy");
        {
            PreferenceStore store(file);
            store.SetInt("coins", 10);
            {
                // Checkpoint the first value into the database file, then leave the second in the WAL.
                PreferenceStore reader(file);
            }
            WriteBytes(dbCopy, *Files::Read(file));
            store.SetInt("coins", 20);
            store.SetString("note", std::string(3000, 'x'));
            WriteBytes(walCopy, *Files::Read(file + "-wal"));
        }
        c.damage(file, walCopy, dbCopy);
        LogCapture log;
        PreferenceStore reopened(file);
        EXPECT_TRUE(reopened.IsPersistent());
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));
        if (*c.keptPrefix) {
            bool kept = false;
            for (const std::string& name : Files::List(dir.path())) kept = kept || name.rfind(c.keptPrefix, 0) == 0;
            EXPECT_TRUE(kept) << "a copy starting " << c.keptPrefix;
        }
    }
}
