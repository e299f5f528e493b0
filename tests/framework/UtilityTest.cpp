#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/device/DeviceId.h"
#include "engine/storage/DataFolder.h"
#include "framework/AppVersion.h"
#include "framework/Utility.h"
#include "harness/TempDir.h"

using AFramework::Utility;

TEST(Utility, TimeFormatRoundsUpToWholeSeconds)
{
    struct Case { float seconds; const char* text; };
    for (auto [seconds, text] : {Case{59.2f, "00:01:00"}, {0, "00:00:00"}, {0.01f, "00:00:01"}, {59, "00:00:59"},
                                 {3599.5f, "01:00:00"}, {3661, "01:01:01"}, {90061, "25:01:01"}, {-3.5f, "00:00:00"}})
        EXPECT_EQ(Utility::TimeFormat(seconds), text) << seconds;
}

TEST(Utility, TimeFormatOfNotATimeIsLoggedAndShowsZero)
{
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
        engine::LogCapture log;
        EXPECT_EQ(Utility::TimeFormat(bad), "00:00:00");
        EXPECT_TRUE(log.Contains("TimeFormat", engine::LogLevel::Warning));
    }
}

TEST(Utility, VersionPartsAreDigitsFromTheRight)
{
    struct Case { const char* text; int number; };
    for (auto [text, number] : {Case{"1.2.3", 123}, {"1.0.0", 100}, {"2", 2}, {"1.10.3", 203}, {"0.9", 9}})
        EXPECT_EQ(Utility::VersionNumberOf(text), number) << text;
    EXPECT_EQ(Utility::GetVersionNumber(), Utility::VersionNumberOf(AFramework::APP_VERSION));
}

TEST(Utility, AVersionPartThatIsNotANumberCountsZero)
{
    engine::LogCapture log;
    EXPECT_EQ(Utility::VersionNumberOf("1.x.3"), 103);
    EXPECT_TRUE(log.Contains("\"x\"", engine::LogLevel::Warning));
}

TEST(Utility, SavePathIsTheDataFolderWithASlashAndFollowsAMove)
{
    testing_support::TempDir first, second;
    engine::DataFolder::Set(first.path());
    EXPECT_EQ(Utility::GetSavePath(), engine::DataFolder::Path() + "/");
    engine::DataFolder::Set(second.path());
    EXPECT_EQ(Utility::GetSavePath(), engine::DataFolder::Path() + "/");
    EXPECT_NE(Utility::GetSavePath(), first.path() + "/");
    engine::DataFolder::Set("");
}

TEST(Utility, UdidIsTheDeviceIdentifier)
{
    std::string udid = Utility::GetUDID();
    EXPECT_FALSE(udid.empty());
    EXPECT_EQ(udid, engine::DeviceId::Get());
    EXPECT_EQ(Utility::GetUDID(), udid);
}
