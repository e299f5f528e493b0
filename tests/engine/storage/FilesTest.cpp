#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/TempFolder.h"

using namespace engine;
using engine::testing::TempFolder;

TEST(Files, WriteThenReadGivesTheSameBytes)
{
    TempFolder dir;
    const std::string binary("\0\x01\xff text \n\r", 11);
    for (const std::string& content : {std::string(), std::string("short"), binary, std::string(300000, 'z')}) {
        ASSERT_TRUE(Files::Write(dir / "save.json", content));
        EXPECT_EQ(Files::Read(dir / "save.json"), content);
    }
    // Replacing leaves no temporary files behind.
    EXPECT_EQ(Files::List(dir.path), (std::vector<std::string>{"save.json"}));
}

TEST(Files, WriteCreatesMissingFolders)
{
    TempFolder dir;
    ASSERT_TRUE(Files::Write(dir / "a/b/c.txt", "deep"));
    EXPECT_EQ(Files::Read(dir / "a/b/c.txt"), "deep");
}

TEST(Files, FailedWriteKeepsTheOldTargetAndCleansUp)
{
    TempFolder dir;
    // A non-empty folder in the target's place: the final rename fails.
    ASSERT_TRUE(Files::Write(dir / "target/inside", "x"));
    LogCapture log;
    EXPECT_FALSE(Files::Write(dir / "target", "new"));
    EXPECT_TRUE(log.Contains("cannot write", LogLevel::Error));
    EXPECT_EQ(Files::List(dir.path), (std::vector<std::string>{"target"}));
    EXPECT_EQ(Files::Read(dir / "target/inside"), "x");

    // A file where a parent folder should be.
    log.Clear();
    EXPECT_FALSE(Files::Write(dir / "target/inside/child", "y"));
    EXPECT_TRUE(log.Contains("", LogLevel::Error));
}

TEST(Files, ReadingMissingOrUnreadablePaths)
{
    TempFolder dir;
    LogCapture log;
    EXPECT_EQ(Files::Read(dir / "missing"), std::nullopt);
    EXPECT_FALSE(log.Contains("", LogLevel::Warning)) << "a missing file is normal on a first run";
    Files::CreateFolder(dir / "folder");
    EXPECT_EQ(Files::Read(dir / "folder"), std::nullopt);
    EXPECT_TRUE(log.Contains("folder", LogLevel::Error));
}

TEST(Files, RenameDeleteExists)
{
    TempFolder dir;
    ASSERT_TRUE(Files::Write(dir / "a", "first"));
    ASSERT_TRUE(Files::Write(dir / "b", "second"));
    EXPECT_TRUE(Files::Rename(dir / "a", dir / "b"));
    EXPECT_FALSE(Files::Exists(dir / "a"));
    EXPECT_EQ(Files::Read(dir / "b"), "first");

    LogCapture log;
    EXPECT_FALSE(Files::Rename(dir / "a", dir / "c"));
    EXPECT_TRUE(log.Contains("cannot rename", LogLevel::Error));

    EXPECT_TRUE(Files::Delete(dir / "b"));
    EXPECT_FALSE(Files::Exists(dir / "b"));
    EXPECT_TRUE(Files::Delete(dir / "b")) << "deleting a missing file succeeds";
}

TEST(Files, ListIsSortedAndEmptyForAMissingFolder)
{
    TempFolder dir;
    for (const char* name : {"c.json", "a.json", "B.txt", "sub"}) Files::Write(dir / name, "");
    EXPECT_EQ(Files::List(dir.path), (std::vector<std::string>{"B.txt", "a.json", "c.json", "sub"}));
    LogCapture log;
    EXPECT_TRUE(Files::List(dir / "nope").empty());
    EXPECT_FALSE(log.Contains("", LogLevel::Warning));
}

// [SECTION] The data folder

namespace {
// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : _name(name)
    {
        if (const char* old = getenv(name)) _old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvVar()
    {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};
}  // namespace

TEST(DataFolder, ExplicitFolderIsAbsoluteWithoutTrailingSlashAndCreated)
{
    TempFolder dir;
    DataFolder::Set(dir.path + "/data/");
    EXPECT_EQ(DataFolder::Path(), dir / "data");
    EXPECT_TRUE(Files::Exists(dir / "data"));
    EXPECT_EQ(DataFolder::File("prefs.db"), dir / "data/prefs.db");

    std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    DataFolder::Set("relative");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(DataFolder::Path(), dir / "relative") << "resolved against the folder current when set";
    DataFolder::Set("");
}

TEST(DataFolder, DefaultsFollowXdgThenHome)
{
    TempFolder dir;
    EnvVar home("HOME", dir.path.c_str());
    {
        EnvVar xdg("XDG_DATA_HOME", (dir.path + "/xdg").c_str());
        DataFolder::Set("");
        EXPECT_EQ(DataFolder::Path(), dir / "xdg/duomira3d");
    }
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/xdg"}) {
        EnvVar xdg("XDG_DATA_HOME", xdgValue);
        DataFolder::Set(dir / "elsewhere");  // forces the default to be worked out again
        DataFolder::Set("");
        EXPECT_EQ(DataFolder::Path(), dir / ".local/share/duomira3d") << (xdgValue ? xdgValue : "unset");
        EXPECT_TRUE(Files::Exists(dir / ".local/share/duomira3d"));
    }
    DataFolder::Set("");
}

TEST(DataFolder, GenerationChangesOnlyWhenTheFolderMoves)
{
    TempFolder dir;
    DataFolder::Set(dir / "one");
    auto g = DataFolder::Generation();
    DataFolder::Set(dir / "one");
    EXPECT_EQ(DataFolder::Generation(), g);
    DataFolder::Set(dir / "two");
    EXPECT_NE(DataFolder::Generation(), g);
    DataFolder::Set("");
}
