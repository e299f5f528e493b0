// A launch with a remote document: the values fetched during the splash are the ones the game
// starts with, on the simulated clock as on the real one.
#include "RealGameFixture.h"

#include "board/LevelManager.h"
#include "data/GameData.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PreferenceStore.h"
#include "harness/LocalHttpServer.h"
#include "sdk/SdkFixture.h"
#include "services/EmbraceManager.h"
#include "services/FirebaseInstance.h"
#include "services/FirebaseRemoteConfigMgr.h"

using Project::Scripts::Manager::LevelManager;

namespace {

constexpr const char* kDocument =
    R"({"CustomLevel": {"level": {"from2": {"count": 20, "time": 120}}}, "IsEmbraceSample": true, "CoinToContinue": 70})";

class RemoteStartUp : public app_tests::RealGame {
protected:
    void SetUp() override
    {
        RealGame::SetUp();
        Forget();
    }
    void TearDown() override
    {
        sdk_tests::DrainStandIns();
        RealGame::TearDown();
        Forget();
    }
    static void Forget()
    {
        sdk_tests::ResetStandIns();
        AFramework::FirebaseService::FirebaseInstance::Reset();
        FirebaseRemoteConfigMgr::ResetToDefaults();
        LevelManager::CustomLevelDataLoaded = false;
        EmbraceManager::_didCallStartSDK = false;
        EmbraceManager::_didCallEndAppStartup = false;
        scenes::beforeMainScene = nullptr;
    }
    void WriteSettings(const nlohmann::json& settings)
    {
        ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("services.json"), settings.dump()));
    }
    /// A player about to play level number 3, built once the remote values are in.
    void LaunchAtLevelThree()
    {
        scenes::beforeMainScene = [] { app::StartProfileAtLevel(3); };
        Launch(1);
    }
    void ExpectTheDocumentsValues()
    {
        EXPECT_TRUE(FirebaseRemoteConfigMgr::isFinish);
        EXPECT_EQ(FirebaseRemoteConfigMgr::coinToContinue, 70);
        EXPECT_EQ(LevelManager::GetObjectCountByLevel(2), 20);
        EXPECT_EQ(LevelManager::GetObjectCountByLevel(3), 20);
        // Levels 1 and 2 cleared: the catalogue start index moved by their pairs, the remote ones.
        EXPECT_EQ(GameData::GetCurrentLevel(), 2);
        EXPECT_EQ(GameData::GetCurrentStartIndex(), LevelManager::GetObjectCountByLevel(1) / 2 + 10);
        // The monitoring switch was handed on.
        EXPECT_EQ(engine::PreferenceStore::Current().GetInt("EnableEmbrace", 0), 1);
        EXPECT_TRUE(EmbraceManager::_didCallStartSDK);
    }
};

TEST_F(RemoteStartUp, TheDocumentInTheDataFolderShapesTheProfileAndTheLevels)
{
    ASSERT_TRUE(engine::Files::Write(engine::DataFolder::File("remote_config.json"), kDocument));
    LaunchAtLevelThree();
    ExpectTheDocumentsValues();
}

TEST_F(RemoteStartUp, TheDocumentFromAWebServerDoesTheSame)
{
    testing_support::LocalHttpServer server;
    server.SetReply({200, kDocument});
    WriteSettings({{"firebase", {{"remoteConfigUrl", server.Url("/remote.json")}}}});
    LaunchAtLevelThree();
    ExpectTheDocumentsValues();
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/remote.json"});
}

TEST_F(RemoteStartUp, AServerThatNeverAnswersInTimeStillLetsTheGameStartOnItsDefaults)
{
    testing_support::LocalHttpServer server;
    server.SetReply({200, kDocument, "application/json", 5.0});
    WriteSettings({{"firebase", {{"remoteConfigUrl", server.Url("/remote.json")}, {"fetchTimeoutSeconds", 0.5}}}});
    LaunchAtLevelThree();
    EXPECT_TRUE(FirebaseRemoteConfigMgr::isFinish);
    EXPECT_EQ(FirebaseRemoteConfigMgr::coinToContinue, 100);
    EXPECT_EQ(LevelManager::GetObjectCountByLevel(2), LevelManager::BuiltInObjectCount(2));
    EXPECT_EQ(GameData::GetCurrentLevel(), 2);
}

}  // namespace
