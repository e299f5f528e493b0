#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "harness/EnvVar.h"
#include "harness/TempDir.h"

using testing_support::EnvVar;

using namespace engine;
using testing_support::TempDir;

TEST(Files, WriteThenReadGivesTheSameBytes)
{
    TempDir dir;
    const std::string binary("\0\x01\xff text \n\r", 11);
    for (const std::string& content : {std::string(), std::string("short"), binary, std::string(300000, 'z')}) {
        ASSERT_TRUE(Files::Write(dir.File("save.json"), content));
        EXPECT_EQ(Files::Read(dir.File("save.json")), content);
    }
    // Replacing leaves no temporary files behind.
    EXPECT_EQ(Files::List(dir.path()), (std::vector<std::string>{"save.json"}));
}

TEST(Files, WriteCreatesMissingFolders)
{
    TempDir dir;
    ASSERT_TRUE(Files::Write(dir.File("a/b/c.txt"), "deep"));
    EXPECT_EQ(Files::Read(dir.File("a/b/c.txt")), "deep");
}

TEST(Files, FailedWriteKeepsTheOldTargetAndCleansUp)
{
    TempDir dir;
    // A non-empty folder in the target's place: the final rename fails.
    ASSERT_TRUE(Files::Write(dir.File("target/inside"), "x"));
    LogCapture log;
    EXPECT_FALSE(Files::Write(dir.File("target"), "new"));
    EXPECT_TRUE(log.Contains("cannot write", LogLevel::Error));
    EXPECT_EQ(Files::List(dir.path()), (std::vector<std::string>{"target"}));
    EXPECT_EQ(Files::Read(dir.File("target/inside")), "x");

    // A file where a parent folder should be.
    log.Clear();
    EXPECT_FALSE(Files::Write(dir.File("target/inside/child"), "y"));
    EXPECT_TRUE(log.Contains("", LogLevel::Error));
}

TEST(Files, ReadingMissingOrUnreadablePaths)
{
    TempDir dir;
    LogCapture log;
    EXPECT_EQ(Files::Read(dir.File("missing")), std::nullopt);
    EXPECT_FALSE(log.Contains("", LogLevel::Warning)) << "a missing file is normal on a first run";
    Files::CreateFolder(dir.File("folder"));
    EXPECT_EQ(Files::Read(dir.File("folder")), std::nullopt);
    EXPECT_TRUE(log.Contains("folder", LogLevel::Error));
}

TEST(Files, RenameDeleteExists)
{
    TempDir dir;
    ASSERT_TRUE(Files::Write(dir.File("a"), "first"));
    ASSERT_TRUE(Files::Write(dir.File("b"), "second"));
    EXPECT_TRUE(Files::Rename(dir.File("a"), dir.File("b")));
    EXPECT_FALSE(Files::Exists(dir.File("a")));
    EXPECT_EQ(Files::Read(dir.File("b")), "first");

    LogCapture log;
    EXPECT_FALSE(Files::Rename(dir.File("a"), dir.File("c")));
    EXPECT_TRUE(log.Contains("cannot rename", LogLevel::Error));

    EXPECT_TRUE(Files::Delete(dir.File("b")));
    EXPECT_FALSE(Files::Exists(dir.File("b")));
    EXPECT_TRUE(Files::Delete(dir.File("b"))) << "deleting a missing file succeeds";
}

TEST(Files, ListIsSortedAndEmptyForAMissingFolder)
{
    TempDir dir;
    for (const char* name : {"c.json", "a.json", "B.txt", "sub"}) Files::Write(dir.File(name), "");
    EXPECT_EQ(Files::List(dir.path()), (std::vector<std::string>{"B.txt", "a.json", "c.json", "sub"}));
    LogCapture log;
    EXPECT_TRUE(Files::List(dir.File("nope")).empty());
    EXPECT_FALSE(log.Contains("", LogLevel::Warning));
}

// [SECTION] The data folder

namespace {
}  // namespace

TEST(DataFolder, ExplicitFolderIsAbsoluteWithoutTrailingSlashAndCreated)
{
    TempDir dir;
    DataFolder::Set(dir.path() + "/data/");
    EXPECT_EQ(DataFolder::Path(), dir.File("data"));
    EXPECT_TRUE(Files::Exists(dir.File("data")));
    EXPECT_EQ(DataFolder::File("prefs.db"), dir.File("data/prefs.db"));

    std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    DataFolder::Set("relative");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(DataFolder::Path(), dir.File("relative")) << "resolved against the folder current when set";
    DataFolder::Set("");
}

TEST(DataFolder, DefaultsFollowXdgThenHome)
{
    TempDir dir;
    EnvVar home("HOME", dir.path().c_str());
    {
        EnvVar xdg("XDG_DATA_HOME", (dir.path() + "/xdg").c_str());
        DataFolder::Set("");
        EXPECT_EQ(DataFolder::Path(), dir.File("xdg/duomira3d"));
    }
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/xdg"}) {
        EnvVar xdg("XDG_DATA_HOME", xdgValue);
        DataFolder::Set(dir.File("elsewhere"));  // forces the default to be worked out again
        DataFolder::Set("");
        EXPECT_EQ(DataFolder::Path(), dir.File(".local/share/duomira3d")) << (xdgValue ? xdgValue : "unset");
        EXPECT_TRUE(Files::Exists(dir.File(".local/share/duomira3d")));
    }
    DataFolder::Set("");
}

TEST(DataFolder, GenerationChangesOnlyWhenTheFolderMoves)
{
    TempDir dir;
    DataFolder::Set(dir.File("one"));
    auto g = DataFolder::Generation();
    DataFolder::Set(dir.File("one"));
    EXPECT_EQ(DataFolder::Generation(), g);
    DataFolder::Set(dir.File("two"));
    EXPECT_NE(DataFolder::Generation(), g);
    DataFolder::Set("");
}
