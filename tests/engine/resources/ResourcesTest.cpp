#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "harness/EnvVar.h"
#include "harness/TempDir.h"

using testing_support::EnvVar;

using namespace engine;
using testing_support::TempDir;

namespace {

// A small asset folder of our own, made the root for the test's lifetime. It sits one level down
// in a temporary folder, so files "outside the assets" stay inside that folder.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file : {"objects/Fruits/Banana.json", "objects/Fruits/Apple.json", "objects/Fruits/Kiwi",
                                 "objects/Fruits/Cherry.v2.json", "objects/Fruits/.Apple.json.swp",
                                 "objects/Fruits/Sub/Inner.json", "text/credits.txt", "text/DefaultLevel.json",
                                 "text/both.txt", "text/both.json", "text/notes.md", "sounds/pop.wav"})
            Put(file, std::string("content of ") + file);
        Resources::SetRoot(root);
    }
    void TearDown() override { Resources::SetRoot(""); }

    void Put(const std::string& relative, const std::string& content)
    {
        std::filesystem::path p = root + "/" + relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    std::string At(const std::string& relative) const { return root + "/" + relative; }

    TempDir dir;
    std::string root = dir.File("assets");
};


}  // namespace

TEST_F(ResourcesTest, ListFolderGivesSortedNamesWithoutExtensionAndFullPaths)
{
    std::vector<Resources::Entry> entries = Resources::ListFolder("objects/Fruits");
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Apple", "Banana", "Cherry.v2", "Kiwi"})) << "no hidden files or folders";
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].path, At("objects/Fruits/Apple.json"));
    EXPECT_EQ(entries[3].path, At("objects/Fruits/Kiwi"));
    EXPECT_EQ(Resources::ListFolder("objects/Fruits/").size(), 4u);
    EXPECT_EQ(Resources::ListFolder("objects/Fruits/Sub").size(), 1u);
}

TEST_F(ResourcesTest, MissingOrEscapingFoldersListNothingAndAreLogged)
{
    LogCapture log;
    EXPECT_TRUE(Resources::ListFolder("objects/Vegetables").empty());
    EXPECT_TRUE(log.Contains("objects/Vegetables", LogLevel::Warning));
    log.Clear();
    EXPECT_TRUE(Resources::ListFolder("../").empty());
    EXPECT_TRUE(Resources::ListFolder("/etc").empty());
    EXPECT_EQ(log.Count("outside the asset folder"), 2);
}

TEST_F(ResourcesTest, LoadTextLooksForTxtThenJson)
{
    struct Case {
        const char* name;
        const char* file;
    };
    for (const Case& c : {Case{"credits", "text/credits.txt"}, Case{"DefaultLevel", "text/DefaultLevel.json"},
                          Case{"both", "text/both.txt"}, Case{"notes.md", "text/notes.md"},
                          Case{"credits.txt", "text/credits.txt"}})
        EXPECT_EQ(Resources::LoadText(c.name), std::string("content of ") + c.file) << c.name;
}

TEST_F(ResourcesTest, MissingResourcesAreLoggedAndEmpty)
{
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("nothing"), std::nullopt);
    EXPECT_TRUE(log.Contains("nothing", LogLevel::Warning));
    EXPECT_EQ(Resources::LoadText("notes"), std::nullopt) << "only .txt and .json are text resources";
    EXPECT_EQ(Resources::LoadFile("sounds/missing.wav"), std::nullopt);
    EXPECT_TRUE(log.Contains("sounds/missing.wav", LogLevel::Warning));
    EXPECT_EQ(Resources::LoadFile("sounds"), std::nullopt) << "a folder is not a file";

    log.Clear();
    Put("../outside.txt", "secret");
    EXPECT_EQ(Resources::LoadText("../../outside"), std::nullopt);
    EXPECT_EQ(Resources::LoadFile("../outside.txt"), std::nullopt);
    EXPECT_EQ(log.Count("outside the asset folder"), 2);
}

TEST_F(ResourcesTest, LoadFileReadsBytesExactly)
{
    const std::string bytes("RIFF\0\x01\xff\n\r\n", 10);
    Put("sounds/pop.wav", bytes);
    Put("empty.txt", "");
    EXPECT_EQ(Resources::LoadFile("sounds/pop.wav"), bytes);
    EXPECT_EQ(Resources::LoadFile("empty.txt"), "");
    EXPECT_TRUE(Resources::Exists("sounds/pop.wav"));
    EXPECT_FALSE(Resources::Exists("sounds/none.wav"));
    EXPECT_EQ(Resources::PathOf("sounds/pop.wav"), At("sounds/pop.wav"));
}

TEST(ResourcesRoot, EnvironmentVariableWinsOverDiscovery)
{
    TempDir other;
    EnvVar env("DUO_ASSETS", other.path().c_str());
    Resources::SetRoot("");
    EXPECT_EQ(Resources::Root(), std::filesystem::canonical(other.path()).string());
    Resources::SetRoot("");
}

TEST(ResourcesRoot, WithoutTheVariableTheProjectsAssetsAreFound)
{
    // Whatever the build layout, walking up from the test executable (or the source tree this
    // library came from) reaches the project's assets.
    for (const char* value : {static_cast<const char*>(nullptr), "/no/such/folder"}) {
        EnvVar env("DUO_ASSETS", value);
        LogCapture log;
        Resources::SetRoot("");
        std::filesystem::path root = Resources::Root();
        EXPECT_EQ(root.filename(), "assets") << root;
        EXPECT_TRUE(std::filesystem::is_directory(root)) << root;
        EXPECT_EQ(log.Contains("DUO_ASSETS", LogLevel::Error), value != nullptr);
    }
    Resources::SetRoot("");
}
