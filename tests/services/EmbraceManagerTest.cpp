#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/TempDir.h"
#include "services/EmbraceManager.h"

namespace {

class EmbraceStartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::DataFolder::Set(dir.path());
        EmbraceManager::_didCallStartSDK = false;
        EmbraceManager::_didCallEndAppStartup = false;
    }
    void TearDown() override
    {
        EmbraceManager::_didCallStartSDK = false;
        EmbraceManager::_didCallEndAppStartup = false;
        engine::DataFolder::Set("");
    }
    testing_support::TempDir dir;
};

TEST_F(EmbraceStartUp, EndOfStartUpIsReportedOnlyOnceTheMonitorRuns)
{
    engine::LogCapture log;
    EmbraceManager::EndAppStartUp();
    EXPECT_FALSE(EmbraceManager::_didCallEndAppStartup) << "off: nothing to tell";

    // The remote switch reads true for the first time: the monitor starts in this launch.
    EmbraceManager::SetEmbraceEnable(true);
    EXPECT_TRUE(EmbraceManager::IsEmbraceEnable());
    EXPECT_TRUE(EmbraceManager::_didCallStartSDK);
    EXPECT_TRUE(log.Contains("EmbraceManager setEnable True"));
    EXPECT_EQ(log.Count("EmbraceManager setupsdk"), 1);
    EmbraceManager::EndAppStartUp();
    EmbraceManager::EndAppStartUp();
    EXPECT_TRUE(EmbraceManager::_didCallEndAppStartup);
    EXPECT_EQ(log.Count("EmbraceManager EndAppStartup"), 1) << "once";

    // Switched off: stored for the next launch; the running monitor keeps running.
    EmbraceManager::SetEmbraceEnable(false);
    EXPECT_FALSE(EmbraceManager::IsEmbraceEnable());
    EXPECT_EQ(engine::PreferenceStore::Current().GetInt("EnableEmbrace", -1), 0);
    EXPECT_TRUE(EmbraceManager::_didCallStartSDK);
    EXPECT_EQ(log.Count("EmbraceManager setupsdk"), 1);
}

TEST_F(EmbraceStartUp, StoredSwitchStartsTheMonitorAtTheNextLaunch)
{
    engine::PreferenceStore::Current().SetInt("EnableEmbrace", 1);
    EmbraceManager::SetUpEmbraceSDKIfNeed();
    EXPECT_TRUE(EmbraceManager::_didCallStartSDK);
}

}  // namespace
